// The level table editor's window and its export.
//
// The template's list is replaced by the column list and then given its pixel
// place (10, 35, 886 × 530); the controls below it follow its bottom.
#include "dialogs/tables/level_table_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <array>

#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_names_dialog.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/dc_painter.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Builds the level table editor's window and runs it modally over a LevelTableModel. DLG_Level
// creates model and dialog on the UI thread; the constructor swaps in the column list, lays out
// the controls and connects them. Handlers change the model first and then refresh the view from
// it, and Ok() has the model write its copies back. Mouse input on the list passes through
// eventFilter(), where the model's click logic decides before the list does. Two flags keep events
// apart: filling_ silences the via lists while they are refilled, and skipRelease_ drops the
// release after a double click.
constexpr int kComboIds[kLevelCombinations] = {
    1664, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065,
    1672, 1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1084,
};
constexpr int kHeaderIds[] = {1243, 1154, 1142, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1143, 1152};
// Column 3 is missing because its header, the name column's, is a push button that MakeControls()
// adds on its own. The entries pair by index with kHeaderIds.
constexpr int kHeaderColumn[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int kViaLabelIds[kLevelViaLists] = {1666, 1667, 1668, 1669, 1670, 1671};

constexpr int kW = 520, kY0 = 290;
constexpr int kComboW = 24, kComboPitch = 25;
constexpr int kViaPitch = 58;

constexpr auto MakeControls() {
  // The size is the sum of the blocks below: the list, 13 headers, 10 controls around the shown
  // count and the two button pairs, the combination buttons, the via group box, a label and a box
  // per via list, and the clear button. A new control needs a larger sum: one entry too many fails
  // at compile time, one too few leaves a zeroed control in the template.
  std::array<DlgControl, 1 + 13 + 10 + kLevelCombinations + 1 + 2 * kLevelViaLists + 1> c{};
  int i = 0;
  c[i++] = {DlgKind::ListBox, kLvlList, 0, 6, 22, kW - 12, 260};
  for (int h = 0; h < 12; ++h) c[i++] = {DlgKind::Static, kHeaderIds[h], kStrLvlHeadFirst + kHeaderColumn[h], 6 + h * 20, 10, 18, 10};
  c[i++] = {DlgKind::PushButton, kLvlNameHeader, kStrLvlHeadFirst + 3, 250, 10, 60, 10};
  c[i++] = {DlgKind::GroupBox, 1135, kStrLvlShownGroup, 6, kY0, 50, 28};
  c[i++] = {DlgKind::Edit, kLvlShown, 0, 12, kY0 + 11, 38, 12};
  c[i++] = {DlgKind::PushButton, kLvlAllOn, kStrLvlAllOn, 62, kY0 + 10, 52, 14};
  c[i++] = {DlgKind::CheckBox, kLvlWindowMap, kStrLvlWindowMap, 120, kY0 + 12, 136, 10};
  c[i++] = {DlgKind::PushButton, kLvlRegister, kStrLvlRegister, 262, kY0 + 10, 36, 14};
  c[i++] = {DlgKind::PushButton, kLvlNames, kStrLvlNames, 302, kY0 + 10, 36, 14};
  c[i++] = {DlgKind::DefPushButton, 1, kStrLvlOk, kW - 112, kY0 + 10, 50, 14};
  c[i++] = {DlgKind::PushButton, 2, kStrLvlCancel, kW - 56, kY0 + 10, 50, 14};
  c[i++] = {DlgKind::PushButton, kLvlOk2, kStrLvlOk, kW - 112, kY0 + 76, 50, 14};
  c[i++] = {DlgKind::PushButton, kLvlCancel2, kStrLvlCancel, kW - 56, kY0 + 76, 50, 14};
  // Twenty buttons to a line: n = 23 is column 3 of the second line, so x = 6 + 3 * 25 = 81 and y
  // = 290 + 32 + 16 = 338. Their text id is 0 as RefreshCombinations() sets the labels later.
  for (int n = 0; n < kLevelCombinations; ++n)
    c[i++] = {DlgKind::PushButton, kComboIds[n], 0, 6 + (n % 20) * kComboPitch, kY0 + 32 + (n / 20) * 16, kComboW, 14};
  c[i++] = {DlgKind::GroupBox, 1305, kStrLvlViaGroup, 6, kY0 + 66, 6 * kViaPitch + 44, 28};
  for (int k = 0; k < kLevelViaLists; ++k) {
    c[i++] = {DlgKind::Static, kViaLabelIds[k], 0, 12 + k * kViaPitch, kY0 + 79, 9, 10};
    c[i++] = {DlgKind::ComboBox, kLvlViaListIds[k], 0, 22 + k * kViaPitch, kY0 + 77, kViaPitch - 20, 12};
  }
  c[i++] = {DlgKind::PushButton, kLvlViaClear, kStrLvlViaClear, 12 + 6 * kViaPitch, kY0 + 76, 32, 14};
  return c;
}
constexpr auto kControls = MakeControls();

// The via list labels have no string of their own; they are numbered from 1 in full-width digits,
// and other controls load their text by id.
std::string TextOfControl(const DlgControl& c) {
  for (int k = 0; k < kLevelViaLists; ++k)
    if (c.id == kViaLabelIds[k]) return FullWidthNumber(k + 1);
  return ZevLoadString(c.textId);
}

// The level rows: hidden rows on grey, locked rows in red, the active level's
// number in red.
class LevelRowDelegate : public QStyledItemDelegate {
 public:
  // The list is the delegate's parent and so deletes it. The model is held by reference and must
  // outlive both.
  LevelRowDelegate(ZevColumnList* list, LevelTableModel& model) : QStyledItemDelegate(list), list_(list), model_(model) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    {
      // The inner block ends the PainterDc before restore() puts back the painter's saved state.
      plat::PainterDc dc(painter);
      const QRect q = option.rect;
      // QRect::right() is left + width - 1, so the exclusive right and bottom edges are worked out
      // from the size: left 0 and width 886 give 886.
      const plat::Rect r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
      DrawLevelRow(&dc, model_, index.row(), r, option.state & QStyle::State_Selected, list_->SysColours());
    }
    painter->restore();
  }
  // The fixed height matters beyond drawing: eventFilter() divides the mouse position by
  // kLbItemHeight to find the row.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(886, kLbItemHeight); }

 private:
  ZevColumnList* list_;
  LevelTableModel& model_;
};

}  // namespace

const DlgTemplate kLevelTableTemplate{kLevelDialogId, kDlgFontPGothic, 9, kW, kY0 + 100, kStrLvlCaption,
                                      kControls.data(), static_cast<int>(kControls.size())};

int LevelCombinationId(int n) { return n >= 0 && n < kLevelCombinations ? kComboIds[n] : 0; }

LevelTableDialog::LevelTableDialog(LevelTableModel& model)
    : TableEditorDialog(kLevelTableTemplate, model.State(), TextOfControl), model_(model) {
  // Measured before the list is replaced, because the loop below tells the controls under the list
  // by the template's geometry.
  const int templateListBottom = Control(kLvlList)->geometry().bottom() + 1;
  list_ = ZevColumnList::ReplaceControl(this, kLvlList, kLevelColumns, {});
  list_->setItemDelegate(new LevelRowDelegate(list_, model_));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setGeometry(10, 35, 886, 530);
  list_->viewport()->installEventFilter(this);
  // The list now ends at 565. If the template's list ended at 430, delta is 135 and a control at y
  // 450 moves to 585, keeping its distance from the list.
  const int delta = 35 + 530 - templateListBottom;
  int lowest = 0;
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w == list_ || w->geometry().top() < templateListBottom) continue;
    w->move(w->x(), w->y() + delta);
    lowest = std::max(lowest, w->geometry().bottom() + 1);
  }
  setFixedWidth(910);
  // Room for the lowest control and a margin of 8, but no less than 725. The same height becomes
  // the minimum, so the window cannot shrink over its controls.
  const int h = std::max(lowest + 8, 752 - 27);
  resize(width(), h);
  setMinimumHeight(h);
  // Distances are kept from the bottom edge, for resizeEvent(): a control at y 585 in a height of
  // 725 is stored as 140. The limit 565 is the list's bottom, which the controls moved above have
  // all reached or passed.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != list_ && w->y() >= 565) belowList_.push_back({w, h - w->y()});

  if (auto* marks = Control(kLvlMarksHeader); marks && !model_.PlacementListOn())
    marks->setProperty("text", QString::fromUtf8(ZevLoadString(kStrLvlNoMarks)));

  list_->SetCount(model_.ShownCount());
  list_->LayoutHeaders();
  connect(static_cast<QPushButton*>(Control(kLvlNameHeader)), &QPushButton::clicked, this, [this] {
    model_.ToggleAllHidden();
    list_->clearSelection();
    Repaint();
  });

  auto* shown = static_cast<QLineEdit*>(Control(kLvlShown));
  shown->setReadOnly(true);
  shown->setText(QString::number(model_.ShownCount()));
  // The focus is handed on to OK before the keyboard box opens, so a later click on the field is a
  // new focus-in and opens the box again.
  OnFocusIn(shown, Control(1), [this, shown] {
    int32_t v = 0;
    // Any result but 1 leaves the count and the field as they were.
    if (QuilletInteger(this, &v, 1, std::max(1, model_.LevelCount()), 1, 0) != 1) return;
    if (model_.SetShownCount(v)) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      list_->SetCount(model_.ShownCount());
      QApplication::restoreOverrideCursor();
    }
    // Read back from the model rather than from v, so the field shows the count really in force
    // even when SetShownCount() refused the value.
    shown->setText(QString::number(model_.ShownCount()));
  });

  for (int n = 0; n < kLevelCombinations; ++n) {
    auto* b = static_cast<QPushButton*>(Control(kComboIds[n]));
    // A focused auto-default button would take the Return key; without it Return stays with the
    // default OK.
    b->setAutoDefault(false);
    combos_.push_back(b);
    connect(b, &QPushButton::clicked, this, [this, n] {
      // True means that a stored combination was recalled, so rows and via lists have changed.
      // Storing one returns false, yet its label colour and the register button change, hence the
      // refresh after the test.
      if (model_.PressCombination(n)) {
        RefreshViaLists();
        Repaint();
      }
      RefreshCombinations();
    });
  }
  auto* reg = static_cast<QPushButton*>(Control(kLvlRegister));
  reg->setCheckable(true);
  // A checkable button flips itself on a click; RefreshCombinations() then sets its state from the
  // model, which is the one that counts.
  connect(reg, &QPushButton::clicked, this, [this] {
    model_.ToggleRegistering();
    RefreshCombinations();
  });
  connect(static_cast<QPushButton*>(Control(kLvlNames)), &QPushButton::clicked, this, [this] {
    // The names editor works on the model's level copy directly, so all that is left to do after a
    // change is to mark it and relabel the buttons.
    if (!RunLevelNamesEditor(model_.Head(), this)) return;
    model_.NamesEdited();
    RefreshCombinations();
  });
  connect(static_cast<QPushButton*>(Control(kLvlAllOn)), &QPushButton::clicked, this, [this] {
    model_.ShowAll();
    Repaint();
  });
  for (int k = 0; k < kLevelViaLists; ++k) {
    via_[k] = static_cast<QComboBox*>(Control(kLvlViaListIds[k]));
    // QComboBox also signals changes made by code: clear() sends -1 and the first addItem() sends
    // 0. Without the two tests a refill would overwrite the model's selection with item 0.
    connect(via_[k], &QComboBox::currentIndexChanged, this, [this, k](int item) {
      if (!filling_ && item >= 0) model_.SelectVia(k, item);
    });
  }
  connect(static_cast<QPushButton*>(Control(kLvlViaClear)), &QPushButton::clicked, this, [this] {
    model_.ClearVias();
    RefreshViaLists();
  });
  static_cast<QCheckBox*>(Control(kLvlWindowMap))->setChecked(model_.WindowMapSwitch());
  // The two OK buttons differ in one thing: this one stores the window-map switch, the other
  // leaves it alone.
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] { Ok(true); });
  connect(static_cast<QPushButton*>(Control(kLvlOk2)), &QPushButton::clicked, this, [this] { Ok(false); });
  connect(static_cast<QPushButton*>(Control(kLvlCancel2)), &QPushButton::clicked, this, [this] { reject(); });
  // The second OK and Cancel pair stays for the keyboard's and the callers'
  // ids, out of sight: one pair of each shows.
  Control(kLvlOk2)->hide();
  Control(kLvlCancel2)->hide();

  RefreshViaLists();
  RefreshCombinations();
  ApplyLimitMarking({kLvlRegister, kLvlNames});
  Control(1)->setFocus();
}

// Taking the scroll bar's value as a row number relies on the list scrolling by whole items.
int LevelTableDialog::TopRow() const { return list_->verticalScrollBar()->value(); }
// A row outside the list is ignored, so a caller's 1-based top row of 0, which arrives as -1,
// leaves the list at its start.
void LevelTableDialog::SetTopRow(int row) {
  if (row >= 0 && row < list_->count()) list_->scrollToItem(list_->item(row), QAbstractItemView::PositionAtTop);
}

void LevelTableDialog::Repaint() {
  list_->RefreshRows();
  list_->LayoutHeaders();
}

void LevelTableDialog::RefreshCombinations() {
  for (int n = 0; n < kLevelCombinations; ++n) {
    QPushButton* b = combos_[size_t(n)];
    b->setText(QString::fromStdString(model_.CombinationLabel(n)));
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, model_.CombinationStored(n) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    b->setPalette(p);
    b->setToolTip(QString::fromStdString(model_.CombinationName(n)));
  }
  static_cast<QPushButton*>(Control(kLvlRegister))->setChecked(model_.Registering());
}

// filling_ must stay set from the first clear() to the last setCurrentIndex(), as each of them can
// signal a change that would otherwise reach SelectVia().
void LevelTableDialog::RefreshViaLists() {
  filling_ = true;
  for (int k = 0; k < kLevelViaLists; ++k) {
    via_[k]->clear();
    for (const std::string& s : model_.ViaItems()) via_[k]->addItem(QString::fromStdString(s));
    via_[k]->setCurrentIndex(model_.ViaSelection(k));
  }
  filling_ = false;
}

// Releasing in column 1 or later flips the hidden state of the selected rows: with rows 3 to 5
// selected, all three are toggled. In the number column nothing is toggled, and the rows are
// merely redrawn.
void LevelTableDialog::AfterRelease(int x) {
  if (LBHitColumn(kLevelColumns, x) < 1) {
    Repaint();
    return;
  }
  std::vector<int> rows;
  for (QListWidgetItem* it : list_->selectedItems()) rows.push_back(list_->row(it));
  model_.ToggleHidden(rows);
  list_->clearSelection();
  Repaint();
}

void LevelTableDialog::DoubleClickList(int row, int x) {
  model_.Clicks().DoubleClick(row);
  if (row < 0 || row >= list_->count()) return;
  list_->clearSelection();
  list_->item(row)->setSelected(true);
  // NoUpdate moves the current row without touching the selection made on the line before.
  list_->setCurrentRow(row, QItemSelectionModel::NoUpdate);
  OpenRowEditor(row);
  // The double click's first click toggled the row; toggled once more it is as
  // it was. The clicked row itself, not the row the editor was left on.
  if (LBHitColumn(kLevelColumns, x) >= 1) model_.ToggleHidden({row});
  list_->clearSelection();
  Repaint();
}

// Rows are 0-based in this window and 1-based in the editor and its notices, so 1 is added here
// and taken off again in RowNotice().
void LevelTableDialog::OpenRowEditor(int row) {
  RunLevelRowEditor(model_.State().Context(), row + 1, model_.State().LimitLevel(), this,
                    [this](int r, int flag) { RowNotice(r, flag); });
}

// Follows the row editor: the list selects the row it reports, and the model marks a modification
// when the flag is 0. A row beyond the list moves no selection, but its flag still counts.
void LevelTableDialog::RowNotice(int row, int flag) {
  if (row >= 1 && row <= list_->count()) {
    list_->clearSelection();
    list_->item(row - 1)->setSelected(true);
    list_->setCurrentRow(row - 1, QItemSelectionModel::NoUpdate);
  }
  model_.RowEditorNotice(flag);
  Repaint();
}

bool LevelTableDialog::eventFilter(QObject* o, QEvent* e) {
  if (o != list_->viewport()) return TableEditorDialog::eventFilter(o, e);
  // The cast comes before the type is known, so m may be read only in the mouse cases below.
  auto* m = static_cast<QMouseEvent*>(e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (m->button() != Qt::LeftButton) break;
      {
        const QPoint p = m->position().toPoint();
        const LevelListModel::Effect eff = model_.Clicks().Press(p.x(), p.y(), TopRow());
        // When the click logic has dealt with the press itself, returning true keeps the event
        // from the list, which would otherwise change the selection too.
        if (!eff.listDefault) {
          if (eff.caret >= 0) list_->setCurrentRow(eff.caret, QItemSelectionModel::NoUpdate);
          Repaint();
          return true;
        }
      }
      break;
    case QEvent::MouseButtonRelease:
      if (m->button() != Qt::LeftButton) break;
      // This release belongs to a double click that DoubleClickList() has already handled; it is
      // let through once without toggling.
      if (skipRelease_) {
        skipRelease_ = false;
        return false;
      }
      AfterRelease(m->position().toPoint().x());
      break;
    case QEvent::MouseButtonDblClick: {
      if (m->button() != Qt::LeftButton) break;
      const QPoint p = m->position().toPoint();
      // Set before the call below, which returns after the row editor has closed, so a release
      // arriving meanwhile already finds the flag.
      skipRelease_ = true;
      // With rows 20 high and row 10 at the top, y = 45 gives 45 / 20 + 10 = row 12.
      DoubleClickList(p.y() / kLbItemHeight + TopRow(), p.x());
      return true;
    }
    default: break;
  }
  return TableEditorDialog::eventFilter(o, e);
}

void LevelTableDialog::resizeEvent(QResizeEvent* e) {
  TableEditorDialog::resizeEvent(e);
  // A resize may come before the constructor has put the list in place.
  if (!list_) return;
  // The list ends 174 above the window's bottom and is never lower than one row: a height of 725
  // gives 725 - 174 - 35 = 516.
  list_->setGeometry(10, 35, 886, std::max(kLbItemHeight, height() - 174 - 35));
  for (auto [w, fromBottom] : belowList_) w->move(w->x(), height() - fromBottom);
  list_->LayoutHeaders();
}

void LevelTableDialog::Ok(bool storeWindowMap) {
  model_.WriteBack(storeWindowMap, static_cast<QCheckBox*>(Control(kLvlWindowMap))->isChecked());
  accept();
}

}  // namespace zev

// pos and topRow may be null; otherwise they are read to place the window and written back after
// it closes. topRow is 1-based outside and 0-based in the dialog.
int DLG_Level(WpsHeader* wps, int32_t pos[2], int16_t* topRow) {
  zev::TableEditorSteps steps;
  steps.dialogId = zev::kLevelDialogId;
  steps.run = [&](DDMContext* ctx, int level) {
    // Remains the answer when the model has no level table and no window opens.
    int result = zev::kModalCancel;
    plat::CallOnUiThread([&] {
      // Declared before the dialog, which refers to it, so it is destroyed after the dialog; its
      // tables are opened and closed on the UI thread.
      zev::LevelTableModel model(ctx, level);
      if (!model.Ready()) return;
      zev::LevelTableDialog dlg(model);
      if (pos) dlg.move(pos[0], pos[1]);
      if (topRow) dlg.SetTopRow(*topRow - 1);
      result = dlg.RunModal();
      if (pos) pos[0] = dlg.x(), pos[1] = dlg.y();
      if (topRow) *topRow = static_cast<int16_t>(dlg.TopRow() + 1);
    });
    return result;
  };
  return zev::RunTableEditor(wps, steps);
}
