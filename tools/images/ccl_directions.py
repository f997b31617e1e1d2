#!/usr/bin/env python3
"""Draws the assign renumbering's direction help picture (bitmap 415):
eight small boards, one per sweep direction 1..8 (four to a row), each with
its number, a 3 x 3 grid of part places joined in the order the direction
numbers them, the first place red and the last blue.

Usage: python3 tools/images/ccl_directions.py > res/images/bitmap_415.xpm
"""

CELL, PANEL, GAP = 14, 56, 8
W, H = 4 * PANEL + 5 * GAP, 2 * (PANEL + 10) + 3 * GAP
DIGITS = {  # 3 x 5
    1: ["010", "110", "010", "010", "111"], 2: ["111", "001", "111", "100", "111"],
    3: ["111", "001", "111", "001", "111"], 4: ["101", "101", "111", "001", "001"],
    5: ["111", "100", "111", "001", "111"], 6: ["111", "100", "111", "101", "111"],
    7: ["111", "001", "010", "010", "010"], 8: ["111", "101", "111", "101", "111"],
}


def order(d):
    rows_first = d <= 4
    left = d in (1, 3, 5, 6)
    top = d in (1, 2, 5, 7)
    cols = range(3) if left else range(2, -1, -1)
    rows = range(3) if top else range(2, -1, -1)
    if rows_first:
        return [(c, r) for r in rows for c in cols]
    return [(c, r) for c in cols for r in rows]


def main():
    px = [["w"] * W for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = c

    def line(x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            put(x0 + (x1 - x0) * i // n, y0 + (y1 - y0) * i // n, c)

    for d in range(1, 9):
        ox = GAP + ((d - 1) % 4) * (PANEL + GAP)
        oy = GAP + ((d - 1) // 4) * (PANEL + 10 + GAP)
        for y, row in enumerate(DIGITS[d]):
            for x, bit in enumerate(row):
                if bit == "1":
                    put(ox + x, oy + y, "k")
        by = oy + 8
        for i in range(PANEL):
            put(ox + i, by, "g"), put(ox + i, by + PANEL - 1, "g")
            put(ox, by + i, "g"), put(ox + PANEL - 1, by + i, "g")
        centre = [(ox + 7 + c * 21, by + 7 + r * 21) for c, r in order(d)]
        for (x0, y0), (x1, y1) in zip(centre, centre[1:]):
            line(x0, y0, x1, y1, "k")
        for i, (x, y) in enumerate(centre):
            colour = "r" if i == 0 else "b" if i == len(centre) - 1 else "k"
            for dx in range(-2, 3):
                for dy in range(-2, 3):
                    put(x + dx, y + dy, colour)
    print("/* XPM */")
    print("static const char* const kBitmap415[] = {")
    print(f'"{W} {H} 5 1",')
    print('"w c #FFFFFF",')
    print('"k c #000000",')
    print('"g c #1E6B3A",')
    print('"r c #D02020",')
    print('"b c #3060C0",')
    print(",\n".join('"' + "".join(r) + '"' for r in px))
    print("};")


if __name__ == "__main__":
    main()
