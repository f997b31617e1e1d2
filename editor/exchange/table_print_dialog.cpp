// The table output dialog over Qt. The choices and every refusal are the
// model's (table_print_model.h); the window shows the record after every
// click and hands it the keyboard entries and the file choice.
#include "editor/exchange/table_print_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/db/store/design_context.h"
#include "editor/exchange/table_print_files.h"
#include "editor/exchange/table_print_model.h"
#include "editor/shell/engine_env.h"
#include "platform/file_dialog.h"
#include "platform/sjis.h"

namespace {

// Builds the window from the model's tables: one check box for each entry, kept in boxes_ under
// the entry number, with the choices themselves held only in r_. User actions change r_ through
// the model's functions, and Show then copies r_ back into the widgets, so a refused change
// disappears from the screen. The constructor has to fill r_ and create the three edits before its
// closing Show. TablePrintDialog opens the design context, runs the window on it and closes the
// context afterwards.
QString Q(const std::string& sjis) { return QString::fromStdString(plat::FromSjis(sjis)); }

// The group of each table with column boxes, and the label of its first column.
struct Group {
  // Indexes kTablePrintColumnSets, so it is the table kind and not the position of the group in
  // the window.
  int kind;
  const char* title;
  const char* first;
};
// Array order is grid order. Kind 5 and kinds 9 to 11 must stay out: their sets begin at entry 0,
// so the loop over a set would create table boxes a second time and replace their pointers in
// boxes_.
const Group kGroups[] = {{0, "レベル表", "レベル番号"},         {1, "ホール表(HLL)", "ホール番号"},
                         {2, "基準サイズ表(KSL)", "基準サイズ番号"}, {3, "ＶＩＡ表(VAL)", "ＶＩＡ番号"},
                         {4, "定義ＶＩＡ表", "定義ＶＩＡ番号"},  {6, "ライン表", "ライン番号"},
                         {7, "塗り込みライン表", "塗込ライン番号"}, {8, "文字ライン表", "文字ライン番号"}};

class TablePrintWindow : public QDialog {
 public:
  TablePrintWindow(QWidget* owner, DDMContext* dc) : QDialog(owner), dc_(dc) {
    setWindowTitle(QStringLiteral("表出力"));
    TablePrintDlg_Init(&r_, dc);
    auto* grid = new QGridLayout(this);
    auto* tables = new QGroupBox(QStringLiteral("表選択"), this);
    auto* tg = new QGridLayout(tables);
    for (int k = 0; k < kTableKinds; ++k) tg->addWidget(Box(tables, k), k / 4, k % 4);
    grid->addWidget(tables, 0, 0, 1, 4);
    int at = 0;
    for (const Group& g : kGroups) {
      auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
      auto* l = new QVBoxLayout(box);
      l->addWidget(new QLabel(QString::fromUtf8(g.first), box));
      const TablePrintColumnSet& s = kTablePrintColumnSets[g.kind];
      for (int e = s.first; e <= s.last; ++e) l->addWidget(Box(box, e));
      // Eight groups fill rows 1 and 2, and the file group takes row 3. Kind 6 is the sixth group,
      // so at is 5 and it lands in row 2, column 1.
      grid->addWidget(box, 1 + at / 4, at % 4);
      ++at;
    }
    auto* file = new QGroupBox(QStringLiteral("出力ファイル名"), this);
    auto* fg = new QGridLayout(file);
    name_ = Edit(file, kTablePrintName);
    fg->addWidget(name_, 0, 0, 1, 3);
    auto* browse = Button(file, kTablePrintBrowse, "...");
    fg->addWidget(browse, 0, 3);
    fg->addWidget(new QLabel(QStringLiteral("区切り文字"), file), 1, 0);
    separator_ = Edit(file, kTablePrintSeparator);
    fg->addWidget(separator_, 1, 1);
    fg->addWidget(new QLabel(QStringLiteral("小数点以下桁数"), file), 1, 2);
    decimals_ = Edit(file, kTablePrintDecimals);
    fg->addWidget(decimals_, 1, 3);
    grid->addWidget(file, 3, 0, 1, 3);
    run_ = Button(this, 1, "実行");
    run_->setDefault(true);
    auto* cancel = Button(this, 2, "ｷｬﾝｾﾙ");
    grid->addWidget(run_, 3, 3);
    grid->addWidget(cancel, 4, 3);
    name_->setEnabled(false);
    separator_->installEventFilter(this);
    decimals_->installEventFilter(this);
    connect(browse, &QPushButton::clicked, this, [this] {
      plat::FileDialogCall call;
      call.kind = plat::FileDialogKind::Save;
      call.owner = this;
      call.title = "開く！！";
      call.filters = {{"全てのファイル(*.*)", "*.*"}};
      // Cuts the name part off by length, so "C:\work\board" opens the dialog in "C:\work\".
      call.folder = r_.base.substr(0, r_.base.size() - PathFileNamePart(r_.base).size());
      const std::string chosen = plat::RunFileDialog(call);
      if (!chosen.empty()) TablePrint_SetOutputName(&r_, chosen);
      Show();
    });
    connect(run_, &QPushButton::clicked, this, [this] {
      // A result of 0 keeps the window open with its choices, so the user can correct them and run
      // again.
      if (TablePrint_Execute(&r_, dc_, this)) done(0);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    Show();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Focus goes to the run button before the keyboard box opens. If it stayed on the edit, its
    // return after the box closes would count as a new FocusIn and ask again. Returning true keeps
    // the event from the edit itself.
    if (e->type() == QEvent::FocusIn && (o == separator_ || o == decimals_)) {
      // The box takes the value; the edit only shows it.
      run_->setFocus();
      if (o == separator_)
        TablePrint_TypeSeparator(&r_, this);
      else
        TablePrint_TypeDecimals(&r_, this);
      Show();
      return true;
    }
    return QDialog::eventFilter(o, e);
  }

 private:
  QCheckBox* Box(QWidget* parent, int entry) {
    auto* b = new QCheckBox(QString::fromUtf8(kTablePrintBoxTexts[entry]), parent);
    b->setObjectName(QString::number(kTablePrintBoxIds[entry]));
    // Hidden boxes are created too, since their entries still hold a check state that decides
    // whether the column is written.
    b->setVisible(TablePrint_Shown(entry));
    boxes_[entry] = b;
    // Connected to clicked and not to toggled, because setChecked in Show emits only the latter; a
    // click therefore cannot set off a chain of further clicks. Qt has already flipped the box
    // here, and Show flips it back when the model refused.
    connect(b, &QCheckBox::clicked, this, [this, b, entry](bool on) {
      TablePrint_Click(&r_, kTablePrintBoxIds[entry], on ? 1 : 0);
      Show();
      (void)b;
    });
    return b;
  }
  QLineEdit* Edit(QWidget* parent, int id) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    return e;
  }
  QPushButton* Button(QWidget* parent, int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from the run button.
    b->setAutoDefault(false);
    return b;
  }
  void Show() {
    for (int e = 0; e < kTablePrintBoxes; ++e) {
      if (!boxes_[e]) continue;
      boxes_[e]->setChecked(r_.check[e] != 0);
      boxes_[e]->setEnabled(TablePrint_Enabled(r_, e));
    }
    name_->setText(Q(r_.base));
    separator_->setText(QString(QChar(r_.separator)));
    decimals_->setText(QString(QChar(r_.decimals)));
  }

  // Borrowed and possibly null; TablePrintDialog closes it.
  DDMContext* dc_;
  TablePrintRec r_;
  QCheckBox* boxes_[kTablePrintBoxes] = {};
  QLineEdit* name_;
  QLineEdit* separator_;
  QLineEdit* decimals_;
  QPushButton* run_;
};

}  // namespace

int TablePrintDialog(plat::Hwnd owner) {
  DDMContext* dc = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  {
    // The inner block destroys the window before the context it points to is closed.
    TablePrintWindow d(static_cast<QWidget*>(owner), dc);
    d.exec();
  }
  if (dc) DDM_Close(dc);
  return 1;
}
