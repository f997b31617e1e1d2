// The row dialog over Qt: three read-only fields; a field that takes the
// focus hands it to OK and opens the keyboard box for its text.
#include "editor/parts/plb_row_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/parts/part_table_model.h"
#include "platform/sjis.h"

namespace {

// Shows the caller's row and hands that same row to the keyboard box, with no copy to fall back
// on. Cancel therefore changes only the result; a caller that needs the old values must keep them
// itself.
class PlbRowDialog : public QDialog {
 public:
  PlbRowDialog(QWidget* owner, PlbRow* row) : QDialog(owner), row_(row) {
    setWindowTitle(QString::fromUtf8("部品表編集"));
    auto* grid = new QGridLayout(this);
    const struct {
      int id;
      const char* label;
    } fields[] = {{kPlbRowPart, "部品名"}, {kPlbRowSymbol, "シンボル名"}, {kPlbRowComment, "コメント"}};
    int r = 0;
    for (const auto& f : fields) {
      grid->addWidget(new QLabel(QString::fromUtf8(f.label), this), r, 0);
      auto* edit = new QLineEdit(this);
      edit->setObjectName(QString::number(f.id));
      edit->setReadOnly(true);
      edit->installEventFilter(this);
      edits_[r] = edit;
      ids_[r] = f.id;
      // The row number advances only here, after it has served as index into edits_ and ids_;
      // after the loop it is 3, the row for the buttons.
      grid->addWidget(edit, r++, 1);
    }
    ok_ = new QPushButton(QString::fromUtf8("OK"), this);
    ok_->setObjectName("1");
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("2");
    grid->addWidget(ok_, r, 0);
    grid->addWidget(cancel, r, 1);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Show();
    // Otherwise the first field could take the focus when the dialog opens, and its keyboard box
    // would appear unasked.
    ok_->setFocus();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      for (int i = 0; i < 3; ++i) {
        if (o != edits_[i]) continue;
        // The focus must leave the field before the box opens; left there, it would return when
        // the box closes and open it again.
        ok_->setFocus();
        PlbRowEditField(this, row_, ids_[i]);
        Show();
        // The event stops here, so the field never acts on the focus it was given.
        return true;
      }
    }
    return QDialog::eventFilter(o, e);
  }

 private:
  // Rereads all three fields from the row, whose texts are Shift-JIS while Qt is given UTF-8.
  void Show() {
    edits_[0]->setText(QString::fromUtf8(plat::FromSjis(row_->partName)));
    edits_[1]->setText(QString::fromUtf8(plat::FromSjis(row_->symbolName)));
    edits_[2]->setText(QString::fromUtf8(plat::FromSjis(row_->comment)));
  }
  PlbRow* row_;
  QLineEdit* edits_[3] = {};
  int ids_[3] = {};
  QPushButton* ok_ = nullptr;
};

}  // namespace

int PlbRowDlg_Run(plat::Hwnd owner, PlbRow* row) {
  if (!row) return 0;
  PlbRowDialog d(static_cast<QWidget*>(owner), row);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
