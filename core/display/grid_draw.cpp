// The display grid and the origin marks.
//
// NOTES ON THE DESIGN
// (1) The lattice is walked in design units and each point drawn at its
//     device point. A grid is drawn only while its pitch (and, for the
//     automatic sub-grid, its step) maps to 2 pixels or more: a finer grid
//     would be a grey area, and with limits of 0 or a pitch of 0 the walk
//     would never end.
#include "core/display/grid_draw.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/lines.h"
#include "core/base/grid/grid.h"
#include "core/base/grid/grid_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/display/draw_tools.h"
#include "core/tables/system_table.h"

namespace {

constexpr uint32_t kGridGrey = 0xC0C0C0;

// Draws single grid points on the borrowed display context. The colour flag decides the shape, and
// the printer flag only picks the square's size when colour is off.
struct GridDc {
  DisplaySC* sc;
  bool colour;
  bool printer;

  // Lattice positions are 64-bit sums of origin and index times pitch, so they are clamped here
  // before being narrowed to the 32-bit arguments of the transform.
  FmtXY Dev(int64_t x, int64_t y) const {
    return DSP_LPtoDPz(sc, static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                       static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
  }
  void Pixel(FmtXY d) const { sc->dc->SetPixel(d.x, d.y, kGridGrey); }
  void Square(FmtXY d, int s) const {
    plat::Dc* dc = sc->dc;
    const int prevPen = dc->SelectStockObject(plat::BLACK_PEN);
    const int prevBrush = dc->SelectStockObject(plat::BLACK_BRUSH);
    // Subtracting s / 2 and then adding s keeps the side exactly s for odd sizes: s = 5 spans d -
    // 2 to d + 3.
    dc->Rectangle(d.x - s / 2, d.y - s / 2, d.x - s / 2 + s, d.y - s / 2 + s);
    if (prevPen >= 0) dc->SelectStockObject(prevPen);
    if (prevBrush >= 0) dc->SelectStockObject(prevBrush);
  }
  // LineTo leaves out its end point, so each arm covers three pixels, d - 1 to d + 1. The arms use
  // whatever pen is selected, so the drawing tool must be chosen first.
  void Cross(FmtXY d) const {
    sc->dc->MoveTo(d.x, d.y - 1);
    sc->dc->LineTo(d.x, d.y + 2);
    sc->dc->MoveTo(d.x - 1, d.y);
    sc->dc->LineTo(d.x + 2, d.y);
  }
  // A point of the given sizes: grey pixel or cross on colour, square on mono.
  void Mark(FmtXY d, bool cross, int printSize, int plainSize) const {
    if (colour)
      cross ? Cross(d) : Pixel(d);
    else
      Square(d, printer ? printSize : plainSize);
  }
};

// The edges count as inside; y1 is the upper bound and y2 the lower one.
bool Inside(const DisplaySC* sc, int64_t x, int64_t y) {
  return sc->x1 <= x && x <= sc->x2 && sc->y2 <= y && y <= sc->y1;
}

// Pixels of a design distance (the larger axis).
int32_t Pixels(const DisplaySC* sc, int32_t x, int32_t y) {
  const FmtXY d = DSP_LWtoDWz(sc, x, y);
  // Taking the smaller magnitude makes a limit hold on both axes: (6, -1) gives 1.
  return std::min(std::abs(d.x), std::abs(d.y));
}

}  // namespace

int GRD_DrawGrid(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds, int printer) {
  const GrdObject* obj = SYS_GetGridBlock(ctx);
  if (!obj || !sc) return 1;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!env || !ENV_GetGridVisible(env)) return 1;
  const FmtXY origin = GRD_GetCurrentGenten(obj);
  const FmtXY pitch = GRD_GetCurrentDspPitch(obj);
  // This test must come before the range step, which divides by the pitch.
  if (pitch.x <= 0 || pitch.y <= 0 || Pixels(sc, pitch.x, pitch.y) < 2) return 1;
  FmtXY sub[8];
  const int s = std::max(GRD_GetCurrentDspSubPoints(obj, sub), 0);
  const bool automatic = GRD_GetCurrentDspAutoSub(obj) != 0;

  int32_t box[4];
  GRD_Conv2LogicalRect(obj, box, sc->x1, sc->y1, sc->x2, sc->y2);
  auto range = [](int32_t a, int32_t b, int32_t p, int64_t* lo, int64_t* hi) {
    // The corners may come in either order. The extra index at each end covers rounding, and
    // Inside later drops the surplus: -100 and 300 at pitch 100 give -2 to 4.
    const int64_t c1 = dtol(static_cast<double>(a) / p), c2 = dtol(static_cast<double>(b) / p);
    *lo = std::min(c1, c2) - 1;
    *hi = std::max(c1, c2) + 1;
  };
  int64_t col0, col1, row0, row1;
  range(box[0], box[2], pitch.x, &col0, &col1);
  range(box[1], box[3], pitch.y, &row0, &row1);

  const FmtXY scaled = DSP_LDzoom(sc, pitch.x, pitch.y);
  if (GRD_GetDspMainGrdLimit() * 100000 > scaled.x || GRD_GetDspMainGrdLimit() * 100000 > scaled.y) return 1;
  // Level 2 allows sub-points, while level 1 leaves the main points alone.
  int level = 2;
  if (automatic && s > 0) {
    const FmtXY z = DSP_LDzoom(sc, sub[0].x, sub[0].y);
    if (GRD_GetDspSubGrdLimit() * 100000 > z.x || GRD_GetDspSubGrdLimit() * 100000 > z.y) level = 1;
    if (sub[0].x <= 0 || sub[0].y <= 0 || Pixels(sc, sub[0].x, sub[0].y) < 2) level = 1;
  } else {
    // Offsets lying on an axis are passed over when measuring the spacing; if no other offset
    // exists, level stays 2.
    const FmtXY* first = std::find_if(sub, sub + s, [](FmtXY p) { return p.x != 0 && p.y != 0; });
    if (first != sub + s) {
      const FmtXY z = DSP_LDzoom(sc, first->x, first->y);
      if (GRD_GetDspSubGrdLimit() * 100000 > z.x || GRD_GetDspSubGrdLimit() * 100000 > z.y) level = 1;
    }
  }

  const GridDc g{sc, sc->colourFlag != 0, printer != 0};
  auto eachMain = [&](auto fn) {
    for (int64_t j = row0; j <= row1; ++j)
      for (int64_t i = col0; i <= col1; ++i) {
        const int64_t x = origin.x + i * pitch.x, y = origin.y + j * pitch.y;
        if (Inside(sc, x, y)) fn(x, y);
      }
  };
  // Pixels and stock-object squares need no selected tool, so this path returns with the draw
  // state untouched.
  if (level == 1) {
    eachMain([&](int64_t x, int64_t y) { g.Mark(g.Dev(x, y), false, 5, 1); });
    return 1;
  }
  ds->dataCode = 2;
  DDM_SelectDrawingTool(ctx, ctx, sc, ds, nullptr);
  if (!automatic) {
    eachMain([&](int64_t x, int64_t y) { g.Mark(g.Dev(x, y), s > 0, 10, 2); });
    eachMain([&](int64_t x, int64_t y) {
      for (int k = 0; k < s; ++k)
        if (Inside(sc, x + sub[k].x, y + sub[k].y)) g.Mark(g.Dev(x + sub[k].x, y + sub[k].y), false, 7, 1);
    });
  } else if (s > 0) {
    eachMain([&](int64_t x, int64_t y) {
      g.Mark(g.Dev(x, y), true, 10, 2);
      // The cell is half open, so the next main point belongs to its own cell: pitch 100 with step
      // 25 visits 0, 25, 50 and 75 on each axis.
      for (int64_t yy = y; yy < y + pitch.y; yy += sub[0].y)
        for (int64_t xx = x; xx < x + pitch.x; xx += sub[0].x)
          if (Inside(sc, xx, yy)) g.Mark(g.Dev(xx, yy), false, 5, 1);
    });
  } else {
    eachMain([&](int64_t x, int64_t y) { g.Mark(g.Dev(x, y), false, 10, 2); });
  }
  return 1;
}

int GRD_DrawGenten(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds) {
  GrdObject* obj = SYS_GetGridBlock(ctx);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!obj || !sc || !sc->colourFlag || !env || !ENV_GetGentenVisible(env)) return 1;
  int w = 0, h = 0;
  sc->dc->GetTextMetrics(&w, &h);
  ds->dataCode = 1;
  DDM_SelectDrawingTool(ctx, ctx, sc, ds, nullptr);
  for (int n = 0; n < 8; ++n) {
    const FmtXY o = GRD_GetGenten(obj, n);
    const FmtXY p = DSP_LPtoDPz(sc, o.x, o.y);
    // Three strokes leave the origin point, the two short ones 45 degrees either side of the long
    // one, forming an arrow with its tip there. Each origin turns it 45 degrees further: n = 2
    // gives 225, 315 and 270.
    for (auto [len, angle] : {std::pair{10, 135}, std::pair{10, 225}, std::pair{20, 180}}) {
      const FmtXY q = XYDistAngle(p.x, p.y, len, n * 45 + angle);
      sc->dc->MoveTo(p.x, p.y);
      sc->dc->LineTo(q.x, q.y);
    }
    // The letter, A to H by index, sits on the shaft's line, 4 units past its end.
    const FmtXY t = XYDistAngle(p.x, p.y, 24, n * 45 + 180);
    const plat::Point dev = sc->dc->LPtoDP(plat::Point{t.x - w / 2, t.y + h / 2});
    sc->dc->ExtTextOut(dev.x, dev.y, 0, nullptr, std::string(1, static_cast<char>('A' + n)));
  }
  return 1;
}
