#!/usr/bin/python3
"""Builds the stroke font "text.fnt" from the Hershey fonts.

Run:  /usr/bin/python3 tools/font/make_text_fnt.py [output]   (default res/text.fnt)
Needs Debian's hershey-fonts-data (/usr/share/hershey-fonts); standard library only.

What goes in:
  - Simplex Roman (rowmans.jhf) for the printable ASCII characters 0x21-0x7E;
    the space is the token "bl".
  - The Hershey Japanese set (japanese.jhf) for the kana (hiragana, katakana,
    with their voiced forms), the long vowel mark, "。", "、" and its few kanji.
    Its glyphs carry no usable numbers in the file (every one is 12345), so
    JAPANESE_SET below names each glyph by its position, written by hand from
    a rendering of the set; its Shift-JIS code comes from the cp932 codec.
  - Our own glyphs for what Hershey lacks: the diameter sign "φ" (a circle
    crossed by an upright, as drawings write it; Roman metrics, its ink is its
    advance), the ideographic space ("BL"), "・",
    "「", "」", the voicing marks "゛" and "゜" (the strokes that "ガ" and "パ"
    add to "カ" and "ハ"), "ヴ" ("ウ" with those strokes), the small kana,
    the half-width katakana (drawn as their full-width forms) and the
    full-width forms of printable ASCII (the Roman glyph centred in a kana cell).

Coordinates. One Hershey unit is exactly one font unit (32 font units are the
text height), so every Hershey coordinate maps without rounding; only integer
shifts are applied, and y is turned to point up:
  - Roman: y = 16 - hy (the Hershey body -16..16 fills 0..32; the baseline,
    hy = 9, lies at y = 7); x = hx - the glyph's leftmost ink x, so the ink
    starts at 0, and the advance is the ink width: the font gap of the
    text-line table (5 by default) is the space between characters. The
    space advances 12 units, which with two gaps gives Hershey's word space.
  - Japanese: y = 19 - hy (hy -13..13 becomes 6..32: the kana stand on the
    Roman baseline); x = hx + 11 (the set's ink spans hx -11..13), and every
    glyph advances one kana cell of 24 units.
  - The small kana are the only glyphs not taken point for point: their
    full-size glyph scaled by 2/3 about the cell's lower-left corner, rounded
    to whole units, and centred in the cell.

File format: one triple per line (code token, x string, y string), CR LF line
ends; point 0 is the advance, then the strokes with "-" in both strings as the
pen lift; coordinate 0-9 as '0'-'9' and 10-32 as 'A'-'W'.
"""
import os
import sys
import unicodedata

HERSHEY_DIR = "/usr/share/hershey-fonts"
MAX_POINTS = 199
KANA_CELL = 24

# Position in japanese.jhf -> character. Positions 27-32, 84-87 and 164-167
# are fillers (a copy of "。"); 69, 71, 80, 149, 151 and 160 repeat "い", "え",
# "う", "イ", "エ", "ウ" in the gaps of the syllabary and are left out.
JAPANESE_SET = {0: "。", 1: "、", 2: "ー"}
JAPANESE_SET.update(enumerate("日円年大国人東中本京出時上者十一二三四五六七入九", start=3))
_HIRAGANA = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや_ゆ_よらりるれろわゐ_ゑをん"
_KATAKANA = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ_ユ_ヨラリルレロワヰ_ヱヲン"
_VOICED_HIRAGANA = "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ"
_VOICED_KATAKANA = "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ"
for start, chars in ((33, _HIRAGANA), (113, _KATAKANA), (88, _VOICED_HIRAGANA), (168, _VOICED_KATAKANA)):
    JAPANESE_SET.update((start + i, c) for i, c in enumerate(chars) if c != "_")

SMALL_KANA = {
    "ぁ": "あ", "ぃ": "い", "ぅ": "う", "ぇ": "え", "ぉ": "お", "っ": "つ", "ゃ": "や", "ゅ": "ゆ", "ょ": "よ",
    "ゎ": "わ", "ァ": "ア", "ィ": "イ", "ゥ": "ウ", "ェ": "エ", "ォ": "オ", "ッ": "ツ", "ャ": "ヤ", "ュ": "ユ",
    "ョ": "ヨ", "ヮ": "ワ", "ヵ": "カ", "ヶ": "ケ",
}

# NFKC turns these into combining marks; the font draws the spacing ones.
HALF_WIDTH_MARKS = {"\uff9e": "゛", "\uff9f": "゜"}

# Our own strokes, in font units of the kana cell (x 0..24, y 6..32).
# The circle is a 16-gon of radius 7 about (7, 14), rounded to whole units:
# it sits on the Roman baseline (y = 7) and reaches the x-height.
DIAMETER_SIGN = (14, [
    [(14, 14), (13, 17), (12, 19), (10, 20), (7, 21), (4, 20), (2, 19), (1, 17),
     (0, 14), (1, 11), (2, 9), (4, 8), (7, 7), (10, 8), (12, 9), (13, 11), (14, 14)],
    [(7, 25), (7, 3)],
])

OWN_STROKES = {
    "・": [[(11, 18), (13, 18), (13, 20), (11, 20), (11, 18)]],
    "「": [[(14, 31), (8, 31), (8, 15)]],
    "」": [[(16, 22), (16, 7), (10, 7)]],
}


def read_jhf(path):
    """The glyphs of a .jhf file: a list of (left, right, strokes) in Hershey
    units, each stroke a list of (x, y). Long glyphs continue on the next lines."""
    lines = open(path, "rb").read().decode("ascii").replace("\r", "").split("\n")
    glyphs, i = [], 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        count, body = int(line[5:8]), line[8:]
        while len(body) < 2 * count:
            body += lines[i]
            i += 1
        pairs = [(ord(body[2 * k]) - ord("R"), ord(body[2 * k + 1]) - ord("R")) for k in range(count)]
        strokes, current = [], []
        for p in pairs[1:]:
            if p == (-50, 0):  # " R": pen up
                if current:
                    strokes.append(current)
                current = []
            else:
                current.append(p)
        if current:
            strokes.append(current)
        glyphs.append((pairs[0][0], pairs[0][1], strokes))
    return glyphs


def shift(strokes, dx, y0):
    """Hershey strokes moved by dx and turned up about y0 (exact)."""
    return [[(x + dx, y0 - y) for x, y in s] for s in strokes]


def roman_glyphs():
    roman = read_jhf(os.path.join(HERSHEY_DIR, "rowmans.jhf"))
    out = {}
    for code in range(0x21, 0x7F):
        _, _, strokes = roman[code - 0x20]
        left = min(x for s in strokes for x, _ in s)
        right = max(x for s in strokes for x, _ in s)
        out[chr(code)] = (right - left, shift(strokes, -left, 16))
    return out


def japanese_glyphs():
    japanese = read_jhf(os.path.join(HERSHEY_DIR, "japanese.jhf"))
    return {ch: (KANA_CELL, shift(japanese[pos][2], 11, 19)) for pos, ch in JAPANESE_SET.items()}


def added_strokes(glyphs, voiced, plain):
    """The strokes a voiced glyph adds to its plain form: the voicing mark."""
    base = glyphs[plain][1]
    return [s for s in glyphs[voiced][1] if s not in base]


def small_form(strokes):
    third = lambda v: (4 * v + 3) // 6  # 2/3 of v, halves rounded up
    scaled = [[(third(x), 6 + third(y - 6)) for x, y in s] for s in strokes]
    xs = [x for s in scaled for x, _ in s]
    dx = (KANA_CELL - (max(xs) + min(xs))) // 2
    return [[(x + dx, y) for x, y in s] for s in scaled]


def all_glyphs():
    """Character (or "bl"/"BL") -> (advance, strokes), in the order of the file."""
    roman = roman_glyphs()
    kana = japanese_glyphs()
    dakuten = added_strokes(kana, "ガ", "カ")
    handakuten = added_strokes(kana, "パ", "ハ")
    glyphs = {"bl": (12, [])}
    glyphs.update(roman)
    glyphs["φ"] = DIAMETER_SIGN
    glyphs["BL"] = (KANA_CELL, [])
    glyphs.update(kana)
    glyphs["゛"] = (KANA_CELL, dakuten)
    glyphs["゜"] = (KANA_CELL, handakuten)
    glyphs["ヴ"] = (KANA_CELL, kana["ウ"][1] + dakuten)
    glyphs.update((c, (KANA_CELL, s)) for c, s in OWN_STROKES.items())
    glyphs.update((small, (KANA_CELL, small_form(kana[big][1]))) for small, big in SMALL_KANA.items())
    for code in range(0x21, 0x7F):  # full-width ASCII: the Roman glyph centred in a cell
        advance, strokes = roman[chr(code)]
        dx = (KANA_CELL - advance) // 2
        glyphs[chr(0xFF00 + code - 0x20)] = (KANA_CELL, [[(x + dx, y) for x, y in s] for s in strokes])
    for code in range(0xA1, 0xE0):  # half-width katakana: drawn as their full-width form
        half = bytes([code]).decode("cp932")
        full = HALF_WIDTH_MARKS.get(half) or unicodedata.normalize("NFKC", half)
        glyphs[half] = glyphs[full]
    return glyphs


def coord_char(v):
    if not 0 <= v <= 32:
        raise ValueError("coordinate %d outside 0..32" % v)
    return chr(48 + v) if v < 10 else chr(55 + v)


def code_token(ch):
    if ch in ("bl", "BL"):
        return ch.encode("ascii")
    token = ch.encode("cp932")
    if len(token) == 1 and not (0x21 <= token[0] <= 0x7E or 0xA1 <= token[0] <= 0xDF):
        raise ValueError("no token for %r" % ch)
    return token


def triple(ch, advance, strokes):
    xs, ys = [coord_char(advance)], [coord_char(0)]
    for k, stroke in enumerate(strokes):
        if k:
            xs.append("-")
            ys.append("-")
        for x, y in stroke:
            xs.append(coord_char(x))
            ys.append(coord_char(y))
    if len(xs) > MAX_POINTS:
        raise ValueError("%r has %d points" % (ch, len(xs)))
    return code_token(ch) + b" " + "".join(xs).encode() + b" " + "".join(ys).encode() + b"\r\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "res", "text.fnt")
    glyphs = all_glyphs()
    lines = [triple(ch, adv, strokes) for ch, (adv, strokes) in glyphs.items()]
    codes = [line.split(b" ")[0] for line in lines]
    if len(set(codes)) != len(codes):
        raise ValueError("two glyphs share a code")
    with open(out, "wb") as f:
        f.write(b"".join(lines))
    print("%s: %d glyphs" % (os.path.normpath(out), len(lines)))


if __name__ == "__main__":
    main()
