// The part-in dialog and its log window over Qt; the model
// (part_in_dialog_model.h) holds the paths and the choices, part_in.h the run.
#include "editor/parts/part_in_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "editor/common/panel_design.h"
#include "editor/parts/part_in_dialog_model.h"
#include "editor/parts/text_report_dialog.h"
#include "editor/shell/status_bar.h"

namespace {

using text_report_dialog::Add;
using text_report_dialog::QPath;
using text_report_dialog::StoredPath;

// Gathers a list path, a CHI folder and the alignment switch in one PartInRun, and starts the run
// on OK. The constructor fills the widgets from PartInDlg_Init; the browse buttons change run_
// first and then refresh their widget, while a typed list path reaches run_ only in Ok(). The
// dialog closes as accepted only when the run gives something other than -1. A log reported by the
// run is shown through PartInErrDlg_Show, which has the model split the file before it opens the
// second window.
void MenuPrompt() { SBAR_SetText(plat::ToSjis("メニューを選択して下さい").c_str()); }

class PartInDialog : public QDialog {
 public:
  explicit PartInDialog(QWidget* owner) : QDialog(owner), run_(PartInDlg_Init()) {
    setWindowTitle(QStringLiteral("部品イン"));
    auto* grid = new QGridLayout(this);
    Add<QLabel>(this, grid, -1, "部品リスト(.CMP)ファイル名", 0, 0, 3);
    list_ = Add<QLineEdit>(this, grid, kPartInListPath, "", 1, 0, 2);
    auto* listBrowse = Add<QPushButton>(this, grid, kPartInListBrowse, "…", 1, 2);
    Add<QLabel>(this, grid, -1, "（部品）CHIフォルダ名", 2, 0, 3);
    folder_ = Add<QLabel>(this, grid, kPartInFolder, "", 3, 0, 2);
    auto* folderBrowse = Add<QPushButton>(this, grid, kPartInFolderBrowse, "…", 3, 2);
    auto* all = Add<QRadioButton>(this, grid, kPartInAllFromFolder, "全てフォルダのCHIを使用する", 4, 0, 3);
    auto* other = Add<QRadioButton>(this, grid, kPartInFromDesign, "", 5, 0, 3);
    all->setChecked(true);
    // Hidden and disabled, the pair gives the user no way to move the check away from the first
    // button.
    for (QRadioButton* b : {all, other}) b->setEnabled(false), b->hide();
    Add<QLabel>(this, grid, -1,
                " ＴＰＷ内に配置されているシンボルは、\n フォルダにあるCHIよりも優先されて部品配置されます。\n"
                "（同じシンボルで別形状は保持できない為）",
                6, 0, 3);
    auto* align = Add<QCheckBox>(this, grid, kPartInAlign, "整列配置機能の対象部品にする", 7, 0, 3);
    auto* ok = Add<QPushButton>(this, grid, kPartInOk, "OK", 8, 1);
    auto* cancel = Add<QPushButton>(this, grid, 2, "ｷｬﾝｾﾙ", 8, 2);
    // Push buttons in a QDialog are auto-default from the start, so Enter in the path field could
    // press a browse button. Switching it off here leaves OK as the one that Enter triggers.
    for (QPushButton* b : {listBrowse, folderBrowse, cancel}) b->setAutoDefault(false);
    list_->setText(QPath(run_.listPath));
    folder_->setText(QPath(run_.chiFolder));
    align->setChecked(run_.alignTarget);
    // A cancelled choice returns 0 and leaves both the run and any typed text as they were.
    connect(listBrowse, &QPushButton::clicked, this, [this] {
      if (PartInDlg_ChooseList(this, &run_)) list_->setText(QPath(run_.listPath));
    });
    connect(folderBrowse, &QPushButton::clicked, this, [this] {
      if (PartInDlg_ChooseFolder(&run_)) folder_->setText(QPath(run_.chiFolder));
    });
    connect(align, &QCheckBox::toggled, this, [this](bool on) { run_.alignTarget = on; });
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
      MenuPrompt();
      reject();
    });
  }

  // The base class handles the event first; the centre is then taken in the dialog's own
  // coordinates and mapped to the screen, which is where the pointer is put.
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    const QPoint p = mapToGlobal(QPoint(width() / 2, height() / 2));
    plat::SetPointerPos(p.x(), p.y());
  }

 private:
  // Only the list path is copied here: the folder is a label the user cannot type in, and the
  // switch is kept current by its toggled signal.
  void Ok() {
    run_.listPath = StoredPath(list_->text());
    // Starting at -1 makes a run that does not take place count as failed, so the dialog stays
    // open.
    int r = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PanelWithDesign([&](DDMContext* ctx) {
      r = PartIn_ReadList(ctx, this, run_, [this](const std::string& log) { PartInErrDlg_Show(this, log); });
    });
    // Override cursors form a stack in Qt, so the restore must come before the early return below,
    // or the wait cursor would remain.
    QApplication::restoreOverrideCursor();
    if (r == -1) return;
    MenuPrompt();
    accept();
  }

  PartInRun run_;
  QLineEdit* list_;
  QLabel* folder_;
};

class PartInErrDialog : public QDialog {
 public:
  // The lines must already be UTF-8, since fromStdString decodes them as such.
  PartInErrDialog(QWidget* owner, const std::vector<std::string>& lines) : QDialog(owner) {
    setWindowTitle(QStringLiteral("部品インエラー表示"));
    auto* grid = new QGridLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kPartInLogList));
    grid->addWidget(list, 0, 0, 1, 2);
    for (const std::string& l : lines) list->addItem(QString::fromStdString(l));
    auto* close = Add<QPushButton>(this, grid, 2, "閉じる", 1, 1);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
  }
};

}  // namespace

int CMD_PartIn(plat::Hwnd owner) {
  PartInDialog d(static_cast<QWidget*>(owner));
  d.exec();
  return 1;
}

void PartInErrDlg_Show(plat::Hwnd owner, const std::string& logPath) {
  std::vector<std::string> lines;
  std::string error;
  // On failure the model supplies the message text, and no log window is opened.
  if (!PartInErrDlg_Lines(logPath, &lines, &error)) {
    plat::MessageBox(owner, error, "部品イン", plat::MB_OK);
    return;
  }
  PartInErrDialog d(static_cast<QWidget*>(owner), lines);
  d.exec();
}
