// The pin commands: part pins and automatic rows collect in the figure
// placement work list, drawn at once and registered when the command ends or
// a panel change fixes them; each SMD copy of a boxed pattern is registered
// as soon as it is made.
//
// NOTES ON THE DESIGN
// (1) The settings are the pin panels' records (13 part pins, 14 automatic
//     pins, 15 SMD pins); the commands write back the running start number and switch
//     the defined-via conversion off when a defined via has no lands.
// (2) The start number steps on with every pin and is not stepped back when
//     a part pin is taken back, so a name is never given twice. The design's
//     running pin number is never stepped back either.
// (3) The via a pin takes is worked out again for every pin (and for the
//     rubber band): the active via, or, with the conversion in force, the via
//     row carrying the defined via's lands.
// (4) An SMD row's copies are stored by the work list (its vias), the store
//     (its lines) and the core's fill registration, each told registered as
//     it is stored: the batch holds none of them and ends the row with one
//     repaint of the view. The boxed pattern is only shown marked while it
//     is copied (no member is told of it); the view is drawn again when it
//     is let go.
#include "editor/parts/pin_create_cmds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "core/db/store/page_lists.h"
#include "core/editops/design_run_kind.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_via_records.h"
#include "editor/figure/fig_via_rubber.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/pin_net_records.h"
#include "editor/figure/pin_settings.h"
#include "editor/parts/parts_commands.h"
#include "editor/parts/parts_remembered.h"
#include "editor/parts/smd_pin_fills.h"
#include "editor/parts/smd_pin_pattern.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kNameRoom = 14;
constexpr const char* kPartPrompt = "ピンを配置して下さい．ピン名は '%s' です";
constexpr const char* kPartPanelPrompt = "ピンを配置して下さい。ピン名は '%s' です";
constexpr const char* kStartPrompt = "スタートピン '%s' の位置を指定して下さい";
constexpr const char* kStartDirPrompt = "スタートピン '%s' の位置と方向を指定して下さい";
constexpr const char* kOutside = "作業エリアを超えました。強制終了します。";

enum Kind { kPart, kAuto, kSmd };

// What a run keeps between its steps: its run's (FUNC_RunState).
struct PinState {
  int32_t count = 0;   // pins in the work list
  int32_t viaNo = 0;   // the via the next pin takes
  int32_t source = -1; // its source via: the active via when converted
  FmtXY start{};       // automatic pins: the row's start point
};
PinState& StateOf(const FigCmd& c) { return FUNC_RunState<PinState>(c.row); }

int PanelNo(Kind k) { return k == kPart ? kPinCreatePanelNo : k == kAuto ? kAutoPinPanelNo : kSmdPinPanelNo; }
const char* Caption(Kind k) { return k == kPart ? "部品ピン" : "自動ピン"; }

PanelRecord* Record(Kind k) {
  static PanelRecord spare[3];  // a run without a main window keeps its values here
  MainWndState* st = MAIN_GetState();
  PanelRecord* r = st ? PANEL_Record(st, PanelNo(k)) : nullptr;
  return r ? r : &spare[k];
}
PinCreateRec Settings(Kind k) { return pin_net::PinCreate(Record(k)); }

// The defaults of the via class page: name and start number, for the rows
// also step, pitch and count, for SMD pins also the angle.
void CopyDefaults(Kind k) {
  const DataPH* pdv = PDV_Get_PdvClass();
  PanelRecord* r = Record(k);
  char name[8] = {};
  PinInfo_CopyName(pdv, name, sizeof name);
  pin_net::SetPinName(r, name);
  pin_net::Set(r, &PinCreateRec::startNo, PinInfo_GetStartNo(pdv));
  if (k != kPart) {
    pin_net::Set(r, &PinCreateRec::step, PinInfo_GetStepNo(pdv));
    pin_net::Set(r, &PinCreateRec::pitch, PinInfo_GetPitch(pdv));
    pin_net::Set(r, &PinCreateRec::count, PinInfo_GetPinCount(pdv));
  }
  if (k == kSmd) pin_net::Set(r, &PinCreateRec::rotation, PinInfo_GetRotation(pdv));
}

void CopyDefaultsIfDue(Kind k) {
  bool& seeded = PARTS_Remembered().pinDefaultsSeeded[k];
  if (seeded && pin_net::PinName(Record(k))[0] != '\0') return;
  CopyDefaults(k);
  seeded = true;
}

std::string PinName(Kind k, int32_t number) {
  char out[kNameRoom] = {};
  PinNumFormat(out, sizeof out, pin_net::PinName(Record(k)).data(), number);
  return out;
}

void Prompt(const char* format, const std::string& name) {
  char text[160];
  std::snprintf(text, sizeof text, plat::ToSjis(format).c_str(), name.c_str());
  SHELL_Port().SetStatusText(text);
}

void ShowPrompt(Kind k, const char* partFormat, const char* autoFormat) {
  Prompt(k == kPart ? partFormat : autoFormat, PinName(k, Settings(k).startNo));
}

void RefreshPanel(Kind k) { PANEL_Refresh(PanelNo(k)); }

// The via the next pin takes and its rubber band (see note 3).
RubberList* TakeVia(const FigCmd& c, Kind k) {
  PinState& s = StateOf(c);
  void* vias = TVT_Of(c.ctx);
  const int32_t active = vias ? TVT_Get_ActiveQNViaNo(vias) : 0;
  const PinCreateRec r = Settings(k);
  s.viaNo = active;
  s.source = -1;
  if (r.defViaConv != 1 || r.defViaNo <= 0) return PdlMakeViaRubber(0, 0);
  QNFigRec probe{};
  probe.kind = kFigKindVia;
  probe.tableNo = active;
  if (DDM_dRC_SetViaNewViaNo(c.ctx, -1, &probe, r.defViaNo, 0, 0, 0, 0, 1) > 0) {
    s.viaNo = probe.tableNo;
    s.source = active;
    return PdlMakeViaRubber2(0, 0, s.viaNo);
  }
  pin_net::Set(Record(k), &PinCreateRec::defViaConv, 0);
  RefreshPanel(k);
  char text[200];
  std::snprintf(text, sizeof text,
                "定義ＶＩＡ A%d にはランドの設定が無い為,定義ＶＩＡ化できません。\n [定義ＶＩＡ化]をオフにします。",
                static_cast<int>(r.defViaNo));
  SHELL_Port().ViewMessageBox(c.view, text, Caption(k), plat::MB_OK);
  return PdlMakeViaRubber(0, 0);
}

// One pin of the next via at the point, named from the number, with the
// design's running pin number (stepped on when placed).
bool AddPin(DDMContext* ctx, PinState& s, Kind k, FmtXY at, int32_t number) {
  EnvironTable* env = ENV_Of(ctx);
  const int16_t pinNo = env ? ENV_GetPinNo(env) : 0;
  const std::string name = PinName(k, number);
  if (!PdlWorkAddVia(0, kFigPinPad, at, s.viaNo, Settings(k).defViaNo, pinNo, name.c_str(), s.source)) return false;
  if (env) ENV_IncPinNo(env);
  ++s.count;
  return true;
}

// Registers the pins placed and frees the work list; the command then ends.
void EndPins(FigCmd& c) {
  PinState& s = StateOf(c);
  if (s.count > 0) {
    FigWorkCommit(c);
    FigWorkErase();
  }
  PdlWorkFree(c.view);
  s.count = 0;
}

// Pins placed so far registered: they can no longer be taken back.
void FixPlaced(FigCmd& c) {
  if (StateOf(c).count <= 0) return;
  FigWorkCommit(c);
  FigWorkErase();
  PdlWorkReset();
  StateOf(c).count = 0;
}

// A work list for the command's pins; without one the command ends at once.
bool AllocWork(FigCmd& c) {
  if (PdlWorkAlloc(c.view)) {
    PdlWorkReset();
    return true;
  }
  FUNC_End(c.row);
  return false;
}

StepNext Start(FigCmd& c, Kind k) {
  StateOf(c).count = 0;
  if (!AllocWork(c)) return StepNext::kStay;
  if (!DDM_GetDefViaUse(c.ctx)) pin_net::Set(Record(k), &PinCreateRec::defViaConv, -1);
  FmtXY at{};
  if (const DinRequest* waiting = DIN_TopRequest()) at = {waiting->rubberCursorX, waiting->rubberCursorY};
  CopyDefaultsIfDue(k);
  c.Push(DIN_REQ_POINT, PROMPT_CENTRE, 0, 0, TakeVia(c, k), &at);
  FigPanelShow(c.ctx, PanelNo(k));
  ShowPrompt(k, kPartPrompt, kStartPrompt);
  return StepNext::kStay;
}

// The panel's reset button (value 1): the defaults of the via class page
// again; true when it was that.
bool ResetDefaults(FigCmd& c, Kind k, const StepAns& a) {
  if (a.Value() != 1) return false;
  FigPanelHide();
  PDV_CommonInit(PDV_Get_PdvClass());
  CopyDefaults(k);
  FigPanelShow(c.ctx, PanelNo(k));
  ShowPrompt(k, kPartPanelPrompt, kStartPrompt);
  return true;
}

// A panel change: the reset, or the pins so far fixed and the via taken
// again. The active line's change passes.
StepHook PanelOf(Kind k) {
  return [k](StepCmd& c, const StepAns& a) {
    if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
    if (ResetDefaults(c, k, a)) return StepNext::kStay;
    FixPlaced(c);
    FigCmd::SetRubber(a.req, TakeVia(c, k));
    ShowPrompt(k, kPartPanelPrompt, kStartDirPrompt);
    return StepNext::kStay;
  };
}

// The part and automatic pin commands: the first step's start, the panel on
// every step, the via button and the menu take the via again, the engine
// may close them on every step.
StepCommand PinCommand(Kind k, std::vector<StepDecl> steps) {
  StepCommand d;
  for (StepDecl& s : steps) {
    s.panel = PanelOf(k);
    s.closable = 1;
  }
  d.steps = std::move(steps);
  d.start = [k](StepCmd& c, int) { return Start(c, k); };
  d.finish = EndPins;
  d.other = [k](StepCmd& c, const StepAns& a) {
    if (a.kind != DIN_ANS_VIA && a.kind != DIN_ANS_MENU) return StepNext::kPass;
    FigCmd::SetRubber(a.req, TakeVia(c, k));
    if (a.kind == DIN_ANS_MENU) return StepNext::kPass;
    ShowPrompt(k, kPartPanelPrompt, kStartDirPrompt);
    return StepNext::kStay;
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// ---- Part pins --------------------------------------------------------------------

StepNext PartInput(StepCmd& c, const StepAns& a) {
  const FmtXY p = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  FigCmd::SetRubber(a.req, TakeVia(c, kPart));
  const int16_t number = Settings(kPart).startNo;
  if (!AddPin(c.ctx, StateOf(c), kPart, p, number)) {
    c.Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  pin_net::Set(Record(kPart), &PinCreateRec::startNo, static_cast<int16_t>(number + 1));
  RefreshPanel(kPart);
  ShowPrompt(kPart, kPartPrompt, kStartPrompt);
  return StepNext::kStay;
}

// Back takes the last pin out of the work list; with none the command ends.
StepNext PartBack(StepCmd& c, const StepAns&) {
  PinState& s = StateOf(c);
  if (s.count <= 0) return StepNext::kEnd;
  PdlWorkRollback(nullptr);
  --s.count;
  RefreshPanel(kPart);
  ShowPrompt(kPart, kPartPrompt, kStartPrompt);
  return StepNext::kStay;
}

// ---- Automatic pins ---------------------------------------------------------------

enum AutoStep { kStartPoint = 0, kDirection = 1 };

// The row from the start point: stops at the first pad outside the work area
// or when the work list is full.
void MakeRow(FigCmd& c, FmtXY toward) {
  PinState& s = StateOf(c);
  const PinCreateRec r = Settings(kAuto);
  const FmtXY dir = PinRowDirection(s.start, toward);
  TakeVia(c, kAuto);
  const FmtXY size = PDV_GetViaMaxSize(c.ctx, s.viaNo);
  FmtXY p = s.start;
  int32_t number = r.startNo;
  for (int32_t i = 0; i < r.count; ++i) {
    const MinMaxRect box{p.x - size.x / 2, p.y - size.y / 2, p.x + size.x / 2, p.y + size.y / 2};
    if (RectRepeatCheck(box, p, p, 0, 0) == -1) {
      SHELL_Port().ViewMessageBox(c.view, kOutside, Caption(kAuto), plat::MB_OK);
      break;
    }
    if (!AddPin(c.ctx, StateOf(c), kAuto, p, number)) {
      c.Beep(plat::MB_ICONERROR);
      break;
    }
    p.x += r.pitch * dir.x;
    p.y += r.pitch * dir.y;
    number = static_cast<int16_t>(number + r.step);
    pin_net::Set(Record(kAuto), &PinCreateRec::startNo, static_cast<int16_t>(number));
  }
  RefreshPanel(kAuto);
}

StepNext AutoStart(StepCmd& c, const StepAns& a) {
  PinState& s = StateOf(c);
  s.start = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  c.Push(DIN_REQ_POINT, PROMPT_DIRECTION, kDirection, 0, PdlMakePlaceRubber(nullptr, s.start.x, s.start.y), &s.start);
  return StepNext::kStay;
}

StepNext AutoDirection(StepCmd& c, const StepAns& a) {
  const FmtXY toward = FigCursorPoint(a.req);
  DIN_DropLastItem(a.req);
  MakeRow(c, toward);
  c.CloseTop();
  ShowPrompt(kAuto, kPartPrompt, kStartPrompt);
  return StepNext::kStay;
}

StepNext AutoBackToStart(StepCmd& c, const StepAns&) {
  c.CloseTop();
  ShowPrompt(kAuto, kPartPrompt, kStartPrompt);
  return StepNext::kStay;
}

// Back at the start point takes the last pin back and the start number with
// it; with none the command ends.
StepNext AutoBack(StepCmd& c, const StepAns&) {
  PinState& s = StateOf(c);
  if (s.count <= 0) return StepNext::kEnd;
  PdlWorkRollback(nullptr);
  --s.count;
  const PinCreateRec r = Settings(kAuto);
  pin_net::Set(Record(kAuto), &PinCreateRec::startNo, static_cast<int16_t>(r.startNo - r.step));
  RefreshPanel(kAuto);
  ShowPrompt(kAuto, kPartPrompt, kStartPrompt);
  return StepNext::kStay;
}

// ---- SMD pins -----------------------------------------------------------------------

enum SmdStep { kSmdBox = 0, kSmdStart = 1, kSmdDirection = 2, kSmdMore = 3 };

// What an SMD pin run keeps between its steps: its run's (FUNC_RunState).
struct SmdRun {
  SmdPinPattern pattern;
  FmtXY start{};

  SmdRun() = default;
  SmdRun(const SmdRun&) = delete;
  SmdRun& operator=(const SmdRun&) = delete;
  // A run ended by the engine rather than by its own end gives its catch back here.
  ~SmdRun() { SmdPinFree(&pattern); }
};

void SmdDrop(const FigCmd& c, bool unmark) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  if (unmark) SmdPinMarkPattern(sr.pattern, 0);
  SmdPinFree(&sr.pattern);
  FigRepaintView();
}

// The design's running pin number, moved past the numbers vias already carry
// (once round at most).
int16_t SmdFreePinNo(DDMContext* ctx, EnvironTable* env) {
  if (!env) return 0;
  const int16_t first = ENV_GetPinNo(env);
  int16_t n = first;
  while (DDM_SamePinNoUseCheck_Via(ctx, n)) {
    n = ENV_IncPinNo(env);
    if (n == first) break;
  }
  return n;
}

// The pattern's box turned with the copies about the reference point and
// moved to the start point.
MinMaxRect SmdCopyBox(FigCmd& c, FmtXY ref, int32_t degrees) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  const MinMaxRect b = SmdPinPatternBox(c.ctx, sr.pattern);
  MinMaxRect out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const FmtXY corner : {FmtXY{b.minx, b.miny}, FmtXY{b.maxx, b.miny}, FmtXY{b.maxx, b.maxy}, FmtXY{b.minx, b.maxy}}) {
    const FmtXY p = SmdPinPlace(corner, {sr.start.x - ref.x, sr.start.y - ref.y}, sr.start, degrees);
    AreaMinMaxPointMarge(&out, p.x, p.y, p.x, p.y);
  }
  return out;
}

// The copies of a row, each registered at once; stops before the first copy
// that leaves the work area.
void SmdMakeCopies(FigCmd& c, FmtXY toward) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  const PinCreateRec r = Settings(kSmd);
  const FmtXY dir = PinRowDirection(sr.start, toward);
  const FmtXY ref = SmdPinReference(sr.pattern);
  const int32_t degrees = r.rotation / 1000;
  const FmtXY step{r.pitch * dir.x, r.pitch * dir.y};
  const int32_t last = RectRepeatCheck(SmdCopyBox(c, ref, degrees), {0, 0}, step, 0, r.count - 1);
  if (last + 1 != r.count) SHELL_Port().ViewMessageBox(c.view, kOutside, Caption(kSmd), plat::MB_OK);
  EnvironTable* env = ENV_Of(c.ctx);
  int32_t number = r.startNo;
  bool stored = false;
  for (int32_t j = 0; j <= last; ++j) {
    const FmtXY s{sr.start.x + j * step.x, sr.start.y + j * step.y};
    const FmtXY d{s.x - ref.x, s.y - ref.y};
    const std::string name = PinName(kSmd, number);
    const int16_t pinNo = SmdFreePinNo(c.ctx, env);
    const PdvCatchList* vias = sr.pattern.vias;
    for (int32_t i = 0; vias && i < vias->count; ++i) {
      const QNFigRec* v = PdvCatchListRecord(vias, i);
      if (!v) continue;
      const FmtXY at = SmdPinPlace({v->p.pos.x, v->p.pos.y}, d, s, degrees);
      if (!PdlWorkAddVia(0, i == 0 ? uint32_t{kFigPinPad} : 0u, at, v->tableNo, r.defViaNo, pinNo, name.c_str(),
                         v->tableNo >= 1024 ? v->lgNet : -1))
        c.Beep(plat::MB_ICONERROR);
    }
    FigWorkCommit(c);
    PdlWorkReset();
    const PdlCatchList* lines = sr.pattern.lines;
    for (int32_t i = 0; lines && i < lines->count; ++i) {
      const FigAt at = PdlFoundAt(lines->entries[i]);
      if (at.rec)
        stored |= SmdPinCopyLine(*at.rec, static_cast<int16_t>(dam_Get_key_of_DataPH(at.page, 1)), d, s, degrees,
                                 pinNo) == 1;
    }
    for (int16_t serial : sr.pattern.fills) stored |= SmdPinCopyPlane(serial, d, s, degrees, pinNo) == 1;
    number = static_cast<int16_t>(number + r.step);
    pin_net::Set(Record(kSmd), &PinCreateRec::startNo, static_cast<int16_t>(number));
    if (env) ENV_IncPinNo(env);
  }
  // The store tells each copy registered as it stores it (note 4); the run
  // ends as one over the design does: the whole view drawn again, and the
  // members asked to redraw when lines or fills were registered after the
  // work list's request.
  DesignRun_End(c.ctx, c.view, stored);
  RefreshPanel(kSmd);
}

void SmdEnd(FigCmd& c) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  if (sr.pattern.vias) SmdDrop(c, true);
  PdlWorkFree(c.view);
}

StepNext SmdStart(FigCmd& c) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  if (!AllocWork(c)) return StepNext::kStay;
  SmdPinFree(&sr.pattern);
  c.Push(DIN_REQ_BOX, PROMPT_SMD_PIN_SOURCE_BOX, kSmdBox);
  CopyDefaultsIfDue(kSmd);
  FigPanelShow(c.ctx, kSmdPinPanelNo);
  return StepNext::kStay;
}

StepNext SmdBox(StepCmd& c, const StepAns& a) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  const FmtXY from = FigCursorPoint(a.req, 1), to = FigCursorPoint(a.req, 2);
  DIN_DropLastItem(a.req);
  DIN_DropLastItem(a.req);
  if (!SmdPinCatch(c.ctx, from, to, &sr.pattern)) {
    c.Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  SmdPinMarkPattern(sr.pattern, 1);
  if (!SmdPinConfirm(c.view, sr.pattern)) {
    SmdDrop(c, true);
    return StepNext::kStay;
  }
  c.Push(DIN_REQ_POINT, PROMPT_CENTRE, kSmdStart, 0, PdlMakeViaRubber(0, 0), &to);
  ShowPrompt(kSmd, kStartPrompt, kStartPrompt);
  return StepNext::kStay;
}

StepNext SmdStartPoint(StepCmd& c, const StepAns& a) {
  SmdRun& sr = FUNC_RunState<SmdRun>(c.row);
  sr.start = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  c.Push(DIN_REQ_POINT, PROMPT_DIRECTION, kSmdDirection, 0, PdlMakePlaceRubber(nullptr, sr.start.x, sr.start.y),
         &sr.start);
  return StepNext::kStay;
}

StepNext SmdDirection(StepCmd& c, const StepAns& a) {
  const FmtXY toward = FigCursorPoint(a.req);
  DIN_DropLastItem(a.req);
  SmdMakeCopies(c, toward);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_CONTINUE, kSmdMore);
  return StepNext::kStay;
}

// Another row of the same pattern: back to its start point.
StepNext SmdMore(StepCmd& c, const StepAns&) {
  c.CloseTop();
  c.CloseTop();
  ShowPrompt(kSmd, kStartPrompt, kStartPrompt);
  return StepNext::kStay;
}

// No more rows: the pattern let go, back to the box.
StepNext SmdNoMore(StepCmd& c, const StepAns&) {
  SmdDrop(c, true);
  for (int i = 0; i < 3; ++i) c.CloseTop();
  return StepNext::kStay;
}

// Only the panel's reset button acts; the active line's change passes.
StepNext SmdPanel(StepCmd& c, const StepAns& a) {
  if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
  ResetDefaults(c, kSmd, a);
  return StepNext::kStay;
}

StepCommand SmdCommand() {
  StepCommand d;
  d.steps = {
      {.step = kSmdBox, .input = SmdBox, .closable = 1},
      {.step = kSmdStart, .input = SmdStartPoint, .leave = [](StepCmd& c, const StepAns&) { SmdDrop(c, true); },
       .closable = 0, .finishBacks = true},
      {.step = kSmdDirection, .input = SmdDirection, .closable = 0, .finishBacks = true},
      // Back and finish wait at the question.
      {.step = kSmdMore, .yes = SmdMore, .no = SmdNoMore, .back = StepStay, .closable = 0, .finishBacks = true},
  };
  for (StepDecl& s : d.steps) s.panel = SmdPanel;
  d.start = [](StepCmd& c, int) { return SmdStart(c); };
  d.finish = SmdEnd;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

FmtXY PinRowDirection(FmtXY start, FmtXY toward) {
  const int64_t dx = static_cast<int64_t>(toward.x) - start.x, dy = static_cast<int64_t>(toward.y) - start.y;
  const auto sign = [](int64_t v) { return v < 0 ? -1 : 1; };
  const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  return ax < ay ? FmtXY{0, sign(dy)} : FmtXY{sign(dx), 0};
}

int CMD_PartPinCreate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PinCommand(kPart, {{.step = 0, .input = PartInput, .back = PartBack}});
  return StepCommandCall(row, flag, req, d);
}

int CMD_SmdPinCreate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = SmdCommand();
  return StepCommandCall(row, flag, req, d);
}

int CMD_AutoPinCreate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PinCommand(
      kAuto, {{.step = kStartPoint, .input = AutoStart, .back = AutoBack}, {.step = kDirection, .input = AutoDirection, .back = AutoBackToStart}});
  return StepCommandCall(row, flag, req, d);
}
