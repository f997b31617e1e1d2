// The defined-via table editor's window and its export.
#include "dialogs/tables/defvia_table_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstring>
#include <iterator>

#include "dialogs/tables/hole_row_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

// These ids are looked up through Control(id), so each has to match its row in kControls. kUpDown
// has no row there: the constructor creates that scroll bar itself and gives it the id as object
// name.
enum : int {
  kNumbers = 1092, kUpDown = 1240, kAll = 1332, kSettings = 1329, kClearSettings = 1330, kHoles = 1331,
  kTakeHole = 1676, kGrid = 1133, kCopyFrom = 1093, kCopy = 1272, kClearCells = 1357, kSizes = 1348,
  kTakePad = 1677, kActive = 1087, kRegister = 1, kCancel = 1679, kClearAll = 1274, kName = 1115, kDb = 1098,
  kColour = 1089, kShown = 1100,
};

// The stored width of the grid's columns; column 0 is three and a half times it.
constexpr int kGridColumnWidth = 50;

// The ListBox rows only reserve a place and an id, because the constructor swaps each for a
// ZevColumnList or the ZevGrid. The statics 1327-1328, 1335-1341 and 1349-1355 are column headers
// that the LBColumn tables in the model refer to by number, so an id changed here must change
// there too.
constexpr DlgControl kControls[] = {
    {K::GroupBox, -1, kStrDfvNumberGroup, 6, 4, 150, 44},
    {K::ComboBox, kNumbers, 0, 12, 16, 60, 14},
    {K::RadioButton, kAll, kStrDfvAll, 12, 32, 42, 12},
    {K::RadioButton, 1333, kStrDfvRegistered, 56, 32, 42, 12},
    {K::RadioButton, 1334, kStrDfvUnregistered, 100, 32, 50, 12},
    {K::GroupBox, -1, kStrDfvHoleGroup, 6, 52, 150, 134},
    {K::Static, 1327, kStrDfvSetting, 12, 64, 20, 10},
    {K::Static, 1328, kStrDfvHoleNumber, 34, 64, 40, 10},
    {K::ListBox, kSettings, 0, 12, 74, 92, 106},
    {K::GroupBox, -1, kStrSizClear, 108, 74, 44, 30},
    {K::PushButton, kClearSettings, kStrDfvSelect, 112, 86, 36, 14},
    {K::PushButton, kTakeHole, kStrDfvTake, 160, 120, 20, 14},
    {K::GroupBox, -1, kStrDfvHoleTable, 184, 4, 190, 182},
    {K::Static, 1335, kStrHolHeadFirst, 190, 16, 20, 10},
    {K::Static, 1336, kStrHolHeadFirst + 1, 210, 16, 20, 10},
    {K::Static, 1337, kStrHolHeadFirst + 2, 230, 16, 20, 10},
    {K::Static, 1338, kStrHolHeadFirst + 3, 250, 16, 20, 10},
    {K::Static, 1339, kStrHolHeadFirst + 4, 270, 16, 20, 10},
    {K::Static, 1340, kStrHolHeadFirst + 5, 290, 16, 20, 10},
    {K::Static, 1341, kStrHolHeadFirst + 6, 310, 16, 20, 10},
    {K::ListBox, kHoles, 0, 190, 26, 178, 154},
    {K::GroupBox, -1, kStrDfvParamGroup, 380, 4, 240, 50},
    {K::Static, -1, kStrDfvName, 386, 18, 44, 10},
    {K::Edit, kName, 0, 432, 16, 90, 14},
    {K::Static, -1, kStrSizSetDb, 386, 36, 44, 10},
    {K::Edit, kDb, 0, 432, 34, 50, 14},
    {K::Static, -1, kStrHolHeadFirst + 9, 490, 36, 14, 10},  // "色"
    {K::ComboBox, kColour, 0, 506, 34, 80, 14},
    {K::GroupBox, -1, kStrDfvShownGroup, 380, 60, 80, 32},
    {K::Edit, kShown, 0, 386, 72, 50, 14},
    {K::GroupBox, -1, kStrDfvActive, 466, 60, 80, 32},
    {K::ComboBox, kActive, 0, 472, 72, 60, 14},
    {K::PushButton, kClearAll, kStrSizClear, 380, 164, 50, 16},
    {K::DefPushButton, kRegister, kStrDfvRegister, 470, 164, 50, 16},
    {K::PushButton, kCancel, kStrDfvCancel, 526, 164, 56, 16},
    {K::GroupBox, -1, kStrDfvGridGroup, 6, 190, 240, 206},
    {K::ListBox, kGrid, 0, 12, 202, 228, 190},
    {K::GroupBox, -1, kStrDfvCopyGroup, 250, 190, 124, 32},
    {K::Static, -1, kStrDfvCopyFrom, 256, 204, 28, 10},
    {K::ComboBox, kCopyFrom, 0, 286, 202, 44, 14},
    {K::PushButton, kCopy, kStrDfvCopy, 334, 202, 36, 14},
    {K::GroupBox, -1, kStrSizClear, 250, 226, 54, 30},
    {K::PushButton, kClearCells, kStrDfvSelect, 256, 238, 40, 14},
    {K::PushButton, kTakePad, kStrDfvTake, 378, 290, 20, 14},
    {K::GroupBox, -1, kStrDfvSizeGroup, 402, 190, 218, 206},
    {K::Static, 1349, kStrDfvBase, 408, 202, 20, 10},
    {K::Static, 1350, kStrSizHeadFirst + 1, 428, 202, 20, 10},
    {K::Static, 1351, kStrSizHeadFirst + 2, 448, 202, 20, 10},
    {K::Static, 1352, kStrSizHeadFirst + 3, 468, 202, 20, 10},
    {K::Static, 1353, kStrSizHeadFirst + 4, 488, 202, 20, 10},
    {K::Static, 1354, kStrSizHeadFirst + 6, 508, 202, 20, 10},
    {K::Static, 1355, kStrSizHeadFirst + 8, 528, 202, 20, 10},
    {K::ListBox, kSizes, 0, 408, 212, 206, 180},
};

const DlgTemplate kTemplate{154, kDlgFontPGothic, 9, 626, 400, kStrDfvCaption, kControls,
                            static_cast<int>(std::size(kControls))};

QString Utf(const std::string& s) { return QString::fromStdString(s); }

// Qt does not promise selectedRows() in row order, so the sort makes front() the topmost selected
// row and gives callers ascending indexes.
std::vector<int> SelectedOf(const QListWidget* list) {
  std::vector<int> rows;
  for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

// Builds the window in dependent steps: find or replace the controls, fill lists and grid
// headings, connect the signals, then show defined via 1. The row sources capture this and ask the
// model at paint time, so a later change to the model needs only a repaint, or SetCount when the
// number of rows changes.
DefViaTableDialog::DefViaTableDialog(DefViaTableModel& model)
    : TableEditorDialog(kTemplate, model.State()), model_(model) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  numbers_ = static_cast<QComboBox*>(Control(kNumbers));
  active_ = static_cast<QComboBox*>(Control(kActive));
  copyFrom_ = static_cast<QComboBox*>(Control(kCopyFrom));
  colours_ = static_cast<QComboBox*>(Control(kColour));
  updown_ = new QScrollBar(Qt::Vertical, this);
  updown_->setObjectName(QString::number(kUpDown));
  updown_->setGeometry(ToPixels(74, 16, 8, 14));
  // valueChanged also fires when code sets the value, so showing_ masks those calls. For a user's
  // move the new value becomes a delta: at number 3 a value of 5 calls Step(2).
  connect(updown_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!showing_) Step(v - model_.Current());
  });
  // List rows count from 0 and settings from 1, so row 0 shows setting 1; SelectedSettings()
  // applies the same shift on the way back.
  settings_ = ZevColumnList::ReplaceControl(this, kSettings, kDefViaSettingColumns, [this](int index) {
    return LbRow{LbTexts({model_.SettingCell(index + 1, 0), model_.SettingCell(index + 1, 1)}), 0};
  });
  // Several settings can be selected so that one hole goes to all of them in a single TakeHole();
  // the hole and size lists allow one source row at a time.
  settings_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  holes_ = ZevColumnList::ReplaceControl(this, kHoles, kDefViaHoleColumns, [this](int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < 7; ++c) cells.push_back(model_.HoleCell(index, c));
    return LbRow{LbTexts(cells), 0};
  });
  holes_->setSelectionMode(QAbstractItemView::SingleSelection);
  sizes_ = ZevColumnList::ReplaceControl(this, kSizes, kDefViaSizeColumns, [this](int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < 7; ++c) cells.push_back(model_.SizeCell(index, c));
    return LbRow{LbTexts(cells), 0};
  });
  sizes_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(sizes_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenSize(sizes_->row(item)); });
  grid_ = ZevGrid::ReplaceControl(this, kGrid, kDefViaGridRows, kDefViaGridCols, 1, 1);
  grid_->onMouseUp = [this] { Control(kRegister)->setFocus(); };

  // Opening: colours repaired by the model, the number lists, the grid's frame.
  FillNumberLists();
  static_cast<QRadioButton*>(Control(kAll))->setChecked(true);
  for (int id : {1333, 1334}) Control(id)->setEnabled(false);
  settings_->SetCount(kDefViaDrills);
  // The product is formed first, 50 * 7 / 2 = 175; writing 50 * (7 / 2) would give 150 in integer
  // arithmetic.
  grid_->SetColWidth(0, kGridColumnWidth * 7 / 2);
  // SetText writes into the current cell, so each text in this set-up needs its SetCurrent first.
  grid_->SetCurrent(0, 0);
  grid_->SetText(QString::fromUtf8(ZevLoadString(kStrDfvLayerName)));
  for (int c = 1; c < kDefViaGridCols; ++c) {
    grid_->SetColWidth(c, kGridColumnWidth);
    grid_->SetFixedAlignment(c, kGridCentre);
    grid_->SetColAlignment(c, kGridRight);
    grid_->SetCurrent(0, c);
    // Column 1 takes string kStrDfvPadFirst and each further column the next id, so these strings
    // must stay consecutive and in the column order of DefViaPadKindOfColumn.
    grid_->SetText(QString::fromUtf8(ZevLoadString(kStrDfvPadFirst + c - 1)));
  }
  for (int r = 1; r < kDefViaGridRows; ++r) {
    grid_->SetCurrent(r, 0);
    grid_->SetText(Utf(model_.LevelName(r)));
  }
  grid_->SetCurrent(0, 0);
  holes_->SetCount(model_.Holes().Count());
  FillColourCombo(colours_);
  sizes_->SetCount(static_cast<int>(model_.SizeNumbers().size()));
  for (ZevColumnList* list : {settings_, holes_, sizes_}) list->LayoutHeaders();

  // activated comes only from a user's choice, unlike currentIndexChanged, so the setCurrentIndex
  // calls in ShowDefVia and ChooseNumber do not come back here.
  connect(numbers_, &QComboBox::activated, this, [this](int item) { ChooseNumber(item); });
  connect(copyFrom_, &QComboBox::activated, this, [this] { EnableCopy(); });
  connect(active_, &QComboBox::activated, this, [this](int item) { model_.SetActive(item + 1); });
  connect(colours_, &QComboBox::activated, this, [this](int item) { model_.SetColourItem(item); });
  QWidget* reg = Control(kRegister);
  for (int id : {kName, kDb, kShown}) AskOnFocus(static_cast<QLineEdit*>(Control(id)), reg, [this, id] { AskField(id); });
  // The inner lambda copies fn because it runs long after this helper's parameters are gone.
  auto button = [this](int id, void (DefViaTableDialog::*fn)()) {
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
  };
  button(kTakeHole, &DefViaTableDialog::TakeHole);
  button(kClearSettings, &DefViaTableDialog::ClearSettings);
  button(kTakePad, &DefViaTableDialog::TakePad);
  button(kClearCells, &DefViaTableDialog::ClearCells);
  button(kCopy, &DefViaTableDialog::CopyClicked);
  button(kClearAll, &DefViaTableDialog::ClearAllClicked);
  connect(static_cast<QPushButton*>(reg), &QPushButton::clicked, this, [this] { accept(); });
  connect(static_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, [this] { reject(); });
  // FillNumberLists() has only made number 1 current; its values appear here, once the grid and
  // the colour combo are ready to take them.
  ShowDefVia();
  // This follows ShowDefVia(), whose EnableCopy() leaves the copy button alone when the state is
  // limited, so later refreshes do not undo the marking.
  ApplyLimitMarking({kClearAll, kName, kDb, kColour, kClearSettings, kTakeHole, kTakePad, kCopyFrom, kCopy,
                     kClearCells, kRegister});
  // The name, DB and display-count edits open a prompt when they get the focus, so the window
  // starts with the focus on a button.
  reg->setFocus();
  QApplication::restoreOverrideCursor();
}

// Rebuilds the three A1..An lists from the display count and goes back to number 1. Item i stands
// for number i + 1 in each of them. The record's values are not drawn here, so callers follow with
// ShowDefVia().
void DefViaTableDialog::FillNumberLists() {
  static_cast<QLineEdit*>(Control(kShown))->setText(QString::number(model_.Shown()));
  for (QComboBox* c : {numbers_, active_, copyFrom_}) {
    c->clear();
    for (int n = 1; n <= model_.Shown(); ++n) c->addItem(QString("A%1").arg(n));
  }
  // With no source chosen, EnableCopy() keeps the copy button off until the user picks one.
  copyFrom_->setCurrentIndex(-1);
  numbers_->setCurrentIndex(0);
  model_.Show(1);
  // Setting the range can itself change the value. If the bar stood at 8 and the count drops to 5,
  // it is clamped to 5 and emits; without the flag, Step(5 - 1) would move the model from 1 to 5.
  showing_ = true;
  updown_->setRange(1, std::max(1, model_.Shown()));
  updown_->setValue(1);
  showing_ = false;
}

// Copies the current record into the controls and leaves them as they are when there is no record.
// The hole and size lists are not touched, as they show whole tables and not this record.
void DefViaTableDialog::ShowDefVia() {
  const DefViaTblRec* r = model_.Rec();
  if (!r) return;
  active_->setCurrentIndex(model_.Active() - 1);
  // strnlen stops at the end of the array, so a name that fills its field without a terminator is
  // still read within bounds.
  static_cast<QLineEdit*>(Control(kName))
      ->setText(Utf(plat::FromSjis(std::string(r->name, strnlen(r->name, sizeof r->name)))));
  // A DB number of 0 means none and shows as an empty field.
  static_cast<QLineEdit*>(Control(kDb))->setText(r->dbCodeNo ? QString::number(r->dbCodeNo) : QString());
  colours_->setCurrentIndex(LBColorToItem(r->colour, 0));
  settings_->RefreshRows();
  for (int row = 1; row < kDefViaGridRows; ++row)
    for (int col = 1; col < kDefViaGridCols; ++col) {
      grid_->SetCurrent(row, col);
      grid_->SetText(Utf(model_.PadCell(row, col)));
    }
  // Filling the cells has moved the current cell to the last one, so it is put back on the first
  // pad cell.
  grid_->SetCurrent(1, 1);
  EnableCopy();
}

// Both combos list the same numbers in the same order, so equal indexes mean copying a defined via
// onto itself, which is not offered.
void DefViaTableDialog::EnableCopy() {
  if (model_.State().Limited()) return;
  Control(kCopy)->setEnabled(copyFrom_->currentIndex() >= 0 && copyFrom_->currentIndex() != numbers_->currentIndex());
}

// The model decides first: a number outside 1..Shown() is refused and no control moves. After that
// the combo and the up-down are brought into line, the latter under showing_ so that it does not
// call Step() again.
void DefViaTableDialog::ChooseNumber(int item) {
  if (!model_.Show(item + 1)) return;
  numbers_->setCurrentIndex(item);
  showing_ = true;
  updown_->setValue(item + 1);
  showing_ = false;
  ShowDefVia();
}

void DefViaTableDialog::Step(int delta) {
  // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high even when
  // nothing is shown. With 5 shown, a step of 3 from 4 gives 7 and is clamped to 5.
  const int target = std::clamp(model_.Current() + delta, 1, std::max(1, model_.Shown()));
  if (target != model_.Current()) ChooseNumber(target - 1);
  else {
    // The number did not change, but the bar may hold a value that was clamped away, so it is set
    // back to the current number.
    showing_ = true;
    updown_->setValue(model_.Current());
    showing_ = false;
  }
}

// Each case opens a prompt and returns early unless the answer is 1, leaving the record untouched.
// After an accepted answer the window is redrawn, even if the value was the same.
void DefViaTableDialog::AskField(int id) {
  const DefViaTblRec* r = model_.Rec();
  if (!r) return;
  switch (id) {
    case kName: {
      char buf[16] = {};
      // At most 15 bytes are copied into the zeroed buffer, so the text handed to the prompt is
      // terminated whatever the record holds.
      std::memcpy(buf, r->name, std::min(sizeof buf - 1, strnlen(r->name, sizeof r->name)));
      if (QuilletString(this, buf, 15, 1, 0) != 1) return;
      model_.SetName(buf);
      break;
    }
    case kDb: {
      int32_t v = 0;
      if (QuilletInteger(this, &v, 0, 9999, 1, 0) != 1) return;
      model_.SetDbNumber(v);
      break;
    }
    case kShown: {
      int32_t v = model_.Shown();
      if (QuilletInteger(this, &v, 1, model_.Rows().Count(), 1, 0) != 1) return;
      // SetShown() is true only for a real change, and then the model is back at number 1, so the
      // number lists have to be rebuilt to match.
      if (model_.SetShown(v)) FillNumberLists();
      break;
    }
    default: return;
  }
  ShowDefVia();
}

std::vector<int> DefViaTableDialog::SelectedSettings() const {
  std::vector<int> settings;
  for (int row : SelectedOf(settings_)) settings.push_back(row + 1);
  return settings;
}

// The selection may take in heading row 0 or column 0; the model skips those cells when it stores.
DefViaCells DefViaTableDialog::GridCells() const {
  const GridRange g = grid_->Selection();
  return {g.row1, g.row2, g.col1, g.col2};
}

void DefViaTableDialog::TakeHole() {
  const std::vector<int> hole = SelectedOf(holes_);
  // 0 stands for no hole selected. It is passed on so that AssignHole() can name what is missing,
  // be it the hole, the settings or both.
  const int number = hole.empty() ? 0 : model_.Holes().rows[hole.front()].number;
  if (model_.AssignHole(number, SelectedSettings())) ShowDefVia();
}

void DefViaTableDialog::ClearSettings() {
  if (model_.ClearHoles(SelectedSettings())) settings_->RefreshRows();
}

void DefViaTableDialog::TakePad() {
  const std::vector<int> size = SelectedOf(sizes_);
  // The list shows only part of the size table, so its row index goes through SizeNumbers() and
  // must not be used on Sizes() directly.
  const int number = size.empty() ? 0 : model_.SizeNumbers()[size_t(size.front())];
  if (model_.AssignPad(number, GridCells())) ShowDefVia();
}

void DefViaTableDialog::ClearCells() {
  model_.ClearPads(GridCells());
  ShowDefVia();
}

// With no source chosen the index is -1, which becomes number 0; CopyPads() finds no such record
// and changes nothing.
void DefViaTableDialog::CopyClicked() {
  model_.CopyPads(copyFrom_->currentIndex() + 1);
  ShowDefVia();
}

void DefViaTableDialog::ClearAllClicked() {
  if (plat::MessageBox(this, ZevLoadString(kStrDfvClearAllQuestion), kZevCaption,
                       plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
    return;
  // Pads are cleared on all levels, but holes only for the settings selected in the list.
  model_.ClearAll(SelectedSettings());
  ShowDefVia();
}

// Edits the size table in place through the nested row editor, then asks whether to keep the
// result. Yes writes the table; any other answer puts back the bytes saved beforehand.
void DefViaTableDialog::OpenSize(int index) {
  if (model_.State().Limited() || index < 0 || index >= static_cast<int>(model_.SizeNumbers().size())) return;
  // The copy must be taken before the editor runs, since the editor's changes could not be undone
  // afterwards.
  const std::vector<char> kept = model_.KeepSizes();
  const int number = model_.SizeNumbers()[size_t(index)];
  const SizeRows& sizes = model_.Sizes();
  int position = 0;
  // The row editor wants a 1-based position in the full size table, while the list index counts
  // only the rows shown; the size number links the two. The loop ends at the first match, and
  // position stays 0 if there is none.
  for (int k = 1; k <= sizes.Count() && !position; ++k)
    if (sizes.At(k)->number == number) position = k;
  // The row editor tells each row it moves to or changes: the list selects it.
  const auto select = [this](int position, int flag) {
    const TszTblRec* moved = model_.Sizes().At(position);
    const int row = moved ? moved->number : 0;
    // Flag 0 also rebuilds the list, because an edited row may have started or stopped qualifying
    // for it; other flags only move the selection.
    if (flag == 0) {
      model_.RefillSizes();
      sizes_->SetCount(static_cast<int>(model_.SizeNumbers().size()));
    }
    sizes_->clearSelection();
    const auto& numbers = model_.SizeNumbers();
    const auto it = std::find(numbers.begin(), numbers.end(), row);
    // A row of the full table that the list does not show is not found here, and the list is then
    // left with nothing selected.
    if (it != numbers.end()) sizes_->setCurrentRow(int(it - numbers.begin()), QItemSelectionModel::Select);
  };
  if (!RunSizeRowDialog(model_.State().Context(), position, this, select)) return;
  if (ZevMessage(kMsgSaveChanges) == plat::IDYES) {
    model_.WriteSizes();
  } else {
    model_.RestoreSizes(kept);
    // The restored rows may qualify differently from the edited ones, so the item count is set
    // again.
    sizes_->SetCount(static_cast<int>(model_.SizeNumbers().size()));
  }
  sizes_->RefreshRows();
}

}  // namespace zev

// Hands RunTableEditor three steps: a check that the table opens, the modal dialog, and the
// closing of the tables. The id 154 is the same as in kTemplate.
int DLG_DFVia(WpsHeader* wps) {
  zev::TableEditorSteps steps;
  steps.dialogId = 154;
  steps.prepare = [](DDMContext* ctx) {
    // A design whose defined-via table has no rows has nothing to edit.
    if (DDM_OpenDefViaTable(ctx)) return true;
    zev::ZevMessage(zev::kMsgInternalError, "DDM_OpenDefViaTable");
    return false;
  };
  steps.run = [](DDMContext* ctx, int level) {
    int result = zev::kModalCancel;
    // Qt widgets have to live on the GUI thread. The lambda writes result by reference, so this
    // relies on the call returning only after the dialog has closed.
    plat::CallOnUiThread([&] {
      zev::DefViaTableModel model(ctx, level);
      zev::DefViaTableDialog dlg(model);
      result = dlg.RunModal();
      // Defined-via edits are written only on OK. Sizes saved in OpenSize() were written at that
      // moment and stay so after a cancel.
      if (result == zev::kModalOk) model.Write();
    });
    return result;
  };
  steps.finish = [](DDMContext* ctx, int) {
    // Each Close call takes the table pointer, which is fetched by opening the same table again.
    DDM_CloseAPSizeTable(ctx, DDM_OpenAPSizeTable(ctx));
    DDM_CloseHoleTable(ctx, DDM_OpenHoleTable(ctx));
    DDM_CloseDefViaTable(ctx, DDM_OpenDefViaTable(ctx));
  };
  return zev::RunTableEditor(wps, steps);
}
