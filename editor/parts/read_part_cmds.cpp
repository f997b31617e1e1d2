// The read HD and read PCB commands.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 choosing the shape (the file, the part or, by symbol, the
//     keyboard box outside any request), 1 the position, 2 the take-back
//     question.
// (2) Each click copies the shape (core/editops/shape_expand.h) and leaves
//     the copy pending, kept as a batch with its way back: the next click,
//     a change of shape, a no to the question or the end commits it; a yes
//     to the question takes the batch back.
// (3) The placement word and the defined-VIA choice start at 0 in every run
//     and go from one shape to the next within it.
// (4) Read HD loads the file as a shape of a reserved name for each copy and
//     deletes it again, so the design keeps no shape of its own for it.
#include "editor/parts/read_part_cmds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_box_rubber.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_delete.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/shape_expand.h"
#include "editor/common/step_command.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepChoose = 0, kStepPosition = 1, kStepBack = 2;
constexpr int kSymbolMax = 64;
constexpr char kCaption[] = "ReadPart";

enum class Source { kFile, kPick, kSymbol };

// What a run keeps between its steps (FUNC_RunState).
struct ReadState {
  DataPH* shape = nullptr;  // read PCB: the shape copied
  EnvPathFile file{};       // read HD: the file chosen
  PlaceFlags flags = 0;
  int defVia = 0;
  MinMaxRect box{};
  ElemPickList* pick = nullptr;  // read PCB by pick: the part held
  EditBatch held;                // and its hold
  EditBatch copied;              // the pending copy, kept with its way back
  std::string status;  // Shift-JIS
  char symbol[kSymbolMax + 1] = {};

  ReadState() = default;
  ReadState(const ReadState&) = delete;
  ReadState& operator=(const ReadState&) = delete;
  // A run ended by the engine rather than by its own end frees its pick here.
  ~ReadState() {
    if (pick) MemFree(nullptr, pick, kCaption);
  }
};

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void ErrorBeep() { SHELL_Port().MessageBeep(plat::MB_ICONHAND); }
void Status(ReadState& rd) { SHELL_Port().SetStatusText(rd.status.c_str()); }

// The copies changed the design wherever the shape reached: the whole view
// is repainted and the members asked to redraw.
void CopiesChanged(DDMContext* ctx) { DesignRun_End(ctx, View(), true); }
bool Pending(const ReadState& rd) { return rd.copied.Kept(); }
void Commit(ReadState& rd) {
  if (!Pending(rd)) return;
  rd.copied = EditBatch();  // the copy stands: its way back is forgotten
  FigDataWorkFlagSettle(EditSink_Members(), 0);
  PartEdit_TellReadSettled();
}
// The copy carries the work mark until it is settled: settling the marked
// elements as taken back deletes it again.
void CopyPending(ReadState& rd, DDMContext* ctx) {
  rd.copied = EditInverseKept(ctx, [](DDMContext*) { FigDataWorkFlagSettle(EditSink_Members(), 1); });
}

RubberList* Band(ReadState& rd) {
  return PdpMakeBoxRubber(rd.box.minx, rd.box.miny, rd.box.maxx, rd.box.maxy, FmtXY{0, 0}, rd.flags);
}

void SettingsFromState(ReadState& rd) {
  PartSettings& s = PART_Settings();
  s.placeAngle.store(PlaceRotation(rd.flags) / 1000.0, std::memory_order_relaxed);
  s.placeMirror.store(int32_t(rd.flags & 1), std::memory_order_relaxed);
  s.placeFlag2.store(int32_t((rd.flags >> 1) & 1), std::memory_order_relaxed);
  s.defViaConv.store(rd.defVia, std::memory_order_relaxed);
}
void StateFromSettings(ReadState& rd) {
  const PartSettings& s = PART_Settings();
  const int32_t angle = dtol(s.placeAngle.load(std::memory_order_relaxed) * 1000);
  rd.flags = ((PlaceFlags(angle) & 0xFFFFFFu) << 8) | (rd.flags & 0xFCu);
  if (s.placeMirror.load(std::memory_order_relaxed)) rd.flags |= 1;
  if (s.placeFlag2.load(std::memory_order_relaxed)) rd.flags |= 2;
  rd.defVia = s.defViaConv.load(std::memory_order_relaxed) == 1 ? 1 : 0;
}

std::string Trimmed(const char* s, size_t n) {
  std::string out(s, strnlen(s, n));
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}
std::string Prompt() { return DIN_GetMessage(PROMPT_PLACE_AT); }

// A shape chosen: the panel shows the run's placement, the position is asked
// with the shape's outline following the cursor.
void ShapeChosen(ReadState& rd, StepCmd& r, const std::string& status) {
  SettingsFromState(rd);
  PANEL_Show(kPartReadPanelNo);
  PANEL_Refresh(kPartReadPanelNo);
  r.Push(DIN_REQ_POINT, PROMPT_PLACE_AT, kStepPosition, 0, Band(rd));
  rd.status = status;
  Status(rd);
}

void Copy(ReadState& rd, DDMContext* ctx, DinRequest* req, Source source) {
  Commit(rd);
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  if (source == Source::kFile) {
    DataPH* shape = ChiShapeLoadAs(ctx, rd.file.folder, rd.file.file, kReadHdShapeName, 1, nullptr);
    if (!shape) return;  // the loader has said why
    ChildShapeExpand(ctx, EditSink_Members(), shape, x, y, rd.flags, rd.defVia);
    ChiShapeDelete(ctx, shape);
  } else {
    ChildShapeExpand(ctx, EditSink_Members(), rd.shape, x, y, rd.flags, rd.defVia);
  }
  CopiesChanged(ctx);
  CopyPending(rd, ctx);
}

void ReleasePick(ReadState& rd, DDMContext* ctx) {
  if (!rd.pick) return;
  rd.held.Commit(ctx);
  MemFree(nullptr, rd.pick, kCaption);
  rd.pick = nullptr;
}

// Before the command ends: the copies kept, the pick let go.
void Finish(ReadState& rd, DDMContext* ctx) {
  StepModesWereOn();
  Commit(rd);
  ReleasePick(rd, ctx);
}

// Ends the command from a step that may have closed every request of it.
void End(ReadState& rd, StepCmd& r) {
  Finish(rd, r.ctx);
  r.End(true);
  if (DinRequest* top = DIN_TopRequest()) SHELL_Port().SetStatusText(DIN_GetMessage(DIN_GetPromptNo(top)));
}

// ---- Choosing the shape -----------------------------------------------------------------

void FileChosen(ReadState& rd, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  Commit(rd);
  if (req->items) rd.file = *static_cast<const EnvPathFile*>(req->items);
  rd.box = MinMaxRect{};
  if (!ChiFileCheck(ctx, rd.file.folder, rd.file.file)) return ErrorBeep();
  ChiShapeLoadAs(ctx, rd.file.folder, rd.file.file, kReadHdShapeName, 0, &rd.box);
  char text[400];
  std::snprintf(text, sizeof text, plat::ToSjis("%s の展開配置位置を指定してください").c_str(),
                Trimmed(rd.file.file, sizeof rd.file.file).c_str());
  ShapeChosen(rd, r, text);
}

void ShapeBox(ReadState& rd, DataPH* shape) {
  const ShapeRec& s = *PdpRecords<ShapeRec>(shape);
  rd.box = MinMaxRect{s.body[0], s.body[1], s.body[2], s.body[3]};
}

void PartPicked(ReadState& rd, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  Commit(rd);
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  ReleasePick(rd, ctx);
  rd.pick = PdpSymPickUnlocked(View(), x, y);
  rd.shape = rd.pick && rd.pick->count > 0 ? PDP_GetSymUseShapeData(rd.pick->entries[0].part) : nullptr;
  if (!rd.shape) {
    if (rd.pick) MemFree(nullptr, rd.pick, kCaption);
    rd.pick = nullptr;
    return ErrorBeep();
  }
  rd.held = EditBatch(View());
  rd.held.Kind<PartEditKind>().Touch(ctx, View(), rd.pick->entries[0].part, 0);
  ShapeBox(rd, rd.shape);
  const std::string name = Trimmed(PdpRecords<ShapeRec>(rd.shape)->name, kShapeNameBytes);
  ShapeChosen(rd, r, plat::ToSjis("ｼﾝﾎﾞﾙ名:") + name + plat::ToSjis("の") + Prompt());
}

// The symbol name typed and its shape found: 1; 0 cancelled; -1 no such
// shape (after the error beep).
int SymbolChosen(ReadState& rd, StepCmd& r) {
  rd.status = plat::ToSjis("シンボル名を入力してください");
  Status(rd);
  std::memset(rd.symbol, 0, sizeof rd.symbol);
  if (QuilletString(View(), rd.symbol, kSymbolMax, 0, 2) != 1) return 0;
  rd.shape = PDP_SameShapeUseCheck(rd.symbol, nullptr);
  if (!rd.shape) {
    ErrorBeep();
    return -1;
  }
  ShapeBox(rd, rd.shape);
  ShapeChosen(rd, r, std::string(rd.symbol) + plat::ToSjis("の") + Prompt());
  return 1;
}

// Asks the next symbol; without one the command has ended, and a name
// without a shape passes the answer on.
StepNext NextSymbol(ReadState& rd, StepCmd& r) {
  const int got = SymbolChosen(rd, r);
  if (got == 1) return StepNext::kStay;
  End(rd, r);
  return got == 0 ? StepNext::kStay : StepNext::kPass;
}

// ---- Leaving the shape -------------------------------------------------------------------

// Back without a pending copy, or finish (hadCopy: a copy was pending).
StepNext Leave(ReadState& rd, StepCmd& r, Source source, bool finish, bool hadCopy) {
  if (source == Source::kSymbol) {
    if (finish && !hadCopy) {
      End(rd, r);
      return StepNext::kStay;
    }
    r.CloseTop();
    return NextSymbol(rd, r);
  }
  PANEL_Hide();
  if (source == Source::kPick) ReleasePick(rd, r.ctx);
  r.CloseTop();
  return StepNext::kStay;
}

ReadState& StateOf(const StepCmd& c) { return FUNC_RunState<ReadState>(c.row); }

// The copy's position: finish keeps the copies, back asks whether to take
// them back; with none pending both leave the shape.
std::vector<StepDecl> PositionSteps(Source source) {
  return {{.step = kStepPosition,
           .input =
               [source](StepCmd& c, const StepAns& a) {
                 Copy(StateOf(c), c.ctx, a.req, source);
                 return StepNext::kStay;
               },
           .finish =
               [source](StepCmd& c, const StepAns&) {
                 if (StepModesWereOn()) return StepNext::kStay;
                 ReadState& rd = StateOf(c);
                 const bool hadCopy = Pending(rd);
                 Commit(rd);
                 return Leave(rd, c, source, true, hadCopy);
               },
           .back =
               [source](StepCmd& c, const StepAns&) {
                 if (StepModesWereOn()) return StepNext::kStay;
                 if (!Pending(StateOf(c))) return Leave(StateOf(c), c, source, false, false);
                 c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepBack);
                 return StepNext::kStay;
               },
           .panel =
               [](StepCmd& c, const StepAns& a) {
                 if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
                 ReadState& rd = StateOf(c);
                 StateFromSettings(rd);
                 StepCmd::SetRubber(a.req, Band(rd));
                 return StepNext::kStay;
               },
           .closable = 0},
          {.step = kStepBack,
           .yes =
               [](StepCmd& c, const StepAns&) {
                 ReadState& rd = StateOf(c);
                 rd.copied.TakeBack(c.ctx);
                 c.CloseTop();
                 Status(rd);
                 CopiesChanged(c.ctx);
                 return StepNext::kStay;
               },
           .no =
               [](StepCmd& c, const StepAns&) {
                 c.CloseTop();
                 Commit(StateOf(c));
                 return StepNext::kStay;
               },
           .finish = StepStay,
           .back = StepStay,
           .closable = 0}};
}

// The three commands: the shape chosen (a part file, a picked part or a typed
// symbol), then copies of it placed until the command ends.
StepCommand ReadPart(Source source, std::function<StepNext(StepCmd&)> start) {
  StepCommand d;
  d.steps = PositionSteps(source);
  const StepHook end = [](StepCmd&, const StepAns&) { return StepNext::kEnd; };
  StepDecl choose{.step = kStepChoose, .finish = end, .back = end, .closable = 1};
  if (source == Source::kFile)
    choose.input = [](StepCmd& c, const StepAns& a) {
      FileChosen(StateOf(c), c, c.ctx, a.req);
      return StepNext::kStay;
    };
  if (source == Source::kPick)
    choose.input = [](StepCmd& c, const StepAns& a) {
      PartPicked(StateOf(c), c, c.ctx, a.req);
      return StepNext::kStay;
    };
  if (source != Source::kSymbol) d.steps.push_back(choose);
  d.start = [start](StepCmd& c, int) {
    FigDataClearWorkFlag();  // a new run: no work marks
    return start(c);
  };
  d.finish = [](StepCmd& c) { Finish(StateOf(c), c.ctx); };
  d.panel = true;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kStepKeepDataKind;
  d.cursorJump = source == Source::kPick;
  return d;
}

}  // namespace

int CMD_ReadHd(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = ReadPart(Source::kFile, [](StepCmd& c) {
    // The path buffer is the file request's value record and goes with it.
    auto* path = static_cast<EnvPathFile*>(MemAlloc(nullptr, sizeof(EnvPathFile), kCaption));
    if (!path || !c.Push(DIN_REQ_PART_FILE, PROMPT_CHOOSE_PART_TO_PLACE, kStepChoose, 0, nullptr, nullptr, path))
      FUNC_End(c.row);
    return StepNext::kStay;
  });
  return StepCommandCall(row, flag, req, d);
}

int CMD_ReadPcbPick(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = ReadPart(Source::kPick, [](StepCmd& c) {
    c.Push(DIN_REQ_POINT, PROMPT_PART, kStepChoose);
    return StepNext::kStay;
  });
  return StepCommandCall(row, flag, req, d);
}

// A name without a shape passes the start on.
int CMD_ReadPcbBySymbol(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = ReadPart(Source::kSymbol, [](StepCmd& c) {
    const int got = SymbolChosen(FUNC_RunState<ReadState>(c.row), c);
    if (got == 1) return StepNext::kStay;
    FUNC_End(c.row);
    return got == 0 ? StepNext::kStay : StepNext::kPass;
  });
  return StepCommandCall(row, flag, req, d);
}
