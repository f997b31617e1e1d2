// The part move by rectangle: the user draws a box or a polygon, everything
// the multi-part move catches in it is held, and each pair of points moves
// the set (or each centre turns it by the panel's angle) until the set is
// kept or released.
//
// NOTES ON THE DESIGN
// (1) Steps: 1 the area, 2 the polygon's further vertices, 3 the move's two
//     points, 4 the rotation's centre, 5 the undo question. The request
//     stack is step 1, step 2 (polygon), step 3 or 4, step 5.
// (2) Only the last move can be undone: the new-line table of the minimum
//     length repair belongs to that move and is dropped by the next one. A
//     rotation asks at once whether to take it back.
// (3) The polygon list hangs on the step-2 request as its rubber so the view
//     draws it; a vertex that does not fit in memory is refused with a beep
//     and the list in use stays as it was.
// (4) The R key sets the panel's angle and then acts as the panel's change
//     in the same call.
// (5) The set's marks and reports are the core's set calls' own; each step
//     ends through an edit batch holding what the set covered, which makes
//     the step's one repaint and, where the step asks, the members' redraw
//     request.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/parts/part_pages.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_check.h"
#include "core/editops/move_multi_marks.h"
#include "core/editops/move_multi_minsize.h"
#include "core/editops/move_multi_move.h"
#include "core/editops/move_multi_obj.h"
#include "core/nets/part_move.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/common/step_command.h"
#include "editor/common/sel_polygon.h"
#include "editor/common/group_length_report.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepArea = 1, kStepPoly = 2, kStepMove = 3, kStepRot = 4, kStepBack = 5;
constexpr char kCaption[] = "CMD_PartBoxMove";
constexpr char kWarn[] = "警　告";

// What a run keeps between its steps (FUNC_RunState).
struct BoxMoveState {
  MoveSymMultiObj set{};
  FmtXY a{}, b{};
  int32_t rect[4] = {};  // left, top (larger y), right, bottom
  SplitLineRec* newLines = nullptr;
  int32_t newCount = 0;
  double angle = 0.0;  // of the last rotation, for its undo
  bool moved = false;
  bool caught = false;  // a set is held (it may hold no part: vias, lines)
  int16_t whole = 0;  // the whole-part choice the set was caught with

  BoxMoveState() { DDM_MoveSymMulti_InitObj(&set); }
  BoxMoveState(const BoxMoveState&) = delete;
  BoxMoveState& operator=(const BoxMoveState&) = delete;
  // A run ended by the engine rather than by its own end frees its split lines
  // here; the set is let go by the run's end, which has the design.
  ~BoxMoveState() { DDM_MoveSymMulti_FreeSplitTable(newLines, newCount); }
};

PartSettings& Ps() { return PART_Settings(); }
double Angle() { return Ps().boxAngle.load(std::memory_order_relaxed); }
bool Polygon() { return Ps().boxSelectMode.load(std::memory_order_relaxed) == 2; }
plat::Hwnd Panel() { return PANEL_Window(MAIN_GetState(), kPartBoxMovePanelNo); }
plat::Hwnd View() { return SHELL_Port().ViewWindow(); }

void Status(const char* utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }
void Control() { PartEdit_ResetAccessWarning(); }
void Warn(const char* text, unsigned style = plat::MB_OK) { SHELL_Port().ViewMessageBox(View(), text, kWarn, style); }

bool Ask(const char* text) { return SHELL_Port().ViewMessageBox(View(), text, kWarn, plat::MB_YESNO) == plat::IDYES; }

// The rectangle {left, top, right, bottom} grown by 50 pixels of the view on
// every side: moved parts draw their names and pads past the rectangle of
// their data.
std::array<int32_t, 4> Grown(const int32_t* rect) {
  std::array<int32_t, 4> out{rect[0], rect[1], rect[2], rect[3]};
  ViewWndState* st = VIEW_GetState();
  if (!st) return out;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VIEW_PixelToDesign(st, 0, 0, &x0, &y0);
  VIEW_PixelToDesign(st, 50, 50, &x1, &y1);
  const int64_t mx = std::llabs(int64_t(x1) - x0), my = std::llabs(int64_t(y1) - y0);
  auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  out = {clamp(int64_t(std::min(rect[0], rect[2])) - mx), clamp(int64_t(std::max(rect[1], rect[3])) + my),
         clamp(int64_t(std::max(rect[0], rect[2])) + mx), clamp(int64_t(std::min(rect[1], rect[3])) - my)};
  return out;
}

// A step's end (note 5): what the set covered, the rectangle, repainted;
// the members asked to redraw first when 'redraw'.
void Repaint(DDMContext* ctx, const int32_t* rect, bool redraw = false) {
  EditBatch step(View());
  step.Kind<PartSetEditKind>().Covered(rect);
  if (redraw) step.AskRedraw();
  step.Commit(ctx);
}
// The same over the rectangle grown (moved parts' names and pads).
void RepaintArea(DDMContext* ctx, const int32_t* rect, bool redraw = false) {
  Repaint(ctx, Grown(rect).data(), redraw);
}

void SetBit(BoxMoveState& s, DDMContext* ctx, int held, int inUse) {
  DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &s.set, held, inUse, s.whole);
}
void SetRectFromSet(BoxMoveState& s) { std::copy(std::begin(s.set.rect), std::end(s.set.rect), s.rect); }

void FreeNewLines(BoxMoveState& s) {
  DDM_MoveSymMulti_FreeSplitTable(s.newLines, s.newCount);
  s.newLines = nullptr;
  s.newCount = 0;
}
void ReleaseSet(BoxMoveState& s, DDMContext* ctx) {
  DDM_MoveSymMulti_DeleteObj(ctx, &s.set);
  s.caught = false;
}

// The area request by shape and angle.
void PushArea(StepCmd& r) {
  const bool rot = Angle() != 0.0;
  if (Polygon()) r.Push(DIN_REQ_POINT, rot ? PROMPT_TURN_AREA_POLYGON : PROMPT_MOVE_AREA_POLYGON, kStepArea);
  else r.Push(DIN_REQ_BOX, rot ? PROMPT_TURN_AREA_BOX : PROMPT_MOVE_AREA_BOX, kStepArea);
}
void PushMoveOrRot(StepCmd& r) {
  if (Angle() != 0.0) r.Push(DIN_REQ_POINT, PROMPT_CENTRE, kStepRot);
  else r.Push(DIN_REQ_FROM_TO, PROMPT_MOVE_FROM_TO, kStepMove);
}
// Back to a fresh area request (the polygon's points dropped).
void RestartArea(StepCmd& r) {
  r.CloseAll();
  PushArea(r);
}

int DropPending(DinRequest* req) {
  if (DIN_GetItemCount(req) < 1) return 0;
  DIN_DropLastItem(req);
  return 1;
}

// The polygon's vertices: every step of the list but the closing one.
std::vector<FmtXY> Vertices(const RubberList* list) {
  std::vector<FmtXY> out;
  for (int32_t i = 0; list && i + 1 < list->stepCount; ++i) {
    RubberStep s;
    std::memcpy(&s, RubberListSteps(list) + i, sizeof s);
    out.push_back({s.x, s.y});
  }
  return out;
}
RubberList* PolygonList() {
  DIN_LockStack();
  DinRequest* top = DIN_TopRequest();
  RubberList* list = top ? top->rubber : nullptr;
  DIN_UnlockStack();
  return list;
}
void SetPolygonList(RubberList* list) {
  DIN_LockStack();
  if (DinRequest* top = DIN_TopRequest()) top->rubber = list;
  DIN_UnlockStack();
}

// Catches the area; true when a set is held and the move or rotation step
// waits. A polygon that caught nothing goes back to the area step.
bool Catch(BoxMoveState& s, StepCmd& r, DDMContext* ctx, const std::vector<FmtXY>& area, bool box) {
  PartSettings& ps = Ps();
  int32_t error = 0, lock = 0, fill = 0;
  s.whole = ps.boxWholePart.load(std::memory_order_relaxed);
  DDM_MoveSymMulti_InitObj(&s.set);
  const int rc = DDM_MoveSymMulti_Catch(ctx, int32_t(area.size()), area.data(),
                                        ps.boxFigLines.load(std::memory_order_relaxed),
                                        ps.boxPlanes.load(std::memory_order_relaxed), &s.set, &error, s.whole,
                                        ps.boxTexts.load(std::memory_order_relaxed), &lock, &fill);
  if (rc == -2)
    Warn(box ? "円弧の一方の端点のみが移動対象になる図形があります。処理を中止します。"
             : "円弧の一方の端点のみが移動対象になっています。処理を中止します。");
  if (fill) {
    ReleaseSet(s, ctx);
    SHELL_Port().ViewMessageBox(View(), "最大構成数を超えている塗り込みがありましたので移動できません", "並行設計",
                                plat::MB_OK);
    return false;
  }
  if (lock) {  // held by another designer: stay where we are, silently
    ReleaseSet(s, ctx);
    return false;
  }
  if (rc < 0) {
    ReleaseSet(s, ctx);
    if (!box) RestartArea(r);
    return false;
  }
  s.caught = true;
  PartBoxMovePanel_Enable(Panel(), 0);
  Control();
  SetBit(s, ctx, 1, 0);
  Control();
  SetRectFromSet(s);
  RepaintArea(ctx, s.rect, true);
  PushMoveOrRot(r);
  return true;
}

void CatchBox(BoxMoveState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemPoint(req, 1, &x1, &y1);
  DIN_GetItemPoint(req, 2, &x2, &y2);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  s.moved = false;
  const int32_t l = std::min(x1, x2), rgt = std::max(x1, x2), b = std::min(y1, y2), t = std::max(y1, y2);
  Catch(s, r, ctx, {{l, b}, {rgt, b}, {rgt, t}, {l, t}}, true);
}

void BeginPolygon(BoxMoveState& s, StepCmd& r, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  s.moved = false;
  RubberList* list = SelPolyPointAdd(nullptr, x, y);
  if (!list) return SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
  const FmtXY at{x, y};
  r.Push(DIN_REQ_POINT, PROMPT_MOVE_AREA_POLYGON, kStepPoly, 0, list, &at);
}

void AddVertex(DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  RubberList* grown = SelPolyPointAdd(PolygonList(), x, y);
  if (!grown) return SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
  SetPolygonList(grown);
}

// Undo of the last move: the repair's new lines marked and taken back, the
// set moved back.
void UndoMove(BoxMoveState& s, DDMContext* ctx) {
  SetBit(s, ctx, 0, 1);
  DDM_MoveSymMulti_NewSigLine_SetBit(ctx, s.newCount, s.newLines, 0, 1, s.rect);
  Repaint(ctx, s.rect);
  DDM_MoveSymMulti_Oback(View(), ctx, s.set.ratsList, s.set.qnLineList, s.newCount, s.newLines);
  DDM_MoveSymMulti_Move(ctx, &s.set, s.b.x, s.b.y, s.a.x, s.a.y, 1);
  s.moved = false;
  FreeNewLines(s);
  SetBit(s, ctx, 1, 0);
  Control();
  RepaintArea(ctx, s.rect, true);
}

void UndoRotation(BoxMoveState& s, DDMContext* ctx) {
  SetBit(s, ctx, 0, 1);
  Repaint(ctx, s.rect);
  DDM_MoveSymMulti_Oback(View(), ctx, s.set.ratsList, s.set.qnLineList, s.newCount, s.newLines);
  DDM_MoveSymMulti_Rot(ctx, &s.set, s.a.x, s.a.y, -s.angle, 1);
  FreeNewLines(s);
  SetBit(s, ctx, 1, 0);
  Control();
  Repaint(ctx, s.rect, true);
}

// The pre-move check's answer: true to go on.
bool CheckAccepted(int rc) {
  switch (rc) {
    case kMoveCheckLine: return Ask("移動先のラインと重なります。よろしいですか？");
    case kMoveCheckVia: return Ask("移動先のＶＩＡと重なります。よろしいですか？");
    case kMoveCheckPin: return Ask("移動先のピンと重なります。よろしいですか？");
    case kMoveCheckLineNet: Warn("移動先のラインと重なります。処理を中止します。"); return false;
    case kMoveCheckViaNet: Warn("移動先のＶＩＡと重なります。処理を中止します。"); return false;
    case kMoveCheckPinNet: Warn("移動先のピンと重なります。処理を中止します。"); return false;
    case kMoveCheckOutside: Warn("移動すると、作業エリアを超えてしまいます。"); return false;
    default: return rc >= 0;
  }
}

int Check(BoxMoveState& s, DDMContext* ctx, double angle) {
  ProgressPort* box = DOING_Start(View(), "部品移動", 0);
  const int rc = DDM_MoveSymMulti_Check(box, ctx, &s.set, angle, s.a.x, s.a.y, s.b.x, s.b.y);
  DOING_End();
  return rc;
}

// The minimum-length repair after a move or rotation; its count.
int32_t Repair(BoxMoveState& s, DDMContext* ctx, int32_t* zeroLength) {
  FreeNewLines(s);
  *zeroLength = 0;
  const int32_t n = DDM_MoveSymMulti_MinSizeLine(View(), ctx, s.set.sigLineList, s.set.qnLineList, s.set.ratsList,
                                                 &s.newLines, zeroLength);
  s.newCount = n > 0 ? n : 0;
  return n;
}

void Move(BoxMoveState& s, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  s.a = {x, y};
  DIN_GetItemSnapPoint(req, 2, &x, &y);
  s.b = {x, y};
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  Status("移動前のチェック中です");
  const int rc = Check(s, ctx, 0.0);
  if (!CheckAccepted(rc)) {
    if (rc >= -9) RepaintArea(ctx, s.rect);
    Status("移動元と移動先を指定してください");
    return;
  }
  SetBit(s, ctx, 0, 1);
  RepaintArea(ctx, s.rect);
  Status("移動処理中です");
  DDM_MoveSymMulti_Move(ctx, &s.set, s.a.x, s.a.y, s.b.x, s.b.y, 0);
  s.moved = true;
  SetBit(s, ctx, 1, 0);
  Control();
  int32_t zero = 0;
  const int32_t n = Repair(s, ctx, &zero);
  if (n >= 0) {
    if (zero) UndoMove(s, ctx);
    const int32_t dx = std::abs(s.b.x - s.a.x), dy = std::abs(s.b.y - s.a.y);
    const LtrbRect grown{s.rect[0] - dx, s.rect[1] + dy, s.rect[2] + dx, s.rect[3] - dy};
    const LtrbRect caught{s.set.rect[0], s.set.rect[1], s.set.rect[2], s.set.rect[3]};
    LtrbRect out{};
    DDM_MoveSymMultiCommon_NewRect(&out, grown, caught);
    s.rect[0] = out.left, s.rect[1] = out.top, s.rect[2] = out.right, s.rect[3] = out.bottom;
    RepaintArea(ctx, s.rect);
    Status("移動元と移動先を指定してください");
    return;
  }
  SetBit(s, ctx, 0, 1);
  RepaintArea(ctx, s.rect);
  DDM_MoveSymMulti_Move(ctx, &s.set, s.b.x, s.b.y, s.a.x, s.a.y, 1);
  s.moved = false;
  SetBit(s, ctx, 1, 0);
  Control();
  RepaintArea(ctx, s.rect, true);
  Status("移動元と移動先を指定してください");
}

void Rotate(BoxMoveState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  s.a = {x, y};
  const double angle = s.angle = Angle();
  if (!CheckAccepted(Check(s, ctx, angle))) return;
  SetBit(s, ctx, 0, 1);
  RepaintArea(ctx, s.set.rect);
  DDM_MoveSymMulti_Rot(ctx, &s.set, s.a.x, s.a.y, angle, 0);
  SetBit(s, ctx, 1, 0);
  Control();
  int32_t zero = 0;
  const int32_t n = Repair(s, ctx, &zero);
  if (n >= 0 && zero) return UndoRotation(s, ctx);
  if (n >= 0) {
    const int32_t* c = s.set.rect;
    int32_t minX = c[0], maxX = c[2], minY = c[3], maxY = c[1];
    for (const FmtXY p : {FmtXY{c[0], c[1]}, FmtXY{c[2], c[1]}, FmtXY{c[2], c[3]}, FmtXY{c[0], c[3]}}) {
      const FmtXY q = DDM_MoveSymMultiCommon_Rot(p, s.a, angle);
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    s.rect[0] = minX, s.rect[1] = maxY, s.rect[2] = maxX, s.rect[3] = minY;
    Repaint(ctx, s.rect);
    r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
    return;
  }
  SetBit(s, ctx, 0, 1);
  Repaint(ctx, s.rect);
  DDM_MoveSymMulti_Rot(ctx, &s.set, s.a.x, s.a.y, -angle, 1);
  SetBit(s, ctx, 1, 0);
  Control();
  Repaint(ctx, s.rect);
}

// The set accepted: its rats re-optimised when asked, the length list told,
// the panel back, the set released.
void Keep(BoxMoveState& s, DDMContext* ctx) {
  if (Ps().ratsOpti.load(std::memory_order_relaxed)) {
    int32_t count = 0;
    if (int16_t* levels = PartRatsOptiLevels(Panel(), &count)) {
      if (PdpObjList* parts = DDM_PDP_SelData2PdpObj(ctx, s.set.symList)) {
        RatsHitList* added = nullptr;
        RatsHitList* deleted = nullptr;
        DDM_MoveSymbol_RatsOpti(ctx, View(), parts, &added, &deleted, levels, count);
        MemFree(nullptr, added, kCaption);
        MemFree(nullptr, deleted, kCaption);
        MemFree(nullptr, parts, kCaption);
      }
      MemFree(nullptr, levels, kCaption);
    }
  }
  GroupLengthList_PostReport(0, 0);
  PartBoxMovePanel_Enable(Panel(), 1);
  ReleaseSet(s, ctx);
}

// The set let go without keeping it (back at the move or rotation step).
void LetGo(BoxMoveState& s, StepCmd& r, DDMContext* ctx, bool rotation) {
  r.CloseDownToFirst();
  if (!rotation) DDM_MoveSymMulti_NewSigLine_SetBit(ctx, s.newCount, s.newLines, 0, 0, s.rect);
  SetBit(s, ctx, 0, 0);
  if (rotation) Repaint(ctx, s.set.rect);
  else RepaintArea(ctx, s.rect);
  PartBoxMovePanel_Enable(Panel(), 1);
  FreeNewLines(s);
  ReleaseSet(s, ctx);
}

// Finish at the move or rotation step: the moves stay, the set is kept.
void FinishSet(BoxMoveState& s, StepCmd& r, DDMContext* ctx) {
  FreeNewLines(s);
  SetBit(s, ctx, 0, 0);
  Repaint(ctx, s.rect, true);
  Keep(s, ctx);
  RestartArea(r);
}

// Before the command ends: the set let go.
void End(BoxMoveState& s, DDMContext* ctx) {
  if (ctx && s.caught) SetBit(s, ctx, 0, 0);
  PartBoxMovePanel_Enable(Panel(), 1);
  FreeNewLines(s);
  ReleaseSet(s, ctx);
  if (Ps().boxWholePart.load(std::memory_order_relaxed)) DDM_MoveSymMulti_QnSymWorkFlgClear(ctx);
}

// The angle or the area shape changed in the panel.
void PanelChanged(StepCmd& r, int step) {
  if (step == kStepArea || step == kStepPoly) return RestartArea(r);
  if (step == kStepMove || step == kStepRot) {
    r.CloseTop();
    PushMoveOrRot(r);
  }
}

void KeyR(StepCmd& r, int step) {
  double a = Angle() + 90.0;
  if (a >= 360.0) a -= 360.0;
  Ps().boxAngle.store(a, std::memory_order_relaxed);
  PANEL_Refresh(kPartBoxMovePanelNo);
  PanelChanged(r, step);
}

BoxMoveState& StateOf(const StepCmd& c) { return FUNC_RunState<BoxMoveState>(c.row); }

// Finish and back of the command's steps first switch a coordinate-input mode
// off (the take-back question leaves the modes alone).
// The command waits on, or ends when 'ends'.
StepHook ModesFirst(std::function<void(StepCmd&, const StepAns&, BoxMoveState&)> body, bool ends = false) {
  return [body, ends](StepCmd& c, const StepAns& a) {
    if (StepModesWereOn()) return StepNext::kStay;
    body(c, a, StateOf(c));
    return ends ? StepNext::kEnd : StepNext::kStay;
  };
}

StepNext Key(StepCmd& c, const StepAns& a) {
  if (a.kind != DIN_ANS_CHAR) return StepNext::kPass;
  const int key = a.Value();
  if ((key == 'R' || key == 'r') && a.step != kStepBack) KeyR(c, a.step);
  return StepNext::kStay;
}

StepNext PanelChange(StepCmd& c, const StepAns& a) {
  if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
  PanelChanged(c, a.step);
  return StepNext::kStay;
}

// Terminate away from the area step drops a pending point first.
StepNext DropAndEnd(StepCmd&, const StepAns& a) {
  DropPending(a.req);
  return StepNext::kEnd;
}

StepCommand PartBoxMove() {
  const auto moveOrRot = [](StepCmd& c, const StepAns& a) {
    if (a.step == kStepMove) Move(StateOf(c), c.ctx, a.req);
    else Rotate(StateOf(c), c, c.ctx, a.req);
    return StepNext::kStay;
  };
  const StepHook finishSet = ModesFirst([](StepCmd& c, const StepAns& a, BoxMoveState& s) {
    DropPending(a.req);
    FinishSet(s, c, c.ctx);
  });
  // Back: a pending point dropped; a move asks whether to take it back; else
  // the set let go.
  const StepHook backSet = ModesFirst([](StepCmd& c, const StepAns& a, BoxMoveState& s) {
    if (DropPending(a.req)) return;
    if (a.step == kStepMove && s.moved) c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
    else LetGo(s, c, c.ctx, a.step == kStepRot);
  });
  StepCommand d;
  d.steps = {
      {.step = kStepArea,
       .input =
           [](StepCmd& c, const StepAns& a) {
             if (Polygon()) BeginPolygon(StateOf(c), c, a.req);
             else CatchBox(StateOf(c), c, c.ctx, a.req);
             return StepNext::kStay;
           },
       .finish = ModesFirst([](StepCmd&, const StepAns& a, BoxMoveState&) { DropPending(a.req); }, true),
       .back =
           [](StepCmd& c, const StepAns& a) {
             if (StepModesWereOn() || DropPending(a.req)) return StepNext::kStay;
             Repaint(c.ctx, StateOf(c).rect);
             return StepNext::kEnd;
           },
       .closable = 1},
      {.step = kStepPoly,
       .input =
           [](StepCmd&, const StepAns& a) {
             AddVertex(a.req);
             return StepNext::kStay;
           },
       // Finish closes the polygon and catches it.
       .finish = ModesFirst([](StepCmd& c, const StepAns&, BoxMoveState& s) {
         const std::vector<FmtXY> area = Vertices(PolygonList());
         if (area.size() >= 2) Catch(s, c, c.ctx, area, false);
         else RestartArea(c);
       }),
       .back = ModesFirst([](StepCmd& c, const StepAns&, BoxMoveState&) {
         RubberList* list = PolygonList();
         if (list && list->stepCount >= 3) SetPolygonList(SelPolyClose(list));
         else RestartArea(c);
       }),
       .terminate = DropAndEnd,
       .closable = 0},
      {.step = kStepMove, .input = moveOrRot, .finish = finishSet, .back = backSet, .terminate = DropAndEnd,
       .closable = 1},
      {.step = kStepRot, .input = moveOrRot, .finish = finishSet, .back = backSet, .terminate = DropAndEnd,
       .closable = 1},
      {.step = kStepBack,
       .yes =
           [](StepCmd& c, const StepAns&) {
             BoxMoveState& s = StateOf(c);
             c.CloseTop();
             if (DIN_TopRequest() && DIN_TopRequest()->step == kStepRot) UndoRotation(s, c.ctx);
             else if (s.moved) UndoMove(s, c.ctx);
             else LetGo(s, c, c.ctx, false);
             return StepNext::kStay;
           },
       // No: the moves stay and the set is kept.
       .no =
           [](StepCmd& c, const StepAns&) {
             BoxMoveState& s = StateOf(c);
             c.CloseDownToFirst();
             DDM_MoveSymMulti_NewSigLine_SetBit(c.ctx, s.newCount, s.newLines, 0, 0, s.rect);
             FreeNewLines(s);
             SetBit(s, c.ctx, 0, 0);
             RepaintArea(c.ctx, s.rect);
             Keep(s, c.ctx);
             return StepNext::kStay;
           },
       .finish = StepStay,
       .back = StepStay,
       .terminate = DropAndEnd,
       .closable = 0},
  };
  for (StepDecl& s : d.steps) s.panel = PanelChange;
  d.start = [](StepCmd& c, int) {
    PANEL_Show(kPartBoxMovePanelNo);
    if (c.ctx) DDM_MoveSymMulti_QnSymWorkFlgClear(c.ctx);
    PushArea(c);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { End(StateOf(c), c.ctx); };
  d.other = Key;
  d.panel = true;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  return d;
}

}  // namespace

int CMD_PartBoxMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PartBoxMove();
  return StepCommandCall(row, flag, req, d);
}
