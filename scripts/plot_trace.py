#!/usr/bin/python3
"""Plots values of a `corvane run --trace` file against time.

    plot_trace.py TRACE -o OUT.png [--labels FILE] [--title TEXT] PANEL...

Each PANEL is one plot, all sharing the time axis:

    VESSEL:anims[:IDS[:lanes]]      animation states, IDS like 0,2-3 (empty: all);
                                    "lanes" draws each in a lane of its own
    VESSEL:thrusters[:IDS[:lanes]]  thruster levels (0..1)
    VESSEL:lights[:IDS[:lanes]]     light intensities, 0 while off
    VESSEL:alt                      height above the ground, m
    VESSEL:speed                    ground speed, m/s
    VESSEL:heading                  heading, degrees from north
    VESSEL:position                 metres east and north of where it started
    camera                          the view camera's aperture and direction, degrees

Parts are named as the trace names them (the classes' configurations and
the run's labels file); a labels file given here ("VESSEL
anim|thruster|light INDEX NAME", as `corvane run --labels` reads) overrides
those names. Focus changes and main engine ignitions found in the trace are
marked on every panel and named above the first (marks less than 1.5 s
apart share a name). Needs python3-matplotlib.
"""
import argparse
import json
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PARTS = {"anims": "anim", "thrusters": "thruster", "lights": "light"}
UNITS = {
    "anims": "state",
    "thrusters": "level (0 to 1)",
    "lights": "intensity (0 = off)",
    "alt": "height above ground (m)",
    "speed": "ground speed (m/s)",
    "heading": "heading (degrees)",
    "position": "from the start (m)",
    "camera": "degrees",
}
TITLES = {
    "anims": "animations",
    "thrusters": "thrusters",
    "lights": "lights",
    "alt": "height",
    "speed": "ground speed",
    "heading": "heading",
    "position": "position",
    "camera": "view camera",
}
EARTH_RADIUS = 6371000.0  # m, when the trace names no body


def read_labels(path):
    labels = {}
    if not path:
        return labels
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line or line.startswith(";"):
                continue
            words = line.split(None, 3)
            if len(words) < 4 or words[1] not in PARTS.values() or not words[2].isdigit():
                sys.exit(f"{path}:{number}: expected 'VESSEL anim|thruster|light INDEX NAME'")
            labels[(words[0], words[1], int(words[2]))] = words[3].strip()
    return labels


def parse_ids(text):
    ids = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-", 1)
            ids.extend(range(int(a), int(b) + 1))
        else:
            ids.append(int(part))
    return ids


def parse_panel(panel):
    """(vessel, what, ids, lanes); the camera's vessel is None."""
    if panel == "camera":
        return None, "camera", None, False
    parts = panel.split(":")
    ok = 2 <= len(parts) <= 4 and parts[1] in UNITS and parts[1] != "camera"
    ok = ok and (len(parts) == 2 or parts[1] in PARTS) and (len(parts) < 4 or parts[3] == "lanes")
    if not ok:
        sys.exit(f"plot_trace: bad panel '{panel}' (VESSEL:anims|thrusters|lights[:IDS[:lanes]], "
                 "VESSEL:alt|speed|heading|position, camera)")
    try:
        ids = parse_ids(parts[2]) if len(parts) >= 3 and parts[2] else None
    except ValueError:
        sys.exit(f"plot_trace: bad ids in '{panel}'")
    return parts[0], parts[1], ids, len(parts) == 4


def merge_marks(marks, within=1.5):
    merged = []
    for t, text in marks:
        if merged and t - merged[-1][2] < within:
            merged[-1] = (merged[-1][0], merged[-1][1] + ", " + text, t)
        else:
            merged.append((t, text, t))
    return [(t, text) for t, text, _ in merged]


class Trace:
    """Per vessel its records; the camera records; names of parts; marks."""

    def __init__(self, path):
        self.records, self.camera, self.names, self.marks = {}, [], {}, []
        self.radius = EARTH_RADIUS
        focus, lit = None, {}
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                try:
                    r = json.loads(line)
                except json.JSONDecodeError:
                    sys.exit(f"{path}:{number}: not a JSON object")
                if "body" in r:
                    self.radius = r["body"].get("radius", EARTH_RADIUS)
                if "names" in r:
                    n = r["names"]
                    for field, kind in PARTS.items():
                        for index, text in n.get(field, {}).items():
                            self.names[(n["vessel"], kind, int(index))] = text
                if "camera" in r:
                    self.camera.append(r)
                name = r.get("vessel")
                if name is None:
                    continue
                self.records.setdefault(name, []).append(r)
                if r.get("focus") and name != focus:
                    if focus is not None:
                        self.marks.append((r["t"], f"focus {name}"))
                    focus = name
                burning = r.get("engine", 0) > 0
                if burning and not lit.get(name):
                    self.marks.append((r["t"], f"{name} engine lit"))
                lit[name] = burning


def part_values(rows, what, i):
    def value(r):
        if i >= len(r.get(what, [])):
            return float("nan")
        v = r[what][i]
        if what == "lights":
            return v["intensity"] if v["on"] else 0.0
        return float("nan") if v is None else v

    return [value(r) for r in rows]


def plot_parts(ax, rows, vessel, what, ids, lanes, names):
    width = max(len(r.get(what, [])) for r in rows)
    chosen = ids if ids is not None else list(range(width))
    labels = [names.get((vessel, PARTS[what], i), f"{PARTS[what]} {i}") for i in chosen]
    times = [r["t"] for r in rows]
    series = [part_values(rows, what, i) for i in chosen]
    finite = [v for s in series for v in s if not math.isnan(v)]
    # Every range shows 0 and 1; states below 0 (a steering to the left)
    # or above 1 widen it.
    lo, hi = min([0.0] + finite), max([1.0] + finite)
    if not lanes:
        styles = ["-", "--", "-.", ":"]
        for n, (values, label) in enumerate(zip(series, labels)):
            # Overlapping lines stay apart by their style and width.
            ax.plot(times, values, label=label, linewidth=max(1.5, 4.5 - 1.0 * n), linestyle=styles[n % 4])
        pad = 0.05 * (hi - lo)
        ax.set_ylim(lo - pad, hi + pad)
        ax.axhline(0, color="0.6", linewidth=0.8, zorder=0)
        ax.set_ylabel(UNITS[what])
        ax.legend(loc="center left", bbox_to_anchor=(1.01, 0.5), fontsize=9, frameon=False)
        return
    # Lane k (the first on top) holds lo..hi between k + 0.1 and k + 0.75,
    # apart from the next lane's; its 0 and 1 are drawn and numbered on the
    # right.
    def place(lane, v):
        return lane + 0.1 + 0.65 * (v - lo) / (hi - lo)

    marks, marked = [], []
    for n, values in enumerate(series):
        lane = len(chosen) - 1 - n
        ax.plot(times, [place(lane, v) for v in values], linewidth=2, color=f"C{n % 10}")
        for level in (0.0, 1.0):
            ax.axhline(place(lane, level), color="0.8", linewidth=0.8, linestyle="-" if level == 0 else ":",
                       zorder=0)
            marks.append(place(lane, level))
            marked.append(f"{level:g}")
    ax.set_yticks([len(chosen) - 1 - n + 0.42 for n in range(len(chosen))], labels)
    ax.set_ylim(-0.2, len(chosen))
    ax.set_ylabel(f"{UNITS[what]}, each lane {lo:g} to {hi:g}")
    right = ax.twinx()
    right.set_ylim(ax.get_ylim())
    right.set_yticks(marks, marked, fontsize=7, color="0.4")


def plot_values(ax, rows, vessel, what, radius):
    times = [r["t"] for r in rows]
    if what == "position":
        lng0, lat0 = math.radians(rows[0]["lng"]), math.radians(rows[0]["lat"])
        east = [(math.radians(r["lng"]) - lng0) * math.cos(lat0) * radius for r in rows]
        north = [(math.radians(r["lat"]) - lat0) * radius for r in rows]
        ax.plot(times, east, linewidth=2, label="east")
        ax.plot(times, north, linewidth=2, linestyle="--", label="north")
        ax.legend(loc="center left", bbox_to_anchor=(1.01, 0.5), fontsize=9, frameon=False)
    elif what == "heading":
        # A break where the heading passes north, rather than a line across.
        t, values = [], []
        for r in rows:
            if values and abs(r["heading"] - values[-1]) > 180:
                t.append(r["t"])
                values.append(float("nan"))
            t.append(r["t"])
            values.append(r["heading"])
        ax.plot(t, values, linewidth=2)
        ax.set_ylim(0, 360)
        ax.set_yticks([0, 90, 180, 270, 360])
    else:
        ax.plot(times, [r[what] for r in rows], linewidth=2, label=vessel)
    ax.set_ylabel(UNITS[what])


def plot_camera(ax, rows):
    times = [r["t"] for r in rows]
    for n, (key, label) in enumerate([("aperture", "aperture (half the field of view)"),
                                      ("polar", "polar"), ("tilt", "tilt")]):
        ax.plot(times, [r["camera"][key] for r in rows], linewidth=2, linestyle=["-", "--", ":"][n], label=label)
    # Whose camera it is, at each change; of changes less than 1.5 s apart
    # the last one.
    changes, last = [], None
    for r in rows:
        c = r["camera"]
        seen = (c["vessel"], c["internal"])
        if seen != last:
            view = f"camera on {c['vessel']} ({'cockpit' if c['internal'] else 'external'})"
            if changes and r["t"] - changes[-1][0] < 1.5:
                changes[-1] = (changes[-1][0], view)
            else:
                changes.append((r["t"], view))
            if len(changes) > 1 and changes[-1][1] == changes[-2][1]:
                changes.pop()  # back where it was
            last = seen
    for n, (t, view) in enumerate(changes):
        ax.annotate(view, (t, 0.97 - 0.12 * (n % 3)), xycoords=("data", "axes fraction"), fontsize=8, va="top",
                    color="0.3")
    ax.set_ylabel(UNITS["camera"])
    ax.legend(loc="center left", bbox_to_anchor=(1.01, 0.5), fontsize=9, frameon=False)


def main():
    parser = argparse.ArgumentParser(description="Plot a corvane trace against time.")
    parser.add_argument("trace")
    parser.add_argument("panels", nargs="+", metavar="PANEL")
    parser.add_argument("-o", "--output", required=True, help="the PNG file to write")
    parser.add_argument("--labels", help="names of animations, thrusters and lights (over the trace's own)")
    parser.add_argument("--title", default="")
    args = parser.parse_args()

    panels = [parse_panel(p) for p in args.panels]
    trace = Trace(args.trace)
    names = dict(trace.names)
    names.update(read_labels(args.labels))

    def height(vessel, what, ids, lanes):
        if not lanes:
            return 2.2
        count = len(ids) if ids is not None else max((len(r.get(what, [])) for r in trace.records[vessel]),
                                                      default=0)
        return max(2.2, 0.45 * count)

    for vessel, what, _, _ in panels:
        if what == "camera" and not trace.camera:
            sys.exit(f"plot_trace: no camera records in {args.trace}")
        if what != "camera" and not trace.records.get(vessel):
            sys.exit(f"plot_trace: no vessel '{vessel}' in {args.trace}")
    heights = [0.9] + [height(*p) for p in panels]
    fig, axes = plt.subplots(len(panels) + 1, 1, sharex=True, figsize=(13, sum(heights) + 1.0),
                             height_ratios=heights, squeeze=False)
    strip, axes = axes[0, 0], axes[1:, 0]
    for ax, (vessel, what, ids, lanes) in zip(axes, panels):
        if what == "camera":
            plot_camera(ax, trace.camera)
            ax.set_title("view camera", loc="left", fontsize=11)
        else:
            rows = trace.records[vessel]
            if what in PARTS:
                plot_parts(ax, rows, vessel, what, ids, lanes, names)
            else:
                plot_values(ax, rows, vessel, what, trace.radius)
            ax.set_title(f"{vessel}: {TITLES[what]}", loc="left", fontsize=11)
        ax.grid(True, axis="x", alpha=0.3)
        for t, _ in trace.marks:
            ax.axvline(t, color="0.4", linestyle="--", linewidth=1)
    # The marks' names in a strip above the panels, each on the lowest row
    # where it covers no name before it.
    strip.axis("off")
    strip.set_ylim(0, 1)
    renderer = fig.canvas.get_renderer()
    rows = [[], [], []]  # extents of the names on each row, in pixels
    for t, text in merge_marks(trace.marks):
        strip.axvline(t, ymax=0.12, color="0.4", linestyle="--", linewidth=1)
        for row, taken in enumerate(rows):
            label = strip.text(t, 0.15 + 0.3 * row, text, fontsize=9, color="0.2", ha="left", va="bottom")
            box = label.get_window_extent(renderer)
            if all(box.x0 > b.x1 + 6 or box.x1 < b.x0 - 6 for b in taken) or row == len(rows) - 1:
                taken.append(box)
                break
            label.remove()
    axes[-1].set_xlabel("simulation time (s)")
    if args.title:
        fig.suptitle(args.title, fontsize=14, fontweight="bold", x=0.01, ha="left")
    fig.tight_layout()
    fig.savefig(args.output, dpi=100)


if __name__ == "__main__":
    main()
