#!/usr/bin/env python3
"""Writes cp437_table.txt, the code page 437 table that tests/view checks view/cp437.cpp against.

One line a code: the code, the code point, its UTF-8 bytes and its Unicode name, all in hex but
the name. The printable codes come from Python's cp437 codec. The codec gives controls for 0x00
to 0x1F and 0x7F, where a text-mode screen shows glyphs: those come from the names below, checked
by hand against the PC's character generator, and resolved to code points by Python's Unicode
database. Code 0x00 shows a blank and is the space.
"""
import unicodedata

SHOWN = {
    0x00: "SPACE", 0x01: "WHITE SMILING FACE", 0x02: "BLACK SMILING FACE",
    0x03: "BLACK HEART SUIT", 0x04: "BLACK DIAMOND SUIT", 0x05: "BLACK CLUB SUIT",
    0x06: "BLACK SPADE SUIT", 0x07: "BULLET", 0x08: "INVERSE BULLET", 0x09: "WHITE CIRCLE",
    0x0A: "INVERSE WHITE CIRCLE", 0x0B: "MALE SIGN", 0x0C: "FEMALE SIGN",
    0x0D: "EIGHTH NOTE", 0x0E: "BEAMED EIGHTH NOTES", 0x0F: "WHITE SUN WITH RAYS",
    0x10: "BLACK RIGHT-POINTING POINTER", 0x11: "BLACK LEFT-POINTING POINTER",
    0x12: "UP DOWN ARROW", 0x13: "DOUBLE EXCLAMATION MARK", 0x14: "PILCROW SIGN",
    0x15: "SECTION SIGN", 0x16: "BLACK RECTANGLE", 0x17: "UP DOWN ARROW WITH BASE",
    0x18: "UPWARDS ARROW", 0x19: "DOWNWARDS ARROW", 0x1A: "RIGHTWARDS ARROW",
    0x1B: "LEFTWARDS ARROW", 0x1C: "RIGHT ANGLE", 0x1D: "LEFT RIGHT ARROW",
    0x1E: "BLACK UP-POINTING TRIANGLE", 0x1F: "BLACK DOWN-POINTING TRIANGLE",
    0x7F: "HOUSE",
}

with open(__file__.replace("make_cp437_table.py", "cp437_table.txt"), "w", encoding="ascii") as out:
    out.write("# code  code point  UTF-8  name (made by make_cp437_table.py)\n")
    for code in range(256):
        glyph = unicodedata.lookup(SHOWN[code]) if code in SHOWN else bytes([code]).decode("cp437")
        out.write("%02X %04X %s %s\n" % (code, ord(glyph), glyph.encode("utf-8").hex().upper(),
                                         unicodedata.name(glyph)))
