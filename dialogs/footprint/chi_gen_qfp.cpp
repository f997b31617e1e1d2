// QFP footprints: pins on four sides counter-clockwise from the left end of
// the bottom row, pads from the terminal frame inward, silk and outline
// rectangles chamfered at the corner next to pin 1.
#include <vector>

#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/footprint/chi_gen_shapes.h"
#include "dialogs/zevdlg_strings.h"

namespace {

using chigen::Element;
// Turns a parameter record into the vias, pads, silk and outline of a four-sided part. ChiGenQfp
// checks the counts, then builds one pin list, and the vias and every pad element walk that list
// in the same order, so a pin number means the same pin in each group. Pads become lines or filled
// planes depending on the pad mode, while Body draws both rectangles. Finish makes the header from
// the groups, so it has to come last.
int32_t U(double mm) { return ChiGenU(mm); }
int32_t H(int32_t k) { return ChiGenH(k); }

enum Side { kBottom, kRight, kTop, kLeft };
// The pin number is not stored: it is the position in the list, counted from 1.
struct Pin {
  Side side;
  int32_t c;  // centre coordinate along the side
};

// A chamfered rectangle: 4 lines, or 5 when the chamfer is at least one unit.
int Body(double xLen, double yLen, double chamfer, int32_t level, int32_t line, std::vector<ChiLinRec>* out) {
  const int32_t sx = U(xLen), sy = U(yLen), c = U(chamfer);
  const int32_t xl = -H(sx), xr = H(sx), yb = -H(sy), yt = H(sy);
  // A chamfer equal to a side is allowed and leaves a line of length 0. The check precedes the
  // first push, so a refused body adds no lines.
  if (c > sx || c > sy) return zev::kStrChiChamferLong;
  if (c != 0) {
    out->push_back(chigen::BodyLine(8, xl + c, yb, xr, yb, sx - c, 0, sx - c, level, line));
    out->push_back(chigen::BodyLine(8, xr, yb, xr, yt, 0, sy, sy, level, line));
    out->push_back(chigen::BodyLine(8, xl, yt, xr, yt, sx, 0, sx, level, line));
    out->push_back(chigen::BodyLine(8, xl, yb + c, xl, yt, 0, sy - c, sy - c, level, line));
    // Cuts the lower left corner. For c = 100 the direction is (100, -100) and the length 141,
    // truncated from 141.42.
    out->push_back(chigen::BodyLine(8, xl, yb + c, xl + c, yb, c, -c, chigen::ChamferLength(c), level, line));
  } else {
    out->push_back(chigen::BodyLine(8, xl, yb, xr, yb, sx, 0, sx, level, line));
    out->push_back(chigen::BodyLine(8, xr, yb, xr, yt, 0, sy, sy, level, line));
    out->push_back(chigen::BodyLine(8, xl, yt, xr, yt, sx, 0, sx, level, line));
    out->push_back(chigen::BodyLine(8, xl, yb, xl, yt, 0, sy, sy, level, line));
  }
  return 0;
}

}  // namespace

int ChiGenQfp(const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out) {
  *out = ChiGenPart{};
  const int32_t nx = p.pinCountX, ny = p.pinCountY;
  if (nx < 1 || ny < 1 || p.termLevel == 0) return zev::kStrChiMissing;
  // Counts from a parameter file are not bounded by the dialog's limits.
  if (2 * (int64_t(nx) + ny) > 32767) return zev::kStrChiTooManyPins;
  const int32_t pinCount = 2 * (nx + ny);
  if (!chigen::PinNamesFit(p, pinCount)) return zev::kStrChiPinNameLong;

  const double P = p.pitch;
  const int32_t hx = U(p.termSpanX / 2), hy = U(p.termSpanY / 2);
  const int32_t ax = U((nx - 1) * P), ay = U((ny - 1) * P);
  const int32_t hL = U(p.termLen / 2);
  // Each offset is converted from i * P afresh, so rounding does not add up along a row.
  auto off = [P](int32_t i) { return U(i * P); };

  // With nx = 4 and ny = 3 the bottom takes pins 1-4, the right 5-7, the top 8-11 and the left
  // 12-14.
  std::vector<Pin> pins;
  for (int32_t i = 0; i < nx; ++i) pins.push_back({kBottom, -H(ax) + off(i)});
  for (int32_t i = 0; i < ny; ++i) pins.push_back({kRight, -H(ay) + off(i)});
  for (int32_t i = 0; i < nx; ++i) pins.push_back({kTop, H(ax) - off(i)});
  for (int32_t i = 0; i < ny; ++i) pins.push_back({kLeft, H(ay) - off(i)});

  int16_t pin = 0;
  for (const Pin& q : pins) {
    char name[kChiPinNameBytes];
    ChiGenPinName(p, ++pin, name);
    int32_t x = 0, y = 0;
    switch (q.side) {
      // The via sits half a terminal length inward from the outer end, the middle of the pad.
      case kBottom: x = q.c, y = -hy + hL; break;
      case kRight: x = hx - hL, y = q.c; break;
      case kTop: x = q.c, y = hy - hL; break;
      case kLeft: x = -hx + hL, y = q.c; break;
    }
    out->vias.push_back(chigen::Via(x, y, p.dummyViaNo, pin, name));
  }

  const std::vector<Element> elements = chigen::ElementsOn(p);
  if (p.padMode == 0) {
    const int32_t w = ChiGenRowSize(t, t.lines, p.termLine);
    // Vias are already in the part by now, so refusals from here on go through Refuse to empty it.
    if (w < 0) return chigen::Refuse(out, zev::kStrChiMissing);
    for (const Element& e : elements) {
      // Resist, other and an unshortened mask use the terminal's line size here, not their own. A
      // 1.5 mm terminal with a 0.3 mm line gives a 1.2 mm run starting 0.15 mm inside the frame.
      int32_t len = U(p.termLen) - w, inset = H(w);
      if (e.kind == 2 && p.maskShortenOn) {
        const int32_t wm = ChiGenRowSize(t, t.lines, e.line), s = U(p.maskShorten);
        if (wm < 0) return chigen::Refuse(out, zev::kStrChiMissing);
        // The shortening applies at both ends: 1.5 mm with a 0.3 mm mask line and d = 0.1 leaves
        // 1.0 mm, inset by 0.25 mm.
        len = U(p.termLen) - wm - 2 * s;
        inset = H(wm) + s;
        if (len <= 0) return chigen::Refuse(out, zev::kStrChiMaskLineShorten);
      }
      const int32_t xl = -hx + inset, yb = -hy + inset, xr = hx - inset, yt = hy - inset;
      pin = 0;
      for (const Pin& q : pins) {
        ++pin;
        const int32_t c = q.c;
        switch (q.side) {
          // Right and top subtract the length from the outer end, so every side runs from the
          // lower to the higher coordinate.
          case kBottom: out->padLines.push_back(chigen::PadLine(c, yb, c, yb + len, 0, len, len, e, pin)); break;
          case kRight: out->padLines.push_back(chigen::PadLine(xr - len, c, xr, c, len, 0, len, e, pin)); break;
          case kTop: out->padLines.push_back(chigen::PadLine(c, yt - len, c, yt, 0, len, len, e, pin)); break;
          case kLeft: out->padLines.push_back(chigen::PadLine(xl, c, xl + len, c, len, 0, len, e, pin)); break;
        }
      }
    }
  }
  if (p.silkLevel) {
    if (const int r = Body(p.silkX, p.silkY, p.silkChamfer, p.silkLevel, p.silkLine, &out->silkLines))
      return chigen::Refuse(out, r);
  }
  if (p.outlineLevel) {
    if (const int r = Body(p.outlineX, p.outlineY, p.outlineChamfer, p.outlineLevel, p.outlineLine, &out->outlineLines))
      return chigen::Refuse(out, r);
  }
  // Fill mode does not use the mask shortening.
  if (p.padMode != 0) {
    for (const Element& e : elements) {
      // Openings grow by half their width difference on every side.
      const double grow = e.kind == 0 ? 0.0 : e.width - p.termWidth;
      // Width 0.4 against a terminal of 0.3 grows by 0.1: 0.05 past the frame, and the length
      // gains the full 0.1 so the inner end gets its 0.05 too.
      const int32_t g = e.kind == 0 ? 0 : H(U(grow));
      const int32_t tw = U(e.width), hw = H(tw);
      const int32_t tl = U(p.termLen) + (e.kind == 0 ? 0 : U(grow));
      const int32_t fl = -hx - g, fb = -hy - g, fr = hx + g, ft = hy + g;
      pin = 0;
      for (const Pin& q : pins) {
        ++pin;
        const int32_t c = q.c;
        switch (q.side) {
          // Bottom and top pads are long in y and pass direction 1; right and left pads swap the
          // extents and pass 0.
          case kBottom: out->planes.push_back(chigen::RectPlane(c - hw, fb, c + hw, fb + tl, tw, tl, 1, e, pin)); break;
          case kRight: out->planes.push_back(chigen::RectPlane(fr - tl, c - hw, fr, c + hw, tl, tw, 0, e, pin)); break;
          case kTop: out->planes.push_back(chigen::RectPlane(c - hw, ft - tl, c + hw, ft, tw, tl, 1, e, pin)); break;
          case kLeft: out->planes.push_back(chigen::RectPlane(fl, c - hw, fl + tl, c + hw, tl, tw, 0, e, pin)); break;
        }
      }
    }
  }

  // The body extent: the terminal frame, or the larger silk or outline.
  if (!p.silkLevel && !p.outlineLevel) return chigen::Finish(out, -hx, -hy, hx, hy);
  double bx = 0, by = 0;
  if (p.silkLevel && p.outlineLevel) {
    // Each axis is chosen separately, so x may come from the silk and y from the outline.
    bx = p.silkX >= p.outlineX ? p.silkX : p.outlineX;
    by = p.silkY >= p.outlineY ? p.silkY : p.outlineY;
  } else {
    bx = p.silkLevel ? p.silkX : p.outlineX;
    by = p.silkLevel ? p.silkY : p.outlineY;
  }
  const double ex = p.termSpanX >= bx ? p.termSpanX : bx;
  const double ey = p.termSpanY >= by ? p.termSpanY : by;
  // Halved in millimetres as hx and hy are, so where the terminal span wins the extent equals the
  // frame exactly.
  return chigen::Finish(out, -U(ex / 2), -U(ey / 2), U(ex / 2), U(ey / 2));
}
