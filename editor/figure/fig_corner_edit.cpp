// The corner edits of figure polylines: corner add, move and drop, the two
// chamfers and the fillet geometry.
//
// Every edit checks everything it can before it changes anything, so a
// refusal leaves the design as it was. The taper steps that run after the
// design has changed are the only late failures; where one refuses, the
// edit takes back what it inserted and restores what it deleted, each
// reported, so no half-done corner stays behind.
//
// Reports: deletes are operation 2 by element number, updates operation 3
// with the record, registrations come from the insertion itself. The corner
// move's report pairs (mode 2 before, mode 0 value 1 after) are what the
// other members redraw from; flashes travel with no report.
//
// The corner move hands a line to its taper step while the line still has
// its old ends, since the step takes the taper's shift from them; the line
// is rebuilt only after its tapers followed.
//
// Old pictures are erased wherever a line is deleted or rewritten, and the
// new lines a drop or a chamfer makes (the joined line, the cut) must reach
// the minimum line length like every other new line.
//
// Pages never move under these edits: an insertion appends to the level's
// newest page or makes a new one, so the callers' record pointers stay
// valid throughout.
#include "editor/figure/fig_corner_edit.h"

#include "core/base/geometry/arc.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/fig_taper_corners.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_corner_edit_internal.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fillet_solvers.h"
#include "editor/figure/flash_search.h"

namespace {

constexpr PdlCornerTaperSteps kLibrarySteps{DDM_PDL_CMoveTaper, DDM_LinCAdd_Taper, DDM_FigCDelTaper,
                                            DDM_PdlLinChamfer_Taper};
PdlCornerTaperSteps g_steps = kLibrarySteps;

constexpr uint32_t kCornerEditMark = kFigArcMode2or11;  // chamfer line, fillet arc
constexpr uint32_t kShown = kMarkSelected | kMarkHighlighted;

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
bool StartOn(const QNFigRec& r, FmtXY p) { return Same(Start(r), p); }

int32_t LineLenMin() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLineLenMin(env) : 0;
}
int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }
bool LongEnough(FmtXY a, FmtXY b) { return Dist(a, b) >= LineLenMin(); }

int16_t LevelOf(const DataPH* page) { return page ? FigLineKind::Level(page) : 0; }

void Segment(const QNFigRec& r, int32_t seg[4]) {
  seg[0] = r.u.ends.x1, seg[1] = r.u.ends.y1, seg[2] = r.u.ends.x2, seg[3] = r.u.ends.y2;
}

void ReportDeleted(const QNFigRec& r, uint32_t code, int16_t level, int32_t value) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, code, 0, level, r.elementNo, value, 0, 0, 0, nullptr);
}
void ReportUpdated(const QNFigRec& r, uint32_t code, int mode, int32_t value) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, 0, mode, r.elementNo, value, 0, 0, sizeof r, &r);
}

// A line's picture taken away (it is drawn as deleted) or drawn as it is.
void Erase(const DataPH* page, QNFigRec* r) {
  const uint32_t was = r->status;
  r->status |= kFigDeleted;
  PdlPaintLine(page, r, 0, 0);
  r->status = was;
}
void Draw(const DataPH* page, const QNFigRec* r) { PdlPaintLine(page, r, 0, 1); }

// Deletes a live line of the design: marked, unshown, erased, reported.
void DeleteLine(const DataPH* page, QNFigRec* r) {
  r->status = (r->status | kFigDeleted) & ~kShown;
  PdlPaintLine(page, r, 0, 0);
  ReportDeleted(*r, kPageCodeFigLinePage, LevelOf(page), 0);
}
// Brings a deleted line back: unmarked, drawn, reported with its record.
void RestoreLine(const DataPH* page, QNFigRec* r) {
  r->status &= ~kFigDeleted;
  Draw(page, r);
  ReportUpdated(*r, kPageCodeFigLinePage, 0, 0);
}

// The line rebuilt with its end on the corner put at p (the start when the
// start lies on the corner); its values, kind and marks as they were.
QNFigRec WithCornerEnd(const QNFigRec& line, FmtXY corner, FmtXY p) {
  QNFigRec r = line;
  const bool start = StartOn(line, corner);
  const FmtXY a = start ? p : Start(line), b = start ? End(line) : p;
  PDL_UpdateQNLine(&r, line.tableNo, line.phNet, line.lgNet, line.pinNo, a.x, a.y, b.x, b.y);
  return r;
}

// A new line of the chamfer: the line's values with its corner end on p.
QNFigRec ShortenedLine(const QNFigRec& line, FmtXY corner, FmtXY p) {
  const bool start = StartOn(line, corner);
  const FmtXY a = start ? p : Start(line), b = start ? End(line) : p;
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, line.tableNo, line.phNet, line.lgNet, line.pinNo, a.x, a.y, b.x, b.y);
  return r;
}

// The chamfer's three new lines, or false when the cut does not fit.
struct Chamfer {
  QNFigRec shortened[2];
  QNFigRec cut;
};
bool PlanChamfer(FmtXY corner, QNFigRec* const recs[2], Chamfer* out) {
  DataPH* settings = PDL_Get_PdlClass();
  if (!settings || !recs || !recs[0] || !recs[1] || !FigIsLine(*recs[0]) || !FigIsLine(*recs[1])) return false;
  int32_t seg1[4], seg2[4];
  Segment(*recs[0], seg1);
  Segment(*recs[1], seg2);
  FmtXY p[4];
  if (!ChamferCorner(corner.x, corner.y, PdlGetChamferLen(settings), seg1, seg2, p)) return false;
  if (PdlStraightOn(corner, p[0], p[3])) return false;
  // The cut line is a new line too: it must reach the minimum as well.
  if (!LongEnough(p[0], p[1]) || !LongEnough(p[2], p[3]) || !LongEnough(p[1], p[2])) return false;
  out->shortened[0] = ShortenedLine(*recs[0], corner, p[1]);
  out->shortened[1] = ShortenedLine(*recs[1], corner, p[2]);
  const QNFigRec& first = *recs[0];
  PDL_MakeNewQNLine(kFigKindLine, &out->cut, first.tableNo, first.phNet, first.lgNet, -1, p[1].x, p[1].y, p[2].x,
                    p[2].y);
  out->cut.status |= kCornerEditMark;
  return true;
}

// Inserts the cut line on the level and draws it.
bool InsertCut(int16_t level, QNFigRec cut) {
  DataPH* page = nullptr;
  QNFigRec* stored = PDL_InsertNewData(level, &cut, &page);
  if (stored) Draw(page, stored);
  return stored != nullptr;
}

// The length of a line, or of an arc along its sweep (0 when its ends meet).
double ElementLength(const QNFigRec& r) {
  if (FigIsLine(r)) return r.length;
  const auto& e = r.u.ends;
  if (e.x1 == e.x2 && e.y1 == e.y2) return 0;
  return GetArcAngle(e.x1, e.y1, e.x2, e.y2, r.p.centre.x, r.p.centre.y, r.kind == kFigKindArcCw ? 1 : 0) *
         r.length;
}

// The element with its corner end moved to the tangent point t, rebuilt from
// its own values (an arc keeps its centre and radius); a new record that
// keeps kind, values, taper page and element number.
QNFigRec Trimmed(const QNFigRec& src, FmtXY corner, FmtXY t) {
  const bool start = StartOn(src, corner);
  FmtXY a = start ? t : Start(src), b = start ? End(src) : t;
  QNFigRec r{};
  if (FigIsLine(src)) {
    PDL_MakeNewQNLine(kFigKindLine, &r, src.tableNo, src.phNet, src.lgNet, src.pinNo, a.x, a.y, b.x, b.y);
  } else {
    FmtXY centre{src.p.centre.x, src.p.centre.y};
    int32_t radius = src.length;
    PDL_MakeNewQNArc(src.kind, &r, src.tableNo, src.phNet, src.lgNet, src.pinNo, kPdlArcGiven, &a, &b, nullptr,
                     &centre, &radius);
  }
  r.taperPage = src.taperPage;
  r.elementNo = src.elementNo;
  return r;
}

// The tangent points on element 0 and 1 and the fillet centre.
bool SolveFillet(FmtXY corner, int32_t r, QNFigRec* const recs[2], FmtXY t[2], FmtXY* m) {
  const QNFigRec &e0 = *recs[0], &e1 = *recs[1];
  if (FigIsLine(e0) && FigIsLine(e1)) {
    const FmtXY f0 = StartOn(e0, corner) ? End(e0) : Start(e0);
    const FmtXY f1 = StartOn(e1, corner) ? End(e1) : Start(e1);
    int side = 0, status = 0;
    return calc_Fillet(corner.x, corner.y, f0.x, f0.y, f1.x, f1.y, r, m, &t[0], &t[1], &side, &status) == 1;
  }
  FilletResult res{};
  if (FigIsLine(e0) && FigIsArc(e1)) {
    if (FilletLineArc(corner.x, corner.y, r, e0, e1, &res) < 0) return false;
    t[0] = {res.t1x, res.t1y}, t[1] = {res.t2x, res.t2y};
  } else if (FigIsArc(e0) && FigIsLine(e1)) {
    if (FilletLineArc(corner.x, corner.y, r, e1, e0, &res) < 0) return false;
    t[0] = {res.t2x, res.t2y}, t[1] = {res.t1x, res.t1y};
  } else if (FigIsArc(e0) && FigIsArc(e1)) {
    if (FilletArcArc(corner.x, corner.y, r, e0, e1, &res) < 0) return false;
    t[0] = {res.t1x, res.t1y}, t[1] = {res.t2x, res.t2y};
  } else {
    return false;
  }
  *m = {res.cx, res.cy};
  return true;
}

}  // namespace

PdlCornerTaperSteps& PdlCornerTaperStepsInUse() { return g_steps; }

int16_t PdlFilletArcKind(FmtXY m, FmtXY t1, FmtXY t2) {
  const int64_t ax = int64_t(t1.x) - m.x, ay = int64_t(t1.y) - m.y;
  const int64_t bx = int64_t(t2.x) - m.x, by = int64_t(t2.y) - m.y;
  const __int128 cross = __int128(ax) * by - __int128(ay) * bx;
  if (cross > 0) return kFigKindArcCcw;
  if (cross < 0) return kFigKindArcCw;
  const __int128 dot = __int128(ax) * bx + __int128(ay) * by;
  return dot >= 0 ? kFigKindArcCcw : kFigKindArcCw;
}
void PdlCornerTaperStepsReset() { g_steps = kLibrarySteps; }

int PdlCornerAddCommit(DDMContext* ctx, plat::Hwnd view, FmtXY corner, DataPH* page, QNFigRec* line) {
  if (!line || !FigIsLine(*line) || FigIsDeleted(*line)) return 0;
  if (!LongEnough(Start(*line), corner) || !LongEnough(corner, End(*line))) return 0;
  if (!DDM_LinCAdd_TaperCheck(ctx, line, corner)) return 0;
  const int16_t level = LevelOf(page);
  DeleteLine(page, line);

  // The halves start without tapers: the taper step gives them theirs.
  QNFigRec half[2] = {*line, *line};
  const FmtXY ends[2][2] = {{Start(*line), corner}, {corner, End(*line)}};
  DataPH* at[2] = {nullptr, nullptr};
  QNFigRec* stored[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    half[i].status &= ~kFigDeleted;
    half[i].taperPage = DAMPageNo{};
    PDL_UpdateQNLine(&half[i], line->tableNo, line->phNet, line->lgNet, line->pinNo, ends[i][0].x, ends[i][0].y,
                     ends[i][1].x, ends[i][1].y);
    stored[i] = PDL_InsertNewData(level, &half[i], &at[i]);
  }
  if (!stored[0] || !stored[1] || !g_steps.cornerAdd(ctx, view, line, stored[0], stored[1], corner)) {
    for (int i = 0; i < 2; ++i)
      if (stored[i]) DeleteLine(at[i], stored[i]);
    RestoreLine(page, line);
    return 0;
  }
  Draw(at[0], stored[0]);
  Draw(at[1], stored[1]);
  return 1;
}

int PdlCornerMoveCommit(DDMContext* ctx, plat::Hwnd view, FmtXY old_corner, int32_t count, DataPH* const* pages,
                        QNFigRec* const* records, FmtXY new_corner) {
  if (!records || count < 1) return 0;
  for (int32_t i = 0; i < count; ++i) {
    const QNFigRec* r = records[i];
    if (!r) return 0;
    if (!FigIsLine(*r)) continue;
    const bool first = StartOn(*r, old_corner);
    if (!LongEnough(first ? End(*r) : Start(*r), new_corner)) return 0;
    if (!DDM_PDL_CMoveTaperCheck(ctx, r, first ? 1 : 0, new_corner)) return 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    QNFigRec* r = records[i];
    const DataPH* page = pages ? pages[i] : nullptr;
    if (FigIsLine(*r)) {
      const bool first = StartOn(*r, old_corner);
      ReportUpdated(*r, kPageCodeFigLinePage, 2, 0);
      Erase(page, r);
      // The tapers move while the line still has its old ends (their shift
      // is taken from them); the line follows only when they did.
      if (!g_steps.cornerMove(ctx, view, r, first ? 1 : 0, new_corner)) {
        Draw(page, r);
        ReportUpdated(*r, kPageCodeFigLinePage, 0, 1);
        return 0;
      }
      *r = WithCornerEnd(*r, old_corner, new_corner);
      Draw(page, r);
      ReportUpdated(*r, kPageCodeFigLinePage, 0, 1);
    } else if (r->kind == kFigKindVia) {
      r->status |= kFigDeleted;
      ReportDeleted(*r, kPageCodeFigViaPage, 0, 1);
      PdvPaintVia(page, r, 0);
      r->p.pos.x = new_corner.x, r->p.pos.y = new_corner.y;
      r->status &= ~kFigDeleted;
      PdvPaintVia(page, r, 1);
      ReportUpdated(*r, kPageCodeFigViaPage, 0, 0);
    } else if (r->kind == kFigKindFlash) {
      const int16_t level = LevelOf(page);
      r->status |= kFigDeleted;
      PdvDrawFlash(page, r, level, 0);
      r->p.pos.x = new_corner.x, r->p.pos.y = new_corner.y;
      r->status &= ~kFigDeleted;
      PdvDrawFlash(page, r, level, 1);
    }
  }
  return 1;
}

bool PdlCornerDropCommit(DDMContext* ctx, plat::Hwnd view, DisplaySC*, FmtXY corner, DataPH* const pages[2],
                         QNFigRec* const records[2]) {
  if (!pages || !records || !records[0] || !records[1] || !FigIsLine(*records[0]) || !FigIsLine(*records[1]))
    return false;
  int32_t seg1[4], seg2[4];
  Segment(*records[0], seg1);
  Segment(*records[1], seg2);
  FmtXY far[2];
  if (!DropCorner(corner.x, corner.y, seg1, seg2, far)) return false;
  // The joined line is a new line: it must reach the minimum.
  if (!LongEnough(far[0], far[1])) return false;
  const int16_t level = LevelOf(pages[0]);
  QNFigRec joined{};
  PDL_MakeNewQNLine(kFigKindLine, &joined, records[0]->tableNo, -1, -1, -1, far[0].x, far[0].y, far[1].x, far[1].y);
  DataPH* at = nullptr;
  QNFigRec* stored = PDL_InsertNewData(level, &joined, &at);
  if (!stored) return false;
  if (!g_steps.cornerDrop(ctx, view, 0, records[0], records[1], stored, far[0], far[1], corner)) {
    DeleteLine(at, stored);
    return false;
  }
  for (int i = 0; i < 2; ++i) DeleteLine(pages[i], records[i]);
  Draw(at, stored);
  return true;
}

bool PdlStraightOn(FmtXY corner, FmtXY far1, FmtXY far2) {
  return Distance(corner.x, corner.y, far1.x, far1.y, far2.x, far2.y) <= kGeoStraightCornerUnits;
}

int PdlChamferReplace(DDMContext* ctx, plat::Hwnd view, FmtXY corner, DataPH* const pages[2],
                      QNFigRec* const records[2]) {
  Chamfer plan{};
  if (!pages || !PlanChamfer(corner, records, &plan)) return 0;
  const int16_t level = LevelOf(pages[0]);
  for (int i = 0; i < 2; ++i) DeleteLine(pages[i], records[i]);
  DataPH* at[2] = {};
  QNFigRec* stored[2] = {};
  int moved = 0;  // lines whose tapers followed
  for (; moved < 2; ++moved) {
    stored[moved] = PDL_InsertNewData(level, &plan.shortened[moved], &at[moved]);
    if (!stored[moved]) break;
    Draw(at[moved], stored[moved]);
    if (!g_steps.chamfer(ctx, view, records[moved], stored[moved])) break;
  }
  if (moved < 2) {
    // A line or its tapers could not be had: the tapers moved so far go back
    // and the old lines come back in place of the new ones.
    for (int i = 0; i < 2; ++i) {
      if (!stored[i]) continue;
      DDM_PdlLinChamfer_Taper(ctx, view, stored[i], records[i]);
      DeleteLine(at[i], stored[i]);
    }
    for (int i = 0; i < 2; ++i) RestoreLine(pages[i], records[i]);
    return 0;
  }
  InsertCut(level, plan.cut);
  return 1;
}

int PdlChamferGeom(FmtXY corner, QNFigRec* const records[2], QNFigRec out[3]) {
  Chamfer plan{};
  if (!PlanChamfer(corner, records, &plan)) return 0;
  out[0] = plan.shortened[0], out[1] = plan.shortened[1], out[2] = plan.cut;
  return 1;
}

int PdlChamferInPlace(DDMContext* ctx, plat::Hwnd view, FmtXY corner, DataPH* const pages[2],
                      QNFigRec* const records[2]) {
  Chamfer plan{};
  if (!pages || !PlanChamfer(corner, records, &plan)) return 0;
  for (int i = 0; i < 2; ++i) {
    const auto& e = plan.shortened[i].u.ends;
    if (!DDM_PDL_CEdit_TaperUpdateCheck(ctx, records[i], e.x1, e.y1, e.x2, e.y2)) return 0;
  }
  for (int i = 0; i < 2; ++i) {
    if (g_steps.chamfer(ctx, view, records[i], &plan.shortened[i])) continue;
    // The tapers moved so far go back onto the lines, which stay as they were.
    for (int k = 0; k <= i; ++k) DDM_PdlLinChamfer_Taper(ctx, view, &plan.shortened[k], records[k]);
    return 0;
  }
  InsertCut(LevelOf(pages[0]), plan.cut);
  for (int i = 0; i < 2; ++i) {
    QNFigRec* r = records[i];
    const QNFigRec& s = plan.shortened[i];
    Erase(pages[i], r);
    r->length = s.length;
    r->p = s.p;
    r->u = s.u;
    r->taperPage = s.taperPage;
    Draw(pages[i], r);
    ReportUpdated(*r, kPageCodeFigLinePage, 0, 0);
  }
  return 1;
}

int PdlFilletGeom(DDMContext*, FmtXY corner, DataPH* const[2], QNFigRec* const records[2], QNFigRec out[3]) {
  DataPH* settings = PDL_Get_PdlClass();
  if (!settings || !records || !records[0] || !records[1] || !out) return 0;
  const int32_t r = PdlGetFilletR(settings);
  FmtXY t[2], m{};
  if (!SolveFillet(corner, r, records, t, &m)) return 0;
  QNFigRec trimmed[2] = {Trimmed(*records[0], corner, t[0]), Trimmed(*records[1], corner, t[1])};
  for (const QNFigRec& e : trimmed)
    if (ElementLength(e) < LineLenMin()) return 0;
  const QNFigRec& first = *records[0];
  QNFigRec arc{};
  FmtXY a = t[0], b = t[1];
  int32_t radius = Dist(t[0], m);
  PDL_MakeNewQNArc(PdlFilletArcKind(m, t[0], t[1]), &arc, first.tableNo, first.phNet, first.lgNet, -1, kPdlArcGiven, &a,
                   &b, nullptr, &m, &radius);
  arc.status |= kCornerEditMark;
  out[0] = trimmed[0];
  out[1] = trimmed[1];
  out[2] = arc;
  return 1;
}
