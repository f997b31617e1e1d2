// Chip footprints: two terminals on the x axis, pin 1 left and pin 2 right;
// pin 2 is written first in every group. Silk and outline are plain
// rectangles.
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/footprint/chi_gen_shapes.h"
#include "dialogs/zevdlg_strings.h"

namespace {

using chigen::Element;
int32_t U(double mm) { return ChiGenU(mm); }
int32_t H(int32_t k) { return ChiGenH(k); }

// Draws the rectangle centred on the origin: bottom, right, top, left. The corners come from the
// halves, but the lengths handed on are the full sides a and b, not differences of the corners.
void Body(double xLen, double yLen, int32_t level, int32_t line, std::vector<ChiLinRec>* out) {
  const int32_t a = U(xLen), b = U(yLen);
  const int32_t xl = -H(a), xr = H(a), yb = -H(b), yt = H(b);
  out->push_back(chigen::BodyLine(8, xl, yb, xr, yb, a, 0, a, level, line));
  out->push_back(chigen::BodyLine(8, xr, yb, xr, yt, 0, b, b, level, line));
  out->push_back(chigen::BodyLine(8, xl, yt, xr, yt, a, 0, a, level, line));
  out->push_back(chigen::BodyLine(8, xl, yb, xl, yt, 0, b, b, level, line));
}

}  // namespace

int ChiGenChip(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out) {
  *out = ChiGenPart{};
  if (p.termLevel == 0) return zev::kStrChiMissing;
  // Has to come before the names are written into their fixed-size buffers below.
  if (!chigen::PinNamesFit(p, 2)) return zev::kStrChiPinNameLong;
  const int32_t hX = H(U(p.termSpanX));
  const int32_t hL = U(p.termLen / 2);
  const int16_t order[2] = {2, 1};

  for (const int16_t pin : order) {
    char name[kChiPinNameBytes];
    ChiGenPinName(p, pin, name);
    // The via sits in the middle of its terminal. With a span of 3.0 mm and a terminal 0.5 mm
    // long, pin 2 is at 1.5 - 0.25 = 1.25 mm and pin 1 at -1.25 mm.
    out->vias.push_back(chigen::Via(pin == 2 ? hX - hL : hL - hX, 0, p.dummyViaNo, pin, name));
  }

  const std::vector<Element> elements = chigen::ElementsOn(p);
  int32_t lineW = 0;  // the terminal's line size (line mode)
  if (p.padMode == 0) {
    lineW = ChiGenRowSize(t, t.lines, p.termLine);
    if (lineW < 0) return chigen::Refuse(out, zev::kStrChiMissing);
    for (const Element& e : elements) {
      int32_t len = 0, inset = 0;
      if (const int id = chigen::PadLineSpan(p, t, e, lineW, &len, &inset)) return chigen::Refuse(out, id);
      // The inset is measured inwards from the terminal's outer end, so pin 2's line ends at xr
      // and pin 1's starts at the mirrored xl.
      const int32_t xr = hX - inset, xl = inset - hX;
      out->padLines.push_back(chigen::PadLine(xr - len, 0, xr, 0, len, 0, len, e, 2));
      out->padLines.push_back(chigen::PadLine(xl, 0, xl + len, 0, len, 0, len, e, 1));
    }
  }
  if (p.silkLevel) Body(p.silkX, p.silkY, p.silkLevel, p.silkLine, &out->silkLines);
  if (p.outlineLevel) Body(p.outlineX, p.outlineY, p.outlineLevel, p.outlineLine, &out->outlineLines);
  if (p.padMode != 0) {
    for (const Element& e : elements) {
      // The other elements grow in length by as much as they exceed the terminal's width, half at
      // each end. For a terminal 0.6 long and 1.0 wide and an element 1.2 wide, the growth is 0.2:
      // the length becomes 0.8, and the outer edge moves out by 0.1. A narrower element shrinks
      // the same way.
      const double grow = e.kind == 0 ? 0.0 : e.width - p.termWidth;
      const int32_t g = e.kind == 0 ? 0 : H(U(grow));
      const int32_t w = U(e.width), q = H(w);
      const int32_t lp = U(p.termLen) + (e.kind == 0 ? 0 : U(grow));
      const int32_t xR = hX + g, xL = -hX - g;
      out->planes.push_back(chigen::RectPlane(xR - lp, -q, xR, q, lp, w, 0, e, 2));
      out->planes.push_back(chigen::RectPlane(xL, -q, xL + lp, q, lp, w, 0, e, 1, true));
    }
  }

  // The extent: the terminals, or the larger silk or outline where larger.
  const bool fill = p.padMode != 0;
  const int32_t tsize = fill ? U(p.termWidth) : lineW;
  if (!p.silkLevel && !p.outlineLevel) return chigen::Finish(out, -hX, -H(tsize), hX, H(tsize));
  double ex = 0, ey = 0;
  if (p.silkLevel && p.outlineLevel) {
    // Each side is chosen on its own, so x may come from the silk and y from the outline. Below, a
    // box without a level does not count, even if its sizes are set.
    ex = p.silkX >= p.outlineX ? p.silkX : p.outlineX;
    ey = p.silkY >= p.outlineY ? p.silkY : p.outlineY;
  } else {
    ex = p.silkLevel ? p.silkX : p.outlineX;
    ey = p.silkLevel ? p.silkY : p.outlineY;
  }
  const double xe = p.termSpanX > ex ? p.termSpanX : ex;
  // The line size is brought to millimetres, as ey is. On a tie the silk or outline gives the
  // height.
  const bool termLarger = fill ? p.termWidth > ey : lineW / kUnitsPerMm > ey;
  const int32_t yh = termLarger ? H(tsize) : H(U(ey));
  return chigen::Finish(out, -H(U(xe)), -yh, H(U(xe)), yh);
}
