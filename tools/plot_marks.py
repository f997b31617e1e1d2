#!/usr/bin/env python3
"""Draws the plot dialog's mark pictures as XPM into res/images.

Mark m (1-93) is an outline shape (m - 1) % 8 with an inner sign (m - 1) // 8,
so mark 1 is a circle with a cross and mark 2 a square with a cross. Each mark
has an up and a down picture (32 x 32, the down one sunken and shifted by a
pixel); mark 0 is an empty face, and MUJI (36 x 36) a blank face.

    tools/plot_marks.py res/images
"""
import math
import os
import sys

SIZE = 32
FACE, LIGHT, SHADOW, DARK, INK = ".", "w", "g", "k", "b"
COLOURS = {FACE: "#C0C0C0", LIGHT: "#FFFFFF", SHADOW: "#808080", DARK: "#000000", INK: "#000080"}


def polygon(n, r, rot):
    return [(r * math.cos(rot + 2 * math.pi * i / n), r * math.sin(rot + 2 * math.pi * i / n)) for i in range(n)]


def seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def poly_dist(px, py, pts):
    return min(seg_dist(px, py, pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))


R = 10.5  # outline radius around the centre


def outer(kind, x, y):
    """Distance of (x, y) from the outline of shape 'kind' (None: no outline)."""
    if kind == 0:
        return abs(math.hypot(x, y) - R)
    if kind == 1:
        return poly_dist(x, y, [(-R, -R), (R, -R), (R, R), (-R, R)])
    if kind == 2:
        return poly_dist(x, y, polygon(4, R * 1.2, 0))
    if kind == 3:
        return poly_dist(x, y, polygon(3, R * 1.15, -math.pi / 2))
    if kind == 4:
        return poly_dist(x, y, polygon(3, R * 1.15, math.pi / 2))
    if kind == 5:
        return poly_dist(x, y, polygon(6, R * 1.05, 0))
    if kind == 6:
        return poly_dist(x, y, polygon(8, R * 1.05, math.pi / 8))
    return None


def inner(kind, x, y):
    """Distance of (x, y) from inner sign 'kind', or a filled test (negative)."""
    r = 6.5
    lines = {
        0: [((-r, 0), (r, 0)), ((0, -r), (0, r))],  # cross
        1: [((-r * .75, -r * .75), (r * .75, r * .75)), ((-r * .75, r * .75), (r * .75, -r * .75))],  # x
        3: [((-r, 0), (r, 0))],  # bar
        4: [((0, -r), (0, r))],  # upright
        7: [((-r, 0), (r, 0)), ((0, -r), (0, r)),
            ((-r * .7, -r * .7), (r * .7, r * .7)), ((-r * .7, r * .7), (r * .7, -r * .7))],  # star
        9: [((-r, -2.5), (r, -2.5)), ((-r, 2.5), (r, 2.5))],  # two bars
        10: [((-2.5, -r), (-2.5, r)), ((2.5, -r), (2.5, r))],  # two uprights
    }
    if kind in lines:
        return min(seg_dist(x, y, a, b) for a, b in lines[kind])
    if kind == 2:
        return -1 if math.hypot(x, y) <= 3.2 else 9  # dot
    if kind == 5:
        return abs(math.hypot(x, y) - 4.5)  # ring
    if kind == 6:
        return poly_dist(x, y, [(-4, -4), (4, -4), (4, 4), (-4, 4)])  # small square
    if kind == 8:
        return -1 if abs(x) <= 4.5 and abs(y) <= 4.5 else 9  # filled square
    if kind == 11:
        return poly_dist(x, y, polygon(3, 5.5, -math.pi / 2))  # small triangle
    return 9


def face(size, pressed):
    rows = [[FACE] * size for _ in range(size)]
    hi, lo = (DARK, LIGHT) if pressed else (LIGHT, DARK)
    for i in range(size):
        rows[0][i] = rows[i][0] = hi
        rows[size - 1][i] = rows[i][size - 1] = lo
    for i in range(1, size - 1):
        rows[size - 2][i] = rows[i][size - 2] = SHADOW if not pressed else FACE
        if pressed:
            rows[1][i] = rows[i][1] = SHADOW
    return rows


def mark(m, pressed):
    rows = face(SIZE, pressed)
    if m == 0:
        return rows
    shape, sign = (m - 1) % 8, (m - 1) // 8
    shift = 1 if pressed else 0
    c = (SIZE - 1) / 2
    for py in range(2, SIZE - 2):
        for px in range(2, SIZE - 2):
            x, y = px - c - shift, py - c - shift
            d = outer(shape, x, y)
            if (d is not None and d <= 0.8) or inner(sign, x, y) <= 0.8:
                rows[py][px] = INK
    return rows


def write(folder, name, rows):
    used = sorted({ch for row in rows for ch in row})
    ident = "kPicture" + name
    with open(os.path.join(folder, name + ".xpm"), "w", newline="\n") as f:
        f.write("/* XPM */\n")
        f.write("static const char* const %s[] = {\n" % ident)
        f.write('"%d %d %d 1",\n' % (len(rows[0]), len(rows), len(used)))
        for ch in used:
            f.write('"%s c %s",\n' % (ch, COLOURS[ch]))
        f.write(",\n".join('"%s"' % "".join(row) for row in rows))
        f.write("};\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "res/images"
    for m in range(94):
        write(folder, "MARK%02dU" % m, mark(m, False))
        write(folder, "MARK%02dD" % m, mark(m, True))
    write(folder, "MUJI", face(36, False))


if __name__ == "__main__":
    main()
