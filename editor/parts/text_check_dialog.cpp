// The text check dialog over Qt. What it does is the model's (text_check.h);
// the window hands it the fields and clicks.
// The distance field takes no typing: taking the focus opens the value box.
#include "editor/parts/text_check_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "editor/parts/text_check.h"
#include "editor/parts/text_level_sel.h"
#include "keyin/quillet.h"
#include "editor/parts/text_report_dialog.h"

namespace {

using text_report_dialog::Add;
using text_report_dialog::PointerToDialog;
using text_report_dialog::QPath;
using text_report_dialog::StoredPath;

// Builds the window of the check and passes its fields to the shared TextCheckSettings, which it
// holds by reference. The constructor has the settings reset and then fills the fields from them.
// The check boxes write to the settings at once, while the file name is read from its field only
// when the run button is clicked. The distance changes only through eventFilter, which opens a
// value box.
class TextCheckDialog : public QDialog {
 public:
  explicit TextCheckDialog(QWidget* owner) : QDialog(owner), s_(TextCheck_Settings()) {
    setWindowTitle(QString::fromUtf8("ﾀﾞｲｱﾛｸﾞ"));
    auto* grid = new QGridLayout(this);
    file_ = Add<QLineEdit>(this, grid, 1449, "", 0, 0, 3);
    auto* browse = Add<QPushButton>(this, grid, 1442, "…", 0, 3);
    auto* levels = Add<QPushButton>(this, grid, 1443, "層指定", 1, 0);
    distance_ = Add<QLineEdit>(this, grid, 1444, "", 1, 1);
    auto* vs = Add<QCheckBox>(this, grid, 1445, "文vs部", 2, 0);
    auto* near = Add<QCheckBox>(this, grid, 1446, "間隔", 2, 1);
    auto* dup = Add<QCheckBox>(this, grid, 1447, "重複", 2, 2);
    auto* run = Add<QPushButton>(this, grid, 1448, "実行", 3, 0);
    auto* close = Add<QPushButton>(this, grid, 2, "ｷｬﾝｾﾙ", 3, 2);
    // Otherwise Enter in the file field could click one of these buttons.
    for (QPushButton* b : {browse, levels, run, close}) b->setAutoDefault(false);
    // Must precede TextCheckDlg_OnInit, whose reset keeps only the owner.
    s_.owner = this;
    TextCheckDlg_OnInit(s_);
    file_->setText(QPath(s_.logName));
    distance_->setReadOnly(true);
    distance_->setText(QString::fromStdString(TextCheck_DistanceText(s_.distance)));
    distance_->installEventFilter(this);
    vs->setChecked(true);
    vs->setEnabled(false);
    connect(near, &QCheckBox::toggled, this, [this](bool on) { s_.distanceOn = on; });
    connect(dup, &QCheckBox::toggled, this, [this](bool on) { s_.duplicatesOn = on; });
    connect(browse, &QPushButton::clicked, this, [this] {
      const std::string path = TextCheck_FileDialog(2, this);
      if (!path.empty()) file_->setText(QPath(path));
    });
    // Level flags count from 1, so the level dialog's element 0 is level 1.
    connect(levels, &QPushButton::clicked, this, [this] { LevelSelDlg_Proc(this, &s_.excluded[1]); });
    connect(run, &QPushButton::clicked, this, [this] {
      s_.logName = StoredPath(file_->text());
      TextCheck_Run(s_);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    levels_ = levels;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == distance_ && e->type() == QEvent::FocusIn) {
      // Focus leaves the field before the value box opens; otherwise it would return here when the
      // box closes and open it again.
      levels_->setFocus();
      double v = 0.0;
      // With any result other than 1 the old distance and its text stay.
      if (QuilletFloat(this, &v, 0.0, 100.0, 1, 0) == 1) {
        s_.distance = v;
        distance_->setText(QString::fromStdString(TextCheck_DistanceText(v)));
      }
      return true;
    }
    return QDialog::eventFilter(o, e);
  }
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    PointerToDialog(this);
  }

 private:
  TextCheckSettings& s_;
  QLineEdit* file_;
  QLineEdit* distance_;
  QPushButton* levels_;
};

}  // namespace

void TextCheckDlg_Run(plat::Hwnd owner) {
  TextCheckDialog d(static_cast<QWidget*>(owner));
  d.exec();
  // The settings are static and outlive this dialog, so the pointer to it must not remain.
  TextCheck_Settings().owner = nullptr;
}
