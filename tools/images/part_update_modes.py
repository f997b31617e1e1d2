#!/usr/bin/env python3
"""Draws the part update dialog's pictures of its four modes (bitmaps 340,
344, 345 and 346): two placed parts before (left) and after (right) the
update, joined by an arrow. The parts' part names are told apart by colour
(blue and green), a symbol by its body and pads: the same symbol read again
(340), another symbol for every part of the symbol (344), another symbol for
the parts of one part name only (345), another part (346, its own colour and
shape). A part changed by the mode has a red frame on the right.

Usage: python3 tools/images/part_update_modes.py OUT_FOLDER
(writes bitmap_340.xpm, bitmap_344.xpm, bitmap_345.xpm, bitmap_346.xpm)
"""
import os
import sys

W, H = 96, 56
COLOURS = {
    "w": "#FFFFFF",
    "k": "#000000",
    "b": "#3060C0",
    "g": "#1E6B3A",
    "o": "#C07010",
    "r": "#D02020",
}

# Symbols: (body width, body height, pads per side).
SYMBOLS = {"S": (18, 8, 2), "T": (22, 10, 3), "U": (12, 14, 1)}

# Per mode: the two parts (part colour, symbol) before and after, and which
# of them the mode changes.
MODES = {
    340: ([("b", "S"), ("g", "S")], [("b", "S"), ("g", "S")], [True, True]),
    344: ([("b", "S"), ("g", "S")], [("b", "T"), ("g", "T")], [True, True]),
    345: ([("b", "S"), ("g", "S")], [("b", "T"), ("g", "S")], [True, False]),
    346: ([("b", "S"), ("g", "S")], [("o", "U"), ("g", "S")], [True, False]),
}


def picture(mode):
    px = [["w"] * W for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = c

    def box(x0, y0, x1, y1, c, fill=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or y in (y0, y1) or x in (x0, x1):
                    put(x, y, c)

    def part(cx, cy, colour, symbol):
        bw, bh, pads = SYMBOLS[symbol]
        x0, y0 = cx - bw // 2, cy - bh // 2
        box(x0, y0, x0 + bw, y0 + bh, colour, fill=True)
        step = bw // (pads + 1)
        for i in range(1, pads + 1):
            px_ = x0 + i * step
            box(px_ - 1, y0 - 4, px_ + 1, y0 - 1, "k", fill=True)
            box(px_ - 1, y0 + bh + 1, px_ + 1, y0 + bh + 4, "k", fill=True)

    before, after, changed = MODES[mode]
    for i, (colour, symbol) in enumerate(before):
        part(20, 14 + 28 * i, colour, symbol)
    for i, (colour, symbol) in enumerate(after):
        part(74, 14 + 28 * i, colour, symbol)
        if changed[i]:
            box(60, 2 + 28 * i, 88, 26 + 28 * i, "r")
    # The arrow from before to after.
    for x in range(40, 56):
        put(x, H // 2, "k")
    for d in range(1, 5):
        put(55 - d, H // 2 - d, "k"), put(55 - d, H // 2 + d, "k")
    return px


def write(folder, mode):
    px = picture(mode)
    with open(os.path.join(folder, f"bitmap_{mode}.xpm"), "w") as out:
        out.write("/* XPM */\n")
        out.write(f"static const char* const kBitmap{mode}[] = {{\n")
        out.write(f'"{W} {H} {len(COLOURS)} 1",\n')
        for key, colour in COLOURS.items():
            out.write(f'"{key} c {colour}",\n')
        out.write(",\n".join('"' + "".join(r) + '"' for r in px))
        out.write("\n};\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for mode in MODES:
        write(folder, mode)


if __name__ == "__main__":
    main()
