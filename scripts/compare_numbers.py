#!/usr/bin/env python3
"""Compares two text files line by line, numbers within a tolerance.

    compare_numbers.py EXPECTED ACTUAL

Lines must have the same words and punctuation; each number must match its
counterpart within 1e-9 of the largest number on its line (the numbers of a
line are mostly one vector, or one record, of one scale), or within one unit
of its last printed digit ("0.12" and "0.13": a rounding that went the other
way). Exits 1 and
prints the first differing lines when the files differ; prints how many
lines matched only within the tolerance, if any.
"""
import re
import sys

NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def unit_of_last_digit(text):
    mantissa, _, exponent = text.lower().partition("e")
    decimals = len(mantissa.partition(".")[2])
    return 10.0 ** (-decimals + (int(exponent) if exponent else 0))


def same_number(a, b, scale):
    x, y = float(a), float(b)
    tolerance = max(1e-9 * max(abs(x), abs(y), scale), unit_of_last_digit(a), unit_of_last_digit(b))
    if "." not in a + b and "e" not in (a + b).lower():
        tolerance = 0.0  # integers are exact
    return abs(x - y) <= tolerance


def same_line(a, b):
    if NUMBER.split(a) != NUMBER.split(b):
        return False
    na, nb = NUMBER.findall(a), NUMBER.findall(b)
    if len(na) != len(nb):
        return False
    scale = max((abs(float(x)) for x in na), default=0.0)
    return all(same_number(x, y, scale) for x, y in zip(na, nb))


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        expected = f.read().splitlines()
    with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
        actual = f.read().splitlines()
    shown, near = 0, 0
    for i in range(max(len(expected), len(actual))):
        a = expected[i] if i < len(expected) else "(no line)"
        b = actual[i] if i < len(actual) else "(no line)"
        if a == b:
            continue
        if i < len(expected) and i < len(actual) and same_line(a, b):
            near += 1
            continue
        if shown < 5:
            print(f"line {i + 1}:\n  {a}\n  {b}")
        shown += 1
    if shown:
        print(f"{shown} lines differ")
        return 1
    if near:
        print(f"{near} of {len(expected)} lines alike within the tolerance")
    return 0


if __name__ == "__main__":
    sys.exit(main())
