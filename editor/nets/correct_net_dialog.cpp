// The correct-net output dialog ("正ネット出力") over Qt; its work is in
// check_launchers.cpp. Controls keep their numbers as object names.
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/nets/check_launchers.h"
#include "editor/parts/text_report_dialog.h"

namespace {

using text_report_dialog::PointerToDialog;
using text_report_dialog::QPath;
using text_report_dialog::StoredPath;

constexpr int kLabel = 1425, kEdit = 1704, kBrowse = 1427, kOk = 1, kCancel = 2;

// Modal window around the NetFileDlg_ functions: the field's text goes through StoredPath on its
// way to them and through QPath on its way back. The child widgets belong to the dialog as their
// Qt parent, so edit_ is a plain pointer that needs no delete.
class NetFileDialog : public QDialog {
 public:
  NetFileDialog(QWidget* owner, const std::string& initial) : QDialog(owner) {
    setWindowTitle(QStringLiteral("正ネット出力"));
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("正ネットファイル名"), this);
    label->setObjectName(QString::number(kLabel));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QString::number(kEdit));
    edit_->setMinimumWidth(360);
    edit_->setText(QPath(initial));
    auto* browse = new QPushButton(QStringLiteral("…"), this);
    browse->setObjectName(QString::number(kBrowse));
    // Push buttons in a QDialog are auto-default; switched off here so that Enter goes to the
    // output button even while this one has the focus.
    browse->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("出力"), this);
    ok->setObjectName(QString::number(kOk));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QString::number(kCancel));
    cancel->setAutoDefault(false);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(edit_, 1, 0, 1, 2);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(ok, 2, 1);
    grid->addWidget(cancel, 2, 2);
    connect(browse, &QPushButton::clicked, this, [this] {
      edit_->setText(QPath(NetFileDlg_Browse(this, StoredPath(edit_->text()))));
    });
    connect(ok, &QPushButton::clicked, this, [this] {
      // Runs before done(), so the dialog is still open to serve as owner. Output returns nothing,
      // and the dialog closes whatever came of it.
      NetFileDlg_Output(this, StoredPath(edit_->text()));
      done(0);
    });
    // Same result code as after an output, so the caller of exec() cannot tell the two apart.
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
  }

  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    PointerToDialog(this);
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

int NetFileDlg_Run(plat::Hwnd owner) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  // Without an environ table the folder is null and the proposal is just "default.net".
  NetFileDialog d(static_cast<QWidget*>(owner), NetFileDlg_InitialPath(env ? ENV_GetPCBpathname(env) : nullptr));
  return d.exec();
}
