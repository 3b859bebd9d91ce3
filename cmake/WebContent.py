#!/usr/bin/env python3
"""The content folder as the web page packages it (lifter.data): the same files, except that

- a TrueType font keeps only what stb_truetype reads (outlines, metrics, the character map and
  the kerning in GPOS, plus the name table with its copyright): no hinting programs or glyph
  instructions (stb_truetype renders without them), no glyph names, substitutions or signature.
  The game draws the same glyphs at the same advances and kerning;
- licence texts (*-OFL.txt) go beside the page instead (LICENCE_DIR), since the game never
  reads them.

    python3 WebContent.py CONTENT_DIR OUT_DIR LICENCE_DIR
"""
import os
import shutil
import struct
import sys

# What stb_truetype reads (stbtt_InitFont and the calls platform/gl/Font.cpp makes), and the
# names and copyright the font's licence asks to keep with it.
KEEP_TABLES = {b"cmap", b"glyf", b"head", b"hhea", b"hmtx", b"loca", b"maxp", b"kern", b"GPOS",
               b"name", b"OS/2"}

ARG_1_AND_2_ARE_WORDS = 0x0001
WE_HAVE_A_SCALE = 0x0008
MORE_COMPONENTS = 0x0020
WE_HAVE_AN_X_AND_Y_SCALE = 0x0040
WE_HAVE_A_TWO_BY_TWO = 0x0080
WE_HAVE_INSTRUCTIONS = 0x0100


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def strip_glyph(g):
    """One glyph's glyf record without its instructions."""
    if not g:
        return g
    contours = struct.unpack(">h", g[:2])[0]
    if contours >= 0:
        at = 10 + 2 * contours
        length = struct.unpack(">H", g[at:at + 2])[0]
        return g[:at] + b"\0\0" + g[at + 2 + length:]
    # A composite: its components, then the instructions if the last one says so.
    at = 10
    while True:
        flags = struct.unpack(">H", g[at:at + 2])[0]
        size = 4 + (4 if flags & ARG_1_AND_2_ARE_WORDS else 2)
        if flags & WE_HAVE_A_SCALE:
            size += 2
        elif flags & WE_HAVE_AN_X_AND_Y_SCALE:
            size += 4
        elif flags & WE_HAVE_A_TWO_BY_TWO:
            size += 8
        if not flags & MORE_COMPONENTS:
            if flags & WE_HAVE_INSTRUCTIONS:
                g = g[:at] + struct.pack(">H", flags & ~WE_HAVE_INSTRUCTIONS) + g[at + 2:at + size]
            else:
                g = g[:at + size]
            return g
        at += size


def strip_font(font):
    version, count = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    if b"glyf" not in tables or b"loca" not in tables:
        return font  # not a TrueType-outline font: leave it whole
    head = bytearray(tables[b"head"])
    long_loca = struct.unpack(">h", head[50:52])[0] == 1
    glyphs = struct.unpack(">H", tables[b"maxp"][4:6])[0]
    loca = tables[b"loca"]
    if long_loca:
        offsets = struct.unpack(">%dI" % (glyphs + 1), loca[:4 * (glyphs + 1)])
    else:
        offsets = [2 * o for o in struct.unpack(">%dH" % (glyphs + 1), loca[:2 * (glyphs + 1)])]
    glyf = tables[b"glyf"]
    out = bytearray()
    new_offsets = []
    for i in range(glyphs):
        new_offsets.append(len(out))
        out += strip_glyph(glyf[offsets[i]:offsets[i + 1]])
        out += b"\0" * (-len(out) % 4)
    new_offsets.append(len(out))
    tables[b"glyf"] = bytes(out)
    if long_loca:
        tables[b"loca"] = struct.pack(">%dI" % len(new_offsets), *new_offsets)
    else:
        tables[b"loca"] = struct.pack(">%dH" % len(new_offsets), *[o // 2 for o in new_offsets])

    kept = sorted(t for t in tables if t in KEEP_TABLES)
    head[8:12] = b"\0\0\0\0"  # checkSumAdjustment, set once the file is whole
    tables[b"head"] = bytes(head)
    n = len(kept)
    power = 1
    while power * 2 <= n:
        power *= 2
    directory = struct.pack(">IHHHH", version, n, power * 16, power.bit_length() - 1, n * 16 - power * 16)
    offset = 12 + 16 * n
    records = b""
    body = b""
    for tag in kept:
        data = tables[tag]
        records += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(directory + records + body)
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in kept[:kept.index(b"head")])
    adjustment = (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF
    whole[head_at + 8:head_at + 12] = struct.pack(">I", adjustment)
    return bytes(whole)


def main():
    content, out_dir, licence_dir = sys.argv[1:4]
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    for root, _, files in os.walk(content):
        for name in sorted(files):
            source = os.path.join(root, name)
            rel = os.path.relpath(source, content)
            if name.endswith("-OFL.txt"):
                os.makedirs(licence_dir, exist_ok=True)
                shutil.copyfile(source, os.path.join(licence_dir, name))
                continue
            target = os.path.join(out_dir, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if name.lower().endswith(".ttf"):
                with open(source, "rb") as f:
                    data = strip_font(f.read())
                with open(target, "wb") as f:
                    f.write(data)
            else:
                shutil.copyfile(source, target)


if __name__ == "__main__":
    main()
