// The level row editor's window.
#include "dialogs/tables/level_row_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "core/display/draw_tools.h"
#include "dialogs/options/rule_table_dialog.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/level_table_model.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Shows one level's record and lets the user step through the rows and change some of the values.
// The edits are read-only: focusing one opens a keyboard box through OnFocusIn, the accepted value
// goes to the model, and ShowRow redraws the controls from the model's current record. showing_ is
// set during that redraw so that the scroll bar and colour box don't treat it as user input.
// OnFocusIn and its event filter also serve the combination names editor.
enum : int {
  kRowEdit = 1116, kUpDown = 1240, kDbConv = 1098, kName = 1115, kLayer = 1153, kPosiNega = 1159, kUsage = 1172,
  kType = 1162, kDefVia = 1170, kColour = 1089, kPalette = 1012, kRule = 1128, kRuleShow = 1482, kOff = 1193,
  kOn = 1194, kPair = 1160, kLock = 1720, kClose = 1,
};

// Layer, polarity, pair, usage, type and defined-via are Static controls, so this window only
// displays them.
constexpr DlgControl kControls[] = {
    {DlgKind::Static, -1, kStrLvrRow, 7, 7, 40, 10},
    {DlgKind::Edit, kRowEdit, 0, 50, 5, 28, 12},
    {DlgKind::Static, -1, kStrLvrDbConv, 100, 7, 30, 10},
    {DlgKind::Edit, kDbConv, 0, 132, 5, 40, 12},
    {DlgKind::Static, -1, kStrLvrName, 7, 23, 40, 10},
    {DlgKind::Edit, kName, 0, 50, 21, 163, 12},
    {DlgKind::GroupBox, -1, kStrLvrLayer, 7, 38, 66, 24},
    {DlgKind::Static, kLayer, 0, 12, 49, 56, 10},
    {DlgKind::GroupBox, -1, kStrLvrPosiNega, 77, 38, 66, 24},
    {DlgKind::Static, kPosiNega, 0, 82, 49, 56, 10},
    {DlgKind::GroupBox, -1, kStrLvrPair, 147, 38, 66, 24},
    {DlgKind::Static, kPair, 0, 152, 49, 56, 10},
    {DlgKind::GroupBox, -1, kStrLvrUsage, 7, 64, 100, 24},
    {DlgKind::Static, kUsage, 0, 12, 75, 90, 10},
    {DlgKind::GroupBox, -1, kStrLvrType, 111, 64, 102, 24},
    {DlgKind::Static, kType, 0, 116, 75, 92, 10},
    {DlgKind::GroupBox, -1, kStrLvrDefVia, 7, 90, 100, 26},
    {DlgKind::Static, kDefVia, 0, 12, 102, 90, 10},
    {DlgKind::GroupBox, -1, kStrLvrColour, 111, 90, 102, 26},
    {DlgKind::ComboBox, kColour, 0, 116, 100, 50, 12},
    {DlgKind::PushButton, kPalette, kStrLvrPalette, 170, 100, 38, 12, true},
    {DlgKind::GroupBox, -1, kStrLvrRule, 7, 118, 100, 26},
    {DlgKind::Edit, kRule, 0, 12, 128, 46, 12},
    {DlgKind::PushButton, kRuleShow, kStrLvrRuleShow, 64, 128, 38, 13},
    {DlgKind::GroupBox, -1, kStrLvrDrc, 111, 118, 102, 26},
    {DlgKind::RadioButton, kOff, kStrLvrOff, 118, 130, 40, 10},
    {DlgKind::RadioButton, kOn, kStrLvrOn, 162, 130, 40, 10},
    {DlgKind::CheckBox, kLock, kStrLvrLock, 7, 152, 80, 10},
    {DlgKind::DefPushButton, kClose, kStrLvrClose, 163, 150, 50, 14},
};

}  // namespace

const DlgTemplate kLevelRowTemplate{kLevelRowDialogId, kDlgFontPGothic, 9, 220, 171, kStrLvrCaption, kControls,
                                    static_cast<int>(std::size(kControls))};

namespace {
// The filter is a child of the widget it watches and is deleted with it, so nobody else has to
// free it. Pending timer calls are dropped with it too, as it is their context object.
class FocusFilter : public QObject {
 public:
  FocusFilter(QWidget* w, QWidget* to, std::function<void()> act) : QObject(w), to_(to), act_(std::move(act)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Focus the user gave (mouse, tab, shortcut); not the focus a window
    // hands back to its last control when it is activated.
    const auto reason = e->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
      // After the focus event is done: the box must not open inside it.
      QTimer::singleShot(0, this, [this] {
        // setFocus() without a reason sends OtherFocusReason, which the test above ignores, so
        // moving the focus can't open a second box. It also makes the next click on the watched
        // widget a new focus-in.
        if (to_) to_->setFocus();
        act_();
      });
    }
    // The event is never consumed; the widget still handles its own focus change.
    return false;
  }

 private:
  QWidget* to_;
  std::function<void()> act_;
};
}  // namespace

// A null widget is ignored. Each call adds another filter, so calling this twice for one widget
// runs both actions.
void OnFocusIn(QWidget* w, QWidget* focusTo, std::function<void()> act) {
  if (w) w->installEventFilter(new FocusFilter(w, focusTo, std::move(act)));
}

LevelRowDialog::LevelRowDialog(LevelRowModel& model, QWidget* parent)
    : TemplateDialog(kLevelRowTemplate, parent, Qt::Dialog), model_(model) {
  auto* close = static_cast<QPushButton*>(Control(kClose));
  auto edit = [this](int id) { return static_cast<QLineEdit*>(Control(id)); };
  for (int id : {kRowEdit, kDbConv, kName, kRule}) edit(id)->setReadOnly(true);

  // The up arrow goes to the previous row: a scroll bar whose value is the row.
  const QRect e = edit(kRowEdit)->geometry();
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kUpDown));
  updown_->setGeometry(e.right() + 1, e.top(), 12, e.height());
  // The range is set before the handler is connected, since moving the minimum to 1 changes the
  // value and would count as a move.
  updown_->setRange(1, std::max(1, model_.ShownCount()));
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    // Rows count from 1 in this model, so the bar's value is passed on unchanged.
    if (!showing_ && model_.MoveTo(v)) ShowRow();
  });

  colours_ = static_cast<QComboBox*>(Control(kColour));
  // Item 0 stands for colour 4, so colour 10 is item 6. The handler below adds the 4 back and
  // ShowRow subtracts it; all three places must change together.
  for (int c = 4; c <= 99; ++c) {
    // The item shows its palette colour beside the number.
    const uint32_t rgb = DDM_GetRealRGB(model_.Context(), LbPaletteColour(c));
    QPixmap swatch(14, 10);
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    swatch.fill(QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
    colours_->addItem(QIcon(swatch), QString(" %1").arg(c));
  }
  // Connected only after the items are in, because adding the first one selects it and would set
  // the level's colour to 4.
  connect(colours_, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (!showing_ && item >= 0) model_.SetColour(item + 4);
  });

  OnFocusIn(edit(kRowEdit), close, [this] {
    int32_t v = 0;
    // Only a return of 1 counts as an entry. The lower bound of 1 on the maximum keeps the range
    // valid for an empty list.
    if (QuilletInteger(this, &v, 1, std::max(1, model_.ShownCount()), 1, 0) == 1 && model_.MoveTo(v)) ShowRow();
  });
  OnFocusIn(edit(kDbConv), close, [this] {
    int32_t v = 0;
    // ShowRow follows the setter so that the edit displays what the model holds, not what was
    // typed.
    if (QuilletInteger(this, &v, 0, 9999, 1, 0) == 1) model_.SetDbConv(v), ShowRow();
  });
  OnFocusIn(edit(kName), close, [this] {
    const LevelRec* r = model_.Current();
    if (!r) return;
    // The buffer starts as zeros, so the copied name is terminated as long as the record's name
    // field is shorter than 40 bytes.
    char buf[40] = {};
    std::memcpy(buf, r->name, strnlen(r->name, sizeof r->name));
    if (QuilletString(this, buf, 31, 1, 0) == 1) model_.SetName(plat::FromSjis(buf)), ShowRow();
  });
  OnFocusIn(edit(kRule), close, [this] {
    int32_t v = 0;
    if (QuilletInteger(this, &v, 0, 9999, 1, 0) == 1) model_.SetRule(v), ShowRow();
  });
  connect(static_cast<QPushButton*>(Control(kRuleShow)), &QPushButton::clicked, this, [this] {
    const LevelRec* r = model_.Current();
    // The rule table opens at this level's rule, or at rule 1 when there is no current level.
    RunRuleTableDialog(model_.Context(), model_.Limited() ? kLimitLevelLimited : 0, r ? r->rule : 1);
  });
  connect(static_cast<QRadioButton*>(Control(kOff)), &QRadioButton::clicked, this, [this] { model_.SetCheck(false); });
  connect(static_cast<QRadioButton*>(Control(kOn)), &QRadioButton::clicked, this, [this] { model_.SetCheck(true); });
  connect(static_cast<QCheckBox*>(Control(kLock)), &QCheckBox::clicked, this, [this] {
    // Qt has already flipped the box when clicked arrives, so a refused lock must be cleared by
    // hand. setChecked doesn't emit clicked, so this handler isn't entered again.
    if (!model_.ToggleLock()) {
      static_cast<QCheckBox*>(Control(kLock))->setChecked(false);
      plat::MessageBox(this, ZevLoadString(kStrLvrNoLock), "", plat::MB_OK);
    }
  });
  // The result reports only what ColourChanged says; a caller can't learn from it about other
  // edits.
  connect(close, &QPushButton::clicked, this, [this] { done(model_.ColourChanged() ? 1 : 0); });

  Control(kPalette)->setEnabled(false);
  if (model_.Limited()) {
    setWindowTitle(windowTitle() + kLimitCaptionSuffix);
    // The row edit and the scroll bar are left out of this list, so a limited user can still step
    // through the levels.
    for (int id : {kLock, kDbConv, kName, kColour, kPalette, kRule, kRuleShow, kOff, kOn}) Control(id)->setEnabled(false);
  }
  ShowRow();
  close->setDefault(true);
  close->setFocus();
}

void LevelRowDialog::ShowRow() {
  const LevelRec* r = model_.Current();
  // With no current level the controls keep their old contents.
  if (!r) return;
  showing_ = true;
  auto set = [this](int id, const std::string& s) {
    // One helper serves both the read-only edits and the labels by testing the control's actual
    // type.
    if (auto* l = qobject_cast<QLineEdit*>(Control(id))) l->setText(QString::fromStdString(s));
    else if (auto* t = qobject_cast<QLabel*>(Control(id))) t->setText(QString::fromStdString(s));
  };
  set(kRowEdit, std::to_string(model_.CurrentRow()));
  updown_->setValue(model_.CurrentRow());
  set(kDbConv, std::to_string(r->dbConvNo));
  set(kName, plat::FromSjis(std::string_view(r->name, strnlen(r->name, sizeof r->name))));
  set(kLayer, std::to_string(r->layer));
  set(kPosiNega, model_.PolarityText());
  set(kUsage, LevelUsageName(r->levelCode));
  set(kType, LevelTypeName(r->levelCode));
  set(kDefVia, model_.DefViaLevelName());
  // A colour outside 4 to 99 has no item, so the box shows no selection: colour 12 selects item 8,
  // colour 0 gives -1.
  colours_->setCurrentIndex(r->colour >= 4 && r->colour <= 99 ? r->colour - 4 : -1);
  set(kRule, std::to_string(r->rule));
  static_cast<QRadioButton*>(Control(kOff))->setChecked(!(r->flags & kLevFlagDrc));
  static_cast<QRadioButton*>(Control(kOn))->setChecked(r->flags & kLevFlagDrc);
  // Whether the check may be switched on is asked again for each level shown. Limited mode skips
  // this, or it could re-enable the button the constructor disabled.
  if (!model_.Limited()) Control(kOn)->setEnabled(model_.CheckSwitchAllowed());
  set(kPair, std::to_string(r->pairLevel));
  static_cast<QCheckBox*>(Control(kLock))->setChecked(r->status & kLevStatusLock);
  showing_ = false;
}

int LevelRowDialog::RunModal() {
  setWindowModality(Qt::ApplicationModal);
  return exec();
}

int RunLevelRowEditor(DDMContext* ctx, int row, int limitLevel, QWidget* parent, LevelRowModel::Notice notice) {
  LevelRowModel model(ctx, row, limitLevel, std::move(notice));
  // A model that isn't ready gives kModalCancel without opening a window, whereas
  // RunLevelEnvRowEditor returns 0 in that case.
  if (!model.Ready()) return kModalCancel;
  LevelRowDialog dlg(model, parent);
  return dlg.RunModal();
}

}  // namespace zev
