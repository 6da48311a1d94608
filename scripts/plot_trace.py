#!/usr/bin/python3
"""Plots values of a `corvane run --trace` file against time.

    scripts/plot_trace.py TRACE -o OUT.png [--labels FILE] [--title TEXT] PANEL...

Each PANEL is one plot, all sharing the time axis:

    VESSEL:anims[:IDS[:lanes]]      animation states (0..1), IDS like 0,2-3 (empty: all);
                                    "lanes" draws each in a lane of its own
    VESSEL:thrusters[:IDS[:lanes]]  thruster levels (0..1)
    VESSEL:alt              height above the ground, m
    VESSEL:speed            ground speed, m/s

Names of animations and thrusters come from a labels file (the one
`corvane run --labels` reads: "VESSEL anim|thruster|light INDEX NAME").
Focus changes and main engine ignitions found in the trace are marked on
every panel and named above the first (marks less than 1.5 s apart share a
name). Needs python3-matplotlib.
"""
import argparse
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

UNITS = {
    "anims": "state (0 to 1)",
    "thrusters": "level (0 to 1)",
    "alt": "height above ground (m)",
    "speed": "ground speed (m/s)",
}
KIND = {"anims": "anim", "thrusters": "thruster"}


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
            if len(words) < 4 or words[1] not in ("anim", "thruster", "light") or not words[2].isdigit():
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
    parts = panel.split(":")
    ok = len(parts) >= 2 and parts[1] in UNITS and (len(parts) == 2 or parts[1] in KIND) and len(parts) <= 4
    if not ok or (len(parts) == 4 and parts[3] != "lanes"):
        sys.exit(f"plot_trace: bad panel '{panel}' (VESSEL:anims[:IDS[:lanes]], VESSEL:thrusters[:IDS[:lanes]], "
                 "VESSEL:alt, VESSEL:speed)")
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


def read_trace(path):
    """Per vessel: times and records; and the marks (time, text)."""
    records = {}
    marks = []
    focus = None
    lit = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            try:
                r = json.loads(line)
            except json.JSONDecodeError:
                sys.exit(f"{path}:{number}: not a JSON object")
            name = r.get("vessel")
            if name is None:
                continue
            records.setdefault(name, []).append(r)
            if r.get("focus") and name != focus:
                if focus is not None:
                    marks.append((r["t"], f"focus {name}"))
                focus = name
            burning = r.get("engine", 0) > 0
            if burning and not lit.get(name):
                marks.append((r["t"], f"{name} engine lit"))
            lit[name] = burning
    return records, marks


def main():
    parser = argparse.ArgumentParser(description="Plot a corvane trace against time.")
    parser.add_argument("trace")
    parser.add_argument("panels", nargs="+", metavar="PANEL")
    parser.add_argument("-o", "--output", required=True, help="the PNG file to write")
    parser.add_argument("--labels", help="names of animations and thrusters")
    parser.add_argument("--title", default="")
    args = parser.parse_args()

    labels = read_labels(args.labels)
    panels = [parse_panel(p) for p in args.panels]
    records, marks = read_trace(args.trace)

    def series(vessel, what, ids):
        rows = records.get(vessel, [])
        return len(ids) if ids is not None else max((len(r.get(what, [])) for r in rows), default=0)

    heights = [0.9] + [max(2.2, 0.4 * series(v, w, ids)) if lanes else 2.2 for v, w, ids, lanes in panels]
    fig, axes = plt.subplots(len(panels) + 1, 1, sharex=True, figsize=(13, sum(heights) + 1.0),
                             height_ratios=heights, squeeze=False)
    strip, axes = axes[0, 0], axes[1:, 0]
    styles = ["-", "--", "-.", ":"]
    for ax, (vessel, what, ids, lanes) in zip(axes, panels):
        rows = records.get(vessel)
        if not rows:
            sys.exit(f"plot_trace: no vessel '{vessel}' in {args.trace}")
        times = [r["t"] for r in rows]
        if what in KIND:
            width = max(len(r[what]) for r in rows)
            chosen = ids if ids is not None else list(range(width))
            names = [labels.get((vessel, KIND[what], i), f"{KIND[what]} {i}") for i in chosen]
            for n, (i, name) in enumerate(zip(chosen, names)):
                values = [r[what][i] if i < len(r[what]) else float("nan") for r in rows]
                if lanes:
                    # Lane n holds 0..1 between n and n + 0.8, the first on top.
                    lane = len(chosen) - 1 - n
                    ax.plot(times, [lane + 0.8 * v for v in values], linewidth=2, color=f"C{n % 10}")
                    ax.axhline(lane, color="0.85", linewidth=0.8, zorder=0)
                else:
                    # Overlapping lines stay apart by their style and width.
                    ax.plot(times, values, label=name, linewidth=max(1.5, 4.5 - 1.0 * n),
                            linestyle=styles[n % len(styles)])
            if lanes:
                ax.set_yticks([len(chosen) - 1 - n + 0.4 for n in range(len(chosen))], names)
                ax.set_ylim(-0.2, len(chosen))
                ax.set_ylabel("state, 0 to 1 in each lane")
            else:
                ax.set_ylim(-0.05, 1.05)
                ax.set_ylabel(UNITS[what])
                ax.legend(loc="center left", bbox_to_anchor=(1.01, 0.5), fontsize=9, frameon=False)
        else:
            ax.plot(times, [r[what] for r in rows], linewidth=2, label=vessel)
            ax.set_ylabel(UNITS[what])
        title = {"anims": "animations", "thrusters": "thrusters", "alt": "height", "speed": "ground speed"}[what]
        ax.set_title(f"{vessel}: {title}", loc="left", fontsize=11)
        ax.grid(True, axis="x", alpha=0.3)
        for t, _ in marks:
            ax.axvline(t, color="0.4", linestyle="--", linewidth=1)
    # The marks' names in a strip above the panels.
    strip.axis("off")
    strip.set_ylim(0, 1)
    # Each name on the lowest row where it covers no name before it.
    renderer = fig.canvas.get_renderer()
    rows = [[], [], []]  # extents of the names on each row, in pixels
    for t, text in merge_marks(marks):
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
