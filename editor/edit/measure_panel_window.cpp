// The chain-length, distance, angle and clearance panels: templates, and
// procedures that show their records through the measurement panel models.
#include "editor/edit/measure_panel_window.h"

#include <memory>
#include <utility>

#include "editor/edit/measure_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"
#include "editor/shell/status_bar.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

using zev::DlgKind;

constexpr int kColumn = 52;

// Panel 405 is a thin shell: the model formats the record and handles the tip, and this class only
// carries the two finished texts to their fields.
class ChainLengthProc : public PanelProc {
 public:
  explicit ChainLengthProc(PanelRecord* rec) : model_(rec, VIEW_DrawTipText) {}
  void Create(PanelControls&) override { model_.Create(); }
  void Shown(PanelControls& c, bool shown) override {
    // Hiding never reaches the model, so this class does not erase a drawn tip when the panel
    // goes.
    if (!shown) return;
    // Must come before the texts are read: it rebuilds them from the record, and until the first
    // show they are empty.
    model_.Shown();
    c.SetText(1382, model_.LengthText());
    // The net name is kept as Shift-JIS bytes and has to be converted for the field; the length
    // text is plain ASCII.
    c.SetText(1383, plat::FromSjis(model_.NetText()));
  }

 private:
  ChainLengthPanel model_;
};

// The distance (207) and angle (208) panels: one behaviour, two sets of ids.
class MeasureProc : public PanelProc {
 public:
  // The ids must be those of the panel's own template, as nothing here tells the distance panel
  // from the angle panel otherwise.
  MeasureProc(PanelRecord* rec, int field, int grid) : model_(rec), field_(field), grid_(grid) {}
  void Create(PanelControls&) override { model_.Create(); }
  void Shown(PanelControls& c, bool shown) override {
    // Told of hiding too, so the grid flag is read from the record again either way; the value's
    // text is renewed on a show alone.
    model_.Shown(shown);
    if (shown) c.SetText(field_, model_.ValueText());
    c.SetCheck(grid_, model_.GridChecked());
  }
  void Command(PanelControls& c, int id, int code) override {
    // A click on the grid box is the one input handled; the value field only displays.
    if (id != grid_ || code != kPanelClicked) return;
    model_.ClickGrid();
    // The check is set from the model after the flip, so the box follows the record and not its
    // own click state.
    c.SetCheck(grid_, model_.GridChecked());
  }

 private:
  MeasurePanel model_;
  int field_, grid_;
};

// Ids need to be unique only within one panel: 1381 is the grid box of the distance panel but the
// clearance field here.
enum : int { kClearance = 1381, kLines = 1382, kLineChange = 1380, kLevelChange = 1581 };

// Every path ends in Refresh, which copies the model's state to all four controls, so a handler
// only has to change the model.
class AnalogOffsetProc : public PanelProc {
 public:
  explicit AnalogOffsetProc(PanelRecord* rec) : model_(rec) {}
  void Create(PanelControls& c) override {
    model_.Create();
    // The model has just written its starting values, so the controls show them before the panel
    // is first shown.
    Refresh(c);
  }
  void Shown(PanelControls& c, bool shown) override {
    model_.Shown(shown);
    Refresh(c);
  }
  void Refresh(PanelControls& c) override {
    c.SetText(kClearance, model_.ClearanceText());
    c.SetText(kLines, model_.LinesText());
    c.SetCheck(kLineChange, model_.LineChangeChecked());
    c.SetCheck(kLevelChange, model_.LevelChangeChecked());
  }
  void Command(PanelControls& c, int id, int code) override {
    // The fields are not typed into: gaining the focus opens a keyboard box, and the model decides
    // whether its answer is kept.
    if (code == kPanelFocused && (id == kClearance || id == kLines)) {
      // Off the field, so that the next click into it opens the box again.
      c.FocusTo(0);
      if (id == kClearance)
        model_.EnterClearance([&](double minimum, double maximum) {
          double v = 0;
          // The limits come from the model. The return code travels with the value, and the model
          // stores the value for code 1 alone, so the initial 0 in v does not reach the record
          // otherwise.
          const int r = QuilletFloat(c.Window(), &v, minimum, maximum, 1, 0);
          return std::pair<int, double>(r, v);
        });
      else
        model_.EnterLines([&](int32_t minimum, int32_t maximum) {
          int32_t v = 0;
          const int r = QuilletInteger(c.Window(), &v, minimum, maximum, 1, 0);
          return std::pair<int, int32_t>(r, v);
        });
    } else if (code == kPanelClicked && id == kLineChange) {
      model_.ClickLineChange();
    } else if (code == kPanelClicked && id == kLevelChange) {
      model_.ClickLevelChange();
    }
    // Runs for unhandled events and refused entries as well, which puts the recorded values back
    // into the controls.
    Refresh(c);
  }

 private:
  AnalogOffsetPanel model_;
};

}  // namespace

void MeasurePanelWindows_Register() {
  // The templates are static because the registrations below keep using their addresses after this
  // function returns.
  static const PanelTemplate chain(405, kColumn,
                                   {{DlgKind::Static, -1, EDS_PANEL_LENGTH},
                                    {DlgKind::Edit, 1382, 0},
                                    {DlgKind::Static, -1, EDS_PANEL_NET_NAME},
                                    {DlgKind::Edit, 1383, 0}});
  static const PanelTemplate distance(207, kColumn,
                                      {{DlgKind::Static, -1, EDS_PANEL_DISTANCE},
                                       {DlgKind::Edit, 1382, 0},
                                       {DlgKind::CheckBox, 1381, EDS_PANEL_GRID}});
  static const PanelTemplate angle(208, kColumn,
                                   {{DlgKind::Static, -1, EDS_PANEL_ANGLE_SPACED},
                                    {DlgKind::Edit, 1378, 0},
                                    {DlgKind::CheckBox, 1379, EDS_PANEL_GRID}});
  static const PanelTemplate offset(209, kColumn,
                                    {{DlgKind::Static, -1, EDS_PANEL_CLEARANCE},
                                     {DlgKind::Edit, kClearance, 0},
                                     {DlgKind::Static, -1, EDS_PANEL_LINES},
                                     {DlgKind::Edit, kLines, 0},
                                     {DlgKind::CheckBox, kLineChange, EDS_PANEL_LINE_CHANGE},
                                     {DlgKind::CheckBox, kLevelChange, EDS_PANEL_LEVEL_CHANGE}});
  PANEL_RegisterWindow(405, {&chain.Template(), [](int, PanelRecord* rec) -> std::unique_ptr<PanelProc> {
                               return std::make_unique<ChainLengthProc>(rec);
                             }});
  PANEL_RegisterWindow(207, {&distance.Template(), [](int, PanelRecord* rec) -> std::unique_ptr<PanelProc> {
                               // Field first, then grid box: both must match the distance template
                               // above. The angle panel passes 1378 and 1379 in the same order.
                               return std::make_unique<MeasureProc>(rec, 1382, 1381);
                             }});
  PANEL_RegisterWindow(208, {&angle.Template(), [](int, PanelRecord* rec) -> std::unique_ptr<PanelProc> {
                               return std::make_unique<MeasureProc>(rec, 1378, 1379);
                             }});
  PANEL_RegisterWindow(209, {&offset.Template(), [](int, PanelRecord* rec) -> std::unique_ptr<PanelProc> {
                               return std::make_unique<AnalogOffsetProc>(rec);
                             }});
}
