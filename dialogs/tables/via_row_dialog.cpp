// The via row editor's window.
#include "dialogs/tables/via_row_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <iterator>

#include "dialogs/tables/colour_combo_widget.h"
#include "dialogs/tables/defvia_table_model.h"
#include "dialogs/tables/hole_row_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"

namespace zev {
namespace {

using K = DlgKind;

// Draws one via in a modal window, hands the edits to ViaRowModel and reads the result back into
// the controls. The number box and the arrows meet in ChooseVia; after a change ShowVia refreshes
// the fields, and Moved also refreshes the layer list. The hole and size lists feed the current
// via and open their own row editors, whose changes are kept or rolled back after a question.
// Closing does not undo anything: it reports whether the model was modified, and RunViaRowDialog
// returns the same.
enum : int {
  kClose = 1, kNumbers = 1092, kUpDown = 1240, kAllVias = 1332, kCopyFrom = 1093, kCopy = 1272, kClearLayers = 1273,
  kClearAll = 1274, kNormal = 1564, kTest = 1565, kDummy = 1566, kKindNumber = 1094, kDefVia = 1359,
  kDrill = 1325, kClearDrill = 1562, kColour = 1089, kDb = 1098, kHoles = 1331, kLayers = 1276, kSizes = 1348,
  kTakeHole = 1676, kTakePad = 1677, kPriority = 1845,
};

// The three list boxes only hold the place and id that the constructor gives to ZevColumnList.
// Headings borrow strings from the size, hole and level lists by offset, so reordering those
// strings changes the captions here as well.
constexpr DlgControl kControls[] = {
    {K::GroupBox, -1, kStrVisNumberGroup, 6, 4, 86, 32},
    {K::ComboBox, kNumbers, 0, 12, 16, 56, 14},
    {K::RadioButton, kAllVias, kStrDfvAll, 12, 40, 30, 10, true},
    {K::RadioButton, 1333, kStrDfvRegistered, 12, 40, 30, 10, true},
    {K::RadioButton, 1334, kStrDfvUnregistered, 12, 40, 30, 10, true},
    {K::RadioButton, 1207, kStrVisAuto, 12, 40, 30, 10, true},
    {K::GroupBox, -1, kStrDfvCopyGroup, 96, 4, 128, 32},  // "設定複写"
    {K::Static, -1, kStrDfvCopyFrom, 102, 18, 30, 10},     // "複写元"
    {K::ComboBox, kCopyFrom, 0, 134, 16, 48, 14},
    {K::PushButton, kCopy, kStrDfvCopy, 186, 16, 32, 14},
    {K::GroupBox, -1, kStrSizClear, 228, 4, 84, 32},  // "クリア"
    {K::PushButton, kClearLayers, kStrDfvSelect, 234, 16, 36, 14},
    {K::PushButton, kClearAll, kStrVisAll, 272, 16, 36, 14},
    {K::GroupBox, -1, kStrVisKindGroup, 6, 40, 306, 30},
    {K::RadioButton, kNormal, kStrVisNormal, 12, 54, 40, 12},
    {K::RadioButton, kTest, kStrVisTest, 56, 54, 62, 12},
    {K::RadioButton, kDummy, kStrVisDummy, 122, 54, 62, 12},
    {K::ComboBox, kKindNumber, 0, 190, 52, 64, 14},
    {K::Static, -1, kStrVisDefVia, 318, 8, 56, 10},
    {K::Static, kDefVia, 0, 376, 8, 34, 10},
    {K::Static, -1, kStrDfvHoleNumber, 418, 8, 50, 10},  // "ホール番号"
    {K::Static, kDrill, 0, 470, 8, 26, 10},
    {K::PushButton, kClearDrill, kStrSizClear, 500, 6, 36, 14},
    {K::Static, -1, kStrHolHeadFirst + 9, 318, 28, 16, 10},  // "色"
    {K::ComboBox, kColour, 0, 336, 26, 76, 14},
    {K::Static, -1, kStrSizSetDb, 418, 28, 40, 10},  // "DB変換"
    {K::Edit, kDb, 0, 460, 26, 46, 14},
    {K::GroupBox, -1, kStrLinSetPriorityGroup, 318, 44, 70, 28},  // "優先表示"
    {K::CheckBox, kPriority, kStrLinSetPriority, 324, 56, 50, 12},  // "する"
    {K::DefPushButton, kClose, kStrSizSetClose, 560, 52, 56, 16},
    {K::GroupBox, -1, kStrVisViaGroup, 6, 74, 352, 262},
    {K::Static, 1365, kStrViaHeadLayer, 12, 84, 10, 8},
    {K::Static, 1366, kStrVisHeadName, 22, 84, 10, 8},
    {K::Static, 1367, kStrLvlHeadFirst + 7, 32, 84, 10, 8},  // "P/N"
    {K::Static, 1368, kStrDfvBase, 42, 84, 10, 8},          // "基準"
    {K::Static, 1369, kStrSizHeadFirst + 1, 52, 84, 10, 8},  // "外径 X"
    {K::Static, 1370, kStrSizHeadFirst + 2, 62, 84, 10, 8},
    {K::Static, 1371, kStrSizHeadFirst + 3, 72, 84, 10, 8},  // "内径 X"
    {K::Static, 1156, kStrSizHeadFirst + 4, 82, 84, 10, 8},
    {K::Static, 1157, kStrSizHeadFirst + 6, 92, 84, 10, 8},  // "形状"
    {K::Static, 1158, kStrSizHeadFirst + 8, 102, 84, 10, 8},  // "種別"
    {K::ListBox, kLayers, 0, 12, 96, 340, 234},
    {K::PushButton, kTakeHole, kStrDfvTake, 362, 130, 20, 14},
    {K::PushButton, kTakePad, kStrDfvTake, 362, 262, 20, 14},
    {K::GroupBox, -1, kStrDfvHoleTable, 386, 74, 236, 126},  // "ホール表"
    {K::Static, 1335, kStrHolHeadFirst, 392, 84, 10, 8},
    {K::Static, 1336, kStrHolHeadFirst + 1, 402, 84, 10, 8},
    {K::Static, 1337, kStrHolHeadFirst + 2, 412, 84, 10, 8},
    {K::Static, 1338, kStrHolHeadFirst + 3, 422, 84, 10, 8},
    {K::Static, 1339, kStrHolHeadFirst + 4, 432, 84, 10, 8},
    {K::Static, 1340, kStrHolHeadFirst + 5, 442, 84, 10, 8},
    {K::Static, 1341, kStrHolHeadFirst + 6, 452, 84, 10, 8},
    {K::ListBox, kHoles, 0, 392, 96, 224, 98},
    {K::GroupBox, -1, kStrDfvSizeGroup, 386, 204, 236, 132},
    {K::Static, 1349, kStrDfvBase, 392, 214, 10, 8},
    {K::Static, 1350, kStrSizHeadFirst + 1, 402, 214, 10, 8},
    {K::Static, 1351, kStrSizHeadFirst + 2, 412, 214, 10, 8},
    {K::Static, 1352, kStrSizHeadFirst + 3, 422, 214, 10, 8},
    {K::Static, 1353, kStrSizHeadFirst + 4, 432, 214, 10, 8},
    {K::Static, 1354, kStrSizHeadFirst + 6, 442, 214, 10, 8},
    {K::Static, 1355, kStrSizHeadFirst + 8, 452, 214, 10, 8},
    {K::ListBox, kSizes, 0, 392, 226, 224, 104},
};

const DlgTemplate kTemplate{148, kDlgFontPGothic, 9, 628, 342, kStrVisCaption, kControls,
                            static_cast<int>(std::size(kControls))};

// Qt gives selected rows in no promised order; sorting makes front() the topmost one and passes
// layers to the model in ascending order.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

// Builds the controls, fills them, connects the signals and only then shows the via. The window
// flags ask for a title bar without a close box, so the user leaves by the close button or Escape.
ViaRowDialog::ViaRowDialog(DDMContext* ctx, int viaNumber, int limitLevel, QWidget* owner,
                           ViaRowModel::Notify notify)
    : TemplateDialog(kTemplate, owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(ctx, viaNumber, limitLevel, std::move(notify)) {
  // Override cursors stack, so this call needs the matching restore at the end and no return in
  // between.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  numbers_ = static_cast<QComboBox*>(Control(kNumbers));
  copyFrom_ = static_cast<QComboBox*>(Control(kCopyFrom));
  kindNumbers_ = static_cast<QComboBox*>(Control(kKindNumber));
  colours_ = static_cast<QComboBox*>(Control(kColour));
  // The up arrow goes to the previous via: the range runs from the last via
  // down to the first, which a scroll bar gives with its values inverted.
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kUpDown));
  updown_->setGeometry(ToPixels(70, 16, 8, 14));
  // Five vias give 0 to 4; the lower bound of 0 keeps an empty table from asking for a range
  // ending at -1.
  updown_->setRange(0, std::max(0, model_.Vias().Count() - 1));
  // ShowVia sets this value itself; the showing_ test keeps that from counting as a user's step.
  // At position 3 a new value of 2 becomes Step(-1).
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!showing_) Step(v - model_.Position());
  });
  for (int i = 0; i < model_.Vias().Count(); ++i) {
    numbers_->addItem(QString::number(model_.Vias().rows[i].viaNo));
    copyFrom_->addItem(QString::number(model_.Vias().rows[i].viaNo));
  }
  copyFrom_->setCurrentIndex(-1);
  FillColourCombo(colours_);
  static_cast<QRadioButton*>(Control(kAllVias))->setChecked(true);
  // Qt makes radio buttons under one parent exclude each other, so the two sets need separate
  // groups.
  GroupRadios(this, {kAllVias, 1333, 1334, 1207});
  GroupRadios(this, {kNormal, kTest, kDummy});

  // The callback reads the model by row index when asked, so a refresh is enough to show changed
  // data.
  holes_ = ZevColumnList::ReplaceControl(this, kHoles, kDefViaHoleColumns, [this](int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < 7; ++c) cells.push_back(model_.HoleCell(index, c));
    return LbRow{LbTexts(cells), 0};
  });
  holes_->setSelectionMode(QAbstractItemView::SingleSelection);
  holes_->SetCount(model_.Holes().Count());
  layers_ = ZevColumnList::ReplaceControl(this, kLayers, kViaPadColumns, [this](int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < kViaPadColumnCount; ++c) cells.push_back(model_.PadCell(row, c));
    return LbRow{LbTexts(cells), 0};
  });
  // Several layers may be selected, as clearing and pad assignment work on all of them at once.
  layers_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layers_->SetCount(kViaLayerCount);
  sizes_ = ZevColumnList::ReplaceControl(this, kSizes, kDefViaSizeColumns, [this](int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < 7; ++c) cells.push_back(model_.SizeCell(index, c));
    return LbRow{LbTexts(cells), 0};
  });
  sizes_->setSelectionMode(QAbstractItemView::SingleSelection);
  sizes_->SetCount(int(model_.SizeNumbers().size()));
  for (ZevColumnList* list : {holes_, layers_, sizes_}) list->LayoutHeaders();

  // activated comes from the user's choice only, so ShowVia can set the index without starting
  // another move.
  connect(numbers_, &QComboBox::activated, this, [this](int item) { ChooseVia(item); });
  connect(copyFrom_, &QComboBox::activated, this, [this] { EnableCopy(); });
  connect(kindNumbers_, &QComboBox::activated, this, [this](int item) { ChooseKindNumber(item); });
  const std::pair<int, uint32_t> kinds[] = {{kNormal, 0}, {kTest, 3}, {kDummy, 4}};
  // kind = kind copies the value: the loop's binding is gone when the button is clicked.
  for (auto [id, kind] : kinds)
    connect(static_cast<QRadioButton*>(Control(id)), &QRadioButton::clicked, this, [this, kind = kind] { ChooseKind(kind); });
  auto button = [this](int id, void (ViaRowDialog::*fn)()) {
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
  };
  button(kCopy, &ViaRowDialog::CopyClicked);
  button(kClearAll, &ViaRowDialog::ClearAllClicked);
  button(kClearLayers, &ViaRowDialog::ClearLayersClicked);
  button(kTakeHole, &ViaRowDialog::TakeHole);
  button(kClearDrill, &ViaRowDialog::ClearHoleClicked);
  button(kTakePad, &ViaRowDialog::TakePad);
  connect(static_cast<QPushButton*>(Control(kClose)), &QPushButton::clicked, this, [this] { reject(); });
  // clicked, unlike toggled, stays silent when ShowVia sets the box.
  connect(static_cast<QCheckBox*>(Control(kPriority)), &QCheckBox::clicked, this,
          [this](bool on) { PriorityClicked(on); });
  AskOnFocus(static_cast<QLineEdit*>(Control(kDb)), Control(kClose), [this] { AskDbConv(); });
  connect(holes_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenHole(holes_->row(item)); });
  connect(sizes_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenSize(sizes_->row(item)); });

  ShowVia();
  layers_->RefreshRows();
  // These controls are switched off once here; ShowVia returns before its enabling part under the
  // limit, so they stay off for the next via too.
  if (model_.Limited()) {
    setWindowTitle(QString::fromStdString(LimitedCaption(windowTitle().toStdString(), limitLevel)));
    for (int id : {kCopyFrom, kCopy, kClearLayers, kClearAll, kNormal, kTest, kDummy, kKindNumber, kTakeHole,
                   kClearDrill, kDb, kTakePad})
      Control(id)->setEnabled(false);
  }
  Control(kClose)->setFocus();
  QApplication::restoreOverrideCursor();
}

// Copies the model's current via into the controls, then sets what may be edited. Without a
// current record nothing is touched.
void ViaRowDialog::ShowVia() {
  const QNViaTblRec* v = model_.Rec();
  if (!v) return;
  showing_ = true;
  numbers_->setCurrentIndex(model_.Position());
  updown_->setValue(model_.Position());
  static_cast<QLabel*>(Control(kDefVia))->setText(QString::fromStdString(model_.DefViaText()));
  const bool limited = model_.Limited();
  const bool user = IsUserVia(*v);
  for (int id : {kNormal, kTest, kDummy})
    if (!limited) Control(id)->setEnabled(v->setMode != kViaSetGenerated);
  kindNumbers_->setEnabled(false);
  kindNumbers_->clear();
  // Normal is the starting choice, and a kind of 3 or 4 replaces it just below.
  if (v->setMode == kViaSetUser) static_cast<QRadioButton*>(Control(kNormal))->setChecked(true);
  const uint32_t kind = model_.Kind();
  if (kind == 3 || kind == 4) {
    static_cast<QRadioButton*>(Control(kind == 3 ? kTest : kDummy))->setChecked(true);
    const char* format = ZevLoadString(kind == 3 ? kStrVisTestItem : kStrVisDummyItem);
    // The string's %d is replaced as text. Numbers 1 to 15 sit at items 0 to 14, so kind number 7
    // is item 6; ChooseKindNumber adds the 1 back.
    for (int n = 1; n <= 15; ++n) kindNumbers_->addItem(QString::fromUtf8(format).replace("%d", QString::number(n)));
    kindNumbers_->setCurrentIndex(model_.KindNumber() - 1);
    kindNumbers_->setEnabled(!limited);
  }
  static_cast<QLabel*>(Control(kDrill))->setText(v->drlNo ? QString::number(v->drlNo) + " " : QString());
  colours_->setCurrentIndex(LBColorToItem(ViaColour(*v), 0));
  const int32_t db = ViaDbConv(*v);
  static_cast<QLineEdit*>(Control(kDb))->setText(db ? QString::number(db) : QString());
  // The colour is display only: the box is disabled for every via and has no handler.
  colours_->setEnabled(false);
  showing_ = false;
  // Past this point controls are enabled again, which must not happen under the limit.
  if (limited) return;
  auto* priority = static_cast<QCheckBox*>(Control(kPriority));
  priority->setChecked(user && ViaPriority(*v) != 0);
  priority->setEnabled(user);
  // The kind number box stays disabled, as set above, unless the kind is 3 or 4. With kind 0 it is
  // left out even for a user's via.
  for (int id : {kClearAll, kClearDrill, kClearLayers, kNormal, kTest, kDummy, kKindNumber, kDb, kCopyFrom})
    if (id != kKindNumber || kind == 3 || kind == 4) Control(id)->setEnabled(user);
  for (int id : {kTakeHole, kTakePad}) Control(id)->setEnabled(user);
  EnableCopy();
}

// Copying needs a via the user may edit and a source other than the via itself.
void ViaRowDialog::EnableCopy() {
  if (model_.Limited()) return;
  const QNViaTblRec* v = model_.Rec();
  Control(kCopy)->setEnabled(v && IsUserVia(*v) && copyFrom_->currentIndex() >= 0 &&
                             copyFrom_->currentIndex() != model_.Position());
}

// For changes that reach the layer list, which ShowVia does not redraw.
void ViaRowDialog::Moved() {
  ShowVia();
  layers_->RefreshRows();
}

// When MoveTo refuses, the number box or the arrows already show the refused item, and ShowVia
// sets them back to the model's position.
void ViaRowDialog::ChooseVia(int item) {
  if (model_.MoveTo(item)) Moved();
  else ShowVia();
}

void ViaRowDialog::Step(int delta) { ChooseVia(model_.Position() + delta); }

void ViaRowDialog::ChooseKind(uint32_t kind) {
  model_.SetKind(kind);
  ShowVia();
}

void ViaRowDialog::ChooseKindNumber(int item) {
  model_.SetKindNumber(item + 1);
  ShowVia();
}

void ViaRowDialog::CopyClicked() {
  if (copyFrom_->currentIndex() < 0) return;
  // The source is passed by via number, not by its place in the box.
  if (model_.CopyFrom(model_.Vias().rows[copyFrom_->currentIndex()].viaNo)) Moved();
}

void ViaRowDialog::ClearAllClicked() {
  if (model_.ClearAll()) Moved();
}

void ViaRowDialog::ClearLayersClicked() {
  if (model_.ClearLayers(SelectedRows(layers_))) layers_->RefreshRows();
}

void ViaRowDialog::TakeHole() {
  const std::vector<int> rows = SelectedRows(holes_);
  // Without a selected row the model gets hole 0 and decides what that means.
  const int hole = rows.empty() ? 0 : model_.Holes().rows[rows.front()].number;
  if (model_.AssignHole(hole)) ShowVia();
}

void ViaRowDialog::ClearHoleClicked() {
  if (model_.ClearHole()) ShowVia();
}

void ViaRowDialog::TakePad() {
  const std::vector<int> rows = SelectedRows(sizes_);
  // The list shows SizeNumbers, not table positions, so the row is turned into a size number
  // first. One size goes to all selected layers.
  const int size = rows.empty() ? 0 : model_.SizeNumbers()[size_t(rows.front())];
  if (model_.AssignPad(size, SelectedRows(layers_))) Moved();
}

void ViaRowDialog::AskDbConv() {
  int32_t v = 0;
  // Any result but 1 leaves the stored number as it was.
  if (QuilletInteger(this, &v, 0, 9999, 1, 0) != 1) return;
  if (model_.SetDbConv(v)) ShowVia();
}

void ViaRowDialog::PriorityClicked(bool on) { model_.SetPriority(on); }

// Edits the double-clicked hole through its row editor. The hole table is saved in kept first,
// since the editor's changes reach the shown table while it runs and answering No must bring the
// old contents back.
void ViaRowDialog::OpenHole(int index) {
  if (model_.Limited() || index < 0 || index >= model_.Holes().Count()) return;
  const std::vector<char> kept = model_.KeepHoles();
  const int number = model_.Holes().rows[index].number;
  // The hole row editor tells each hole it moves to or changes.
  const auto select = [this](int hole, int flag) {
    holes_->clearSelection();
    for (int i = 0; i < model_.Holes().Count(); ++i)
      if (model_.Holes().rows[i].number == hole) holes_->setCurrentRow(i, QItemSelectionModel::Select);
    // Flag 0 reports a change and needs a redraw; other flags only move the selection.
    if (flag == 0) {
      holes_->RefreshRows();
      ShowVia();
      model_.TellShown();
    }
  };
  if (!RunHoleRowDialog(model_.Context(), number, this, select)) return;
  if (ZevMessage(kMsgSaveChanges) == plat::IDYES) model_.KeepHoleChange();
  else model_.RestoreHoles(kept);
  holes_->RefreshRows();
  layers_->RefreshRows();
  ShowVia();
}

// Works like OpenHole on the size table, with one more step: the list holds numbers while the row
// editor takes a position.
void ViaRowDialog::OpenSize(int index) {
  if (model_.Limited() || index < 0 || size_t(index) >= model_.SizeNumbers().size()) return;
  const std::vector<char> kept = model_.KeepSizes();
  const TszTblRec* chosen = SizeOfNumber(model_.Sizes(), model_.SizeNumbers()[size_t(index)]);
  // Positions count from 1: a record at rows + 4 is position 5, and a number without a record
  // gives 0.
  const int position = chosen ? int(chosen - model_.Sizes().rows) + 1 : 0;
  // The base-size row editor tells each row it moves to or changes: the list
  // selects it (nothing when it is not listed).
  const auto select = [this](int position, int flag) {
    const TszTblRec* moved = model_.Sizes().At(position);
    if (flag == 0) {
      // An edit may change which sizes are listed, so the numbers are built again before the count
      // and the selection use them.
      model_.RefillSizes();
      sizes_->SetCount(int(model_.SizeNumbers().size()));
    }
    sizes_->clearSelection();
    const auto& numbers = model_.SizeNumbers();
    const auto it = moved ? std::find(numbers.begin(), numbers.end(), moved->number) : numbers.end();
    if (it != numbers.end()) sizes_->setCurrentRow(int(it - numbers.begin()), QItemSelectionModel::Select);
    if (flag == 0) {
      layers_->RefreshRows();
      model_.TellShown();
    }
  };
  if (!RunSizeRowDialog(model_.Context(), position, this, select)) return;
  if (ZevMessage(kMsgSaveChanges) == plat::IDYES) model_.KeepSizeChange();
  else model_.RestoreSizes(kept);
  // The answer may have changed the set of listed sizes, so the count is taken again.
  sizes_->SetCount(int(model_.SizeNumbers().size()));
  sizes_->RefreshRows();
  layers_->RefreshRows();
}

// Escape and the close button both end here. The result tells the caller of edits, which are
// already in the model; nothing is asked.
void ViaRowDialog::reject() { done(model_.Modified() ? 1 : 0); }

int RunViaRowDialog(DDMContext* ctx, int viaNumber, int limitLevel, QWidget* owner, ViaRowModel::Notify notify) {
  ViaRowDialog dlg(ctx, viaNumber, limitLevel, owner, std::move(notify));
  // A number without a via ends here before the window is ever shown.
  if (!dlg.Model().Rec()) return 0;
  dlg.exec();
  return dlg.Model().Modified() ? 1 : 0;
}

}  // namespace zev
