// The import panel: two radio buttons choose the level mapping, a check box
// the reading of protected wiring. It tells the waiting command nothing.
#include "editor/exchange/spin_panel_window.h"

#include "editor/exchange/spin_panel_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"

namespace {

using zev::DlgKind;

// Describes the import panel as a control template and connects its clicks to the settings record.
// Registration hands over the template and a factory; the procedure it makes holds the record
// pointer and passes creation, showing and clicks on to the panel model, which keeps the values.
const PanelTemplate& Template() {
  static const PanelTemplate t(kSpinPanelTemplate, 56,
                               {{DlgKind::Static, -1, EDS_SPIN_LEVEL},
                                {DlgKind::RadioButton, kSpinLayerButton, EDS_SPIN_LAYER},
                                {DlgKind::RadioButton, kSpinDbConvButton, EDS_SPIN_DBCONV},
                                {DlgKind::GroupBox, -1, 0, false, 2},
                                {DlgKind::Static, -1, EDS_SPIN_PROTECT},
                                {DlgKind::CheckBox, kSpinReadProtect, EDS_SPIN_READ}});
  return t;
}

class SpinPanelProc : public PanelProc {
 public:
  explicit SpinPanelProc(PanelRecord* rec) : rec_(rec) {}
  void Create(PanelControls& c) override {
    SpinPanel_Create(rec_);
    c.SetCheck(kSpinLayerButton, true);
    c.SetCheck(kSpinDbConvButton, false);
  }
  void Shown(PanelControls& c, bool shown) override {
    // SpinPanel_Click flips the flag in the record and does not look at the box, so both must
    // start out equal whenever the panel appears.
    if (shown) c.SetCheck(kSpinReadProtect, SpinPanel_Settings(rec_).readProtected != 0);
  }
  void Command(PanelControls&, int id, int code) override {
    // Other notification codes are dropped here, since the check box handler toggles and would
    // flip the flag on them too.
    if (code == kPanelClicked) SpinPanel_Click(rec_, id);
  }

 private:
  PanelRecord* rec_;
};

}  // namespace

void SpinPanelWindow_Register() {
  PANEL_RegisterWindow(kSpinPanelTemplate,
                       {&Template().Template(), [](int, PanelRecord* rec) -> std::unique_ptr<PanelProc> {
                          return std::make_unique<SpinPanelProc>(rec);
                        }});
}
