// The DXF output dialog's window and its export.
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/tables/level_table.h"
#include "dialogs/options/dxfout_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <vector>

#include "dialogs/options/option_frame.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

// Row frames start at 138 and follow every 22 units: Y(0) = 138, Y(9) = 138 + 9 * 22 = 336. A
// frame is 21 high, so the last one ends at 357, inside the dialog's height of 362.
constexpr int kRowTop = 138;
constexpr int kRowStep = 22;
constexpr int Y(int row) { return kRowTop + row * kRowStep; }

// The template: the level group on top, the rows below it, the buttons and
// the parameter file on the right.
#define DXF_ROW(r, letter, g, e, b, l, radio)                                                  \
  {K::GroupBox, g, 0, 7, Y(r), 400, 21}, {K::Static, -1, letter, 12, Y(r) + 7, 10, 9},          \
      {K::RadioButton, radio, 0, 24, Y(r) + 6, 10, 10}, {K::Edit, e, 0, 38, Y(r) + 5, 178, 12}, \
      {K::PushButton, b, kStrDxfOutBrowse, 218, Y(r) + 5, 16, 12}, {K::ListBox, l, 0, 240, Y(r) + 3, 162, 16}
// The ids given to DXF_ROW are the same as in the row table behind DxfOutRow(), through which the
// window finds its controls. An id changed in one table must be changed in the other, or Control()
// is asked for the wrong one.
constexpr DlgControl kControls[] = {
    {K::GroupBox, -1, kStrDxfOutLevelGroup, 7, 4, 400, 120},
    {K::Static, kDxfOutHeadNumber, kStrDxfOutHeadNumber, 12, 15, 20, 8},
    {K::Static, kDxfOutHeadLayer, kStrDxfOutHeadLayer, 34, 15, 20, 8},
    {K::Static, kDxfOutHeadName, kStrDxfOutHeadName, 56, 15, 60, 8},
    {K::Static, kDxfOutHeadUse, kStrDxfOutHeadUse, 118, 15, 40, 8},
    {K::Static, kDxfOutHeadPn, kStrDxfOutHeadPn, 160, 15, 20, 8},
    {K::ListBox, kDxfOutLevelList, 0, 12, 25, 390, 84},
    {K::Static, -1, kStrDxfOutDoubleClickNote, 12, 111, 300, 9},
    {K::PushButton, kDxfOutAdd, kStrDxfOutAdd, 414, 25, 40, 14},
    {K::Static, -1, kStrDxfOutButtonNote, 414, 41, 104, 28},
    {K::PushButton, kDxfOutClear, kStrDxfOutClear, 414, 72, 40, 14},
    {K::Static, -1, kStrDxfOutClearNote, 414, 88, 104, 36},
    {K::Static, -1, kStrDxfOutFileHead, 38, 128, 120, 9},
    {K::Static, -1, kStrDxfOutLevelsHead, 240, 128, 120, 9},
    DXF_ROW(0, kStrDxfOutRowA, 1718, 1760, 1761, 1520, 1673),
    DXF_ROW(1, kStrDxfOutRowB, 1719, 1762, 1663, 1521, 1674),
    DXF_ROW(2, kStrDxfOutRowC, 1720, 1665, 1765, 1522, 1675),
    DXF_ROW(3, kStrDxfOutRowD, 1721, 1666, 1667, 1523, 1677),
    DXF_ROW(4, kStrDxfOutRowE, 1722, 1768, 1769, 1524, 1676),
    DXF_ROW(5, kStrDxfOutRowF, 1723, 1670, 1671, 1525, 1678),
    DXF_ROW(6, kStrDxfOutRowG, 1724, 1672, 1679, 1526, 1680),
    DXF_ROW(7, kStrDxfOutRowH, 1725, 1681, 1682, 1527, 1683),
    DXF_ROW(8, kStrDxfOutRowI, 1726, 1684, 1685, 1528, 1686),
    DXF_ROW(9, kStrDxfOutRowJ, 1727, 1687, 1688, 1529, 1689),
    {K::Static, -1, kStrDxfOutHelp, 414, 138, 104, 120},
    {K::Static, -1, kStrDxfOutParamName, 414, 266, 104, 9},
    {K::Edit, kDxfOutParamFile, 0, 414, 277, 84, 12},
    {K::PushButton, kDxfOutParamBrowse, kStrDxfOutBrowse, 500, 277, 18, 12},
    {K::PushButton, kDxfOutParamLoad, kStrDxfOutLoad, 414, 293, 50, 14},
    {K::PushButton, kDxfOutParamSave, kStrDxfOutSave, 468, 293, 50, 14},
    {K::DefPushButton, kDxfOutOk, kStrDxfOutStart, 414, 340, 50, 14},
    {K::PushButton, kDxfOutClose, kStrDxfOutClose, 468, 340, 50, 14},
};
#undef DXF_ROW
constexpr DlgTemplate kTemplate{kDxfOutDialogId, kDlgFontPGothic, 9, 526, 362, kStrDxfOutCaption, kControls,
                                int(std::size(kControls))};

// The columns stand in the order of the texts from DxfLevelColumns(): number, layer, name, use,
// polarity. Each names the static that serves as its heading, so a new text needs an entry here
// and a heading in the template.
constexpr LBColumn kLevelColumns[] = {{6, 'C', kDxfOutHeadNumber, kLbCellKey, 0},
                                      {6, 'R', kDxfOutHeadLayer, kLbCellNormal, 0},
                                      {32, 'L', kDxfOutHeadName, kLbCellNormal, 0},
                                      {24, 'L', kDxfOutHeadUse, kLbCellNormal, 0},
                                      {6, 'C', kDxfOutHeadPn, kLbCellNormal, 0},
                                      {0, 0, 0, 0, 0}};

// The cast is unchecked: it relies on the id belonging to a plain list box of the template. The
// level list on top is not reached this way, since the constructor replaces that control.
QListWidget* RowList(const DxfOutDialog* d, int row) {
  return static_cast<QListWidget*>(d->Control(DxfOutRow(row).list));
}

}  // namespace

DxfOutDialog::DxfOutDialog(DxfOutModel& model) : OptionDialog(kTemplate), model_(model) {
  // The list asks the model for a line's texts through this callback, so it keeps a reference to
  // the dialog and through it to the model, which must outlive the window.
  levelList_ = ZevColumnList::ReplaceControl(this, kDxfOutLevelList, kLevelColumns, [this](int index) {
    return LbRow{LbTexts(model_.Columns(index)), 0};
  });
  levelList_->setSelectionMode(QAbstractItemView::SingleSelection);
  levelList_->SetCount(model_.LevelCount());
  levelList_->LayoutHeaders();
  // Shared by the double-click and the button. With no line chosen currentRow() is -1, which Add()
  // refuses without a notice.
  auto add = [this] {
    model_.Add(levelList_->currentRow());
    Refresh();
  };
  connect(levelList_, &QListWidget::itemDoubleClicked, this, add);
  connect(static_cast<QPushButton*>(Control(kDxfOutAdd)), &QPushButton::clicked, this, add);
  connect(static_cast<QPushButton*>(Control(kDxfOutClear)), &QPushButton::clicked, this, [this] {
    // The indexes are collected before anything changes, because Refresh() empties the list
    // widgets and their selection with them. Their order does not matter: Clear() sorts them.
    std::vector<int> rows;
    for (const QModelIndex& i : RowList(this, model_.CurrentRow())->selectionModel()->selectedRows())
      rows.push_back(i.row());
    model_.Clear(rows);
    Refresh();
  });
  for (int r = 0; r < kDxfOutFiles; ++r) {
    const DxfOutRowIds& ids = DxfOutRow(r);
    // Several items can be marked and deleted in one go.
    RowList(this, r)->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each radio button stands alone: the dialog moves the mark itself.
    static_cast<QRadioButton*>(Control(ids.radio))->setAutoExclusive(false);
    connect(static_cast<QRadioButton*>(Control(ids.radio)), &QRadioButton::clicked, this, [this, r] {
      model_.SelectRow(r);
      Refresh();
    });
    connect(static_cast<QPushButton*>(Control(ids.browse)), &QPushButton::clicked, this, [this, r] { Browse(r); });
  }
  connect(static_cast<QPushButton*>(Control(kDxfOutParamBrowse)), &QPushButton::clicked, this, [this] {
    plat::FileDialogCall call;
    call.owner = this;
    call.filters = {{"ﾊﾟﾗﾒｰﾀﾌｧｲﾙ (*.dop)", "*.dop"}, {"全てのﾌｧｲﾙ (*.*)", "*.*"}};
    const std::string chosen = plat::RunFileDialog(call);
    // An empty result means no file was chosen, and the old path stays.
    if (!chosen.empty()) model_.SetParamPath(chosen);
    Refresh();
  });
  connect(static_cast<QPushButton*>(Control(kDxfOutParamLoad)), &QPushButton::clicked, this, [this] {
    model_.Load();
    Refresh();
  });
  // No Refresh() here: saving leaves the record and the lists as they are.
  connect(static_cast<QPushButton*>(Control(kDxfOutParamSave)), &QPushButton::clicked, this,
          [this] { model_.Save(); });
  connect(static_cast<QPushButton*>(Control(kDxfOutOk)), &QPushButton::clicked, this, [this] {
    // When no row has a level, Ok() shows its notice and the dialog stays open.
    if (model_.Ok()) accept();
  });
  // This covers the ten file names and the parameter file alike. ClickFocus keeps the boxes out of
  // the Tab order, so tabbing through the dialog does not open a keyboard box; a click gives the
  // focus that eventFilter() waits for.
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->installEventFilter(this);
  }
  Refresh();
}

void DxfOutDialog::Browse(int row) {
  plat::FileDialogCall call;
  call.owner = this;
  call.name = "*.dxf";
  call.filters = {{"DXFﾌｧｲﾙ (*.dxf)", "*.dxf"}};
  const std::string chosen = plat::RunFileDialog(call);
  // The name goes to the row whose button was pressed; the current row does not change.
  if (!chosen.empty()) model_.SetFileName(row, chosen);
  Refresh();
}

bool DxfOutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    // The edit's object name is read as its control id, which tells Enter() which box was clicked.
    const int id = watched->objectName().toInt();
    // The focus leaves the edit before the keyboard box opens. If it stayed, the edit would get it
    // back when that box closes, and the box would open again.
    Control(id == kDxfOutParamFile ? kDxfOutClose : kDxfOutOk)->setFocus();
    // Entering is put off until the focus event has been dealt with, so no modal box runs inside
    // the filter. With the dialog as context, the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, this, [this, id] { Enter(id); });
  }
  return OptionDialog::eventFilter(watched, event);
}

// The id matches the parameter file or the edit of one row; another id opens nothing. The model
// writes an accepted text to the record itself, so the results are not needed and the window is
// simply shown again.
void DxfOutDialog::Enter(int id) {
  if (id == kDxfOutParamFile) model_.EnterParamPath(this);
  for (int r = 0; r < kDxfOutFiles; ++r)
    if (DxfOutRow(r).edit == id) model_.EnterFileName(r, this);
  Refresh();
}

void DxfOutDialog::Refresh() {
  for (int r = 0; r < kDxfOutFiles; ++r) {
    const DxfOutRowIds& ids = DxfOutRow(r);
    // setChecked() does not emit clicked(), so moving the mark here does not lead back into
    // SelectRow() and Refresh().
    static_cast<QRadioButton*>(Control(ids.radio))->setChecked(r == model_.CurrentRow());
    static_cast<QLineEdit*>(Control(ids.edit))->setText(QString::fromStdString(plat::DisplayPath(model_.FileName(r))));
    QListWidget* list = RowList(this, r);
    // The items are built anew each time, so a selection in the row's list is lost with every
    // refresh.
    list->clear();
    for (const std::string& item : model_.Items(r)) list->addItem(QString::fromStdString(plat::FromSjis(item)));
  }
  static_cast<QLineEdit*>(Control(kDxfOutParamFile))
      ->setText(QString::fromStdString(plat::DisplayPath(model_.ParamPath())));
}

}  // namespace zev

// ---- The export ------------------------------------------------------------

namespace {

DxfOutDialogHook g_hook = nullptr;

}  // namespace

// A null hook brings the window back.
void DLG_DXFOUTSetTestHook(DxfOutDialogHook hook) { g_hook = hook; }

int DLG_DXFOUT(DxfOutParam* param) {
  // The null test is needed because this argument is evaluated before RunOptionExport() is
  // entered.
  return zev::RunOptionExport(param, param ? param->files[0].fileName : nullptr, "DXFファイル名", [param] {
    // A hook takes the place of the whole window and needs no QApplication. Only its result 1
    // counts as OK; all others cancel.
    if (g_hook) return g_hook(param) == 1 ? zev::kModalOk : zev::kModalCancel;
    // Widgets need a QApplication; with none, or only a QCoreApplication, the call ends as
    // cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return zev::kModalCancel;
    int result = zev::kModalCancel;
    plat::CallOnUiThread([&] {
      // The level copy belongs to the caller's context: read here, closed by the caller.
      const auto* head = param->files[0].context
                             ? static_cast<const LevelCopyHead*>(DDM_OpenLevelTable(param->files[0].context))
                             : nullptr;
      // The level records follow directly behind the head. Without a context or a table the model
      // gets null and 0, and the dialog opens with an empty level list.
      const auto* rows = head ? reinterpret_cast<const LevelRec*>(head + 1) : nullptr;
      zev::DxfOutModel model(param, rows, head ? head->levelUseNum : 0);
      // The dialog holds a reference to the model, so the model is declared first and destroyed
      // last.
      zev::DxfOutDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  });
}
