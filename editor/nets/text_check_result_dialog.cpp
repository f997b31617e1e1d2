// The text check's two dialogs over Qt, opened at the main window's dialog
// position when it has one.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/nets/text_check_result_dialog.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"

namespace {

void AtDialogPosition(QDialog& d) {
  // A position of 0, 0 counts as not set and leaves the placing to Qt; one coordinate other than 0
  // is enough, so 0, 40 moves the dialog.
  const MainWndState* st = MAIN_GetState();
  if (st && (st->panels.elementDlgX || st->panels.elementDlgY)) d.move(st->panels.elementDlgX, st->panels.elementDlgY);
}

// The dialog is the button's parent and deletes it. A click accepts the dialog, which is how
// TextCheckSideDlg_Run tells OK from closing.
QPushButton* OkButton(QDialog& d) {
  auto* ok = new QPushButton(QStringLiteral("OK"), &d);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  return ok;
}

}  // namespace

// Blocks until the dialog is closed. There is nothing to answer, so the result of exec is dropped.
void TextCheckMismatchDlg_Run(plat::Hwnd owner, const std::vector<std::string>& lines) {
  QDialog d(static_cast<QWidget*>(owner));
  d.setObjectName(QStringLiteral("309"));
  d.setWindowTitle(QStringLiteral("文字検査"));
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel(QStringLiteral("部品反射と文字反射が一致しないアサイン一覧\n"
                                              "　　　　　（指定レベルのみ表示しています）"),
                               &d));
  auto* list = new QListWidget(&d);
  list->setObjectName(QString::number(kTxChkMismatchList));
  for (const std::string& l : lines) list->addItem(QString::fromStdString(l));
  // Sorts by the displayed text, so the order of the lines passed in does not decide the order
  // shown.
  list->sortItems();
  layout->addWidget(list);
  layout->addWidget(OkButton(d));
  AtDialogPosition(d);
  d.exec();
}

int TextCheckSideDlg_Run(plat::Hwnd owner, int* side) {
  QDialog d(static_cast<QWidget*>(owner));
  d.setObjectName(QStringLiteral("310"));
  d.setWindowTitle(QStringLiteral("［アサインチェック］選択レベル種別設定"));
  auto* layout = new QVBoxLayout(&d);
  auto* a = new QRadioButton(
      QStringLiteral("選択レベルの文字と ミラーＯＦＦの部品とを検査対象にします。表面共通（Ａ 面）"), &d);
  auto* b = new QRadioButton(
      QStringLiteral("選択レベルの文字と ミラーＯＮの部品とを検査対象にします。裏面共通（Ｂ 面）"), &d);
  a->setObjectName(QString::number(kTxChkSideA));
  b->setObjectName(QString::number(kTxChkSideB));
  // Both buttons share the dialog as parent, so Qt keeps them exclusive. With this one preset one
  // is always checked, and reading it alone at the end gives the side.
  a->setChecked(true);
  layout->addWidget(a);
  layout->addWidget(b);
  auto* group = new QGroupBox(QStringLiteral("説明"), &d);
  auto* notes = new QVBoxLayout(group);
  notes->addWidget(new QLabel(QStringLiteral("・レベル表にある［種別］が未設定のため 表示されます。"), group));
  notes->addWidget(new QLabel(QStringLiteral("・環境－拡張設定－レベル環境変更 で設定できます。"), group));
  layout->addWidget(group);
  layout->addWidget(OkButton(d));
  AtDialogPosition(d);
  // Closing without OK leaves *side unwritten; the panel's Run takes the 0 as a cancelled check.
  if (d.exec() != QDialog::Accepted) return 0;
  if (side) *side = a->isChecked() ? 0 : 1;
  return 1;
}
