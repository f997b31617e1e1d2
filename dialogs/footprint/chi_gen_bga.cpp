// BGA/PGA footprints: a grid of pins named by row letters and column numbers
// (A1 top left), vias of a via-table row in VIA mode or round pads in fill
// mode; silk and outline rectangles chamfered at pin A1's corner.
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/footprint/chi_gen_shapes.h"
#include "dialogs/zevdlg_strings.h"

namespace {

using chigen::Element;
int32_t U(double mm) { return ChiGenU(mm); }
int32_t H(int32_t k) { return ChiGenH(k); }

// 4 lines, or 5 with the top-left corner cut when the chamfer is at least one
// unit; a chamfer longer than a side is refused.
int Body(double xLen, double yLen, double chamfer, int32_t level, int32_t line, std::vector<ChiLinRec>* out) {
  const int32_t xr = U(xLen / 2), xl = -U(xLen / 2), yt = U(yLen / 2), yb = -U(yLen / 2);
  const int32_t w = xr - xl, h = yt - yb, c = U(chamfer);
  if (c > w || c > h) return zev::kStrChiChamferLong;
  if (c == 0) {
    out->push_back(chigen::BodyLine(8, xl, yb, xr, yb, w, 0, w, level, line));
    out->push_back(chigen::BodyLine(8, xr, yb, xr, yt, 0, h, h, level, line));
    out->push_back(chigen::BodyLine(8, xl, yt, xr, yt, w, 0, w, level, line));
    out->push_back(chigen::BodyLine(8, xl, yb, xl, yt, 0, h, h, level, line));
  } else {
    out->push_back(chigen::BodyLine(8, xl + c, yt, xr, yt, w - c, 0, w - c, level, line));
    out->push_back(chigen::BodyLine(8, xr, yb, xr, yt, 0, h, h, level, line));
    out->push_back(chigen::BodyLine(8, xl, yb, xr, yb, w, 0, w, level, line));
    out->push_back(chigen::BodyLine(8, xl, yb, xl, yt - c, 0, h - c, h - c, level, line));
    out->push_back(chigen::BodyLine(8, xl, yt - c, xl + c, yt, c, c, chigen::ChamferLength(c), level, line));
  }
  return 0;
}

}  // namespace

int ChiGenBga(const ChiGenParam& p, const ChiGenTables&, ChiGenPart* out) {
  *out = ChiGenPart{};
  const ChiGenBgaBlock& g = p.bga;
  const int32_t nc = g.columnCount, nr = g.rowCount;
  if (nc < 1 || nr < 1) return zev::kStrChiMissing;
  const bool fill = p.padMode != 0;
  const std::vector<Element> elements = fill ? chigen::ElementsOn(p) : std::vector<Element>{};
  // Counts and pin numbers are 16-bit in the file.
  const int64_t pins = int64_t(nc) * nr;
  if (pins > 32767 || pins * int64_t(elements.size()) > 32767) return zev::kStrChiTooManyPins;
  const std::string letters = ChiGenBgaLetters(g.skippedLetters);
  if (ChiGenBgaRowName(letters, nr - 1).empty()) return zev::kStrChiTooManyRows;

  const int32_t a = static_cast<int32_t>((nc - 1) * (g.pitchX * kUnitsPerMm));
  const int32_t b = static_cast<int32_t>((nr - 1) * (g.pitchY * kUnitsPerMm));
  const int32_t px = U(g.pitchX), py = U(g.pitchY);
  const int32_t viaNo = fill ? p.dummyViaNo : g.viaRow;
  auto cx = [&](int32_t k) { return -H(a) + k * px; };
  auto cy = [&](int32_t r) { return H(b) - r * py; };

  int16_t pin = 0;
  for (int32_t r = 0; r < nr; ++r) {
    const std::string row = ChiGenBgaRowName(letters, r);
    for (int32_t k = 0; k < nc; ++k) {
      char name[kChiPinNameBytes] = {};
      std::snprintf(name, sizeof name, "%s%d", row.c_str(), int(k + 1));
      out->vias.push_back(chigen::Via(cx(k), cy(r), viaNo, ++pin, name));
    }
  }
  if (p.silkLevel) {
    if (const int e = Body(p.silkX, p.silkY, p.silkChamfer, p.silkLevel, p.silkLine, &out->silkLines))
      return chigen::Refuse(out, e);
  }
  if (p.outlineLevel) {
    if (const int e = Body(p.outlineX, p.outlineY, p.outlineChamfer, p.outlineLevel, p.outlineLine, &out->outlineLines))
      return chigen::Refuse(out, e);
  }
  for (const Element& e : elements) {
    const int32_t radius = H(U(e.width));
    pin = 0;
    for (int32_t r = 0; r < nr; ++r) {
      for (int32_t k = 0; k < nc; ++k) {
        ChiGenPlane pl;
        pl.head = chigen::PlaneHead(0, 0, e, ++pin);
        const int32_t x = cx(k), y = cy(r);
        pl.points.push_back(chigen::PlanePoint(0x2280, x + radius, y, x + radius, y, x, y, radius, e));
        out->planes.push_back(std::move(pl));
      }
    }
  }

  // The extent: the pin grid's centres, or the larger silk or outline.
  if (!p.silkLevel && !p.outlineLevel) return chigen::Finish(out, -H(a), -H(b), H(a), H(b));
  int32_t ex = 0, ey = 0;
  if (p.silkLevel && p.outlineLevel) {
    ex = U(p.silkX >= p.outlineX ? p.silkX : p.outlineX);
    ey = U(p.silkY >= p.outlineY ? p.silkY : p.outlineY);
  } else {
    ex = U(p.silkLevel ? p.silkX : p.outlineX);
    ey = U(p.silkLevel ? p.silkY : p.outlineY);
  }
  const int32_t xe = a < ex ? ex : a, ye = b < ey ? ey : b;
  return chigen::Finish(out, -H(xe), -H(ye), H(xe), H(ye));
}
