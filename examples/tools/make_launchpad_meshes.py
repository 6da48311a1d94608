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

Simple boxes: enough to see the parts move in a picture, nothing more.
Frame: x right, y up, z forward, metres. Run from anywhere:
    python3 examples/tools/make_launchpad_meshes.py
"""

import os

from make_meshes import Obj, box


def ombilic():
    m = Obj("Umbilical tower: four arms and the tower")
    m.group("ArmHT")
    box(m, (-0.4, 1.0, 2.35), (0.4, 1.4, 10.0))
    m.group("ArmHF")
    box(m, (-0.3, -0.3, 0.27), (0.3, 0.0, 6.0))
    m.group("ArmBT")
    box(m, (-0.4, -0.1, 2.2), (0.4, 0.2, 9.0))
    m.group("ArmBF")
    box(m, (-0.3, -2.7, 1.165), (0.3, -2.4, 6.0))
    m.group("Tower")
    box(m, (-1.5, -13.0, -1.5), (1.5, 2.0, 1.5))
    return m


def portique():
    m = Obj("Service gantry: tower frame, elevator, three platforms")
    cab = {0, 1, 5, 6, 20, 36}
    ptf1 = {2, 10, 25, 26, 27, 28, 29, 41}
    for g in range(42):
        m.group("Part%02d" % g)
        if g in cab:  # the elevator cab, at 23 m
            k = sorted(cab).index(g)
            box(m, (-1.0 + 0.3 * k, 20.0, 62.0), (-0.7 + 0.3 * k, 23.0, 64.0))
        elif g in ptf1:  # PTF1 at 23 m
            k = sorted(ptf1).index(g)
            box(m, (-4.0 + k, 23.0, 60.0), (-3.0 + k, 23.3, 68.0))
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
        else:  # the frame: pillars round the pad side of the tower
            k = g % 8
            x = -6.0 if k < 4 else 6.0
            z = 58.0 + 4.0 * (k % 4)
            box(m, (x - 0.3, -13.6, z - 0.3), (x + 0.3, 30.0, z + 0.3))
    return m


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "..", "Meshes", "Zellarin")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in (("Ombilic", ombilic), ("Portique", portique)):
        path = os.path.join(out_dir, name + ".obj")
        with open(path, "w", newline="\n") as f:
            f.write(make().text())
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
