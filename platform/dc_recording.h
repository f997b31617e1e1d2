// A device context that draws nothing and lists every call made on it, one
// text line per call, for tests that check what was drawn and in which order:
//   "SetBkColor 0x000000ff"
//   "ExtTextOut 0 0 OPAQUE {10,20,30,40} \"\""
//   "Rectangle 1 1 50 20"
//   "SelectStockObject NULL_PEN"
//   "MoveTo 0 19"   "LineTo 49 19"
//   "DrawText \"番号\" {0,0,50,20} CENTER|VCENTER|SINGLELINE"
//   "SelectObject pen", "SetROP2 7", "Polyline 0,0 10,10", "Arc -10 10 10 -10 10 0 0 10"
// Shape calls are listed with their logical coordinates; Entries() keeps,
// for each call, the pen, brush, raster operation and palette in force.
// State calls change the state as in any context, so State() answers too;
// drawing calls answer success (DrawText: 16, one line's height; a text's
// extent: as wide as its characters times the font's height (16 without
// one), one height high).
#pragma once
#include <string>
#include <vector>

#include "platform/dc.h"

namespace plat {

class RecordingDc : public Dc {
 public:
  ColorRef SetBkColor(ColorRef color) override;
  int SetBkMode(int mode) override;
  ColorRef SetTextColor(ColorRef color) override;
  int SelectStockObject(int object) override;
  bool MoveTo(int x, int y) override;
  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool LineTo(int x, int y) override;
  int DrawText(std::string_view utf8, const Rect& rect, unsigned format) override;
  bool TextOut(int x, int y, std::string_view utf8) override;
  bool GetTextExtentPoint32(std::string_view utf8, int* width, int* height) override;
  GdiObject SelectObject(GdiObject object) override;
  int SetROP2(int rop) override;
  int SetPolyFillMode(int mode) override;
  const PaletteEntry* SelectPalette(const PaletteEntry* entries, int count) override;
  int SetMapMode(int mode) override;
  Point SetBrushOrgEx(int x, int y) override;
  bool Polyline(const Point* points, int count) override;
  bool Polygon(const Point* points, int count) override;
  bool Ellipse(int left, int top, int right, int bottom) override;
  bool Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) override;
  bool ArcTo(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) override;
  bool AngleArc(int x, int y, uint32_t radius, float start, float sweep) override;
  ColorRef SetPixel(int x, int y, ColorRef color) override;
  bool BeginPath() override;
  bool EndPath() override;
  bool AbortPath() override;
  bool CloseFigure() override;
  bool StrokePath() override;
  bool FillPath() override;
  bool StrokeAndFillPath() override;
  bool FillRgn(GdiObject region, GdiObject brush) override;
  bool PaintRgn(GdiObject region) override;
  int SelectClipRgn(GdiObject region) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  bool AbortDoc() override;

  struct Entry {
    std::string call;
    PenState pen;
    BrushState brush;
    int rop;
    const PaletteEntry* palette;
    bool inPath;  // recorded into a path, not drawn
  };
  const std::vector<std::string>& Calls() const { return calls_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear() {
    calls_.clear();
    entries_.clear();
  }

 private:
  void Add(std::string call);
  std::vector<std::string> calls_;
  std::vector<Entry> entries_;
};

}  // namespace plat
