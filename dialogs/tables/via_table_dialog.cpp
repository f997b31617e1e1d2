// The via table editor's window and its export.
#include "dialogs/tables/via_table_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstring>
#include <iterator>

#include "core/tables/via_layer_table.h"
#include "dialogs/tables/colour_combo_widget.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/tables/via_row_dialog.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

// The template and the Control() lookups share these ids. Header ids are plain numbers in
// kControls and again in the column tables of the model, so a changed header id must be changed in
// both.
enum : int {
  kLayerList = 1260, kColour = 1089, kShown = 1100, kActive = 1087, kModeActive = 1266, kModeClear = 1211,
  kClear = 1011, kViaList = 1276, kHoleCaption = 1325,
};
// Entry k is the combo of display list k, the same index the model uses for its choices. The ids
// have gaps, so they can't be computed from k.
constexpr int kDisplayIds[kViaDisplayLists] = {1263, 1264, 1265, 1267, 1268, 1272};
// Only display lists 0 to 2 have a caption: the via list has pad columns for three lists, and
// lists 3 to 5 just flag their layers.
constexpr int kCaptionIds[3] = {1269, 1270, 1271};
// The first header of the hole group and of the three display-layer groups.
constexpr int kGroupFirstHeaders[4] = {1308, 1312, 1316, 1320};
// Widest size of each caption in pixels, hole group first; PlaceCaptions shortens them near the
// window's right edge.
constexpr int kCaptionWidths[4] = {174, 198, 198, 198};
constexpr int kCaptionAbove = 18;

// A text of 0 marks the lists, combos and the edit, whose contents are filled at run time. Ids
// such as kStrHolHeadFirst + 4 count into runs of consecutive strings, so reordering such a run
// would change the headers here.
constexpr DlgControl kControls[] = {
    {K::GroupBox, -1, kStrViaLayerGroup, 6, 4, 348, 150},
    {K::Static, 1243, kStrViaHeadLayer, 12, 16, 20, 10},
    {K::Static, 1142, kStrViaHeadName, 32, 16, 20, 10},
    {K::Static, 1148, kStrLvlHeadFirst + 4, 52, 16, 20, 10},  // "用途"
    {K::Static, 1144, kStrLvlHeadFirst + 7, 72, 16, 20, 10},  // "P/N"
    {K::Static, 1145, kStrHolHeadFirst + 9, 92, 16, 20, 10},  // "色"
    {K::Static, 1146, kStrViaHeadVia, 112, 16, 20, 10},
    {K::Static, 1147, kStrHolHeadFirst, 132, 16, 20, 10},  // "ﾎｰﾙ"
    {K::ListBox, kLayerList, 0, 12, 28, 336, 120},
    {K::GroupBox, -1, kStrHolHeadFirst + 9, 360, 4, 84, 30},  // "色"
    {K::ComboBox, kColour, 0, 366, 16, 72, 14},
    {K::GroupBox, -1, kStrViaShownGroup, 360, 38, 84, 30},
    {K::Edit, kShown, 0, 366, 50, 50, 14},
    {K::GroupBox, -1, kStrLinActive, 360, 72, 84, 30},  // "アクティブ"
    {K::ComboBox, kActive, 0, 366, 84, 60, 14},
    {K::GroupBox, -1, kStrLinModeGroup, 360, 106, 84, 48},  // "モード切替"
    {K::RadioButton, kModeActive, kStrLinActive, 366, 118, 50, 12},
    {K::RadioButton, kModeClear, kStrSizClear, 366, 134, 34, 12},
    {K::PushButton, kClear, kStrSizClear, 404, 132, 34, 14},
    {K::GroupBox, -1, kStrViaDisplayGroup, 450, 4, 190, 150},
    {K::Static, -1, kStrViaDisplayFirst, 456, 20, 58, 10},
    {K::ComboBox, 1263, 0, 516, 18, 118, 14},
    {K::Static, -1, kStrViaDisplayFirst + 1, 456, 42, 58, 10},
    {K::ComboBox, 1264, 0, 516, 40, 118, 14},
    {K::Static, -1, kStrViaDisplayFirst + 2, 456, 64, 58, 10},
    {K::ComboBox, 1265, 0, 516, 62, 118, 14},
    {K::Static, -1, kStrViaDisplayFirst + 3, 456, 86, 58, 10},
    {K::ComboBox, 1267, 0, 516, 84, 118, 14},
    {K::Static, -1, kStrViaDisplayFirst + 4, 456, 108, 58, 10},
    {K::ComboBox, 1268, 0, 516, 106, 118, 14},
    {K::Static, -1, kStrViaDisplayFirst + 5, 456, 130, 58, 10},
    {K::ComboBox, 1272, 0, 516, 128, 118, 14},
    {K::GroupBox, -1, kStrViaListGroup, 6, 158, 634, 192},
    {K::Static, kHoleCaption, kStrDfvMissHole, 12, 168, 60, 8},  // "ホール"
    {K::Static, 1269, kStrViaNotSet, 80, 168, 60, 8},
    {K::Static, 1270, kStrViaNotSet, 150, 168, 60, 8},
    {K::Static, 1271, kStrViaNotSet, 220, 168, 60, 8},
    {K::Static, 1307, kStrViaHeadVia, 12, 178, 10, 8},
    {K::Static, 1308, kStrHolHeadFirst + 1, 22, 178, 10, 8},  // "ｻｲｽﾞ X"
    {K::Static, 1309, kStrHolHeadFirst + 2, 32, 178, 10, 8},
    {K::Static, 1310, kStrHolHeadFirst + 3, 42, 178, 10, 8},  // "形状"
    {K::Static, 1311, kStrHolHeadFirst + 4, 52, 178, 10, 8},  // "種別"
    {K::Static, 1312, kStrHolHeadFirst + 1, 62, 178, 10, 8},
    {K::Static, 1313, kStrHolHeadFirst + 2, 72, 178, 10, 8},
    {K::Static, 1314, kStrHolHeadFirst + 3, 82, 178, 10, 8},
    {K::Static, 1315, kStrHolHeadFirst + 4, 92, 178, 10, 8},
    {K::Static, 1316, kStrHolHeadFirst + 1, 102, 178, 10, 8},
    {K::Static, 1317, kStrHolHeadFirst + 2, 112, 178, 10, 8},
    {K::Static, 1318, kStrHolHeadFirst + 3, 122, 178, 10, 8},
    {K::Static, 1319, kStrHolHeadFirst + 4, 132, 178, 10, 8},
    {K::Static, 1320, kStrHolHeadFirst + 1, 142, 178, 10, 8},
    {K::Static, 1321, kStrHolHeadFirst + 2, 152, 178, 10, 8},
    {K::Static, 1322, kStrHolHeadFirst + 3, 162, 178, 10, 8},
    {K::Static, 1323, kStrHolHeadFirst + 4, 172, 178, 10, 8},
    {K::Static, 1324, kStrHolHeadFirst + 9, 182, 178, 10, 8},  // "色"
    {K::Static, 1326, kStrLinHeadPriority, 192, 178, 10, 8},   // "優表"
    {K::ListBox, kViaList, 0, 12, 190, 622, 154},
    {K::DefPushButton, 1, kStrSizOk, 532, 354, 50, 16},
    {K::PushButton, 2, kStrSizCancel, 588, 354, 50, 16},
};

const DlgTemplate kTemplate{kViaDialogId, kDlgFontPGothic, 9, 646, 376, kStrViaCaption, kControls,
                            static_cast<int>(std::size(kControls))};

QString Utf(const std::string& s) { return QString::fromStdString(s); }

// The result holds zero-based list rows, not via numbers. They are sorted because Qt gives
// selected indexes in no promised order.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

// The model is held by reference and read by the row callbacks, so it must outlive the window.
// Lists and combos are filled before the via list's selection signal is connected, so that filling
// can't change the active via.
ViaTableDialog::ViaTableDialog(ViaTableModel& model) : TableEditorDialog(kTemplate, model.State()), model_(model) {
  // Qt stacks override cursors, so this pairs with the restore on the constructor's last line; a
  // return in between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  colours_ = static_cast<QComboBox*>(Control(kColour));
  active_ = static_cast<QComboBox*>(Control(kActive));
  // Texts and colour of a row come from the model through this callback. The handlers below
  // therefore change the model first and then call RefreshRows.
  layers_ = ZevColumnList::ReplaceControl(this, kLayerList, kViaLayerColumns, [this](int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < kVlColumnCount; ++c) cells.push_back(model_.LayerCell(row, c));
    return LbRow{LbTexts(cells), model_.LayerColour(row)};
  });
  layers_->setSelectionMode(QAbstractItemView::NoSelection);
  // This list acts on single cells instead of selecting rows. The filter sits on the viewport
  // because that is the widget of a Qt item view that gets the mouse events.
  layers_->viewport()->installEventFilter(this);
  vias_ = ZevColumnList::ReplaceControl(this, kViaList, kViaColumns, [this](int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < kViaColumnCount; ++c) cells.push_back(model_.ViaCell(row, c));
    return LbRow{LbTexts(cells), model_.ViaRowColour(row)};
  });
  // Several vias can be picked at once for ClearClicked; in active mode only the current row
  // counts.
  vias_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  // Colours 4 to 99; a click on a colour cell gives the one chosen here.
  FillColourCombo(colours_);
  // Item 0 is hidden, not removed: removal would shift every later item by one against
  // LBColorToItem and LBItemToColor.
  static_cast<QListView*>(colours_->view())->setRowHidden(0, true);
  colours_->setCurrentIndex(LBColorToItem(7, 0));
  static_cast<QRadioButton*>(Control(kModeActive))->setChecked(true);
  GroupRadios(this, {kModeActive, kModeClear});
  // Matches the active mode checked above; SetClearMode enables the button later.
  Control(kClear)->setEnabled(false);

  // The display lists, then the via layers' rows: only rows with a layer are drawn.
  for (int k = 0; k < kViaDisplayLists; ++k) {
    display_[k] = static_cast<QComboBox*>(Control(kDisplayIds[k]));
    // The loop runs up to and including size() because item 0 is the "not set" entry: three usable
    // layers give four items.
    for (size_t i = 0; i <= model_.DisplayRows().size(); ++i) display_[k]->addItem(Utf(model_.DisplayItem(int(i))));
    display_[k]->setCurrentIndex(model_.DisplayChoice(k));
    connect(display_[k], &QComboBox::activated, this, [this, k](int item) { ChooseDisplay(k, item); });
  }
  // The display rows ascend, so the last one plus 1 is the row count. Usable rows 1, 2 and 5 give
  // six list rows; the unused ones stay as blank lines, so a list row is always the same row in
  // the via-layer copy.
  layers_->SetCount(model_.DisplayRows().empty() ? 0 : model_.DisplayRows().back() + 1);
  ShowCaptions();
  FillVias();

  connect(active_, &QComboBox::activated, this, [this](int item) { ChooseActive(item); });
  connect(vias_, &QListWidget::itemSelectionChanged, this, [this] { ViaSelectionChanged(); });
  connect(vias_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenRow(vias_->row(item)); });
  for (int id : {kModeActive, kModeClear})
    connect(static_cast<QRadioButton*>(Control(id)), &QRadioButton::clicked, this,
            [this, id] { SetClearMode(id == kModeClear); });
  connect(static_cast<QPushButton*>(Control(kClear)), &QPushButton::clicked, this, [this] { ClearClicked(); });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] { accept(); });
  AskOnFocus(static_cast<QLineEdit*>(Control(kShown)), Control(1), [this] { AskShown(); });
  // Headers go first, since PlaceCaptions reads their positions.
  for (ZevColumnList* list : {layers_, vias_}) list->LayoutHeaders();
  PlaceCaptions();
  ApplyLimitMarking({kColour, kModeActive, kModeClear, kClear});
  // Keeps the first focus off the display count, where gaining it opens the number prompt.
  Control(1)->setFocus();
  QApplication::restoreOverrideCursor();
}

// Rebuilds all that depends on the shown count: the edit, the active list and the via rows.
// filling_ is raised meanwhile because changing the rows can send a selection signal, and
// ViaSelectionChanged would take that for the user choosing an active via.
void ViaTableDialog::FillVias() {
  filling_ = true;
  static_cast<QLineEdit*>(Control(kShown))->setText(QString::number(model_.Shown()));
  active_->clear();
  for (int n : model_.ActiveList()) active_->addItem(QString::number(n));
  vias_->SetCount(model_.Shown());
  active_->setCurrentIndex(model_.ActiveItem());
  filling_ = false;
}

// The captions copy the current combo texts, so this has to run after the combos have been
// changed.
void ViaTableDialog::ShowCaptions() {
  for (int k = 0; k < 3; ++k)
    if (auto* caption = static_cast<QLabel*>(Control(kCaptionIds[k]))) caption->setText(display_[k]->currentText());
}

void ViaTableDialog::PlaceCaptions() {
  // Each caption stands above the first header of its group of columns.
  const int ids[4] = {kHoleCaption, kCaptionIds[0], kCaptionIds[1], kCaptionIds[2]};
  for (int g = 0; g < 4; ++g) {
    QWidget* header = Control(kGroupFirstHeaders[g]);
    QWidget* caption = Control(ids[g]);
    if (!header || !caption) continue;
    // A group starting at x 500 in a window 640 wide has 140 less the margin left, which is below
    // 198, so the caption is cut to that. A header beyond the edge gives 0 rather than a negative
    // width.
    const int width = std::min(kCaptionWidths[g], std::max(0, this->width() - header->x() - kLbRightMargin));
    caption->setGeometry(header->x(), header->y() - kCaptionAbove, width, kCaptionAbove - 2);
  }
}

void ViaTableDialog::resizeEvent(QResizeEvent* event) {
  TableEditorDialog::resizeEvent(event);
  // A resize that arrives before the constructor has set both lists has nothing to lay out yet.
  if (!layers_ || !vias_) return;
  for (ZevColumnList* list : {layers_, vias_}) list->LayoutHeaders();
  PlaceCaptions();
}

// Turns a left-button release over a layer row into ClickLayer, taking the row from the index and
// the column from the x position. Releases below the last row have no valid index and are dropped.
// The event still goes on to the base class, so nothing is swallowed here.
bool ViaTableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (layers_ && watched == layers_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint at = e->position().toPoint();
    const QModelIndex index = layers_->indexAt(at);
    if (e->button() == Qt::LeftButton && index.isValid())
      ClickLayer(index.row(), LBHitColumn(kViaLayerColumns, at.x()));
  }
  return TableEditorDialog::eventFilter(watched, event);
}

// Rows without a number or a layer are the blank lines and take no clicks. In a limited session
// the name and colour cells do nothing, but the hole flag can still be switched. Each case returns
// early when nothing changed, so the redraw at the end runs only after a real change.
void ViaTableDialog::ClickLayer(int row, int column) {
  const ViaLayerRec* vl = model_.Layers().At(row);
  if (!vl || vl->number == 0 || vl->layer == 0) return;
  switch (column) {
    case kVlColName: {
      if (model_.State().Limited()) return;
      char buf[32] = {};
      // buf starts as zeros and at most 31 bytes are copied, so the text ends in a null even if
      // the stored name does not.
      std::memcpy(buf, vl->name, strnlen(vl->name, sizeof buf - 1));
      // Names go into the via layer's list items: brackets are refused.
      for (;;) {
        // Any result but 1 leaves the stored name as it was; a name with a bracket brings the
        // prompt up again.
        if (QuilletString(this, buf, 31, 1, 0) != 1) return;
        if (ViaTableModel::NameAccepted(buf)) break;
      }
      if (!model_.SetLayerName(row, buf)) return;
      // The display lists show the name too.
      for (int k = 0; k < kViaDisplayLists; ++k)
        for (size_t i = 0; i < model_.DisplayRows().size(); ++i)
          display_[k]->setItemText(int(i) + 1, Utf(model_.DisplayItem(int(i) + 1)));
      // The captions took their text from the combos just renamed, so they must follow.
      ShowCaptions();
      break;
    }
    case kVlColColour:
      if (model_.State().Limited()) return;
      if (!model_.SetLayerColour(row, LBItemToColor(colours_->currentIndex(), 0))) return;
      break;
    case kVlColHole:
      if (!model_.ToggleLayerHole(row)) return;
      vias_->RefreshRows();
      break;
    default: return;
  }
  layers_->RefreshRows();
}

// The layer list is redrawn only when a display flag changed, the via list in either case. If
// lists 0 and 1 both show one layer and list 1 goes to "not set", the layer keeps its flag, yet
// list 1's pad columns must go blank.
void ViaTableDialog::ChooseDisplay(int list, int item) {
  if (list < 0 || list >= kViaDisplayLists) return;
  display_[list]->setCurrentIndex(item);
  ShowCaptions();
  if (model_.ChooseDisplay(list, item)) layers_->RefreshRows();
  vias_->RefreshRows();
}

// An item stands for the via number at that place in ActiveList, not for item + 1. With 20 vias
// shown, items 0 to 19 have a list row to scroll to, while item 20 is a via past the shown count
// and has none.
void ViaTableDialog::ChooseActive(int item) {
  const std::vector<int> items = model_.ActiveList();
  if (item < 0 || size_t(item) >= items.size()) return;
  model_.SetActive(items[size_t(item)]);
  if (item < model_.Shown()) {
    filling_ = true;
    vias_->scrollToItem(vias_->item(item), QAbstractItemView::PositionAtTop);
    filling_ = false;
  }
}

// In clear mode a selection only marks vias to be cleared and must leave the active via alone.
// Otherwise the current row plus 1 is the via number, so row 0 makes via 1 active.
void ViaTableDialog::ViaSelectionChanged() {
  if (filling_ || static_cast<QRadioButton*>(Control(kModeClear))->isChecked()) return;
  const int row = vias_->currentRow();
  if (row < 0) return;
  model_.SetActive(row + 1);
  active_->setCurrentIndex(model_.ActiveItem());
}

void ViaTableDialog::AskShown() {
  int32_t v = 0;
  // The upper limit is kept at 1 or more so that a table without user vias doesn't give an
  // inverted range; SetShown then refuses the value.
  if (QuilletInteger(this, &v, 1, std::max(1, model_.MaxUserVia()), 1, 0) != 1) return;
  if (model_.SetShown(v)) FillVias();
}

// Setting the radio here lets other callers switch the mode too. It doesn't loop back, since
// QRadioButton sends clicked only for a click, not for setChecked.
void ViaTableDialog::SetClearMode(bool clear) {
  static_cast<QRadioButton*>(Control(clear ? kModeClear : kModeActive))->setChecked(true);
  if (!model_.State().Limited()) Control(kClear)->setEnabled(clear);
}

void ViaTableDialog::ClearClicked() {
  // A redraw is enough: cleared vias keep their numbers and lie within the shown count, so the
  // active list, whose extras all lie beyond it, stays the same.
  if (model_.ClearVias(SelectedRows(vias_))) vias_->RefreshRows();
}

void ViaTableDialog::OpenRow(int row) {
  if (row < 0 || !model_.Vias().Of(row + 1)) return;
  if (RunViaRowDialog(model_.State().Context(), row + 1, model_.State().LimitLevel(), this,
                      [this](int via, int flag) { RowNotice(via, flag); }))
    model_.RowEdited();
  // Redrawn whatever the flag says: hole and base-size rows edited from within the row editor
  // change these cells too, and keeping those changes doesn't mark the via as modified.
  vias_->RefreshRows();
}

// With flag 1 the row editor has only moved to another via, so the selection follows it under
// filling_, which keeps the active via unchanged. A via beyond the shown count has no row and
// leaves nothing selected. Any other flag means cell contents may have changed.
void ViaTableDialog::RowNotice(int viaNumber, int flag) {
  if (flag == 1) {
    filling_ = true;
    vias_->clearSelection();
    if (viaNumber >= 1 && viaNumber <= vias_->count()) vias_->setCurrentRow(viaNumber - 1, QItemSelectionModel::Select);
    filling_ = false;
    return;
  }
  vias_->RefreshRows();
}

}  // namespace zev

int DLG_QNVia(WpsHeader* wps) {
  zev::TableEditorSteps steps;
  steps.dialogId = zev::kViaDialogId;
  // Both tables are opened before either is checked; the first one that failed is named in the
  // message and the editor doesn't start.
  steps.prepare = [](DDMContext* ctx) {
    // Without its via table the design has nothing to edit here.
    for (auto [copy, name] : {std::pair{DDM_OpenViaTable(ctx), "DDM_OpenViaTable"},
                              std::pair{DDM_OpenViaLayerTable(ctx), "DDM_OpenViaLayerTable"}})
      if (!copy) {
        zev::ZevMessage(zev::kMsgInternalError, name);
        return false;
      }
    return true;
  };
  steps.run = [](DDMContext* ctx, int level) {
    int result = zev::kModalCancel;
    // The window and its model live on the UI thread. result is captured by reference and read
    // right after, which relies on the call having finished by then.
    plat::CallOnUiThread([&] {
      // Declared before the dialog so that it is destroyed after it.
      zev::ViaTableModel model(ctx, level);
      zev::ViaTableDialog dlg(model);
      result = dlg.RunModal();
      // Edits stay in the copies until here, so a cancel leaves the via, via-layer and level
      // tables unwritten. Hole and base-size changes kept in the row editor have been passed on
      // already.
      if (result == zev::kModalOk) model.Write();
    });
    return result;
  };
  return zev::RunTableEditor(wps, steps);
}
