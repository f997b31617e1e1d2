// The corner edits of figure polylines: corner add, move and drop, the two
// chamfers and the fillet geometry.
//
// Every edit checks everything it can before it changes anything, so a
// refusal leaves the design as it was. The taper steps that run after the
// design has changed are the only late failures; where one refuses, the
// edit takes back what it inserted and restores what it deleted, each
// reported, so no half-done corner stays behind.
//
// Reports: every change is told through an edit batch, so that the records
// a command holds are told and let go in one place: the corner add, move and
// drop change the records of the command's batch, the chamfers follow their
// two lines in a batch of their own (no view: they draw what they change).
// Registrations come from the insertion itself; flashes travel with no
// report (the batch takes none).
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

#include <initializer_list>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "core/editops/fig_taper_upkeep.h"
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

// A line's picture taken away (it is drawn as deleted) or drawn as it is.
void Erase(const DataPH* page, QNFigRec* r) {
  const uint32_t was = r->status;
  r->status |= kFigDeleted;
  PdlPaintLine(page, r, 0, 0);
  r->status = was;
}
void Draw(const DataPH* page, const QNFigRec* r) { PdlPaintLine(page, r, 0, 1); }

// The i-th record of the batch deleted now: erased, marked deleted and
// reported so by the batch (its tapers stay on it for a taper step to hand
// over).
void Drop(DDMContext* ctx, EditBatch& batch, size_t i) {
  DataPH* page = nullptr;
  if (QNFigRec* r = batch.Record(ctx, i, &page)) {
    Erase(page, r);
    r->status |= kFigDeleted;
    batch.Settle(ctx, i);
  }
}

// A new line stored on the level (the store registers it) and added to the
// batch; its index there, or -1 when it could not be stored.
int64_t Store(DDMContext* ctx, EditBatch& batch, int16_t level, QNFigRec r) {
  DataPH* page = nullptr;
  QNFigRec* stored = PDL_InsertNewData(level, &r, &page);
  if (!stored || !batch.Added(ctx, page, stored)) return -1;
  return static_cast<int64_t>(batch.Count()) - 1;
}

// A late refusal gives the batch back whole. A dropped line whose tapers are
// still on it loses them first (reported deleted): the take back stores a
// dropped line's tapers anew from their images, and the old ones must not
// stay beside them.
void GiveBack(DDMContext* ctx, plat::Hwnd, EditBatch& batch, std::initializer_list<size_t> dropped) {
  for (const size_t i : dropped)
    if (QNFigRec* r = batch.Record(ctx, i)) DDM_Edit_FigTaperDelete(ctx, batch, r, 0);
  batch.TakeBack(ctx);
}

// The batch's i-th record drawn as it is now.
void DrawEntry(DDMContext* ctx, const EditBatch& batch, int64_t i) {
  DataPH* page = nullptr;
  if (const QNFigRec* r = i >= 0 ? batch.Record(ctx, size_t(i), &page) : nullptr) Draw(page, r);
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

int PdlCornerAddCommit(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, size_t i, FmtXY corner) {
  DataPH* page = nullptr;
  QNFigRec* line = batch.Record(ctx, i, &page);
  if (!line || !FigIsLine(*line) || FigIsDeleted(*line)) return 0;
  if (!LongEnough(Start(*line), corner) || !LongEnough(corner, End(*line))) return 0;
  if (!DDM_LinCAdd_TaperCheck(ctx, line, corner)) return 0;
  const int16_t level = LevelOf(page);
  Drop(ctx, batch, i);

  // The halves start without tapers and marks: the taper step gives them
  // their tapers.
  const QNFigRec was = *batch.Record(ctx, i);
  const FmtXY ends[2][2] = {{Start(was), corner}, {corner, End(was)}};
  int64_t half[2] = {-1, -1};
  for (int k = 0; k < 2; ++k) {
    QNFigRec h = was;
    h.status &= ~(kFigDeleted | kShown);
    h.taperPage = DAMPageNo{};
    PDL_UpdateQNLine(&h, was.tableNo, was.phNet, was.lgNet, was.pinNo, ends[k][0].x, ends[k][0].y, ends[k][1].x,
                     ends[k][1].y);
    half[k] = Store(ctx, batch, level, h);
  }
  if (half[0] < 0 || half[1] < 0 ||
      !g_steps.cornerAdd(ctx, batch, batch.Record(ctx, i), batch.Record(ctx, size_t(half[0])),
                         batch.Record(ctx, size_t(half[1])), corner)) {
    GiveBack(ctx, view, batch, {i});
    return 0;
  }
  DrawEntry(ctx, batch, half[0]);
  DrawEntry(ctx, batch, half[1]);
  return 1;
}

void PdlMoveFlashes(int32_t count, DataPH* const* pages, QNFigRec* const* flashes, FmtXY to) {
  for (int32_t k = 0; flashes && k < count; ++k) {
    QNFigRec* r = flashes[k];
    if (!r || r->kind != kFigKindFlash) continue;
    const DataPH* page = pages ? pages[k] : nullptr;
    const int16_t level = LevelOf(page);
    r->status |= kFigDeleted;
    PdvDrawFlash(page, r, level, 0);
    r->p.pos.x = to.x, r->p.pos.y = to.y;
    r->status &= ~kFigDeleted;
    PdvDrawFlash(page, r, level, 1);
  }
}

int PdlCornerMoveCommit(DDMContext* ctx, EditBatch& batch, FmtXY old_corner, FmtXY new_corner,
                        int32_t flashes, DataPH* const* flashPages, QNFigRec* const* flashRecs) {
  const size_t count = batch.Count();
  if (count < 1) return 0;
  for (size_t i = 0; i < count; ++i) {
    const QNFigRec* r = batch.Record(ctx, i);
    if (!r) return 0;
    if (!FigIsLine(*r)) continue;
    const bool first = StartOn(*r, old_corner);
    if (!LongEnough(first ? End(*r) : Start(*r), new_corner)) return 0;
    if (!DDM_PDL_CMoveTaperCheck(ctx, r, first ? 1 : 0, new_corner)) return 0;
  }
  for (size_t i = 0; i < count; ++i) {
    DataPH* page = nullptr;
    QNFigRec* r = batch.Record(ctx, i, &page);
    if (FigIsLine(*r)) {
      const bool first = StartOn(*r, old_corner);
      batch.Change(ctx, i);
      Erase(page, r);
      // The tapers move while the line still has its old ends (their shift
      // is taken from them); the line follows only when they did.
      if (!g_steps.cornerMove(ctx, batch, r, first ? 1 : 0, new_corner)) {
        Draw(page, r);
        return 0;
      }
      *r = WithCornerEnd(*r, old_corner, new_corner);
      Draw(page, r);
    } else if (r->kind == kFigKindVia) {
      batch.Change(ctx, i);
      PdvPaintVia(page, r, 0);
      r->p.pos.x = new_corner.x, r->p.pos.y = new_corner.y;
      PdvPaintVia(page, r, 1);
    }
  }
  PdlMoveFlashes(flashes, flashPages, flashRecs, new_corner);
  // The flashes are no records of the batch: the view is drawn again whole.
  if (flashes > 0) batch.RepaintWhole();
  return 1;
}

bool PdlCornerDropCommit(DDMContext* ctx, EditBatch& batch, size_t i, FmtXY corner) {
  DataPH* pages[2] = {};
  QNFigRec* records[2] = {batch.Record(ctx, i, &pages[0]), batch.Record(ctx, i + 1, &pages[1])};
  if (!records[0] || !records[1] || !FigIsLine(*records[0]) || !FigIsLine(*records[1])) return false;
  int32_t seg1[4], seg2[4];
  Segment(*records[0], seg1);
  Segment(*records[1], seg2);
  FmtXY far[2];
  if (!DropCorner(corner.x, corner.y, seg1, seg2, far)) return false;
  // The joined line is a new line: it must reach the minimum.
  if (!LongEnough(far[0], far[1])) return false;
  QNFigRec joined{};
  PDL_MakeNewQNLine(kFigKindLine, &joined, records[0]->tableNo, -1, -1, -1, far[0].x, far[0].y, far[1].x, far[1].y);
  const int64_t at = Store(ctx, batch, LevelOf(pages[0]), joined);
  if (at < 0) return false;
  if (!g_steps.cornerDrop(ctx, batch, 0, batch.Record(ctx, i), batch.Record(ctx, i + 1),
                          batch.Record(ctx, size_t(at)), far[0], far[1], corner)) {
    batch.TakeBack(ctx);
    return false;
  }
  Drop(ctx, batch, i);
  Drop(ctx, batch, i + 1);
  DrawEntry(ctx, batch, at);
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
  // The edit's own batch, without a view: it draws what it changes.
  EditBatch batch;
  MemberSink drawn(view);
  for (int i = 0; i < 2; ++i)
    if (!batch.Follow(ctx, pages[i], records[i])) return 0;
  for (size_t i = 0; i < 2; ++i) Drop(ctx, batch, i);
  int64_t at[2] = {-1, -1};
  int moved = 0;  // lines whose tapers followed
  for (; moved < 2; ++moved) {
    at[moved] = Store(ctx, batch, level, plan.shortened[moved]);
    if (at[moved] < 0) break;
    DrawEntry(ctx, batch, at[moved]);
    if (!g_steps.chamfer(ctx, drawn, batch.Record(ctx, size_t(moved)), batch.Record(ctx, size_t(at[moved])))) break;
  }
  if (moved < 2) {
    // A line or its tapers could not be had: the new lines go with the
    // tapers moved so far, the old lines come back with theirs.
    for (const int64_t k : at) {
      DataPH* page = nullptr;
      if (QNFigRec* r = k >= 0 ? batch.Record(ctx, size_t(k), &page) : nullptr) Erase(page, r);
    }
    GiveBack(ctx, view, batch, {0, 1});
    for (int i = 0; i < 2; ++i) Draw(pages[i], records[i]);
    return 0;
  }
  DrawEntry(ctx, batch, Store(ctx, batch, level, plan.cut));
  batch.Commit(ctx);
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
  // The edit's own batch, without a view: it draws what it changes. The
  // lines are followed (whoever holds them keeps them held).
  EditBatch batch;
  MemberSink drawn(view);
  for (int i = 0; i < 2; ++i)
    if (!batch.Follow(ctx, pages[i], records[i])) return 0;
  for (int i = 0; i < 2; ++i) {
    if (g_steps.chamfer(ctx, drawn, records[i], &plan.shortened[i])) continue;
    // The tapers moved so far go back onto the lines, which stay as they
    // were: nothing to tell.
    for (int k = 0; k <= i; ++k) DDM_PdlLinChamfer_Taper(ctx, drawn, &plan.shortened[k], records[k]);
    return 0;
  }
  // The cut is stored (the store registers it), not added: the box cuts
  // call this for each corner of a run and close the run themselves.
  DataPH* cutPage = nullptr;
  if (QNFigRec* cut = PDL_InsertNewData(LevelOf(pages[0]), &plan.cut, &cutPage)) Draw(cutPage, cut);
  for (int i = 0; i < 2; ++i) {
    QNFigRec* r = records[i];
    const QNFigRec& s = plan.shortened[i];
    Erase(pages[i], r);
    r->length = s.length;
    r->p = s.p;
    r->u = s.u;
    r->taperPage = s.taperPage;
    Draw(pages[i], r);
  }
  batch.Commit(ctx);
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
