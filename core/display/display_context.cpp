// The display context and its transforms.
//
// NOTES ON THE DESIGN
// (1) The device context is mapped so that one logical unit is one pixel,
//     (0, 0) the middle of the client area and y grows upwards; the "device"
//     points of the transforms are those logical pixels.
// (2) A context is refused when its mapping would divide by zero or the view
//     has no area: every transform divides by the units per pixel and the
//     zoom, and a client area under 2 pixels has no middle.
// (3) The transforms read only the record (keeping zoom / units in it): they
//     run for every vertex drawn.
#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_lookup.h"
#include "core/display/display_context.h"

#include "core/display/transform_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/system_table.h"

DisplaySC* DSP_GetDisplaySC(plat::Hwnd window, plat::Dc* dc, const ViewWndState* view) {
  ViewPort* port = VPT_Find(window);
  if (!view && port) view = port->State();
  if (!view) return nullptr;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const double zoom = env ? ENV_GetZoom(env) : 0.0;
  if (view->unitsPerPixel <= 0 || view->unitsPerPixelY <= 0 || !(zoom > 0.0)) return nullptr;
  const plat::Rect client = port ? port->ClientRect() : plat::Rect{0, 0, view->clientWidth, view->clientHeight};
  const int w = client.right, h = client.bottom;
  if (w < 2 || h < 2) return nullptr;

  auto* sc = static_cast<DisplaySC*>(MemAlloc(window, sizeof(DisplaySC), "GetDisplaySC"));
  if (!sc) return nullptr;
  DSP_TransformSC(window, view, sc);
  if (dc) {
    sc->callerOwned = 1;
  } else {
    dc = port ? port->AcquireDc() : nullptr;
    if (!dc) {
      MemFree(window, sc, "GetDisplaySC");
      return nullptr;
    }
    sc->window = window;
  }
  sc->dc = dc;
  sc->paletteFlag = 1;
  DSP_PrepareDc(dc, w, h);
  return sc;
}

void DSP_PrepareDc(plat::Dc* dc, int w, int h) {
  DSP_MapCentred(dc, w, h);
  DSP_SelectDesignPalette(dc);
  dc->SelectStockObject(plat::WHITE_PEN);
  dc->SetROP2(plat::R2_MERGEPEN);
  dc->SetBkMode(plat::TRANSPARENT);
}

void DSP_MapCentred(plat::Dc* dc, int w, int h) {
  dc->SetMapMode(plat::MM_ISOTROPIC);
  dc->SetWindowExtEx(w / 2, (-h) / 2);
  dc->SetViewportExtEx(w / 2, h / 2);
  dc->SetViewportOrgEx(w / 2, h / 2);
}

void DSP_SelectDesignPalette(plat::Dc* dc) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (const SysLogPalette* pal = env ? SYS_GetPalette(env->paletteToken) : nullptr) {
    dc->SelectPalette(reinterpret_cast<const plat::PaletteEntry*>(pal->entries), pal->count);
    dc->RealizePalette();
  }
}

int DSP_ReleaseSC(plat::Hwnd window, DisplaySC* sc) {
  if (!sc) return 0;
  if (!sc->callerOwned && sc->dc) {
    if (ViewPort* port = VPT_Find(sc->window ? sc->window : window)) port->ReleaseDc(sc->dc);
  }
  return MemFree(window, sc, "GetDisplaySC") ? 1 : 0;
}

// ---- Transforms ------------------------------------------------------------------

namespace {

// dtol's rounding (halves away from zero, saturating), here in line: every
// point drawn goes through it twice.
inline int32_t Round(double v) {
  if (!(v == v)) return 0;
  const double r = v >= 0 ? v + 0.5 : v - 0.5;
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

// Round(d * zoom / units) without the division on nearly every point: d
// times the kept zoom / units differs from the divided value by a few units
// in the last place, so the two round alike unless the value lies within
// that of a rounding edge (a half); there, and for values near the 32-bit
// limits, the division decides.
inline int32_t Scaled(double d, double scale, double zoom, int32_t units) {
  constexpr double kEdge = 1.0 / 1024;
  // Taken on the magnitude, without a branch on the sign (random from
  // point to point).
  const double v = d * scale;
  const double r = std::fabs(v) + 0.5;
  if (r < 2e9) {
    const auto k = static_cast<int32_t>(r);
    const double f = r - k;
    if (f > kEdge && f < 1 - kEdge) return v < 0 ? -k : k;
  }
  return Round(d * zoom / units);
}

void KeepScale(const DisplaySC* sc) {
  if (sc->scaleZoom == sc->zoom && sc->scaleUnitsX == sc->unitsX && sc->scaleUnitsY == sc->unitsY) return;
  sc->lastValid = 0;
  sc->scaleZoom = sc->zoom;
  sc->scaleUnitsX = sc->unitsX;
  sc->scaleUnitsY = sc->unitsY;
  sc->scaleX = sc->zoom / sc->unitsX;
  sc->scaleY = sc->zoom / sc->unitsY;
}

}  // namespace

FmtXY DSP_LPtoDPz(const DisplaySC* sc, int32_t x, int32_t y) {
  // Taken in real numbers: a point far across the work area from the centre
  // must land far off the device on its own side (the rounding saturates),
  // never wrap round to the other side of the view.
  const double dx = static_cast<double>(x) - sc->centreX;
  const double dy = static_cast<double>(y) - sc->centreY;
  if (sc->viewMode < 0 || sc->viewMode > 2) return FmtXY{x, y};
  KeepScale(sc);
  if (sc->lastValid && x == sc->lastX && y == sc->lastY && sc->centreX == sc->lastCentreX &&
      sc->centreY == sc->lastCentreY && sc->viewMode == sc->lastViewMode)
    return sc->lastPoint;
  const double sx = sc->viewMode == 1 ? -dx : dx, sy = sc->viewMode == 2 ? -dy : dy;
  const FmtXY p{Scaled(sx, sc->scaleX, sc->zoom, sc->unitsX), Scaled(sy, sc->scaleY, sc->zoom, sc->unitsY)};
  sc->lastValid = 1, sc->lastX = x, sc->lastY = y, sc->lastCentreX = sc->centreX, sc->lastCentreY = sc->centreY;
  sc->lastViewMode = sc->viewMode, sc->lastPoint = p;
  return p;
}

FmtXY DSP_DPtoLPz(const DisplaySC* sc, int32_t x, int32_t y) {
  const int32_t ox = dtol(x / sc->zoom * sc->unitsX), oy = dtol(y / sc->zoom * sc->unitsY);
  switch (sc->viewMode) {
    case 0: return FmtXY{sc->centreX + ox, sc->centreY + oy};
    case 1: return FmtXY{sc->centreX - ox, sc->centreY + oy};
    case 2: return FmtXY{sc->centreX + ox, sc->centreY - oy};
    default: return FmtXY{x, y};
  }
}

DspRect DSP_LRtoDRz(const DisplaySC* sc, DspRect r) {
  FmtXY a = DSP_LPtoDPz(sc, r.x1, r.y1), b = DSP_LPtoDPz(sc, r.x2, r.y2);
  return DspRect{a.x, a.y, b.x, b.y};
}

DspRect DSP_DRtoLRz(const DisplaySC* sc, DspRect r) {
  FmtXY a = DSP_DPtoLPz(sc, r.x1, r.y1), b = DSP_DPtoLPz(sc, r.x2, r.y2);
  return DspRect{a.x, a.y, b.x, b.y};
}

FmtXY DSP_LWtoDWz(const DisplaySC* sc, int32_t w, int32_t h) {
  return FmtXY{dtol(w * sc->zoom / sc->unitsX), dtol(h * sc->zoom / sc->unitsY)};
}

FmtXY DSP_LDtoDDz(const DisplaySC* sc, int32_t dx, int32_t dy) { return DSP_LWtoDWz(sc, dx, dy); }

FmtXY DSP_DWtoLWz(const DisplaySC* sc, int32_t w, int32_t h) {
  return FmtXY{dtol(w / sc->zoom * sc->unitsX), dtol(h / sc->zoom * sc->unitsY)};
}

FmtXY DSP_DDtoLDz(const DisplaySC* sc, int32_t dx, int32_t dy) { return DSP_DWtoLWz(sc, dx, dy); }

FmtXY DSP_LDzoom(const DisplaySC* sc, int32_t a, int32_t b) { return FmtXY{dtol(a * sc->zoom), dtol(b * sc->zoom)}; }

FmtXY DSP_ToInchW(int32_t a, int32_t b) {
  // In 64 bits and saturated: a value near the 32-bit limit must not wrap.
  auto conv = [](int32_t v) {
    const int64_t r = (static_cast<int64_t>(v) + 5) / 10 * 254;
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
  };
  return FmtXY{conv(a), conv(b)};
}

int DSP_PtInRect(DspRect r, int32_t x, int32_t y) {
  return r.x1 <= x && x <= r.x2 && r.y2 <= y && y <= r.y1 ? 1 : 0;
}

// ---- Drawing ------------------------------------------------------------------------

int DSP_MoveToEx(DisplaySC* sc, int32_t x, int32_t y, FmtXY* previous) {
  if (previous) *previous = FmtXY{sc->dc->State().x, sc->dc->State().y};
  FmtXY d = DSP_LPtoDPz(sc, x, y);
  return sc->dc->MoveTo(d.x, d.y) ? 1 : 0;
}

int DSP_LineTo(DisplaySC* sc, int32_t x, int32_t y) {
  FmtXY d = DSP_LPtoDPz(sc, x, y);
  return sc->dc->LineTo(d.x, d.y) ? 1 : 0;
}

plat::ColorRef DSP_SetPixel(DisplaySC* sc, int32_t x, int32_t y, plat::ColorRef colour) {
  FmtXY d = DSP_LPtoDPz(sc, x, y);
  return sc->dc->SetPixel(d.x, d.y, colour);
}

int DSP_Polygon(DisplaySC* sc, const FmtXY* points, int count) {
  if (count <= 0 || !points) return 0;
  auto* dev = static_cast<plat::Point*>(MemAlloc(nullptr, sizeof(plat::Point) * static_cast<size_t>(count), ""));
  if (!dev) return 0;
  for (int i = 0; i < count; ++i) {
    FmtXY d = DSP_LPtoDPz(sc, points[i].x, points[i].y);
    dev[i] = plat::Point{d.x, d.y};
  }
  int r = sc->dc->Polygon(dev, count) ? 1 : 0;
  MemFree(nullptr, dev, "");
  return r;
}

int DSP_Rectangle(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DspRect d = DSP_LRtoDRz(sc, DspRect{x1, y1, x2, y2});
  return sc->dc->Rectangle(d.x1, d.y1, d.x2, d.y2) ? 1 : 0;
}

int DSP_Ellipse(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DspRect d = DSP_LRtoDRz(sc, DspRect{x1, y1, x2, y2});
  return sc->dc->Ellipse(d.x1, d.y1, d.x2, d.y2) ? 1 : 0;
}

namespace {

// Steps 1-4 of the arc: 1 when the arc was settled as a line (result in
// *line_result), 0 to go on with the arc call.
bool ArcAsLine(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
               int32_t ey, const DspRect& box, FmtXY s, FmtXY e, bool equalIsLine, int* line_result) {
  auto line = [&] {
    sc->dc->MoveTo(s.x, s.y);
    *line_result = sc->dc->LineTo(e.x, e.y) ? 1 : 0;
    return true;
  };
  if (std::abs(static_cast<int64_t>(box.x2) + 1 - box.x1) < 4) return line();
  if (equalIsLine && s.x == e.x && s.y == e.y) return line();
  if (std::abs(s.x - e.x) <= 1 && std::abs(s.y - e.y) <= 1) {
    const int32_t mx = x1 + (x2 - x1) / 2, my = y2 + (y1 - y2) / 2;
    double a1 = std::atan2(static_cast<double>(sy) - my, static_cast<double>(sx) - mx);
    double a2 = std::atan2(static_cast<double>(ey) - my, static_cast<double>(ex) - mx);
    if (a1 < 0) a1 += 2 * kGeoPi;
    if (a2 < 0) a2 += 2 * kGeoPi;
    if (a2 < a1) a2 += 2 * kGeoPi;
    if (a2 - a1 < kGeoPi) return line();
  }
  return false;
}

// The arc's box and radial points on the device; true (result in *r) when
// the arc was settled as a line instead.
bool MapArcOrLine(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
                  int32_t ey, bool equalIsLine, DspRect* b, FmtXY* s, FmtXY* e, int* r) {
  *b = DSP_LRtoDRz(sc, DspRect{x1, y1, x2, y2});
  *s = DSP_LPtoDPz(sc, sx, sy);
  *e = DSP_LPtoDPz(sc, ex, ey);
  return !(sx == ex && sy == ey) && ArcAsLine(sc, x1, y1, x2, y2, sx, sy, ex, ey, *b, *s, *e, equalIsLine, r);
}

// The device box of an arc as the device context takes it: its right and
// bottom edges are left out, so the box reaches one unit past the arc's
// rightmost and lowest points, wherever the view's mirroring put them.
DspRect ExclusiveBox(const DspRect& b) {
  return DspRect{std::min(b.x1, b.x2), std::max(b.y1, b.y2), std::max(b.x1, b.x2) + 1, std::min(b.y1, b.y2) - 1};
}

}  // namespace

int DSP_Arc(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
            int32_t ey) {
  DspRect b;
  FmtXY s, e;
  int r = 0;
  if (MapArcOrLine(sc, x1, y1, x2, y2, sx, sy, ex, ey, false, &b, &s, &e, &r)) return r;
  b = ExclusiveBox(b);
  if (!sc->dc->Arc(b.x1, b.y1, b.x2, b.y2, s.x, s.y, e.x, e.y)) return 0;
  return sc->dc->MoveTo(e.x, e.y) ? 1 : 0;
}

int DSP_ArcTo(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex,
              int32_t ey) {
  DspRect b;
  FmtXY s, e;
  int r = 0;
  if (MapArcOrLine(sc, x1, y1, x2, y2, sx, sy, ex, ey, true, &b, &s, &e, &r)) return r;
  b = ExclusiveBox(b);
  return sc->dc->ArcTo(b.x1, b.y1, b.x2, b.y2, s.x, s.y, e.x, e.y) ? 1 : 0;
}

int DSP_AngleArc(DisplaySC* sc, int32_t x, int32_t y, int32_t r, float start, float sweep) {
  const FmtXY c = DSP_LPtoDPz(sc, x, y);
  const FmtXY dr = DSP_LWtoDWz(sc, r, r);
  return sc->dc->AngleArc(c.x, c.y, static_cast<uint32_t>(std::abs(dr.x)), start, sweep) ? 1 : 0;
}

plat::GdiObject DSP_CreatePen(DisplaySC* sc, unsigned style, int32_t width, plat::ColorRef colour) {
  return plat::CreatePen(style, DSP_LWtoDWz(sc, width, width).x, colour);
}

plat::GdiObject DSP_ExtCreatePen(DisplaySC* sc, unsigned style, int32_t width, const plat::LogBrush& brush,
                                 int count, const uint32_t* styles) {
  const int32_t w = DSP_LWtoDWz(sc, width, width).x;
  if (w < 2) return plat::ExtCreatePen(style, 1, brush, count, styles);
  return plat::ExtCreatePen(style | plat::PS_GEOMETRIC, w, brush, count, styles);
}
