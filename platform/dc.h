// The device context: how the core library and the editor draw.
//
// A Dc keeps the drawing state of a Windows device context (background colour
// and mode, text colour, selected pen and brush, current position) and offers
// the drawing calls the display code uses, with their Windows meanings. Back
// ends: PainterDc/ImageDc (dc_painter.h) draw with Qt; RecordingDc
// (dc_recording.h) lists the calls for tests. This header knows no Qt.
//
// Coordinates of the shape calls (lines, arcs, polygons, rectangles, ellipses,
// paths, fill regions) are logical and go through the mapping mode; text calls
// take device pixels. Colours 0x01000000 | i name entry i of the palette
// selected in the context, resolved when drawing (black without one).
// Pens, brushes and regions are process-wide objects (dc_objects.cpp): a
// context keeps a copy of what is selected, so deleting a selected object is
// harmless; stock objects are never deleted.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13,
};

// Mapping modes.
// MM_TWIPS: a logical unit is 1/1440 inch at the device's resolution, y up.
constexpr int MM_TEXT = 1, MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
// Raster operations.
constexpr int R2_XORPEN = 7, R2_COPYPEN = 13, R2_MERGEPEN = 15;
// Pen styles.
constexpr unsigned PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5, PS_STYLE_MASK = 0xF,
                   PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00,
                   PS_JOIN_ROUND = 0, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000,
                   PS_COSMETIC = 0, PS_GEOMETRIC = 0x10000;
// Brush styles and hatches.
constexpr unsigned BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3;
constexpr unsigned HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                   HS_DIAGCROSS = 5;
// Polygon fill modes, arc directions, region combinations.
constexpr int ALTERNATE = 1, WINDING = 2;
constexpr int AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;

struct Point {
  int32_t x, y;
  bool operator==(const Point&) const = default;
};

// One palette entry as logical palettes keep it.
struct PaletteEntry {
  uint8_t red, green, blue, flags;
};

// A brush description (CreateBrushIndirect, ExtCreatePen).
struct LogBrush {
  unsigned style = BS_SOLID;
  ColorRef color = 0;
  unsigned hatch = 0;
};

// A font description (CreateFontIndirect). The height is in logical units:
// negative, the characters' height; positive, the cell's; 0, the context's
// own size. The face is UTF-8; empty is the context's own font.
struct LogFont {
  int height = 0, width = 0, weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int charSet = 1;
  std::string face;
};

// Handle of a pen, brush, font or region; 0 is none.
using GdiObject = uint32_t;

// A pen as the state holds it: drawn in 'color', or not drawn at all. A
// cosmetic pen is one pixel wide whatever 'width' says; a geometric one has
// its width in logical units and its end caps and joins.
struct PenState {
  bool null = false;
  ColorRef color = 0;
  int width = 1;
  unsigned style = PS_SOLID;   // PS_ style, end cap and join bits
  bool geometric = false;
  std::vector<uint32_t> dashes;  // user style (lengths), empty for the built-in styles
};
struct BrushState {
  bool null = false;
  ColorRef color = 0;
  unsigned style = BS_SOLID;
  unsigned hatch = 0;
  std::vector<ColorRef> pattern;  // 8 x 8 colours, row by row, for BS_PATTERN
};
inline PenState SimplePen(bool null, ColorRef color) {
  PenState p;
  p.null = null;
  p.color = color;
  if (null) p.style = PS_NULL;
  return p;
}
inline BrushState SimpleBrush(bool null, ColorRef color) {
  BrushState b;
  b.null = null;
  b.color = color;
  if (null) b.style = BS_NULL;
  return b;
}

// Objects. The stock objects are the handles GetStockObject gives.
GdiObject GetStockObject(int object);
// A pen: a width above 1 is geometric with round ends; PS_NULL draws nothing.
GdiObject CreatePen(unsigned style, int width, ColorRef color);
// An extended pen: cosmetic (always one pixel) unless PS_GEOMETRIC is given;
// its colour from the brush description. 'styles' are the dash lengths of
// PS_USERSTYLE (ignored otherwise).
GdiObject ExtCreatePen(unsigned style, int width, const LogBrush& brush, int count, const uint32_t* styles);
GdiObject CreateSolidBrush(ColorRef color);
GdiObject CreateHatchBrush(unsigned hatch, ColorRef color);
GdiObject CreateBrushIndirect(const LogBrush& brush);
// An 8 x 8 pattern brush of 64 colours, row by row.
GdiObject CreatePatternBrush(const ColorRef* pixels64);
// A font; SYSTEM_FONT is the context's own.
GdiObject CreateFontIndirect(const LogFont& font);
// A polygon region in the units given (logical for FillRgn and PaintRgn).
GdiObject CreatePolygonRgn(const Point* points, int count, int fill_mode);
GdiObject CreateRectRgn(int left, int top, int right, int bottom);
// Combines a and b (b unused for RGN_COPY) into dest: the region's kind, or
// RGN_ERROR for an unknown handle.
int CombineRgn(GdiObject dest, GdiObject a, GdiObject b, int mode);
// The region's bounding box; false for an unknown or empty region.
bool GetRgnBox(GdiObject region, Rect* box);
// Whether the region holds the point.
bool PtInRegion(GdiObject region, int x, int y);
// Deletes a created object; true also for a stock object, which stays.
bool DeleteObject(GdiObject object);
// The pen or brush an object describes (false when it is neither).
bool GetPenState(GdiObject object, PenState* pen);
bool GetBrushState(GdiObject object, BrushState* brush);
bool GetFontState(GdiObject object, LogFont* font);

struct DcState {
  ColorRef bk_color = Rgb(255, 255, 255);
  int bk_mode = OPAQUE;
  ColorRef text_color = 0;
  PenState pen;                                   // BLACK_PEN
  BrushState brush = SimpleBrush(false, Rgb(255, 255, 255));  // WHITE_BRUSH
  int pen_stock = BLACK_PEN;
  int brush_stock = WHITE_BRUSH;
  int x = 0, y = 0;                               // current position (logical)
  GdiObject penObject = 0;                        // set on first use: the stock black pen
  GdiObject brushObject = 0;                      // the stock white brush
  LogFont font;                                   // SYSTEM_FONT
  GdiObject fontObject = 0;
  int dpi = 96;                                   // device pixels per inch (MM_TWIPS)
  int rop = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  Point brushOrigin{0, 0};
  const PaletteEntry* palette = nullptr;          // selected palette (not owned)
  int paletteCount = 0;
  // Mapping: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
  int mapMode = MM_TEXT;
  Point windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
  double scaleX = 1.0, scaleY = 1.0;              // of the mapping, kept by its setters
  bool inPath = false;                            // between BeginPath and EndPath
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

  // Selects a pen, brush or font (a region: nothing, returns 0); returns the
  // object of that kind selected before, or 0 for an unknown handle.
  virtual GdiObject SelectObject(GdiObject object);
  virtual int SetROP2(int rop);
  virtual int SetPolyFillMode(int mode);
  virtual int SetArcDirection(int direction);
  virtual Point SetBrushOrgEx(int x, int y);
  // Selects a palette of 'count' entries (null: none); returns the previous.
  // The entries stay the caller's and are read at drawing time.
  virtual const PaletteEntry* SelectPalette(const PaletteEntry* entries, int count);
  // The number of entries mapped (the palette's size, 0 without one).
  virtual int RealizePalette();

  // Mapping. Extents of 0 are refused (false). In MM_ISOTROPIC the viewport
  // extent is narrowed so one logical unit has one size on both axes.
  virtual int SetMapMode(int mode);
  virtual bool SetWindowExtEx(int x, int y);
  virtual bool SetViewportExtEx(int x, int y);
  virtual bool SetViewportOrgEx(int x, int y);
  virtual bool SetWindowOrgEx(int x, int y);
  Point LPtoDP(Point p) const;
  Point DPtoLP(Point p) const;

  // The colour word a colour draws as: a palette index through the selected
  // palette (black without one or out of its range), others their RGB part.
  ColorRef Resolve(ColorRef color) const;

  // Shapes, in logical coordinates. Between BeginPath and EndPath they are
  // added to the path instead of being drawn.
  virtual bool Polyline(const Point* points, int count) = 0;
  virtual bool Polygon(const Point* points, int count) = 0;
  // Ellipse in the box (right and bottom edges excluded), outlined and filled.
  virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
  // Arc of the ellipse in the box, from the radial through the start point
  // to the radial through the end point in the arc direction as seen on the
  // device; equal radials give the full ellipse. ArcTo first draws a line
  // from the current position to the arc's start and moves the position to
  // its end; Arc leaves the position alone.
  virtual bool Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) = 0;
  virtual bool ArcTo(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) = 0;
  // A line from the current position to the start of the circle's arc, the
  // arc (counterclockwise for a positive sweep, degrees), position at its end.
  virtual bool AngleArc(int x, int y, uint32_t radius, float start, float sweep) = 0;
  virtual ColorRef SetPixel(int x, int y, ColorRef color) = 0;
  // Paths. BeginPath discards a path still open.
  virtual bool BeginPath() = 0;
  virtual bool EndPath() = 0;
  virtual bool AbortPath() = 0;
  virtual bool CloseFigure() = 0;
  virtual bool StrokePath() = 0;
  virtual bool FillPath() = 0;
  virtual bool StrokeAndFillPath() = 0;
  // Fill regions (logical coordinates) with a brush or the selected one,
  // through the raster operation.
  virtual bool FillRgn(GdiObject region, GdiObject brush) = 0;
  virtual bool PaintRgn(GdiObject region) = 0;
  // Pages of a printed document; a context that is not a printer's takes
  // them as done.
  virtual bool StartPage() { return true; }
  virtual bool EndPage() { return true; }
  virtual bool EndDoc() { return true; }
  virtual bool AbortDoc() { return true; }
  // Limits drawing to a copy of the region, in device pixels; 0 removes
  // the limit. The region's kind (NULLREGION for none), ERROR for an unknown
  // handle.
  virtual int SelectClipRgn(GdiObject region);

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
  // Average character width and line height (height plus external leading)
  // of the font text is drawn with.
  virtual void GetTextMetrics(int* averageWidth, int* lineHeight) {
    *averageWidth = 8;
    *lineHeight = 16;
  }
  // Text of the selected font with its top left corner at the logical point
  // (x, y), in the text colour, on the background colour when OPAQUE.
  virtual bool TextOut(int x, int y, std::string_view utf8) = 0;
  // The text's width and height in the selected font, logical units.
  virtual bool GetTextExtentPoint32(std::string_view utf8, int* width, int* height) = 0;
  // Text laid out in the rectangle by DT_ flags (one line with DT_SINGLELINE;
  // '&' marks a mnemonic unless DT_NOPREFIX). Returns the text height.
  virtual int DrawText(std::string_view utf8, const Rect& rect, unsigned format) = 0;

 protected:
  // The device's resolution, for MM_TWIPS.
  void SetResolution(int dpi);
  DcState state_;

 private:
  // Works out the mapping's scales again (every point drawn uses them).
  void Rescale();
};

// The rectangle with left <= right and top <= bottom.
Rect Normalized(const Rect& r);

// The arc of Arc/ArcTo as a start angle and a sweep, degrees, in device
// terms (counterclockwise as seen on the screen positive), for the box and
// the radial points all in device pixels (box edges excluded).
struct ArcAngles {
  double start, sweep;
};
ArcAngles DeviceArcAngles(const Rect& box, Point start, Point end, int direction);

}  // namespace plat
