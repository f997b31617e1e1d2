// SOP footprints: two rows of pins, row 1 below the origin left to right,
// row 2 above it right to left; silk and outline rectangles with a half
// circle on the left side (pin 1's side).
#include <vector>

#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/footprint/chi_gen_shapes.h"
#include "dialogs/zevdlg_strings.h"

namespace {

using chigen::Element;
int32_t U(double mm) { return ChiGenU(mm); }
int32_t H(int32_t k) { return ChiGenH(k); }

// The rectangle with its left side as a line, one half circle over the whole
// side, or a half circle of the radius with two short lines. A radius counts
// when it is at least one unit (the header counts these same records).
void Body(double xLen, double yLen, double radius, int32_t level, int32_t line, std::vector<ChiLinRec>* out) {
  const int32_t sx = U(xLen), sy = U(yLen), r = U(radius);
  const int32_t xl = -H(sx), xr = H(sx), yb = -H(sy), yt = H(sy);
  out->push_back(chigen::BodyLine(8, xl, yb, xr, yb, sx, 0, sx, level, line));
  out->push_back(chigen::BodyLine(8, xr, yb, xr, yt, 0, sy, sy, level, line));
  out->push_back(chigen::BodyLine(8, xl, yt, xr, yt, sx, 0, sx, level, line));
  if (r == 0) {
    out->push_back(chigen::BodyLine(8, xl, yb, xl, yt, 0, sy, sy, level, line));
  } else if (2 * radius >= yLen) {
    out->push_back(chigen::BodyLine(0x88, xl, yb, xl, yt, xl, 0, H(sy), level, line));
  } else {
    out->push_back(chigen::BodyLine(0x88, xl, -r, xl, r, xl, 0, r, level, line));
    out->push_back(chigen::BodyLine(8, xl, -r, xl, yb, 0, H(sy) - r, H(sy) - r, level, line));
    out->push_back(chigen::BodyLine(8, xl, r, xl, yt, 0, H(sy) - r, H(sy) - r, level, line));
  }
}

}  // namespace

int ChiGenSop(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out) {
  *out = ChiGenPart{};
  const int32_t n = p.pinCountX;
  if (n < 1 || p.termLevel == 0) return zev::kStrChiMissing;
  // Counts from a parameter file are not bounded by the dialog's limits.
  if (2 * int64_t(n) > 32767) return zev::kStrChiTooManyPins;
  if (!chigen::PinNamesFit(p, 2 * n)) return zev::kStrChiPinNameLong;
  if (p.silkLevel && 2 * p.silkChamfer > p.silkY) return zev::kStrChiSilkRadius;
  if (p.outlineLevel && 2 * p.outlineChamfer > p.outlineY) return zev::kStrChiOutlineRadius;

  const double P = p.pitch;
  const int32_t a = U((n - 1) * P);
  const int32_t hh = U(p.termSpanY / 2);
  auto off = [P](int32_t i) { return U(i * P); };
  // Pin centres along x: row 1 then row 2.
  std::vector<int32_t> xs;
  for (int32_t i = 0; i < n; ++i) xs.push_back(-H(a) + off(i));
  for (int32_t i = 0; i < n; ++i) xs.push_back(H(a) - off(i));
  auto row1 = [n](size_t k) { return int32_t(k) < n; };

  const int32_t hL = U(p.termLen / 2);
  for (size_t k = 0; k < xs.size(); ++k) {
    char name[kChiPinNameBytes];
    const int16_t pin = int16_t(k + 1);
    ChiGenPinName(p, pin, name);
    out->vias.push_back(chigen::Via(xs[k], row1(k) ? -hh + hL : hh - hL, p.dummyViaNo, pin, name));
  }

  const std::vector<Element> elements = chigen::ElementsOn(p);
  if (p.padMode == 0) {
    const int32_t w = ChiGenRowSize(t, t.lines, p.termLine);
    if (w < 0) return chigen::Refuse(out, zev::kStrChiMissing);
    for (const Element& e : elements) {
      int32_t len = U(p.termLen) - w, inset = H(w);
      if (e.kind == 2 && p.maskShortenOn) {
        const int32_t wm = ChiGenRowSize(t, t.lines, e.line), s = U(p.maskShorten);
        if (wm < 0) return chigen::Refuse(out, zev::kStrChiMissing);
        len = U(p.termLen) - wm - 2 * s;
        inset = H(wm) + s;
        if (len <= 0) return chigen::Refuse(out, zev::kStrChiMaskLineShorten);
      }
      const int32_t yb = -hh + inset, yt = hh - inset;
      for (size_t k = 0; k < xs.size(); ++k) {
        const int32_t c = xs[k];
        const int16_t pin = int16_t(k + 1);
        out->padLines.push_back(row1(k) ? chigen::PadLine(c, yb, c, yb + len, 0, len, len, e, pin)
                                        : chigen::PadLine(c, yt - len, c, yt, 0, len, len, e, pin));
      }
    }
  }
  if (p.silkLevel) Body(p.silkX, p.silkY, p.silkChamfer, p.silkLevel, p.silkLine, &out->silkLines);
  if (p.outlineLevel) Body(p.outlineX, p.outlineY, p.outlineChamfer, p.outlineLevel, p.outlineLine, &out->outlineLines);
  if (p.padMode != 0) {
    for (const Element& e : elements) {
      const double grow = e.kind == 0 ? 0.0 : e.width - p.termWidth;
      const int32_t g = e.kind == 0 ? 0 : H(U(grow));
      const int32_t tw = U(e.width), hw = H(tw);
      const int32_t tl = U(p.termLen) + (e.kind == 0 ? 0 : U(grow));
      for (size_t k = 0; k < xs.size(); ++k) {
        const int32_t c = xs[k];
        const int16_t pin = int16_t(k + 1);
        const int32_t ya = row1(k) ? -hh - g : hh + g - tl;
        out->planes.push_back(chigen::RectPlane(c - hw, ya, c + hw, ya + tl, tw, tl, 1, e, pin));
      }
    }
  }

  // The body extent from the row length n * P and Y, or the larger silk or
  // outline.
  const double wn = n * P;
  if (!p.silkLevel && !p.outlineLevel) return chigen::Finish(out, -H(U(wn)), -hh, H(U(wn)), hh);
  double bx = 0, by = 0;
  if (p.silkLevel && p.outlineLevel) {
    bx = p.silkX >= p.outlineX ? p.silkX : p.outlineX;
    by = p.silkY >= p.outlineY ? p.silkY : p.outlineY;
  } else {
    bx = p.silkLevel ? p.silkX : p.outlineX;
    by = p.silkLevel ? p.silkY : p.outlineY;
  }
  const double ex = wn > bx ? wn : bx;
  const double ey = p.termSpanY > by ? p.termSpanY : by;
  return chigen::Finish(out, -H(U(ex)), -H(U(ey)), H(U(ex)), H(U(ey)));
}
