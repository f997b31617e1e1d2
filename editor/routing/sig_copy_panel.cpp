// The signal copy panel (see sig_copy_panel.h).
//
// Record words: 0 the count, 1 the sub-mode, 2 the copy mode, each read and
// written as a relaxed atomic (the panel writes on the UI thread, the
// command reads on its own). The panel's creation puts the defaults back.
#include "editor/routing/sig_copy_panel.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

namespace {

// Keeps the signal copy's three choices in the panel's record and carries them between the radio
// buttons, the count field and the running command. A click stores its value, redraws the controls
// from the record and then answers the command's request, which makes the command start again with
// the new choice. The getters read the same record, so controls and command share one source of
// values. Reads go through one clamping function, and a missing record gives defaults.
enum Word { kCount = 0, kSubMode = 1, kCopyMode = 2 };

PanelRecord* Record() {
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Record(st, kSigCopyPanelNo) : nullptr;
}
int32_t Load(const PanelRecord* r, Word w) {
  // The cast only lets atomic_ref bind to the word; nothing is written. Relaxed order covers each
  // word alone, so a reader may see a new sub-mode beside an older count.
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(r->words[w])).load(std::memory_order_relaxed);
}
void Store(PanelRecord* r, Word w, int32_t v) {
  if (r) std::atomic_ref<int32_t>(r->words[w]).store(v, std::memory_order_relaxed);
}

// Clamping on read keeps callers in range whatever the record holds: a count of 0 reads as 1, a
// sub-mode of 7 as 3.
SigCopySettings SettingsOf(const PanelRecord* r) {
  if (!r) return {1, kSigCopyByChain, 0};
  return {std::clamp(Load(r, kCount), 1, 999), std::clamp(Load(r, kSubMode), 1, 3),
          std::clamp(Load(r, kCopyMode), 0, 2)};
}

// The order carries meaning: index i stands for sub-mode i + 1 here and for copy mode i in the
// next table.
constexpr int kSubModeIds[] = {kSigCopyChainRadio, kSigCopyBoxRadio, kSigCopyPolygonRadio};
constexpr int kCopyModeIds[] = {kSigCopyCurNetRadio, kSigCopySameNetRadio, kSigCopyFigureRadio};

bool SoloOnly(int id) { return id == kSigCopyBoxRadio || id == kSigCopyPolygonRadio; }

class SigCopyProc : public PanelProc {
 public:
  explicit SigCopyProc(PanelRecord* record) : rec_(record) {}
  void Create(PanelControls& c) override {
    Store(rec_, kCount, 1);
    Store(rec_, kSubMode, kSigCopyByChain);
    Store(rec_, kCopyMode, 0);
    Show(c);
    if (ENGENV_ConcurrentMode())
      for (int id : kSubModeIds)
        if (SoloOnly(id)) c.Enable(id, false);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on) Show(c);
  }
  void Refresh(PanelControls& c) override { Show(c); }
  void Command(PanelControls& c, int id, int code) override {
    if (id == kSigCopyCountEdit && code == kPanelFocused) {
      c.FocusTo(0);
      for (;;) {
        int32_t v = 0;
        // A result of 0 asks again, 1 stores the number, and any other leaves the old count. No
        // answer is sent to the command, so a picked source survives; the count is read afresh at
        // each copy.
        const int r = QuilletInteger(c.Window(), &v, 1, 999, 1, 0);
        if (r == 0) continue;
        if (r != 1) return;
        Store(rec_, kCount, v);
        Show(c);
        return;
      }
    }
    if (code != kPanelClicked) return;
    for (int i = 0; i < 3; ++i) {
      if (id == kSubModeIds[i]) {
        Store(rec_, kSubMode, i + 1);
        Show(c);
        // Sent after the store, because the restarted command reads its sub-mode from the record.
        DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
        return;
      }
      if (id == kCopyModeIds[i]) {
        // Must be worked out before the store, which would make the old mode look like 1 already.
        // A second click on the same button shows no note.
        const bool note = i == 1 && rec_ && Load(rec_, kCopyMode) != 1;
        Store(rec_, kCopyMode, i);
        Show(c);
        if (note)
          plat::MessageBox(c.Window(),
                           "［同ネット複写］で複写したパターンの論理ネット名は複写元と同じになります。\n"
                           "ＳＭＤピンが表裏同位置にあり通常では複写できず、なおかつ複写元と複写先の\n"
                           "論理ネット名が同じ場合にのみ使用します。",
                           "信号線複写", plat::MB_OK | plat::MB_ICONWARNING);
        DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
        return;
      }
    }
  }

 private:
  void Show(PanelControls& c) {
    const SigCopySettings s = SettingsOf(rec_);
    c.SetText(kSigCopyCountEdit, std::to_string(s.count));
    for (int i = 0; i < 3; ++i) {
      c.SetCheck(kSubModeIds[i], s.subMode == i + 1);
      c.SetCheck(kCopyModeIds[i], s.copyMode == i);
    }
  }
  // Not owned here. With null, stores are dropped and the defaults are shown.
  PanelRecord* rec_;
};

}  // namespace

SigCopySettings SigCopyPanel_Settings() { return SettingsOf(Record()); }
int32_t SigCopyPanel_GetCount() { return SigCopyPanel_Settings().count; }
int32_t SigCopyPanel_GetSubMode() { return SigCopyPanel_Settings().subMode; }

void SigCopyPanel_SetCount(int32_t count) {
  Store(Record(), kCount, std::clamp(count, 1, 999));
  PANEL_Refresh(kSigCopyPanelNo);
}
void SigCopyPanel_SetSubMode(int32_t subMode) {
  Store(Record(), kSubMode, std::clamp(subMode, 1, 3));
  PANEL_Refresh(kSigCopyPanelNo);
}

void SigCopyPanel_Enable(int on) {
  const bool solo = ENGENV_ConcurrentMode() == 0;
  plat::CallOnUiThread([on, solo] {
    MainWndState* st = MAIN_GetState();
    const plat::Hwnd panel = st ? PANEL_Window(st, kSigCopyPanelNo) : nullptr;
    if (!panel) return;
    // In concurrent design with on = 1, only the chain button of this group is enabled.
    for (int id : kSubModeIds) PANEL_EnableControl(panel, id, on != 0 && (solo || !SoloOnly(id)));
    for (int id : kCopyModeIds) PANEL_EnableControl(panel, id, on);
  });
}

std::unique_ptr<PanelProc> SigCopyPanelProc(PanelRecord* record) { return std::make_unique<SigCopyProc>(record); }
