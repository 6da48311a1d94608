#!/usr/bin/env python3
"""Writes the example vehicle meshes of examples/Meshes/Roverkin.

Each mesh is a Wavefront OBJ file: a global vertex list ("v x y z"), groups
started by "g name" and numbered 0.. in the order they appear, and triangles
("f a b c", 1-based vertex indices) that belong to the current group. The
wheels are round tyres; each has a mark (hubs and a bar across its faces) in
a group of its own, listed with its wheel in the configurations so that it
turns with it. Tyre and mark are symmetric about the wheel's centre, so that
the vehicle's mesh-derived defaults (axle positions from wheel centroids,
diameters from the wheels' vertical extent, ride height from the lowest
vertex) come out right.

Frame: x right, y up, z forward, metres. Run from anywhere:
    python3 examples/tools/make_meshes.py
"""

import math
import os

SEGMENTS = 16  # sides of a plain cylinder
WHEEL_SEGMENTS = 20  # sides of a tyre: round to the eye, cheap to draw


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


def _axis_point(centre, axis, along, u=0.0, v=0.0):
    """The point `along` the axis from centre, offset (u, v) across it."""
    cx, cy, cz = centre
    if axis == "x":
        return (cx + along, cy + u, cz + v)
    if axis == "y":
        return (cx + u, cy + along, cz + v)
    return (cx + u, cy + v, cz + along)


def frustum(obj, centre, axis, radius0, radius1, length, segments=SEGMENTS, caps=True):
    """A closed truncated cone along axis 'x', 'y' or 'z' through centre:
    radius0 at -length/2, radius1 at +length/2 (either may be 0, a cone)."""
    half = length / 2.0
    rings = []
    for along, radius in ((-half, radius0), (half, radius1)):
        ring = []
        for i in range(segments):
            angle = 2.0 * math.pi * i / segments
            ring.append(obj.vertex(*_axis_point(centre, axis, along, radius * math.cos(angle), radius * math.sin(angle))))
        rings.append(ring)
    ends = [obj.vertex(*_axis_point(centre, axis, -half)), obj.vertex(*_axis_point(centre, axis, half))]
    for i in range(segments):
        j = (i + 1) % segments
        a, b = rings[0][i], rings[0][j]
        c, d = rings[1][i], rings[1][j]
        obj.triangle(a, b, d)
        obj.triangle(a, d, c)
        if caps:
            obj.triangle(ends[0], b, a)
            obj.triangle(ends[1], c, d)


def cylinder(obj, centre, axis, radius, length, segments=SEGMENTS):
    """A closed cylinder whose axis is 'x', 'y' or 'z' through centre."""
    frustum(obj, centre, axis, radius, radius, length, segments)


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


def prism(obj, profile, x0, x1):
    """A side profile extruded across x from x0 to x1. profile is a convex
    polygon of (z, y) points, anticlockwise seen from +x."""
    left = [obj.vertex(x0, y, z) for z, y in profile]
    right = [obj.vertex(x1, y, z) for z, y in profile]
    n = len(profile)
    for i in range(1, n - 1):
        obj.triangle(right[0], right[i], right[i + 1])
        obj.triangle(left[0], left[i + 1], left[i])
    for i in range(n):
        j = (i + 1) % n
        obj.triangle(left[i], left[j], right[j])
        obj.triangle(left[i], right[j], right[i])


def beam(obj, a, b, thickness):
    """A square beam of the given thickness from point a to point b."""
    d = [b[k] - a[k] for k in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    d = [c / length for c in d]
    # Two directions across the beam: any vector not along it, made square.
    helper = (0.0, 1.0, 0.0) if abs(d[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = _cross(d, helper)
    u = [c / math.sqrt(sum(e * e for e in u)) for c in u]
    w = _cross(d, u)
    h = thickness / 2.0
    corners = []
    for end in (a, b):
        for su, sw in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            corners.append(obj.vertex(*[end[k] + h * (su * u[k] + sw * w[k]) for k in range(3)]))
    for i in range(4):
        j = (i + 1) % 4
        obj.triangle(corners[i], corners[j], corners[4 + j])
        obj.triangle(corners[i], corners[4 + j], corners[4 + i])
    for ring in (corners[:4], corners[4:]):
        obj.triangle(ring[0], ring[1], ring[2])
        obj.triangle(ring[0], ring[2], ring[3])


def _cross(p, q):
    return (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])


def wheel(obj, name, x, y, z, radius, width):
    """A round tyre turning about x; returns what wheel_mark needs."""
    obj.group(name)
    cylinder(obj, (x, y, z), "x", radius, width, WHEEL_SEGMENTS)
    return (name, x, y, z, radius, width)


def wheel_mark(obj, spec):
    """The light hub and bar across the diameter on each face of a wheel, a
    group of its own after all the others (the configuration lists it with
    its wheel, so that it turns with it). Wheel and mark are symmetric about
    the wheel's centre, so that the vehicle's defaults taken from the mesh
    (axle at the mean of the wheel groups' vertices, diameter from their
    vertical extent) are those of the tyre alone."""
    name, x, y, z, radius, width = spec
    obj.group(name + "_mark")
    face = width / 2.0
    stand = 0.03 * radius + 0.01  # m the hub and bar stand out of each face
    for side in (-1, 1):
        cylinder(obj, (x + side * (face + stand / 2.0), y, z), "x", 0.3 * radius, stand, 8)
        box(obj, (x + side * face - stand, y - 0.85 * radius, z - 0.12 * radius),
            (x + side * face + stand, y + 0.85 * radius, z + 0.12 * radius))


def car():
    # Groups: 0 body, 1 rear right, 2 rear left, 3 front left, 4 front right,
    # 5 steering wheel, 6 to 9 the marks of wheels 1 to 4, 10 windows. Wheels of diameter 0.66 m centred at y = 0, so the
    # mesh's lowest point is -0.33 m; wheelbase 2.7 m, half track 0.75 m.
    obj = Obj("Roverkin example car")
    obj.group("body")
    # Lower body: a low nose, a raised tail; the cabin sits on it.
    prism(obj, [(-2.2, 0.05), (2.1, 0.05), (2.25, 0.45), (2.0, 0.7), (-2.15, 0.78), (-2.25, 0.5)], -0.85, 0.85)
    # Cabin with raked windscreen and rear window, a little narrower.
    prism(obj, [(-1.6, 0.78), (0.75, 0.7), (-0.05, 1.25), (-1.3, 1.25)], -0.75, 0.75)
    # Bumpers and lamps.
    box(obj, (-0.9, 0.15, 2.15), (0.9, 0.35, 2.3))
    box(obj, (-0.9, 0.2, -2.3), (0.9, 0.4, -2.15))
    for side in (-1, 1):
        box(obj, (side * 0.6 - 0.15, 0.5, 2.1), (side * 0.6 + 0.15, 0.62, 2.2))
    # Mudguards over the wheels.
    for z in (-1.35, 1.35):
        for side in (-1, 1):
            box(obj, (side * 0.88 - 0.06, 0.38, z - 0.45), (side * 0.88 + 0.06, 0.45, z + 0.45))
    wheels = [
        wheel(obj, "wheel_rear_right", 0.75, 0.0, -1.35, 0.33, 0.22),
        wheel(obj, "wheel_rear_left", -0.75, 0.0, -1.35, 0.33, 0.22),
        wheel(obj, "wheel_front_left", -0.75, 0.0, 1.35, 0.33, 0.22),
        wheel(obj, "wheel_front_right", 0.75, 0.0, 1.35, 0.33, 0.22),
    ]
    obj.group("steering_wheel")
    cylinder(obj, (-0.35, 0.85, 0.55), "z", 0.18, 0.03)
    for spec in wheels:
        wheel_mark(obj, spec)
    obj.group("windows")  # just proud of the cabin's sides and ends
    prism(obj, [(0.6, 0.82), (0.72, 0.8), (0.0, 1.2), (-0.1, 1.2)], -0.7, 0.7)  # windscreen
    prism(obj, [(-1.55, 0.82), (-1.45, 0.82), (-1.2, 1.2), (-1.28, 1.2)], -0.7, 0.7)  # rear window
    for side in (-1, 1):
        prism(obj, [(-1.35, 0.85), (0.45, 0.85), (-0.1, 1.18), (-1.2, 1.18)], side * 0.755 - 0.01,
              side * 0.755 + 0.01)
    return obj


def truck():
    # Groups: 0 cab, 1 bed, 2 rear right, 3 rear left, 4 front left,
    # 5 front right, 6 middle right, 7 middle left, 8 steering wheel, 9 to 14
    # the marks of wheels 2 to 7, 15 windows.
    # Wheels of diameter 1.0 m centred at y = 0; front axle z = 3.0,
    # middle axle z = -0.6, rear axle z = -2.0; half track 1.0 m.
    obj = Obj("Roverkin example six-wheeled truck")
    obj.group("cab")
    # A tall cab with a sloping windscreen, a bumper and a grille below it.
    prism(obj, [(2.2, 0.2), (4.0, 0.2), (4.0, 1.6), (3.7, 2.6), (2.2, 2.6)], -1.2, 1.2)
    box(obj, (-1.25, 0.1, 3.95), (1.25, 0.45, 4.15))
    box(obj, (-0.8, 0.6, 3.98), (0.8, 1.4, 4.05))
    for side in (-1, 1):
        box(obj, (side * 0.9 - 0.2, 0.8, 3.98), (side * 0.9 + 0.2, 1.0, 4.08))
        box(obj, (side * 1.25 - 0.05, 1.6, 3.5), (side * 1.25 + 0.05, 2.0, 3.6))  # mirrors
    obj.group("bed")
    # Chassis rails under a flat bed with low side boards.
    for side in (-1, 1):
        box(obj, (side * 0.6 - 0.1, 0.25, -3.3), (side * 0.6 + 0.1, 0.55, 2.2))
        box(obj, (side * 1.2 - 0.08, 0.95, -3.2), (side * 1.2, 1.4, 2.1))
    box(obj, (-1.2, 0.55, -3.2), (1.2, 0.95, 2.1))
    box(obj, (-1.2, 0.95, 1.95), (1.2, 1.6, 2.1))
    box(obj, (-1.2, 0.95, -3.2), (1.2, 1.4, -3.05))
    box(obj, (-0.15, 0.45, -3.45), (0.15, 0.75, -3.2))  # towing hitch
    wheels = [
        wheel(obj, "wheel_rear_right", 1.0, 0.0, -2.0, 0.5, 0.35),
        wheel(obj, "wheel_rear_left", -1.0, 0.0, -2.0, 0.5, 0.35),
        wheel(obj, "wheel_front_left", -1.0, 0.0, 3.0, 0.5, 0.35),
        wheel(obj, "wheel_front_right", 1.0, 0.0, 3.0, 0.5, 0.35),
        wheel(obj, "wheel_middle_right", 1.0, 0.0, -0.6, 0.5, 0.35),
        wheel(obj, "wheel_middle_left", -1.0, 0.0, -0.6, 0.5, 0.35),
    ]
    obj.group("steering_wheel")
    cylinder(obj, (-0.6, 1.9, 3.3), "z", 0.22, 0.04)
    for spec in wheels:
        wheel_mark(obj, spec)
    obj.group("windows")
    prism(obj, [(3.72, 1.7), (3.98, 1.62), (3.71, 2.5), (3.6, 2.5)], -1.1, 1.1)  # windscreen
    for side in (-1, 1):
        box(obj, (side * 1.2 - 0.01, 1.7, 2.5), (side * 1.2 + 0.01, 2.4, 3.5))
    return obj


def bike():
    # Groups: 0 frame, 1 rear wheel, 2 front wheel, 3 and 4 their marks.
    # Both wheels on the
    # centre line (x = 0), diameter 0.64 m centred at y = 0; front axle
    # z = 0.75, rear axle z = -0.7.
    obj = Obj("Roverkin example motorcycle")
    obj.group("frame")
    box(obj, (-0.15, 0.05, -0.3), (0.15, 0.4, 0.3))  # engine
    prism(obj, [(-0.05, 0.55), (0.45, 0.6), (0.4, 0.8), (0.0, 0.78)], -0.17, 0.17)  # tank
    prism(obj, [(-0.8, 0.6), (-0.05, 0.6), (-0.05, 0.72), (-0.75, 0.7)], -0.13, 0.13)  # seat
    beam(obj, (0.0, 0.25, 0.3), (0.45, 0.62, 0.48), 0.08)  # down tube
    beam(obj, (0.0, 0.25, -0.3), (0.0, 0.1, -0.7), 0.06)  # swing arm
    beam(obj, (0.0, 0.6, -0.55), (0.0, 0.1, -0.7), 0.05)  # rear shock
    for side in (-1, 1):  # fork legs, either side of the front wheel
        beam(obj, (side * 0.08, 0.0, 0.75), (side * 0.08, 0.9, 0.5), 0.04)
    beam(obj, (-0.35, 0.95, 0.48), (0.35, 0.95, 0.48), 0.04)  # handlebar
    box(obj, (-0.08, 0.72, 0.58), (0.08, 0.86, 0.68))  # headlamp
    wheels = [wheel(obj, "wheel_rear", 0.0, 0.0, -0.7, 0.32, 0.14), wheel(obj, "wheel_front", 0.0, 0.0, 0.75, 0.32, 0.1)]
    for spec in wheels:
        wheel_mark(obj, spec)
    return obj


def trailer():
    # A two-wheeled trailer, a class the host provides (no module): an open
    # tub, axle at z = -2.5, an A-frame drawbar to the towing eye at z = 2.0.
    obj = Obj("Trailer towed by the example vehicles")
    obj.group("body")
    box(obj, (-0.9, 0.2, -3.5), (0.9, 0.35, 0.5))  # floor
    box(obj, (-0.9, 0.35, -3.5), (-0.8, 1.4, 0.5))  # left wall
    box(obj, (0.8, 0.35, -3.5), (0.9, 1.4, 0.5))  # right wall
    box(obj, (-0.8, 0.35, 0.4), (0.8, 1.4, 0.5))  # front wall
    box(obj, (-0.8, 0.35, -3.5), (0.8, 1.2, -3.4))  # tailgate
    for side in (-1, 1):  # mudguards
        box(obj, (side * 0.95 - 0.13, 0.55, -2.9), (side * 0.95 + 0.13, 0.6, -2.1))
    obj.group("drawbar")
    for side in (-1, 1):
        beam(obj, (side * 0.6, 0.3, 0.5), (0.0, 0.3, 1.9), 0.1)
    box(obj, (-0.08, 0.22, 1.85), (0.08, 0.38, 2.05))  # towing eye
    wheels = [wheel(obj, "wheel_right", 0.95, 0.0, -2.5, 0.3, 0.2), wheel(obj, "wheel_left", -0.95, 0.0, -2.5, 0.3, 0.2)]
    for spec in wheels:
        wheel_mark(obj, spec)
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
