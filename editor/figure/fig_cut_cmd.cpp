// The chamfer and fillet commands (see fig_cut_cmd.h): single (pick a
// corner, confirm) and box (catch a box, confirm, cut every corner of two
// elements in it). The panel's radios choose the mode; a change restarts the
// command in the other mode. A single fillet can be taken back once from the
// pick step.
//
// NOTES ON THE DESIGN
// (1) Elements are kept as {page serial, index} (entries of a pick list or
//     found records): the cuts insert records, which may re-size pages.
// (2) Both modes edit through the run's batch; the insertions report
//     themselves. The single cuts: the pick holds the pair by one lock each,
//     the confirmation reports the pair deleted as it goes, adds the three
//     records and commits once; the fillet keeps the edit so that a back at
//     the pick step gives it back whole. The box: the catch holds each line
//     by one lock; the confirmation lets them go, the run rewrites them in
//     place (a line may be cut at both ends) and stores the cuts, and the
//     commit reports each changed line once with its final record, asks the
//     members to redraw and repaints the view. The cuts stay out of the
//     batch: nothing takes a box run back, and holding hundreds of them
//     slowed the run by half.
// (3) The box run's end marks (work word bits) are cleared when the run is
//     over, so no mark stays in the design.
#include "editor/figure/fig_cut_cmd.h"

#include <vector>

#include "core/base/geometry/intersect.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_corner_edit.h"
#include "editor/figure/fig_corner_edit_internal.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/figure_commands.h"
#include "editor/figure/pin_search.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"

namespace {

constexpr int kStepPick = 1, kStepConfirm = 2, kStepBack = 100;
constexpr int kChamfer = 1, kFillet = 2;

const char* Caption(int type) { return type == kChamfer ? "面取り" : "Ｒ付け"; }

bool Cut(const QNFigRec& r) { return (r.status & kFigCornerCut) != 0; }

bool Parallel(const QNFigRec& a, const QNFigRec& b) {
  const auto &p = a.u.ends, &q = b.u.ends;
  return Kouten_Count_Check(p.x1, p.y1, p.x2, p.y2, q.x1, q.y1, q.x2, q.y2) == 0;
}

int16_t LevelOf(const DataPH* page) { return FigLineKind::Level(page); }

// A pin or a VIA with its centre less than 100 units from the corner.
bool PinOrViaNear(DDMContext* ctx, int16_t level, FmtXY p) {
  auto near = [&](const QNFigRec* r) {
    if (!r) return false;
    const int64_t dx = int64_t{r->p.pos.x} - p.x, dy = int64_t{r->p.pos.y} - p.y;
    return dx * dx + dy * dy < 100 * 100;
  };
  DataPH* page = nullptr;
  if (near(PdpPinSearchOnLayer(ctx, level, p.x, p.y, &page))) return true;
  for (QNFigRec* v = PdvSearchLevel(ctx, 1, level, 0, kPdlTestPoint, &p, &page); v;
       v = PdvSearchLevel(ctx, 0, level, 0, kPdlTestPoint, &p, &page))
    if (near(v)) return true;
  return false;
}

// ---- Command state ----------------------------------------------------------------

// What a run keeps between its steps (FUNC_RunState); the box list is freed
// with it (its entries are held by the batch).
struct CutState {
  CutState() = default;
  CutState(const CutState&) = delete;
  CutState& operator=(const CutState&) = delete;
  ~CutState() { PdlListFree(list); }
  FmtXY corner{};
  int16_t level = 0;
  PdlCatchList* list = nullptr;
  // The single cut's pair while it waits for the confirmation, then the
  // fillet kept for a take back until the next pick; the box's lines while
  // they wait for theirs.
  EditBatch batch;
  bool boxBatch = false;  // the batch was made on the view for a box
};
CutState& StateOf(const FigCmd& c) { return FUNC_RunState<CutState>(c.row); }

int PanelOf(int type) { return type == kChamfer ? kChamferPanelNo : kFilletPanelNo; }
int SingleRadio(int type) { return type == kChamfer ? kFigChamferSingle : kFigFilletSingle; }
int BoxRadio(int type) { return type == kChamfer ? kFigChamferBox : kFigFilletBox; }

// The picked pair let go by its batch, in the order of the pick (a kept
// fillet holds no pair).
void ClearPair(FigCmd& c, CutState& s) {
  if (!s.batch.Kept()) s.batch.Commit(c.ctx);
}

// The box's edit ended (its lines let go, or the run's changes reported)
// and its list freed.
void EndBox(FigCmd& c, CutState& s) {
  s.batch.Commit(c.ctx);
  PdlListFree(s.list);
  s.list = nullptr;
}

// ---- Single -----------------------------------------------------------------------

// The corner under the cursor, taken for the cut when it suits; a beep or
// the branching message when it does not.
void PickCorner(FigCmd& c, DinRequest* req, int type) {
  CutState& s = StateOf(c);
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  DataPH* pages[3] = {};
  QNFigRec* recs[3] = {};
  FmtXY corner{};
  int16_t level = 0;
  const int32_t n = PdlCollectAtEndAll(c.ctx, at, 0, 3, pages, recs, &corner, &level);
  if (n > 2) {
    FigBranchingMessage(c.view, type, true);
    return;
  }
  const bool suits = n == 2 && (type == kFillet || (FigIsLine(*recs[0]) && FigIsLine(*recs[1]))) && !Cut(*recs[0]) &&
                     !Cut(*recs[1]);
  if (suits) level = LevelOf(pages[0]);
  if (suits && PinOrViaNear(c.ctx, level, corner)) return;
  if (!suits || !DDM_PDL_CEdit_CornerTDCheck(c.ctx, 0, recs[0], recs[1], corner.x, corner.y)) {
    c.Beep(plat::MB_ICONERROR);
    return;
  }
  RubberList* rubber = nullptr;
  if (type == kChamfer) {
    rubber = PztChamferRubber(c.ctx, corner.x, corner.y, recs);
    if (!rubber) return;
  }
  s.corner = corner;
  s.level = level;
  // A new pick: the last fillet can no longer be taken back.
  s.batch = EditBatch(c.view);
  // The chamfer's pair is shown selected under its preview, as ever.
  const int select = type == kChamfer ? 1 : 0;
  for (int i = 0; i < 2; ++i) s.batch.Touch(c.ctx, pages[i], recs[i], select, EditBatch::Hold::kMarked);
  FigPanelEnable(PanelOf(type), BoxRadio(type), false);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm, 0, rubber, &at);
}

// The cut's records put in place of the pair the batch holds: the pair
// reported deleted now (its tapers stay on it to move), the three new ones
// stored, the shortened elements taking the pair's tapers over.
bool CutCommit(FigCmd& c, CutState& s, int type) {
  DataPH* pages[2] = {};
  QNFigRec* recs[2] = {};
  for (size_t i = 0; i < 2; ++i) recs[i] = s.batch.Record(c.ctx, i, &pages[i]);
  if (!recs[0] || !recs[1]) return false;
  if (FigIsLine(*recs[0]) && FigIsLine(*recs[1]) && Parallel(*recs[0], *recs[1])) return false;
  QNFigRec made[3];
  if (!(type == kFillet ? PdlFilletGeom(c.ctx, s.corner, pages, recs, made)
                        : PdlChamferGeom(s.corner, recs, made)))
    return false;
  for (size_t i = 0; i < 2; ++i) {
    recs[i]->status |= kFigDeleted;
    s.batch.Settle(c.ctx, i);
  }
  for (int i = 0; i < 3; ++i) {
    made[i].status &= ~(kFigDeleted | kFigInUse | kFigHeld);
    made[i].work = 0;
    // The shortened elements get tapers of their own, moved off the old
    // ones below: a taper page is never shared by two records.
    if (i < 2) made[i].taperPage = DAMPageNo{};
    DataPH* page = nullptr;
    QNFigRec* stored = PDL_InsertNewData(s.level, &made[i], &page);
    if (!stored) continue;
    s.batch.Added(c.ctx, page, stored);
    if (i == 2) continue;
    if (QNFigRec* old = s.batch.Record(c.ctx, size_t(i))) DDM_PdlLinChamfer_Taper(c.ctx, s.batch, old, stored);
  }
  return true;
}

void Confirmed(FigCmd& c, int type) {
  CutState& s = StateOf(c);
  FigPanelEnable(PanelOf(type), BoxRadio(type), true);
  // A cut that cannot be made lets the pair go.
  if (!CutCommit(c, s, type)) ClearPair(c, s);
  else if (type == kFillet) s.batch.CommitKept(c.ctx);
  else s.batch.Commit(c.ctx);
  c.CloseTop();
}

// ---- The steps ------------------------------------------------------------------

// The other mode's radio, disabled while a step holds elements, enabled
// again when it lets them go.
void EnableOther(int type, int mode, bool on) {
  FigPanelEnable(PanelOf(type), mode == 2 ? SingleRadio(type) : BoxRadio(type), on);
}

StepNext PickInput(StepCmd& c, const StepAns& a, int type) {
  if (a.mode == 2) {
    CutState& s = StateOf(c);
    const FmtXY p = FigCursorPoint(a.req, 1), q = FigCursorPoint(a.req, 2);
    DIN_DropLastItem(a.req);
    DIN_DropLastItem(a.req);
    // A kept fillet can no longer be taken back. The last box's ended batch
    // is used again: its room for the lines stays.
    if (!s.boxBatch || s.batch.Kept() || !s.batch.Empty()) s.batch = EditBatch(c.view);
    s.boxBatch = true;
    s.list = PdlBoxToBatch(c.ctx, s.batch, p, q, kPdlKindBoth, 0, 0);
    if (!s.list) return StepNext::kStay;
    EnableOther(type, 2, false);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);
  } else {
    PickCorner(c, a.req, type);
  }
  return StepNext::kStay;
}

// Back at the pick: a kept fillet is offered for a take back; a box's
// corner already caught is dropped; else the command ends.
StepNext PickBack(StepCmd& c, const StepAns& a, int type) {
  EnableOther(type, a.mode, true);
  if (a.mode == 1 && type == kFillet && StateOf(c).batch.Kept()) {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
    return StepNext::kStay;
  }
  if (a.mode == 2 && DIN_GetItemCount(a.req) > 0) {
    DIN_DropLastItem(a.req);
    return StepNext::kStay;
  }
  return StepNext::kEnd;
}

StepNext ConfirmYes(StepCmd& c, const StepAns& a, int type) {
  CutState& s = StateOf(c);
  if (a.mode == 1) {
    Confirmed(c, type);
    return StepNext::kStay;
  }
  EnableOther(type, 2, true);
  for (size_t i = 0; i < s.batch.Count(); ++i) s.batch.LetGo(c.ctx, i, 0);
  PdlListCornerRun(c.ctx, c.view, s.batch, s.list, type);
  EndBox(c, s);
  c.CloseTop();
  return StepNext::kStay;
}

// What a step holds let go: the picked pair or the caught box, and the
// other mode's radio enabled.
void Release(StepCmd& c, const StepAns& a, int type) {
  CutState& s = StateOf(c);
  if (a.mode == 2) EndBox(c, s);
  else if (a.step == kStepConfirm) ClearPair(c, s);
  EnableOther(type, a.mode, true);
}

StepCommand CutCommand(int type) {
  StepCommand d = FigCutCommand(type);
  const auto leave = [type](StepCmd& c, const StepAns& a) { Release(c, a, type); };
  d.steps = {
      {.step = kStepPick,
       .input = [type](StepCmd& c, const StepAns& a) { return PickInput(c, a, type); },
       .back = [type](StepCmd& c, const StepAns& a) { return PickBack(c, a, type); },
       .leave = leave},
      {.step = kStepConfirm,
       .yes = [type](StepCmd& c, const StepAns& a) { return ConfirmYes(c, a, type); },
       .leave = leave,
       .finishBacks = true},
      // The take back of the last fillet, asked from the pick.
      {.step = kStepBack,
       .mode = 1,
       .yes =
           [](StepCmd& c, const StepAns&) {
             StateOf(c).batch.TakeBack(c.ctx);
             StateOf(c).batch = EditBatch(c.view);
             c.CloseTop();
             return StepNext::kStay;
           },
       .leave = [](StepCmd& c, const StepAns&) { StateOf(c).batch = EditBatch(c.view); },
       .finishBacks = true},
  };
  return d;
}

// The shortened element over the listed one: its geometry (and the taper
// page a chamfer moved its tapers to), the record's own marks and number
// kept.
void Rewrite(QNFigRec& listed, const QNFigRec& shortened) {
  const uint32_t status = listed.status;
  const int32_t work = listed.work, no = listed.elementNo;
  listed = shortened;
  listed.status = status, listed.work = work, listed.elementNo = no;
}

// The chamfer's lines' tapers moved onto their shortened copies; false, with
// the tapers moved so far put back, when one cannot follow.
bool ChamferTapers(DDMContext* ctx, plat::Hwnd view, QNFigRec* const recs[2], QNFigRec made[3]) {
  for (int i = 0; i < 2; ++i) {
    const auto& e = made[i].u.ends;
    if (!DDM_PDL_CEdit_TaperUpdateCheck(ctx, recs[i], e.x1, e.y1, e.x2, e.y2)) return false;
  }
  MemberSink drawn(view);
  for (int i = 0; i < 2; ++i) {
    if (PdlCornerTaperStepsInUse().chamfer(ctx, drawn, recs[i], &made[i])) continue;
    for (int k = 0; k <= i; ++k) DDM_PdlLinChamfer_Taper(ctx, drawn, &made[k], recs[k]);
    return false;
  }
  return true;
}

// The corner of entries j and i cut in place: the cut stored (its store
// registers it), both entries rewritten (found again: the insert may move
// pages).
bool CutInPlace(DDMContext* ctx, plat::Hwnd view, const PdlCatchList* list, int32_t j, int32_t i, FmtXY corner,
                int16_t level, int type) {
  const FigAt self = PdlListAt(list, j), other = PdlListAt(list, i);
  DataPH* pages[2] = {self.page, other.page};
  QNFigRec* recs[2] = {self.rec, other.rec};
  QNFigRec made[3];
  if (!(type == kChamfer ? PdlChamferGeom(corner, recs, made) : PdlFilletGeom(ctx, corner, pages, recs, made)))
    return false;
  if (type == kChamfer && !ChamferTapers(ctx, view, recs, made)) return false;
  made[2].status &= ~(kFigDeleted | kFigInUse | kFigHeld);
  made[2].work = 0;
  DataPH* page = nullptr;
  PDL_InsertNewData(level, &made[2], &page);
  const FigAt a = PdlListAt(list, j), b = PdlListAt(list, i);
  if (a.rec) Rewrite(*a.rec, made[0]);
  if (b.rec) Rewrite(*b.rec, made[1]);
  return true;
}

}  // namespace

void FigBranchingMessage(plat::Hwnd view, int type, bool single) {
  VIEW_MessageBox(view, single ? "多分岐であるため処理をしませんでした。" : "多分岐の部分は処理をしませんでした。",
                  Caption(type), plat::MB_OK);
}

int32_t PdlListCornerRun(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, const PdlCatchList* list, int type) {
  if (!list) return 0;
  const auto index = PdlListIndexEnds(list);
  int32_t cut = 0, branching = 0;
  for (int32_t j = 0; j < list->count; ++j) {
    for (int end = 0; end < 2; ++end) {
      const int32_t bit = end ? kPdlEndUsed : kPdlStartUsed;
      FigAt self = PdlListAt(list, j);
      if (!self.rec || (self.rec->work & bit)) continue;
      const FmtXY corner = end ? FmtXY{self.rec->u.ends.x2, self.rec->u.ends.y2}
                               : FmtXY{self.rec->u.ends.x1, self.rec->u.ends.y1};
      int32_t i = -1;
      int partnerEnd = 0;
      int16_t level = 0;
      const int32_t n = PdlListPartnerAt(ctx, list, j, end, &i, &partnerEnd, &level, index.get());
      if (n > 1) ++branching;
      const FigAt other = n == 1 ? PdlListAt(list, i) : FigAt{nullptr, nullptr};
      if (other.rec) {
        const bool lines = FigIsLine(*self.rec) && FigIsLine(*other.rec);
        const bool take = (type == kFillet || lines) && !Cut(*self.rec) && !Cut(*other.rec) &&
                          !(lines && Parallel(*self.rec, *other.rec));
        if (take && CutInPlace(ctx, view, list, j, i, corner, level, type)) ++cut;
      }
      self = PdlListAt(list, j);
      if (self.rec) self.rec->work |= bit;
    }
  }
  for (int32_t j = 0; j < list->count; ++j)
    if (QNFigRec* r = PdlListAt(list, j).rec) r->work &= ~(kPdlStartUsed | kPdlEndUsed);
  // The cuts lie all over the box and the batch holds only the lines: a run
  // that cut closes with the members' redraw request and repaints the view.
  if (cut > 0) {
    batch.AskRedraw();
    batch.RepaintWhole();
  }
  if (branching > 0) FigBranchingMessage(view, type, false);
  return cut;
}

int CMD_FigChamfer(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CutCommand(kChamfer);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigFillet(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CutCommand(kFillet);
  return StepCommandCall(row, flag, req, cmd);
}
