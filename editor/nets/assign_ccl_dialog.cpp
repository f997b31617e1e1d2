// The renumbering's dialog over Qt, and its help picture. The rules the
// buttons follow (the checks of "実行", cell sizes, list lines) are in
// assign_ccl.h; this file only shows and collects.
#include "editor/nets/assign_ccl_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

#include "core/base/geometry/geometry_types.h"
#include "editor/nets/assign_log.h"
#include "keyin/quillet.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "platform/resource_images.h"
#include "platform/sjis.h"

namespace {

// Shows the renumbering's choices and writes them into the caller's CclParams as the user makes
// them. The constructor builds the prefix list, the log box and, through Side, one group of
// controls for each board side; the handlers keep pointers into the parameters, which must
// therefore outlive the dialog. Run reads the append box, checks the settings and accepts.
// Cancelling does not restore the parameters, so the caller has to ignore them when the result is
// 0.
constexpr const char* kErrorCaption = "アサインＣＣＬ";
constexpr int kHelpBitmap = 415;
constexpr const char* kDirections[kCclDirections] = {
    "１：左上から右上へ", "２：右上から左上へ", "３：左下から右下へ", "４：右下から左下へ",
    "５：左上から左下へ", "６：左下から左上へ", "７：右上から右下へ", "８：右下から右上へ"};

// Builds a widget with the control number as its object name. The parent goes last in the
// constructor call and, as usual in Qt, deletes the widget with itself.
template <typename W, typename... A>
W* Make(QWidget* parent, int id, A&&... args) {
  auto* w = new W(std::forward<A>(args)..., parent);
  w->setObjectName(QString::number(id));
  return w;
}

// Four decimals are steps of 10 units: 254000 shows as "2.5400", and so does 254004.
QString Mm(int32_t units) { return QString::asprintf("%.4lf", units / kUnitsPerMm); }

// The direction picture and "閉じる".
void ShowHelp(QWidget* owner) {
  // The dialog lives on the stack and takes its children with it; exec holds the caller until it
  // is closed.
  QDialog d(owner);
  d.setWindowTitle(QStringLiteral("アサインＣＣＬ[方向] ヘルプ"));
  auto* grid = new QGridLayout(&d);
  auto* picture = Make<QLabel>(&d, 1000);
  plat::SetLabelBitmap(picture, kHelpBitmap);
  grid->addWidget(picture, 0, 0);
  auto* close = Make<QPushButton>(&d, 1, QStringLiteral("閉じる"));
  QObject::connect(close, &QPushButton::clicked, &d, &QDialog::accept);
  grid->addWidget(close, 1, 0, Qt::AlignHCenter);
  d.exec();
}

class AssignCclDialog : public QDialog {
 public:
  AssignCclDialog(QWidget* owner, CclParams* p) : QDialog(owner), p_(p) {
    setWindowTitle(QStringLiteral("アサインCCL"));
    auto* grid = new QGridLayout(this);
    auto* heading = Make<QPushButton>(this, 1745, QStringLiteral("アサイン名"));
    heading->setAutoDefault(false);
    list_ = Make<QListWidget>(this, 1747);
    list_->setFont(QFont(QStringLiteral("IPAGothic")));
    auto* all = Make<QPushButton>(this, 1746, QStringLiteral("処理"));
    all->setAutoDefault(false);
    grid->addWidget(heading, 0, 0);
    grid->addWidget(all, 0, 1);
    grid->addWidget(list_, 1, 0, 1, 2);
    // Rows are created empty, one for each prefix, and filled by ShowPrefixes; row i stays prefix
    // i, so the list must not be sorted or the vector resized while the dialog is open.
    for (size_t i = 0; i < p_->prefixes.size(); ++i) list_->addItem(QString());
    ShowPrefixes();
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      Toggle(list_->row(item));
      ShowPrefixes();
    });
    // Inverts each prefix rather than selecting all: a list of ON, OFF, ON becomes OFF, ON, OFF.
    connect(all, &QPushButton::clicked, this, [this] {
      for (int i = 0; i < int(p_->prefixes.size()); ++i) Toggle(i);
      ShowPrefixes();
    });

    auto* logBox = new QGroupBox(QStringLiteral("ログファイル"), this);
    auto* logGrid = new QGridLayout(logBox);
    logName_ = Make<QLineEdit>(logBox, 1650);
    logName_->setReadOnly(true);
    logName_->setMinimumWidth(300);
    logName_->setText(QString::fromStdString(plat::FromSjis(p_->logName)));
    auto* browse = Make<QPushButton>(logBox, 1749, QStringLiteral("参照"));
    browse->setAutoDefault(false);
    append_ = Make<QCheckBox>(logBox, 1701, QStringLiteral("追加"));
    append_->setChecked(p_->settings.append != 0);
    logGrid->addWidget(logName_, 0, 0);
    logGrid->addWidget(browse, 0, 1);
    logGrid->addWidget(append_, 1, 0);
    grid->addWidget(logBox, 2, 0, 1, 2);
    // The file dialog writes the name straight into the parameters in its stored form; only the
    // text shown is converted to UTF-8.
    connect(browse, &QPushButton::clicked, this, [this] {
      if (AclFileDialog(this, 2, &p_->logName)) logName_->setText(QString::fromStdString(plat::FromSjis(p_->logName)));
    });

    CclSettings& s = p_->settings;
    Side(grid, 3, 0, "Ａ面", 1750, 1752, 1754, 1653, 1655, &s.levelA, &s.directionA, &s.dipA, &s.cellWA, &s.cellHA);
    Side(grid, 3, 1, "Ｂ面", 1751, 1753, 1755, 1654, 1656, &s.levelB, &s.directionB, &s.dipB, &s.cellWB, &s.cellHB);

    auto* startLabel = new QLabel(QStringLiteral("スタートＮｏ．"), this);
    auto* start = Make<QPushButton>(this, 1652, QString::number(s.startNo));
    start->setAutoDefault(false);
    connect(start, &QPushButton::clicked, this, [this, start] {
      int32_t v = p_->settings.startNo;
      // Any result but 1 keeps the old start number, both in the parameters and on the button.
      if (QuilletInteger(this, &v, kCclStartMin, kCclStartMax, 1, 0) != 1) return;
      p_->settings.startNo = v;
      start->setText(QString::number(v));
    });
    auto* help = Make<QPushButton>(this, 1885, QStringLiteral("H"));
    help->setAutoDefault(false);
    help->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(this); });
    grid->addWidget(startLabel, 4, 0);
    grid->addWidget(start, 4, 1);
    grid->addWidget(help, 5, 0, Qt::AlignLeft);

    // The one button here that keeps Qt's auto-default, so Enter starts the run; the others switch
    // it off.
    auto* run = Make<QPushButton>(this, 1, QStringLiteral("実行"));
    auto* cancel = Make<QPushButton>(this, 2, QStringLiteral("ｷｬﾝｾﾙ"));
    cancel->setAutoDefault(false);
    grid->addWidget(run, 6, 0);
    grid->addWidget(cancel, 6, 1);
    connect(run, &QPushButton::clicked, this, [this] { Run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    // The base class goes first; then the pointer is moved to the middle of the dialog.
    QDialog::showEvent(e);
    const QPoint c = mapToGlobal(QPoint(width() / 2, height() / 2));
    plat::SetPointerPos(c.x(), c.y());
  }

 private:
  // The range check covers the row lookup of the list, which gives -1 for an unknown item.
  void Toggle(int i) {
    if (i >= 0 && i < int(p_->prefixes.size())) p_->prefixes[size_t(i)].selected = !p_->prefixes[size_t(i)].selected;
  }
  void ShowPrefixes() {
    for (int i = 0; i < list_->count(); ++i)
      list_->item(i)->setText(QString::fromStdString(CclPrefixLine(p_->prefixes[size_t(i)])));
  }

  // Builds the controls of one side; col is 0 for side A and 1 for side B, and serves both as the
  // grid column and as the index into dips_.
  void Side(QGridLayout* grid, int row, int col, const char* title, int levelId, int directionId, int dipId, int xId,
            int yId, int32_t* level, int32_t* direction, int32_t* dip, int32_t* w, int32_t* h) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* g = new QGridLayout(box);
    auto* levels = Make<QComboBox>(box, levelId);
    levels->addItem(QStringLiteral("設定なし"));
    for (const std::string& name : p_->levelNames) levels->addItem(QString::fromStdString(name));
    // Remembered settings may come from a design with more levels: level 6 of a design that now
    // has 4 falls back to 0, no level.
    if (*level < 0 || *level > int(p_->levelNames.size())) *level = 0;
    levels->setCurrentIndex(*level);
    auto* directions = Make<QComboBox>(box, directionId);
    for (const char* d : kDirections) directions->addItem(QString::fromUtf8(d));
    if (*direction < 1 || *direction > kCclDirections) *direction = 1;
    // Directions count from 1 and combo lines from 0, hence the shift here and the opposite one in
    // the handler.
    directions->setCurrentIndex(*direction - 1);
    auto* dipBox = Make<QCheckBox>(box, dipId, QStringLiteral("ＤＩＰ"));
    // DIP has no meaning without a level, so it is cleared and disabled; the level handler keeps
    // the same rule.
    if (*level == 0) *dip = 0;
    dipBox->setChecked(*dip != 0);
    dipBox->setEnabled(*level != 0);
    auto* x = Make<QPushButton>(box, xId, Mm(*w));
    auto* y = Make<QPushButton>(box, yId, Mm(*h));
    x->setAutoDefault(false);
    y->setAutoDefault(false);
    g->addWidget(new QLabel(QStringLiteral("対象レベル"), box), 0, 0);
    g->addWidget(levels, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("方  向"), box), 1, 0);
    g->addWidget(directions, 1, 1);
    g->addWidget(dipBox, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Ｘサイズ"), box), 3, 0);
    g->addWidget(x, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Ｙサイズ"), box), 4, 0);
    g->addWidget(y, 4, 1);
    grid->addWidget(box, row, col);
    dips_[col] = dipBox;
    // Connected only after the lines are added and the index set: a combo box reports its first
    // line as a change, which would overwrite the stored level with 0.
    connect(levels, &QComboBox::currentIndexChanged, this, [level, dip, dipBox](int i) {
      *level = i < 0 ? 0 : i;
      if (*level == 0) {
        // The dip handler listens to clicked, which setChecked does not raise, so the stored value
        // has to be cleared separately.
        dipBox->setChecked(false);
        *dip = 0;
      }
      dipBox->setEnabled(*level != 0);
    });
    connect(directions, &QComboBox::currentIndexChanged, this, [direction](int i) { *direction = i + 1; });
    connect(dipBox, &QCheckBox::clicked, this, [this, col, dip, dipBox](bool on) {
      // 1 - col is the other side. When its DIP is already on, this one is taken back and stored
      // as off, so the user cannot switch on both.
      if (on && dips_[1 - col] && dips_[1 - col]->isChecked()) {
        plat::MessageBox(this, kCclBothDipText, kErrorCaption, plat::MB_OK | plat::MB_ICONERROR);
        dipBox->setChecked(false);
        on = false;
      }
      *dip = on ? 1 : 0;
    });
    // Shared by the X and Y buttons. The lambda itself ends with Side, so the inner handler copies
    // the field and value pointers.
    auto size = [this](QPushButton* field, int32_t* value) {
      connect(field, &QPushButton::clicked, this, [this, field, value] {
        double mm = *value / kUnitsPerMm;
        if (QuilletFloat(this, &mm, kCclCellMinMm, kCclCellMaxMm, 1, 0) != 1) return;
        *value = CclCellFromMm(mm);
        // Shown from the stored units, not from the typed number, so the button tells what the run
        // will use.
        field->setText(Mm(*value));
      });
    };
    size(x, w);
    size(y, h);
  }

  // The append box has no handler of its own and is read here, before the check, so it is stored
  // even when an error keeps the dialog open.
  void Run() {
    p_->settings.append = append_->isChecked() ? 1 : 0;
    if (const char* error = CclRunError(p_->settings)) {
      plat::MessageBox(this, error, kErrorCaption, plat::MB_OK | plat::MB_ICONERROR);
      return;
    }
    accept();
  }

  CclParams* p_;
  QListWidget* list_ = nullptr;
  QLineEdit* logName_ = nullptr;
  QCheckBox* append_ = nullptr;
  // Lets each DIP handler see the other side's box; filled by Side.
  QCheckBox* dips_[2] = {nullptr, nullptr};
};

}  // namespace

// Missing parameters count as a cancel.
int AssignCclDlg_Run(plat::Hwnd owner, CclParams* params) {
  if (!params) return 0;
  AssignCclDialog d(static_cast<QWidget*>(owner), params);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
