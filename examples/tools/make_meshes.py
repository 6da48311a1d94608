#!/usr/bin/env python3
"""Writes the example vehicle meshes of examples/Meshes/Roverkin.

Each mesh is a Wavefront OBJ file: a global vertex list ("v x y z"), groups
started by "g name" and numbered 0.. in the order they appear, and triangles
("f a b c", 1-based vertex indices) that belong to the current group. The
wheels are real cylinders so that the vehicle's mesh-derived defaults (axle
positions from wheel centroids, diameters from the wheels' vertical extent,
ride height from the lowest vertex) come out right.

Frame: x right, y up, z forward, metres. Run from anywhere:
    python3 examples/tools/make_meshes.py
"""

import math
import os

SEGMENTS = 16  # sides of every cylinder


class Obj:
    def __init__(self, comment):
        self.lines = ["# " + comment]
        self.vertex_count = 0

    def group(self, name):
        self.lines.append("g " + name)

    def vertex(self, x, y, z):
        self.lines.append("v %s %s %s" % (num(x), num(y), num(z)))
        self.vertex_count += 1
        return self.vertex_count  # 1-based index

    def triangle(self, a, b, c):
        self.lines.append("f %d %d %d" % (a, b, c))

    def text(self):
        return "\n".join(self.lines) + "\n"


def num(value):
    """Short, stable text of a coordinate (4 decimals, no negative zero)."""
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def cylinder(obj, centre, axis, radius, length):
    """A closed cylinder whose axis is 'x', 'y' or 'z' through centre."""
    cx, cy, cz = centre
    half = length / 2.0

    def point(along, angle):
        u = radius * math.cos(angle)
        v = radius * math.sin(angle)
        if axis == "x":
            return (cx + along, cy + u, cz + v)
        if axis == "y":
            return (cx + u, cy + along, cz + v)
        return (cx + u, cy + v, cz + along)

    rings = []
    for along in (-half, half):
        ring = []
        for i in range(SEGMENTS):
            ring.append(obj.vertex(*point(along, 2.0 * math.pi * i / SEGMENTS)))
        rings.append(ring)
    caps = [obj.vertex(*_axis_point(centre, axis, -half)), obj.vertex(*_axis_point(centre, axis, half))]
    for i in range(SEGMENTS):
        j = (i + 1) % SEGMENTS
        a, b = rings[0][i], rings[0][j]
        c, d = rings[1][i], rings[1][j]
        obj.triangle(a, b, d)
        obj.triangle(a, d, c)
        obj.triangle(caps[0], b, a)
        obj.triangle(caps[1], c, d)


def _axis_point(centre, axis, along):
    cx, cy, cz = centre
    if axis == "x":
        return (cx + along, cy, cz)
    if axis == "y":
        return (cx, cy + along, cz)
    return (cx, cy, cz + along)


def box(obj, low, high):
    """An axis-aligned box from corner low to corner high."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    v = {}
    for ix, x in enumerate((x0, x1)):
        for iy, y in enumerate((y0, y1)):
            for iz, z in enumerate((z0, z1)):
                v[(ix, iy, iz)] = obj.vertex(x, y, z)
    faces = [
        [(0, 0, 0), (0, 1, 0), (0, 1, 1), (0, 0, 1)],  # left
        [(1, 0, 0), (1, 0, 1), (1, 1, 1), (1, 1, 0)],  # right
        [(0, 0, 0), (0, 0, 1), (1, 0, 1), (1, 0, 0)],  # bottom
        [(0, 1, 0), (1, 1, 0), (1, 1, 1), (0, 1, 1)],  # top
        [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],  # back
        [(0, 0, 1), (0, 1, 1), (1, 1, 1), (1, 0, 1)],  # front
    ]
    for a, b, c, d in faces:
        obj.triangle(v[a], v[b], v[c])
        obj.triangle(v[a], v[c], v[d])


def wheel(obj, name, x, y, z, radius, width):
    obj.group(name)
    cylinder(obj, (x, y, z), "x", radius, width)


def car():
    # Groups: 0 body, 1 rear right, 2 rear left, 3 front left, 4 front right,
    # 5 steering wheel. Wheels of diameter 0.66 m centred at y = 0, so the
    # mesh's lowest point is -0.33 m; wheelbase 2.7 m, half track 0.75 m.
    obj = Obj("Roverkin example car")
    obj.group("body")
    box(obj, (-0.85, -0.05, -2.2), (0.85, 1.25, 2.2))
    wheel(obj, "wheel_rear_right", 0.75, 0.0, -1.35, 0.33, 0.22)
    wheel(obj, "wheel_rear_left", -0.75, 0.0, -1.35, 0.33, 0.22)
    wheel(obj, "wheel_front_left", -0.75, 0.0, 1.35, 0.33, 0.22)
    wheel(obj, "wheel_front_right", 0.75, 0.0, 1.35, 0.33, 0.22)
    obj.group("steering_wheel")
    cylinder(obj, (-0.35, 0.85, 0.55), "z", 0.18, 0.03)
    return obj


def truck():
    # Groups: 0 cab, 1 bed, 2 rear right, 3 rear left, 4 front left,
    # 5 front right, 6 middle right, 7 middle left, 8 steering wheel.
    # Wheels of diameter 1.0 m centred at y = 0; front axle z = 3.0,
    # middle axle z = -0.6, rear axle z = -2.0; half track 1.0 m.
    obj = Obj("Roverkin example six-wheeled truck")
    obj.group("cab")
    box(obj, (-1.2, 0.2, 2.2), (1.2, 2.6, 4.0))
    obj.group("bed")
    box(obj, (-1.2, 0.2, -3.2), (1.2, 1.4, 2.1))
    wheel(obj, "wheel_rear_right", 1.0, 0.0, -2.0, 0.5, 0.35)
    wheel(obj, "wheel_rear_left", -1.0, 0.0, -2.0, 0.5, 0.35)
    wheel(obj, "wheel_front_left", -1.0, 0.0, 3.0, 0.5, 0.35)
    wheel(obj, "wheel_front_right", 1.0, 0.0, 3.0, 0.5, 0.35)
    wheel(obj, "wheel_middle_right", 1.0, 0.0, -0.6, 0.5, 0.35)
    wheel(obj, "wheel_middle_left", -1.0, 0.0, -0.6, 0.5, 0.35)
    obj.group("steering_wheel")
    cylinder(obj, (-0.6, 1.9, 3.3), "z", 0.22, 0.04)
    return obj


def bike():
    # Groups: 0 frame, 1 rear wheel, 2 front wheel. Both wheels on the
    # centre line (x = 0), diameter 0.64 m centred at y = 0; front axle
    # z = 0.75, rear axle z = -0.7.
    obj = Obj("Roverkin example motorcycle")
    obj.group("frame")
    box(obj, (-0.15, 0.1, -0.8), (0.15, 0.75, 0.6))
    wheel(obj, "wheel_rear", 0.0, 0.0, -0.7, 0.32, 0.14)
    wheel(obj, "wheel_front", 0.0, 0.0, 0.75, 0.32, 0.1)
    return obj


def trailer():
    # A two-wheeled trailer, a class the host provides (no module): body,
    # axle at z = -2.5, drawbar to the towing eye at z = 2.0.
    obj = Obj("Trailer towed by the example vehicles")
    obj.group("body")
    box(obj, (-0.9, 0.2, -3.5), (0.9, 1.4, 0.5))
    obj.group("drawbar")
    box(obj, (-0.05, 0.25, 0.5), (0.05, 0.35, 2.0))
    wheel(obj, "wheel_right", 0.95, 0.0, -2.5, 0.3, 0.2)
    wheel(obj, "wheel_left", -0.95, 0.0, -2.5, 0.3, 0.2)
    return obj


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "Meshes", "Roverkin")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in (("Car", car), ("Truck", truck), ("Bike", bike), ("Trailer", trailer)):
        path = os.path.join(out_dir, name + ".obj")
        with open(path, "w", newline="\n") as f:
            f.write(make().text())
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
