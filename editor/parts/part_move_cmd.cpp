// The single part move: an unlocked part is picked, follows the cursor with
// its pads and everything connected to its pins (signal strings, rats and,
// with the panel's "図形線", figure lines), and the next point places it
// with the move panel's rotation and mirror; the last move can be taken back.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the pick, 1 the destination, 2 the undo question.
// (2) The state lasts from one pick to the next: the pick list (with the
//     prior placement in its entry), the edit batch holding the part with
//     what its pins carry, the rats the re-optimisation added and removed,
//     and the zero-length clean-up. The batch stays open after the move, so
//     the part stays reported locked by this member until the next pick
//     (the batch's commit) or the take back (the batch's take back).
// (3) Finish or terminate at the undo question releases everything, closes
//     every request and ends, so no later answer can undo released state.
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_box_rubber.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/part_rubber.h"
#include "core/editops/assign_support.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/db/store/page_lists.h"
#include "core/nets/part_move.h"
#include "core/nets/part_pin_overlap.h"
#include "core/nets/part_rubber_band.h"
#include "editor/common/step_command.h"
#include "editor/common/group_length_report.h"
#include "editor/parts/part_delete.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_move_cmd.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/part_rubber.h"
#include "editor/parts/parts_commands.h"
#include "editor/parts/pin_fig_lines.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepPick = 0, kStepDest = 1, kStepBack = 2;
constexpr char kCaption[] = "CMD_PartMove";

void Free(void*& p) {
  if (p) MemFree(nullptr, p, kCaption);
  p = nullptr;
}
template <typename T>
void FreeT(T*& p) {
  void* v = p;
  Free(v);
  p = nullptr;
}

// What a run keeps between its steps (FUNC_RunState).
struct MoveState {
  ElemPickList* pick = nullptr;
  EditBatch batch;  // the picked part and what it carries, from the pick
  // What the pick found on the pins, until the batch takes it.
  ConnectFigLineEntry* figs = nullptr;
  int32_t figCount = 0;
  ConnectRatsEntry* rats = nullptr;
  int32_t ratsCount = 0;
  ConnectLineEntry* lines = nullptr;
  int32_t lineCount = 0;
  RatsHitList* added = nullptr;    // rats the re-optimisation added
  RatsHitList* removed = nullptr;  // and those it deleted
  SigStringRef* zeroStrings = nullptr;
  int32_t zeroCount = 0;
  bool byAssign = false;
  FmtXY base{}, dest{};

  MoveState() = default;
  MoveState(const MoveState&) = delete;
  MoveState& operator=(const MoveState&) = delete;
  // A run ended by the engine rather than by its own end frees its lists here.
  ~MoveState() { FreeLists(); }

  void FreeFound() {
    FreeT(figs);
    FreeT(rats);
    FreeT(lines);
    figCount = ratsCount = lineCount = 0;
  }
  void FreeLists() {
    FreeT(pick);
    FreeFound();
    FreeT(added);
    FreeT(removed);
    FreeT(zeroStrings);
    figCount = ratsCount = lineCount = zeroCount = 0;
  }
};

ElemPickEntry* Entry(MoveState& m) { return m.pick && m.pick->count > 0 ? &m.pick->entries[0] : nullptr; }
DataPH* Part(MoveState& m) { return Entry(m) ? Entry(m)->part : nullptr; }

PartEditKind& Held(MoveState& m) { return m.batch.Kind<PartEditKind>(); }
// What the picked part carries, as the batch holds it.
PartMoveLinks Links(MoveState& m) { return Held(m).Links(0); }
bool Carries(MoveState& m) {
  const PartMoveLinks l = Links(m);
  return l.ratsCount || l.lineCount || l.figCount;
}

// The pick let go: the batch committed (the members asked to redraw when
// 'redraw'), the lists freed.
void Release(MoveState& m, DDMContext* ctx, bool redraw) {
  if (redraw) m.batch.AskRedraw();
  m.batch.Commit(ctx);
  m.FreeLists();
}

PlaceFlags MoveWord() { return PDP_PlacementWord(PartSettings_Move()); }

PdpPlacement PlacementOf(PlaceFlags word) {
  return PdpPlacement{(static_cast<int32_t>(word) >> 8) / 1000.0, int32_t(word & 1), int32_t((word >> 1) & 1)};
}
PdpPlacement Prior(MoveState& m) {
  PdpPlacement p{};
  if (Entry(m)) std::memcpy(&p, Entry(m)->priorPlacement + 16, sizeof p);
  return p;
}

RubberList* Band(MoveState& m, DDMContext* ctx, plat::Hwnd view) {
  DataPH* part = Part(m);
  if (!part) return nullptr;
  const PlaceFlags word = MoveWord();
  const SymbolRec& s = *PdpSymRecord(part);
  int32_t steps = 0;
  const PdpRubberSource src{0, part, Entry(m)->pins};
  RubberList* list = PART_Settings().realShape.load(std::memory_order_relaxed)
                         ? MakeSingleSymRubber(ctx, view, m.pick, 0, 0, word, &steps)
                         : PDP_MakeSingleSymRubberData(ctx, &src, s.x, s.y, word, &steps);
  if (!list) return nullptr;
  const PartMoveLinks l = Links(m);
  std::vector<PdpConnectLine> figs;
  for (int32_t i = 0; i < l.figCount; ++i) {
    const QNFigRec* r = PdlElementRecord(ctx->dam, {l.figs[i].rec.pageNo, l.figs[i].rec.index}, nullptr);
    if (r) figs.push_back({r, l.figs[i].startHit, l.figs[i].endHit});
  }
  steps = list->stepCount;
  if (!figs.empty())
    list = PDP_MakeConnectLineRubberData(&src, int32_t(figs.size()), figs.data(), s.x, s.y, word, &steps, list);
  const SymPartRef ref{nullptr, part, Entry(m)->pins};
  if (l.ratsCount) list = DDM_MakeConnectSigRatsRubberData(ctx, &ref, l.ratsCount, l.rats, s.x, s.y, word, &steps, list);
  if (l.lineCount)
    list = DDM_MakeConnectSigLineRubberData(ctx, &ref, l.lineCount, l.lines, s.x, s.y, word, &steps, list);
  // The builders put the part's origin at the cursor; the move takes the
  // picked point to the destination, so the band is drawn that far off the
  // cursor and shows the part where the click puts it.
  if (list) {
    list->baseDx = s.x - m.base.x;
    list->baseDy = s.y - m.base.y;
  }
  return list;
}

void Rebuild(MoveState& m, DDMContext* ctx, plat::Hwnd view) {
  RubberList* band = Band(m, ctx, view);
  DIN_LockStack();
  DinRequest* top = DIN_TopRequest();
  RubberList* old = top ? top->rubber : band;
  if (top) top->rubber = band;
  DIN_UnlockStack();
  RubberListFree(nullptr, old, kCaption);
}

void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION); }

void ShowHeight(int32_t height) {
  PART_Settings().partHeight.store(height, std::memory_order_relaxed);
  PART_Settings().moveHeightKnown.store(1, std::memory_order_relaxed);
  PANEL_Refresh(kPartMovePanelNo);
}
// Dashes: no part picked.
void NoHeight() {
  PART_Settings().moveHeightKnown.store(0, std::memory_order_relaxed);
  PANEL_Refresh(kPartMovePanelNo);
}

bool MirrorQuestion(plat::Hwnd view) {
  Beep();
  return SHELL_Port().ViewMessageBox(view,
                                     "この部品の反射設定を変更すると、ピンに接続している配線済みパターンが存在した場合に"
                                     "部品移動で断線する可能性があります。よろしいですか。",
                                     "警　告", plat::MB_YESNO) == plat::IDYES;
}

void Pick(MoveState& m, StepCmd& r, DDMContext* ctx, plat::Hwnd view, DinRequest* req) {
  // The last move's holds let go: it can no more be taken back.
  m.batch.Commit(ctx);
  m.FreeLists();
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  m.base = {x, y};
  m.byAssign = false;
  EnvironTable* env = ENV_Of(ctx);
  if (env && ENV_GetAssInZahyou(env)) {
    SymbolRec* chosen = DDM_PanAssGetQnSymAdr();
    FUNC_SetAssInZahyou(env, 0);
    std::string name = chosen ? std::string(chosen->assignName, strnlen(chosen->assignName, kSymAssignBytes)) : "";
    name.erase(name.find_last_not_of(' ') + 1);
    m.pick = name.empty() ? nullptr : PdpSymFindByAssign(name.c_str(), 1);
    if (!m.pick || m.pick->count == 0) {
      FreeT(m.pick);
      Beep();
      SHELL_Port().SetStatusText(plat::ToSjis("移動する部品を指定してください").c_str());
      return;
    }
    m.byAssign = true;
  } else {
    m.pick = PdpSymPickUnlocked(view, x, y);
    if (!m.pick) return Beep();
  }
  ElemPickEntry& e = *Entry(m);
  if (PART_Settings().moveFigLines.load(std::memory_order_relaxed)) {
    m.figs = PdpPickPinFigLines(ctx, m.pick, &m.figCount);
    std::vector<PdlElement> figs;
    for (int32_t i = 0; m.figs && i < m.figCount; ++i) figs.push_back({m.figs[i].rec.pageNo, m.figs[i].rec.index});
    if (!figs.empty() && !DDM_PluralQNDataArcCheck(ctx, int32_t(figs.size()), figs.data())) {
      SHELL_Port().ViewMessageBox(view, "円弧が移動対象になります。処理を中止します。", "警　告", plat::MB_OK);
      m.FreeLists();
      return;
    }
  }
  DataPH* shape = PDP_GetSymUseShapeData(e.part);
  const int32_t height = shape ? PdpRecords<ShapeRec>(shape)->height : -1;
  ShowHeight(height == -1 ? 0 : height);
  const SymPartRef ref{nullptr, e.part, e.pins};
  int locked = 0;
  m.rats = DDM_GetSymPinConnectSigRats(ctx, &locked, &ref, &m.ratsCount);
  if (!locked) m.lines = DDM_GetSymPinConnectSigLine(ctx, &locked, &ref, &m.lineCount);
  if (locked) {
    Beep();
    PdpPickPinsClearSelect(ctx, m.pick);
    m.FreeLists();
    return;
  }
  // The prior placement; the panel takes it where it is not fixed.
  const SymbolRec& s = *PdpSymRecord(e.part);
  const PdpPlacement prior = PlacementOf(s.placement);
  std::memcpy(e.priorPlacement + 16, &prior, sizeof prior);
  PartSettings& ps = PART_Settings();
  if (ps.moveAngleMode.load(std::memory_order_relaxed) == 0) ps.moveAngle.store(prior.angle, std::memory_order_relaxed);
  if (ps.moveMirrorMode.load(std::memory_order_relaxed) == 0) ps.moveMirror.store(prior.mirrorX, std::memory_order_relaxed);
  ps.moveFlag2.store(prior.mirrorY, std::memory_order_relaxed);
  PANEL_Refresh(kPartMovePanelNo);
  if (int32_t(s.placement & 1) != ps.moveMirror.load(std::memory_order_relaxed) && m.lineCount > 0 &&
      !MirrorQuestion(view)) {
    PdpPickPinsClearSelect(ctx, m.pick);
    m.FreeLists();
    return;
  }
  PartEdit_ResetAccessWarning();
  m.batch = EditBatch(view);
  Held(m).Touch(ctx, view, e.part, 0);
  Held(m).Carry(ctx, view, 0, {m.figCount, m.figs, m.ratsCount, m.rats, m.lineCount, m.lines});
  m.FreeFound();
  PartEdit_ResetAccessWarning();
  PartEdit_TellMoving(true);
  // The band starts on the part: its cursor at the picked point.
  r.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kStepDest, 0, Band(m, ctx, view), &m.base);
  if (DinRequest* top = DIN_TopRequest()) {
    DIN_SetBasePoint(top, s.x, s.y);
    // The band shows the part where the click's snapped point puts it.
    DIN_SetRubberOnGrid(top, 1);
  }
  char text[160];
  std::snprintf(text, sizeof text, "%s%-.20s %s%s]", plat::ToSjis("移動部品は[部品名：").c_str(), s.partName,
                plat::ToSjis("ｱｻｲﾝ：").c_str(), std::string(s.assignName, strnlen(s.assignName, kSymAssignBytes)).c_str());
  SHELL_Port().SetStatusText(text);
}

void Move(MoveState& m, StepCmd& r, DDMContext* ctx, plat::Hwnd view, DinRequest* req) {
  ElemPickEntry& e = *Entry(m);
  PartEditKind& held = Held(m);
  held.Mark(ctx, view, 0, 1, 0);
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  m.dest = {x, y};
  const PdpPlacement prior = Prior(m);
  const PdpPlacement next = PartSettings_Move();
  const int code = DDM_MoveSymPinConnectCheck(ctx, nullptr, m.base.x, m.base.y, x, y, &prior, &next, e.part);
  if (code != 0 && !PartMoveOverlapConfirm(view, code)) return;
  const PartMoveLinks links = Links(m);
  if (!DDM_MoveSymbol_TaperCheck(ctx, nullptr, m.base.x, m.base.y, x, y, &prior, &next, e.part, &links))
    return Beep();
  held.Move(ctx, m.batch, view, 0, m.base, {x, y}, prior, next, [&] {
    PdpPickPinsClearSelect(ctx, m.pick);
    if (PART_Settings().ratsOpti.load(std::memory_order_relaxed)) {
      int32_t n = 0;
      int16_t* levels = PartRatsOptiLevels(nullptr, &n);
      auto* moved = static_cast<PdpObjList*>(MemAlloc(nullptr, sizeof(PdpObjList) + sizeof(PdpObj), kCaption));
      if (moved) {
        moved->count = 1;
        moved->entries[0].part = e.part;
        moved->entries[0].pins = e.pins;
        DDM_MoveSymbol_RatsOpti(ctx, view, moved, &m.added, &m.removed, levels, n);
        MemFree(nullptr, moved, kCaption);
      }
      if (levels) MemFree(nullptr, levels, kCaption);
    }
    if (Carries(m)) DDM_SymMove_0LengthLinDel(ctx, m.batch, 0, &links, &m.zeroCount, &m.zeroStrings);
  });
  GroupLengthList_PostReport(0, 0);  // the moved pins changed the nets' lengths
  r.CloseTop();
  if (m.byAssign) {
    FUNC_SetAssInZahyou(ENV_Of(ctx), 1);
    SETBAR_ShowAssInMode(1);
  }
  NoHeight();
}

void Undo(MoveState& m, StepCmd& r, DDMContext* ctx, plat::Hwnd view) {
  // What the move's clean-ups changed goes back before the part does.
  Held(m).OnTakeBack(0, [&m, view](DDMContext* c) {
    const PartMoveLinks links = Links(m);
    if (Carries(m)) DDM_SymMove_0LengthLinDel(c, m.batch, 1, &links, &m.zeroCount, &m.zeroStrings);
    if (!PART_Settings().ratsOpti.load(std::memory_order_relaxed)) return false;
    int32_t n = 0;
    if (RatsHit* added = DDM_SymMoveGetAddRatsData(m.added, &n); added && n > 0)
      DDM_MoveSym_RatsDel(c, m.batch, view, n, added, 1, 0, 1);
    if (RatsHit* removed = DDM_SymMoveGetAddRatsData(m.removed, &n); removed && n > 0)
      DDM_MoveSym_RatsDel(c, m.batch, view, n, removed, 0, 0, 1);
    return true;
  });
  m.batch.TakeBack(ctx);
  GroupLengthList_PostReport(0, 0);
  m.FreeLists();
  r.CloseTop();
  PartEdit_TellMoving(false);
}

// Finish or terminate: everything released before the command ends.
void EndAll(MoveState& m, DDMContext* ctx, plat::Hwnd view) {
  int32_t n = 0;
  if (RatsHit* added = DDM_SymMoveGetAddRatsData(m.added, &n); added && n > 0)
    DDM_MoveSym_RatsDel(ctx, m.batch, view, n, added, 0, 0, 0);
  Release(m, ctx, true);
  PartEdit_TellMoving(false);
}

void TurnRight(MoveState& m, DDMContext* ctx, plat::Hwnd view, int step) {
  PartSettings& ps = PART_Settings();
  double a = ps.moveAngle.load(std::memory_order_relaxed) + 90.0;
  if (a >= 360.0) a -= 360.0;
  ps.moveAngle.store(a, std::memory_order_relaxed);
  PANEL_Refresh(kPartMovePanelNo);
  if (step == kStepDest) Rebuild(m, ctx, view);
}

MoveState& StateOf(const StepCmd& c) { return FUNC_RunState<MoveState>(c.row); }

// Back at the pick asks whether the last move is to be taken back; with
// none the command ends (nothing to let go).
StepNext BackAtPick(StepCmd& c, const StepAns&) {
  if (!StateOf(c).pick) return StepNext::kEnd;
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
  NoHeight();
  return StepNext::kStay;
}

// Back at the destination lets the part go where it stands.
StepNext BackAtDest(StepCmd& c, const StepAns&) {
  Release(StateOf(c), c.ctx, true);
  c.CloseTop();
  NoHeight();
  PartEdit_TellMoving(false);
  return StepNext::kStay;
}

// The panel at the destination: a mirror change that may cut wired
// patterns is asked first (declined: the part let go); the band follows.
StepNext PanelAtDest(StepCmd& c, const StepAns& a) {
  MoveState& m = StateOf(c);
  if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
  if (!Entry(m)) return StepNext::kStay;
  if (a.Value() == 0 && Links(m).lineCount > 0 &&
      int32_t(PdpSymRecord(Part(m))->placement & 1) != PART_Settings().moveMirror.load() && !MirrorQuestion(c.view)) {
    Release(m, c.ctx, false);
    c.CloseTop();
    PartEdit_TellMoving(false);
    return StepNext::kStay;
  }
  Rebuild(m, c.ctx, c.view);
  return StepNext::kStay;
}

// 'R' turns the part right by a quarter at the pick and the destination.
StepNext Key(StepCmd& c, const StepAns& a) {
  if (a.kind != DIN_ANS_CHAR) return StepNext::kPass;
  const int key = a.Value();
  if ((key == 'R' || key == 'r') && (a.step == kStepPick || a.step == kStepDest))
    TurnRight(StateOf(c), c.ctx, c.view, a.step);
  return StepNext::kStay;
}

StepCommand PartMove() {
  const auto end = [](StepCmd& c, const StepAns&) { EndAll(StateOf(c), c.ctx, c.view); };
  StepCommand d;
  d.steps = {{.step = kStepPick,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    Pick(StateOf(c), c, c.ctx, c.view, a.req);
                    return StepNext::kStay;
                  },
              .back = BackAtPick,
              .leave = end,
              .closable = 1},
             {.step = kStepDest,
              .input =
                  [](StepCmd& c, const StepAns& a) {
                    if (Entry(StateOf(c))) Move(StateOf(c), c, c.ctx, c.view, a.req);
                    return StepNext::kStay;
                  },
              .back = BackAtDest,
              .panel = PanelAtDest,
              .leave = end,
              .closable = 1},
             {.step = kStepBack,
              .yes =
                  [](StepCmd& c, const StepAns&) {
                    Undo(StateOf(c), c, c.ctx, c.view);
                    return StepNext::kStay;
                  },
              .no =
                  [](StepCmd& c, const StepAns&) {
                    c.CloseTop();
                    return StepNext::kStay;
                  },
              .back = StepStay,
              .leave = end,
              .closable = 0}};
  d.start = [](StepCmd& c, int) {
    PANEL_Show(kPartMovePanelNo);
    c.Push(DIN_REQ_POINT, PROMPT_PART_MOVE, kStepPick);
    NoHeight();
    return StepNext::kStay;
  };
  d.other = Key;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  return d;
}

}  // namespace

int PartMoveOverlapConfirm(plat::Hwnd view, int code) {
  if (code == 0) return 1;
  const char* question = nullptr;
  const char* refusal = nullptr;
  switch (code) {
    case 1: case 2: case 11: case 12: case 13: question = "移動先のピンと重なります。よろしいですか？"; break;
    case 3: case 14: case 15: question = "移動先のＶＩＡと重なります。よろしいですか？"; break;
    case -1: refusal = "移動先のピンと重なります。処理を中止します。"; break;
    case -2: case -3: refusal = "移動先のＶＩＡと重なります。処理を中止します。"; break;
    case -4: refusal = "移動先のラインの端点と重なります。処理を中止します。"; break;
    default: return 1;
  }
  plat::MessageBeep(plat::MB_ICONINFORMATION);
  if (question) return SHELL_Port().ViewMessageBox(view, question, "部品移動", plat::MB_YESNO) == plat::IDYES ? 1 : 0;
  SHELL_Port().ViewMessageBox(view, refusal, "部品移動", plat::MB_OK);
  return 0;
}

int PdpPickPinsClearSelect(DDMContext* ctx, const ElemPickList* list) {
  if (!list || list->count < 1 || !list->entries[0].pins) return 0;
  DataPH* pins = list->entries[0].pins;
  const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(pins));
  for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(pins); i < n; ++i)
    SigClearSelectLinFlag_sub(ctx, i == 0 ? 1 : 0, 0, &recs[i]);
  return 1;
}

int CMD_PartMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PartMove();
  return StepCommandCall(row, flag, req, d);
}
