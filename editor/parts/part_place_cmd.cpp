// The part placement command: a row of the part table is picked, an assign
// name typed, and each click places the part there with the placing panel's
// rotation and mirror, until the user finishes; going back takes the parts
// placed since the part was chosen away again, newest first.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the part-table pick, 1 the assign name, 2 the position, 3 and
//     4 the undo question over the name and over the position.
// (2) The placement word lives in the run's state and goes from one part to
//     the next; a new run starts with 0.
// (3) A new part takes element numbers for itself and its pins but is not
//     announced: the menu command is refused in concurrent design.
// (4) The assign name is kept without its trailing blanks, which is also
//     how it is compared.
// (5) A part file that fails to load at the click builds no part: the
//     loader has said why and the position is asked again.
#include "editor/parts/part_place_cmd.h"

#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_box_rubber.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/defvia_table.h"
#include "editor/common/step_command.h"
#include "editor/parts/part_delete.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/parts_commands.h"
#include "editor/parts/pin_inner_conn.h"
#include "editor/parts/plb_table.h"
#include "editor/parts/top_band.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepPick = 0, kStepName = 1, kStepPosition = 2, kStepBackAtName = 3, kStepBackAtPosition = 4;
constexpr int kAssignMax = 16;

// What a run keeps between its steps (FUNC_RunState).
struct PlaceState {
  DataPH* shape = nullptr;
  char assign[kSymAssignBytes] = {};
  PlaceFlags flags = 0;
  FmtXY origin{};
  MinMaxRect box{};
  ElemPickList* placed = nullptr;
  char folder[260] = {};
  char symbol[260] = {};
  PlbRow row{};  // the row chosen

  PlaceState() = default;
  PlaceState(const PlaceState&) = delete;
  PlaceState& operator=(const PlaceState&) = delete;
  // A run ended by the engine rather than by its own end gives its list back here.
  ~PlaceState() { PartPlaceListFree(nullptr, placed, "CMD_PartPlace"); }
};

// The band of the part at the cursor.
RubberList* Band(PlaceState& pl, DDMContext* ctx) { return PartPlaceBand(ctx, pl.folder, pl.symbol, pl.box, pl.flags); }

void Rebuild(PlaceState& pl, DDMContext* ctx) { SwapTopBand(Band(pl, ctx)); }

void SettingsFromFlags(PlaceState& pl) { PartPlacePanelFromFlags(pl.flags); }

void FlagsFromSettings(PlaceState& pl) { pl.flags = PartPlaceFlagsFromPanel(pl.flags); }

void SetCount(PlaceState& pl, int32_t n) {
  if (ElemPickList* l = PartPlaceListResize(nullptr, pl.placed, n, "CMD_PartPlace")) pl.placed = l;
  if (pl.placed) pl.placed->count = n;
}

bool PushPosition(PlaceState& pl, StepCmd& r, DDMContext* ctx) {
  pl.origin = {0, 0};
  return r.Push(DIN_REQ_POINT, PROMPT_PLACE_AT, kStepPosition, 0, Band(pl, ctx));
}

void Beep() { SHELL_Port().MessageBeep(plat::MB_ICONHAND); }

void Say(const FuncTblRec* row, const char* text) {
  Beep();
  SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, row->name, plat::MB_OK);
}

void PartChosen(PlaceState& pl, const FuncTblRec* row, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  if (req->items) pl.row = *static_cast<const PlbRow*>(req->items);
  std::string name(pl.row.partName, strnlen(pl.row.partName, sizeof pl.row.partName));
  name.erase(name.find_last_not_of(' ') + 1);
  if (name.empty()) return Say(row, "部品表に部品名が設定されていません。");
  EnvironTable* env = ENV_Of(ctx);
  const char* folder = ENV_GetPLBpathfile(env)->folder;
  std::memcpy(pl.folder, folder, strnlen(folder, sizeof pl.folder - 1));
  std::strncpy(pl.symbol, pl.row.symbolName, sizeof pl.symbol - 1);
  if (ctx && DDM_GetDefViaUse(ctx) && !ChiFileCheck(ctx, pl.folder, pl.symbol))
    return Say(row, "定義ＶＩＡに対応していない部品です。");
  r.Push(DIN_REQ_STRING, PROMPT_ENTER_ASSIGN, kStepName, 0, nullptr, nullptr, StringIO("", kAssignMax, 0, 0));
}

void NameTyped(PlaceState& pl, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  std::memset(pl.assign, 0, sizeof pl.assign);
  std::strncpy(pl.assign, DIN_GetStringAnswer(req), kAssignMax);
  if (!PdpSymAssignNameFree(pl.assign)) {
    Beep();
    SHELL_Port().SetStatusText(plat::ToSjis("アサイン名が重複しています.").c_str());
    return;
  }
  pl.box = MinMaxRect{};
  DataPH* shape = ChiShapeLoad(ctx, pl.folder, pl.symbol, 0, &pl.box);
  SettingsFromFlags(pl);
  const int32_t height = shape ? PdpRecords<ShapeRec>(shape)->height : -1;
  PartSettings& ps = PART_Settings();
  ps.partHeight.store(shape && height != -1 ? height : 0, std::memory_order_relaxed);
  ps.placeHeightKnown.store(shape ? 1 : 0, std::memory_order_relaxed);
  PANEL_Show(kPartPlacePanelNo);
  PANEL_Refresh(kPartPlacePanelNo);
  PushPosition(pl, r, ctx);
}

void Place(PlaceState& pl, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  PANEL_Hide();
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  pl.origin = {x, y};
  pl.shape = ChiShapeLoad(ctx, pl.folder, pl.symbol, 1, nullptr);
  if (!pl.shape) return;  // note 5
  plat::Hwnd view = SHELL_Port().ViewWindow();
  DDM_ShpPinNameCheck_qnshp(ctx, view, pl.shape);
  ElemPickEntry* e = PartPlaceListAppend(pl.placed, "CMD_PartPlace");
  DataPH* part = e ? PDP_AllocNewDataArea_Sym() : nullptr;
  if (!part) {
    if (e) SetCount(pl, pl.placed->count - 1);
    return Beep();
  }
  PartPlaceBuild(ctx, part, pl.shape, pl.row, pl.assign, pl.origin, pl.flags, *e);
  r.CloseTop();
}

void RemoveLast(PlaceState& pl, DDMContext* ctx) {
  if (!pl.placed || pl.placed->count < 1) return;
  const int32_t n = pl.placed->count - 1;
  PdpSymDelete(ctx, SHELL_Port().ViewWindow(), 1, &pl.placed->entries[n]);
  SetCount(pl, n);
}

PlaceState& StateOf(const StepCmd& c) { return FUNC_RunState<PlaceState>(c.row); }

StepNext Input(StepCmd& c, const StepAns& a) {
  PlaceState& pl = StateOf(c);
  if (a.step == kStepPick) PartChosen(pl, c.row, c, c.ctx, a.req);
  else if (a.step == kStepName) NameTyped(pl, c, c.ctx, a.req);
  else Place(pl, c, c.ctx, a.req);
  return StepNext::kStay;
}

bool Placed(const PlaceState& pl) { return pl.placed && pl.placed->count > 0; }

// Back at the table ends the command as finish does.
StepNext EndAtPick(StepCmd& c, const StepAns&) {
  StepModesWereOn();
  StateOf(c).placed = PartPlaceListFree(nullptr, StateOf(c).placed, "CMD_PartPlace");
  return StepNext::kEnd;
}

// Finish, and back with nothing placed, leave the name; back with parts
// placed asks whether to take the last back.
StepNext LeaveName(StepCmd& c, const StepAns& a) {
  PlaceState& pl = StateOf(c);
  StepModesWereOn();
  if (a.kind == DIN_ANS_FINISH || !Placed(pl)) {
    SetCount(pl, 0);
    c.CloseTop();
  } else {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBackAtName);
  }
  return StepNext::kStay;
}

StepNext FinishPosition(StepCmd& c, const StepAns&) {
  StepModesWereOn();
  SetCount(StateOf(c), 0);
  PANEL_Hide();
  c.CloseTop();
  return StepNext::kStay;
}

StepNext BackPosition(StepCmd& c, const StepAns&) {
  if (StepModesWereOn()) return StepNext::kStay;
  PANEL_Hide();
  if (!Placed(StateOf(c))) c.CloseTop();
  else c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBackAtPosition);
  return StepNext::kStay;
}

// Yes to the take-back question: the last part placed deleted; asked at the
// name, the position is asked again.
StepNext TakeBackLast(StepCmd& c, const StepAns& a) {
  PlaceState& pl = StateOf(c);
  RemoveLast(pl, c.ctx);
  c.CloseTop();
  if (a.step == kStepBackAtName) {
    PushPosition(pl, c, c.ctx);
    PANEL_Show(kPartPlacePanelNo);
  }
  return StepNext::kStay;
}

// The panel: its first control toggles the real shape; the band follows the
// settings at the position.
StepNext Panel(StepCmd& c, const StepAns& a) {
  if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
  PlaceState& pl = StateOf(c);
  if (a.Value() == 1) {
    PartSettings& s = PART_Settings();
    s.realShape.store(s.realShape.load(std::memory_order_relaxed) ? 0 : 1, std::memory_order_relaxed);
  } else if (a.step == kStepPosition) {
    FlagsFromSettings(pl);
  }
  if (a.step == kStepPosition) Rebuild(pl, c.ctx);
  return StepNext::kStay;
}

// The engine may close the command at no step; finish and back switch the
// coordinate-input modes off where the step says.
StepCommand PartPlace() {
  const auto no = [](StepCmd& c, const StepAns&) {
    c.CloseTop();
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {{.step = kStepPick, .input = Input, .finish = EndAtPick, .back = EndAtPick, .closable = 0},
             {.step = kStepName, .input = Input, .finish = LeaveName, .back = LeaveName, .closable = 0},
             {.step = kStepPosition, .input = Input, .finish = FinishPosition, .back = BackPosition, .closable = 0},
             {.step = kStepBackAtName, .yes = TakeBackLast, .no = no, .finish = StepStay, .back = StepStay,
              .closable = 0},
             {.step = kStepBackAtPosition, .yes = TakeBackLast, .no = no, .finish = StepStay, .back = StepStay,
              .closable = 0}};
  for (StepDecl& s : d.steps) s.panel = Panel;
  d.start = [](StepCmd& c, int) {
    PlaceState& pl = StateOf(c);
    pl.placed = PartPlaceListResize(nullptr, nullptr, 0, "CMD_PartPlace");
    // The row buffer is the pick request's value record and goes with it.
    auto* buffer = static_cast<PlbRow*>(MemAlloc(nullptr, sizeof(PlbRow), "CMD_PartPlace"));
    if (buffer && c.Push(DIN_REQ_PART_TABLE, PROMPT_CHOOSE_PART_TO_PLACE, kStepPick, 0, nullptr, nullptr, buffer))
      return StepNext::kStay;
    pl.placed = PartPlaceListFree(nullptr, pl.placed, "CMD_PartPlace");
    FUNC_End(c.row);
    return StepNext::kStay;
  };
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kStepKeepDataKind;
  d.cursorJump = false;
  return d;
}

}  // namespace

RubberList* PartPlaceBand(DDMContext* ctx, const char* folder, const char* symbol, const MinMaxRect& box,
                          PlaceFlags flags) {
  const ViewWndState* st = VIEW_GetState();
  if (PART_Settings().realShape.load(std::memory_order_relaxed))
    return PdpMakeRubber(ctx, st ? st->viewMode : 0, folder, symbol, flags);
  return PdpMakeBoxRubber(box.minx, box.miny, box.maxx, box.maxy, FmtXY{0, 0}, flags);
}

int PartPlaceBuild(DDMContext* ctx, DataPH* part, DataPH* shape, const PlbRow& row, const char* assign, FmtXY at,
                   PlaceFlags flags, ElemPickEntry& e) {
  plat::Hwnd view = SHELL_Port().ViewWindow();
  e = ElemPickEntry{};
  PDP_MakeQnSymbolData(ctx, part, shape, row.partName, assign, at.x, at.y, flags, kPdpSideFront);
  e.part = part;
  e.pins = PDP_MakeQnSymbolViaData(ctx, part, shape, at.x, at.y, flags);
  const int inner = !DDM_GetDefViaUse(ctx) && e.pins ? SymPinInnerConnSet(row.comment, e.pins, ctx, view) : 1;
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  PdpSymRecord(part)->elementNo = no;
  DDM_OneSymAndShpEmulationQN(ctx, part);
  PdpSymInvalidate(ctx, view, part);
  return inner ? 1 : 0;
}

void PartPlacePanelFromFlags(PlaceFlags flags) {
  PartSettings& s = PART_Settings();
  s.placeAngle.store((static_cast<int32_t>(flags) >> 8) / 1000.0, std::memory_order_relaxed);
  s.placeMirror.store(int32_t(flags & 1), std::memory_order_relaxed);
  s.placeFlag2.store(int32_t((flags >> 1) & 1), std::memory_order_relaxed);
}

PlaceFlags PartPlaceFlagsFromPanel(PlaceFlags old) {
  const PartSettings& s = PART_Settings();
  const int32_t angle = dtol(s.placeAngle.load(std::memory_order_relaxed) * 1000);
  PlaceFlags flags = ((PlaceFlags(angle) & 0xFFFFFFu) << 8) | (old & 0xFCu);
  if (s.placeMirror.load(std::memory_order_relaxed)) flags |= 1;
  if (s.placeFlag2.load(std::memory_order_relaxed)) flags |= 2;
  return flags;
}

int PdpSymAssignNameFree(char* name) {
  if (!name) return 1;
  for (size_t n = std::strlen(name); n > 0 && name[n - 1] == ' ';) name[--n] = '\0';
  ElemPickList* found = PdpSymFindByAssign(name, 0);
  const int free = !found || found->count == 0;
  if (found) MemFree(nullptr, found, "PdpSymAssignNameFree");
  return free;
}

ElemPickList* PartPlaceListResize(plat::Hwnd owner, ElemPickList* list, int32_t count, const char* caption) {
  const size_t bytes = sizeof(ElemPickList) + size_t(count < 0 ? 0 : count) * sizeof(ElemPickEntry);
  void* block = list ? MemReAlloc(owner, list, bytes, caption) : MemAlloc(owner, bytes, caption);
  return static_cast<ElemPickList*>(block);
}

ElemPickEntry* PartPlaceListAppend(ElemPickList*& list, const char* caption) {
  const int32_t n = list ? list->count : 0;
  ElemPickList* grown = PartPlaceListResize(nullptr, list, n + 1, caption);
  if (!grown) return nullptr;
  list = grown;
  list->count = n + 1;
  list->entries[n] = ElemPickEntry{};
  return &list->entries[n];
}

ElemPickList* PartPlaceListFree(plat::Hwnd owner, ElemPickList* list, const char* caption) {
  if (list) MemFree(owner, list, caption);
  return nullptr;
}

int CMD_PartPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PartPlace();
  return StepCommandCall(row, flag, req, d);
}
