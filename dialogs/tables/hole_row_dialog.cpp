// The hole row editor's window.
#include "dialogs/tables/hole_row_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cstring>
#include <iterator>

#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/dc_painter.h"
#include "platform/sjis.h"

namespace zev {
namespace {

using K = DlgKind;

// Lays out and runs the modal window that edits one hole at a time through a HoleRowModel. Clicks
// on buttons and the colour list go straight to the model, while the edit fields open value boxes
// through AskField. ShowRow then copies the model's record back into the controls, so a refused or
// adjusted value shows at once. The model puts accepted values into the hole copy immediately, so
// closing the window has nothing left to store. The showing_ flag keeps that refill from being
// taken for a step to another hole.
enum : int {
  kClose = 1, kClear = 2, kNumber = 1116, kUpDown = 1240, kName = 1115, kDb = 1098, kColour = 1089,
  kSizeX = 1120, kSizeY = 1121, kShapeRound = 1283, kShapeSquare = 1196, kShapeOdd = 1197, kKindNone = 1284,
  kThrough = 1074, kFrom = 1103, kTo = 1131, kToolNone = 1230, kToolGiven = 1231, kTool = 1132,
};
// The index is the stored kind and the value its radio button, so the order must not change. Kind
// 2 is button 1226, labelled kStrHolKindFirst + 1, the same string HoleKindName(2) returns.
constexpr int kKindIds[] = {kKindNone, 1225, 1226, 1227, 1228, 1229};
constexpr int kShapeIds[] = {kShapeRound, kShapeSquare, kShapeOdd};

// The number field ends at 52 + 30 = 82 and the constructor places the up-down control, which is
// not in this table, at 84. Moving one means moving the other.
constexpr DlgControl kControls[] = {
    {K::Static, -1, kStrHolSetNumber, 6, 8, 44, 10},
    {K::Edit, kNumber, 0, 52, 6, 30, 14},
    {K::Static, -1, kStrHolSetName, 98, 8, 44, 10},
    {K::Edit, kName, 0, 144, 6, 90, 14},
    {K::Static, -1, kStrSizSetDb, 6, 26, 44, 10},
    {K::Edit, kDb, 0, 52, 24, 40, 14},
    {K::Static, -1, kStrHolHeadFirst + 9, 98, 26, 20, 10},  // "色"
    {K::ComboBox, kColour, 0, 144, 24, 90, 14},
    {K::GroupBox, -1, kStrHolSetSizeGroup, 6, 42, 228, 30},
    {K::Static, -1, kStrSizHeadFirst + 1, 12, 56, 32, 10},  // "外径 X"
    {K::Edit, kSizeX, 0, 46, 54, 60, 14},
    {K::Static, -1, kStrSizHeadFirst + 2, 120, 56, 32, 10},  // "外径 Y"
    {K::Edit, kSizeY, 0, 154, 54, 60, 14},
    {K::GroupBox, -1, kStrSizHeadFirst + 6, 6, 76, 228, 28},  // "形状"
    {K::RadioButton, kShapeRound, kStrHolShapeFirst, 12, 88, 40, 12},
    {K::RadioButton, kShapeSquare, kStrHolShapeFirst + 1, 56, 88, 40, 12},
    {K::RadioButton, kShapeOdd, kStrHolShapeFirst + 2, 100, 88, 40, 12, true},
    {K::GroupBox, -1, kStrSizHeadFirst + 8, 6, 108, 228, 28},  // "種別"
    {K::RadioButton, 1284, kStrSizBlank, 12, 120, 34, 12},
    {K::RadioButton, 1225, kStrHolKindFirst, 48, 120, 32, 12},
    {K::RadioButton, 1226, kStrHolKindFirst + 1, 82, 120, 40, 12},
    {K::RadioButton, 1227, kStrHolKindFirst + 2, 124, 120, 36, 12},
    {K::RadioButton, 1228, kStrHolKindFirst + 3, 162, 120, 34, 12},
    {K::RadioButton, 1229, kStrHolKindFirst + 4, 198, 120, 30, 12},
    {K::GroupBox, -1, kStrHolSetSpanGroup, 6, 140, 228, 30},
    {K::CheckBox, kThrough, kStrHolSetThrough, 12, 154, 36, 12},
    {K::Static, -1, kStrHolSetFrom, 56, 156, 24, 10},
    {K::Edit, kFrom, 0, 82, 154, 50, 14},
    {K::Static, -1, kStrHolSetTo, 142, 156, 16, 10},
    {K::Edit, kTo, 0, 160, 154, 50, 14},
    {K::GroupBox, -1, kStrHolSetToolGroup, 6, 174, 140, 30},
    {K::RadioButton, kToolNone, kStrSizBlank, 12, 188, 34, 12},
    {K::RadioButton, kToolGiven, kStrSizSetFixed, 48, 188, 34, 12},
    {K::Edit, kTool, 0, 86, 186, 50, 14},
    {K::GroupBox, -1, kStrSizSetShapeCode, 6, 208, 140, 30, true},
    {K::Edit, 1114, 0, 12, 220, 50, 14, true},
    {K::PushButton, 1038, kStrSizSetRefer, 66, 220, 36, 14, true},
    {K::PushButton, 1037, kStrSizSetMake, 104, 220, 36, 14, true},
    {K::PushButton, kClear, kStrSizClear, 158, 186, 36, 16},
    {K::DefPushButton, kClose, kStrSizSetClose, 198, 186, 36, 16},
};

const DlgTemplate kTemplate{134, kDlgFontPGothic, 9, 240, 210, kStrHolSetCaption, kControls,
                            static_cast<int>(std::size(kControls))};

// Zero means not given and leaves the field empty.
QString Number(int32_t v) { return v ? QString::number(v) : QString(); }

}  // namespace

HoleRowDialog::HoleRowDialog(DDMContext* ctx, int number, QWidget* owner, HoleRowModel::Notify notify)
    : TemplateDialog(kTemplate, owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(ctx, number, std::move(notify)) {
  // The up arrow goes to the previous hole: the range runs from the display
  // count down to 1, which a scroll bar gives with its values inverted.
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kUpDown));
  updown_->setGeometry(ToPixels(84, 6, 8, 14));
  // With no hole displayed the range is still 1..1, never an inverted one.
  updown_->setRange(1, std::max(1, model_.Shown()));
  updown_->setValue(model_.Number());
  // The bar reports an absolute hole number and Step wants a difference: from hole 5 a value of 4
  // gives -1. Unlike clicked and activated, valueChanged is also emitted when code sets the value,
  // so ShowRow must be shut out by showing_.
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!showing_) Step(v - model_.Number());
  });
  colours_ = static_cast<QComboBox*>(Control(kColour));
  FillColourCombo(colours_);
  connect(colours_, &QComboBox::activated, this, [this](int item) { model_.SetColourItem(item); });
  // Qt makes radio buttons with the same parent exclude one another by default. Shape, kind and
  // tool are independent choices, so each set needs its own group.
  GroupRadios(this, {kShapeRound, kShapeSquare, kShapeOdd});
  GroupRadios(this, {kKindIds[0], kKindIds[1], kKindIds[2], kKindIds[3], kKindIds[4], kKindIds[5]});
  GroupRadios(this, {kToolNone, kToolGiven});
  QWidget* close = Control(kClose);
  for (int id : {kNumber, kName, kDb, kFrom, kTo, kTool})
    AskOnFocus(static_cast<QLineEdit*>(Control(id)), close, [this, id] { AskField(id); });
  for (int id : {kSizeX, kSizeY})
    AskOnFocus(static_cast<QLineEdit*>(Control(id)), Control(kClear), [this, id] { AskField(id); });
  // The shape affects no other control, so no refill follows. Kind, through and tool do change
  // other fields or what is enabled, and their handlers end in ShowRow.
  for (uint32_t s = 0; s < std::size(kShapeIds); ++s)
    connect(static_cast<QRadioButton*>(Control(kShapeIds[s])), &QRadioButton::clicked, this,
            [this, s] { model_.SetShape(s); });
  for (uint32_t k = 0; k < std::size(kKindIds); ++k)
    connect(static_cast<QRadioButton*>(Control(kKindIds[k])), &QRadioButton::clicked, this, [this, k] {
      model_.SetKind(k);
      ShowRow();
    });
  connect(static_cast<QCheckBox*>(Control(kThrough)), &QCheckBox::clicked, this, [this](bool ticked) {
    model_.SetThrough(ticked);
    ShowRow();
  });
  connect(static_cast<QRadioButton*>(Control(kToolNone)), &QRadioButton::clicked, this, [this] {
    model_.SetToolGiven(false, 0);
    ShowRow();
  });
  connect(static_cast<QRadioButton*>(Control(kToolGiven)), &QRadioButton::clicked, this, [this] {
    // An empty box reads as 0. The model still remembers that a tool is given, so the field opens
    // for input although no number is stored yet.
    model_.SetToolGiven(true, static_cast<QLineEdit*>(Control(kTool))->text().toInt());
    ShowRow();
  });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] { reject(); });
  // The window stays open while the model refuses to close.
  connect(static_cast<QPushButton*>(close), &QPushButton::clicked, this, [this] {
    if (model_.Close()) done(model_.Modified() ? 1 : 0);
  });
  ShowRow();
  // A field that receives focus opens its value box, so the focus starts on a button.
  close->setFocus();
}

// The base reject() is deliberately not called, since it would end exec(). The window ends through
// done() in the close button's handler.
void HoleRowDialog::reject() {
  model_.Clear();
  ShowRow();
}

void HoleRowDialog::ShowRow() {
  const HoleTblRec* r = model_.Rec();
  if (!r) return;
  // Held until the up-down control has been set below; its valueChanged would otherwise call Step
  // in the middle of the refill.
  showing_ = true;
  auto text = [this](int id, const QString& t) { static_cast<QLineEdit*>(Control(id))->setText(t); };
  auto check = [this](int id) { static_cast<QRadioButton*>(Control(id))->setChecked(true); };
  text(kNumber, QString::number(model_.Number()));
  // The name is a fixed-size Shift-JIS field that may be full without a terminator, so its length
  // is bounded by the field size.
  text(kName, QString::fromStdString(plat::FromSjis(std::string(r->name, strnlen(r->name, sizeof r->name)))));
  text(kDb, Number(r->dbConvNo));
  colours_->setCurrentIndex(LBColorToItem(r->colour, 0));
  text(kSizeX, QString::fromStdString(SizeMm(r->sizeX)));
  text(kSizeY, QString::fromStdString(SizeMm(r->sizeY)));
  // A shape or kind beyond the button tables checks nothing and leaves the group as it was,
  // instead of indexing past the array.
  if (HoleShape(*r) < std::size(kShapeIds)) check(kShapeIds[HoleShape(*r)]);
  if (HoleKind(*r) < std::size(kKindIds)) check(kKindIds[HoleKind(*r)]);
  static_cast<QCheckBox*>(Control(kThrough))->setChecked(model_.ThroughTicked());
  text(kFrom, Number(r->fromLayer));
  text(kTo, Number(r->toLayer));
  // This follows the model's choice and not toolNo, because "given" with number 0 is a valid state
  // while the user is still to enter the tool.
  check(model_.ToolGiven() ? kToolGiven : kToolNone);
  text(kTool, Number(r->toolNo));
  updown_->setValue(model_.Number());
  showing_ = false;
  ShowEnables();
}

// For a kind other than through, the box and both layer fields are off. For a through kind the box
// is on, and the layer fields open when it is unticked.
void HoleRowDialog::ShowEnables() {
  const HoleRowEnables& e = model_.Enables();
  Control(kThrough)->setEnabled(e.through);
  Control(kFrom)->setEnabled(e.span);
  Control(kTo)->setEnabled(e.span);
  Control(kTool)->setEnabled(e.tool);
}

void HoleRowDialog::Step(int delta) {
  // A refused span keeps the hole: the control goes back.
  const int target = std::clamp(model_.Number() + delta, 1, std::max(1, model_.Shown()));
  // At either end the clamp yields the current number, so no move and no span check take place:
  // hole 1 with -1 stays 1. ShowRow runs in every case to put the up-down value back in line with
  // the model.
  if (target != model_.Number()) model_.MoveTo(target);
  ShowRow();
}

void HoleRowDialog::AskField(int id) {
  HoleTblRec* r = model_.Rec();
  if (!r) return;
  switch (id) {
    case kNumber: {
      // Checked before asking, so that the user does not enter a number only to be held back by an
      // unfinished span. MoveTo checks again because Step reaches it directly.
      if (!model_.SpanCheck()) return;
      int32_t v = model_.Number();
      if (QuilletInteger(this, &v, 1, model_.Shown(), 1, 0) != 1) return;
      model_.MoveTo(v);
      break;
    }
    case kName: {
      char buf[16] = {};
      // At most 15 bytes are copied into the zeroed buffer, which leaves the last byte as
      // terminator.
      std::memcpy(buf, r->name, std::min(sizeof buf - 1, strnlen(r->name, sizeof r->name)));
      if (QuilletString(this, buf, 15, 1, 0) != 1) return;
      model_.SetName(buf);
      break;
    }
    case kDb:
    case kTool: {
      // The box starts from 0 and not from the stored number. Entering 0 removes the number, which
      // then shows as an empty field.
      int32_t v = 0;
      if (QuilletInteger(this, &v, 0, 9999, 1, 0) != 1) return;
      if (id == kDb) model_.SetDbNumber(v);
      else model_.SetTool(v);
      break;
    }
    case kSizeX:
    case kSizeY: {
      double v = 0;
      // The lower limit is 0.001, so a size cannot be set back to 0 here; Clear does that.
      if (QuilletFloat(this, &v, 0.001, 9999.0, 1, 0) != 1) return;
      model_.SetSize(id == kSizeX, v);
      break;
    }
    // The from field asks for both layers, since a span is checked as a pair. Giving up at the
    // second box stores neither of them.
    case kFrom: {
      int32_t from = 0, to = 0;
      if (QuilletInteger(this, &from, 0, 9999, 1, 0) != 1) return;
      if (QuilletInteger(this, &to, 0, 9999, 1, 0) != 1) return;
      // The result can be ignored: on refusal the model shows the message itself and ShowRow
      // brings back the stored layers.
      model_.SetSpan(from, to);
      break;
    }
    case kTo: {
      int32_t to = 0;
      if (QuilletInteger(this, &to, 0, 9999, 1, 0) != 1) return;
      model_.SetTo(to);
      break;
    }
    default: return;
  }
  ShowRow();
}

int RunHoleRowDialog(DDMContext* ctx, int number, QWidget* owner, HoleRowModel::Notify notify) {
  HoleRowDialog dlg(ctx, number, owner, std::move(notify));
  // A number that names no row ends here, before any window appears.
  if (!dlg.Model().HasRow()) return 0;
  dlg.exec();
  // The answer comes from the model and not from exec(), so it covers changes to every hole
  // visited during the run.
  return dlg.Model().Modified() ? 1 : 0;
}

}  // namespace zev
