// The import panel's record: word 0 the level mapping, word 1 the
// protected-wiring flag. The panel writes on the UI thread while the command
// thread reads, so each word is one relaxed atomic access.
#include "editor/exchange/spin_panel_model.h"

#include <atomic>

#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"

namespace {

int32_t Get(const PanelRecord* rec, int word) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(rec->words[word])).load(std::memory_order_relaxed);
}
void Set(PanelRecord* rec, int word, int32_t v) {
  std::atomic_ref<int32_t>(rec->words[word]).store(v, std::memory_order_relaxed);
}

}  // namespace

PanelRecord* SpinPanel_Record() {
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Record(st, kSpinPanelNo) : nullptr;
}

SpinSettings SpinPanel_Settings(const PanelRecord* rec) {
  if (!rec) return {0, 0};
  return {Get(rec, 0), Get(rec, 1)};
}

void SpinPanel_Create(PanelRecord* rec) {
  if (rec) Set(rec, 1, 0);
}

void SpinPanel_Click(PanelRecord* rec, int id) {
  if (!rec) return;
  if (id == kSpinLayerButton) Set(rec, 0, 0);
  if (id == kSpinDbConvButton) Set(rec, 0, 1);
  if (id == kSpinReadProtect) Set(rec, 1, Get(rec, 1) ? 0 : 1);
}
