// Line cuts follow the pieces outside the area along the line; arc cuts split
// the arc at every crossing and keep the parts whose middle lies outside, so
// corner crossings met by two sides and tangent points need no special case.
#include "editor/planes/silk_cut_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/rotation.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_paint.h"

namespace {

// The hook and its user pointer are set together by SilkCut_SetPieceHook and read in StorePiece,
// which skips the call while the hook is null.
SilkCutPieceHook g_pieceHook = nullptr;
void* g_pieceUser = nullptr;

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

bool InRect(double x, double y, const MinMaxRect& a) {
  return x >= a.minx && x <= a.maxx && y >= a.miny && y <= a.maxy;
}

// Without an environ table the minimum is 0, so no piece counts as too short.
int32_t LineLenMin() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLineLenMin(env) : 0;
}

FmtXY ToDesign(const SilkCutTarget& t, FmtXY p) { return t.frame ? MrrAndRotAtGenten(p.x, p.y, t.word) : p; }

// The deleted bit is set just for the paint call and then cleared, because the record must still
// read as live until its first piece is stored. Callers pass live records; a deleted one would
// come out of this with its bit gone.
void Erase(DataPH* page, QNFigRec* rec, int16_t level) {
  rec->status |= kFigDeleted;
  PdlPaintLine(page, rec, level, 0);
  rec->status &= ~kFigDeleted;
}

// The status is assigned, not or-ed, so every other bit of the record is lost here. That is why a
// target carries the status it was taken with: a second piece can no longer read it from the
// record.
void MarkDeleted(QNFigRec* rec, int16_t level) {
  rec->status = kFigDeleted;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeFigLinePage, 0, level, rec->elementNo, 0, 0, 0, 0,
                  nullptr);
}

// Stores a piece built in 'piece' (design coordinates), draws it and deletes
// the old record the first time.
int StorePiece(const SilkCutTarget& t, QNFigRec& piece) {
  DataPH* page = nullptr;
  // The lookup also returns a deleted record. When a cut leaves two pieces, the second finds the
  // record deleted by the first, skips the erasing and deleting, and is still inserted.
  QNFigRec* old = SilkCut_Stored(t, &page);
  if (!old) return 0;
  const bool wasDeleted = (old->status & kFigDeleted) != 0;
  // Erased before the new piece is painted, since the piece lies on the same stretch as the old
  // figure.
  if (!wasDeleted) Erase(page, old, t.level);
  piece.status = t.status;
  DataPH* newPage = nullptr;
  if (QNFigRec* stored = PDL_InsertNewData(t.level, &piece, &newPage)) {
    if (g_pieceHook)
      g_pieceHook(g_pieceUser, newPage, static_cast<int32_t>(stored - static_cast<QNFigRec*>(DAM_GetPageData(newPage))));
    PdlPaintLine(newPage, stored, t.level, 1);
  }
  // Looked up again because the insertion may have moved the pages, which would leave the earlier
  // pointer stale.
  if (!wasDeleted && (old = SilkCut_Stored(t)) != nullptr) MarkDeleted(old, t.level);
  return 1;
}

// A line piece from 'from' to 'to' in the cutting frame.
int NewLine(const SilkCutTarget& t, FmtXY from, FmtXY to) {
  if (Same(from, to)) return 0;
  // A remainder that is too short is dropped and the old record goes with it, so the cut still
  // counts as done. Deleting twice does no harm: if the other piece was stored first,
  // SilkCut_Delete finds the record deleted and returns.
  if (Distance_Pnt_to_Pnt(from.x, from.y, to.x, to.y) < LineLenMin()) {
    SilkCut_Delete(t);
    return 1;
  }
  // Mapped after the length test, so the crossings and lengths above are all worked out in the
  // cutting frame.
  from = ToDesign(t, from), to = ToDesign(t, to);
  QNFigRec piece{};
  PDL_MakeNewQNLine(kFigKindLine, &piece, t.shape.tableNo, -1, -1, -1, from.x, from.y, to.x, to.y);
  return StorePiece(t, piece);
}

// A counterclockwise arc piece from 'from' to 'to' about the shape's centre;
// a piece shorter than the minimum is not made and leaves the old record.
int NewArc(const SilkCutTarget& t, FmtXY from, FmtXY to) {
  if (Same(from, to) || Distance_Pnt_to_Pnt(from.x, from.y, to.x, to.y) < LineLenMin()) return 0;
  FmtXY c{t.shape.p.centre.x, t.shape.p.centre.y};
  from = ToDesign(t, from), to = ToDesign(t, to), c = ToDesign(t, c);
  // A mirrored frame turns the way round: the piece runs counterclockwise again.
  if (t.frame && SilkCut_FrameReflects(t.word)) std::swap(from, to);
  // For arcs the record's length field holds the radius.
  int32_t r = t.shape.length;
  QNFigRec piece{};
  PDL_MakeNewQNArc(kFigKindArcCcw, &piece, t.shape.tableNo, -1, -1, -1, kPdlArcGiven, &from, &to, nullptr, &c, &r);
  return StorePiece(t, piece);
}

// ---- Arcs ---------------------------------------------------------------------------

// The arc in its running direction: from start to end, counterclockwise for
// 1314, clockwise for 1313.
struct Run {
  FmtXY c, start, end;
  int32_t r;
  bool cw;
  // Angles run to 4 for a full turn, so one unit is a quarter turn and the whole part is the
  // quadrant.
  double Angle(FmtXY p) const { return ArcAngleCalc(p.x - c.x, p.y - c.y, r); }
  // Position along the run from the start, in [0, 4].
  double Along(FmtXY p) const {
    // A negative difference means the run passes the zero angle. Counterclockwise from 3.5 to 0.5
    // gives -3, and adding 4 makes it 1, a quarter turn.
    double d = cw ? Angle(start) - Angle(p) : Angle(p) - Angle(start);
    if (d < 0) d += 4;
    return d;
  }
  bool On(FmtXY p) const {
    // The check expects its arc counterclockwise, so a clockwise run hands over its ends
    // exchanged; 0 means the point is on the arc.
    return cw ? OnArcPointCheck(p.x, p.y, c.x, c.y, end.x, end.y, start.x, start.y, r) == 0
              : OnArcPointCheck(p.x, p.y, c.x, c.y, start.x, start.y, end.x, end.y, r) == 0;
  }
  // The middle of the run's part from p to q.
  FmtXY Middle(FmtXY p, FmtXY q) const {
    return cw ? Get_Circum_Center(q.x, q.y, p.x, p.y, c.x, c.y, r) : Get_Circum_Center(p.x, p.y, q.x, q.y, c.x, c.y, r);
  }
};

Run RunOf(const QNFigRec& s) {
  const auto& e = s.u.ends;
  return {{s.p.centre.x, s.p.centre.y}, {e.x1, e.y1}, {e.x2, e.y2}, s.length, s.kind == kFigKindArcCw};
}

// Splits the arc at the crossings and keeps the parts whose middle is
// outside. Nothing kept: the arc lies in the area and is deleted.
template <typename Outside>
int SplitArc(SilkCutTarget& t, std::vector<FmtXY> cuts, Outside outside) {
  const Run run = RunOf(t.shape);
  // On a full circle the end coincides with the start and Along would give 0, which would reject
  // every crossing; 4 stands for the whole turn.
  const double endAt = Same(run.start, run.end) ? 4.0 : run.Along(run.end);
  std::vector<std::pair<double, FmtXY>> at;
  for (FmtXY p : cuts) {
    double a = run.Along(p);
    // Crossings at the start or at the end and beyond are dropped, as they would make empty parts.
    if (a > 0 && a < endAt) at.push_back({a, p});
  }
  std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FmtXY> list{run.start};
  for (const auto& [a, p] : at)
    if (!Same(p, list.back())) list.push_back(p);
  // The size test serves the full circle without crossings: its end equals the start, yet one part
  // is needed for the middle test. With crossings at 1 and 2 the list gives the parts 0 to 1, 1 to
  // 2 and 2 to 4, so a circle is also divided at its start point.
  if (!Same(list.back(), run.end) || list.size() == 1) list.push_back(run.end);
  std::vector<std::pair<FmtXY, FmtXY>> kept;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const FmtXY m = run.Middle(list[i], list[i + 1]);
    if (outside(m)) kept.push_back({list[i], list[i + 1]});
  }
  if (kept.empty()) {
    SilkCut_Delete(t);
    return 1;
  }
  // The whole run survived, so the record stays as it is instead of being replaced by a copy.
  if (kept.size() == 1 && Same(kept[0].first, run.start) && Same(kept[0].second, run.end)) return 0;
  int result = 0;
  // NewArc takes counterclockwise ends, so parts of a clockwise run are handed over reversed and
  // stored as counterclockwise arcs. If every part is too short, nothing is stored, the old record
  // stays and the result is 0.
  for (auto [p, q] : kept) result |= run.cw ? NewArc(t, q, p) : NewArc(t, p, q);
  return result;
}

int ArcRectCut(SilkCutTarget& t, const MinMaxRect& a) {
  const Run run = RunOf(t.shape);
  const FmtXY sides[4][2] = {{{a.maxx, a.miny}, {a.maxx, a.maxy}},
                             {{a.minx, a.maxy}, {a.maxx, a.maxy}},
                             {{a.minx, a.miny}, {a.minx, a.maxy}},
                             {{a.minx, a.miny}, {a.maxx, a.miny}}};
  std::vector<FmtXY> cuts;
  for (const auto& s : sides) {
    FmtXY out[2];
    // The rectangle test below confines the crossings to the side itself. A corner may be reported
    // by two sides; SplitArc drops the repeated point after sorting.
    const int n = LineArcCrossPointCalc(s[0].x, s[0].y, s[1].x, s[1].y, run.c.x, run.c.y, run.r, out);
    for (int i = 0; i < n; ++i)
      if (InRect(out[i].x, out[i].y, a) && run.On(out[i])) cuts.push_back(out[i]);
  }
  return SplitArc(t, cuts, [&](FmtXY m) { return !InRect(m.x, m.y, a); });
}

int ArcCircleCut(SilkCutTarget& t, FmtXY c, int32_t radius) {
  const Run run = RunOf(t.shape);
  FmtXY out[2];
  // A result of 3 is taken as giving no usable points; the arc is then judged undivided by its
  // middle.
  const int n = ArcArcCrossPointCalc(run.c.x, run.c.y, run.r, c.x, c.y, radius, out);
  std::vector<FmtXY> cuts;
  for (int i = 0; i < n && i < 2; ++i)
    if (n != 3 && run.On(out[i])) cuts.push_back(out[i]);
  // Squared in double because a radius of 50000 already gives 2,500,000,000, beyond int32_t. A
  // middle exactly on the circle counts as inside.
  const double r2 = double(radius) * radius;
  return SplitArc(t, cuts, [&](FmtXY m) {
    const double dx = double(m.x) - c.x, dy = double(m.y) - c.y;
    return dx * dx + dy * dy > r2;
  });
}

// The difference is taken in double so that far-apart ends can't overflow, and the result is
// rounded to the nearest unit: a quarter of the way from 0 to 10 is 2.5, stored as 3.
FmtXY Lerp(FmtXY a, FmtXY b, double s) {
  return {static_cast<int32_t>(std::llround(a.x + (double(b.x) - a.x) * s)),
          static_cast<int32_t>(std::llround(a.y + (double(b.y) - a.y) * s))};
}

}  // namespace

SilkCutTarget SilkCut_Target(const DataPH* page, int32_t index) {
  SilkCutTarget t;
  const QNFigRec* rec = static_cast<const QNFigRec*>(DAM_GetPageData(page)) + index;
  t.serial = dam_GetPageNo(page);
  t.index = index;
  t.level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  // A copy, so the geometry outlives page growth and the record's deletion. The frame stays 0; a
  // caller working in a text's frame must change shape, frame and word together.
  t.shape = *rec;
  t.status = rec->status;
  return t;
}

// The page is handed out even when the index is past its count and the result is null. The index
// is checked against the upper bound alone, so it must not be negative.
QNFigRec* SilkCut_Stored(const SilkCutTarget& t, DataPH** page) {
  DataPH* p = dam_GetDataInPage(kKindFigLines, t.serial);
  if (page) *page = p;
  if (!p || t.index >= dam_Get_cnt_of_DataPH(p)) return nullptr;
  return static_cast<QNFigRec*>(DAM_GetPageData(p)) + t.index;
}

void SilkCut_Delete(const SilkCutTarget& t) {
  DataPH* page = nullptr;
  QNFigRec* rec = SilkCut_Stored(t, &page);
  if (!rec || (rec->status & kFigDeleted)) return;
  Erase(page, rec, t.level);
  MarkDeleted(rec, t.level);
}

int SilkCut_RectCut(SilkCutTarget& t, const MinMaxRect& a) {
  if (FigIsArc(t.shape)) return ArcRectCut(t, a);
  auto& e = t.shape.u.ends;
  // Reorders the target's own copy, which needs x1, y1, x2, y2 to lie one after another. Arcs have
  // returned before this, since exchanging their ends would change the run.
  SilkCut_SortLineEnds(&e.x1);
  const FmtXY s{e.x1, e.y1}, f{e.x2, e.y2};
  // The part of the line inside the rectangle, as [t0, t1] of its run.
  double t0 = 0, t1 = 1;
  const double dx = double(f.x) - s.x, dy = double(f.y) - s.y;
  // Each side of the rectangle narrows [t0, t1]: a negative p raises the entry, a positive p
  // lowers the exit. With p 0 the line is parallel to that side and passes only if it lies on the
  // inner side or on it.
  auto clip = [&](double p, double q) {  // p * t <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    return t0 <= t1;
  };
  // A line from (0,0) to (100,0) against x 40 to 60, y -10 to 10 gets t0 = 0.4 and t1 = 0.6,
  // leaving (60,0) to (100,0) and (0,0) to (40,0).
  if (!clip(-dx, s.x - double(a.minx)) || !clip(dx, a.maxx - double(s.x)) || !clip(-dy, s.y - double(a.miny)) ||
      !clip(dy, a.maxy - double(s.y)))
    return 0;
  if (t0 <= 0 && t1 >= 1) {
    SilkCut_Delete(t);
    return 1;
  }
  int result = 0;
  if (t1 < 1) result = NewLine(t, Lerp(s, f, t1), f);
  if (t0 > 0) result = NewLine(t, s, Lerp(s, f, t0));
  return result;
}

int SilkCut_CircleCut(SilkCutTarget& t, FmtXY c, int32_t radius, const MinMaxRect& box, int32_t lineWidth) {
  if (FigIsArc(t.shape)) {
    const Run run = RunOf(t.shape);
    // A short arc within one quadrant whose ends share a coordinate is left.
    if (!Same(run.start, run.end) && int(run.Angle(run.start)) == int(run.Angle(run.end)) &&
        (run.start.x == run.end.x || run.start.y == run.end.y))
      return 0;
    return ArcCircleCut(t, c, radius);
  }
  auto& e = t.shape.u.ends;
  SilkCut_SortLineEnds(&e.x1);
  const FmtXY s{e.x1, e.y1}, f{e.x2, e.y2};
  FmtXY x[2];
  // Crossings are those of the endless line through the ends, hence the checks that follow. A miss
  // or a mere touch gives fewer than two and leaves the record.
  if (LineArcCrossPointCalc(s.x, s.y, f.x, f.y, c.x, c.y, radius, x) < 2) return 0;
  const int on0 = OnLinePointCheck(x[0].x, x[0].y, s.x, s.y, f.x, f.y);
  const int on1 = OnLinePointCheck(x[1].x, x[1].y, s.x, s.y, f.x, f.y);
  if ((on0 == 0) != (on1 == 0)) {
    const FmtXY on = on0 == 0 ? x[0] : x[1];
    const int other = on0 == 0 ? on1 : on0;
    // Code 1 places the other crossing before s, so s lies in the circle and the far part is kept.
    // From (0,0) to (100,0) with radius 30 about (0,0), the crossings are at x -30 and 30, and
    // (30,0) to (100,0) remains.
    return other == 1 ? NewLine(t, on, f) : NewLine(t, s, on);
  }
  // With neither crossing on the line it lies either wholly within the circle or wholly beyond it;
  // the grown box decides which.
  if (on0 != 0) {
    const int32_t h = lineWidth / 2;
    const MinMaxRect g{box.minx - h, box.miny - h, box.maxx + h, box.maxy + h};
    if (!InRect(s.x, s.y, g) || !InRect(f.x, f.y, g)) return 0;
    SilkCut_Delete(t);
    return 1;
  }
  int32_t cs[4] = {x[0].x, x[0].y, x[1].x, x[1].y};
  SilkCut_SortLineEnds(cs);
  // The comparison needs one coordinate that varies along the line: y for a vertical line,
  // otherwise x. Both pairs are sorted, so lo <= hi and a <= b.
  const bool vertical = s.x == f.x;
  const int32_t a = vertical ? cs[1] : cs[0], b = vertical ? cs[3] : cs[2];
  const int32_t lo = vertical ? s.y : s.x, hi = vertical ? f.y : f.x;
  const FmtXY first{cs[0], cs[1]}, second{cs[2], cs[3]};
  if (a <= lo && hi <= b) {
    SilkCut_Delete(t);
    return 1;
  }
  if (lo < a && b < hi) {
    // The second piece's result stands for both: b < hi means its ends differ, so it gives 1 as
    // long as the stored record can be found.
    NewLine(t, s, first);
    return NewLine(t, second, f);
  }
  if (a <= lo && lo < b && b < hi) return NewLine(t, second, f);
  if (hi <= b && lo < a && a < hi) return NewLine(t, s, first);
  return 0;
}

bool SilkCut_FrameReflects(PlaceFlags word) {
  // Mirroring in both axes equals a half turn and keeps the way round, so exactly one of the flags
  // must be set.
  return ((word & kPlaceMirrorX) != 0) != ((word & kPlaceMirrorY) != 0);
}

int32_t* SilkCut_SortLineEnds(int32_t seg[4]) {
  if (seg[2] < seg[0] || (seg[2] == seg[0] && seg[3] < seg[1])) {
    std::swap(seg[0], seg[2]);
    std::swap(seg[1], seg[3]);
  }
  return seg;
}

int SilkCut_AnyPointInBox(const int32_t seg[4], const FmtXY points[4]) {
  // The segment's ends may come in any order. The points are tested singly, so a large outline
  // surrounding the rectangle with no point in it gives 0.
  const MinMaxRect r{std::min(seg[0], seg[2]), std::min(seg[1], seg[3]), std::max(seg[0], seg[2]),
                     std::max(seg[1], seg[3])};
  for (int i = 0; i < 4; ++i)
    if (InRect(points[i].x, points[i].y, r)) return 1;
  return 0;
}

int SilkCut_BoxOverlap3(const FmtXY p[3], const int32_t seg[4]) {
  const int32_t minx = std::min({p[0].x, p[1].x, p[2].x}), maxx = std::max({p[0].x, p[1].x, p[2].x});
  const int32_t miny = std::min({p[0].y, p[1].y, p[2].y}), maxy = std::max({p[0].y, p[1].y, p[2].y});
  // Compares boxes, not the triangle itself, so 1 means the figures may meet, not that they do.
  return maxx >= std::min(seg[0], seg[2]) && minx <= std::max(seg[0], seg[2]) &&
                 maxy >= std::min(seg[1], seg[3]) && miny <= std::max(seg[1], seg[3])
             ? 1
             : 0;
}

// One hook is held at a time: a new one replaces the last, and null ends the reports. The user
// pointer must stay valid while the hook is set.
void SilkCut_SetPieceHook(SilkCutPieceHook hook, void* user) {
  g_pieceHook = hook;
  g_pieceUser = user;
}
