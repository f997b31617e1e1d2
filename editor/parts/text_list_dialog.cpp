// The text list dialog over Qt. What it does is the model's (text_list.h);
// the window hands it the field, the sort and the clicks. Its level flags
// are the program's, kept from one opening to the next.
#include "editor/parts/text_list_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/parts/text_check.h"
#include "editor/parts/text_level_sel.h"
#include "editor/parts/text_list.h"
#include "editor/parts/text_report_dialog.h"

namespace {

using text_report_dialog::Add;
using text_report_dialog::QPath;
using text_report_dialog::StoredPath;

// The handlers read the field and the radios at the moment of the click, so an output uses what is
// shown then. The radios carry the TextListSort values as their numbers, but the sort is taken
// from which one is checked.
class TextListDialog : public QDialog {
 public:
  explicit TextListDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("TEXTLIST"));
    auto* grid = new QGridLayout(this);
    auto* file = Add<QLineEdit>(this, grid, 1426, "", 0, 0, 3);
    auto* browse = Add<QPushButton>(this, grid, 1427, "…", 0, 3);
    auto* out = Add<QPushButton>(this, grid, 1428, "出力", 1, 0);
    auto* levels = Add<QPushButton>(this, grid, 1430, "層指定", 1, 1);
    auto* up = Add<QRadioButton>(this, grid, kTextListAscending, "昇順", 2, 0);
    auto* down = Add<QRadioButton>(this, grid, kTextListDescending, "降順", 2, 1);
    auto* none = Add<QRadioButton>(this, grid, kTextListUnsorted, "なし", 2, 2);
    auto* close = Add<QPushButton>(this, grid, 2, "ｷｬﾝｾﾙ", 3, 2);
    // Push buttons in a QDialog are auto-default, and Enter in the file name field would press one
    // of them; switched off, Enter presses none.
    for (QPushButton* b : {browse, out, levels, close}) b->setAutoDefault(false);
    file->setText(QPath(TextReport_ProposedName(".tes")));
    up->setChecked(true);
    connect(browse, &QPushButton::clicked, this, [this, file] {
      const std::string path = TextList_FileDialog(2, this);
      if (!path.empty()) file->setText(QPath(path));
    });
    // Passes entry 1 because the level dialog's flags begin at level 1, while pDT_TextListofile
    // takes the array from entry 0. Levels accepted there go straight into the program's flags, so
    // closing this dialog does not take them back.
    connect(levels, &QPushButton::clicked, this, [this] { LevelSelDlg_Proc(this, &TextList_LevelFlags()[1]); });
    connect(out, &QPushButton::clicked, this, [this, file, up, down] {
      const int sort = up->isChecked() ? kTextListAscending : down->isChecked() ? kTextListDescending : kTextListUnsorted;
      // The result is not needed: the call shows its own messages, and the dialog stays open for
      // another output.
      pDT_TextListofile(this, StoredPath(file->text()), TextList_LevelFlags(), sort);
    });
    (void)none;
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
  }
};

}  // namespace

void TextListDlg_Run(plat::Hwnd owner) {
  TextListDialog d(static_cast<QWidget*>(owner));
  d.exec();
}
