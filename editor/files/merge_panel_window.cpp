// The merge option panel: its controls show the merge panel model and its
// events change the merge options the merge command reads.
#include "editor/files/merge_panel_window.h"

#include <string>

#include "editor/files/merge_command.h"
#include "editor/files/merge_panel_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

using zev::DlgKind;

enum : int { kAngle = 1696, kFigure = 1704, kPart = 1703, kMirror = 1705, kAdd = 1835, kAssign = 1834 };
// Indexed by MergePanelControl, so the order must follow that enum and not the numeric ids:
// Refresh takes kControlIds[i] together with enabled[i] and checked[i], and a swap would show one
// box's state on another.
constexpr int kControlIds[MP_CONTROLS] = {kAngle, kFigure, kPart, kMirror, kAdd, kAssign};
constexpr double kAngleMax = 359.999;
constexpr int kAssignMax = 3;
constexpr int kAssignCharCheck = 1;

// The function-local static lives until the program ends. FilesPanelWindows_Register hands out a
// pointer into it, so it must not become a temporary.
const PanelTemplate& Template() {
  static const PanelTemplate t(280, 56,
                               {{DlgKind::Static, -1, EDS_PANEL_ANGLE},
                                {DlgKind::Edit, kAngle, 0},
                                {DlgKind::CheckBox, kFigure, EDS_PANEL_TO_FIGURE},
                                {DlgKind::CheckBox, kPart, EDS_PANEL_TO_PART},
                                {DlgKind::CheckBox, kMirror, EDS_PANEL_MIRROR},
                                {DlgKind::GroupBox, -1, EDS_PANEL_ASSIGN_ADD, false, 2},
                                {DlgKind::CheckBox, kAdd, EDS_PANEL_DO},
                                {DlgKind::Edit, kAssign, 0}});
  return t;
}

// Command calls this after a confirmed angle or assign text and after a click on the add box. The
// figure, part and mirror boxes change the options without it.
void Changed() { DIN_Answer(DIN_ANS_PANEL, 0, nullptr); }

class MergePanelProc : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    MergePanel_Create(MERGE_Options(), MERGE_PanelState());
    Refresh(c);
  }
  void Shown(PanelControls& c, bool shown) override {
    if (!shown) return;
    MergePanel_Show(MERGE_Options(), MERGE_PanelState());
    Refresh(c);
  }
  // Writes the model to the controls and reads nothing back, so each model change here is followed
  // by a call to it.
  void Refresh(PanelControls& c) override {
    const MergePanelState& s = *MERGE_PanelState();
    for (int i = 0; i < MP_CONTROLS; ++i) c.Enable(kControlIds[i], s.enabled[i]);
    // Relies on the check boxes being the contiguous values 1 to 4; 0 and 5 are the edit boxes,
    // which get text below.
    for (int i = MP_FIGURE; i <= MP_ADD; ++i) c.SetCheck(kControlIds[i], s.checked[i]);
    c.SetText(kAngle, s.angleText);
    c.SetText(kAssign, plat::FromSjis(s.assignText));
  }
  void Command(PanelControls& c, int id, int code) override {
    TpwMergeOptions* o = MERGE_Options();
    MergePanelState* s = MERGE_PanelState();
    if (code == kPanelFocused && id == kAngle) {
      // The edit box only starts the prompt: its own text is never read. An answer other than 1
      // leaves the options and the controls as they were.
      c.FocusTo(0);
      double degrees = 0;
      if (QuilletFloat(c.Window(), &degrees, 0, kAngleMax, 1, 0) != 1) return;
      MergePanel_SetAngle(o, s, degrees);
      Refresh(c);
      Changed();
    } else if (code == kPanelFocused && id == kAssign) {
      c.FocusTo(0);
      // Three characters and the terminating NUL make four bytes, zeroed at the start.
      char text[kAssignMax + 1] = {};
      if (QuilletString(c.Window(), text, kAssignMax, 0, kAssignCharCheck) != 1) return;
      MergePanel_SetAssign(o, s, text);
      Refresh(c);
      Changed();
    } else if (code == kPanelClicked && (id == kFigure || id == kPart || id == kMirror || id == kAdd)) {
      // The condition above lets only four ids in, so the last alternative can only be kAdd. A new
      // check box must be added in both places.
      const auto box = id == kFigure ? MP_FIGURE : id == kPart ? MP_PART : id == kMirror ? MP_MIRROR : MP_ADD;
      MergePanel_Click(o, s, box, c.Checked(id));
      Refresh(c);
      if (box == MP_ADD) Changed();
    }
  }
};

}  // namespace

void FilesPanelWindows_Register() {
  PANEL_RegisterWindow(280, {&Template().Template(), [](int, PanelRecord*) -> std::unique_ptr<PanelProc> {
                               return std::make_unique<MergePanelProc>();
                             }});
}
