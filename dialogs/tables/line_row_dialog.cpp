// The line-family row editors' window.
#include "dialogs/tables/line_row_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cstdio>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/tables/colour_combo_widget.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/dc_painter.h"
#include "platform/sjis.h"

namespace zev {
namespace {

using K = DlgKind;

// Template control ids, used both to build the controls and to find them again through
// Control(id). kDashFirst starts a run of three ids (1109 to 1111) and kModeFirst a run of four
// (1188 to 1191), so an index can be added to or subtracted from them. kUpDown is not in the
// template: the constructor creates that scroll bar itself.
enum : int {
  kClose = 1, kNumber = 1092, kUpDown = 1240, kSizeNo = 1163, kSizeWidth = 1171, kSizeShape = 1152,
  kSolid = 1224, kNegative = 1225, kDashed = 1226, kDashFirst = 1109, kSizeList = 1173, kTake = 1676,
  kModeFirst = 1188, kPriority = 1845, kDrc = 1067, kSwDisplay = 1083, kSwRewrite = 1084, kSwSearch = 1085,
  kClear = 1011, kColour = 1089, kName = 1115, kScale = 1245, kGap = 1246, kHeight = 1244,
};

// The header ids 1243 to 1146 are the Static controls placed above the list in ControlsOf. The row
// callback in the constructor must give its five texts in this column order.
constexpr LBColumn kLineSizeColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},     {10, 'R', 1142, kLbCellNormal, 0}, {10, 'R', 1144, kLbCellNormal, 0},
    {11, 'C', 1145, kLbCellNormal, 0}, {7, 'L', 1146, kLbCellNormal, 0},  {0, 0, 0, 0, 0},
};

// Group captions of each kind: number, width label, parameters.
struct KindTexts {
  int number, width, params;
};
// Indexed by the value of LineKind, so the entries must stay in the order Line, Plane, Text.
constexpr KindTexts kTexts[] = {
    {kStrLinSetNumber, kStrLinHeadWidth, kStrLinSetParamGroup},
    {kStrPlnSetNumber, kStrPlnSetWidth, kStrPlnSetParamGroup},
    {kStrTxtSetNumber, kStrTxtSetWidth, kStrTxtSetParamGroup},
};

// A kind's list keeps many controls it has no use for, with the trailing flag set. ShowRow relies
// on this: it dereferences the priority, DRC and switch boxes without a null check, so they must
// be present for every kind. Controls held by one kind alone, such as 1259, need a check or a test
// of the kind.
std::vector<DlgControl> ControlsOf(LineKind kind) {
  const KindTexts& t = kTexts[static_cast<int>(kind)];
  const bool line = kind == LineKind::Line, plane = kind == LineKind::Plane, text = kind == LineKind::Text;
  std::vector<DlgControl> c = {
      {K::GroupBox, -1, t.number, 6, 4, 110, 30},
      {K::ComboBox, kNumber, 0, 12, 16, 70, 14},
      {K::RadioButton, 1204, kStrLinSetAll, 12, 40, 30, 10, true},
      {K::RadioButton, 1205, kStrLinSetUsed, 44, 40, 30, 10, true},
      {K::RadioButton, 1206, kStrLinSetUnused, 76, 40, 30, 10, true},
      {K::GroupBox, -1, kStrLinSetBase, 122, 4, 186, 50},
      {K::Static, -1, kStrSizSetNumber, 128, 16, 62, 10},
      {K::Static, kSizeNo, 0, 194, 16, 60, 10},
      {K::Static, -1, t.width, 128, 27, 62, 10},
      {K::Static, kSizeWidth, 0, 194, 27, 60, 10},
      {K::Static, -1, kStrSizHeadFirst + 6, 128, 38, 62, 10},  // "形状"
      {K::Static, kSizeShape, 0, 194, 38, 80, 10},
      {K::GroupBox, -1, kStrSizHeadFirst + 8, 6, 38, 110, 28, !line},  // "種別"
      {K::RadioButton, kSolid, plane ? kStrLinKindPositive : kStrLinSetSolid, 12, 50, 34, 12, !line},
      {K::RadioButton, kNegative, kStrLinKindNegative, 48, 50, 30, 12, true},
      {K::RadioButton, kDashed, kStrLinKindDashed, 80, 50, 34, 12, !line},
      {K::GroupBox, -1, kStrLinSetSizeGroup, 6, 88, 302, 112},
      {K::Static, 1243, kStrLinHeadBase, 12, 100, 20, 10},
      {K::Static, 1142, kStrLinSetOuterX, 32, 100, 20, 10},
      {K::Static, 1144, kStrLinSetOuterY, 52, 100, 20, 10},
      {K::Static, 1145, kStrSizHeadFirst + 6, 72, 100, 20, 10},
      {K::Static, 1146, kStrSizHeadFirst + 7, 92, 100, 20, 10},
      {K::ListBox, kSizeList, 0, 12, 112, 290, 84},
      {K::PushButton, kTake, kStrLinSetTake, 270, 204, 38, 16},
      {K::GroupBox, -1, kStrLinHeadDisplay, 6, 222, 200, 28, plane},
      {K::GroupBox, -1, kStrLinSetPriorityGroup, 212, 222, 96, 28},
      {K::CheckBox, kPriority, kStrLinSetPriority, 220, 234, 40, 12},
      {K::GroupBox, -1, kStrLinSetSwitchGroup, 6, 300, 200, 20, true},
      {K::CheckBox, kDrc, kStrLinSetDrc, 12, 306, 40, 10, true},
      {K::CheckBox, kSwDisplay, kStrLinSetSwDisplay, 52, 306, 40, 10, true},
      {K::CheckBox, kSwRewrite, kStrLinSetSwRewrite, 92, 306, 40, 10, true},
      {K::CheckBox, kSwSearch, kStrLinSetSwSearch, 132, 306, 40, 10, true},
      {K::PushButton, kClear, kStrSizClear, 176, 290, 40, 16, true},
      {K::GroupBox, -1, t.params, 6, 254, 302, 30},
      {K::Static, -1, kStrLinSetColour, 12, 268, 30, 10},
      {K::ComboBox, kColour, 0, 44, 266, 80, 14},
      {K::Static, -1, kStrSizHeadFirst + 13, 132, 268, 24, 10},  // "名称"
      {K::Edit, kName, 0, 158, 266, 100, 14},
      {K::DefPushButton, kClose, kStrSizSetClose, 254, 290, 54, 16},
  };
  // The button's offset from kModeFirst is the mode number, and its caption depends on the kind:
  // mode 1 is "thin" for a plane but "fill" for lines and texts. A plane has a fifth mode, 4,
  // whose id 1563 lies outside the run. Its x of 164 continues the spacing, 12 + 38 * 4.
  if (plane) {
    const int modes[] = {kStrLinDefault, kStrLinModeThin, kStrLinModeFill, kStrPlnModeInner};
    for (int m = 0; m < 4; ++m) c.push_back({K::RadioButton, kModeFirst + m, modes[m], 12 + 38 * m, 234, 36, 12, true});
    c.push_back({K::RadioButton, 1563, kStrLinModeOutline, 164, 234, 36, 12, true});
  } else {
    c.push_back({K::RadioButton, kModeFirst, kStrLinDefault, 12, 234, 56, 12});
    c.push_back({K::RadioButton, kModeFirst + 1, kStrLinModeFill, 70, 234, 36, 12});
    c.push_back({K::RadioButton, kModeFirst + 2, kStrLinModeThin, 108, 234, 44, 12});
    c.push_back({K::RadioButton, kModeFirst + 3, kStrLinModeOutline, 154, 234, 40, 12});
  }
  // Line and plane have three dash edits at x 48, 148 and 248. The index i is also the dash index
  // that ShowRow reads and that AskField recovers as id - kDashFirst. A text has its width scale
  // and gap in the same strip instead.
  if (!text) {
    const int labels[] = {kStrLinSetDashLength, kStrLinSetDashGap, kStrLinSetSingle};
    for (int i = 0; i < 3; ++i) {
      c.push_back({K::Static, -1, labels[i], 6 + 100 * i, 72, 40, 10, plane});
      c.push_back({K::Edit, kDashFirst + i, 0, 48 + 100 * i, 70, 48, 14, plane});
    }
  } else {
    c.push_back({K::Static, -1, kStrLinHeadScale, 6, 72, 40, 10});
    c.push_back({K::Edit, kScale, 0, 48, 70, 48, 14});
    c.push_back({K::Static, -1, kStrTxtSetGap, 106, 72, 40, 10});
    c.push_back({K::Edit, kGap, 0, 148, 70, 48, 14});
    c.push_back({K::Static, -1, kStrTxtSetHeight, 6, 300, 30, 10, true});
    c.push_back({K::Edit, kHeight, 0, 40, 300, 40, 14, true});
    c.push_back({K::Static, 1112, kStrTxtSetFont, 90, 300, 30, 10, true});
    c.push_back({K::CheckBox, 1259, kStrTxtSetItalic, 206, 70, 40, 12});
    c.push_back({K::GroupBox, -1, kStrTxtSetPlacement, 130, 300, 60, 20, true});
    for (int id = 1248; id <= 1256; ++id) c.push_back({K::RadioButton, id, 0, 130, 300, 8, 8, true});
  }
  return c;
}

// Built once, on the first call. The templates point into the vectors' storage, so controls must
// be declared first and must not be changed afterwards. Both arrays follow the order of LineKind.
const DlgTemplate& TemplateOf(LineKind kind) {
  static const std::vector<DlgControl> controls[] = {ControlsOf(LineKind::Line), ControlsOf(LineKind::Plane),
                                                     ControlsOf(LineKind::Text)};
  static const DlgTemplate templates[] = {
      {138, kDlgFontPGothic, 9, 314, 312, kStrLinCaptionFirst + 1, controls[0].data(), int(controls[0].size())},
      {144, kDlgFontPGothic, 9, 314, 312, kStrLinCaptionFirst + 3, controls[1].data(), int(controls[1].size())},
      {146, kDlgFontPGothic, 9, 314, 312, kStrLinCaptionFirst + 5, controls[2].data(), int(controls[2].size())},
  };
  return templates[static_cast<int>(kind)];
}

std::string Fixed(const char* format, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

// Fills the template's controls, connects them to the model and shows the starting row last.
// Handlers pass the user's change to the model, and call ShowRow where the change can alter other
// fields too. The name, dash, scale and gap edits go through AskField instead of being typed into
// directly.
LineRowDialog::LineRowDialog(DDMContext* ctx, LineKind kind, int row, QWidget* owner, LineRowModel::Notify notify,
                             LineRowModel::Repaint repaint)
    : TemplateDialog(TemplateOf(kind), owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(ctx, kind, row, std::move(notify), std::move(repaint)) {
  numbers_ = static_cast<QComboBox*>(Control(kNumber));
  for (int n = 1; n <= model_.Rows().Shown(); ++n) numbers_->addItem(QString::number(n));
  // Combo index 0 is row 1. The activated signal comes from the user's choice and not from
  // setCurrentIndex, so ShowRow can set the combo without coming back here.
  connect(numbers_, &QComboBox::activated, this, [this](int index) {
    if (model_.MoveTo(index + 1)) ShowRow();
  });
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kUpDown));
  updown_->setGeometry(ToPixels(84, 16, 8, 14));
  // Set before valueChanged is connected, because raising the minimum to 1 moves the bar off its
  // initial 0 and would already call the handler. The lower bound of 1 keeps the range valid when
  // no row is shown.
  updown_->setRange(1, std::max(1, model_.Rows().Shown()));
  // Unlike the combo's signal, valueChanged is also sent when ShowRow sets the bar, and showing_
  // stops that from starting another move. ShowRow runs whatever MoveTo returns, so the bar goes
  // back to the model's row if the move did not happen.
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    if (showing_) return;
    model_.MoveTo(v);
    ShowRow();
  });

  // The list holds no texts of its own: an index leads through sizeNumbers_ to a size number, and
  // the size is looked up by that number. A size that is not found gives an empty row.
  sizes_ = ZevColumnList::ReplaceControl(this, kSizeList, kLineSizeColumns, [this](int index) {
    const int n = index < int(sizeNumbers_.size()) ? sizeNumbers_[index] : 0;
    const TszTblRec* r = SizeOfNumber(model_.Sizes(), n);
    if (!r) return LbRow{};
    return LbRow{LbTexts({std::to_string(n), SizeMm(r->outX), SizeMm(r->outY), LineShapeName(r->shape),
                          SizeUseName(SizeUse(*r))}),
                 0};
  });
  sizes_->setSelectionMode(QAbstractItemView::SingleSelection);
  sizes_->LayoutHeaders();
  connect(sizes_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { EditSize(sizes_->row(item)); });
  connect(static_cast<QPushButton*>(Control(kTake)), &QPushButton::clicked, this, [this] { TakeClicked(); });

  colours_ = static_cast<QComboBox*>(Control(kColour));
  FillColourCombo(colours_);
  connect(colours_, &QComboBox::activated, this, [this](int item) { model_.SetColourItem(item); });

  // The values 0 and 2 are the kind bits that ShowRow reads back as solid and dashed. ShowRow must
  // follow, since whether the dash edits are enabled is decided anew there.
  if (kind == LineKind::Line) {
    connect(static_cast<QRadioButton*>(Control(kSolid)), &QRadioButton::clicked, this, [this] {
      model_.SetKindBits(0);
      ShowRow();
    });
    connect(static_cast<QRadioButton*>(Control(kDashed)), &QRadioButton::clicked, this, [this] {
      model_.SetKindBits(2);
      ShowRow();
    });
  }
  if (kind != LineKind::Plane)
    for (int m = 0; m < 4; ++m)
      connect(static_cast<QRadioButton*>(Control(kModeFirst + m)), &QRadioButton::clicked, this,
              [this, m] { model_.SetMode(static_cast<uint16_t>(m)); });
  connect(static_cast<QCheckBox*>(Control(kPriority)), &QCheckBox::clicked, this,
          [this](bool on) { model_.SetPriority(on); });
  // SetSwitches takes all four states together, so a click on one box reads the others as well.
  for (int id : {kDrc, kSwDisplay, kSwRewrite, kSwSearch})
    connect(static_cast<QCheckBox*>(Control(id)), &QCheckBox::clicked, this, [this] {
      auto on = [this](int c) { return static_cast<QCheckBox*>(Control(c))->isChecked(); };
      model_.SetSwitches(on(kDrc), on(kSwDisplay), on(kSwRewrite), on(kSwSearch));
    });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] {
    if (model_.Clear()) ShowRow();
  });
  // Disabled boxes still show the row's stored values, which ShowRow sets.
  Control(kDrc)->setEnabled(false);
  for (int id : {kSwDisplay, kSwRewrite, kSwSearch, kClear}) Control(id)->setEnabled(false);
  if (QWidget* italic = Control(1259)) italic->setEnabled(false);

  // Qt treats radio buttons with the same parent as one exclusive set, so without separate groups
  // checking a mode could clear the kind.
  GroupRadios(this, {1204, 1205, 1206});
  GroupRadios(this, {kSolid, kNegative, kDashed});
  GroupRadios(this, {kModeFirst, kModeFirst + 1, kModeFirst + 2, kModeFirst + 3, 1563});
  GroupRadios(this, {1248, 1249, 1250, 1251, 1252, 1253, 1254, 1255, 1256});
  QWidget* close = Control(kClose);
  std::vector<int> asks = {kName};
  // Id lists differ by kind because the Text template has no dash edits and the other two have no
  // scale or gap edit.
  if (kind == LineKind::Line) asks.insert(asks.end(), {kDashFirst, kDashFirst + 1, kDashFirst + 2});
  if (kind == LineKind::Text) asks.insert(asks.end(), {kScale, kGap});
  for (int id : asks) AskOnFocus(static_cast<QLineEdit*>(Control(id)), close, [this, id] { AskField(id); });
  connect(static_cast<QPushButton*>(close), &QPushButton::clicked, this, [this] { done(model_.Modified() ? 1 : 0); });

  FillSizes();
  ShowRow();
  // Keeps the starting focus off the edits handed to AskOnFocus, so that opening the window does
  // not begin with a question.
  close->setFocus();
}

// The numbers are replaced before the count is set, because the row callback reads sizeNumbers_
// for the rows being counted.
void LineRowDialog::FillSizes() {
  sizeNumbers_ = model_.SizeList();
  sizes_->SetCount(static_cast<int>(sizeNumbers_.size()));
}

// Copies the model's current row into the controls; an invalid row leaves them as they are.
// showing_ is needed for the scroll bar alone, as the other handlers listen to clicked or
// activated, which setting a control from code does not send. Do not return between setting and
// clearing it, or the bar would stop responding.
void LineRowDialog::ShowRow() {
  const LineRows& rows = model_.Rows();
  const int k = model_.Row();
  if (!rows.Valid(k)) return;
  showing_ = true;
  auto label = [this](int id, const std::string& t) { static_cast<QLabel*>(Control(id))->setText(QString::fromStdString(t)); };
  numbers_->setCurrentIndex(k - 1);
  updown_->setValue(k);
  // The row stores its base size as a number. When the size table has no such number, the three
  // labels are blanked so that the previous row's values do not remain.
  const TszTblRec* size = SizeOfNumber(model_.Sizes(), rows.Base(k));
  label(kSizeNo, size ? std::to_string(size->number) + " " : "");
  label(kSizeWidth, size ? Fixed("%.3f ", size->outX / kUnitsPerMm) : "");
  label(kSizeShape, size ? LineShapeName(size->shape) : "");
  const uint32_t type = rows.Type(k);
  static_cast<QCheckBox*>(Control(kPriority))->setChecked(type & kLineTypePriority);
  if (model_.Kind() == LineKind::Line) {
    // Kind bits 2 mean dashed and 1 negative; anything else shows as solid.
    const int kindId = LineKindBits(type) == 2 ? kDashed : LineKindBits(type) == 1 ? kNegative : kSolid;
    static_cast<QRadioButton*>(Control(kindId))->setChecked(true);
    Control(kDashed)->setEnabled(model_.DashedAllowed());
    for (int i = 0; i < 3; ++i) {
      auto* e = static_cast<QLineEdit*>(Control(kDashFirst + i));
      e->setText(QString::fromStdString(Fixed("%.4f ", rows.Dash(k, i) / kUnitsPerMm)));
      e->setEnabled(model_.DashEditable());
    }
  }
  if (model_.Kind() == LineKind::Text) {
    // The scale is stored in hundred-thousandths: 150000 is shown as "1.500 ".
    static_cast<QLineEdit*>(Control(kScale))->setText(QString::fromStdString(Fixed("%.3f ", rows.WidthScale(k) / 100000.0)));
    static_cast<QLineEdit*>(Control(kGap))->setText(QString::number(rows.Gap(k)) + " ");
  }
  colours_->setCurrentIndex(LBColorToItem(rows.Colour(k), 0));
  // Names are kept in Shift-JIS and converted to UTF-8 for Qt.
  static_cast<QLineEdit*>(Control(kName))->setText(QString::fromStdString(plat::FromSjis(rows.Name(k))));
  static_cast<QCheckBox*>(Control(kDrc))->setChecked(type & kLineTypeDrc);
  // Bit 0 is display, bit 1 rewrite and bit 2 search, so a value of 5 checks display and search.
  // The DRC box comes from the type word instead.
  const uint32_t sw = rows.Switches(k);
  static_cast<QCheckBox*>(Control(kSwDisplay))->setChecked(sw & 1u);
  static_cast<QCheckBox*>(Control(kSwRewrite))->setChecked(sw & 2u);
  static_cast<QCheckBox*>(Control(kSwSearch))->setChecked(sw & 4u);
  const int mode = rows.Mode(k);
  // Mode 4 has its own button for planes alone. For other kinds a mode above 3 is shown on the
  // fourth button, so mode 4 checks id 1191.
  const int modeId = model_.Kind() == LineKind::Plane && mode == 4 ? 1563 : kModeFirst + std::min(mode, 3);
  if (auto* r = qobject_cast<QRadioButton*>(Control(modeId))) r->setChecked(true);
  showing_ = false;
}

// Asks for one field's new value and hands it to the model. A result other than 1 leaves the row
// unchanged, and an accepted value is shown by the common ShowRow at the end, which displays what
// the model holds rather than what was entered.
void LineRowDialog::AskField(int id) {
  const int k = model_.Row();
  if (id == kName) {
    char buf[16] = {};
    const std::string name = model_.Rows().Name(k);
    // At most 15 bytes are copied into the zeroed 16, so the text stays terminated; a 20-byte name
    // arrives cut to 15. The bytes go in as stored, without conversion to UTF-8.
    std::memcpy(buf, name.data(), std::min(name.size(), sizeof buf - 1));
    if (QuilletString(this, buf, 15, 1, 0) != 1) return;
    model_.SetName(buf);
  } else if (id >= kDashFirst && id <= kDashFirst + 2) {
    if (!model_.DashEditable()) return;
    double v = 0;
    if (QuilletFloat(this, &v, 0, 99, 1, 0) != 1) return;
    model_.SetDash(id - kDashFirst, v);
  } else if (id == kScale) {
    double v = 0;
    // The limits are in the factor ShowRow displays, not in the stored hundred-thousandths.
    if (QuilletFloat(this, &v, 0.1, 5, 1, 0) != 1) return;
    model_.SetWidthScale(v);
  } else if (id == kGap) {
    int32_t v = 0;
    if (QuilletInteger(this, &v, 1, 32, 1, 0) != 1) return;
    model_.SetGap(v);
  } else {
    return;
  }
  ShowRow();
}

void LineRowDialog::TakeClicked() {
  const int index = sizes_->currentRow();
  // A list can keep a current row after its selection is cleared, as EditSize does, so both are
  // checked. With nothing selected, Take receives 0.
  const bool selected = index >= 0 && sizes_->item(index)->isSelected();
  if (model_.Take(selected && index < int(sizeNumbers_.size()) ? sizeNumbers_[index] : 0)) ShowRow();
}

// Opens the size editor on the double-clicked size. While it is open, its callback keeps this list
// in step: flag 0 means the size data changed, and any other flag just moves the selection.
void LineRowDialog::EditSize(int index) {
  if (index < 0 || index >= int(sizeNumbers_.size())) return;
  const int result = RunSizeRowDialog(model_.Context(), sizeNumbers_[index], this, [this](int number, int flag) {
    if (flag == 0) FillSizes();
    sizes_->clearSelection();
    // The selection is found by number, after any refill, because a size's index may have changed.
    // If the number is not in the list, nothing stays selected.
    for (int i = 0; i < int(sizeNumbers_.size()); ++i)
      if (sizeNumbers_[i] == number) sizes_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    if (flag == 0) {
      // The changed size may be this row's base size, whose number, width and shape are shown
      // above the list.
      ShowRow();
      model_.SizeRowChanged(flag);
    }
  });
  // The model gets the nested editor's result first; the list and the row are then redrawn
  // whatever that result was.
  model_.NestedSizeClosed(result);
  sizes_->RefreshRows();
  ShowRow();
}

// Constructing the dialog with an invalid row is harmless, since ShowRow returns early; the check
// then gives 0 without opening the window. The result is read from the model rather than from
// exec, so changes are reported however the window was closed.
int RunLineRowDialog(DDMContext* ctx, LineKind kind, int row, QWidget* owner, LineRowModel::Notify notify,
                     LineRowModel::Repaint repaint) {
  LineRowDialog dlg(ctx, kind, row, owner, std::move(notify), std::move(repaint));
  if (!dlg.Model().Rows().Valid(row)) return 0;
  dlg.exec();
  return dlg.Model().Modified() ? 1 : 0;
}

}  // namespace zev
