// The line-family table editors' window and their exports.
#include "dialogs/tables/line_table_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "core/tables/text_line_table.h"
#include "dialogs/tables/line_row_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

enum : int {
  kList = 1173, kActive = 1087, kShown = 1100, kBatch = 1676, kModeActive = 1210, kModeClear = 1211,
  kClear = 1011, kInit = 1036,
};
// The position in this array is the display mode that BatchClicked() passes on, so 1677 at index 3
// means mode 3. The number skipped, 1676, is kBatch, the button itself, and must stay out of the
// list.
constexpr int kBatchModes[] = {1673, 1674, 1675, 1677};
// The list ends this far above the bottom edge.
constexpr int kListBottomGap = 152;

// The column headers of each kind, in column order, with their texts.
std::vector<std::pair<int, int>> HeadersOf(LineKind kind) {
  // A text id of 0 marks a column whose cells Cells() leaves empty for that kind. Ids and order
  // have to match the kind's LBColumn table, since both name the same header controls.
  std::vector<std::pair<int, int>> h = {{1243, kStrSizHeadFirst}, {1142, kStrLinHeadBase}};
  switch (kind) {
    case LineKind::Line:
      h.insert(h.end(), {{1144, kStrLinHeadWidth}, {1145, kStrSizHeadFirst + 6}, {1146, kStrLinHeadColour},
                         {1147, kStrLinHeadDisplay}, {1148, kStrLinHeadDrc}, {1149, kStrSizHeadFirst + 8},
                         {1150, kStrLinHeadPriority}, {1151, kStrSizHeadFirst + 13}});
      break;
    case LineKind::Plane:
      h.insert(h.end(), {{1144, kStrLinHeadOutline}, {1145, kStrSizHeadFirst + 6}, {1146, kStrLinHeadColour},
                         {1147, 0}, {1148, 0}, {1149, 0}, {1150, kStrLinHeadPriority}, {1151, kStrSizHeadFirst + 13}});
      break;
    case LineKind::Text:
      h.insert(h.end(), {{1144, kStrLinHeadText}, {1145, kStrSizHeadFirst + 6}, {1146, kStrLinHeadColour},
                         {1152, kStrLinHeadScale}, {1153, kStrLinHeadGap}, {1148, kStrLinHeadDisplay}, {1149, 0},
                         {1150, 0}, {1151, kStrLinHeadPriority}, {1143, kStrSizHeadFirst + 13}});
      break;
  }
  return h;
}

// Template sizes in dialog units of the three list dialogs (their first
// window sizes in pixels at the template font).
struct Size {
  int width, height;
};
// Indexed by the LineKind value, like kKinds in the model, so the entries stand in the order line,
// plane, text.
constexpr Size kSizes[] = {{314, 431}, {309, 265}, {361, 369}};

// Everything under the list is placed from the bottom edge b. For the line dialog b is 431, so the
// list is 431 - 16 - 94 = 321 units high, ends at 337, and the groups start 6 units lower at 343.
// The last member of an entry hides the control; buttons 3 and 4 lie hidden exactly over 1 and 2.
std::vector<DlgControl> ControlsOf(LineKind kind) {
  const Size s = kSizes[static_cast<int>(kind)];
  const int b = s.height;  // the bottom edge
  const bool batch = LineKindOf(kind).batchChange;
  std::vector<DlgControl> c;
  int x = 4;
  for (auto [id, text] : HeadersOf(kind)) c.push_back({K::Static, id, text, x, 4, 14, 10}), x += 14;
  c.insert(c.end(), {
      {K::ListBox, kList, 0, 4, 16, s.width - 10, b - 16 - 94},
      {K::GroupBox, 1134, kStrLinActive, 6, b - 88, 70, 32},
      {K::ComboBox, kActive, 0, 12, b - 74, 56, 14},
      {K::GroupBox, 1135, kStrSizShownGroup, 82, b - 88, 56, 32},
      {K::Edit, kShown, 0, 88, b - 74, 44, 14},
      {K::GroupBox, -1, kStrLinBatchGroup, 144, b - 88, 164, 48, !batch},
      {K::RadioButton, 1673, kStrLinDefault, 150, b - 74, 58, 12, !batch},
      {K::RadioButton, 1674, kStrLinModeFill, 210, b - 74, 40, 12, !batch},
      {K::RadioButton, 1675, kStrLinModeThin, 252, b - 74, 50, 12, !batch},
      {K::RadioButton, 1677, kStrLinModeOutline, 150, b - 60, 40, 12, !batch},
      {K::PushButton, kBatch, kStrLinChange, 258, b - 62, 44, 16, !batch},
      {K::GroupBox, 1136, kStrLinModeGroup, 6, b - 50, 100, 24, true},
      {K::RadioButton, kModeActive, kStrLinActive, 10, b - 40, 40, 10, true},
      {K::RadioButton, kModeClear, kStrSizClear, 56, b - 40, 40, 10, true},
      {K::PushButton, kClear, kStrSizClear, 6, b - 22, 40, 16, true},
      {K::PushButton, kInit, kStrLinInit, 50, b - 22, 40, 16, true},
      {K::DefPushButton, 1, kStrSizOk, s.width - 116, b - 22, 52, 16},
      {K::PushButton, 2, kStrSizCancel, s.width - 58, b - 22, 52, 16},
      {K::PushButton, 3, kStrSizOk, s.width - 116, b - 22, 52, 16, true},
      {K::PushButton, 4, kStrSizCancel, s.width - 58, b - 22, 52, 16, true},
  });
  return c;
}

// Both arrays are static because each template keeps a bare pointer into its vector's storage. The
// vectors must therefore be built first, outlive the templates and stay unmodified, or data()
// would dangle.
const DlgTemplate& TemplateOf(LineKind kind) {
  static const std::vector<DlgControl> controls[] = {ControlsOf(LineKind::Line), ControlsOf(LineKind::Plane),
                                                     ControlsOf(LineKind::Text)};
  static const DlgTemplate templates[] = {
      {139, kDlgFontPGothic, 9, kSizes[0].width, kSizes[0].height, kStrLinCaptionFirst, controls[0].data(),
       int(controls[0].size())},
      {143, kDlgFontPGothic, 9, kSizes[1].width, kSizes[1].height, kStrLinCaptionFirst + 2, controls[1].data(),
       int(controls[1].size())},
      {145, kDlgFontPGothic, 9, kSizes[2].width, kSizes[2].height, kStrLinCaptionFirst + 4, controls[2].data(),
       int(controls[2].size())},
  };
  return templates[static_cast<int>(kind)];
}

// The controls that sit below the list.
constexpr int kBelow[] = {1134, kActive, 1135, kShown, 1673, 1674, 1675, 1677, kBatch, 1136,
                          kModeActive, kModeClear, kClear, kInit, 1, 2, 3, 4};

}  // namespace

// The base class builds the controls from the template of the model's kind; Refresh() comes only
// after list_ and active_ are set, as it fills both. The model is held by reference and must
// outlive the dialog.
LineTableDialog::LineTableDialog(LineTableModel& model)
    : TableEditorDialog(TemplateOf(model.Rows().Kind()), model.State()), model_(model) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // List items count from 0 and table rows from 1, so the callback adds 1 before asking the model.
  list_ = ZevColumnList::ReplaceControl(this, kList, model_.Info().columns, [this](int index) {
    return LbRow{LbTexts(model_.Cells(index + 1)), model_.CellColour(index + 1)};
  });
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The batch change's group (the one group box without an id among them) follows the list too.
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->objectName() == "-1" && w->y() > list_->geometry().bottom())
      w->setProperty("zevBelow", true);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenRow(list_->row(item)); });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    // filling_ is set while the code itself changes the list, so only a selection by the user can
    // set the active number. setCurrentIndex() below doesn't emit activated, so the change doesn't
    // come back through ChooseActive().
    if (filling_ || !model_.SelectionChanged(Selected())) return;
    active_->setCurrentIndex(model_.Rows().Active() - 1);
  });
  active_ = static_cast<QComboBox*>(Control(kActive));
  connect(active_, &QComboBox::activated, this, [this](int index) {
    if (!model_.ChooseActive(index)) return;
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
  });
  AskOnFocus(static_cast<QLineEdit*>(Control(kShown)), Control(1), [this] { AskShown(); });
  connect(static_cast<QPushButton*>(Control(kBatch)), &QPushButton::clicked, this, [this] { BatchClicked(); });
  for (int id : {1, 3})
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, [this] {
      // The copy has to be written before the dialog closes with 1, because the finish step for
      // text lines measures with the table as it stands then.
      model_.Write();
      accept();
    });
  connect(static_cast<QPushButton*>(Control(4)), &QPushButton::clicked, this, [this] { reject(); });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] {
    if (model_.Clear(Selected())) list_->RefreshRows();
  });
  connect(static_cast<QPushButton*>(Control(kInit)), &QPushButton::clicked, this, [this] {
    if (model_.Initialise()) list_->RefreshRows();
  });
  // Two separate groups: Qt makes radio buttons under one parent exclude each other, and choosing
  // a batch mode would otherwise uncheck the mode pair.
  GroupRadios(this, {1673, 1674, 1675, 1677});
  GroupRadios(this, {kModeActive, kModeClear});
  // The hidden mode group: "クリア" chosen enables the clearing buttons.
  connect(static_cast<QRadioButton*>(Control(kModeClear)), &QRadioButton::toggled, this, [this](bool on) {
    const bool enable = on && !model_.State().Limited();
    Control(kClear)->setEnabled(enable);
    Control(kInit)->setEnabled(enable);
  });
  Refresh();
  const LineKindInfo& info = model_.Info();
  setMinimumSize(info.width, info.height);
  setMaximumSize(info.maxWidth, QWIDGETSIZE_MAX);
  switch (model_.Rows().Kind()) {
    case LineKind::Line: ApplyLimitMarking({kInit, kModeActive, kModeClear, kClear, kBatch}); break;
    case LineKind::Plane: ApplyLimitMarking({kInit, kModeActive, kModeClear, kClear}); break;
    case LineKind::Text: ApplyLimitMarking({kModeActive, kModeClear, kClear, kInit}); break;
  }
  // OK gets the focus and not the kShown box, where gaining focus opens AskShown().
  Control(1)->setFocus();
  QApplication::restoreOverrideCursor();
}

// Runs at the opening and again after a new display count or a batch change, so those also bring
// back the first window size and the first radio choices.
void LineTableDialog::Refresh() {
  filling_ = true;
  const LineRows& rows = model_.Rows();
  list_->SetCount(rows.Shown());
  active_->clear();
  for (int n = 1; n <= rows.Shown(); ++n) active_->addItem(QString::number(n));
  // An active number outside 1 to Shown() is displayed as 1 without touching the table; with 40
  // rows shown, 0 and 41 both select the first entry.
  const int active = rows.Active() >= 1 && rows.Active() <= rows.Shown() ? rows.Active() : 1;
  active_->setCurrentIndex(active - 1);
  if (list_->count() >= active) list_->scrollToItem(list_->item(active - 1), QAbstractItemView::PositionAtTop);
  static_cast<QLineEdit*>(Control(kShown))->setText(QString::number(rows.Shown()));
  static_cast<QRadioButton*>(Control(kModeActive))->setChecked(true);
  static_cast<QRadioButton*>(Control(kBatchModes[0]))->setChecked(true);
  // toggled is emitted only on a change, so on the first call, with kModeClear not yet checked,
  // nothing else here would disable these two.
  Control(kClear)->setEnabled(false);
  Control(kInit)->setEnabled(false);
  resize(model_.Info().width, model_.Info().height);
  filling_ = false;
}

std::vector<int> LineTableDialog::Selected() const {
  std::vector<int> rows;
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) rows.push_back(i.row() + 1);
  // The selection model doesn't promise row order, hence the sort: picking item 4 and then item 1
  // gives 2, 5.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void LineTableDialog::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  // Without a valid old size there is no difference to move by; the controls then keep their
  // places and only the list is fitted.
  if (event->oldSize().isValid()) {
    const int dy = event->size().height() - event->oldSize().height();
    if (dy != 0) {
      // The controls move by the height difference, so from 700 to 750 pixels each goes down 50
      // and keeps its distance to the bottom edge. The batch group, which has no id of its own, is
      // found by its zevBelow mark.
      for (int id : kBelow)
        if (QWidget* w = Control(id)) w->move(w->x(), w->y() + dy);
      for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property("zevBelow").toBool()) w->move(w->x(), w->y() + dy);
    }
  }
  QRect g = list_->geometry();
  // QRect's right and bottom are the last pixels inside, hence the extra 1. At a height of 700 the
  // bottom becomes 547, leaving pixel rows 548 to 699, which is kListBottomGap.
  g.setRight(width() - 9 - 1);
  g.setBottom(height() - kListBottomGap - 1);
  list_->setGeometry(g);
  list_->LayoutHeaders();
  update();
}

void LineTableDialog::AskShown() {
  int32_t v = model_.Rows().Shown();
  if (QuilletInteger(this, &v, 1, model_.Rows().Count(), 1, 0) != 1) return;
  if (model_.SetShown(v)) Refresh();
}

void LineTableDialog::OpenRow(int index) {
  if (model_.State().Limited() || index < 0) return;
  const int result = RunLineRowDialog(
      model_.State().Context(), model_.Rows().Kind(), index + 1, this,
      [this](int row, int flag) {
        model_.RowChanged(flag);
        // Selecting the row for the user to see is no choice of the active number.
        filling_ = true;
        // The Select flag only adds to the selection, so the old one is cleared first. A row past
        // the end of the list just leaves nothing selected.
        list_->clearSelection();
        if (row >= 1 && row <= list_->count()) list_->setCurrentRow(row - 1, QItemSelectionModel::Select);
        filling_ = false;
        list_->RefreshRows();
      },
      [this] { list_->RefreshRows(); });
  model_.RowEditorClosed(result);
  list_->RefreshRows();
}

void LineTableDialog::BatchClicked() {
  uint16_t mode = 0;
  for (uint16_t m = 0; m < 4; ++m)
    if (static_cast<QRadioButton*>(Control(kBatchModes[m]))->isChecked()) mode = m;
  model_.BatchMode(Selected(), mode);
  Refresh();
}

namespace {

int RunLineEditor(WpsHeader* wps, LineKind kind) {
  TableEditorSteps steps;
  steps.dialogId = LineKindOf(kind).dialogId;
  steps.carried = true;
  // The model is declared before the dialog so that it is destroyed after it. Because the inner
  // lambda captures result by reference, CallOnUiThread must not return before it has run.
  steps.run = [kind](DDMContext* ctx, int level) {
    int result = kModalCancel;
    plat::CallOnUiThread([&] {
      LineTableModel model(ctx, level, kind);
      LineTableDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  };
  // Every text is measured anew with the confirmed text-line rows.
  if (kind == LineKind::Text)
    steps.finish = [](DDMContext* ctx, int result) {
      if (result == 1) TTL_TableUpdate(ctx);
    };
  return RunTableEditor(wps, steps);
}

}  // namespace
}  // namespace zev

int DLG_LineLine(WpsHeader* wps) { return zev::RunLineEditor(wps, zev::LineKind::Line); }
int DLG_PlaneLine(WpsHeader* wps) { return zev::RunLineEditor(wps, zev::LineKind::Plane); }
int DLG_TextLine(WpsHeader* wps) { return zev::RunLineEditor(wps, zev::LineKind::Text); }
