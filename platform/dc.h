// The device context: how the core library and the editor draw.
//
// A Dc keeps the drawing state of a Windows device context (background colour
// and mode, text colour, selected pen and brush, current position) and offers
// the drawing calls the display code uses, with their Windows meanings. Back
// ends: PainterDc/ImageDc (dc_painter.h) draw with Qt; RecordingDc
// (dc_recording.h) lists the calls for tests. This header knows no Qt.
//
// Coordinates are device pixels for now (the text mapping mode); mapping modes,
// palettes, created pens and brushes and raster operations join as the display
// needs them.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// A colour word as records keep it: 0x00BBGGRR (palette index: 0x01000000 | i).
using ColorRef = uint32_t;
constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr uint8_t RedOf(ColorRef c) { return c & 0xFF; }
constexpr uint8_t GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr uint8_t BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

struct Rect {
  int32_t left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 0x2;
constexpr unsigned ETO_CLIPPED = 0x4;
// DrawText formats.
constexpr unsigned DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                   DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_NOPREFIX = 0x800;
// Stock objects.
enum StockObject : int {
  WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
  WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
};

// A pen or brush as the state holds it: drawn in 'color', or not drawn at all.
struct PenState {
  bool null = false;
  ColorRef color = 0;
  int width = 1;
};
struct BrushState {
  bool null = false;
  ColorRef color = 0;
};

struct DcState {
  ColorRef bk_color = Rgb(255, 255, 255);
  int bk_mode = OPAQUE;
  ColorRef text_color = 0;
  PenState pen;                                   // BLACK_PEN
  BrushState brush{false, Rgb(255, 255, 255)};    // WHITE_BRUSH
  int pen_stock = BLACK_PEN;
  int brush_stock = WHITE_BRUSH;
  int x = 0, y = 0;                               // current position
};

class Dc {
 public:
  virtual ~Dc() = default;

  // State. Each setter returns the previous value (the stock object of the
  // same kind for SelectStockObject, -1 for an unknown object).
  virtual ColorRef SetBkColor(ColorRef color);
  virtual int SetBkMode(int mode);
  virtual ColorRef SetTextColor(ColorRef color);
  virtual int SelectStockObject(int object);
  // Moves the current position; returns true.
  virtual bool MoveTo(int x, int y);
  const DcState& State() const { return state_; }

  // Drawing. Rectangles are normalised (left/right and top/bottom may come in
  // either order) and exclude their right and bottom edges.
  //
  // Text at (x, y) (its top left corner) in the text colour; with ETO_OPAQUE
  // the rectangle is first filled with the background colour (the way a solid
  // rectangle is filled); with ETO_CLIPPED the text stays inside it.
  virtual bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) = 0;
  // Outline with the pen, inside with the brush. With the null pen the filled
  // area is one pixel narrower and lower: [left, right - 1) x [top, bottom - 1).
  virtual bool Rectangle(int left, int top, int right, int bottom) = 0;
  // A line from the current position to (x, y), without its last pixel; the
  // current position moves to (x, y).
  virtual bool LineTo(int x, int y) = 0;
  // Text laid out in the rectangle by DT_ flags (one line with DT_SINGLELINE;
  // '&' marks a mnemonic unless DT_NOPREFIX). Returns the text height.
  virtual int DrawText(std::string_view utf8, const Rect& rect, unsigned format) = 0;

 protected:
  DcState state_;
};

// The rectangle with left <= right and top <= bottom.
Rect Normalized(const Rect& r);

}  // namespace plat
