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
