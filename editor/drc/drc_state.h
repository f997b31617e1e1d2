// The state of the design rule check. A run owns its state: a DrcRunScope
// makes it when the run starts and drops it when the run ends, and the
// run's code finds it through the run (DrcRun_State) meanwhile, on the
// run's thread and on its workers. Nothing of one run is left for the next.
//
// What the check keeps from run to run (the hole clearances, the same-net
// flags, the candidate index switch) has its own owner (DrcKept); the rule
// clearance table, the same-net fill clearance source and the physical net
// table live in their modules for the same reason. DrcKept_Reset puts all of
// them back as the program starts (tests, benches).
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "editor/drc/drc_area.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_silk_levels.h"

class ProgressPort;
struct DDMContext;

// Bytes of DrcProgressText, the short form of the last check header.
inline constexpr int kDrcProgressTextBytes = 128;

struct DrcRunState {
  // The design under check: the run reads its tables, whichever design the
  // window shows meanwhile.
  DDMContext* ctx = nullptr;
  // Check shapes of the layer under check, and the values the conversions
  // leave for the passes.
  DrcShapeTables shapes;
  // The check area (DrcCheckArea): overwritten by every set operation, kept
  // across layers.
  DrcCheckArea area;
  // The option words (DrcOpt_Flags, DrcPairTolerance, ...).
  DrcCheckOptions opt;

  // The run's progress window (DrcProgressWnd); null sends nothing.
  ProgressPort* progress = nullptr;
  // DrcProgressText: CP932, zero-terminated.
  char progressText[kDrcProgressTextBytes] = {};

  // The findings of the run and of the level under check.
  DrcErrArray errors;
  DrcLevelErrList levelErrors;
  // The level under check and the figure-plane offset method.
  DrcConvRun conv;
  // The silk and resist levels of the layer under check.
  DrcSilkLevels silkLevels;
  // The widest silk text the silk-text pass has seen.
  int32_t widestText = 0;
  // The pairs of VIAs (their source records, the lower address first) the
  // run has recorded: a pair of VIAs through every layer is one finding,
  // not one per layer.
  std::set<std::pair<const void*, const void*>> viaPairs;
};

// The run of the check: its state, made fresh when the scope opens and
// dropped when it closes. A scope opened while another is open stands for
// its run until it closes (a run inside a test, a check inside a check).
// Opened and closed on the run's thread; the run's workers read the state.
class DrcRunScope {
 public:
  // A run over the design (null for a run that reads no design table).
  explicit DrcRunScope(DDMContext* design = nullptr);
  ~DrcRunScope();
  DrcRunScope(const DrcRunScope&) = delete;
  DrcRunScope& operator=(const DrcRunScope&) = delete;
  DrcRunState& State() { return *state_; }

 private:
  std::unique_ptr<DrcRunState> state_;
  DrcRunState* outer_;
};

// The state of the run in progress. Every reader is part of a run; one that
// asks with no run in progress is told on the error stream (once) and gets a
// state of its own that no run reads.
DrcRunState& DrcRun_State();
// Whether a run is in progress.
bool DrcRun_InProgress();

// What the check keeps from run to run, for the program's life. Written on
// the command thread (the settings, the pair checks' hole clearances); the
// run's workers read it while the run's thread waits for them.
struct DrcKept {
  // Hole clearances and the same-net flags.
  DrcParams params;
  // 1: candidate queries answer every index (the plain walk over all pairs).
  int indexLiteral = 0;
};
DrcKept& DrcKept_Get();
// Everything kept, here and in the modules, back to the program's start.
void DrcKept_Reset();
