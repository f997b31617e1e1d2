// The progress box's window, and the library's one box behind the exports.
//
// The window keeps no state of its own: the phase line and the bar are drawn
// from the model, so a repaint (after another window covered the box) shows
// the stored counts, and the cancel button only tells the model.
#include "dialogs/tools/doing_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

// Builds the progress window and turns the model's calls into widget work. DOING_Start goes
// through DoingModel::Start to Open, and the run's later reports come back as Redraw, which pulls
// the text and counts from the model, and PumpOnce, which lets input in. Clicks and Escape travel
// the other way, into CancelClicked. dialog_ alone tells whether there is a window, so Redraw and
// Close do nothing while it is null.
QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

DoingBar::DoingBar(DoingModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QString::number(kDoingBarId));
  setWindowTitle(QString::fromUtf8(ZevLoadString(kStrDoingBar)));
}

void DoingBar::paintEvent(QPaintEvent*) {
  // In a bar 100 wide, 25 of 50 gives 99 * 25 / 50 = 49.5, cut to 49: blue covers x 1 to 49 and
  // white starts at 50.
  DoingBarParts parts = DoingBarLayout(width(), height(), model_.Counts());
  QPainter p(this);
  p.fillRect(ToQRect(parts.frame), Qt::black);
  // Both parts are painted over the solid black, which leaves a line one pixel wide around them.
  // At 0 or at the full count one part has no width and is skipped.
  if (parts.filled.Width() > 0 && parts.filled.Height() > 0) p.fillRect(ToQRect(parts.filled), QColor(0, 0, 255));
  if (parts.empty.Width() > 0 && parts.empty.Height() > 0) p.fillRect(ToQRect(parts.empty), Qt::white);
}

DoingDialog::DoingDialog(DoingModel& model, const std::string& title, bool showCancel)
    : TemplateDialog(kDoingTemplate, nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model) {
  setWindowTitle(QString::fromStdString(title));
  text_ = static_cast<QLabel*>(Control(kDoingTextId));
  cancel_ = static_cast<QPushButton*>(Control(kDoingCancelId));
  cancel_->setVisible(showCancel);
  connect(cancel_, &QPushButton::clicked, this, [this] { model_.CancelClicked(); });
  bar_ = new DoingBar(model_, this);
  bar_->setGeometry(ToQRect(DoingBarRect(width(), height())));
  // The box is not visible yet, so this only sets the text; the bar is painted once the box is
  // shown.
  Redraw();
}

void DoingDialog::Redraw() {
  text_->setText(QString::fromStdString(model_.CurrentText()));
  if (!isVisible()) return;
  // repaint() draws before it returns. update() would wait for the event loop, which does not turn
  // while a run holds the UI thread.
  text_->repaint();
  bar_->repaint();
}

void DoingDialog::reject() {
  // The base reject() is not called, so the box stays open. With the cancel button hidden, Escape
  // has no effect at all.
  if (cancel_->isVisible()) model_.CancelClicked();
}

void DoingDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return;  // the OK command does nothing here
    default: TemplateDialog::keyPressEvent(event);
  }
}

plat::Hwnd DoingDialogScreen::Open(DoingModel& model, const std::string& title, bool showCancel, bool modal) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;  // no widgets without one
  dialog_ = new DoingDialog(model, title, showCancel);
  // The model passes modal for a run on the UI thread. Its pump delivers input in the middle of
  // the run, and modality keeps that input from the application's other windows.
  dialog_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    dialog_->move(screen->availableGeometry().center() - dialog_->rect().center());
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  return dialog_;
}

void DoingDialogScreen::Close(bool later) {
  DoingDialog* d = dialog_;
  dialog_ = nullptr;
  if (!d) return;
  if (later) {
    // The open question is owned by this window and its call has not returned, so deleting the
    // window here would pull it from under that call.
    d->hide();
    d->deleteLater();
  } else {
    delete d;
  }
}

void DoingDialogScreen::Redraw() {
  if (dialog_) dialog_->Redraw();
}

// Clicks are handled inside this call, so the cancel question can open and be answered before the
// run gets control back.
void DoingDialogScreen::PumpOnce() { QCoreApplication::processEvents(); }

DoingDialogScreen& DoingBoxScreen() {
  static DoingDialogScreen screen;
  return screen;
}

DoingModel& DoingBoxModel() {
  static DoingModel model(DoingBoxScreen());
  return model;
}

}  // namespace zev

ProgressPort* DOING_Start(plat::Hwnd, const char* title, int showCmd) {
  // A std::string cannot be built from a null pointer, so a null title becomes an empty one.
  return zev::DoingBoxModel().Start(title ? title : "", showCmd);
}

void DOING_End() { zev::DoingBoxModel().End(); }

int DOING_IsCancel() { return zev::DoingBoxModel().IsCancel(); }
