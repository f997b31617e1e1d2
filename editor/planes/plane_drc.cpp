// The plane check: conversion of a plane into check primitives, the short
// line test, the two pair passes, and what the interactive modes show.
//
// NOTES ON THE DESIGN
// (1) Everything one check needs (the converted primitives, the finding's
//     place, line-table row 0's saved aperture) lives in the call; the
//     board rule check may run it plane after plane on its own thread.
// (2) Line-table row 0 carries the plane line's aperture while the check
//     runs, so a short-line marker (line number 0) shows the plane line's
//     width; a scope guard puts the row back on every path.
// (3) Every pair test is preceded by a box test of the two primitives (an
//     arc's box is its whole circle). With the reach of 0 the check runs at,
//     primitives whose boxes do not meet can neither touch nor cross, and
//     the pad tests behind the pair test never report, so the box test
//     changes no result. Inside a contour the meeting pairs are found by a
//     sweep over the sorted boxes and then tested in the plain loop's order.
// (4) The conversion's scratch is sized from the plane's record count
//     (never more edges than records).
// (5) An arc is short when its own length (counterclockwise from its start
//     to its end) is at most the width; a full circle when pi r is.
// (6) Markers are figure lines inserted only for the length of a message:
//     inserted and reported, then marked deleted and the deletion reported.
// (7) A plane is checked after every edit, so the conversion's buffers (the
//     polygon edges, the primitives and their boxes) are kept between
//     calls, one set per thread (the board rule check runs on its own), and
//     grow only; a kept buffer is cleared to what a new one holds before use.
#include "editor/planes/plane_drc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/check/drc_records.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_geometry.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/raw_line_record.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/table_fields.h"
#include "core/void/plane_offset.h"
#include "editor/common/offset_points.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"
#include "editor/planes/plane_drc_pair.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/ui_thread.h"

namespace {

constexpr double kPi = 3.141592653589794;
constexpr double kZoomMargin = 1.5;
constexpr const char* kCaption = "塗り込みＤＲＣ";
constexpr const char* kWarnCaption = "警告";

struct Design {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
};

// Line-table row 0 holds the plane line's aperture until the guard ends.
struct RowZero {
  void* tll;
  int32_t saved;
  RowZero(DDMContext* ctx, int32_t aptNo) : tll(TLL_Of(ctx)), saved(tll ? TLL_Get_AptNo(tll, 0) : 0) {
    if (tll) LineTbl_SetEntry(tll, 0, aptNo);
  }
  ~RowZero() {
    if (tll) LineTbl_SetEntry(tll, 0, saved);
  }
  int32_t Width() const { return tll ? TLL_Get_ZLinWidth(tll, 0) : 0; }
};

MinMaxRect BoxOf(const DRCLA& p) {
  if (drcIsArc(p)) return {p.dx - p.length, p.dy - p.length, p.dx + p.length, p.dy + p.length};
  return {std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)};
}
bool Meet(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

void Ends(const DRCLA& p, PlaneDrcWhere* where) {
  if (where) *where = {p.x1, p.y1, p.x2, p.y2};
}

// The pair test with the box prefilter; the plane check's own clearance is
// minus the width, its zero-width reach the record's (0).
int Pair(const PlaneDrcWork& w, int32_t l, int32_t m, DrcCheckResult* rec, int zeroWidth) {
  if (!Meet(w.boxes[size_t(l)], w.boxes[size_t(m)])) return 0;
  const int32_t width = w.prims[0].width;
  return PlaneDrc_CheckPair(&w.prims[size_t(l)], &w.prims[size_t(m)], width, -width, rec, zeroWidth);
}

struct Contour {
  int32_t first, last;
  MinMaxRect box;
};

std::vector<Contour> Contours(const PlaneDrcWork& w) {
  std::vector<Contour> out;
  int32_t first = 0;
  for (int32_t i = 0; i <= w.last; ++i)
    if ((w.prims[size_t(i)].flags & kDrclaFlagLastEdge) || i == w.last) {
      out.push_back({first, i, {}});
      first = i + 1;
    }
  return out;
}

// Steps shared by both passes: the width and the plane line's aperture.
int32_t WidthAndAperture(DDMContext* ctx, const PlaneDrcWork& w, PlaneDrcWhere* where) {
  const DRCLA& p0 = w.prims[0];
  if (p0.width <= 0) {
    Ends(p0, where);
    return kPlaneDrcNoWidth;
  }
  const TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Of(ctx), TPL_Get_AptNo(TPL_Of(ctx), p0.lineTable));
  if (!ap || TszRec_GetDcode(ap) <= 0) return kPlaneDrcBadDcode;
  if (TSZ_Get_ShpCode(ap) != 0) return kPlaneDrcSquareAperture;
  return 0;
}

// The non-neighbouring pairs of one contour (the first and last skipped),
// in (l, m) order. The pairs whose boxes meet are found by a sweep over the
// boxes sorted by their left edge, then tested in that order: the first
// finding is the one the plain double loop would meet first.
int32_t ContourPairs(const PlaneDrcWork& w, const Contour& c, DrcCheckResult* rec, int zeroWidth,
                     PlaneDrcWhere* where) {
  if (c.last - c.first + 1 <= 2) return 0;
  std::vector<int32_t> order;
  for (int32_t i = c.first; i <= c.last; ++i) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](int32_t a, int32_t b) { return w.boxes[size_t(a)].minx < w.boxes[size_t(b)].minx; });
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (size_t a = 0; a < order.size(); ++a) {
    const MinMaxRect& ba = w.boxes[size_t(order[a])];
    for (size_t b = a + 1; b < order.size() && w.boxes[size_t(order[b])].minx <= ba.maxx; ++b) {
      const int32_t l = std::min(order[a], order[b]), m = std::max(order[a], order[b]);
      if (m - l < 2 || (l == c.first && m == c.last)) continue;
      if (Meet(ba, w.boxes[size_t(order[b])])) pairs.push_back({l, m});
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (auto [l, m] : pairs) {
    const int r = Pair(w, l, m, rec, zeroWidth);
    if (r == kPlanePairContact || r == kPlanePairOverlap) {
      Ends(w.prims[size_t(l)], where);
      return r;
    }
  }
  return 0;
}

// The union of the primitives' boxes of a contour.
MinMaxRect UnionBox(const PlaneDrcWork& w, const Contour& c) {
  MinMaxRect u = w.boxes[size_t(c.first)];
  for (int32_t i = c.first + 1; i <= c.last; ++i) {
    const MinMaxRect& b = w.boxes[size_t(i)];
    u = {std::min(u.minx, b.minx), std::min(u.miny, b.miny), std::max(u.maxx, b.maxx), std::max(u.maxy, b.maxy)};
  }
  return u;
}

// ---- markers ----

struct Marker {
  by_flag::Found at;
  MinMaxRect box{};
};

QNFigRec* MarkerRec(const Marker& m) { return PdlFoundRecord(m.at); }

Marker Insert(int16_t level, QNFigRec rec) {
  Marker m;
  DataPH* page = nullptr;
  QNFigRec* slot = PDL_InsertNewData(level, &rec, &page);
  if (!slot) return m;
  m.at = FigFound(page, slot);
  return m;
}

// The short-line marker: the primitive's stored ends on line number 0.
Marker ShortMarker(int16_t level, const DRCLA& p) {
  QNFigRec rec{};
  Marker m = Insert(level, rec);
  if (QNFigRec* r = MarkerRec(m)) {
    const int32_t element = r->elementNo;
    *r = QNFigRec{};
    r->status = kFigDrcErrorMark;
    r->kind = kFigKindLine;
    r->tableNo = 0;
    r->u.ends = {p.x1, p.y1, p.x2, p.y2};
    r->p.d.dx = p.x2 - p.x1;
    r->p.d.dy = p.y2 - p.y1;
    r->length = Distance_Pnt_to_Pnt(p.x1, p.y1, p.x2, p.y2);
    r->phNet = r->lgNet = -1;
    r->pinNo = -1;
    r->elementNo = element;
  }
  return m;
}

// Highlights the marker and takes its box.
void MarkerBox(Marker* m) {
  if (QNFigRec* r = MarkerRec(*m)) {
    r->status |= kMarkHighlighted;
    const auto& e = r->u.ends;
    m->box = {std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
  }
}

void Remove(const Marker& m) {
  QNFigRec* r = MarkerRec(m);
  if (!r) return;
  r->status |= kFigDeleted;
  TZMC_UpdateData(TZMC_GetClient(), 2, kPageCodeFigLinePage, 0, 0, r->elementNo, 0, 0, 0, 0, nullptr);
}

void Zoom(const MinMaxRect& b, int push) {
  plat::CallOnUiThread([&] { ViewZoomToArea(b.minx, b.miny, b.maxx, b.maxy, kZoomMargin, push); });
}
void Repaint() { VIEW_Invalidate(nullptr, 1, 1); }
int Box(const std::string& text, const char* caption, unsigned style) {
  return VIEW_MessageBox(SHELL_Port().ViewWindow(), text, caption, style);
}

// ---- the two findings' dialogues ----

// The short line of primitive i by mode: 1 cancel, 0 go on to the
// crossing passes, -1 done with 0 (mode 1 answered Yes).
int ShortLine(int16_t mode, int16_t level, const DRCLA& p) {
  Marker m = ShortMarker(level, p);
  MarkerBox(&m);
  int out = 1;
  switch (mode) {
    case kPlaneDrcFromFigures:
      Zoom(m.box, 1);
      Box(" ライン幅より短いラインがありました\n塗り込み作成を中止します", kCaption, plat::MB_OK | plat::MB_ICONQUESTION);
      break;
    case kPlaneDrcCreate:
      Zoom(m.box, 1);
      if (Box(" 塗り込みＤＲＣでライン幅より短いラインが発見されました\nこの塗り込みはＣＡＭ出力で不具合が発生する可能性があります\nこのまま塗り込みを作成しますか？",
              kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES) {
        Box("閉図形化で塗り込みを展開後、エラー箇所を修正してください", kCaption, plat::MB_OK);
        out = -1;
      }
      break;
    case kPlaneDrcEdit:
      Zoom(m.box, 1);
      Repaint();
      Box(" ライン幅より短いラインがありました\n", kCaption, plat::MB_OK);
      break;
    default:  // moved
      Zoom(m.box, 1);
      if (Box(" ライン幅より短いラインがありました\n塗り込みをこのまま移動しますか？", kCaption,
              plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
        out = 0;
      break;
  }
  Remove(m);
  Repaint();
  return out;
}

// A finding F of the passes in modes 0-4: 0 go on, 1 cancel.
int32_t Finding(int16_t mode, int16_t level, int32_t f, const PlaneDrcWhere& at) {
  if (f == kPlaneDrcBadDcode || f == kPlaneDrcSquareAperture || f == kPlaneDrcNoWidth) {
    const char* text = f == kPlaneDrcBadDcode          ? "塗り込みラインのＤコードに問題があります"
                       : f == kPlaneDrcSquareAperture ? "塗り込みラインが角アパチャです "
                       : mode == kPlaneDrcEdit        ? "塗り込みライン幅の設定の無いラインがありました。"
                                                      : "塗り込みライン幅の設定の無いライン番号がありました。";
    Box(text, kWarnCaption, plat::MB_OK);
    return 0;
  }
  QNFigRec rec{};
  drcLineDataSetRaw(&rec, -1, 1, at.x1, at.y1, at.x2, at.y2);
  Marker m = Insert(level, rec);
  MarkerBox(&m);
  const bool outside = f == kPlaneDrcIslandOutside;
  const char* warn = outside ? " アイランドが外周の外にあります！ \n" : " 塗り込みにクロスエラーがあります！  \n";
  int32_t out = 1;
  switch (mode) {
    case kPlaneDrcFromFigures:
    case kPlaneDrcEdit:
      if (mode == kPlaneDrcEdit) Repaint();
      Zoom(m.box, 1);
      Box(warn, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
      Remove(m);
      Zoom(m.box, 0);
      return 1;
    default: {  // made or moved: asked
      Repaint();
      const std::string ask = std::string(warn) + (mode == kPlaneDrcCreate ? "塗り込みをこのまま作成しますか？"
                                                                            : "塗り込みをこのまま移動しますか？");
      out = Box(ask, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES ? 0 : 1;
      break;
    }
  }
  Remove(m);
  return out;
}

// The calling thread's kept works: the plane's and its offset copy's.
PlaneDrcWork& KeptWork(int k) {
  thread_local PlaneDrcWork kept[2];
  return kept[k];
}

int32_t LineNoOf(const DataPH* plane) {
  return dam_Get_cnt_of_DataPH(plane) > 0 ? static_cast<const PzbRec*>(DAM_GetPageData(plane))[0].head.lineNo : 0;
}

// Both passes on the plane: 0 clean, 1 the offset copy failed, else the
// finding (its place in *where).
int32_t Passes(DDMContext* ctx, const DataPH* plane, int16_t level, int quiet, PlaneDrcWhere* where) {
  PlaneDrcWork& w = KeptWork(0);
  if (PlaneDrc_Convert(ctx, plane, level, LineNoOf(plane), quiet, &w, where) != 0) return 1;
  DrcCheckResult rec{};
  if (const int32_t f = PlaneDrc_CheckCross(ctx, w, &rec, where)) return f;
  const DataPH* second = plane;
  DataPH* copy = nullptr;
  if (SYS_GetFigPlaneMethod_Offset(ctx) == 1) {
    copy = OFFSET(ctx, SHELL_Port().ViewWindow(), const_cast<DataPH*>(plane), 1);
    if (!copy) {
      Box("塗り込みオフセットでエラーがありました 処理を中断します", "DRC", plat::MB_OK | plat::MB_ICONERROR);
      return 1;
    }
    second = copy;
  }
  PlaneDrcWork& w2 = KeptWork(1);
  int32_t f = 1;
  if (PlaneDrc_Convert(ctx, second, level, LineNoOf(second), quiet, &w2, where) == 0)
    f = PlaneDrc_CheckIsland(ctx, w2, &rec, where);
  if (copy) MemFree(SHELL_Port().ViewWindow(), copy, "PlaneDrc");
  return f;
}

}  // namespace

int PlaneDrc_Convert(DDMContext* ctx, const DataPH* plane, int16_t level, int32_t planeLineNo, int quiet,
                     PlaneDrcWork* work, PlaneDrcWhere* where) {
  work->plane = nullptr;
  work->last = work->outlineLast = -1;
  work->level = 0;
  work->prims.clear();
  work->boxes.clear();
  const int32_t capacity = std::max<int32_t>(dam_Get_cnt_of_DataPH(plane), 1);
  thread_local std::vector<DrcPolyEdge> kept;
  if (kept.size() < size_t(capacity)) kept.resize(size_t(capacity));
  std::fill_n(kept.begin(), capacity, DrcPolyEdge{});
  DrcPolyEdge* const edges = kept.data();
  DrcPolyHead head{};
  int32_t outlineLast = -1;
  const plat::Hwnd owner = SHELL_Port().ViewWindow();
  if (!drcPlnConvertPZBtoQN(owner, plane, 0, level, &head, edges, capacity, &outlineLast, 0, planeLineNo) ||
      head.last < 0)
    return -1;
  work->prims.assign(size_t(head.last) + 2, DRCLA{});
  PlaneDrcWhere bad;
  if (!drcPlnConvertPZBtodrc(ctx, owner, &head, edges, 0, head.last, level, 0, 0, 0, 0, 0,
                             work->prims.data(), quiet, &bad.x1, &bad.y1, &bad.x2, &bad.y2)) {
    if (where) *where = bad;
    return -1;
  }
  work->plane = plane;
  work->last = head.last;
  work->outlineLast = outlineLast;
  work->level = level;
  work->boxes.reserve(work->prims.size());
  for (const DRCLA& p : work->prims) work->boxes.push_back(BoxOf(p));
  return 0;
}

int32_t PlaneDrc_FindShortLine(const PlaneDrcWork& w, int32_t width) {
  for (int32_t i = 0; i <= w.last; ++i) {
    const DRCLA& p = w.prims[size_t(i)];
    if (!drcIsArc(p)) {
      if (p.length <= width) return i;
      continue;
    }
    if (p.x1 == p.x2 && p.y1 == p.y2) {
      if (width >= kPi * p.length) return i;
      continue;
    }
    const double from = GetAngle(p.dx, p.dy, p.x1, p.y1), to = GetAngle(p.dx, p.dy, p.x2, p.y2);
    if (GetArcDistance(p.length, from, to) <= width) return i;
  }
  return -1;
}

int PlaneDrc_CheckFold(const DRCLA& a, const DRCLA& b, DrcCheckResult* rec) {
  const int ca = PlaneDrc_DirClass(a);
  if (ca < 0 || ca != PlaneDrc_DirClass(b)) return 0;
  const FmtXY as{a.x1, a.y1}, ae{a.x2, a.y2}, bs{b.x1, b.y1}, be{b.x2, b.y2};
  auto eq = [](FmtXY p, FmtXY q) { return p.x == q.x && p.y == q.y; };
  FmtXY freeA{}, freeB{};
  if (eq(as, bs)) freeA = ae, freeB = be;
  else if (eq(as, be)) freeA = ae, freeB = bs;
  else if (eq(ae, bs)) freeA = as, freeB = be;
  else if (eq(ae, be)) freeA = as, freeB = bs;
  else return 0;
  const bool fold = eq(freeA, freeB) || drcLineOnlinePointCheck(freeA.x, freeA.y, b) == 0 ||
                    drcLineOnlinePointCheck(freeB.x, freeB.y, a) == 0;
  if (!fold) return 0;
  rec->distance = 0;
  rec->ax = a.x1, rec->ay = a.y1, rec->bx = a.x2, rec->by = a.y2;
  return kPlanePairSame;
}

int32_t PlaneDrc_CheckCross(DDMContext* ctx, const PlaneDrcWork& w, DrcCheckResult* rec, PlaneDrcWhere* where) {
  if (const int32_t f = WidthAndAperture(ctx, w, where)) return f;
  for (int32_t i = 0; i <= w.last; ++i)
    if (w.prims[size_t(i)].length == 0) {
      Ends(w.prims[size_t(i)], where);
      return kPlaneDrcZeroLength;
    }
  const std::vector<Contour> contours = Contours(w);
  for (const Contour& c : contours)
    if (const int32_t r = ContourPairs(w, c, rec, 1, where)) return r;
  for (const Contour& c : contours) {
    if (c.last - c.first + 1 <= 2) continue;
    for (int32_t m = c.first; m <= c.last - 1; ++m) {
      const DRCLA& pm = w.prims[size_t(m)];
      if (m == 0 && !drcIsArc(pm) && !drcIsArc(w.prims[size_t(c.last)]) &&
          PlaneDrc_CheckFold(pm, w.prims[size_t(c.last)], rec)) {
        Ends(pm, where);
        return kPlanePairSame;
      }
      const DRCLA& pn = w.prims[size_t(m) + 1];
      if (!drcIsArc(pm) && !drcIsArc(pn) && PlaneDrc_CheckFold(pm, pn, rec)) {
        Ends(pm, where);
        return kPlanePairSame;
      }
    }
  }
  return 0;
}

int32_t PlaneDrc_CheckIsland(DDMContext* ctx, const PlaneDrcWork& w, DrcCheckResult* rec, PlaneDrcWhere* where) {
  if (const int32_t f = WidthAndAperture(ctx, w, where)) return f;
  const int32_t width = w.prims[0].width;
  std::vector<Contour> contours = Contours(w);
  for (size_t k = 0; k < contours.size(); ++k) {
    Contour& c = contours[k];
    const DRCLA& p0 = w.prims[size_t(c.first)];
    const int32_t g = k == 0 ? -width : width;  // the outline's box is taken in by the width
    c.box = {p0.x1 - g, p0.y1 - g, p0.x1 + g, p0.y1 + g};
    for (int32_t i = c.first; i <= c.last; ++i) {
      const DRCLA& p = w.prims[size_t(i)];
      MinMaxRect b = w.boxes[size_t(i)];
      if (drcIsArc(p) && OffsetNear(p.x1, p.y1, p.x2, p.y2)) {
        c.box = {p.dx - p.length - width, p.dy - p.length - width, p.dx + p.length + width, p.dy + p.length + width};
        continue;
      }
      b = {b.minx - g, b.miny - g, b.maxx + g, b.maxy + g};
      c.box = {std::min(c.box.minx, b.minx), std::min(c.box.miny, b.miny), std::max(c.box.maxx, b.maxx),
               std::max(c.box.maxy, b.maxy)};
    }
  }
  const Contour& outline = contours[0];
  auto cornerIn = [](const MinMaxRect& a, const MinMaxRect& k) {
    for (FmtXY p : {FmtXY{a.minx, a.miny}, FmtXY{a.minx, a.maxy}, FmtXY{a.maxx, a.miny}, FmtXY{a.maxx, a.maxy}})
      if (p.x >= k.minx && p.x <= k.maxx && p.y >= k.miny && p.y <= k.maxy) return true;
    return false;
  };
  for (size_t k = 0; k < contours.size(); ++k) {
    const Contour& c = contours[k];
    if (const int32_t r = ContourPairs(w, c, rec, 0, where)) return r;
    if (k == 0) continue;
    const MinMaxRect islandBox = UnionBox(w, c);
    for (int32_t i = outline.first; i <= outline.last; ++i) {
      if (!Meet(w.boxes[size_t(i)], islandBox)) continue;  // meets none of the island's primitives
      for (int32_t j = c.first; j <= c.last; ++j) {
        const int r = Pair(w, i, j, rec, 0);
        if (r != 0 && r != kPlanePairNear) {
          Ends(w.prims[size_t(i)], where);
          return r;
        }
      }
    }
    const DRCLA& first = w.prims[size_t(c.first)];
    if (!PlaneDrc_PointInContours(first.x1, first.y1, outline.last - outline.first + 1, &w.prims[0], 0)) {
      Ends(first, where);
      return kPlaneDrcIslandOutside;
    }
    for (size_t o = 1; o < contours.size(); ++o) {
      if (o == k || !cornerIn(contours[o].box, c.box)) continue;
      for (int32_t j = c.first; j <= c.last; ++j)
        for (int32_t i = contours[o].first; i <= contours[o].last; ++i) {
          const int r = Pair(w, j, i, rec, 0);
          if (r != 0 && r != kPlanePairNear && r != kPlanePairOverlap) {
            Ends(w.prims[size_t(j)], where);
            return r;
          }
        }
    }
  }
  return 0;
}

int PlaneDrc_PointInContours(int32_t x, int32_t y, int32_t count, const DRCLA* prims, int startInside) {
  int32_t first = 0;
  bool containedByFirst = false;
  while (first < count) {
    int32_t last = first;
    while (last < count - 1 && !(prims[last].flags & kDrclaFlagLastEdge)) ++last;
    // The previous code starts as the contour's last non-horizontal one.
    int p = 0;
    for (int32_t i = last; i >= first; --i) {
      p = Drc_winding_number(FmtXY{x, y}, &prims[i]);
      if (p != kDrcWindOnRay) break;
    }
    int n = 0;
    for (int32_t i = first; i <= last; ++i) {
      int e = Drc_winding_number(FmtXY{x, y}, &prims[i]);
      if (e == kDrcWindOnRay) e = p;
      if (e == 3 || e == kDrcWindCircle) ++n;
      else if (e == -3) --n;
      else if (e != 0 && p + e == 3) ++n;
      else if (e != 0 && p + e == -3) --n;
      p = e;
    }
    if (!startInside) {
      if (n == 0) return 0;
      startInside = 1;
      containedByFirst = true;
    } else if (n != 0) {
      return 0;
    }
    first = last + 1;
  }
  return containedByFirst ? 1 : 0;
}

int32_t PlaneDrc(const DataPH* plane, int16_t level, int32_t planeLineNo, int16_t mode, PlaneDrcWhere* where) {
  PlaneDrcWhere at;
  Design d;
  if (!plane || !d.ctx) return 1;
  const bool board = mode == kPlaneDrcBoard;
  if (!board && !SYS_GetPlaneDrc_OnOff(d.ctx)) return 0;
  auto done = [&](int32_t r) {
    if (where) *where = at;
    return r;
  };
  PlaneDrcWork& w = KeptWork(0);
  if (PlaneDrc_Convert(d.ctx, plane, level, planeLineNo, board, &w, &at) != 0) return done(1);
  const RowZero row(d.ctx, TPL_Get_AptNo(TPL_Of(d.ctx), planeLineNo));
  if (!board && SYS_GetPlaneDrc_ShortLineCheck(d.ctx)) {
    const int32_t i = PlaneDrc_FindShortLine(w, row.Width());
    if (i >= 0) {
      const int r = ShortLine(mode, level, w.prims[size_t(i)]);
      if (r != 0) return done(r < 0 ? 0 : 1);
    }
  }
  // The conversion went with the caller's plane-line; the passes use the
  // plane's own (and take the kept work over).
  const int32_t result = Passes(d.ctx, plane, level, board, &at);
  // 1 is no finding: the plane could not be converted or offset.
  if (result == 0 || result == 1 || board) return done(result);
  return done(Finding(mode, level, result, at));
}
