#!/usr/bin/env python3
"""Writes the launch-pad meshes of examples/Meshes/Zellarin.

Ombilic.obj, the umbilical tower: groups 0 to 3 are its four arms (HT, HF,
BT, BF) in their modelled poses, group 4 the tower itself. The tower's
origin stands 13 m above the ground.

Portique.obj, the service gantry: 42 groups numbered as the gantry's
animations expect them: the elevator cab (0, 1, 5, 6, 20, 36), platform
PTF1 (2, 10, 25-29, 41), the PTF2 deck (21, 22) and its halves (23 left,
24 right), the PTF3 deck (11, 12) and its halves (18 left, 19 right); the
other groups are the tower's frame. Every part is drawn at its raised, open,
travelled state, as the animations' initial state 1 requires.

Rocket.obj, the launch vehicle (a class the host provides): body, engines,
fins; it stands on its origin.

Lattices of beams for the towers and arms, boxes for the moving decks: few
triangles, so that a software rasteriser draws the pad at frame rate.
Frame: x right, y up, z forward, metres. Run from anywhere:
    python3 examples/tools/make_launchpad_meshes.py
"""

import os

from make_meshes import Obj, beam, box, cylinder, frustum


def truss(m, x0, x1, y0, y1, z0, z1, bays, thickness):
    """A box-section lattice along z: four chords and diagonals on its sides."""
    for x in (x0, x1):
        for y in (y0, y1):
            beam(m, (x, y, z0), (x, y, z1), thickness)
    for k in range(bays):
        za = z0 + (z1 - z0) * k / bays
        zb = z0 + (z1 - z0) * (k + 1) / bays
        for x in (x0, x1):
            beam(m, (x, y0, za), (x, y1, zb), thickness * 0.7)
        beam(m, (x0, y1, za), (x1, y1, zb), thickness * 0.7)


def ombilic():
    m = Obj("Umbilical tower: four arms and the tower")
    # Each arm in its modelled pose: a lattice from its hinge outwards with
    # the umbilical plate at its tip.
    m.group("ArmHT")
    truss(m, -0.4, 0.4, 1.0, 1.4, 2.35, 9.7, 6, 0.12)
    box(m, (-0.5, 0.9, 9.7), (0.5, 1.5, 10.0))
    m.group("ArmHF")
    truss(m, -0.3, 0.3, -0.3, 0.0, 0.27, 5.8, 4, 0.1)
    box(m, (-0.4, -0.4, 5.8), (0.4, 0.1, 6.0))
    m.group("ArmBT")
    truss(m, -0.4, 0.4, -0.1, 0.2, 2.2, 8.7, 6, 0.12)
    box(m, (-0.5, -0.2, 8.7), (0.5, 0.3, 9.0))
    m.group("ArmBF")
    truss(m, -0.3, 0.3, -2.7, -2.4, 1.165, 5.8, 4, 0.1)
    box(m, (-0.4, -2.8, 5.8), (0.4, -2.3, 6.0))
    m.group("Tower")
    # A square lattice tower 3 m wide from the ground (13 m below the
    # origin) to a roof 2 m above it, with a floor every 3 m.
    for x in (-1.5, 1.5):
        for z in (-1.5, 1.5):
            beam(m, (x, -13.0, z), (x, 2.0, z), 0.25)
    levels = [-13.0 + 3.0 * k for k in range(6)]
    for ya, yb in zip(levels, levels[1:] + [2.0]):
        for x in (-1.5, 1.5):
            beam(m, (x, ya, -1.5), (x, yb, 1.5), 0.12)
        for z in (-1.5, 1.5):
            beam(m, (-1.5, ya, z), (1.5, yb, z), 0.12)
        box(m, (-1.5, yb - 0.15, -1.5), (1.5, yb, 1.5))
    box(m, (-2.5, -13.0, -2.5), (2.5, -12.6, 2.5))  # footing
    box(m, (-1.8, 2.0, -1.8), (1.8, 2.3, 1.8))  # roof
    # The floodlight masts beside the pad, one under each lamp.
    for x in (-8.7, 8.7):
        for z in (23.9, 11.0, -2.6, -15.8):
            cylinder(m, (x, -7.15, z), "y", 0.15, 11.7, 6)
            box(m, (x - 0.3, -1.25, z - 0.6), (x + 0.3, -0.95, z + 0.6))
    return m


def portique():
    m = Obj("Service gantry: tower frame, elevator, three platforms")
    cab = [0, 1, 5, 6, 20, 36]
    ptf1 = [2, 10, 25, 26, 27, 28, 29, 41]
    moving = set(cab) | set(ptf1) | {11, 12, 18, 19, 21, 22, 23, 24}
    frame = [g for g in range(42) if g not in moving]
    # The frame, 12 m by 12 m round the pad side, from the ground (13.6 m
    # below the origin) to 30 m, shared out over the frame's groups: four
    # columns, floors with cross bracing, diagonal bracing on the faces, the
    # roof and the rail bogies.
    x0, x1, z0, z1 = -6.0, 6.0, 57.0, 69.0
    ground, top = -13.6, 30.0
    levels = [ground + 1.2, -6.0, 2.0, 10.0, 18.0, 25.0, top]
    pieces = []
    for x, z in ((x0, z0), (x1, z0), (x0, z1), (x1, z1)):
        pieces.append(lambda m, x=x, z=z: box(m, (x - 0.4, ground + 1.2, z - 0.4), (x + 0.4, top, z + 0.4)))
    for y in levels[1:]:
        def floor(m, y=y):
            for xa, za, xb, zb in ((x0, z0, x1, z0), (x0, z1, x1, z1), (x0, z0, x0, z1), (x1, z0, x1, z1)):
                beam(m, (xa, y, za), (xb, y, zb), 0.35)
            beam(m, (x0, y, z0), (x1, y, z1), 0.2)
        pieces.append(floor)
    for ya, yb in zip(levels, levels[1:]):
        def bracing(m, ya=ya, yb=yb):
            beam(m, (x0, ya, z0), (x0, yb, z1), 0.2)
            beam(m, (x1, ya, z1), (x1, yb, z0), 0.2)
            beam(m, (x0, ya, z1), (x1, yb, z1), 0.2)
        pieces.append(bracing)
    pieces.append(lambda m: box(m, (x0 - 0.6, top, z0 - 0.6), (x1 + 0.6, top + 0.5, z1 + 0.6)))
    for z in (z0, z1):
        pieces.append(lambda m, z=z: box(m, (x0 - 1.0, ground, z - 0.8), (x1 + 1.0, ground + 1.2, z + 0.8)))
    def guides(m):  # the elevator shaft's two rails
        for x in (-1.2, 1.0):
            box(m, (x - 0.1, ground + 1.2, 64.2), (x + 0.1, top, 64.4))
    pieces.append(guides)
    assert len(pieces) <= len(frame)
    for g in range(42):
        if g in cab:
            m.group("elevator_%02d" % g)
        elif g in ptf1:
            m.group("platform1_%02d" % g)
        elif g in moving:
            m.group("platform%d_%02d" % (2 if g in (21, 22, 23, 24) else 3, g))
        else:
            m.group("tower_%02d" % g)
        if g in cab:  # the elevator cab, at 20 m to 23 m: floor, roof, walls
            k = cab.index(g)
            walls = [((-1.0, 20.0, 62.0), (0.8, 20.15, 64.0)), ((-1.0, 22.85, 62.0), (0.8, 23.0, 64.0)),
                     ((-1.0, 20.15, 62.0), (-0.9, 22.85, 64.0)), ((0.7, 20.15, 62.0), (0.8, 22.85, 64.0)),
                     ((-0.9, 20.15, 63.9), (0.7, 22.85, 64.0)), ((-0.9, 20.15, 62.0), (0.7, 20.6, 62.1))]
            box(m, *walls[k])
        elif g in ptf1:  # PTF1 at 23 m: deck strips, the last two its railings
            k = ptf1.index(g)
            if k < 6:
                box(m, (-4.0 + 1.35 * k, 23.0, 60.0), (-2.65 + 1.35 * k, 23.3, 68.0))
            else:
                x = -4.0 if k == 6 else 4.1
                box(m, (x - 0.05, 23.3, 60.0), (x + 0.05, 24.4, 68.0))
        elif g in (21, 22):  # PTF2 deck at 18 m
            box(m, (-3.3 if g == 21 else 0.0, 18.0, 60.0), (0.0 if g == 21 else 2.65, 18.3, 68.0))
        elif g == 23:  # PTF2 left half, open (upright)
            box(m, (-3.6, 18.0, 60.0), (-3.3, 22.0, 68.0))
        elif g == 24:  # PTF2 right half, open
            box(m, (2.65, 18.0, 60.0), (2.95, 22.0, 68.0))
        elif g in (11, 12):  # PTF3 deck at 16 m
            box(m, (-3.3 if g == 11 else 0.0, 16.0, 60.0), (0.0 if g == 11 else 2.65, 16.3, 68.0))
        elif g == 18:  # PTF3 left half, open 80 degrees
            box(m, (-3.6, 16.0, 60.0), (-3.3, 19.5, 68.0))
        elif g == 19:  # PTF3 right half, open
            box(m, (2.65, 16.0, 60.0), (2.95, 19.5, 68.0))
        else:
            k = frame.index(g)
            if k < len(pieces):
                pieces[k](m)
    return m


def rocket():
    # The launch vehicle the host provides: origin on the ground under the
    # engines, 30 m tall, 2.4 m across, fins at the base.
    m = Obj("Launch vehicle")
    m.group("body")
    cylinder(m, (0.0, 14.0, 0.0), "y", 1.2, 24.0, 20)
    frustum(m, (0.0, 28.5, 0.0), "y", 1.2, 0.0, 5.0, 20)
    cylinder(m, (0.0, 20.0, 0.0), "y", 1.25, 0.3, 20)  # stage joint
    m.group("engines")
    frustum(m, (0.0, 1.0, 0.0), "y", 0.9, 0.5, 2.0, 12)
    m.group("fins")
    for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        box(m, (min(dx * 1.1, dx * 2.6, -0.06 if dx == 0 else dx * 1.1), 2.0, min(dz * 1.1, dz * 2.6, -0.06 if dz == 0 else dz * 1.1)),
            (max(dx * 1.1, dx * 2.6, 0.06 if dx == 0 else dx * 1.1), 5.5, max(dz * 1.1, dz * 2.6, 0.06 if dz == 0 else dz * 1.1)))
    return m


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "Meshes", "Zellarin")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in (("Ombilic", ombilic), ("Portique", portique), ("Rocket", rocket)):
        path = os.path.join(out_dir, name + ".obj")
        with open(path, "w", newline="\n") as f:
            f.write(make().text())
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
