// The check's progress box window, and the library's one box behind the
// exports. The window keeps no state: it draws the model, so a repaint shows
// the stored counts and lines.
#include "dialogs/options/drc_doing_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <utility>

#include "dialogs/options/options_dialogs.h"

namespace zev {

// The window flags leave a title bar without a close button, so the user's ways out are the button
// and Escape, which both go to the model.
DrcDoingDialog::DrcDoingDialog(DrcDoingModel& model)
    : TemplateDialog(kDrcDoingTemplate, nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model) {
  for (int k = 0; k < kDrcDoingKinds; ++k) {
    Control(kDrcDoingRunIds[k])->setEnabled(false);
    Control(kDrcDoingSelectIds[k])->setEnabled(false);
  }
  for (int id : {kDrcDoingLevelId, kDrcDoingNameId, kDrcDoingDoneId, kDrcDoingTotalId, kDrcDoingStatusId})
    static_cast<QLineEdit*>(Control(id))->setReadOnly(true);
  list_ = static_cast<QListWidget*>(Control(kDrcDoingListId));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  connect(static_cast<QPushButton*>(Control(kDrcDoingCancelId)), &QPushButton::clicked, this,
          [this] { model_.CancelClicked(); });
  // The bar: the list's left and right edges, from its bottom edge down.
  bar_ = new DoingBar(model_.Box(), this);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: a list at top 100 with
  // height 50 has bottom 149, and the bar starts at 150.
  const QRect list = list_->geometry();
  bar_->setGeometry(list.left(), list.bottom() + 1, list.width(), kDrcDoingBarHeight);
  Redraw();
}

void DrcDoingDialog::Redraw() {
  // View() returns a copy made under the model's lock. The check's thread can go on storing while
  // this draws, and the pointers in texts stay valid because they point into the copy.
  const DrcDoingView v = model_.View();
  for (int k = 0; k < kDrcDoingKinds; ++k) {
    static_cast<QCheckBox*>(Control(kDrcDoingSelectIds[k]))->setChecked(v.selected[k]);
    // Radio buttons of one parent exclude each other only while one is on.
    auto* radio = static_cast<QRadioButton*>(Control(kDrcDoingRunIds[k]));
    // Qt does not let the checked button of an exclusive group be unchecked by setChecked(false).
    // With the exclusion off, a running value that matches no kind can clear them all.
    radio->setAutoExclusive(false);
    radio->setChecked(v.running == k);
    radio->setAutoExclusive(true);
  }
  const std::pair<int, const std::string*> texts[] = {{kDrcDoingLevelId, &v.layer},
                                                      {kDrcDoingNameId, &v.name},
                                                      {kDrcDoingDoneId, &v.done},
                                                      {kDrcDoingTotalId, &v.total},
                                                      {kDrcDoingStatusId, &v.status}};
  for (const auto& [id, text] : texts) static_cast<QLineEdit*>(Control(id))->setText(QString::fromStdString(*text));
  // With 3 rows shown and 4 lines stored, the loop starts at row 2, rewrites it and appends row 3.
  // After a restart the model has fewer lines and the surplus rows are removed from the end.
  const int shown = list_->count();
  const int lines = static_cast<int>(v.lines.size());
  // Lines are only appended and the last one replaced: touch the changed tail.
  for (int i = std::max(0, shown - 1); i < lines; ++i) {
    const QString text = QString::fromStdString(v.lines[static_cast<size_t>(i)]);
    if (i < list_->count())
      list_->item(i)->setText(text);
    else
      list_->addItem(text);
  }
  while (list_->count() > lines) delete list_->takeItem(list_->count() - 1);
  if (lines > shown) list_->scrollToBottom();
  if (!isVisible()) return;
  // repaint() draws before it returns. An update() would wait for the event loop, which a check
  // running on the UI thread may not reach for a while.
  repaint();
}

// The dialog does not close itself: the model handles the cancel, and the screen's Close deletes
// the window.
void DrcDoingDialog::reject() { model_.CancelClicked(); }

void DrcDoingDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    default: TemplateDialog::keyPressEvent(event);
  }
}

plat::Hwnd DrcDoingDialogScreen::Open(DoingModel&, const std::string&, bool, bool modal) {
  // Widgets need a QApplication; under a plain QCoreApplication the cast gives null and no box
  // opens.
  if (!model_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  dialog_ = new DrcDoingDialog(*model_);
  dialog_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    dialog_->move(screen->availableGeometry().center() - dialog_->rect().center());
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  return dialog_;
}

void DrcDoingDialogScreen::Close(bool later) {
  DrcDoingDialog* d = dialog_;
  // Cleared first, so a Redraw or Hide arriving from now on finds no dialog.
  dialog_ = nullptr;
  if (!d) return;
  // Deleting later lets a handler of this dialog that is still on the stack return before the
  // object goes; until then it is only hidden.
  if (later) {
    d->hide();
    d->deleteLater();
  } else {
    delete d;
  }
}

void DrcDoingDialogScreen::Redraw() {
  if (dialog_) dialog_->Redraw();
}

void DrcDoingDialogScreen::PumpOnce() { QCoreApplication::processEvents(); }

void DrcDoingDialogScreen::Hide() {
  if (dialog_) dialog_->hide();
}

DrcDoingDialogScreen& DrcDoingBoxScreen() {
  static DrcDoingDialogScreen screen;
  return screen;
}

// The model's constructor takes the screen, so the screen is built first and destroyed last. The
// second static links them once, on the first call; before that, the screen's Open returns null.
DrcDoingModel& DrcDoingBoxModel() {
  static DrcDoingModel model(DrcDoingBoxScreen());
  static const bool linked = (DrcDoingBoxScreen().SetModel(&model), true);
  (void)linked;
  return model;
}

}  // namespace zev

// The arguments are ignored. The result is the model itself as the port, or null when the box did
// not start.
ProgressPort* DRCDOING_Start(plat::Hwnd, const char*, int) { return zev::DrcDoingBoxModel().Start(); }

void DRCDOING_End() { zev::DrcDoingBoxModel().End(); }

int DRCDOING_IsCancel() { return zev::DrcDoingBoxModel().IsCancel(); }
