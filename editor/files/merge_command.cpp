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
#include "editor/common/cmd_requests.h"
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

// Ends the command from any of its requests: every request it pushed closes.
int End(MergeRun& run, const MergeKind& kind, const FuncTblRec* row, DinRequest* top) {
  DeleteUndo(run);
  FreeInfo(run);
  const int n = top == run.placement ? 1 : 2;
  run.placement = nullptr;
  for (int i = 0; i < n; ++i) DIN_CloseRequestsPrompt(1, DIN_TopRequest());
  if (kind.whole) PANEL_Hide();
  FUNC_End(row);
  EnableButtons();
  return 0;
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

int Start(const MergeKind& kind, const FuncTblRec* row, DinRequest* req) {
  DIN_SetBusy(req, 1);
  if (!FUNC_Begin(row)) {
    DIN_SetBusy(req, 0);
    return 0;
  }
  MergeRun& run = FUNC_RunState<MergeRun>(row);
  const auto* other = static_cast<const EnvPathFile*>(DIN_GetAnswerData(req));
  run.other = other ? *other : EnvPathFile{};
  auto endAtStart = [&] {
    FUNC_End(row);
    EnableButtons();
    DIN_SetBusy(req, 0);
    return 0;
  };
  if (!CmdWithDesign([&](DDMContext* ctx) { return ReadOther(kind, run, row, ctx) ? 1 : 0; })) return endAtStart();
  if (kind.whole) AdjustPanel(run);
  run.placement = DIN_PushStepRequest(row->funcNo, DIN_REQ_POINT, 0, PROMPT_PLACE_POSITION, 0, nullptr, kStepFirst);
  if (!run.placement) return endAtStart();
  if (kind.whole) {
    PANEL_Show(kMergePanel);
    run.lastAssign = g_options.assignText.load(std::memory_order_relaxed);
  }
  DIN_SetBusy(req, 0);
  return 0;
}

// A point was picked: the undo copy, then the question with the outline.
void Picked(MergeRun& run, const MergeKind& kind, DinRequest* req, DDMContext* ctx, const FuncTblRec* row) {
  FreeInfo(run);
  if (!SaveUndo(run, row, ctx)) return;
  DIN_GetItemSnapPoint(req, 1, &run.point.x, &run.point.y);
  DIN_DropLastItem(req);
  OnPanel([] { MergePanelDisable(&g_panel); });
  if (kind.whole && g_options.part.load(std::memory_order_relaxed) && !run.info.partName[0]) {
    SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(EDS_MERGE_PART_NAME)).c_str());
    if (!DDM_TPWMarge_SymNameInput(ctx, View(), &run.info)) return;
  }
  Mark(run, 1);
  if (DinRequest* ask = DIN_PushStepRequest(row->funcNo, DIN_REQ_CLICK, 0, PROMPT_CONFIRM, 0, nullptr, kStepAsk))
    ask->rubber = Rubber(run);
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

// What the answer to the question did with it.
enum class Asked { kStillAsking, kClosed, kCommandEnds };

// Yes at the question: the merge, which closes the question when it is done.
Asked Merge(MergeRun& run, const MergeKind& kind, DinRequest* ask, DDMContext* ctx, const FuncTblRec* row) {
  if (kind.whole && !AssignTextReady(run)) return Asked::kStillAsking;
  // The merge reaches other designers as their whole design: not while one
  // of them works on records or tables, and from an undo copy of this
  // moment, with their latest edits in it.
  const bool others = CONC_OthersJoined();
  if (others && CONC_OthersAtWork(ctx)) {
    Box(EDS_ROUTE_OTHERS_WORKING, kind.failCaption, plat::MB_OK);
    return Asked::kStillAsking;
  }
  if (others) {
    if (!SaveUndo(run, row, ctx)) return Asked::kCommandEnds;
    run.othersAtUndo = TZC_DesignUpdatesApplied();
    // The merged design goes to the others whole: one too large to go is
    // said before the merge, not by taking the merge back after it.
    if (!CarriedWhole(run)) {
      SHELL_Port().ViewMessageBox(View(), kTzcDesignTooLargeText, EDT_LoadString(kind.failCaption), plat::MB_OK);
      return Asked::kStillAsking;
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
    return Asked::kCommandEnds;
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
    return Asked::kCommandEnds;
  }
  DIN_SetBusy(ask, 0);
  DIN_CloseRequestsPrompt(1, ask);
  run.placement->step = kStepMerged;
  return Asked::kClosed;
}

int Answered(MergeRun& run, const MergeKind& kind, const FuncTblRec* row, DinRequest* req) {
  DIN_SetBusy(req, 1);
  const int cursor = MAIN_SetCursorKind(kWaitCursor);
  const int answer = DIN_GetAnswerKind(req);
  const int step = req->step;
  bool ended = false;
  // A closed request is freed: its busy flag is cleared (and the member
  // lock given back) before it closes, never after.
  bool closed = false;
  const int result = CmdWithDesign([&](DDMContext* ctx) {
    switch (answer) {
      case DIN_ANS_INPUT:
        if (req == run.placement && ctx) Picked(run, kind, req, ctx, row);
        break;
      case DIN_ANS_CLICK:
        if (step == kStepAsk && req != run.placement && ctx) {
          const Asked asked = Merge(run, kind, req, ctx, row);
          ended = asked == Asked::kCommandEnds;
          closed = asked == Asked::kClosed;
        } else if (req != run.placement && ctx) {
          // The take-back: refused once another designer's edit came in after
          // the undo copy, which it would undo too.
          const bool kept = CONC_OthersJoined() && TZC_DesignUpdatesApplied() != run.othersAtUndo;
          if (kept) {
            Box(EDS_ROUTE_OTHERS_WORKING, kind.failCaption, plat::MB_OK);
          } else {
            ReloadUndo(run, row, ctx);
            FreeInfo(run);
            Repaint();
          }
          DIN_SetBusy(req, 0);
          DIN_CloseRequestsPrompt(1, req);
          closed = true;
          if (!kept) run.placement->step = kStepAsk;
        }
        Mark(run, 0);
        break;
      case DIN_ANS_RCLICK:
        if (req != run.placement) {
          if (step == kStepMerged && ctx) {
            FreeInfo(run);
            SaveUndo(run, row, ctx);
            run.placement->step = kStepAsk;
          }
          DIN_SetBusy(req, 0);
          DIN_CloseRequestsPrompt(1, req);
          closed = true;
          if (step == kStepAsk) EnablePanel(run);
        }
        Mark(run, 0);
        break;
      case DIN_ANS_FINISH:
      case DIN_ANS_BACK:
        if (FUNC_ResetZahyouModes()) break;
        if (answer == DIN_ANS_BACK && req == run.placement && step == kStepMerged) {
          DIN_PushStepRequest(row->funcNo, DIN_REQ_CLICK, 0, PROMPT_CONFIRM_TAKE_BACK, 0, nullptr, kStepMerged);
          break;
        }
        ended = true;
        break;
      case DIN_ANS_PANEL:
        if (req->rubber) {
          RubberListFree(nullptr, req->rubber, nullptr);
          req->rubber = Rubber(run);
        }
        break;
      case DIN_ANS_TERMINATE:
        ended = true;
        break;
      default:
        return 2;
    }
    return 0;
  });
  if (!closed) DIN_SetBusy(req, 0);
  MAIN_SetCursorKind(cursor);
  if (ended) End(run, kind, row, DIN_TopRequest());
  return result;
}

// The run's state is made once FUNC_Begin has opened the run.
int Run(const MergeKind& kind, const FuncTblRec* row, int flag, DinRequest* req) {
  return flag == 0 ? Start(kind, row, req) : Answered(FUNC_RunState<MergeRun>(row), kind, row, req);
}

}  // namespace

TpwMergeOptions* MERGE_Options() { return &g_options; }
MergePanelState* MERGE_PanelState() { return &g_panel; }

void MERGE_SetRenameDialog(MergeRenameDialogFn dialog) { g_renameDialog = dialog; }

int CMD_TpwMerge(const FuncTblRec* row, int flag, DinRequest* req) { return Run(kTpw, row, flag, req); }

int CMD_SigLineMerge(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run(kPattern, row, flag, req);
}
