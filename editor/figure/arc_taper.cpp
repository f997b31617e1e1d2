// Arc-taper construction.
//
// NOTES ON THE DESIGN
// (1) One frame serves every direction of the line: "along" runs from the
//     pad centre Q away from the pad, "across" from Q towards the line's axis.
//     A horizontal or vertical line (within 100 units) takes the exact axis
//     through its start, so its points are whole numbers as they stand; a
//     slanted one the perpendicular foot of Q on the line.
// (2) The geometry is computed in doubles (squares of lengths up to ten
//     million pass the 32-bit range) and rounded where a point or length
//     becomes a record's value. The arc radius of the length mode is the
//     centre distance truncated toward zero, as the record holds whole units.
// (3) The crossing of a fill arc with the shrunk pad is chosen by the angle
//     range of the first arc of the same side: both sides' fills turn about
//     their own centre.
// (4) The line gets its arc-taper bit only once every arc is in, so a refused
//     insertion never leaves a line that claims a taper it lacks; the arcs
//     already in are deleted again.
// (5) A line of width 0 (or 1) has no fill pitch: it gets its two tangent
//     arcs and no fill.
#include "editor/figure/arc_taper.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/edit_batch_fig_run.h"
#include "core/tables/aperture_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_paint.h"

namespace {

constexpr uint32_t kOtherTaperAtStart = 0x4000000u;
constexpr uint32_t kOtherTaperAtEnd = 0x8000000u;
constexpr uint32_t kArcTaperArcStatus = 0x100000u;
constexpr uint32_t kSignalMark = 0x2000u;
constexpr int32_t kBeyondPad = 5000;       // the least taper length past the pad radius
constexpr int32_t kStepOverlap = 1000;     // fill arcs overlap by this much
constexpr int32_t kThinLine = 1000;        // at or below: the overlap is a third of the width
constexpr int kFailed = -1;

struct Pt {
  double x, y;
};

FmtXY Round(Pt p) { return FmtXY{dtol(p.x), dtol(p.y)}; }

// The frame of note (1).
struct Frame {
  Pt q, u, m;
  double s;  // distance of the axis from Q
  Pt At(double along, double across) const {
    return {q.x + along * u.x + across * m.x, q.y + along * u.y + across * m.y};
  }
};

Frame MakeFrame(int dir, FmtXY q, FmtXY padEnd, FmtXY other, FmtXY start) {
  Frame f{};
  f.q = {double(q.x), double(q.y)};
  if (dir == 0 || dir == 8) {
    f.u = {dir == 0 ? 1.0 : -1.0, 0};
    f.s = std::fabs(double(q.y) - start.y);
    f.m = {0, start.y < q.y ? -1.0 : 1.0};
  } else if (dir == 4 || dir == 12) {
    f.u = {0, dir == 4 ? 1.0 : -1.0};
    f.s = std::fabs(double(q.x) - start.x);
    f.m = {start.x < q.x ? -1.0 : 1.0, 0};
  } else {
    const double dx = double(other.x) - padEnd.x, dy = double(other.y) - padEnd.y, n = std::hypot(dx, dy);
    f.u = {dx / n, dy / n};
    const FmtXY foot = Kouten_ChokkouSen(q.x, q.y, padEnd.x, padEnd.y, other.x, other.y);
    const double ax = double(foot.x) - q.x, ay = double(foot.y) - q.y;
    f.s = std::hypot(ax, ay);
    f.m = f.s > 0 ? Pt{ax / f.s, ay / f.s} : Pt{-f.u.y, f.u.x};
  }
  return f;
}

double Angle(FmtXY c, FmtXY p) {
  const double a = std::atan2(double(p.y) - c.y, double(p.x) - c.x);
  return a < 0 ? a + kGeoTwoPi : a;
}

// The taper being built: what both sides share.
struct Taper {
  Frame f;
  int32_t r;    // pad radius
  int32_t rho;  // pad radius less half the line width
  int32_t w;    // line width
  bool byLength;
  int32_t value;  // taper length or arc radius
  int32_t pitch;  // radius step of the fill arcs
  int32_t lineNo, lgNet;
  int limit;
  ArcTaperArcs* arcs;
};

bool Add(Taper& t, FmtXY a, FmtXY b, FmtXY c, int32_t radius) {
  // Start and end so that the short way from one to the other runs
  // counter-clockwise.
  const double cross = (double(a.x) - c.x) * (double(b.y) - c.y) - (double(a.y) - c.y) * (double(b.x) - c.x);
  if (cross < 0) std::swap(a, b);
  PdlArcTaperArc(&t.arcs->arcs[t.arcs->count++], kFigKindArcCcw, a, b, c, radius, t.lineNo, t.lgNet);
  return t.arcs->count < t.limit;
}

// One side of the line (0: away from the axis, 1: beyond it). 0 when built
// (*more false once the arc limit is reached), kArcTaperOneSided when this
// side has no arc, kFailed when it cannot be built.
int FillSide(Taper& t, int side, int32_t lengthR, bool* more) {
  const double s = t.f.s, rho = t.rho;
  int32_t R = 0;
  double along = 0;
  if (t.byLength) {
    R = lengthR;
    const double o = side == 0 ? R - s : R + s;
    if (side == 0) {
      along = t.value;
    } else {
      if (o >= rho + R) return kArcTaperOneSided;
      along = dtol(std::sqrt((rho + R) * (rho + R) - o * o));
    }
  } else {
    R = t.value;
    const double o = side == 0 ? R - s : R + s;
    if (o >= rho + R) return kArcTaperOneSided;
    along = dtol(std::sqrt((rho + R) * (rho + R) - o * o));
    if (side == 0 && along < double(t.r) + kBeyondPad) return kFailed;
  }
  const double across = side == 0 ? s - R : s + R;
  const Pt cd = t.f.At(along, across);
  const FmtXY c = Round(cd);

  int64_t d = 0;
  if (s != 0) {
    const double h = std::sqrt(std::max(0.0, double(t.r) * t.r - s * s));
    d = dtol(std::sqrt((along - h) * (along - h) + double(R) * R));
  } else {
    const double a = along + t.w / 5 - t.r;
    d = dtol(std::sqrt(a * a + double(R) * R));
  }
  int64_t k = 0;
  if (t.pitch >= 1 && R + t.w < d) k = (d - R - t.w) / t.pitch + (d % t.pitch != 0 ? 1 : 0);

  // The tangent arc: from the touching point on the axis to the shrunk pad.
  const FmtXY lineSide = Round(t.f.At(along, s));
  const double toPad = rho / (double(R) + rho);
  const FmtXY padSide = Round({t.f.q.x + toPad * (cd.x - t.f.q.x), t.f.q.y + toPad * (cd.y - t.f.q.y)});
  const int32_t first = t.arcs->count;
  *more = Add(t, lineSide, padSide, c, R);
  double a0 = 0, a1 = 0;
  const bool wraps = PdlArcAngles(t.arcs->arcs[first], &a0, &a1) != 0;

  const FmtXY q = Round(t.f.q);
  for (int64_t l = 1; *more && l <= k; ++l) {
    const int32_t rl = static_cast<int32_t>(R + l * t.pitch);
    const double back = std::sqrt(double(rl) * rl - double(R) * R);
    const FmtXY onLine = Round(t.f.At(along - back, s));
    FmtXY cross[2];
    if (ArcArcCrossPointCalc(q.x, q.y, t.rho, c.x, c.y, rl, cross) <= 0) return kFailed;
    double a = Angle(c, cross[0]);
    if (wraps && a < kGeoPi) a += kGeoTwoPi;
    const FmtXY onPad = a0 <= a && a <= a1 ? cross[0] : cross[1];
    *more = Add(t, onLine, onPad, c, rl);
  }
  return 0;
}

}  // namespace

double TaperArcCenterDist(int32_t t, int32_t u, int32_t v) {
  const double dt = t, du = u, dv = v;
  return (dt * dt + du * du - dv * dv) / (dv - du) / 2;
}

QNFigRec* PdlArcTaperArc(QNFigRec* out, int16_t kind, FmtXY start, FmtXY end, FmtXY centre, int32_t radius,
                         int32_t lineNo, int32_t lgNet) {
  *out = QNFigRec{};
  out->status = kArcTaperArcStatus;
  out->kind = kind;
  out->tableNo = lineNo;
  out->length = radius;
  out->p.centre.x = centre.x, out->p.centre.y = centre.y;
  out->u.ends = {start.x, start.y, end.x, end.y};
  out->phNet = -1;
  out->lgNet = lgNet;
  out->pinNo = -1;
  return out;
}

int PdlArcAngles(const QNFigRec& arc, double* start, double* end) {
  const FmtXY c{arc.p.centre.x, arc.p.centre.y};
  *start = Angle(c, {arc.u.ends.x1, arc.u.ends.y1});
  *end = Angle(c, {arc.u.ends.x2, arc.u.ends.y2});
  if (*end >= *start) return 0;
  *end += kGeoTwoPi;
  return 1;
}

int PdlArcTaperCheck(const QNFigRec& line, const QNFigRec& pad, int32_t* padR, int* side) {
  const TszTblRec* size = pad.tableNo > 0 ? TSZ_Get_TszTblRec(TSZ_Get_TszClass(), pad.tableNo) : nullptr;
  const int32_t r = size ? std::max(TSZ_Get_OutWidthXY(size).x, 0) / 2 : 0;
  *padR = r;
  if (r == 0) return kArcTaperNoPadSize;
  if (PDL_GetLineWidth(&line) >= 2 * int64_t{r}) return kArcTaperTooWide;
  const auto& e = line.u.ends;
  const int16_t start = CirclePointCheck(pad.p.pos.x, pad.p.pos.y, r, e.x1, e.y1);
  const int16_t end = CirclePointCheck(pad.p.pos.x, pad.p.pos.y, r, e.x2, e.y2);
  if (start < 0 && end < 0) return kArcTaperNotReaching;
  if (start >= 0 && end >= 0) return kArcTaperInside;
  if (start < 0) {
    *side = kArcTaperAtEnd;
    if (line.status & (kFigTaperEnd | kOtherTaperAtEnd)) return kArcTaperDone;
    return Get_AngleCode16(e.x2, e.y2, e.x1, e.y1);
  }
  *side = kArcTaperAtStart;
  if (line.status & (kFigTaperStart | kOtherTaperAtStart)) return kArcTaperDone;
  return Get_AngleCode16(e.x1, e.y1, e.x2, e.y2);
}

int PdlArcTaperBuild(const QNFigRec& line, const QNFigRec& pad, int mode, int32_t value, int limit, int* side,
                     ArcTaperArcs* arcs, int* code, int* stage) {
  arcs->count = 0;
  int32_t r = 0;
  const int dir = PdlArcTaperCheck(line, pad, &r, side);
  if (dir < 0) {
    *code = dir, *stage = kArcTaperStageCheck;
    return dir;
  }
  const auto& e = line.u.ends;
  const FmtXY start{e.x1, e.y1}, end{e.x2, e.y2}, q{pad.p.pos.x, pad.p.pos.y};
  const FmtXY padEnd = *side == kArcTaperAtEnd ? end : start, other = *side == kArcTaperAtEnd ? start : end;
  const int32_t w = PDL_GetLineWidth(&line);
  const int32_t len = Distance_Pnt_to_Pnt(e.x1, e.y1, e.x2, e.y2);

  Taper t{};
  t.f = MakeFrame(dir, q, padEnd, other, start);
  t.r = r;
  t.rho = r - w / 2;
  t.w = w;
  t.lineNo = line.tableNo;
  t.lgNet = line.lgNet;
  t.limit = std::clamp(limit, 1, int{kArcTaperMaxArcs});
  t.arcs = arcs;
  t.value = std::max(value, 0);
  t.byLength = mode != 1;
  if (!t.byLength) {
    const double reach = double(t.rho) + t.value;
    if (t.value == 0)
      t.byLength = true;
    else if (len < dtol(std::sqrt(reach * reach - double(t.value) * t.value)) + w)
      t.byLength = true, t.value = len;
  }
  if (t.byLength) {
    if (t.value == 0) t.value = 2 * r;
    t.value = std::min(t.value, len);
  }
  // The overlap starts afresh with every taper.
  const int32_t overlap = w <= kThinLine ? w / 3 : kStepOverlap;
  t.pitch = w - overlap;

  int32_t lengthR = 0;
  if (t.byLength) {
    if (t.value < int64_t{r} + kBeyondPad) {
      *code = kFailed, *stage = kArcTaperStageGeometry;
      return kFailed;
    }
    lengthR = static_cast<int32_t>(TaperArcCenterDist(t.value, -dtol(t.f.s), t.rho));
  }
  *code = 0;
  bool more = true;
  for (int sideOfLine = 0; sideOfLine < 2 && more; ++sideOfLine) {
    const int got = FillSide(t, sideOfLine, lengthR, &more);
    if (got == kFailed || (got == kArcTaperOneSided && arcs->count == 0)) {
      arcs->count = 0;
      *code = kFailed, *stage = kArcTaperStageGeometry;
      return kFailed;
    }
    if (got == kArcTaperOneSided) {
      *code = kArcTaperOneSided;
      break;
    }
  }
  *stage = 0;
  return arcs->count - 1;
}

int PdlArcTaperInsert(ArcTaperArcs* arcs, int16_t level, ArcTaperInserted* inserted, int* stage, int* code,
                      int mark) {
  inserted->count = 0;
  auto refuse = [&] {
    *stage = kArcTaperStageInsert, *code = -2;
    return 0;
  };
  if (arcs->count < 1) return refuse();
  double lastLength = 0;
  for (int32_t i = 0; i < arcs->count; ++i) {
    QNFigRec& a = arcs->arcs[i];
    if (mark) a.status |= kSignalMark;
    double from = 0, to = 0;
    PdlArcAngles(a, &from, &to);
    lastLength = GetArcDistance(a.length, from * 180 / kGeoPi, to * 180 / kGeoPi);
  }
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (env && lastLength < ENV_GetLineLenMin(env)) return refuse();
  // Records stay where they are inserted while the taper goes in (inserting
  // appends pages, it never moves one), so the ones in are kept by address.
  QNFigRec* in[kArcTaperMaxArcs];
  DataPH* inPage[kArcTaperMaxArcs];
  for (int32_t i = 0; i < arcs->count; ++i) {
    DataPH* page = nullptr;
    QNFigRec* stored = PDL_InsertNewData(level, &arcs->arcs[i], &page);
    if (!stored) {
      // Take back what went in: the taper is all or nothing.
      for (int32_t j = 0; j < inserted->count; ++j) {
        in[j]->status |= kFigDeleted;
        FigRunDeleted(level, *in[j]);
        PdlPaintLine(inPage[j], in[j], level, 0);
      }
      inserted->count = 0;
      return refuse();
    }
    in[inserted->count] = stored, inPage[inserted->count] = page;
    inserted->at[inserted->count++] =
        PdlElement{page->pageNo, static_cast<int32_t>(stored - static_cast<QNFigRec*>(DAM_GetPageData(page)))};
    PdlPaintLine(page, stored, level, 1);
  }
  return 1;
}

int PdlArcTaperPrepare(DataPH* page, QNFigRec* line, const QNFigRec* pad, int16_t level, int* code, int* stage,
                       int mark) {
  *code = 0, *stage = 0;
  if (!line || !pad) return *code = kFailed, *stage = kArcTaperStageCheck, kFailed;
  DataPH* cls = PDL_Get_PdlClass();
  const int mode = PdlGetArcTaperMode(cls);
  const int32_t value = mode == 1 ? PdlGetArcTaperR(cls) : PdlGetArcTaperLength(cls);
  ArcTaperArcs arcs;
  int side = 0;
  if (PdlArcTaperBuild(*line, *pad, mode, value, kArcTaperMaxArcs, &side, &arcs, code, stage) < 0) return *code;
  const int built = *code;
  ArcTaperInserted inserted;
  if (!PdlArcTaperInsert(&arcs, level, &inserted, stage, code, mark)) return *code;
  line->status |= side == kArcTaperAtEnd ? kFigTaperEnd : kFigTaperStart;
  // Without a page the line is the figure form of a signal segment: its
  // string is reported by the caller, never as a figure line.
  if (page) FigRunChanged(level, *line);
  *code = built;
  return *code;
}
