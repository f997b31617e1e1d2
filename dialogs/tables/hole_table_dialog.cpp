// The hole table editor's window and its export.
#include "dialogs/tables/hole_table_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

#include <iterator>

#include "dialogs/tables/hole_row_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

// Shows the displayed holes as a list in which several can be cleared or given a kind together,
// and exports the editor as DLG_Hole. The window holds no hole data: cells and colours come from
// HoleTableModel, and after a change the list is told to refresh its rows. A double-click opens
// the row editor on the same hole copy, which reports back through a callback. DLG_Hole opens the
// copy, runs model and window on the UI thread, writes on OK and closes the copy last.
enum : int { kList = 1173, kShownGroup = 1135, kShown = 1100, kClear = 1011, kKindCommand = 10000 };

constexpr int kWidth = 652, kHeight = 346;
// Pixels from the list's right and bottom edges to the client area's, and the
// tops of the controls below it at the first height.
constexpr int kListRightGap = 9, kListBottomGap = 68;
// Tops in pixels at height 346; resizeEvent adds the growth. At height 400 the growth is 54, so
// the buttons move from 295 to 349.
constexpr int kGroupTop = 287, kShownTop = 308, kButtonTop = 295;

// The heading ids 1243 and 1142 to 1151 are repeated in kHoleColumns, which ties each heading to
// its column. Change them together.
constexpr DlgControl kControls[] = {
    {K::Static, 1243, kStrHolHeadFirst, 4, 4, 20, 10},
    {K::Static, 1142, kStrHolHeadFirst + 1, 24, 4, 20, 10},
    {K::Static, 1144, kStrHolHeadFirst + 2, 44, 4, 20, 10},
    {K::Static, 1145, kStrHolHeadFirst + 3, 64, 4, 20, 10},
    {K::Static, 1146, kStrHolHeadFirst + 4, 84, 4, 20, 10},
    {K::Static, 1147, kStrHolHeadFirst + 5, 104, 4, 20, 10},
    {K::Static, 1148, kStrHolHeadFirst + 6, 124, 4, 20, 10},
    {K::Static, 1149, kStrHolHeadFirst + 7, 144, 4, 20, 10},
    {K::Static, 1150, kStrHolHeadFirst + 8, 164, 4, 20, 10},
    {K::Static, 1151, kStrHolHeadFirst + 9, 184, 4, 20, 10},
    {K::Static, 1143, kStrHolHeadFirst + 10, 204, 4, 20, 10},
    {K::ListBox, kList, 0, 4, 16, 360, 140},
    {K::GroupBox, kShownGroup, kStrSizShownGroup, 6, 164, 60, 32},
    {K::Edit, kShown, 0, 14, 176, 44, 14},
    {K::PushButton, kClear, kStrSizClear, 200, 170, 50, 16},
    {K::DefPushButton, 1, kStrSizOk, 256, 170, 50, 16},
    {K::PushButton, 2, kStrSizCancel, 312, 170, 50, 16},
};

const DlgTemplate kTemplate{135, kDlgFontPGothic, 9, 372, 200, kStrHolCaption, kControls,
                            static_cast<int>(std::size(kControls))};

// The left and right edge of the "種別" column in list coordinates.
std::pair<int, int> KindColumnEdges() {
  // Sums width and gap of the columns to the left. The widths 6, 10, 10 and 6 put the kind column
  // 32 character widths in, plus the gaps.
  int left = 0;
  for (int c = 0; c < kHoleColKind; ++c) left += kHoleColumns[c].width * kLbCharWidth + kHoleColumns[c].gap;
  return {left, left + kHoleColumns[kHoleColKind].width * kLbCharWidth};
}

}  // namespace

HoleTableDialog::HoleTableDialog(HoleTableModel& model) : TableEditorDialog(kTemplate, model.State()), model_(model) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // List indexes start at 0 and hole numbers at 1, hence index + 1 for both the cells and the
  // colour.
  list_ = ZevColumnList::ReplaceControl(this, kList, kHoleColumns, [this](int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < kHoleColumnCount; ++c) cells.push_back(model_.Cell(index + 1, c));
    return LbRow{LbTexts(cells), model_.Colour(index + 1)};
  });
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // An item view receives its mouse events on the viewport, so a filter on the list itself would
  // miss the right-button release.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenRow(list_->row(item)); });
  AskOnFocus(static_cast<QLineEdit*>(Control(kShown)), Control(1), [this] { AskShown(); });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] { ClearClicked(); });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] { accept(); });
  list_->SetCount(model_.Shown());
  static_cast<QLineEdit*>(Control(kShown))->setText(QString::number(model_.Shown()));
  setMinimumSize(kWidth, kHeight);
  // The width is fixed because the columns are; only the height may grow, from kHeight upwards.
  setMaximumSize(kWidth, QWIDGETSIZE_MAX);
  resize(kWidth, kHeight);
  ApplyLimitMarking({kClear});
  // Focus on the count field would open its value box at once, so it starts on OK.
  Control(1)->setFocus();
  QApplication::restoreOverrideCursor();
}

// Uses list_ without a test, so the list has to be created before the window gets its first resize
// event.
void HoleTableDialog::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  const int dy = height() - kHeight;
  auto top = [this](int id, int y) {
    if (QWidget* w = Control(id)) w->move(w->x(), y);
  };
  top(kShownGroup, dy + kGroupTop);
  top(kShown, dy + kShownTop);
  for (int id : {int(kClear), 1, 2}) top(id, dy + kButtonTop);
  QRect g = list_->geometry();
  // QRect's right and bottom are the last pixels inside, hence the - 1. At 652 by 346 the list
  // ends at x 642 and y 277.
  g.setRight(width() - kListRightGap - 1);
  g.setBottom(height() - kListBottomGap - 1);
  list_->setGeometry(g);
  // Follows the new list geometry, since the headings stand over its columns.
  list_->LayoutHeaders();
  update();
}

bool HoleTableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::RightButton && KindMenuAt(e->position().toPoint().x())) {
      QMenu menu(this);
      for (int k = 0; k <= 5; ++k)
        menu.addAction(QString::fromUtf8(ZevLoadString(kStrHolMenuFirst + k)))->setData(kKindCommand + k);
      // exec() returns null when the menu is dismissed, and then no kind is set. The chosen entry
      // carries 10000 plus the kind, as KindCommand expects.
      if (QAction* chosen = menu.exec(e->globalPosition().toPoint())) KindCommand(chosen->data().toInt());
    }
  }
  return TableEditorDialog::eventFilter(watched, event);
}

bool HoleTableDialog::KindMenuAt(int x) const {
  if (model_.State().LimitLevel() != 0 || list_->selectionModel()->selectedRows().isEmpty()) return false;
  const auto [left, right] = KindColumnEdges();
  // Both edges are excluded, so a release exactly on a column border opens nothing.
  return x > left && x < right;
}

void HoleTableDialog::KindCommand(int command) {
  const int kind = command - kKindCommand;
  // Command 10003 gives kind 3. Values outside 10000..10005 are ignored, so a foreign command
  // cannot reach the records.
  if (kind < 0 || kind > 5) return;
  if (model_.SetKind(SelectedNumbers(), static_cast<uint32_t>(kind))) list_->RefreshRows();
}

std::vector<int> HoleTableDialog::SelectedNumbers() const {
  std::vector<int> numbers;
  // Takes row i as hole i + 1, which holds only while the list shows the holes unsorted from 1.
  // The numbers come in selection order, not necessarily ascending.
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) numbers.push_back(i.row() + 1);
  return numbers;
}

void HoleTableDialog::AskShown() {
  int32_t v = model_.Shown();
  // The limit is the number of rows in the copy and not the present display count, so hidden holes
  // can be brought back.
  if (QuilletInteger(this, &v, 1, model_.Rows().Count(), 1, 0) != 1) return;
  if (model_.SetShown(v)) {
    list_->SetCount(model_.Shown());
    static_cast<QLineEdit*>(Control(kShown))->setText(QString::number(model_.Shown()));
  }
}

void HoleTableDialog::OpenRow(int index) {
  if (model_.State().Limited() || index < 0) return;
  // The row model calls back with flag 0 after a change and flag 1 after moving to another hole.
  // Both cases select the hole now being edited, so the list follows the row editor.
  RunHoleRowDialog(model_.State().Context(), index + 1, this, [this](int number, int flag) {
    model_.RowChanged(flag);
    list_->clearSelection();
    if (number - 1 < list_->count()) list_->setCurrentRow(number - 1, QItemSelectionModel::Select);
    list_->RefreshRows();
  });
  // Needed even after the callbacks: HoleRowModel::SetEnables can zero the layers of a hole
  // without notifying anyone.
  list_->RefreshRows();
}

void HoleTableDialog::ClearClicked() {
  if (model_.Clear(SelectedNumbers())) list_->RefreshRows();
}

}  // namespace zev

int DLG_Hole(WpsHeader* wps) {
  // Lives in this frame because prepare fills it and finish needs it. Both capture it by
  // reference, so the steps must not outlive this call.
  void* copy = nullptr;
  zev::TableEditorSteps steps;
  steps.dialogId = 135;
  steps.prepare = [&copy](DDMContext* ctx) {
    copy = DDM_OpenHoleTable(ctx);
    if (!copy) zev::ZevMessage(zev::kMsgInternalError, "DDM_OpenHoleTable");
    return copy != nullptr;
  };
  steps.run = [](DDMContext* ctx, int level) {
    int result = zev::kModalCancel;
    plat::CallOnUiThread([&] {
      zev::HoleTableModel model(ctx, level);
      zev::HoleTableDialog dlg(model);
      result = dlg.RunModal();
      // Written while the model still exists and before finish closes the copy its rows point
      // into. Any other result skips the write.
      if (result == zev::kModalOk) model.Write();
    });
    return result;
  };
  // The result is ignored: the copy is closed the same way after OK and Cancel.
  steps.finish = [&copy](DDMContext* ctx, int) { DDM_CloseHoleTable(ctx, copy); };
  return zev::RunTableEditor(wps, steps);
}
