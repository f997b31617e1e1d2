// The confirmation dialog's window. It stands centred on the record's point
// even where that puts it partly off the screen (the command gives the view's
// centre), and puts the pointer on 実行.
#include "editor/nets/auto_void_confirm_dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/clipboard.h"
#include "platform/sjis.h"

namespace {

QString Shown(const char* sjis, size_t bytes) {
  return QString::fromStdString(plat::FromSjis(std::string(sjis, strnlen(sjis, bytes))));
}

class ConfirmWindow : public QDialog {
 public:
  ConfirmWindow(QWidget* owner, AutoVoidConfirm* c) : QDialog(owner), c_(c) {
    setObjectName(QString::number(kAvcTemplate));
    setWindowTitle(QStringLiteral("自動ボイド確認ダイアログ"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("指定塗り込みレベル"), this), 0, 0, 1, 2);
    grid->addWidget(Text(kAvcSourceLevel, c->sourceLevel), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("自動ボイド出力レベル"), this), 2, 0, 1, 2);
    grid->addWidget(Text(kAvcOutputLevel, c->outputLevel), 3, 0, 1, 2);
    run_ = Button(kAvcRun, QStringLiteral("実行"));
    run_->setDefault(true);
    grid->addWidget(run_, 4, 0);
    grid->addWidget(Button(kAvcCancel, QStringLiteral("ｷｬﾝｾﾙ")), 4, 1);
    // Wide enough for the caption.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 96);
    adjustSize();
    Place();
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    Place();  // the frame's size is known once shown
    const QPoint p = run_->mapToGlobal(run_->rect().center());
    plat::SetPointerPos(p.x(), p.y());
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    Pressed(kAvcCancel);
  }
  void reject() override { Pressed(kAvcCancel); }

 private:
  // The whole window, frame included, centred on the record's point.
  void Place() {
    const QRect f = frameGeometry();
    const FmtXY at = AutoVoidConfirm_TopLeft(*c_, f.width(), f.height());
    move(at.x, at.y);
  }
  QLabel* Text(int id, const char (&sjis)[64]) {
    auto* l = new QLabel(Shown(sjis, sizeof sjis), this);
    l->setObjectName(QString::number(id));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
  }
  QPushButton* Button(int id, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    connect(b, &QPushButton::clicked, this, [this, id] { Pressed(id); });
    return b;
  }
  void Pressed(int id) {
    if (AutoVoidConfirm_Command(*c_, id)) done(0);
  }

  AutoVoidConfirm* c_;
  QPushButton* run_ = nullptr;
};

}  // namespace

void AutoVoidConfirmDlg_Run(plat::Hwnd owner, AutoVoidConfirm* c) {
  if (!c) return;
  ConfirmWindow d(static_cast<QWidget*>(owner), c);
  d.exec();
}

FmtXY AutoVoidConfirmDlg_Centre(plat::Hwnd view) {
  auto* w = static_cast<QWidget*>(view);
  if (!w) return {0, 0};
  const QPoint p = w->mapToGlobal(w->rect().center());
  return {p.x(), p.y()};
}
