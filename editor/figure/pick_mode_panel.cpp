// The pick-mode option panel: its record word and its procedure.
#include "editor/figure/pick_mode_panel.h"

#include <atomic>

#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "platform/ui_thread.h"

namespace {

// The radio of each mode, in mode order.
constexpr int kRadios[3] = {kPickModeSingleRadio, kPickModeChainRadio, kPickModeBoxRadio};

// Writes all three radios rather than only the new one, since m == mode holds for just one of
// them: mode 1 gives off, on, off.
void Check(PanelControls& c, int32_t mode) {
  if (mode < kPickModeSingle || mode > kPickModeBox) return;
  for (int32_t m = 0; m < 3; ++m) c.SetCheck(kRadios[m], m == mode);
}

class PickModeProc : public PanelProc {
 public:
  explicit PickModeProc(PanelRecord* rec) : rec_(rec) {}
  void Create(PanelControls& c) override { Check(c, PickModeGet(rec_)); }
  void Shown(PanelControls& c, bool) override { Check(c, PickModeGet(rec_)); }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    for (int32_t m = 0; m < 3; ++m) {
      if (id != kRadios[m]) continue;
      // The mode is stored before the answer goes out, because the answer carries only 0 and its
      // receiver has to read the mode from the record. A click on the radio that is already set
      // answers as well.
      PickModeSet(rec_, m);
      Check(c, m);
      DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
      return;
    }
  }

 private:
  PanelRecord* rec_;
};

}  // namespace

int32_t PickModeGet(const PanelRecord* record) {
  if (!record) return kPickModeSingle;
  // atomic_ref needs a non-const object, hence the cast; the word is only loaded. It is returned
  // unchecked, so a value outside the modes reaches the caller.
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(record->words[0])).load(std::memory_order_relaxed);
}

void PickModeSet(PanelRecord* record, int32_t mode) {
  if (record) std::atomic_ref<int32_t>(record->words[0]).store(mode, std::memory_order_relaxed);
}

int32_t PickModeOf(MainWndState* st) { return st ? PickModeGet(PANEL_Record(st, kPickModePanelNo)) : kPickModeSingle; }

std::unique_ptr<PanelProc> PickModePanelProc(PanelRecord* record) { return std::make_unique<PickModeProc>(record); }

// State and window are looked up inside the closure, on the UI thread. Without a panel window the
// call does nothing and keeps no note of it, so a panel shown later is not affected.
void CornerDeletePanel_EnableModes(int on) {
  plat::CallOnUiThread([on] {
    MainWndState* st = MAIN_GetState();
    plat::Hwnd panel = st ? PANEL_Window(st, kPickModePanelNo) : nullptr;
    if (!panel) return;
    for (int id : kRadios) PANEL_EnableControl(panel, id, on);
  });
}
