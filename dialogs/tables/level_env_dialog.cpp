// The level environment editor's window and its export.
//
// The template's list is replaced by the column list, 838 × 440 pixels 20
// below the client top; the window grows in height only, the list ending 68
// pixels above the bottom and the texts and buttons below it keeping their
// distances from the bottom.
#include "dialogs/tables/level_env_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <array>

#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_env_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Builds the level list window from a template, keeps its lower controls at fixed distances from
// the bottom edge and passes user actions to the model. The list gets the texts of a row from the
// model through a callback, so RefreshRows follows whenever the level copy may have changed. A
// double click runs the row editor on the same context; its notices reach RowNotice while it is
// open, and its result goes to RowEditorEnded afterwards. OK closes the window only when the model
// agrees, and a limited run neither edits nor writes.
constexpr int kHeaderIds[kLevelEnvColumnCount] = {1243, 1142, 1144, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1143, 1152};
constexpr int kWidth = 846, kMinHeight = 528;
constexpr int kListTop = 20, kListWidth = 838, kListHeight = 440;

// Header h takes the string kStrLenHeadFirst + h, so kHeaderIds must keep the order of those
// strings. The array size counts the list, the 12 headers and four more controls, and has to grow
// with any control added.
constexpr auto MakeControls() {
  std::array<DlgControl, 1 + kLevelEnvColumnCount + 4> c{};
  int i = 0;
  c[i++] = {DlgKind::ListBox, kLenList, 0, 2, 13, 479, 270};
  for (int h = 0; h < kLevelEnvColumnCount; ++h)
    c[i++] = {DlgKind::Static, kHeaderIds[h], kStrLenHeadFirst + h, 2 + h * 30, 2, 28, 10};
  c[i++] = {DlgKind::Static, kLenHint, kStrLenHint, 6, 290, 250, 10};
  c[i++] = {DlgKind::Static, kLenWarning, kStrLenWarning, 6, 300, 340, 26};
  c[i++] = {DlgKind::DefPushButton, 1, kStrLenOk, 362, 294, 50, 14};
  c[i++] = {DlgKind::PushButton, 2, kStrLenCancel, 420, 294, 50, 14};
  return c;
}
constexpr auto kControls = MakeControls();

}  // namespace

const DlgTemplate kLevelEnvTemplate{kLevelEnvDialogId, kDlgFontPGothic, 9, 483, 326, kStrLenCaption, kControls.data(),
                                    static_cast<int>(kControls.size())};

LevelEnvDialog::LevelEnvDialog(LevelEnvModel& model, QWidget* parent)
    : TableEditorDialog(kLevelEnvTemplate, model.State()), model_(model) {
  // The flags are passed again because setParent with a parent alone clears the window flags and
  // would embed the dialog in its parent.
  if (parent) setParent(parent, windowFlags());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  list_ = ZevColumnList::ReplaceControl(this, kLenList, kLevelEnvColumns, [this](int i) {
    const LevelRec* r = model_.Row(i);
    return LbRow{LbTexts(model_.CellTexts(i)), r ? r->colour : 0};
  });
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->SetCount(model_.LevelCount());
  // The warning in red, its CR LF line ends as line breaks.
  auto* warning = static_cast<QLabel*>(Control(kLenWarning));
  warning->setText(warning->text().remove(QLatin1Char('\r')).trimmed());
  warning->setWordWrap(false);
  QPalette p = warning->palette();
  p.setColor(QPalette::WindowText, QColor(255, 0, 0));
  warning->setPalette(p);

  // Lifts the size limits set so far. setFixedWidth then pins the width only, so an old maximum
  // height would keep the window from growing.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setFixedWidth(kWidth);
  setMinimumHeight(kMinHeight);
  resize(kWidth, kMinHeight);
  // A hidden widget gets its resize event only when shown, so the first placing is done by hand.
  Place();

  // An item view receives its mouse events on the viewport; a filter on the list itself would miss
  // the double clicks.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { Control(1)->setFocus(); });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] { Ok(); });
  ApplyLimitMarking({1});
  (model_.Limited() ? Control(2) : Control(1))->setFocus();
  QApplication::restoreOverrideCursor();
}

// At the minimum height of 528 the list gets 528 - 68 - 20 = 440 pixels, and at 700 it gets 612.
// The list pointer is tested because a resize can arrive before the constructor has set it.
void LevelEnvDialog::Place() {
  if (!list_) return;
  const int h = height();
  list_->setGeometry((kWidth - kListWidth) / 2, kListTop, kListWidth, std::max(kListHeight, h - 68 - kListTop));
  auto moveTop = [this](int id, int top) {
    if (QWidget* w = Control(id)) w->move(w->x(), top);
  };
  moveTop(kLenHint, h - 60);
  // Three lines between the hint and the bottom edge.
  if (QWidget* w = Control(kLenWarning)) w->setGeometry(w->x(), h - 40, w->width(), 39);
  moveTop(1, h - 51);
  moveTop(2, h - 51);
  // Comes last, since the header places derive from the list's new rectangle.
  list_->LayoutHeaders();
}

bool LevelEnvDialog::eventFilter(QObject* o, QEvent* e) {
  if (list_ && o == list_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton) {
      // A click below the last row gives row -1, which DoubleClickRow ignores.
      DoubleClickRow(list_->indexAt(m->position().toPoint()).row());
      return true;
    }
  }
  return TableEditorDialog::eventFilter(o, e);
}

void LevelEnvDialog::resizeEvent(QResizeEvent* e) {
  TableEditorDialog::resizeEvent(e);
  Place();
}

void LevelEnvDialog::DoubleClickRow(int row) {
  if (model_.Limited() || !model_.Row(row)) return;
  bool named = false;
  const int result = RunLevelEnvRowEditor(model_.Context(), row, this,
                                          [this](int level, int flag) { RowNotice(level, flag); }, &named);
  model_.RowEditorEnded(result, named);
  // Needed whatever the result, as the row editor changes the shared copies in place.
  list_->RefreshRows();
  Control(1)->setFocus();
}

void LevelEnvDialog::RowNotice(int level, int flag) {
  const int row = model_.RowOfLevel(level);
  if (row >= 0 && row < list_->count()) {
    // With signals on, selecting the row would run the selection handler and move the focus to OK
    // while the row editor is still in use.
    list_->blockSignals(true);
    list_->setCurrentRow(row);
    list_->blockSignals(false);
  }
  model_.RowEditorNotice(level, flag);
  list_->RefreshRows();
}

void LevelEnvDialog::Ok() {
  if (model_.Limited()) return;
  if (!model_.Ok(this)) return;
  accept();
}

// The dialog keeps a reference to the model, so the model is declared first and destroyed last.
int RunLevelEnvEditor(DDMContext* ctx, int limitLevel, QWidget* parent) {
  LevelEnvModel model(ctx, limitLevel);
  if (!model.Ready()) return kModalCancel;
  LevelEnvDialog dlg(model, parent);
  return dlg.RunModal();
}

}  // namespace zev

int DLG_Edtlevel(WpsHeader* wps) {
  zev::TableEditorSteps steps;
  steps.dialogId = zev::kLevelEnvDialogId;
  steps.run = [](DDMContext* ctx, int level) {
    int result = zev::kModalCancel;
    // The lambda writes to a local by reference, so the call must not return before the editor has
    // ended.
    plat::CallOnUiThread([&] { result = zev::RunLevelEnvEditor(ctx, level, nullptr); });
    return result;
  };
  return zev::RunTableEditor(wps, steps);
}
