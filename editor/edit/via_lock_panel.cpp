/*
 * Runs the two radios that choose between single and box picking, with the choice kept in word 0
 * of the panel's record. A click checks the radios, stores the mode and sends it as a panel
 * answer, on which a lock command waiting for its pick restarts. While its confirmation is open,
 * the command keeps the radios off through the enable function.
 */
#include "editor/edit/edit_panels.h"
#include "editor/edit/via_lock.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

namespace {

class LockModeProc : public PanelProc {
 public:
  explicit LockModeProc(PanelRecord* rec) : rec_(rec) {}
  // Single checked; the record keeps its value.
  void Create(PanelControls& c) override {
    c.SetCheck(kViaLockSingle, true);
    c.SetCheck(kViaLockBox, false);
  }
  // A stored mode other than 0 or 1 leaves both radios unchecked.
  void Shown(PanelControls& c, bool) override {
    const int32_t m = edit_panel::Get(rec_, 0);
    c.SetCheck(kViaLockSingle, m == 0);
    c.SetCheck(kViaLockBox, m == 1);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked || (id != kViaLockSingle && id != kViaLockBox)) return;
    const int32_t m = id == kViaLockBox ? 1 : 0;
    c.SetCheck(kViaLockSingle, m == 0);
    c.SetCheck(kViaLockBox, m == 1);
    // Stored before the answer goes out, because the command takes its mode from this word.
    edit_panel::Set(rec_, 0, m);
    DIN_Answer(DIN_ANS_PANEL, m, nullptr);
  }

 private:
  PanelRecord* rec_;
};

}  // namespace

void ViaLockPanel_Enable(plat::Hwnd panel, int on) {
  // The hook may be unset; the call then does nothing.
  if (!gSelPanelEnableControl) return;
  gSelPanelEnableControl(panel, kViaLockSingle, on);
  gSelPanelEnableControl(panel, kViaLockBox, on);
}

std::unique_ptr<PanelProc> ViaLockPanelProc(PanelRecord* record) { return std::make_unique<LockModeProc>(record); }

void ViaLockPanelWindow_Register() {
  static const PanelTemplate tmpl(kViaLockTemplate, 52,
                                  {{zev::DlgKind::GroupBox, -1, 0, false, 2},
                                   {zev::DlgKind::RadioButton, kViaLockSingle, EDS_PANEL_SINGLE_HALF},
                                   {zev::DlgKind::RadioButton, kViaLockBox, EDS_PANEL_BOX}});
  PANEL_RegisterWindow(kViaLockTemplate, {&tmpl.Template(), [](int, PanelRecord* record) { return ViaLockPanelProc(record); }});
}
