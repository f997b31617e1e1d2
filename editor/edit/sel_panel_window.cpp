// The selection and bundle-line panels: their templates, and procedures that
// hand clicks and value fields to the selection panel model and show its
// state.
#include "editor/edit/sel_panel_window.h"

#include <memory>
#include <utility>

#include "editor/edit/edit_panels.h"
#include "editor/edit/measure_panel_window.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_template.h"
#include "keyin/quillet.h"

namespace {

using zev::DlgKind;

// Control ids of a selection panel; 0 where it has none. modes: single, box,
// chain, polygon. focusAway: where a value field's focus goes before its box
// opens (0: off every control).
struct SelIds {
  int kinds[kSelKinds];
  int angle, count, level;
  // Index m stands for record mode m + 1; Refresh and Click both rely on this order.
  int modes[4];
  int add, all;
  int focusAway;
};

constexpr SelIds kFanKindIds{{1582, 1583, 1584, 1585, 1586}, 1485, 1592, 0, {1587, 1588, 1589, 1590}, 1591, 1779, 1591};
constexpr SelIds kCopyKindIds{{1605, 1606, 1607, 1608, 1609}, 0, 1610, 1611, {1612, 1613, 1614, 1615}, 1616, 1779, 0};
constexpr SelIds kMoveKindIds{{1582, 1583, 1584, 1585, 1586}, 0, 0, 1593, {1622, 1623, 1624, 1625}, 1626, 1779, 0};
constexpr SelIds kDeleteKindIds{{1582, 1583, 1584, 1585, 1586}, 0, 0, 0, {1617, 1618, 1619, 1620}, 1621, 1779, 0};
// Ids have meaning only within their own panel: 1593 is the angle field here but the level edit
// box in the move panel. The zeros in the mode group leave out single and chain, which the model
// refuses for panels without kinds.
constexpr SelIds kFanAllIds{{}, 1593, 1594, 0, {0, 1595, 0, 1596}, 1597, 0, 1597};
constexpr SelIds kCopyAllIds{{}, 0, 1627, 0, {0, 1628, 0, 1629}, 1630, 0, 1628};
constexpr SelIds kMoveAllIds{{}, 0, 0, 0, {0, 1632, 0, 1633}, 1634, 0, 0};
constexpr SelIds kDeleteAllIds{{}, 0, 0, 0, {0, 1636, 0, 1637}, 1638, 0, 0};

constexpr int kKindText[kSelKinds] = {EDS_PANEL_FIG_VIA, EDS_PANEL_FIG_LINE, EDS_PANEL_TEXT, EDS_PANEL_FILL,
                                      EDS_PANEL_PART};
constexpr int kModeText[4] = {EDS_PANEL_SINGLE, EDS_PANEL_BOX, EDS_PANEL_CHAIN, EDS_PANEL_POLYGON};
constexpr int kColumn = 52;

// The column of a selection panel from its ids: ALL, kinds, value fields
// with their labels, level edit, the mode group, add-select. 'mirror' hides
// the part box, the chain radio and the value fields.
std::unique_ptr<PanelTemplate> SelTemplate(int id, const SelIds& c, bool mirror = false) {
  // Rows are added in the order they appear in the column, and a control whose id is 0 gets no
  // row. Mirror rows are still added, only flagged as hidden, so their ids exist and Refresh can
  // address them as in the full panel.
  std::vector<PanelRow> rows;
  if (c.all) rows.push_back({DlgKind::PushButton, c.all, EDS_PANEL_ALL});
  for (int k = 0; k < kSelKinds; ++k)
    if (c.kinds[k]) rows.push_back({DlgKind::CheckBox, c.kinds[k], kKindText[k], mirror && k == kSelPart});
  if (c.angle) {
    rows.push_back({DlgKind::Static, -1, EDS_PANEL_ANGLE, mirror});
    rows.push_back({DlgKind::Edit, c.angle, 0, mirror});
  }
  if (c.count) {
    rows.push_back({DlgKind::Static, -1, EDS_PANEL_COPIES, mirror});
    rows.push_back({DlgKind::Edit, c.count, 0, mirror});
  }
  if (c.level) rows.push_back({DlgKind::CheckBox, c.level, EDS_PANEL_LEVEL_EDIT});
  // The group box row carries the number of radios that follow it, 4 for panels with kinds and 2
  // for the ALL panels. It has to be known before the radios are added, hence the separate count,
  // which includes a hidden chain radio.
  int modes = 0;
  for (int id : c.modes) modes += id != 0;
  rows.push_back({DlgKind::GroupBox, -1, 0, false, modes});
  for (int m = 0; m < 4; ++m)
    if (c.modes[m]) rows.push_back({DlgKind::RadioButton, c.modes[m], kModeText[m], mirror && m == 2});
  rows.push_back({DlgKind::CheckBox, c.add, EDS_PANEL_ADD_SELECT});
  return std::make_unique<PanelTemplate>(id, kColumn, rows);
}

void Changed() { DIN_Answer(DIN_ANS_PANEL, 0, nullptr); }

// Keeps no panel state of its own: each event goes to the model, and Refresh then sets the
// controls from what the model holds. The template id must be one that SelPanelLayoutOf knows,
// because Refresh uses the layout without a null test.
class SelPanelProc : public PanelProc {
 public:
  // Concurrent mode is read once, when the panel is made; the model keeps that value for as long
  // as the panel lives.
  SelPanelProc(int templateId, const SelIds& ids, PanelRecord* record)
      : templateId_(templateId),
        ids_(ids),
        layout_(SelPanelLayoutOf(templateId)),
        model_(templateId, record, ENGENV_ConcurrentMode() == 1, Changed) {}

  void Create(PanelControls& c) override {
    model_.Create();
    Refresh(c);
  }

  void Refresh(PanelControls& c) override {
    if (layout_->kinds >= 0) {
      const bool held = EditPanelHeld(templateId_);  // a command's selection: its controls stay off
      for (int k = 0; k < kSelKinds; ++k) {
        c.SetCheck(ids_.kinds[k], model_.KindChecked(k));
        c.Enable(ids_.kinds[k], !held && model_.KindEnabled(k));
      }
      // The chain radio follows the figure line box, so it is set along with the kinds and is also
      // kept off while the panel is held.
      c.Enable(ids_.modes[2], !held && model_.ChainEnabled());
    }
    // Mode values start at 1, so the radio at index 1 (box) is checked when the record holds 2.
    for (int m = 0; m < 4; ++m)
      if (ids_.modes[m]) c.SetCheck(ids_.modes[m], model_.Field(layout_->mode) == m + 1);
    if (ids_.add) c.SetCheck(ids_.add, model_.Field(layout_->add) != 0);
    if (ids_.level) c.SetCheck(ids_.level, model_.Field(layout_->level) != 0);
    if (ids_.all) c.SetText(ids_.all, model_.AllCaption());
    if (ids_.angle) c.SetText(ids_.angle, model_.AngleText());
    if (ids_.count) c.SetText(ids_.count, model_.CountText());
  }

  void Command(PanelControls& c, int id, int code) override {
    if (code == kPanelFocused) {
      if (id != ids_.angle && id != ids_.count) return;
      // Moved before the box opens: gaining the focus is what starts an entry, and a field that
      // still had it could not gain it again for the next one.
      c.FocusTo(ids_.focusAway);
      if (id == ids_.angle)
        model_.EnterAngle([&](double maximum) {
          double v = 0;
          // The box gets the range, but the model checks the value again and calls this once more
          // if it fails, for instance on too many decimals.
          const int r = QuilletFloat(c.Window(), &v, 0.1, maximum, 1, 0);
          return std::pair<int, double>(r, v);
        });
      else
        model_.EnterCount([&](int32_t maximum) {
          int32_t v = 0;
          const int r = QuilletInteger(c.Window(), &v, 1, maximum, 1, 0);
          return std::pair<int, int32_t>(r, v);
        });
    } else if (code == kPanelClicked) {
      Click(c, id);
    }
    // Also needed after a refused click or a cancelled entry: it puts a check box or radio back to
    // what the model holds.
    Refresh(c);
  }

 private:
  // The first match wins. Check boxes pass on the state the control shows now, while radios pass
  // their mode number and ALL is toggled by the model.
  void Click(PanelControls& c, int id) {
    for (int k = 0; k < kSelKinds; ++k)
      if (ids_.kinds[k] == id) return model_.ClickKind(k, c.Checked(id));
    for (int m = 0; m < 4; ++m)
      if (ids_.modes[m] == id) return model_.ClickMode(m + 1);
    if (id == ids_.all) return model_.ClickAll();
    if (id == ids_.add) return model_.ClickAdd(c.Checked(id));
    if (id == ids_.level) return model_.ClickLevel(c.Checked(id));
  }

  int templateId_;
  SelIds ids_;
  const SelPanelLayout* layout_;
  SelPanelModel model_;
};

// The bundle-line panels: three radios, chain first, and one mode word.
enum : int32_t { kBundleBox = 1, kBundlePolygon = 2, kBundleChain = 3 };
constexpr int kBundleRadios[] = {1710, 1711, 1712};
// Runs parallel to kBundleRadios. The radios are not in the order of the mode values: 1710 stores
// 3, 1711 stores 1 and 1712 stores 2.
constexpr int32_t kBundleModes[] = {kBundleChain, kBundleBox, kBundlePolygon};

// Needs no model, as word 0 of the record is its whole state. Without a record it shows box and
// ignores clicks.
class BundlePanelProc : public PanelProc {
 public:
  explicit BundlePanelProc(PanelRecord* record) : record_(record) {}
  void Create(PanelControls& c) override {
    if (record_) edit_panel::Set(record_, 0, kBundleBox);
    Refresh(c);
  }
  void Refresh(PanelControls& c) override {
    const int32_t mode = record_ ? edit_panel::Get(record_, 0) : kBundleBox;
    for (int i = 0; i < 3; ++i) c.SetCheck(kBundleRadios[i], kBundleModes[i] == mode);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    for (int i = 0; i < 3; ++i)
      if (kBundleRadios[i] == id && record_) {
        // Written before the notice, so that a command reading the record in answer to it finds
        // the new mode. A click on the radio already chosen sends the notice too.
        edit_panel::Set(record_, 0, kBundleModes[i]);
        Refresh(c);
        Changed();
      }
  }

 private:
  PanelRecord* record_;
};

struct SelPanelDef {
  int templateId;
  const SelIds* ids;
  bool mirror;
};
// The row number is the index given to MakeSel. 248 and 390 share their ids and differ only in the
// mirror flag, which hides rows in 390.
constexpr SelPanelDef kSelPanels[] = {
    {248, &kFanKindIds, false},  {390, &kFanKindIds, true},   {254, &kCopyKindIds, false},
    {257, &kMoveKindIds, false}, {258, &kDeleteKindIds, false}, {249, &kFanAllIds, false},
    {253, &kCopyAllIds, false},  {281, &kMoveAllIds, false},  {259, &kDeleteAllIds, false},
};

// The row is a template argument because a maker receives just an id and a record; each row thus
// gets its own function and the id passed in is not needed.
template <int Index>
std::unique_ptr<PanelProc> MakeSel(int, PanelRecord* record) {
  const SelPanelDef& d = kSelPanels[Index];
  return std::make_unique<SelPanelProc>(d.templateId, *d.ids, record);
}

template <size_t... I>
void RegisterSel(std::index_sequence<I...>) {
  static const std::unique_ptr<PanelTemplate> templates[] = {
      SelTemplate(kSelPanels[I].templateId, *kSelPanels[I].ids, kSelPanels[I].mirror)...};
  (PANEL_RegisterWindow(kSelPanels[I].templateId, {&templates[I]->Template(), MakeSel<I>}), ...);
}

}  // namespace

void EditPanelWindows_Register() {
  // The sequence is sized from the table, so a new row in kSelPanels is registered without a
  // change here.
  RegisterSel(std::make_index_sequence<std::size(kSelPanels)>());
  // Static for the same reason as the selection templates. The 3 in the group box row must match
  // the radios below it, and their ids must match kBundleRadios.
  static const PanelTemplate bundle(291, kColumn,
                                    {{DlgKind::GroupBox, -1, 0, false, 3},
                                     {DlgKind::RadioButton, 1710, EDS_PANEL_CHAIN},
                                     {DlgKind::RadioButton, 1711, EDS_PANEL_BOX},
                                     {DlgKind::RadioButton, 1712, EDS_PANEL_POLYGON}});
  PANEL_RegisterWindow(291, {&bundle.Template(), [](int, PanelRecord* record) -> std::unique_ptr<PanelProc> {
                               return std::make_unique<BundlePanelProc>(record);
                             }});
  MeasurePanelWindows_Register();
  gSelPanelEnableControl = PANEL_EnableControl;
}
