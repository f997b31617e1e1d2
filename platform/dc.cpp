// The drawing state every device context keeps, whatever draws.
#include "platform/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace plat {

// The setters built on std::exchange store the new value and hand back the old one, so a caller
// can restore it afterwards.
ColorRef Dc::SetBkColor(ColorRef color) { return std::exchange(state_.bk_color, color); }
int Dc::SetBkMode(int mode) { return std::exchange(state_.bk_mode, mode); }
ColorRef Dc::SetTextColor(ColorRef color) { return std::exchange(state_.text_color, color); }

int Dc::SelectStockObject(int object) {
  static constexpr ColorRef kBrushColors[] = {Rgb(255, 255, 255), Rgb(192, 192, 192), Rgb(128, 128, 128),
                                              Rgb(64, 64, 64), Rgb(0, 0, 0)};
  // Brushes are numbered 0 to 5 without gaps, so the number indexes kBrushColors directly.
  // NULL_BRUSH (5) lies past the table's five entries and must be sorted out before the lookup.
  if (object >= WHITE_BRUSH && object <= NULL_BRUSH) {
    state_.brush = object == NULL_BRUSH ? SimpleBrush(true, 0) : SimpleBrush(false, kBrushColors[object]);
    state_.brushObject = GetStockObject(object);
    // The result is -1 when the brush replaced was a created one, because SelectInto leaves no
    // stock number for those.
    return std::exchange(state_.brush_stock, object);
  }
  if (object >= WHITE_PEN && object <= NULL_PEN) {
    state_.pen = SimplePen(object == NULL_PEN, object == WHITE_PEN ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    state_.penObject = GetStockObject(object);
    return std::exchange(state_.pen_stock, object);
  }
  if (object == SYSTEM_FONT) {
    state_.font = LogFont{};
    state_.fontObject = GetStockObject(SYSTEM_FONT);
    return SYSTEM_FONT;
  }
  return -1;
}

bool Dc::MoveTo(int x, int y) {
  state_.x = x;
  state_.y = y;
  return true;
}

namespace {

// Selects an object of one kind into the state; the handle of the one before
// (its stock handle when it was a stock object).
template <typename T>
GdiObject SelectInto(GdiObject object, const T& value, T& slot, GdiObject& handle, int& stock, int firstStock,
                     int lastStock) {
  // A handle of 0 means nothing has been selected yet; the stock number then still names the
  // default object.
  const GdiObject old = handle ? handle : GetStockObject(stock);
  slot = value;
  handle = object;
  // Stays -1 unless the new handle turns out to be one of the stock handles of this kind, which
  // keeps the handle and the stock number in step for SelectStockObject.
  stock = -1;
  for (int s = firstStock; s <= lastStock; ++s)
    if (GetStockObject(s) == object) stock = s;
  return old;
}

}  // namespace

// Finds the kind of the object by asking each getter in turn; the one that succeeds also fills the
// copy that goes into the state. A handle that is no font, pen or brush changes nothing.
GdiObject Dc::SelectObject(GdiObject object) {
  PenState pen;
  BrushState brush;
  LogFont font;
  if (GetFontState(object, &font)) {
    const GdiObject old = state_.fontObject ? state_.fontObject : GetStockObject(SYSTEM_FONT);
    state_.font = std::move(font);
    state_.fontObject = object;
    return old;
  }
  if (GetPenState(object, &pen))
    return SelectInto(object, pen, state_.pen, state_.penObject, state_.pen_stock, WHITE_PEN, NULL_PEN);
  if (GetBrushState(object, &brush))
    return SelectInto(object, brush, state_.brush, state_.brushObject, state_.brush_stock, WHITE_BRUSH, NULL_BRUSH);
  return 0;
}

int Dc::SetROP2(int rop) { return std::exchange(state_.rop, rop); }
int Dc::SelectClipRgn(GdiObject region) {
  Rect box{};
  return region && GetRgnBox(region, &box) ? SIMPLEREGION : NULLREGION;
}
int Dc::SetPolyFillMode(int mode) { return std::exchange(state_.polyFillMode, mode); }
int Dc::SetArcDirection(int direction) { return std::exchange(state_.arcDirection, direction); }
Point Dc::SetBrushOrgEx(int x, int y) { return std::exchange(state_.brushOrigin, Point{x, y}); }

const PaletteEntry* Dc::SelectPalette(const PaletteEntry* entries, int count) {
  // Only the pointer is kept, so the caller's array must outlive its selection. Without entries
  // the count is forced to 0, whatever was passed.
  state_.paletteCount = entries ? count : 0;
  return std::exchange(state_.palette, entries);
}

int Dc::RealizePalette() { return state_.palette ? state_.paletteCount : 0; }

int Dc::SetMapMode(int mode) {
  const int previous = std::exchange(state_.mapMode, mode);
  Rescale();
  return previous;
}

bool Dc::SetWindowExtEx(int x, int y) {
  // A zero extent would make Scales divide by zero, or give a scale of 0 that DPtoLP then divides
  // by.
  if (x == 0 || y == 0) return false;
  state_.windowExt = {x, y};
  Rescale();
  return true;
}

bool Dc::SetViewportExtEx(int x, int y) {
  if (x == 0 || y == 0) return false;
  state_.viewportExt = {x, y};
  Rescale();
  return true;
}

bool Dc::SetViewportOrgEx(int x, int y) {
  // The origins are no part of the cached scales, so moving them needs no Rescale.
  state_.viewportOrg = {x, y};
  return true;
}

bool Dc::SetWindowOrgEx(int x, int y) {
  state_.windowOrg = {x, y};
  return true;
}

namespace {

// Scale of logical to device units on each axis.
void Scales(const DcState& s, double* sx, double* sy) {
  if (s.mapMode == MM_TEXT) {
    *sx = *sy = 1.0;
    return;
  }
  // Extents play no part here. At 96 dpi the scale is 96 / 1440, so 1440 units make 96 pixels; the
  // negative y scale turns the axis upwards.
  if (s.mapMode == MM_TWIPS) {
    *sx = s.dpi / 1440.0;
    *sy = -*sx;
    return;
  }
  *sx = static_cast<double>(s.viewportExt.x) / s.windowExt.x;
  *sy = static_cast<double>(s.viewportExt.y) / s.windowExt.y;
  // Both axes take the smaller magnitude but keep their own sign. A viewport of 200 x -100 over a
  // window of 100 x 100 gives 2 and -1, which becomes 1 and -1.
  if (s.mapMode == MM_ISOTROPIC) {
    double m = std::min(std::fabs(*sx), std::fabs(*sy));
    *sx = std::copysign(m, *sx);
    *sy = std::copysign(m, *sy);
  }
}

// Rounds halves away from zero (2.5 to 3, -2.5 to -3) and clamps before the cast, because
// converting a double outside the range of int32_t is undefined.
int32_t Round(double v) {
  v = std::round(v);
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

void Dc::SetResolution(int dpi) {
  // A resolution of 0 or less falls back to 96, so the MM_TWIPS scale cannot become 0 or change
  // its sign.
  state_.dpi = dpi > 0 ? dpi : 96;
  Rescale();
}

// Must run after each change of the mapping mode, an extent or the resolution; LPtoDP and DPtoLP
// read the cached scales and do not check them.
void Dc::Rescale() { Scales(state_, &state_.scaleX, &state_.scaleY); }

Point Dc::LPtoDP(Point p) const {
  if (state_.mapMode == MM_TEXT) return p;
  const double sx = state_.scaleX, sy = state_.scaleY;
  // One logical unit a pixel (a view's usual mapping): whole numbers, no
  // rounding to do.
  if ((sx == 1.0 || sx == -1.0) && (sy == 1.0 || sy == -1.0)) {
    // Worked in 64 bits because the difference of two 32-bit coordinates can overflow 32; the
    // result is clamped afterwards. With x 10, window origin 4, scale -1 and viewport origin 100
    // it is 6 * -1 + 100 = 94.
    const int64_t x = (int64_t{p.x} - state_.windowOrg.x) * int64_t(sx) + state_.viewportOrg.x;
    const int64_t y = (int64_t{p.y} - state_.windowOrg.y) * int64_t(sy) + state_.viewportOrg.y;
    return Point{int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
  }
  return Point{Round((static_cast<double>(p.x) - state_.windowOrg.x) * sx + state_.viewportOrg.x),
               Round((static_cast<double>(p.y) - state_.windowOrg.y) * sy + state_.viewportOrg.y)};
}

// Undoes LPtoDP by taking the steps in reverse: viewport origin off, divide by the scale, window
// origin on. Rounding to whole pixels loses detail on the way: in MM_TWIPS at 96 dpi a pixel is 15
// units, so x = 20 maps to pixel 1 and comes back as 15.
Point Dc::DPtoLP(Point p) const {
  if (state_.mapMode == MM_TEXT) return p;
  const double sx = state_.scaleX, sy = state_.scaleY;
  return Point{Round((static_cast<double>(p.x) - state_.viewportOrg.x) / sx + state_.windowOrg.x),
               Round((static_cast<double>(p.y) - state_.viewportOrg.y) / sy + state_.windowOrg.y)};
}

ColorRef Dc::Resolve(ColorRef color) const {
  // A top byte of exactly 1 marks a palette index, so 0x01000005 is entry 5. With other top bytes
  // the low 24 bits are taken as the colour.
  if ((color >> 24) == 1) {
    uint32_t i = color & 0xFFFFFF;
    if (!state_.palette || i >= static_cast<uint32_t>(state_.paletteCount)) return 0;
    const PaletteEntry& e = state_.palette[i];
    return Rgb(e.red, e.green, e.blue);
  }
  return color & 0xFFFFFF;
}

// Turns the two radial points into angles about the centre of the box, then takes the way from
// start to end in the given direction. Only the direction of a point from the centre counts, so it
// need not lie on the ellipse.
ArcAngles DeviceArcAngles(const Rect& box, Point start, Point end, int direction) {
  // Centre of the pixels the ellipse covers (the right and bottom edges are
  // outside the box).
  const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
  auto angle = [&](Point p) {
    // Device y grows downwards, so it is negated to make angles grow counterclockwise on the
    // screen; atan2's range of -180 to 180 is then moved to 0 to 360.
    double a = std::atan2(-(p.y - cy), p.x - cx) * 180.0 / 3.14159265358979323846;
    return a < 0 ? a + 360.0 : a;
  };
  double a0 = angle(start), a1 = angle(end);
  double sweep = direction == AD_CLOCKWISE ? a0 - a1 : a1 - a0;
  // A way that passes 0 degrees comes out negative and gains a full turn: from 90 to 0
  // counterclockwise is -90, so 270, while clockwise it is 90 and is returned as -90. Equal angles
  // give 0 and so the full 360; the small tolerance lets rounding noise count as equal.
  if (sweep <= 1e-9) sweep += 360.0;
  return ArcAngles{a0, direction == AD_CLOCKWISE ? -sweep : sweep};
}

// Orders each axis on its own, so a rectangle dragged from its bottom right corner keeps its size
// and place.
Rect Normalized(const Rect& r) {
  return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

}  // namespace plat
