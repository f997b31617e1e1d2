// The design merge commands: another design file, or only its signal lines,
// merged at the points the user picks, each merge taken back on request from
// an undo copy of the design saved just before it.
#include "editor/files/merge_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/design_carry.h"
#include "core/db/files/design_file.h"
#include "core/db/files/progress_sink.h"
#include "core/db/figures/bulletin_rows.h"
#include "core/db/parts/part_lookup.h"
#include "core/display/display_list.h"
#include "core/display/paint.h"
#include "core/editops/design_run_kind.h"
#include "core/exchange/tpw_merge.h"
#include "core/nets/pin_load_fixups.h"
#include "core/tables/defvia_table.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/common/step_command.h"
#include "editor/files/design_dialogs.h"
#include "editor/files/design_load.h"
#include "editor/files/design_names.h"
#include "editor/files/files_commands.h"
#include "editor/files/merge_info_ops.h"
#include "editor/files/merge_panel_model.h"
#include "editor/files/merge_rename_dialog.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/concurrent_carry.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/temp_file.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kStepFirst = 0, kStepAsk = 1, kStepMerged = 2;
constexpr int kMergePanel = 11;
constexpr int kWaitCursor = 2;
constexpr int kMarkHalfSize = 16;
constexpr int32_t kVersionPinRepairs = 2050021;

using ReadInfoFn = int (*)(plat::Hwnd, DDMContext*, const EnvPathFile*, TpwMergeInfo*, const char*, ProgressPort*);
using MergeFn = int (*)(plat::Hwnd, DDMContext*, EditSink&, const EnvPathFile*, int32_t, int32_t,
                        const TpwMergeOptions*, TpwMergeInfo*, const char*, ProgressPort*, int);

struct MergeKind {
  bool whole;  // the whole design: panel, bulletin data, assign text, part name, renames
  ReadInfoFn readInfo;
  MergeFn merge;
  int failCaption;
};
constexpr MergeKind kTpw{true, DDM_TPWMargeGetTPWinfo, DDM_TPWMarge_DataMarge, EDS_MERGE_CAPTION};
constexpr MergeKind kPattern{false, DDM_TPWLGMargeGetTPWinfo, DDM_TPWLGLineMarge_DataMarge, EDS_MERGE_PATTERN_CAPTION};

// One command's state from its start to its end, kept in its run: a run
// ended without its end step (the engine reset) lets its undo copy and
// buffers go with it.
struct MergeRun {
  MergeRun() = default;
  MergeRun(const MergeRun&) = delete;
  MergeRun& operator=(const MergeRun&) = delete;
  ~MergeRun();

  EnvPathFile other;
  TpwMergeInfo info;
  std::string undoNative;
  EnvPathFile undo;
  FmtXY point;
  uint32_t lastAssign;
  DinRequest* placement;
  // With other designers joined: their updates applied when the undo copy
  // was written. Any since, and putting the copy back would lose them.
  uint64_t othersAtUndo;
  bool shown = false;  // the start showed the panel
};
MergeRenameDialogFn g_renameDialog = nullptr;
TpwMergeOptions g_options;
MergePanelState g_panel{};

// The panel's state belongs to the UI thread: the command changes it there
// and the panel's window shows the change.
void OnPanel(const std::function<void()>& change) {
  plat::CallOnUiThread([&] {
    change();
    PANEL_Refresh(kMergePanel);
  });
}

// The panel's kinds by the other design: defined vias allow no figure lines.
void AdjustPanel(const MergeRun& run) {
  OnPanel([&] {
    if (run.info.definedVias) {
      MergePanelSetFigure(&g_options, &g_panel);
      MergePanelEnableKinds(&g_panel, false, true);
    } else {
      MergePanelEnableKinds(&g_panel, true, true);
    }
  });
}

void EnablePanel(const MergeRun& run) {
  OnPanel([] { MergePanelEnable(&g_panel); });
  AdjustPanel(run);
}

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }

int Box(int text, int caption, unsigned style) {
  return SHELL_Port().ViewMessageBox(View(), EDT_LoadString(text), EDT_LoadString(caption), style);
}

void DeleteUndo(MergeRun& run) {
  if (!run.undoNative.empty()) plat::os::Unlink(run.undoNative);
  run.undoNative.clear();
}

void FreeInfo(MergeRun& run) {
  MergeInfoFree(View(), &run.info);
  std::memset(run.info.work, 0, sizeof run.info.work);
}

MergeRun::~MergeRun() {
  DeleteUndo(*this);
  MergeInfoFree(nullptr, &info);
}

// A fresh undo copy of the design as it is now; false when it could not be
// written (the save has shown why), and then nothing may be merged.
bool SaveUndo(MergeRun& run, const FuncTblRec* row, DDMContext* ctx) {
  DeleteUndo(run);
  run.undoNative = plat::os::CreateTempFile("mrg", ".tmp");
  if (run.undoNative.empty() || !DesignPath_Split(plat::WindowsPath(run.undoNative), &run.undo)) {
    ErrMsgFormat(View(), errno, row->name);
    DeleteUndo(run);
    return false;
  }
  DdmProgress progress = PROGRESS_AsDdm(DOING_Start(View(), EDT_LoadString(EDS_MERGE_CAPTION), 0));
  const int ok = DDM_SaveTPW(View(), ctx, &run.undo, 0, row->name, &progress);
  DOING_End();
  if (!ok) DeleteUndo(run);
  return ok != 0;
}

// The undo copy in place of the design. With other designers joined it goes
// back as written (a load would number the records anew, apart from the
// others') and reaches them whole.
void ReloadUndo(MergeRun& run, const FuncTblRec* row, DDMContext* ctx) {
  if (CONC_OthersJoined()) {
    if (CONC_LoadDesignAsWritten(ctx, run.undoNative, row->name)) CONC_CarryDesign(ctx, row->name);
    CONC_ShowReplacedDesign();
    return;
  }
  EnvPathFile block = run.undo;
  DesignFileLoad(&block, 0, 0, 0, nullptr, row->name, 0, 0);
}

void Repaint() {
  plat::PostToUiThread([] {
    DesignRun_End(nullptr, VPT_DefaultWindow(), false);
    ATRBAR_ShowToggles();
    SETBAR_Refresh();
    BTNBAR_FillLevelList();
  });
}

void EnableButtons() {
  plat::CallOnUiThread([] {
    for (int control : {ATRBAR_BOARD, ATRBAR_LENGTH}) ATRBAR_Enable(control, true);
  });
  for (int control : {SETBAR_GRID_NEXT, SETBAR_GRID_PREV, SETBAR_GRID_GROUP, SETBAR_LOCK, SETBAR_ANGLE})
    SETBAR_Enable(control, true);
}

// A white diagonal cross on the merge point.
void Mark(const MergeRun& run, int on) {
  const PaintMarker mark{0, run.point.x, run.point.y, kMarkHalfSize, 0xFFFFFF};
  DSP_Marking(SHELL_Port().ViewWindow(), &mark, on);
}

RubberList* Rubber(const MergeRun& run) {
  const int32_t extent[4] = {run.info.extentMin.x, run.info.extentMin.y, run.info.extentMax.x,
                             run.info.extentMax.y};
  return TPWMargeRubber(extent, run.point.x, run.point.y, run.info.origin.x, run.info.origin.y,
                        static_cast<uint32_t>(g_options.angleMirror.load(std::memory_order_relaxed)));
}

// The command's end from any of its requests (the base closes them): the
// undo copy and the other design's information let go, the panel hidden
// when the start showed it, the bars' buttons enabled again.
void Leave(MergeRun& run, const MergeKind& kind) {
  DeleteUndo(run);
  FreeInfo(run);
  run.placement = nullptr;
  if (kind.whole && run.shown) PANEL_Hide();
  EnableButtons();
}

// What the other file brings, read against the design (ctx): false when the
// merge cannot go on (the reason shown).
bool ReadOther(const MergeKind& kind, MergeRun& run, const FuncTblRec* row, DDMContext* ctx) {
  if (!ctx) return false;
  if (DDM_GetDefViaUse(ctx) && DDM_TPWMarge_LevTblCheck(ctx)) {
    Box(EDS_MERGE_LEVEL_NAMES, EDS_MERGE_CAPTION, plat::MB_OK);
    return false;
  }
  MergeInfo_Init(&run.info);
  ProgressPort* port = DOING_Start(SHELL_Port().MainWindow(), EDT_LoadString(EDS_MERGE_PROGRESS), 0);
  const int read = kind.readInfo(View(), ctx, &run.other, &run.info, row->name, port);
  DOING_End();
  if (read != 0) {
    MergeInfoFree(View(), &run.info);
    if (read == kMergeViaTableDiffers) Box(EDS_MERGE_VIA_TABLE, EDS_MERGE_CAPTION, plat::MB_OK);
    if (read == kMergeDefinedViasRefused) Box(EDS_MERGE_DEFINED_VIAS, EDS_MERGE_CAPTION, plat::MB_OK);
    return false;
  }
  if (kind.whole && run.info.bulletinData) {
    if (Box(EDS_MERGE_BULLETIN_QUESTION, EDS_MERGE_PROGRESS, plat::MB_OKCANCEL) == plat::IDOK)
      run.info.bulletinRowMax = FIG_BulletinRowMax(ctx);
    else
      run.info.bulletinData = 0;
  }
  return true;
}

// The start, with the start's request (the other design's path) busy while
// the other design is read.
StepNext Start(StepCmd& c, const MergeKind& kind) {
  DIN_SetBusy(c.given, 1);
  MergeRun& run = FUNC_RunState<MergeRun>(c.row);
  const auto* other = static_cast<const EnvPathFile*>(DIN_GetAnswerData(c.given));
  run.other = other ? *other : EnvPathFile{};
  bool started = ReadOther(kind, run, c.row, c.ctx);
  if (started) {
    if (kind.whole) AdjustPanel(run);
    started = c.Push(DIN_REQ_POINT, PROMPT_PLACE_POSITION, kStepFirst);
  }
  if (started) {
    run.placement = DIN_TopRequest();
    if (kind.whole) {
      PANEL_Show(kMergePanel);
      run.shown = true;
      run.lastAssign = g_options.assignText.load(std::memory_order_relaxed);
    }
  }
  DIN_SetBusy(c.given, 0);
  return started ? StepNext::kStay : StepNext::kEnd;
}

// A point was picked: the undo copy, then the question with the outline.
void Picked(StepCmd& c, MergeRun& run, const MergeKind& kind, DinRequest* req) {
  DDMContext* ctx = c.ctx;
  FreeInfo(run);
  if (!SaveUndo(run, c.row, ctx)) return;
  DIN_GetItemSnapPoint(req, 1, &run.point.x, &run.point.y);
  DIN_DropLastItem(req);
  OnPanel([] { MergePanelDisable(&g_panel); });
  if (kind.whole && g_options.part.load(std::memory_order_relaxed) && !run.info.partName[0]) {
    SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(EDS_MERGE_PART_NAME)).c_str());
    if (!DDM_TPWMarge_SymNameInput(ctx, View(), &run.info)) return;
  }
  Mark(run, 1);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepAsk, 0, Rubber(run));
}

// The design as it is now (its undo copy) and the design merged into it fit
// in what a whole design sent to the others may hold.
bool CarriedWhole(const MergeRun& run) {
  std::error_code ec, ec2;
  const uintmax_t now = std::filesystem::file_size(run.undoNative, ec);
  const uintmax_t added = std::filesystem::file_size(plat::NativePath(DesignPath_Full(run.other)), ec2);
  return (ec ? 0 : now) + (ec2 ? 0 : added) <= kTzcDesignMaxBytes;
}

// The assign text must be given and, unless the user agrees, new.
bool AssignTextReady(const MergeRun& run) {
  if (!g_options.addAssign.load(std::memory_order_relaxed)) return true;
  const uint32_t text = g_options.assignText.load(std::memory_order_relaxed);
  if (!(text & 0xFF)) {
    Box(EDS_MERGE_NO_ASSIGN_TEXT, EDS_MERGE_CAPTION, plat::MB_OK);
    return false;
  }
  return text != run.lastAssign ||
         Box(EDS_MERGE_SAME_ASSIGN_TEXT, EDS_MERGE_CAPTION, plat::MB_OKCANCEL) == plat::IDOK;
}

int Mode(const MergeKind& kind) {
  if (!kind.whole) return kMergeAsIs;
  if (g_options.figureLine.load(std::memory_order_relaxed)) return kMergeAsFigures;
  return g_options.part.load(std::memory_order_relaxed) ? kMergeAsPart : kMergeAsIs;
}

// Yes at the question: the merge, which closes the question when it is
// done; the command waits on, or ends.
StepNext Merge(StepCmd& c, MergeRun& run, const MergeKind& kind) {
  DDMContext* ctx = c.ctx;
  const FuncTblRec* row = c.row;
  if (kind.whole && !AssignTextReady(run)) return StepNext::kStay;
  // The merge reaches other designers as their whole design: not while one
  // of them works on records or tables, and from an undo copy of this
  // moment, with their latest edits in it.
  const bool others = CONC_OthersJoined();
  if (others && CONC_OthersAtWork(ctx)) {
    Box(EDS_ROUTE_OTHERS_WORKING, kind.failCaption, plat::MB_OK);
    return StepNext::kStay;
  }
  if (others) {
    if (!SaveUndo(run, row, ctx)) return StepNext::kEnd;
    run.othersAtUndo = TZC_DesignUpdatesApplied();
    // The merged design goes to the others whole: one too large to go is
    // said before the merge, not by taking the merge back after it.
    if (!CarriedWhole(run)) {
      SHELL_Port().ViewMessageBox(View(), kTzcDesignTooLargeText, EDT_LoadString(kind.failCaption), plat::MB_OK);
      return StepNext::kStay;
    }
  }
  ProgressPort* port = DOING_Start(SHELL_Port().MainWindow(), EDT_LoadString(EDS_MERGE_PROGRESS), 0);
  const int merged = kind.merge(View(), ctx, EditSink_Members(), &run.other, run.point.x, run.point.y, &g_options, &run.info, row->name,
                                port, Mode(kind));
  DOING_End();
  if (!merged) {
    Box(EDS_MERGE_RESTORE, kind.failCaption, plat::MB_OK);
    ReloadUndo(run, row, ctx);
    Repaint();
    EnablePanel(run);
    return StepNext::kEnd;
  }
  Repaint();
  EnablePanel(run);
  if (run.info.version < kVersionPinRepairs) {
    DDM_NotPinNoPinDef_Delete(ctx, View());
    DDM_AllShpPinNameCheck(ctx, View());
    DDM_PinName_SpaceCut(ctx);
  }
  if (kind.whole && g_options.addAssign.load(std::memory_order_relaxed))
    run.lastAssign = g_options.assignText.load(std::memory_order_relaxed);
  if (run.info.renames) {
    const MergeRenameList* renames = run.info.renames;
    plat::CallOnUiThread([&] { (g_renameDialog ? g_renameDialog : MergeRenameDlg_Run)(View(), renames); });
    MemFree(View(), run.info.renames, row->name);
    run.info.renames = nullptr;
  }
  if (others && !CONC_CarryDesign(ctx, row->name)) {
    Box(EDS_MERGE_RESTORE, kind.failCaption, plat::MB_OK);
    ReloadUndo(run, row, ctx);
    Repaint();
    return StepNext::kEnd;
  }
  c.CloseTop();
  run.placement->step = kStepMerged;
  return StepNext::kStay;
}

// Yes at the take-back question: the undo copy back in place of the design,
// refused once another designer's edit came in after the copy, which it
// would undo too.
void TakeBack(StepCmd& c, MergeRun& run, const MergeKind& kind) {
  const bool kept = CONC_OthersJoined() && TZC_DesignUpdatesApplied() != run.othersAtUndo;
  if (kept) {
    Box(EDS_ROUTE_OTHERS_WORKING, kind.failCaption, plat::MB_OK);
  } else {
    ReloadUndo(run, c.row, c.ctx);
    FreeInfo(run);
    Repaint();
  }
  c.CloseTop();
  if (!kept) run.placement->step = kStepAsk;
}

// No at a question: the merge not made, or kept (a fresh undo copy of it).
void Declined(StepCmd& c, MergeRun& run, const StepAns& a) {
  if (a.step == kStepMerged && c.ctx) {
    FreeInfo(run);
    SaveUndo(run, c.row, c.ctx);
    run.placement->step = kStepAsk;
  }
  c.CloseTop();
  if (a.step == kStepAsk) EnablePanel(run);
}

using MergeBody = StepNext (*)(StepCmd&, MergeRun&, const MergeKind&, const StepAns&);

// A hook of the command: the body runs on the command's run under the wait
// cursor.
StepHook Hook(const MergeKind& kind, MergeBody body) {
  return [&kind, body](StepCmd& c, const StepAns& a) {
    const int cursor = MAIN_SetCursorKind(kWaitCursor);
    const StepNext next = body(c, FUNC_RunState<MergeRun>(c.row), kind, a);
    MAIN_SetCursorKind(cursor);
    return next;
  };
}

// The placement (step 0; after a merge step 2, after its take-back step 1),
// the question over it (step 1) and the take-back question (step 2): one
// declaration tells them apart by the request. The engine may not close
// the command.
StepCommand MergeCommand(const MergeKind& kind) {
  StepCommand d;
  d.steps = {{.step = kStepAny,
              .input = Hook(kind,
                            [](StepCmd& c, MergeRun& run, const MergeKind& k, const StepAns& a) {
                              if (a.req == run.placement && c.ctx) Picked(c, run, k, a.req);
                              return StepNext::kStay;
                            }),
              .yes = Hook(kind,
                          [](StepCmd& c, MergeRun& run, const MergeKind& k, const StepAns& a) {
                            StepNext next = StepNext::kStay;
                            if (a.req != run.placement && c.ctx) {
                              if (a.step == kStepAsk)
                                next = Merge(c, run, k);
                              else
                                TakeBack(c, run, k);
                            }
                            Mark(run, 0);
                            return next;
                          }),
              .no = Hook(kind,
                         [](StepCmd& c, MergeRun& run, const MergeKind&, const StepAns& a) {
                           if (a.req != run.placement) Declined(c, run, a);
                           Mark(run, 0);
                           return StepNext::kStay;
                         }),
              .finish = StepEnd,
              // Back at the placement after a merge asks to take it back.
              .back = Hook(kind,
                           [](StepCmd& c, MergeRun& run, const MergeKind&, const StepAns& a) {
                             if (a.req != run.placement || a.step != kStepMerged) return StepNext::kEnd;
                             c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kStepMerged);
                             return StepNext::kStay;
                           }),
              .terminate = StepEnd,
              // The angle or mirror changed: the outline follows.
              .panel = Hook(kind,
                            [](StepCmd&, MergeRun& run, const MergeKind&, const StepAns& a) {
                              if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
                              if (a.req->rubber) StepCmd::SetRubber(a.req, Rubber(run));
                              return StepNext::kStay;
                            }),
              .closable = 0}};
  d.start = [&kind](StepCmd& c, int) { return Start(c, kind); };
  d.finish = [&kind](StepCmd& c) { Leave(FUNC_RunState<MergeRun>(c.row), kind); };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kStepKeepDataKind;
  d.cursorJump = false;
  return d;
}

}  // namespace

TpwMergeOptions* MERGE_Options() { return &g_options; }
MergePanelState* MERGE_PanelState() { return &g_panel; }

void MERGE_SetRenameDialog(MergeRenameDialogFn dialog) { g_renameDialog = dialog; }

int CMD_TpwMerge(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MergeCommand(kTpw);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_SigLineMerge(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MergeCommand(kPattern);
  return StepCommandCall(row, flag, req, cmd);
}
