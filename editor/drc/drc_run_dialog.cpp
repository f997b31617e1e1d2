// The run's two small dialogs over Qt: the net-count warning ("継続" or
// "中止") and the stop notice ("閉じる"), both captioned "DRC" and centred on
// the drawing view.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/drc/drc_log.h"
#include "editor/drc/drc_run.h"
#include "editor/shell/editor_strings.h"
#include "platform/ui_thread.h"

namespace {

// Builds both dialogs from one small class: a caller adds texts and buttons, connects each button
// to accept or reject, and Run lays the dialog out, places it and shows it modally. The entry
// functions hand the dialog's whole life to CallOnUiThread, which must not return before the
// lambda has run, because the answer comes back through a local captured by reference. Without a
// QApplication nothing is shown and the net-count question counts as refused.
QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class RunDialog : public QDialog {
 public:
  RunDialog(QWidget* view, int templateNo) : QDialog(view), view_(view) {
    setObjectName(QString::number(templateNo));  // the template number names the dialog
    setWindowTitle(Text(EDS_DRC_CAPTION));
    layout_ = new QVBoxLayout(this);
    buttons_ = new QHBoxLayout;
  }
  void AddText(const QString& text, const char* name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    layout_->addWidget(label);
  }
  QPushButton* AddButton(int id, bool isDefault) {
    auto* b = new QPushButton(Text(id), this);
    b->setDefault(isDefault);
    buttons_->addWidget(b);
    return b;
  }
  // The button row is added last so that it stands below the texts. adjustSize has to come before
  // the centring, which reads width() and height(); with a null view the placement is left to Qt.
  int Run() {
    layout_->addLayout(buttons_);
    adjustSize();
    if (view_) {
      const QPoint o = view_->mapToGlobal(QPoint(0, 0));
      const LtrbRect v{o.x(), o.y(), o.x() + view_->width(), o.y() + view_->height()};
      const LtrbRect at = DrcDlg_CentreOnView(v, {0, 0, width(), height()});
      move(at.left, at.top);
    }
    return exec();
  }

 private:
  QWidget* view_;
  QVBoxLayout* layout_;
  QHBoxLayout* buttons_;
};

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

bool DrcRunDlg_AskManyNets(plat::Hwnd view, const std::string& lines) {
  if (!HaveWidgets()) return false;
  // Stays false when the dialog is closed with Escape or from its frame, which Qt treats as a
  // reject, so only the go-on button lets the run continue.
  bool goOn = false;
  plat::CallOnUiThread([&] {
    RunDialog dlg(static_cast<QWidget*>(view), 417);
    dlg.AddText(QString::fromStdString(lines), "lines");
    dlg.AddText(Text(EDS_DRC_NETS_QUESTION), "question");
    QObject::connect(dlg.AddButton(EDS_DRC_NETS_GO_ON, true), &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(dlg.AddButton(EDS_DRC_NETS_STOP, false), &QPushButton::clicked, &dlg, &QDialog::reject);
    goOn = dlg.Run() == QDialog::Accepted;
  });
  return goOn;
}

void DrcRunDlg_ShowStopped(plat::Hwnd view) {
  if (!HaveWidgets()) return;
  plat::CallOnUiThread([&] {
    RunDialog dlg(static_cast<QWidget*>(view), 414);
    dlg.AddText(Text(EDS_DRC_STOPPED), "text");
    QObject::connect(dlg.AddButton(EDS_DRC_STOPPED_CLOSE, true), &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.Run();
  });
}
