#!/usr/bin/env python3
"""Draws the decorative pictures of the dialogs as XPM:

  bitmap_403  the group length list's save button: a disk over a table (24 x 16)
  bitmap_350  the rule table editor's corner picture: two traces and the
              clearance between them (32 x 32)
  bitmap_347  the DRC dialog: two traces too close, the gap marked red (96 x 48)
  bitmap_352  the via-number wizard's first page: a folder of part files
              above a part (64 x 112)
  bitmap_313  the wizard's second page, top: a via number turned into a
              defined via, a plain pad, an arrow and a stacked pad (64 x 56)
  bitmap_312  the wizard's second page, below: a column of pads, each with
              its arrow to a defined via (40 x 160)
  icon_358    the icon of the DRC dialog and the wizard: a board with a
              check mark (32 x 32)

Usage: python3 tools/images/decorations.py OUT_FOLDER
"""
import os
import sys

COLOURS = {
    "w": "#FFFFFF",
    "k": "#000000",
    "s": "#808080",  # grey
    "l": "#C0C0C0",  # light grey
    "g": "#1E6B3A",  # board green
    "c": "#C08030",  # copper
    "y": "#F0D020",  # check mark, label
    "b": "#2050A0",  # disk blue
    "r": "#D02020",  # error red
}


class Picture:
    def __init__(self, width, height, ground="w"):
        self.w, self.h = width, height
        self.px = [[ground] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def box(self, x0, y0, x1, y1, c, fill=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or y in (y0, y1) or x in (x0, x1):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        # Bresenham, thickened by a square brush.
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        half = width // 2
        while True:
            self.box(x0 - half, y0 - half, x0 - half + width - 1, y0 - half + width - 1, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ring(self, cx, cy, outer, inner, c):
        for y in range(cy - outer, cy + outer + 1):
            for x in range(cx - outer, cx + outer + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if inner * inner <= d <= outer * outer:
                    self.put(x, y, c)

    def arrow_right(self, x0, x1, y, c):
        self.line(x0, y, x1, y, c)
        for i in range(1, 4):
            self.put(x1 - i, y - i, c)
            self.put(x1 - i, y + i, c)

    def arrow_down(self, x, y0, y1, c):
        self.line(x, y0, x, y1, c)
        for i in range(1, 4):
            self.put(x - i, y1 - i, c)
            self.put(x + i, y1 - i, c)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        out = ["/* XPM */", f"static const char* const {name}[] = {{", f'"{self.w} {self.h} {len(used)} 1",']
        out += [f'"{c} c {COLOURS[c]}",' for c in used]
        out += [f'"{"".join(row)}",' for row in self.px]
        out[-1] = out[-1].rstrip(",")
        out.append("};")
        return "\n".join(out) + "\n"


def save_button():
    p = Picture(24, 16, "l")
    # A table behind the disk.
    p.box(1, 2, 13, 13, "w")
    p.box(1, 2, 13, 13, "k", fill=False)
    for y in (5, 8, 11):
        p.line(1, y, 13, y, "s")
    p.line(7, 2, 7, 13, "s")
    # The disk: body, shutter and label.
    p.box(10, 4, 22, 15, "b")
    p.box(13, 4, 19, 8, "l")
    p.box(17, 5, 18, 7, "b")
    p.box(12, 11, 20, 15, "w")
    return p


def rule_corner():
    p = Picture(32, 32, "g")
    p.box(0, 4, 31, 9, "c")
    p.box(0, 22, 31, 27, "c")
    # The clearance between them, with its two arrow heads.
    p.line(16, 11, 16, 20, "y")
    for i in range(1, 3):
        p.line(16 - i, 11 + i, 16 + i, 11 + i, "y")
        p.line(16 - i, 20 - i, 16 + i, 20 - i, "y")
    return p


def drc_gap():
    p = Picture(96, 48, "g")
    p.box(4, 8, 60, 15, "c")
    p.ring(68, 12, 8, 4, "c")
    p.box(20, 30, 91, 37, "c")
    p.line(60, 20, 84, 30, "c", width=8)
    # Where the diagonal trace runs too close to the pad: the marker.
    p.box(70, 19, 78, 24, "r", fill=False)
    p.line(74, 16, 74, 27, "r")
    return p


def folder_and_part():
    p = Picture(64, 112, "w")
    # A folder with three part files in it.
    p.box(6, 6, 26, 12, "y")
    p.box(6, 10, 58, 46, "y")
    p.box(6, 10, 58, 46, "k", fill=False)
    for i, x in enumerate((14, 28, 42)):
        p.box(x, 16 + 2 * i, x + 10, 30 + 2 * i, "w")
        p.box(x, 16 + 2 * i, x + 10, 30 + 2 * i, "k", fill=False)
        p.line(x + 2, 20 + 2 * i, x + 8, 20 + 2 * i, "s")
        p.line(x + 2, 24 + 2 * i, x + 8, 24 + 2 * i, "s")
    p.arrow_down(32, 50, 62, "r")
    # The part: a DIP body with its pins as via pads.
    p.box(18, 68, 46, 106, "k")
    p.ring(32, 70, 3, 0, "w")
    for y in range(74, 106, 8):
        p.ring(11, y, 4, 2, "c")
        p.ring(53, y, 4, 2, "c")
    return p


def via_to_defined_via():
    p = Picture(64, 56, "w")
    # A pin's pad with its via number...
    p.ring(12, 28, 9, 3, "c")
    p.arrow_right(24, 38, 28, "r")
    # ...becomes a defined via: the pads of three layers, stacked.
    for i, c in enumerate(("c", "g", "b")):
        p.ring(50 + 2 * i - 2, 28 - 6 * i + 6, 8, 3, c)
    p.ring(50, 28, 2, 0, "k")
    return p


def pad_column():
    p = Picture(40, 160, "w")
    for i in range(6):
        y = 14 + 26 * i
        p.ring(8, y, 6, 2, "c")
        p.arrow_right(16, 24, y, "s")
        p.box(27, y - 5, 37, y + 5, "g")
        p.ring(32, y, 4, 1, "c")
    return p


def check_icon():
    p = Picture(32, 32, "w")
    p.box(2, 6, 29, 27, "g")
    p.box(2, 6, 29, 27, "k", fill=False)
    p.line(5, 12, 14, 12, "c", width=2)
    p.ring(22, 20, 4, 2, "c")
    p.line(8, 17, 13, 22, "y", width=3)
    p.line(13, 22, 25, 9, "y", width=3)
    return p


PICTURES = {
    "bitmap_403": ("kBitmap403", save_button),
    "bitmap_350": ("kBitmap350", rule_corner),
    "bitmap_347": ("kBitmap347", drc_gap),
    "bitmap_352": ("kBitmap352", folder_and_part),
    "bitmap_313": ("kBitmap313", via_to_defined_via),
    "bitmap_312": ("kBitmap312", pad_column),
    "icon_358": ("kIcon358", check_icon),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "res/images"
    for file, (name, draw) in PICTURES.items():
        with open(os.path.join(folder, file + ".xpm"), "w", newline="\n") as f:
            f.write(draw().xpm(name))


if __name__ == "__main__":
    main()
