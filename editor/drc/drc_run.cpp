// The run driver of the design rule check: the start of the run, the order
// of the check groups, the end steps and the end messages.
#include "editor/drc/drc_run.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_lengths.h"
#include "core/nets/sig_check_shapes.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/tables/check_levels.h"
#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/zev_message.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_floating.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_run_internal.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/drc/drc_run_parts.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/progress_msg.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

using drc_run::GroupEnd;
using drc_run::Run;

namespace {

// Drives one whole design rule check. DrcRun_Execute opens the design's context, creates the
// report, asks about many nets, runs the fill checks, then opens the progress window and runs the
// check groups the flags select. The way the groups end decides the rest: a normal end or a full
// error array leads to written findings and a summary, a fatal or failed end only to releasing
// what the run holds. A Run record carries handles and results from step to step, but the level
// marks, drill messages and report state are file-level variables, so two runs must not overlap.
constexpr int32_t kManyLogicNets = 1000;

const DrcRunUi kProgramUi{&DRCDOING_Start, &DRCDOING_End, &DrcRunDlg_AskManyNets, &DrcRunDlg_ShowStopped};
// Points to the table in use without owning it.
const DrcRunUi* g_ui = &kProgramUi;

// One mark per level, indexed by level number, 1 once the level's layer is done. Empty outside a
// run's groups.
std::vector<uint16_t> g_marks;
// Outlives the run, because the end messages and the error count getters read it afterwards; the
// next run resets it.
DrcReportState g_reportState;
DrcDrillMsgList g_drills;

void Box(plat::Hwnd owner, int text, int caption, unsigned style) {
  SHELL_Port().MessageBox(owner, EDT_LoadString(text), EDT_LoadString(caption), style);
}

// The run's signal VIAs: those of every net group, or none.
DDMLHead* SignalVias(DDMContext* ctx) {
  // The condition and the selection are freed here on every path. The list belongs to the run and
  // is released by FreeSigVias.
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  DDMLHead* list = nets ? DDM_SigToDDMV(ctx, nets) : nullptr;
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (any) DDM_DelSelCondition(ctx, any);
  return list;
}

int32_t SigViaCount(const Run& r) { return r.sigVias ? DDM_GetDDMLDataNum(r.sigVias) : 0; }

// Step 3: with net comparison off, many logical nets cannot be shown by
// their physical names; the user may stop here. False: stopped.
bool NetCountWarning(const Run& r) {
  // The limit itself still passes: 1000 logical nets go on without a question, 1001 ask.
  if (r.NetCompare() || Drc_LogicNetCount() <= kManyLogicNets) return true;
  SHELL_Port().MessageBeep(0);
  std::string lines;
  // Joins the lines by counting up the ids, so the four string ids must stay consecutive.
  for (int id = EDS_DRC_NETS_LINE1; id <= EDS_DRC_NETS_LINE4; ++id) lines += EDT_LoadString(id);
  if (g_ui->askManyNets(r.view, lines)) return true;
  SHELL_Port().MessageBeep(0);
  g_ui->showStopped(r.view);
  return false;
}

// Steps 4-6: the fill checks before the run, under the message popup.
// False: they stopped the run.
bool FillChecks(Run& r) {
  int32_t counted = 0;
  void* popup = ProgressMsg_Open(r.view);
  ProgressMsg_SetText(r.view, popup, EDT_LoadString(EDS_DRC_FILL_POPUP));
  const bool stopOnError = (r.Flags() & kDrcStopOnFillError) != 0;
  r.hatchResult = DrcPlane_HatchCheck(r.ctx, r.view, r.param, &counted);
  // Only result 1 stops the run here, while the fill check below stops on any result but 0.
  // Without the stop flag both results are kept for the end messages.
  if (r.hatchResult == 1 && stopOnError) {
    ProgressMsg_Close(r.view, popup);
    Box(r.view, EDS_DRC_HATCH_STOP, EDS_DRC_WARN_CAPTION, plat::MB_OK);
    return false;
  }
  r.fillResult = DrcPlane_FillCheck(r.ctx, r.view, r.param, &counted);
  if (r.fillResult != 0 && stopOnError) {
    ProgressMsg_Close(r.view, popup);
    Box(r.view, EDS_DRC_FILL_ERRORS, EDS_DRC_WARN_CAPTION, plat::MB_OK);
    return false;
  }
  ProgressMsg_Close(r.view, popup);
  return true;
}

// Step 15: the window's group and layer counters.
void AnnounceGroups(Run& r) {
  static constexpr uint32_t kGroupFlags[] = {kDrcRoutingParts, kDrcSilkResist, kDrcHatching, kDrcProhibited,
                                             kDrcSolidConduction};
  // Counted before anything is sent, because each group message carries the total. With routing
  // and hatching alone, groups is 2 and the messages carry indexes 0 and 2.
  r.groups = 0;
  for (uint32_t f : kGroupFlags)
    if (r.Flags() & f) ++r.groups;
  ProgressPort* port = r.Window();
  DrcProgress_Send(port, 4, 0, 0);
  for (int i = 0; i < 5; ++i)
    if (r.Flags() & kGroupFlags[i]) DrcProgress_Send(port, 3, i, r.groups);
}

// Start steps 7-15 (the progress window is open from here on).
void StartGroups(Run& r) {
  DrcRunState& st = *r.state;
  st.progress = g_ui->start(SHELL_Port().MainWindow(), EDT_LoadString(EDS_DRC_PROGRESS_NAME), 1);
  Phase(r, kDrcPhaseStart);
  // A named string, so that the bytes behind the pointer live through the send below.
  const std::string option =
      plat::ToSjis(EDT_LoadString((r.Flags() & kDrcNoUnroutedPins) ? EDS_DRC_NO_UNROUTED_ON : EDS_DRC_NO_UNROUTED_OFF));
  DrcProgress_Send(st.progress, 6, 0, reinterpret_cast<intptr_t>(option.c_str()));

  DrcErr_ResetArray();
  DrcOpt_Load(r.param);
  // The result is not used: when no rule number is found the user sees the box and the run goes
  // on.
  DrcRule_BuildClearanceCache(r.ctx);
  // Reserved after the reset and before any group runs, so that adding findings up to the capacity
  // plus one does not move the array.
  DrcErr_Array().recs.reserve(kDrcErrCapacity + 1);
  DrcShapes_FreeLayer(&st.shapes);
  // Emptied even when the hole check is off; otherwise messages of an earlier run would reach this
  // report.
  g_drills = DrcDrillMsgList{};
  if (!(r.Flags() & kDrcNoHoleCheck)) DrcVia_DrillCheck(r.ctx, &g_drills);
  DrcRun_InitLevelMarks(r.n);
  r.sigVias = SignalVias(r.ctx);
  DrcNet_SetSignalViaList(r.sigVias);  // the net numbering renumbers its vias too
  r.maxHole = drcMaxHollSize(r.ctx);
  if (r.Flags() & kDrcRoutingParts) {
    Phase(r, kDrcPhaseNetInit);
    DrcRun_InitPinNetTable();
    DrcNet_ClearPhysNets(r.ctx);
  }
  st.shapes.viaMarker = 0;
  AnnounceGroups(r);
}

// The groups in order; the first that does not end normally ends them.
GroupEnd RunGroups(Run& r) {
  struct Step {
    uint32_t flag;
    GroupEnd (*group)(Run&);
  };
  // The table order is the run order. A group whose flag is off is skipped, so a run with none of
  // these flags ends as kDone.
  static constexpr Step kSteps[] = {{kDrcRoutingParts, &drc_run::Group_Wiring},
                                    {kDrcSilkResist, &drc_run::Group_SilkResist},
                                    {kDrcProhibited, &drc_run::Group_Areas},
                                    {kDrcSolidConduction, &drc_run::Group_Continuity}};
  for (const Step& s : kSteps) {
    if (!(r.Flags() & s.flag)) continue;
    const GroupEnd end = s.group(r);
    if (end != GroupEnd::kDone) return end;
  }
  return GroupEnd::kDone;
}

// The net numbering's pointer is withdrawn before the memory goes. Setting the member to null
// allows repeated calls, which happen when EndSteps has already freed the list.
void FreeSigVias(Run& r) {
  DrcNet_SetSignalViaList(nullptr);
  if (r.sigVias) MemFree(nullptr, r.sigVias, nullptr);
  r.sigVias = nullptr;
}

// End steps 1-7 of a run that was not aborted.
void EndSteps(Run& r, int32_t* errorTotal) {
  const bool wiring = (r.Flags() & kDrcRoutingParts) != 0;
  if (wiring) {
    Phase(r, kDrcPhaseNetFiles);
    DrcNet_OutputRunFiles(r.ctx, r.view, 1, r.param);
  }
  // Must come before FreeSigVias, which releases the list it works on.
  if (SigViaCount(r) > 0) DDM_DrcRefrectToSigVia(r.ctx, r.sigVias);
  Phase(r, kDrcPhaseErrors);
  int32_t& netChanges = r.netChanges;
  // Fills in the error total and the net changes, which decide all the steps below; the array can
  // be emptied only after this.
  DrcReport_WriteErrors(r.param, DrcErr_Array(), errorTotal, &netChanges, g_drills, &g_reportState);
  g_marks.clear();
  DrcErr_ResetArray();
  if (!(r.Flags() & kDrcNoHoleCheck)) g_drills = DrcDrillMsgList{};
  if (wiring) {
    // With net changes found, only the phase is logged and the logical nets stay as they are.
    if (netChanges != 0) {
      Phase(r, kDrcPhaseNetCompareErrors);
    } else if (r.NetCompare()) {
      Phase(r, kDrcPhaseNetUpdate);
      DrcNet_UpdateLogicNets(r.ctx, *errorTotal);
    }
  }
  FreeSigVias(r);
  if (!wiring) return;
  const bool clean = *errorTotal == 0 && netChanges == 0;
  if (r.NetCompare()) {
    Phase(r, kDrcPhaseRoutedRats);
    // The delete flag removes the routed rats despite errors, but the signal line conversion below
    // still needs a run without any. With 3 errors and the flag set, the rats go and nothing is
    // converted.
    if (clean || (r.Flags() & kDrcDeleteRats)) {
      DrcRun_DeleteRoutedRats(r.view);
      Phase(r, kDrcPhaseRatsDeleted);
    }
    if (clean && r.sigState == 0) {
      // A true result sets state 2, which skips the conversion and brings up the corner message at
      // the end.
      if (DrcSig_Check(r.Report())) {
        r.sigState = 2;
      } else {
        Phase(r, kDrcPhaseSignalLines);
        r.definedVia = DrcSig_Convert((r.Flags() & kDrcDefinedVias) ? 1 : 0, r.param);
        Phase(r, kDrcPhaseSignalLinesEnd);
      }
    }
  }
  // Comes after the conversion and does not depend on net comparison.
  if (r.param->outputs[kDrcOutLineLength].on) {
    DDM_DrcSignalLineDistanceOut(r.ctx, r.param);
    Phase(r, kDrcPhaseLengthListEnd);
  }
}

// A run the error array's limit stopped: the findings it holds are written
// and counted like those of a finished run; the net files and the changes
// that rest on a whole run are not made.
void WriteStoppedErrors(Run& r, int32_t* errorTotal) {
  Phase(r, kDrcPhaseErrors);
  // Set before the write, so that the writer gets the state already marked as stopped.
  g_reportState.stopped = true;
  DrcReport_WriteErrors(r.param, DrcErr_Array(), errorTotal, &r.netChanges, g_drills, &g_reportState);
  if (!(r.Flags() & kDrcNoHoleCheck)) g_drills = DrcDrillMsgList{};
}

// End steps 8 and 9: floating patterns, the last phase, the summary, and the
// windows and the context closed.
void FinishRun(Run& r, bool aborted) {
  // Runs after a stopped run too, but needs the routing group along with the floating or the
  // broken flag.
  if ((r.Flags() & kDrcRoutingParts) && (r.Flags() & (kDrcFloating | kDrcBroken))) {
    DrcFloat_Check(r.ctx, r.param);
    Phase(r, kDrcPhaseFloating);
  }
  Phase(r, aborted ? kDrcPhaseErrorLimit : kDrcPhaseEnd);
  // The phases are logged by the report's path, so the last one is written before the file is
  // opened here for the summary.
  DrcFile_OpenAlways(r.view, &g_reportState.file, r.Report());
  if (!DrcReport_WriteSummary(r.ctx, r.view, &g_reportState, r.param, *r.figureLineWarning))
    g_reportState.summaryResult = -1;
  DrcFile_Close(r.view, g_reportState.file);
  // The state outlives the run, so the closed handle must not stay in it.
  g_reportState.file = nullptr;
}

// The tests are independent, so several boxes can follow one another; only the defined via results
// exclude each other.
void EndMessages(const Run& r) {
  const unsigned err = plat::MB_OK | plat::MB_ICONERROR;
  if (DrcRun_GetConnectErrCount()) Box(r.view, EDS_DRC_CONNECT_ERRORS, EDS_DRC_CAPTION, err);
  if (DrcRun_GetCrossErrCount()) Box(r.view, EDS_DRC_CROSS_ERRORS, EDS_DRC_CAPTION, err);
  if (DrcRun_GetTBranchErrCount()) Box(r.view, EDS_DRC_TBRANCH_ERRORS, EDS_DRC_CAPTION, err);
  if (r.fillResult) Box(r.view, EDS_DRC_FILL_ERRORS, EDS_DRC_WARN_CAPTION, plat::MB_OK);
  if (r.hatchResult) Box(r.view, EDS_DRC_HATCH_ERRORS, EDS_DRC_WARN_CAPTION, plat::MB_OK);
  if (r.sigState == 2) Box(r.view, EDS_DRC_SIG_CORNERS, EDS_DRC_CAPTION, err);
  if (r.sigState == 1) Box(r.view, EDS_DRC_SIG_ARCS, EDS_DRC_CAPTION, err);
  if (r.definedVia == 3) Box(r.view, EDS_DRC_DEFVIA_BOTH, EDS_DRC_CAPTION, plat::MB_OK);
  if (r.definedVia == 1) Box(r.view, EDS_DRC_DEFVIA_MADE, EDS_DRC_CAPTION, plat::MB_OK);
  if (r.definedVia == 2) Box(r.view, EDS_DRC_DEFVIA_UPDATED, EDS_DRC_CAPTION, plat::MB_OK);
}

void CloseWindow(Run& r) {
  g_ui->end();
  r.state->progress = nullptr;
}

// After phase 16 or 17: the layer's tables go, the window closes; no error
// report is written.
void FatalStop(Run& r) {
  drc_run::FreeLayer(*r.state);
  FreeSigVias(r);
  g_marks.clear();
  DrcErr_ResetArray();
  CloseWindow(r);
  if (r.fillResult) Box(r.view, EDS_DRC_CROSS_FILLS, EDS_DRC_WARN_CAPTION, plat::MB_OK);
}

}  // namespace

namespace drc_run {

// Without parameters every flag reads as off.
uint32_t Run::Flags() const { return param ? param->flags : 0; }
bool Run::NetCompare() const { return (Flags() & kDrcNetCompare) != 0; }

bool Phase(const Run& r, DrcPhase phase, int16_t value) { return DrcLog_Phase(phase, value, r.Report()) != 0; }

void ViaLayerBox() { Box(nullptr, EDS_DRC_VIA_LAYER_BAD, EDS_DRC_FATAL_CAPTION, plat::MB_OK); }

void FreeLayer(DrcRunState& run) {
  DrcShapes_FreeLayer(&run.shapes);
  DrcSilk_ClearLevels();
  DrcShapes_FreeUnnumberedLog(&run.shapes);
}

}  // namespace drc_run

const DrcRunUi& DrcRun_Ui() { return *g_ui; }
// The table is not copied and must live as long as it is installed; null brings back the program's
// own.
void DrcRun_SetUi(const DrcRunUi* ui) { g_ui = ui ? ui : &kProgramUi; }

// Returns 0 when the run did not start, was stopped by the user or the fill checks, or a group
// failed; 1 when it finished or ended fatally; kDrcRunStoppedAtLimit when findings were cut off.
// Returns before the groups start leave the caller's error total untouched.
int32_t DrcRun_Execute(plat::Hwnd view, const DRCParam* param, int32_t* errorTotal, int32_t* figureLineWarning,
                       int32_t* outlineError) {
  int32_t totalSink = 0, warningSink = 0, outlineSink = 0;
  // Local sinks stand in for null outputs, so the steps below write through the pointers without
  // testing them.
  if (!errorTotal) errorTotal = &totalSink;
  if (!figureLineWarning) figureLineWarning = &warningSink;
  if (!outlineError) outlineError = &outlineSink;
  if (!param || !ENGENV_WorkStore()) return 0;

  Run r;
  r.view = view;
  r.param = param;
  r.figureLineWarning = figureLineWarning;
  r.outlineError = outlineError;
  r.report = param->outputs[kDrcOutErrors].path;
  r.ctx = DDM_Open(ENGENV_WorkStore());
  if (!DrcFloat_ErrorLevelsGiven(r.ctx, param)) {
    DDM_Close(r.ctx);
    zev::ZevMessage(zev::kMsgNotGiven, "出力レベル");
    return 0;
  }
  DrcHandle report = nullptr;
  // Created and closed at once: a report that cannot be written ends the run before any check, and
  // later steps open it again by path.
  if (!DrcFile_Create(view, &report, r.Report())) {
    DDM_Close(r.ctx);
    return 0;
  }
  DrcFile_Close(view, report);

  DrcRunScope runState(r.ctx);  // the run's state, dropped when it returns
  // Points into runState, so it is valid only until this function returns.
  r.state = &runState.State();
  const DrcFillOffsetsRun offsets;  // each fill shrunk once for the whole run
  r.levels = TLV_Of(r.ctx);
  r.n = r.levels ? drcLevelsInUse(r.levels) : 0;
  DrcConv_Run().figPlaneOffset = SYS_GetFigPlaneMethod_Offset(r.ctx);
  g_reportState = DrcReportState{};

  if (!NetCountWarning(r) || !FillChecks(r)) {
    DDM_Close(r.ctx);
    return 0;
  }
  StartGroups(r);
  *errorTotal = 0;
  const GroupEnd end = RunGroups(r);
  if (end == GroupEnd::kFatal) {
    FatalStop(r);
    DDM_Close(r.ctx);
    return 1;
  }
  if (end == GroupEnd::kFailed) {
    FreeSigVias(r);
    DrcErr_ResetArray();
    CloseWindow(r);
    DDM_Close(r.ctx);
    return 0;
  }
  const bool aborted = end == GroupEnd::kAbort;
  if (aborted) {
    WriteStoppedErrors(r, errorTotal);
  } else {
    EndSteps(r, errorTotal);
  }
  // Does nothing after EndSteps, but a stopped run still holds the list here.
  FreeSigVias(r);
  g_marks.clear();
  DrcErr_ResetArray();
  FinishRun(r, aborted);
  DDM_Close(r.ctx);
  CloseWindow(r);
  // A clean run may have changed the wiring into signal lines: a solid
  // figure display shows it only after a full repaint.
  const EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (r.NetCompare() && *errorTotal == 0 && r.netChanges == 0 && r.sigState == 0 && env && env->figFill)
    VIEW_Invalidate(nullptr, 1, 1);
  // Shown once the window and the context are closed; the messages need only the Run record and
  // the report state.
  EndMessages(r);
  // A report cut at the user's maximum of marks lists only part of the
  // findings: the result says the run stopped, as it does for a full array.
  return aborted || g_reportState.status == kDrcReportMaxReached ? kDrcRunStoppedAtLimit : 1;
}

// ---- Small functions ------------------------------------------------------------------

void DrcRun_InitLevelMarks(int32_t n) { g_marks.assign(static_cast<size_t>(n < 0 ? 1 : n + 1), 0); }

// Marks all levels that share the current level's layer, not just the current one.
void DrcRun_MarkLayerDone(DataPH* levels) {
  if (!levels) return;
  const int16_t layer = TLV_Get_Layer(levels, DrcConv_Run().currentLevel);
  for (size_t k = 0; k < g_marks.size(); ++k)
    if (TLV_Get_Layer(levels, static_cast<int16_t>(k)) == layer) g_marks[k] = 1;
}

// Searches upward from the level after the given one for an unmarked, checked level of the same
// layer whose type has 3 in its low four bits. With 9 marks and level 5 it looks at 6, 7 and 8.
// The first match gives its via layer index; 0 means none.
int32_t DrcRun_FindResistViaLayer(DataPH* levels, int16_t layer, int16_t level) {
  if (!levels) return 0;
  for (size_t k = static_cast<size_t>(level) + 1; k < g_marks.size(); ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (TLV_Get_DrcMode(levels, lv) == 0 && g_marks[k] == 0 && (TLV_GetLevCode_DatType(levels, lv) & 0xF) == 3 &&
        TLV_Get_Layer(levels, lv) == layer)
      return TLV_GetViaLayerIdx(levels, lv);
  }
  return 0;
}


// The counts stay readable after the run, until the next one resets the report state.
int32_t DrcRun_GetConnectErrCount() { return g_reportState.connectErrors; }
int32_t DrcRun_GetCrossErrCount() { return g_reportState.crossErrors; }
int32_t DrcRun_GetTBranchErrCount() { return g_reportState.tBranchErrors; }

// A reference to the live marks, which the end of the run clears; copy them to keep them.
const std::vector<uint16_t>& DrcRun_LevelMarks() { return g_marks; }

// Adds each text once and returns false for a repeat. StartGroups empties the list, so a message
// added before that is lost.
bool DrcRun_AddMessage(const std::string& text) {
  std::vector<std::string>& lines = g_drills.lines;
  if (std::find(lines.begin(), lines.end(), text) != lines.end()) return false;
  lines.push_back(text);
  return true;
}
