// The tester data dialog over Qt. The options and what a click does to them
// are the model's (tester_data.h); the window shows them after every click.
#include "editor/exchange/tester_data_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/drop_down_widget.h"
#include "platform/sjis.h"

namespace {

// Lays out the tester options in its constructor and edits the caller's TesterParam in place as
// the user works. A list selection goes through TesterDlg_Select; a radio click goes through
// TesterDlg_Click and then Show, which rereads both flags. Both buttons end the modal loop with a
// result code only, so changes made before a cancel stay in the options.
class TesterDialog : public QDialog {
 public:
  TesterDialog(QWidget* owner, DDMContext* dc, TesterParam* p) : QDialog(owner), p_(p) {
    setWindowTitle(QStringLiteral("テスタデータ出力"));
    auto* grid = new QGridLayout(this);
    auto* outline = new QGroupBox(QStringLiteral("外形選択"), this);
    auto* og = new QVBoxLayout(outline);
    og->addWidget(new QLabel(QStringLiteral("出力外形レベルを指定"), outline));
    list_ = new QComboBox(outline);
    list_->setObjectName(QString::number(kTesterLevelList));
    for (const std::string& n : TesterDlg_LevelNames(dc)) list_->addItem(QString::fromStdString(plat::FromSjis(n)));
    zev::LimitDropDownRows(list_);
    og->addWidget(list_);
    grid->addWidget(outline, 0, 0, 1, 2);
    auto* digits = new QGroupBox(QStringLiteral("桁数指定"), this);
    auto* dg = new QHBoxLayout(digits);
    dg->addWidget(Pair(digits, "小数点以下", kTesterTwoDecimals, "２桁", kTesterThreeDecimals, "３桁"));
    dg->addWidget(Pair(digits, "行番号", kTesterFourDigits, "４桁", kTesterFiveDigits, "５桁"));
    grid->addWidget(digits, 1, 0, 1, 2);
    auto* run = new QPushButton(QStringLiteral("実　行"), this);
    run->setObjectName("1");
    run->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("2");
    cancel->setAutoDefault(false);
    grid->addWidget(run, 2, 0);
    grid->addWidget(cancel, 2, 1);
    // Levels count from 1 and rows from 0: level 17 selects row 16. Set before the connect below,
    // so this first selection does not reach TesterDlg_Select.
    list_->setCurrentIndex(p->outlineLevel - 1);
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int i) { TesterDlg_Select(p_, i); });
    connect(run, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // Needs both Pair calls done, since it dereferences all four entries of radios_.
    Show();
  }

 private:
  QGroupBox* Pair(QWidget* parent, const char* title, int idA, const char* a, int idB, const char* b) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* l = new QVBoxLayout(box);
    for (auto [id, text] : {std::pair{idA, a}, std::pair{idB, b}}) {
      auto* r = new QRadioButton(QString::fromUtf8(text), box);
      r->setObjectName(QString::number(id));
      // The model decides the checks: a click on the checked one turns the pair over too.
      r->setAutoExclusive(false);
      l->addWidget(r);
      // The four ids must stay consecutive: kTesterFourDigits gives 1756 - 1754 = 2, the slot Show
      // ties to fiveDigits == 0.
      radios_[id - kTesterTwoDecimals] = r;
      connect(r, &QRadioButton::clicked, this, [this, id = id] {
        TesterDlg_Click(p_, id);
        Show();
      });
    }
    return box;
  }
  // setChecked emits toggled but not clicked, so refreshing here never runs the click handler
  // again.
  void Show() {
    radios_[0]->setChecked(p_->threeDecimals == 0);
    radios_[1]->setChecked(p_->threeDecimals != 0);
    radios_[2]->setChecked(p_->fiveDigits == 0);
    radios_[3]->setChecked(p_->fiveDigits != 0);
  }
  // Borrowed from the caller; must outlive the dialog.
  TesterParam* p_;
  QComboBox* list_;
  QRadioButton* radios_[4] = {};
};

}  // namespace

int TesterDlg_Run(plat::Hwnd owner, DDMContext* dc, TesterParam* p) {
  TesterDialog d(static_cast<QWidget*>(owner), dc, p);
  // Blocks until done; closing with Escape rejects the dialog and gives 0, like the cancel button.
  return d.exec();
}
