// Plane regions and plane outlines.
//
// NOTES ON THE DESIGN
// (1) A contour becomes a polygon region (winding rule inside it) and the
//     contours are combined by exclusive-or, so an island is a hole and two
//     overlapping islands fill their common part again.
// (2) On the screen each contour is first clipped, in design units, to the
//     display area grown by a few pixels: at high zoom a plane's far corners
//     lie beyond what device coordinates hold. Clipping before the
//     exclusive-or gives the same result inside the area.
#include "core/display/plane_draw.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/geometry/arc_chords.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "core/display/line_draw.h"

namespace {

constexpr int kListStart = 32;

FmtXY ToDevice(DisplaySC* sc, FmtXY p) { return sc ? DSP_LPtoDPz(sc, p.x, p.y) : p; }

// Sutherland-Hodgman clipping of a closed polygon to a rectangle.
std::vector<FmtXY> ClipToRect(const std::vector<FmtXY>& in, int64_t left, int64_t bottom, int64_t right,
                              int64_t top) {
  std::vector<FmtXY> pts = in;
  auto clipEdge = [&](auto inside, auto cut) {
    std::vector<FmtXY> out;
    for (size_t i = 0; i < pts.size(); ++i) {
      const FmtXY a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i];
      const bool ia = inside(a), ib = inside(b);
      if (ib) {
        if (!ia) out.push_back(cut(a, b));
        out.push_back(b);
      } else if (ia) {
        out.push_back(cut(a, b));
      }
    }
    pts = std::move(out);
  };
  auto atX = [](FmtXY a, FmtXY b, int64_t x) {
    const double t = static_cast<double>(x - a.x) / (static_cast<double>(b.x) - a.x);
    return FmtXY{static_cast<int32_t>(x), dtol(a.y + t * (static_cast<double>(b.y) - a.y))};
  };
  auto atY = [](FmtXY a, FmtXY b, int64_t y) {
    const double t = static_cast<double>(y - a.y) / (static_cast<double>(b.y) - a.y);
    return FmtXY{dtol(a.x + t * (static_cast<double>(b.x) - a.x)), static_cast<int32_t>(y)};
  };
  clipEdge([&](FmtXY p) { return p.x >= left; }, [&](FmtXY a, FmtXY b) { return atX(a, b, left); });
  if (!pts.empty()) clipEdge([&](FmtXY p) { return p.x <= right; }, [&](FmtXY a, FmtXY b) { return atX(a, b, right); });
  if (!pts.empty()) clipEdge([&](FmtXY p) { return p.y >= bottom; }, [&](FmtXY a, FmtXY b) { return atY(a, b, bottom); });
  if (!pts.empty()) clipEdge([&](FmtXY p) { return p.y <= top; }, [&](FmtXY a, FmtXY b) { return atY(a, b, top); });
  return pts;
}

// The region of one contour of design points: clipped to the context's
// display area (grown by 4 pixels) and turned into device points; as given
// without a context. 0 when nothing is left.
plat::GdiObject ContourRegion(DisplaySC* sc, const FmtXY* list) {
  if (!list || list[0].x < 1) return 0;
  std::vector<FmtXY> pts(list + 1, list + 1 + list[0].x);
  if (sc) {
    const FmtXY m = DSP_DWtoLWz(sc, 4, 4);
    pts = ClipToRect(pts, int64_t{sc->x1} - m.x, int64_t{sc->y2} - m.y, int64_t{sc->x2} + m.x, int64_t{sc->y1} + m.y);
  }
  if (pts.size() < 3) return plat::CreateRectRgn(0, 0, 0, 0);
  std::vector<plat::Point> dev;
  dev.reserve(pts.size());
  for (FmtXY p : pts) {
    const FmtXY d = ToDevice(sc, p);
    dev.push_back(plat::Point{d.x, d.y});
  }
  return plat::CreatePolygonRgn(dev.data(), static_cast<int>(dev.size()), plat::WINDING);
}

// Combines a contour into the plane region: the first becomes it.
void Combine(plat::GdiObject* region, plat::GdiObject contour) {
  if (!contour) return;
  if (!*region) {
    *region = contour;
    return;
  }
  plat::CombineRgn(*region, *region, contour, plat::RGN_XOR);
  plat::DeleteObject(contour);
}

// The walk over a plane page shared by the region and the drawing: calls
// side(kind, from, to, centre, radius) for every side, start(point) at each
// first vertex and close() after each contour's closing side. 'place' maps
// a record point (with its contour's offset) to the point used.
template <typename Place, typename Side, typename Start, typename Close>
void WalkPlane(const DataPH* page, bool mirror, Place place, Side side, Start start, Close close) {
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(page));
  const int32_t n = FigPageRecordCount(page, sizeof(PzbRec));
  int32_t ox = 0, oy = 0, radius = 0;
  FmtXY a{0, 0}, b{0, 0}, c{0, 0};
  int prev = 0;
  bool open = false;
  auto closeContour = [&] {
    if (!open) return;
    side(prev, a, b, c, radius);
    close();
    open = false;
  };
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t kind = r[i].head.kind;
    if (kind == kPzbOutlineHead || kind == kPzbIslandHead) {
      closeContour();
      ox = r[i].head.ox;
      oy = r[i].head.oy;
      ++i;  // the record after a head is not a point
      continue;
    }
    const PzbPoint& p = r[i].pt;
    int k = kind;
    if (mirror && (k == kPzbArcCw || k == kPzbArcCcw)) k = k == kPzbArcCw ? kPzbArcCcw : kPzbArcCw;
    if (k == kPzbStartPoint) {
      a = b = place(p.x, p.y, ox, oy);
      open = true;
      start(a);
    } else if (k == kPzbPoint) {
      const FmtXY q = place(p.x, p.y, ox, oy);
      side(prev, a, q, c, radius);
      a = q;
    } else if (k == kPzbArcCw || k == kPzbArcCcw) {
      c = place(p.x, p.y, ox, oy);
      radius = p.length;
    }
    prev = k;
  }
  closeContour();
}

int PlaneOutline(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DataPH* page,
                 PlaceFlags placeWord, int32_t pox, int32_t poy, bool paint) {
  if (!sc || !ds || !page) return 1;
  const bool fill = !ds->highlight;
  FmtXY* list = nullptr;
  plat::GdiObject region = 0;
  auto place = [&](int32_t x, int32_t y, int32_t ox, int32_t oy) {
    const FmtXY p{static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(ox)),
                  static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(oy))};
    return DDM_PlacePoint(p.x, p.y, placeWord, pox, poy);
  };
  auto side = [&](int kind, FmtXY from, FmtXY to, FmtXY c, int32_t r) {
    DDM_DrawPlaneSide(ctx, owner, sc, ds, kind, from, to, c, r);
    if (fill) list = PzbRgnAddSegment(list, nullptr, kind, from, to, c, r);
  };
  auto start = [&](FmtXY p) {
    // Hatch and pattern brushes line up with the plane.
    const FmtXY d = DSP_LPtoDPz(sc, p.x, p.y);
    const plat::Point dev = sc->dc->LPtoDP(plat::Point{d.x, d.y});
    sc->dc->SetBrushOrgEx(dev.x % 8, dev.y % 8);
  };
  auto close = [&] {
    if (!fill) return;
    Combine(&region, ContourRegion(sc, list));
    if (list) list[0].x = 0;
  };
  WalkPlane(page, DDM_PlaceMirrors(placeWord), place, side, start, close);
  if (list) MemFree(nullptr, list, "PzbRgn");
  if (region) {
    // The display area, one pixel larger all round: its edge rows belong to it.
    const FmtXY a = DSP_LPtoDPz(sc, sc->x1, sc->y1), b = DSP_LPtoDPz(sc, sc->x2, sc->y2);
    const int32_t l = std::min(a.x, b.x) - 1, r = std::max(a.x, b.x) + 1;
    const int32_t lo = std::min(a.y, b.y) - 1, hi = std::max(a.y, b.y) + 1;
    const plat::Point corners[4] = {{l, hi}, {r, hi}, {r, lo}, {l, lo}};
    const plat::GdiObject area = plat::CreatePolygonRgn(corners, 4, plat::WINDING);
    plat::CombineRgn(region, region, area, plat::RGN_AND);
    if (paint)
      sc->dc->PaintRgn(region);
    else
      sc->dc->FillRgn(region, ds->extraObject);
    plat::DeleteObject(area);
    plat::DeleteObject(region);
  }
  return 1;
}

}  // namespace

FmtXY* PzbRgnAddPoints(DisplaySC* sc, FmtXY* list, const FmtXY* points, int n) {
  if (!list) {
    list = static_cast<FmtXY*>(MemAlloc(nullptr, sizeof(FmtXY) * (kListStart + 1), "PzbRgn"));
    if (!list) return nullptr;
    list[0] = FmtXY{0, kListStart};
  }
  if (n <= 0) return list;
  int32_t cap = list[0].y;
  while (list[0].x + n > cap) cap *= 2;
  if (cap != list[0].y) {
    auto* grown = static_cast<FmtXY*>(MemReAlloc(nullptr, list, sizeof(FmtXY) * (static_cast<size_t>(cap) + 1), "PzbRgn"));
    if (!grown) return list;
    list = grown;
    list[0].y = cap;
  }
  for (int i = 0; i < n; ++i) list[1 + list[0].x + i] = ToDevice(sc, points[i]);
  list[0].x += n;
  return list;
}

FmtXY* PzbRgnAddSegment(FmtXY* list, DisplaySC* sc, int kind, FmtXY from, FmtXY to, FmtXY centre, int32_t radius) {
  if (kind == kPzbStartPoint || kind == kPzbPoint) return PzbRgnAddPoints(sc, list, &from, 1);
  if (kind != kPzbArcCw && kind != kPzbArcCcw) return list ? list : PzbRgnAddPoints(sc, nullptr, nullptr, 0);
  int count = 0;
  FmtXY* pieces = ArcToPiece(kind, centre.x, centre.y, from.x, from.y, to.x, to.y, radius, 0, &count);
  if (!pieces) return list;
  // The end point belongs to the next side.
  int n = count;
  if (n > 1 && pieces[n - 1].x == to.x && pieces[n - 1].y == to.y) --n;
  list = PzbRgnAddPoints(sc, list, pieces, n);
  MemFree(nullptr, pieces, "ArcToPiece");
  return list;
}

plat::GdiObject PZB_CreateRegion(DisplaySC* sc, const DataPH* page) {
  if (!page) return 0;
  FmtXY* list = nullptr;
  plat::GdiObject region = 0;
  auto place = [](int32_t x, int32_t y, int32_t ox, int32_t oy) {
    return FmtXY{static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(ox)),
                 static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(oy))};
  };
  auto side = [&](int kind, FmtXY from, FmtXY to, FmtXY c, int32_t r) {
    list = PzbRgnAddSegment(list, nullptr, kind, from, to, c, r);
  };
  auto close = [&] {
    Combine(&region, ContourRegion(sc, list));
    if (list) list[0].x = 0;
  };
  WalkPlane(page, false, place, side, [](FmtXY) {}, close);
  if (list) MemFree(nullptr, list, "PzbRgn");
  return region;
}

int DDM_DrawPlaneOutline(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DataPH* page,
                         PlaceFlags place, int32_t ox, int32_t oy) {
  return PlaneOutline(ctx, owner, sc, ds, page, place, ox, oy, false);
}

int DDM_PaintPlaneOutline(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DataPH* page,
                          PlaceFlags place, int32_t ox, int32_t oy) {
  return PlaneOutline(ctx, owner, sc, ds, page, place, ox, oy, true);
}

int DDM_DrawPlaneSide(DDMContext* ctx, DDMContext*, DisplaySC* sc, DrawState* ds, int kind, FmtXY from, FmtXY to,
                      FmtXY c, int32_t r) {
  const int thin = ds->geometricPen, shape = ds->lineEndShape;
  const int32_t w = ds->halfWidth;
  if (kind == kPzbStartPoint || kind == kPzbPoint)
    DDM_DrawOneLine(ctx, sc, thin, kDrawLine, 3, shape, w, from.x, from.y, to.x, to.y, 0, 0, 0);
  else if (kind == kPzbArcCcw)
    DDM_DrawOneLine(ctx, sc, thin, kDrawArcCcw, 3, shape, w, from.x, from.y, to.x, to.y, c.x, c.y, r);
  else if (kind == kPzbArcCw)
    DDM_DrawOneLine(ctx, sc, thin, kDrawArcCw, 3, shape, w, to.x, to.y, from.x, from.y, c.x, c.y, r);
  return 1;
}
