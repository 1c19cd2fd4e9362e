#!/usr/bin/env python3
"""Writes the seed corpora: for calls and type_flags a few runs of calls in the input format of
input.h, one file a subsystem, each call as its caller would make it, and one file of odd
arguments; for remove_literal a few removals. Run it again after a change of the format:

    python3 fuzz/seeds.py

Replaying a seed with MORV_FUZZ_TRACE=1 shows the calls it makes."""

import pathlib
import re
import struct

# Every routine of the library, read from routines.def in its order: a selector is picked so that
# its routine wins among all of them, and so keeps calling it whichever of them the table holds.
DEF = pathlib.Path(__file__).resolve().parent.parent / "include" / "morv" / "routines.def"
ROUTINES = re.findall(r"^MORV_(?:ROUTINE|SETTING)\(([A-Z_0-9]+),", DEF.read_text(), re.MULTILINE)

MASK = (1 << 64) - 1


def mix(x):
    x ^= x >> 30
    x = (x * 0xBF58476D1CE4E5B9) & MASK
    x ^= x >> 27
    x = (x * 0x94D049BB133111EB) & MASK
    return x ^ (x >> 31)


def name_hash(name):
    h = 0xCBF29CE484222325
    for byte in name.encode():
        h = ((h ^ byte) * 0x100000001B3) & MASK
    return h


HASHES = {name: name_hash(name) for name in ROUTINES}


def selector(name):
    for s in range(65536):
        if max(ROUTINES, key=lambda n: mix((HASHES[n] + s) & MASK)) == name:
            return s
    raise ValueError(name)


# Kind bytes (input.cpp's `kinds`) and the by-reference bit.
NIL, CHARACTER, MEMO, NUMERIC, LOGICAL, DATE, ALIAS, ARRAY, SAME = 0, 1, 6, 7, 11, 12, 13, 14, 15
REF = 0x10
SPECIALS = {"nan": 0, "inf": 2, "-inf": 3, "-0": 5, "1e300": 25, "max": 27, "denorm": 30}


def text_bytes(text, length=None):
    """A string: `text` as the pattern, repeated to `length` (its own length by default)."""
    if isinstance(text, str):
        text = text.encode("latin-1")
    length = len(text) if length is None else length
    out = bytes([length]) if length < 0xE0 else bytes([0xE0 | length >> 8, length & 0xFF])
    return out + bytes([len(text)]) + text


def C(text, length=None, ref=False):
    return bytes([CHARACTER | (REF if ref else 0)]) + text_bytes(text, length)


def R(text, length=None):
    return C(text, length, ref=True)


def M(text, length=None, ref=False):
    return bytes([MEMO | (REF if ref else 0)]) + text_bytes(text, length)


def number_bytes(value):
    if isinstance(value, str):
        return bytes([3, SPECIALS[value]])
    if value == int(value) and -128 <= value <= 127:
        return bytes([0]) + struct.pack("<b", int(value))
    if value == int(value) and -32768 <= value <= 32767:
        return bytes([1]) + struct.pack("<h", int(value))
    return bytes([4]) + struct.pack("<d", value)


def N(value, ref=False):
    return bytes([NUMERIC | (REF if ref else 0)]) + number_bytes(value)


def L(truth, ref=False):
    return bytes([LOGICAL | (REF if ref else 0), 1 if truth else 0])


def same(k):
    """The variable of the k-th earlier by-reference string (from 0), passed once more."""
    return bytes([SAME, k])


def call(name, *args):
    return struct.pack("<H", selector(name)) + bytes([len(args)]) + b"".join(args)


CELL = b" \x07"
IMAGE = CELL * 10 * 5  # 5 rows of 10 cells
SEEDS = {
    "colour": [
        call("ZISCOLOR", L(True)),
        call("ZCOLSTRING", R("PA1234Y")),
        call("ZCDEFAULT"),
        call("ZCOLSTRING", C("4>3>10Y")),
        call("ZISCOLOR", L(False)),
        call("ZCOLSTRING", R("PA12")),
        call("ZCOLSTRING", M("1F7?4EN", ref=True)),
    ],
    "settings": [
        call("ZCDEFAULT", C("W+/B,N/W,GR+/R,BG/N")),
        call("ZADEFAULT", N(300.75)),
        call("ZWSHADOW", L(True)),
        call("ZMENUBORD", N(-5)),
        call("ZLASTGET", N("nan")),
        call("ZCURPROC", C("MAINPROCEDURE")),
        call("ZAPPNAME", C("APP\x00NAME")),
        call("ZFADE", N(1)),
    ],
    "boxes": [
        call("BS", N(2), N(6), N(10), N(19), R(CELL, 100), C(b"\xc4\x1e", 16), R(b"\xb3\x1e", 20),
             C(b"\xda\xc4\xbf\xb3\xd9\xc4\xc0\xb3")),
        call("ZSCRFRAME", N(5), N(10), R(IMAGE)),
        call("BL", R(IMAGE), N(20), C(b"X\x4f", 100), N(1), N(1), N(3), N(8), C(IMAGE)),
    ],
    "cells": [
        call("BT", R(IMAGE), N(0x1E), N(100)),
        call("SSWITCH", R(b"A\x07B\x70", 40), *[N(v) for v in (7, 112, 112, 7, 15, 30, 0, 0, 1, 2, 3, 4)]),
        call("BU", R(b"\xc9\x07\xcd\x07\xbb\x07\xba\x07\xc8\x07\xbc\x07"), N(12)),
        call("ZSCRTEXT", R(IMAGE), C("Hello"), N(5)),
    ],
    "junctions": [
        call("ZCALCGRAPH", R(b" \x07\xb3\x07 \x07\xcd\x07 \x07\xcd\x07 \x07\xb3\x07 \x07")),
        call("QURGG", N(1212)),
        call("QURGG", N(-1)),
        call("ZCALCGRAPH", C("")),
    ],
    "colours": [
        call("CA", C(b"Text\xb3\xc4"), R(CELL, 12), N(7), N(15)),
        call("QURSG", R(b"A\x07\xdb\x07", 40), N(0x4F)),
        call("ZSCRSAY", N(7), N(24), N(76), C("wrap"), R(CELL, 4000)),
        call("ZSCRCHR", R(" ", 2000), N(65), N(24), N(79)),
        call("ZEXTRACTS", R(" ", 10), C(b"a\x07b\x07", 20), N(10)),
        call("SETGLIST", R(CELL, 150), N(200), N(0x70)),
        call("ZCCOMBOS", R(CELL, 768)),
    ],
    "remove": [
        call("ZSTRRCHAR", R("AB^CDE"), N(94), N(1)),
        call("ZSTRRCHAR", R("  x  "), N(32), N(0)),
        call("ZSTRRSTR", R("ab<<xy<<cd"), N(60), N(60)),
        call("ZSTRRSTR", R("<<<<"), N(60), N(60)),
        call("ZSTRRCHAR", R("A\x00^B"), N(94), N(12)),
        call("ZSTRRCHAR", R(b"\xc4x\xc4", 3000), N(-60), N(9)),
    ],
    "workstation": [
        call("STATION"),
        call("ZDISPCOMB"),
        call("_SETSPOOL", N(1), N(0), N(36), C("A BANNER LONGER THAN 13")),
        call("_SETSPOOL", N(256, ref=True), N(2, ref=True)),
        call("_SPOOL", N(3)),
        call("_SPOOL", C("x")),
    ],
    "odd": [
        call("BS", N("nan"), N("inf"), N("-inf"), N(1e300), R(""), bytes([NIL]),
             R(b"\x00\xff\x80", 8191), same(1), N("max", ref=True), L(True, ref=True),
             bytes([DATE | REF]), bytes([ALIAS]), bytes([ARRAY]), M(b"\xfe", 300)),
        call("ZCOLSTRING", R("PA")),
        call("ZSTRRSTR", R("<<a<<"), same(0), N(60)),
        call("ZCALCGRAPH", R(b"\xb3", 17)),
        call("SETGLIST", R(" ", 149), N(-32768.5), N("denorm")),
    ],
}


def removal(spans, text, second, third, length=None):
    """An input of remove_literal: the routine, its two numbers, then its text."""
    return bytes([1 if spans else 0]) + number_bytes(second) + number_bytes(third) + text_bytes(text, length)


REMOVALS = {
    "char_one": removal(False, "AB^CDE", 94, 1),
    "char_pairs": removal(False, "A^^B", 94, 0),
    "char_graphics": removal(False, b"x\xc4y\xc4z", -60, 0),
    "char_after_nul": removal(False, "A^B\x00^C", 94, 1),
    "spans": removal(True, "ab<<xy<<cd", 60, 60),
    "spans_adjacent": removal(True, "<<a<<<<b<<", 60, 60),
    "spans_open": removal(True, "a<<b", 60, 60),
    "spans_long": removal(True, "<<..<<xx", 60, 60, 900),
}


def main():
    root = pathlib.Path(__file__).resolve().parent / "corpus"
    for target in ("calls", "type_flags"):
        directory = root / target
        directory.mkdir(parents=True, exist_ok=True)
        for old in directory.iterdir():
            old.unlink()
        for name, calls in SEEDS.items():
            (directory / name).write_bytes(b"".join(calls))
    directory = root / "remove_literal"
    directory.mkdir(parents=True, exist_ok=True)
    for old in directory.iterdir():
        old.unlink()
    for name, data in REMOVALS.items():
        (directory / name).write_bytes(data)


if __name__ == "__main__":
    main()
