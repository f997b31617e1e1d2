// The level environment row editor's window.
#include "dialogs/tables/level_env_row_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "dialogs/tables/level_env_hint_dialog.h"
#include "dialogs/tables/level_table_model.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Fills the combo boxes from the model, hands each pick or polarity click back to it, and keeps no
// copy of the level's values. ShowLevel reads the model's current record and writes it into the
// controls. Those writes can emit the same change signals as a user's pick, so showing_ is set
// around them and the scroll bar and combo box handlers return early while it is set.
// RunLevelEnvRowEditor creates the model before the dialog, which holds only a reference to it, so
// the model outlives the window.
constexpr DlgControl kControls[] = {
    {DlgKind::Static, -1, kStrLenRowLevel, 7, 9, 44, 10},
    {DlgKind::Edit, kLenRowLevel, 0, 52, 7, 28, 12},
    {DlgKind::Static, -1, kStrLenRowName, 98, 9, 20, 10},
    {DlgKind::Static, kLenRowName, 0, 120, 9, 103, 10},
    {DlgKind::GroupBox, -1, kStrLenRowLayer, 7, 24, 62, 30},
    {DlgKind::ComboBox, kLenRowLayer, 0, 12, 36, 38, 12},
    {DlgKind::PushButton, kLenRowHintFirst, kStrLenRowHintButton, 52, 36, 12, 12},
    {DlgKind::GroupBox, -1, kStrLenRowPosiNega, 73, 24, 84, 30},
    {DlgKind::RadioButton, kLenRowPosi, kStrLenRowPosi, 78, 37, 30, 10},
    {DlgKind::RadioButton, kLenRowNega, kStrLenRowNega, 109, 37, 30, 10},
    {DlgKind::PushButton, kLenRowHintFirst + 1, kStrLenRowHintButton, 140, 36, 12, 12},
    {DlgKind::GroupBox, -1, kStrLenRowPair, 161, 24, 62, 30},
    {DlgKind::ComboBox, kLenRowPair, 0, 166, 36, 52, 12},
    {DlgKind::GroupBox, -1, kStrLenRowUsage, 7, 58, 106, 30},
    {DlgKind::ComboBox, kLenRowUsage, 0, 12, 70, 80, 12},
    {DlgKind::PushButton, kLenRowHintFirst + 2, kStrLenRowHintButton, 96, 70, 12, 12},
    {DlgKind::GroupBox, -1, kStrLenRowType, 117, 58, 106, 30},
    {DlgKind::ComboBox, kLenRowType, 0, 122, 70, 80, 12},
    {DlgKind::PushButton, kLenRowHintFirst + 3, kStrLenRowHintButton, 206, 70, 12, 12},
    {DlgKind::GroupBox, -1, kStrLenRowDefVia, 7, 92, 106, 30},
    {DlgKind::ComboBox, kLenRowDefVia, 0, 12, 104, 80, 12},
    {DlgKind::PushButton, kLenRowHintFirst + 4, kStrLenRowHintButton, 96, 104, 12, 12},
    {DlgKind::DefPushButton, 1, kStrLenRowClose, 173, 106, 50, 14},
};

}  // namespace

const DlgTemplate kLevelEnvRowTemplate{kLevelEnvRowDialogId, kDlgFontPGothic, 9, 230, 128, kStrLenRowCaption, kControls,
                                       static_cast<int>(std::size(kControls))};

LevelEnvRowDialog::LevelEnvRowDialog(LevelEnvRowModel& model, QWidget* parent)
    : TemplateDialog(kLevelEnvRowTemplate, parent, Qt::Dialog), model_(model) {
  auto* level = static_cast<QLineEdit*>(Control(kLenRowLevel));
  level->setReadOnly(true);
  // The up arrow goes to the level above in the list: a scroll bar whose value is the row.
  const QRect e = level->geometry();
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kLenRowUpDown));
  updown_->setGeometry(e.right() + 1, e.top(), 12, e.height());
  // Set before the handler is connected: raising the minimum to 1 moves the bar from 0 to 1, which
  // would otherwise count as a move. An empty list still gets the valid range 1 to 1.
  updown_->setRange(1, std::max(1, model_.ShownCount()));
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    // The bar counts from 1 and the model's rows from 0, so bar value 3 asks for row 2.
    if (!showing_ && model_.MoveTo(v - 1)) ShowLevel();
  });

  // The boxes are filled before onPick connects them. Adding the first item to an empty box
  // selects it, and a connected handler would pass that to the model as a pick of item 0.
  for (const std::string& s : model_.LayerItems()) Combo(kLenRowLayer)->addItem(QString::fromStdString(s));
  Combo(kLenRowLayer)->setEnabled(model_.LayerCount() > 0);
  for (const std::string& s : model_.PairItems()) Combo(kLenRowPair)->addItem(QString::fromStdString(s));
  // Item numbers equal the 4-bit codes, so a picked item goes to the model unconverted.
  // LevelTypeName expects its code in the upper four bits: item 3 is named from 0x30.
  for (uint32_t u = 0; u < 16; ++u) {
    Combo(kLenRowUsage)->addItem(QString::fromStdString(LevelUsageName(u)));
    Combo(kLenRowType)->addItem(QString::fromStdString(LevelTypeName(u << 4)));
  }
  for (const std::string& s : model_.DefViaNames()) Combo(kLenRowDefVia)->addItem(QString::fromStdString(s));

  // A refused choice shows the level again, which puts the old item back.
  auto onPick = [this](int id, auto choose) {
    // choose is captured by copy because it is a parameter of onPick, gone by the time the signal
    // fires.
    connect(Combo(id), &QComboBox::currentIndexChanged, this, [this, choose](int item) {
      if (showing_ || item < 0) return;
      choose(item);
      ShowLevel();
    });
  };
  onPick(kLenRowLayer, [this](int item) { model_.ChooseLayer(item); });
  onPick(kLenRowUsage, [this](int item) { model_.ChooseUsage(uint32_t(item)); });
  onPick(kLenRowType, [this](int item) { model_.ChooseType(uint32_t(item)); });
  onPick(kLenRowDefVia, [this](int item) { model_.ChooseDefVia(item); });
  onPick(kLenRowPair, [this](int item) { model_.ChoosePair(item); });
  // clicked comes only from the user, not from setChecked, so the polarity handlers need no
  // showing_ test.
  connect(static_cast<QRadioButton*>(Control(kLenRowPosi)), &QRadioButton::clicked, this, [this] {
    model_.SetNegative(false);
  });
  connect(static_cast<QRadioButton*>(Control(kLenRowNega)), &QRadioButton::clicked, this, [this] {
    model_.SetNegative(true);
  });
  for (int n = 0; n < kLevelEnvHintCount; ++n) {
    // The hint buttons have consecutive ids, so hint 2 is control 1732; a new one must continue
    // the run in kControls.
    auto* h = static_cast<QPushButton*>(Control(kLenRowHintFirst + n));
    QPalette p = h->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 255, 0));
    h->setPalette(p);
    connect(h, &QPushButton::clicked, this, [this, n] { RunLevelEnvHint(n, this); });
  }
  auto* close = static_cast<QPushButton*>(Control(1));
  connect(close, &QPushButton::clicked, this, [this] { done(model_.Changed() ? 1 : 0); });
  ShowLevel();
  close->setFocus();
}

QComboBox* LevelEnvRowDialog::Combo(int id) const { return static_cast<QComboBox*>(Control(id)); }

void LevelEnvRowDialog::ShowLevel() {
  const LevelRec* r = model_.Current();
  // Without a current level the controls keep what they showed before.
  if (!r) return;
  showing_ = true;
  static_cast<QLineEdit*>(Control(kLenRowLevel))->setText(QString::number(r->number));
  // strnlen stops at the end of the field, so a name that fills it without a closing zero is still
  // read correctly.
  static_cast<QLabel*>(Control(kLenRowName))
      ->setText(QString::fromStdString(plat::FromSjis(std::string_view(r->name, strnlen(r->name, sizeof r->name)))));
  updown_->setValue(model_.CurrentRow() + 1);
  if (model_.LayerCount() > 0) Combo(kLenRowLayer)->setCurrentIndex(model_.LayerItem());
  Combo(kLenRowPair)->setCurrentIndex(model_.PairItem());
  // Positive means that both low flag bits are clear: flags 4 gives 4 & 3 = 0, positive, while
  // flags 5 gives 1, negative.
  static_cast<QRadioButton*>(Control(kLenRowPosi))->setChecked((r->flags & 3) == 0);
  static_cast<QRadioButton*>(Control(kLenRowNega))->setChecked((r->flags & 3) != 0);
  // The low four bits are the usage and the next four the type: levelCode 0x35 selects usage item
  // 5 and type item 3.
  Combo(kLenRowUsage)->setCurrentIndex(int(r->levelCode & 0xF));
  Combo(kLenRowType)->setCurrentIndex(int((r->levelCode >> 4) & 0xF));
  Combo(kLenRowDefVia)->setCurrentIndex(model_.DefViaItem());
  // Asked again at each show, because a move or a pick may change the answer.
  Combo(kLenRowDefVia)->setEnabled(model_.DefViaEditable());
  showing_ = false;
}

int LevelEnvRowDialog::RunModal() {
  setWindowModality(Qt::ApplicationModal);
  return exec();
}

int RunLevelEnvRowEditor(DDMContext* ctx, int row, QWidget* parent, LevelEnvRowModel::Notice notice,
                         bool* defViaNameSet) {
  LevelEnvRowModel model(ctx, row, std::move(notice));
  // This early return leaves *defViaNameSet unwritten, so a caller that reads it must set it
  // beforehand.
  if (!model.Ready()) return 0;
  LevelEnvRowDialog dlg(model, parent);
  const int result = dlg.RunModal();
  // Written however the window was closed, Escape included; a null pointer means the caller
  // doesn't want it.
  if (defViaNameSet) *defViaNameSet = model.DefViaNameSet();
  return result;
}

}  // namespace zev
