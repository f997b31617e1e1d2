// The run's state of the design rule check, the run that finds it, and what
// the check keeps from run to run.
#include "editor/drc/drc_state.h"

#include <atomic>
#include <cstdio>

#include "editor/drc/drc_check_fills.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_rule_cache.h"

namespace {

// The run in progress: its scope publishes it for the run's thread and its
// workers.
std::atomic<DrcRunState*> g_current{nullptr};

}  // namespace

DrcRunScope::DrcRunScope(DDMContext* design) : state_(std::make_unique<DrcRunState>()), outer_(g_current.load()) {
  state_->ctx = design;
  g_current.store(state_.get());
}

DrcRunScope::~DrcRunScope() { g_current.store(outer_); }

DrcRunState& DrcRun_State() {
  if (DrcRunState* s = g_current.load()) return *s;
  // A reader outside every run is a fault of its caller; it is told once and
  // given a state no run reads, rather than the program stopping with the
  // user's design open.
  static std::atomic<bool> told{false};
  if (!told.exchange(true)) std::fputs("design rule check: its state was asked for with no run in progress\n", stderr);
  static DrcRunState outside;
  return outside;
}

bool DrcRun_InProgress() { return g_current.load() != nullptr; }

DrcKept& DrcKept_Get() {
  static DrcKept kept;
  return kept;
}

void DrcKept_Reset() {
  DrcKept_Get() = DrcKept{};
  DrcRule_ResetCache();
  DrcChk_SetSameNetFillClearanceSource(nullptr);
  DrcNet_Reset();
}
