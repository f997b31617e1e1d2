// The part-library output dialog over Qt; the model (chi_out_dialog_model.h)
// holds the folder, the switch and the run.
#include "editor/parts/chi_out_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/common/panel_design.h"
#include "editor/parts/chi_out_dialog_model.h"
#include "editor/parts/text_report_dialog.h"

namespace {

using text_report_dialog::Add;
using text_report_dialog::Q;

// Edits the caller's parameters in place: the browse button and the checkbox write to them at
// once, so Cancel does not take those changes back. OK runs the output with the window still open,
// shows the outcome and then closes.
class ChiOutDialog : public QDialog {
 public:
  ChiOutDialog(QWidget* owner, ChiOutParam* p) : QDialog(owner), p_(p) {
    setWindowTitle(QStringLiteral("ＣＨＩ出力"));
    auto* grid = new QGridLayout(this);
    Add<QLabel>(this, grid, -1, "このデータに登録されている全ＣＨＩを出力します。", 0, 0, 3);
    folder_ = Add<QLineEdit>(this, grid, kChiOutFolder, "", 1, 0, 2);
    folder_->setReadOnly(true);
    auto* browse = Add<QPushButton>(this, grid, kChiOutBrowse, "…", 1, 2);
    auto* keep = Add<QCheckBox>(this, grid, kChiOutNoOverwrite, "同名のＣＨＩがある場合は上書きしない。", 2, 0, 3);
    auto* ok = Add<QPushButton>(this, grid, 1, "OK", 3, 1);
    auto* cancel = Add<QPushButton>(this, grid, 2, "ｷｬﾝｾﾙ", 3, 2);
    // Qt makes the push buttons of a dialog auto-default, so Enter could press Browse or Cancel;
    // with both switched off, Enter goes to OK.
    browse->setAutoDefault(false);
    cancel->setAutoDefault(false);
    EnvironTable* env = ENV_Of(DDM_SessionContext());
    const EnvPathFile* plb = ENV_GetPLBpathfile(env);
    // Replaces whatever folder and switch the caller passed in. It runs before the signals are
    // connected, so filling the controls triggers no handler.
    ChiOutDlg_Init(p_, plb ? plb->folder : nullptr);
    folder_->setText(Q(p_->folder));
    keep->setChecked(p_->noOverwrite == 1);
    connect(browse, &QPushButton::clicked, this, [this] {
      if (ChiOutDlg_Browse(p_)) folder_->setText(Q(p_->folder));
    });
    connect(keep, &QCheckBox::toggled, this, [this](bool on) { ChiOutDlg_GetOverwrite(on, p_); });
    connect(ok, &QPushButton::clicked, this, [this] { Run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    text_report_dialog::PointerToDialog(this);
  }

 private:
  void Run() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Preset to the failure message, which stands if PanelWithDesign returns without having run
    // the lambda.
    ChiOutEnd end{"出力できません。ドライブ名・フォルダ名を確認してください。", "ＣＨＩ出力",
                  plat::MB_OK | plat::MB_ICONERROR};
    PanelWithDesign([&](DDMContext* ctx) { end = ChiOutDlg_Ok(ctx, this, *p_); });
    plat::MessageBox(this, end.text, end.caption, end.style);
    QApplication::restoreOverrideCursor();
    // Accepts after a failed output too; the caller's return value does not tell the two apart,
    // only the message does.
    accept();
  }

  // Owned by the caller and has to outlive the dialog.
  ChiOutParam* p_;
  QLineEdit* folder_;
};

}  // namespace

int ChiOutDlg_Proc(plat::Hwnd owner, ChiOutParam* param) {
  if (!param) return 0;
  ChiOutDialog d(static_cast<QWidget*>(owner), param);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
