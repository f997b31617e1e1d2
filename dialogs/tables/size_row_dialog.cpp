// The base-size row editor's window.
#include "dialogs/tables/size_row_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <iterator>

#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

using K = DlgKind;

// The First ids are bases: the handlers and ShowRow add the record's value to them, so use 0 to 2
// is 1221 to 1223, shape 0 to 8 is 1195 to 1203 and class 0 to 3 is 1224 to 1227. Shape 4, for
// example, is button 1199. Each run must stay consecutive and in value order.
enum : int {
  kClose = 1, kClear = 1011, kNumber = 1116, kUpDown = 1240, kName = 1115, kDb = 1098, kUseFirst = 1221,
  kOuterX = 1120, kOuterY = 1121, kInnerX = 1112, kInnerY = 1113, kSlit = 1117, kShapeFirst = 1195,
  kClassFirst = 1224, kModeFixed = 1185, kModeAuto = 1186, kModeBlank = 1187, kDCode = 1099, kMarks = 1161,
};

// Controls with id -1 are labels and frames that no code here looks up. kMarks is a Static with an
// id of its own because ShowRow writes the usage marks into it.
constexpr DlgControl kControls[] = {
    {K::Static, -1, kStrSizSetNumber, 6, 8, 58, 10},
    {K::Edit, kNumber, 0, 66, 6, 36, 14},
    {K::Static, -1, kStrSizHeadFirst + 13, 114, 8, 24, 10},  // "名称"
    {K::Edit, kName, 0, 140, 6, 78, 14},
    {K::Static, -1, kStrSizSetDb, 226, 8, 30, 10},
    {K::Edit, kDb, 0, 258, 6, 36, 14},
    {K::GroupBox, -1, kStrSizHeadFirst + 7, 6, 24, 150, 30},  // "使途"
    {K::RadioButton, 1221, kStrSizUseFirst, 12, 36, 40, 12},
    {K::RadioButton, 1222, kStrSizUseFirst + 1, 56, 36, 46, 12},
    {K::RadioButton, 1223, kStrSizUseFirst + 2, 106, 36, 44, 12},
    {K::GroupBox, -1, kStrSizHeadFirst + 10, 162, 24, 132, 30},  // "設定状況"
    {K::Static, kMarks, 0, 168, 36, 120, 12},
    {K::Static, -1, kStrSizHeadFirst + 1, 6, 62, 32, 10},  // "外径 X"
    {K::Edit, kOuterX, 0, 40, 60, 50, 14},
    {K::Static, -1, kStrSizHeadFirst + 2, 100, 62, 32, 10},
    {K::Edit, kOuterY, 0, 134, 60, 50, 14},
    {K::Static, -1, kStrSizHeadFirst + 3, 6, 80, 32, 10},
    {K::Edit, kInnerX, 0, 40, 78, 50, 14},
    {K::Static, -1, kStrSizHeadFirst + 4, 100, 80, 32, 10},
    {K::Edit, kInnerY, 0, 134, 78, 50, 14},
    {K::Static, -1, kStrSizSetSlit, 6, 98, 40, 10},
    {K::Edit, kSlit, 0, 48, 96, 42, 14},
    {K::Static, -1, kStrSizSetSlitNote, 94, 98, 80, 10},
    {K::GroupBox, -1, kStrSizHeadFirst + 6, 6, 114, 288, 44},  // "形状"
    {K::RadioButton, 1195, kStrSizShapeFirst, 12, 126, 30, 12},
    {K::RadioButton, 1196, kStrSizShapeFirst + 1, 46, 126, 30, 12},
    {K::RadioButton, 1197, kStrSizShapeFirst + 2, 80, 126, 56, 12},
    {K::RadioButton, 1198, kStrSizShapeFirst + 3, 140, 126, 56, 12},
    {K::RadioButton, 1203, kStrSizShapeFirst + 8, 200, 126, 40, 12, true},
    {K::RadioButton, 1199, kStrSizShapeButtonThermal, 12, 140, 66, 12},
    {K::RadioButton, 1200, kStrSizShapeButtonThermal + 1, 82, 140, 66, 12},
    {K::RadioButton, 1201, kStrSizShapeButtonThermal + 2, 152, 140, 66, 12},
    {K::RadioButton, 1202, kStrSizShapeButtonThermal + 3, 222, 140, 66, 12},
    {K::GroupBox, -1, kStrSizHeadFirst + 8, 6, 162, 150, 30},  // "種別"
    {K::RadioButton, 1224, kStrSizBlank, 12, 174, 34, 12},
    {K::RadioButton, 1225, kStrSizClassFirst, 48, 174, 34, 12},
    {K::RadioButton, 1226, kStrSizClassFirst + 1, 84, 174, 34, 12},
    {K::RadioButton, 1227, kStrSizClassFirst + 2, 120, 174, 34, 12},
    {K::GroupBox, -1, kStrSizDCodeGroup, 162, 162, 132, 46},
    {K::RadioButton, kModeFixed, kStrSizSetFixed, 168, 174, 38, 12},
    {K::RadioButton, kModeAuto, kStrSizAuto, 208, 174, 38, 12},
    {K::RadioButton, kModeBlank, kStrSizBlank, 248, 174, 40, 12},
    {K::Edit, kDCode, 0, 168, 188, 50, 14},
    {K::GroupBox, -1, kStrSizSetShapeCode, 6, 196, 150, 30, true},
    {K::Edit, 1114, 0, 12, 208, 60, 14, true},
    {K::PushButton, 1038, kStrSizSetRefer, 76, 208, 36, 14, true},
    {K::PushButton, 1037, kStrSizSetMake, 114, 208, 36, 14, true},
    {K::PushButton, kClear, kStrSizClear, 174, 214, 54, 16},
    {K::DefPushButton, kClose, kStrSizSetClose, 240, 214, 54, 16},
};

const DlgTemplate kTemplate{140, kDlgFontPGothic, 9, 300, 236, kStrSizSetCaption, kControls,
                            static_cast<int>(std::size(kControls))};

QString Mm(int32_t v) { return QString::fromStdString(SizeMm(v)); }

// Event filter behind AskOnFocus. The edit is its QObject parent, so Qt deletes the filter
// together with the edit and nobody has to keep a pointer to it.
class FocusAsk : public QObject {
 public:
  FocusAsk(QLineEdit* edit, QWidget* button, std::function<void()> ask)
      : QObject(edit), button_(button), ask_(std::move(ask)) {
    edit->installEventFilter(this);
  }
  // Moves the focus on before the question is asked, so that the edit does not hold it while a
  // value box is open and does not ask again when the window gets the focus back. Returning false
  // lets the edit still handle its own event.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      button_->setFocus();
      // The zero timer defers ask until the event loop runs again, when the nested focus change is
      // finished. With this as context the call is dropped if the edit, and so the filter, is
      // destroyed first.
      QTimer::singleShot(0, this, [this] { ask_(); });
    }
    return false;
  }

 private:
  QWidget* button_;
  std::function<void()> ask_;
};

}  // namespace

// Finds each button by its object name, the decimal id, among the direct children. An id without a
// radio button is skipped. The group belongs to the dialog, and a QButtonGroup is exclusive by
// default.
void GroupRadios(QWidget* dialog, std::initializer_list<int> ids) {
  auto* group = new QButtonGroup(dialog);
  for (int id : ids)
    if (auto* b = dialog->findChild<QRadioButton*>(QString::number(id), Qt::FindDirectChildrenOnly)) group->addButton(b);
}

// Does nothing when either widget is null. The new object is not leaked: its constructor makes
// edit the parent.
void AskOnFocus(QLineEdit* edit, QWidget* button, std::function<void()> ask) {
  if (edit && button) new FocusAsk(edit, button, std::move(ask));
}

// The model is built first and has already read the row, so the body just wires controls to it and
// shows the result. Nearly every handler has the same shape: change the model, then ShowRow and
// ShowEnables, because one setter can alter other fields too.
SizeRowDialog::SizeRowDialog(DDMContext* ctx, int row, QWidget* owner, SizeRowModel::Notify notify)
    : TemplateDialog(kTemplate, owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(ctx, row, std::move(notify)) {
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kUpDown));
  updown_->setGeometry(ToPixels(104, 6, 8, 14));
  // Range before value, since a scroll bar clamps its value to the present range. The max keeps
  // the range valid when the table has no rows. Both calls come before connect, so they do not
  // reach the handler.
  updown_->setRange(1, std::max(1, model_.Count()));
  updown_->setValue(model_.Row());
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    // ShowRow sets this control itself; without the guard that would come back here as a move
    // asked for by the user.
    if (showing_) return;
    model_.MoveTo(v);  // stays on an invalid row; ShowRow puts the control back
    ShowRow();
    ShowEnables();
  });
  GroupRadios(this, {1221, 1222, 1223});
  GroupRadios(this, {1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203});
  GroupRadios(this, {1224, 1225, 1226, 1227});
  GroupRadios(this, {kModeFixed, kModeAuto, kModeBlank});
  // "閉じる" also serves as the place where the focus goes when one of the value fields is entered.
  QWidget* close = Control(kClose);
  for (int id : {kNumber, kName, kDb, kOuterX, kOuterY, kInnerX, kInnerY, kSlit, kDCode})
    AskOnFocus(static_cast<QLineEdit*>(Control(id)), close, [this, id] { AskField(id); });
  connect(static_cast<QPushButton*>(close), &QPushButton::clicked, this, [this] { CloseClicked(); });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] {
    model_.Clear();
    ShowRow();
    ShowEnables();
  });
  // The handlers hang on clicked, which setChecked does not emit, so ShowRow can check buttons
  // without starting them. A new use can change shape and class as well, hence the full redraw.
  for (int u = 0; u < 3; ++u)
    connect(static_cast<QRadioButton*>(Control(kUseFirst + u)), &QRadioButton::clicked, this, [this, u] {
      model_.SetUse(static_cast<uint32_t>(u));
      ShowRow();
      ShowEnables();
    });
  // No redraw here: SetShape touches nothing but the shape, the clicked button is already checked,
  // and no enable flag depends on the shape.
  for (int s = 0; s <= 8; ++s)
    connect(static_cast<QRadioButton*>(Control(kShapeFirst + s)), &QRadioButton::clicked, this,
            [this, s] { model_.SetShape(static_cast<uint16_t>(s)); });
  // Leaving the thermal class can replace the shape and switches the thermal shape buttons, so
  // both have to be shown again.
  for (int c = 0; c < 4; ++c)
    connect(static_cast<QRadioButton*>(Control(kClassFirst + c)), &QRadioButton::clicked, this, [this, c] {
      model_.SetClass(static_cast<uint32_t>(c));
      ShowRow();
      ShowEnables();
    });
  const std::pair<int, DCodeMode> modes[] = {
      {kModeFixed, DCodeMode::Fixed}, {kModeAuto, DCodeMode::Automatic}, {kModeBlank, DCodeMode::Blank}};
  // mode = mode makes a real variable for the lambda; before C++20 a structured binding cannot be
  // captured by its plain name.
  for (auto [id, mode] : modes)
    connect(static_cast<QRadioButton*>(Control(id)), &QRadioButton::clicked, this, [this, mode = mode] {
      model_.SetDCodeMode(mode);
      ShowRow();
      ShowEnables();
    });
  ShowRow();
  ShowEnables();
  // Keeps the window from opening with the focus in an edit, which would at once bring up that
  // edit's value box.
  close->setFocus();
}

// Copies the model's row into the controls and changes nothing in the model. Without a row it
// leaves the controls as they are.
void SizeRowDialog::ShowRow() {
  const TszTblRec* r = model_.Rec();
  if (!r) return;
  showing_ = true;
  auto text = [this](int id, const QString& t) { static_cast<QLineEdit*>(Control(id))->setText(t); };
  auto check = [this](int id) { static_cast<QRadioButton*>(Control(id))->setChecked(true); };
  text(kNumber, QString::number(model_.Row()));
  // The name may fill its array without a terminating zero, so strnlen bounds it before the
  // conversion from Shift-JIS.
  text(kName, QString::fromStdString(plat::FromSjis(std::string(r->name, strnlen(r->name, sizeof r->name)))));
  text(kDb, r->dbConvNo ? QString::number(r->dbConvNo) : QString());
  static_cast<QLabel*>(Control(kMarks))->setText(QString::fromStdString(model_.Marks()));
  // A stored use above 2 is shown as 2, and below a class above 3 as 3, so that the id stays
  // inside its group. The record keeps its value.
  check(kUseFirst + static_cast<int>(std::min(SizeUse(*r), 2u)));
  text(kOuterX, Mm(r->outX));
  text(kOuterY, Mm(r->outY));
  text(kInnerX, Mm(r->inX));
  text(kInnerY, Mm(r->inY));
  text(kSlit, Mm(r->slit));
  if (r->shape <= 8) check(kShapeFirst + r->shape);
  check(kClassFirst + static_cast<int>(std::min(SizeClass(*r), 3u)));
  check(model_.Mode() == DCodeMode::Fixed ? kModeFixed : model_.Mode() == DCodeMode::Automatic ? kModeAuto : kModeBlank);
  // 0 stands for no number and leaves the box empty. An automatic code is shown without its sign:
  // -25 appears as 25.
  text(kDCode, model_.ShownDCode() ? QString::number(model_.ShownDCode()) : QString());
  updown_->setValue(model_.Row());
  showing_ = false;
}

// Sets just the controls whose state the model varies. Outer X, the slit and the third use button
// have no flag and stay as the template made them; for the slit, AskRange decides whether it may
// be asked.
void SizeRowDialog::ShowEnables() {
  const SizeRowEnables& e = model_.Enables();
  Control(kUseFirst)->setEnabled(e.useLine);
  Control(kUseFirst + 1)->setEnabled(e.useFlash);
  Control(kOuterY)->setEnabled(e.outerY);
  Control(kInnerX)->setEnabled(e.innerX);
  Control(kInnerY)->setEnabled(e.innerY);
  for (int s = 0; s <= 8; ++s) Control(kShapeFirst + s)->setEnabled(e.shape[s]);
  for (int c = 0; c < 4; ++c) Control(kClassFirst + c)->setEnabled(e.cls[c]);
  Control(kDCode)->setEnabled(e.dCode);
}

// Asks for one value and hands it to the model's setter. Any result other than 1 from the value
// box leaves the row untouched. The enable flags do not depend on these fields, so ShowRow is
// enough at the end, except after a move to another row.
void SizeRowDialog::AskField(int id) {
  const TszTblRec* r = model_.Rec();
  if (!r) return;
  auto field = [](int control) {
    switch (control) {
      case kOuterX: return SizeField::OuterX;
      case kOuterY: return SizeField::OuterY;
      case kInnerX: return SizeField::InnerX;
      case kInnerY: return SizeField::InnerY;
      // Stands for kSlit; the lambda is called for the five size ids alone.
      default: return SizeField::Slit;
    }
  };
  switch (id) {
    case kNumber: {
      // Checked before the box opens, so that the user is not asked for a row number when the
      // present row cannot be left. MoveTo checks again.
      if (!model_.Validate(true, true)) return;
      int32_t v = model_.Row();
      if (QuilletInteger(this, &v, 1, model_.Count(), 1, 0) != 1) return;
      if (model_.MoveTo(v)) {
        ShowRow();
        ShowEnables();
      }
      return;
    }
    case kName: {
      char buf[16] = {};
      // At most 15 bytes go into the zeroed buffer, so it stays terminated even when the stored
      // name is not.
      std::memcpy(buf, r->name, std::min(sizeof buf - 1, strnlen(r->name, sizeof r->name)));
      if (QuilletString(this, buf, 15, 1, 0) != 1) return;
      model_.SetName(buf);
      break;
    }
    case kDb: {
      // The box starts from 0, not from the stored number. 0 is a legal answer and means no
      // number; ShowRow then empties the field.
      int32_t v = 0;
      if (QuilletInteger(this, &v, 0, 9999, 1, 0) != 1) return;
      model_.SetDbNumber(v);
      break;
    }
    case kDCode: {
      int32_t v = 0;
      // The same limits as in SetDCode, which ignores anything outside them. ShowEnables leaves
      // this field enabled in mode fixed alone.
      if (QuilletInteger(this, &v, 10, 9999, 1, 0) != 1) return;
      model_.SetDCode(v);
      break;
    }
    case kOuterX:
    case kOuterY:
    case kInnerX:
    case kInnerY:
    case kSlit: {
      const auto range = model_.AskRange(field(id));
      // No range means the size may not be asked now; where a notice is due, AskRange has already
      // shown it.
      if (!range) return;
      double v = 0;
      if (QuilletFloat(this, &v, range->min, range->max, 1, 0) != 1) return;
      model_.SetSize(field(id), v);
      break;
    }
    default: return;
  }
  ShowRow();
}

void SizeRowDialog::CloseClicked() {
  // When Close finds a fault the window stays open with the row as it is.
  if (model_.Close()) done(model_.Modified() ? 1 : 0);
}

// The answer comes from the model's modified flag, not from exec. A row number without a record
// gives 0 and no window opens.
int RunSizeRowDialog(DDMContext* ctx, int row, QWidget* owner, SizeRowModel::Notify notify) {
  SizeRowDialog dlg(ctx, row, owner, std::move(notify));
  if (!dlg.Model().HasRow()) return 0;
  dlg.exec();
  return dlg.Model().Modified() ? 1 : 0;
}

}  // namespace zev
