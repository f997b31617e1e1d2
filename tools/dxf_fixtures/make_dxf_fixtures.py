#!/usr/bin/python3
"""Writes the DXF files the DXF input tests read, with ezdxf as an outside
writer (python3-ezdxf). Run from this folder; the files are committed."""
import ezdxf

# R12 in Shift-JIS: figures and a Japanese text.
doc = ezdxf.new("R12")
doc.encoding = "cp932"  # writes $DWGCODEPAGE ANSI_932
msp = doc.modelspace()
msp.add_line((0, 0), (10, 5))
msp.add_circle((20, 20), 2.5)
msp.add_arc((30, 0), 5, 0, 90)
msp.add_text("日本語ABC", dxfattribs={"height": 2.0, "insert": (1, 2)})
doc.saveas("r12_japanese.dxf")

# R2000: an LWPOLYLINE without a constant width, an MTEXT, a nested INSERT
# and a DIMENSION with its block.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], close=True)
msp.add_mtext("Hello", dxfattribs={"char_height": 1.5, "insert": (5, 5)})
inner = doc.blocks.new("INNER")
inner.add_line((0, 0), (1, 0))
outer = doc.blocks.new("OUTER")
outer.add_blockref("INNER", (2, 0))
msp.add_blockref("OUTER", (100, 100), dxfattribs={"rotation": 90})
dim = msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0))
dim.render()
msp.add_line((50, 50), (60, 50))
doc.saveas("r2000_mixed.dxf")

# R2000 polylines with bulges and widths, and MTEXTs at their attachment
# points.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
# A 10 x 6 slot: two straight sides and two half circles, the second closing
# it from the last vertex back to the first.
msp.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 6, 0, 0, 0), (0, 6, 0, 0, 1)],
                   format="xyseb", close=True)
# A quarter turn of bulge -tan(22.5°), clockwise, at a constant width of 0.3.
msp.add_lwpolyline([(20, 0, 0, 0, -0.41421356237309503), (25, 5, 0, 0, 0)], format="xyseb",
                   dxfattribs={"const_width": 0.3})
# A segment of width 0.25 at both ends, then one that widens from 0.1 to 0.5.
msp.add_lwpolyline([(30, 0, 0.25, 0.25, 0), (35, 0, 0.1, 0.5, 0), (40, 0, 0, 0, 0)], format="xyseb")
for n in range(1, 10):
    msp.add_mtext("AB", dxfattribs={"char_height": 2, "insert": (50, 10 * n), "attachment_point": n})
msp.add_mtext("AB", dxfattribs={"char_height": 2, "insert": (80, 0), "attachment_point": 9, "rotation": 90})
doc.saveas("r2000_bulges_widths.dxf")

# Blocks of blocks: LEAF holds one line, each NEST<k> inserts NEST<k-1> ten
# times, and the drawing inserts NEST6 once: a small file that would draw a
# million lines.
doc = ezdxf.new("R12")
leaf = doc.blocks.new("NEST0")
leaf.add_line((0, 0), (0.5, 0))
for k in range(1, 7):
    b = doc.blocks.new("NEST%d" % k)
    for i in range(10):
        b.add_blockref("NEST%d" % (k - 1), (i, 0))
doc.modelspace().add_blockref("NEST6", (0, 0))
doc.saveas("nested_inserts.dxf")

# Few references but many figures: 100 lines in a block, inserted 100 times
# in a block inserted 100 times: a million lines (overlapping, all within the
# work area) for a small store.
doc = ezdxf.new("R12")
base = doc.blocks.new("LINES")
for i in range(100):
    base.add_line((i, 0), (i, 1))
row = doc.blocks.new("ROW")
for i in range(100):
    row.add_blockref("LINES", (0, 2 * i))
grid = doc.blocks.new("GRID")
for i in range(100):
    grid.add_blockref("ROW", (10 * i, 0))
doc.modelspace().add_line((0, -1), (1, -1))
doc.modelspace().add_blockref("GRID", (0, 0))
doc.saveas("million_lines.dxf")

# A file whose line ends were turned into CR CR LF, and one cut short in its
# ENTITIES section.
with open("r12_japanese.dxf", "rb") as f:
    whole = f.read()
with open("cr_cr_lf.dxf", "wb") as f:
    f.write(whole.replace(b"\n", b"\r\r\n"))
with open("cut_in_entities.dxf", "wb") as f:
    f.write(whole[:whole.index(b"CIRCLE", whole.index(b"ENTITIES")) + 40])
