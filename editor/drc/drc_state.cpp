// The one object of the design rule check's static data, and its resets.
// Hooks let the modules that keep data of their own (conflict records,
// physical nets) be reset with it.
#include "editor/drc/drc_state.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<DrcResetHook>& Hooks() {
  static std::vector<DrcResetHook> hooks;
  return hooks;
}

void RunHooks(DrcResetScope scope) {
  for (DrcResetHook hook : Hooks()) hook(scope);
}

}  // namespace

DrcState& DrcState_Get() {
  static DrcState state;
  return state;
}

int DrcState_AddResetHook(DrcResetHook hook) {
  std::vector<DrcResetHook>& hooks = Hooks();
  if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
  return 1;
}

namespace {

void ClearRun(DrcState& s) {
  DrcShapes_Reset(&s.shapes);
  s.area = DrcCheckArea{};
  s.opt = DrcCheckOptions{};
  s.progress = nullptr;
  std::fill(std::begin(s.progressText), std::end(s.progressText), '\0');
}

}  // namespace

void DrcState_ResetRun() {
  ClearRun(DrcState_Get());
  RunHooks(kDrcResetRun);
}

void DrcState_Reset() {
  DrcState& s = DrcState_Get();
  ClearRun(s);
  s.indexLiteral = 0;
  s.params = DrcParams{};
  RunHooks(kDrcResetAll);
}
