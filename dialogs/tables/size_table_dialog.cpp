// The base-size table editor's window and its export.
#include "dialogs/tables/size_table_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <iterator>

#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

enum : int {
  kList = 1372, kSerial = 1280, kAuto = 1186, kBlank = 1187, kAssign = 1281, kShown = 1100, kClear = 1011,
};

// The list ends this far above the bottom edge; the controls below keep their
// distance to it.
constexpr int kListBottomGap = 84;
// The window's first size, which is also its minimum; the width is the maximum too.
constexpr int kWidth = 820, kHeight = 362;

// Header texts run in column order from kStrSizHeadFirst, but the header ids do not: offset 11 is
// 1143 and offset 12 is 1152. The list box is a placeholder that the constructor replaces.
constexpr DlgControl kControls[] = {
    {K::Static, 1243, kStrSizHeadFirst, 4, 4, 20, 10},
    {K::Static, 1142, kStrSizHeadFirst + 1, 24, 4, 20, 10},
    {K::Static, 1144, kStrSizHeadFirst + 2, 44, 4, 20, 10},
    {K::Static, 1145, kStrSizHeadFirst + 3, 64, 4, 20, 10},
    {K::Static, 1146, kStrSizHeadFirst + 4, 84, 4, 20, 10},
    {K::Static, 1154, kStrSizHeadFirst + 5, 104, 4, 20, 10},
    {K::Static, 1147, kStrSizHeadFirst + 6, 124, 4, 20, 10},
    {K::Static, 1148, kStrSizHeadFirst + 7, 144, 4, 20, 10},
    {K::Static, 1149, kStrSizHeadFirst + 8, 164, 4, 20, 10},
    {K::Static, 1150, kStrSizHeadFirst + 9, 184, 4, 20, 10},
    {K::Static, 1151, kStrSizHeadFirst + 10, 204, 4, 20, 10},
    {K::Static, 1143, kStrSizHeadFirst + 11, 224, 4, 20, 10},
    {K::Static, 1152, kStrSizHeadFirst + 12, 244, 4, 20, 10},
    {K::Static, 1153, kStrSizHeadFirst + 13, 264, 4, 20, 10},
    {K::ListBox, kList, 0, 4, 16, 460, 154},
    {K::GroupBox, 1279, kStrSizDCodeGroup, 6, 176, 194, 40},
    {K::RadioButton, kSerial, kStrSizSerial, 14, 192, 42, 12},
    {K::RadioButton, kAuto, kStrSizAuto, 60, 192, 38, 12},
    {K::RadioButton, kBlank, kStrSizBlank, 102, 192, 38, 12},
    {K::PushButton, kAssign, kStrSizAssign, 146, 190, 48, 16},
    {K::GroupBox, 1135, kStrSizShownGroup, 208, 176, 60, 40},
    {K::Edit, kShown, 0, 216, 192, 44, 14},
    {K::PushButton, kClear, kStrSizClear, 280, 190, 50, 16},
    {K::DefPushButton, 1, kStrSizOk, 356, 190, 50, 16},
    {K::PushButton, 2, kStrSizCancel, 412, 190, 50, 16},
};

const DlgTemplate kTemplate{149, kDlgFontPGothic, 9, 469, 223, kStrSizCaption, kControls,
                            static_cast<int>(std::size(kControls))};

// The controls that sit below the list.
constexpr int kBelow[] = {1279, kSerial, kAuto, kBlank, kAssign, 1135, kShown, kClear, 1, 2};

}  // namespace

// Fills the window from the model. The table is written when OK is pressed; until then edits,
// assignments and clearing go through the model alone.
SizeTableDialog::SizeTableDialog(SizeTableModel& model) : TableEditorDialog(kTemplate, model.State()), model_(model) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // List indexes start at 0, the model's rows at 1. The callback reads the cells from the model,
  // so after an edit RefreshRows is enough and no texts are kept here.
  list_ = ZevColumnList::ReplaceControl(this, kList, kSizeColumns, [this](int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < kSizeColumnCount; ++c) cells.push_back(model_.Cell(index + 1, c));
    return LbRow{LbTexts(cells), 0};
  });
  // Several rows can be selected, which "クリア" uses to clear them together.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenRow(list_->row(item)); });
  // The count of shown rows is not typed in place: focus goes to OK and the value box opens.
  AskOnFocus(static_cast<QLineEdit*>(Control(kShown)), Control(1), [this] { AskShown(); });
  connect(static_cast<QPushButton*>(Control(kAssign)), &QPushButton::clicked, this, [this] { AssignClicked(); });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] { ClearClicked(); });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] {
    model_.Write();
    accept();
  });
  GroupRadios(this, {kSerial, kAuto, kBlank});
  static_cast<QRadioButton*>(Control(kSerial))->setChecked(true);
  Refill();
  // Resizable in height only, from the first size up.
  setMinimumSize(kWidth, kHeight);
  // Equal minimum and maximum width fix the width and leave the height free upwards.
  setMaximumSize(kWidth, QWIDGETSIZE_MAX);
  resize(kWidth, kHeight);
  firstHeight_ = kHeight;
  ApplyLimitMarking({kSerial, kAuto, kBlank, kAssign, kClear});
  // Keeps the shown-rows field from receiving the first focus, which would open its value box.
  Control(1)->setFocus();
  QApplication::restoreOverrideCursor();
}

// Takes both the list's length and the number in the field from the model, so the two agree.
void SizeTableDialog::Refill() {
  list_->SetCount(model_.Shown());
  static_cast<QLineEdit*>(Control(kShown))->setText(QString::number(model_.Shown()));
}

void SizeTableDialog::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  // The first event has no valid old size. The lower controls then stay where the template put
  // them; later they move by the difference in height.
  const int dy = event->size().height() - (event->oldSize().isValid() ? event->oldSize().height() : height());
  if (event->oldSize().isValid() && dy != 0)
    for (int id : kBelow)
      if (QWidget* w = Control(id)) w->move(w->x(), w->y() + dy);
  QRect g = list_->geometry();
  // QRect's right and bottom are the last pixels inside, hence the extra -1. At height 400 the
  // bottom is 315, which leaves 84 pixels below, and at width 820 the right is 810, which leaves
  // 9.
  g.setRight(width() - 9 - 1);
  g.setBottom(height() - kListBottomGap - 1);
  list_->setGeometry(g);
  // After setGeometry, so that the headers are laid out for the list's new size.
  list_->LayoutHeaders();
  update();
}

void SizeTableDialog::AskShown() {
  int32_t v = model_.Shown();
  // At least one row is shown, at most the whole table. The list is refilled when SetShown returns
  // true.
  if (QuilletInteger(this, &v, 1, model_.Rows().Count(), 1, 0) != 1) return;
  if (model_.SetShown(v)) Refill();
}

// Opens the row editor on the double-clicked row, unless the state is limited or the item has no
// row. The editor works on the same context, and its notify runs while it is still open, so the
// list follows each edit and move.
void SizeTableDialog::OpenRow(int index) {
  if (model_.State().Limited() || index < 0) return;
  RunSizeRowDialog(model_.State().Context(), index + 1, this, [this](int row, int flag) {
    model_.RowChanged(flag);
    list_->clearSelection();
    // The editor can move through the whole table, the list holds the shown rows alone. With 20
    // shown, a move to row 30 leaves nothing selected.
    if (row - 1 < list_->count()) {
      list_->setCurrentRow(row - 1, QItemSelectionModel::Select);
    }
    list_->RefreshRows();
  });
  // Needed besides the refresh in notify: the row editor also stores forced uses, shapes and
  // classes that it does not report.
  list_->RefreshRows();
}

void SizeTableDialog::AssignClicked() {
  // Serial is what remains when neither of the other two buttons is checked.
  const DCodeAssign mode = static_cast<QRadioButton*>(Control(kAuto))->isChecked()    ? DCodeAssign::Automatic
                           : static_cast<QRadioButton*>(Control(kBlank))->isChecked() ? DCodeAssign::Blank
                                                                                      : DCodeAssign::Serial;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (model_.Assign(mode)) list_->RefreshRows();
  QApplication::restoreOverrideCursor();
}

void SizeTableDialog::ClearClicked() {
  std::vector<int> rows;
  // Turned into the model's numbering from 1. Without a selection the model gets an empty list.
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) rows.push_back(i.row() + 1);
  if (model_.Clear(rows)) list_->RefreshRows();
}

}  // namespace zev

// Runs the editor through the common table steps. The dialog id matches the template's 149.
int DLG_Size(WpsHeader* wps) {
  zev::TableEditorSteps steps;
  steps.dialogId = 149;
  steps.carried = true;
  steps.run = [](DDMContext* ctx, int level) {
    // Preset to cancel, so the result is defined before the dialog has run.
    int result = zev::kModalCancel;
    // Model and window are built, used and destroyed inside this call, on the UI thread. The
    // captures are references to locals and result is read right after it, so the call has to
    // finish before it returns.
    plat::CallOnUiThread([&] {
      zev::SizeTableModel model(ctx, level);
      zev::SizeTableDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  };
  return zev::RunTableEditor(wps, steps);
}
