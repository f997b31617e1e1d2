// The rename list dialog over Qt.
#include "editor/files/merge_rename_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/files/merge_rename_model.h"
#include "editor/shell/editor_strings.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class RenameDialog : public QDialog {
 public:
  RenameDialog(QWidget* owner, const MergeRenameList* list) : QDialog(owner) {
    setObjectName("419");
    setWindowTitle(Text(EDS_MERGE_RENAME_CAPTION));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(Text(EDS_MERGE_RENAME_NOTE), this));
    auto* names = new QListWidget(this);
    names->setObjectName("1747");
    for (const std::string& line : MergeRename_Lines(list)) names->addItem(QString::fromStdString(line));
    top->addWidget(names);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Command(1); });
    top->addWidget(ok);
    // The size must be settled before the move, because half of it is subtracted from the owner's
    // centre. An 800 by 600 owner at (100, 100) and a 300 by 200 dialog give (350, 300).
    if (owner) {
      adjustSize();
      move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    }
  }
  // Qt sends Escape and the window's close button here. Command 2 is refused by
  // MergeRename_Closes, so the dialog stays open.
  void reject() override { Command(2); }

 private:
  void Command(int id) {
    if (MergeRename_Closes(id)) done(1);
  }
};

}  // namespace

int MergeRenameDlg_Run(plat::Hwnd owner, const MergeRenameList* list) {
  RenameDialog d(static_cast<QWidget*>(owner), list);
  // Must come before exec, which blocks until OK is clicked.
  plat::MessageBeep(plat::MB_ICONHAND);
  d.exec();
  return 1;
}
