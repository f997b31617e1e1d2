// The plot dialog's window and its export.
//
// NOTES ON THE DESIGN
//
// (1) The pages are template dialogs inside the tab control; the host
//     connects their controls and shows the pages again after each change.
// (2) An edit box never takes typed text: its focus is handed to "ＨＰ作成"
//     and the keyboard box opens after the focus change has finished.
// (3) The pen choices are filled again only when the shown setting or its pen
//     count changed: filling them drops their choice.
#include "dialogs/options/plot_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <iterator>

#include "dialogs/options/level_picks_widget.h"
#include "dialogs/options/option_frame.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/options/plot_confirm_dialog.h"
#include "dialogs/options/plot_marks.h"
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
// The edit and button ids tie this table to the code: ConnectHost and Refresh look the controls up
// by them. The tab control is missing here because the constructor makes it and places it by
// kTabRect.
constexpr DlgControl kControls[] = {
    {K::Static, -1, kStrPlotFileName, 7, 9, 56, 8},
    {K::Edit, kPlotFileName, 0, 66, 7, 256, 12},
    {K::PushButton, kPlotFileBrowse, kStrPlotBrowse, 326, 7, 16, 12},
    {K::Static, -1, kStrPlotFileLabel, 348, 9, 28, 8},
    {K::Static, kPlotStatus, 0, 378, 9, 36, 8},
    {K::Static, -1, kStrPlotSummaryName, 7, 25, 56, 8},
    {K::Edit, kPlotSummaryFile, 0, 66, 23, 256, 12},
    {K::PushButton, kPlotSummaryBrowse, kStrPlotBrowse, 326, 23, 16, 12},
    {K::GroupBox, -1, 0, 7, 38, 320, 64},
    {K::Static, -1, kStrPlotParamName, 13, 52, 54, 8},
    {K::Edit, kPlotParamFile, 0, 68, 50, 150, 12},
    {K::PushButton, kPlotParamBrowse, kStrPlotBrowse, 222, 50, 16, 12},
    {K::PushButton, kPlotParamLoad, kStrPlotLoad, 242, 49, 36, 14},
    {K::PushButton, kPlotParamSave, kStrPlotSave, 282, 49, 36, 14},
    {K::Static, -1, kStrPlotLevelName, 13, 68, 54, 8},
    {K::Edit, kPlotLevelFile, 0, 68, 66, 150, 12},
    {K::PushButton, kPlotLevelBrowse, kStrPlotBrowse, 222, 66, 16, 12},
    {K::PushButton, kPlotLevelLoad, kStrPlotLoad, 242, 65, 36, 14},
    {K::PushButton, kPlotLevelSave, kStrPlotSave, 282, 65, 36, 14},
    {K::Static, -1, kStrPlotPenName, 13, 84, 54, 8},
    {K::Edit, kPlotPenFile, 0, 68, 82, 150, 12},
    {K::PushButton, kPlotPenBrowse, kStrPlotBrowse, 222, 82, 16, 12},
    {K::PushButton, kPlotPenLoad, kStrPlotLoad, 242, 81, 36, 14},
    {K::PushButton, kPlotPenSave, kStrPlotSave, 282, 81, 36, 14},
    {K::GroupBox, -1, kStrPlotThermalGroup, 331, 38, 82, 30},
    {K::CheckBox, kPlotThermal, kStrPlotThermal, 335, 50, 76, 10},
    {K::Static, -1, kStrPlotPenHint, 7, 105, 406, 8},
    {K::PushButton, kPlotPrev, kStrPlotPrev, 7, 368, 60, 14},
    {K::PushButton, kPlotNext, kStrPlotNext, 71, 368, 60, 14},
    {K::DefPushButton, kPlotRun, kStrPlotRun, 301, 368, 54, 14},
    {K::PushButton, kPlotCancel, kStrPlotCancel, 359, 368, 54, 14},
};
constexpr DlgTemplate kTemplate{kPlotDialogId, kDlgFontPGothic, 9, 420, 388, kStrPlotCaption, kControls,
                                int(std::size(kControls))};
// In the template's units: the tabs reach from 116 down to 116 + 248 = 364, just above the button
// row at 368.
constexpr int kTabRect[4] = {7, 116, 406, 248};
// The order is that of the tabs and must match kTabTexts. The constructor also counts on it,
// taking pages_[0] as the basic page and pages_[1] as the levels page.
constexpr int kPageIds[4] = {kPlotBasicPageId, kPlotLevelsPageId, kPlotPensPageId, kPlotNetPensPageId};
constexpr int kTabTexts[4] = {kStrPlotTabBasic, kStrPlotTabLevels, kStrPlotTabPens, kStrPlotTabNets};
constexpr int kMarkTabTexts[3] = {kStrPlotMarkTab1, kStrPlotMarkTab2, kStrPlotMarkTab3};

constexpr LBColumn kLevelColumns[] = {{6, 'C', kPlotHeadNumberId, kLbCellKey, 0},
                                      {6, 'R', 1142, kLbCellNormal, 0},
                                      {32, 'L', 1144, kLbCellNormal, 0},
                                      {24, 'L', 1145, kLbCellNormal, 0},
                                      {6, 'C', 1146, kLbCellNormal, 0},
                                      {0, 0, 0, 0, 0}};
// kPlotOrnix, kPlotAllLine, kPlotAllFlash and kPlotWidth are also buttons that ConnectPens
// connects, so a change of these ids here must go along with the handlers there.
constexpr LBColumn kSizeColumns[] = {{6, 'C', kPlotOrnix, kLbCellKey, 0},   {8, 'R', 1142, kLbCellNormal, 0},
                                     {8, 'R', 1144, kLbCellNormal, 0},      {8, 'R', 1145, kLbCellNormal, 0},
                                     {8, 'R', 1146, kLbCellNormal, 0},      {11, 'L', 1147, kLbCellNormal, 0},
                                     {10, 'L', 1148, kLbCellNormal, 0},     {10, 'L', 1149, kLbCellNormal, 0},
                                     {6, 'R', kPlotAllLine, kLbCellNormal, 0}, {6, 'R', kPlotAllFlash, kLbCellNormal, 0},
                                     {6, 'R', 1143, kLbCellNormal, 0},      {6, 'C', kPlotWidth, kLbCellNormal, 0},
                                     {0, 0, 0, 0, 0}};

// Ties a file box to its browse button and to the texts handed to BrowseFile. ConnectHost connects
// a button for each row of kBrowsers, and Browse finds the row again by the box id, so a new file
// box needs just one more row there.
struct Browser {
  int box, button;
  const char* description;
  const char* pattern;
};
constexpr Browser kBrowsers[] = {{kPlotFileName, kPlotFileBrowse, "ﾌﾟﾛｯﾄﾌｧｲﾙ", "*.h*"},
                                 {kPlotSummaryFile, kPlotSummaryBrowse, "ｻﾏﾘｰﾌｧｲﾙ", "*.hps"},
                                 {kPlotParamFile, kPlotParamBrowse, "ﾊﾟﾗﾒｰﾀﾌｧｲﾙ", "*.hpp"},
                                 {kPlotLevelFile, kPlotLevelBrowse, "ﾚﾍﾞﾙﾌｧｲﾙ", "*.hpl"},
                                 {kPlotPenFile, kPlotPenBrowse, "ﾍﾟﾝﾌｧｲﾙ", "*.hpn"}};

// Qt returns the selected rows in no promised order, so they are sorted; the models get ascending
// row numbers counted from 0, or an empty list when nothing is selected.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A name without a picture gives an empty pixmap, which leaves the button without an image instead
// of failing.
QPixmap Picture(const std::string& name) {
  const char* const* xpm = PlotMarkPicture(name);
  return xpm ? QPixmap(xpm) : QPixmap();
}

}  // namespace

// The order matters: the pages must exist before the Connect methods look up their controls, and
// those methods create the lists, pen choices and mark tabs that the final Refresh fills.
PlotDialog::PlotDialog(PlotModel& model) : OptionDialog(kTemplate), model_(model) {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::number(kPlotTabs));
  tabs_->setGeometry(ToPixels(kTabRect[0], kTabRect[1], kTabRect[2], kTabRect[3]));
  for (int p = 0; p < 4; ++p) {
    pages_[p] = new PlotPage(kPageIds[p], tabs_);
    tabs_->addTab(pages_[p], QString::fromUtf8(ZevLoadString(kTabTexts[p])));
  }
  // Radio buttons with the same parent exclude each other in Qt. All groups of the basic page
  // share one parent, so each needs its own button group, or choosing a rotation would clear the
  // mirror choice.
  for (const std::vector<int>& ids : PlotBasicModel::RadioGroups()) {
    auto* group = new QButtonGroup(pages_[0]);
    for (int id : ids) group->addButton(ButtonIn(pages_[0], id));
  }
  auto* ops = new QButtonGroup(pages_[1]);
  ops->addButton(ButtonIn(pages_[1], kPlotOpVia));
  ops->addButton(ButtonIn(pages_[1], kPlotOpOut));
  EditsOpenKeyboardBoxes();
  ConnectHost();
  ConnectBasic();
  ConnectLevels();
  ConnectPens();
  ConnectNets();
  Refresh();
}

void PlotDialog::showEvent(QShowEvent* event) {
  OptionDialog::showEvent(event);
  // An edit that got the first focus would make eventFilter open its keyboard box as soon as the
  // window appears, so the focus goes to the run button.
  Control(kPlotRun)->setFocus();
}

// Gives null for an id outside kPageIds. The callers use the result without a check, so they must
// pass one of the four page ids.
PlotPage* PlotDialog::PageWidget(int page) const {
  for (PlotPage* p : pages_)
    if (p->Page() == page) return p;
  return nullptr;
}

void PlotDialog::ConnectHost() {
  // Connects a button of the host to an action and refreshes the whole dialog after it. The action
  // is copied into the connection, because this helper and its arguments are gone when the click
  // comes.
  auto on = [this](int id, auto act) {
    connect(ButtonIn(this, id), &QAbstractButton::clicked, this, [this, act](bool checked) {
      act(checked);
      Refresh();
    });
  };
  on(kPlotNext, [this](bool) { model_.Next(); });
  on(kPlotPrev, [this](bool) { model_.Prev(); });
  on(kPlotThermal, [this](bool checked) { model_.SetThermal(checked); });
  on(kPlotParamLoad, [this](bool) { model_.LoadParam(); });
  on(kPlotParamSave, [this](bool) { model_.SaveParam(); });
  on(kPlotLevelLoad, [this](bool) { model_.LoadLevel(); });
  on(kPlotLevelSave, [this](bool) { model_.SaveLevel(); });
  on(kPlotPenLoad, [this](bool) { model_.LoadPen(); });
  on(kPlotPenSave, [this](bool) { model_.SavePen(); });
  for (const Browser& b : kBrowsers) {
    const int box = b.box;
    on(b.button, [this, box](bool) { Browse(box); });
  }
  on(kPlotRun, [this](bool) {
    // The callback writes this local through a reference, so it has to run before Output returns.
    // The flag stays false when the user goes back or Output never asks, and then there is no wait
    // cursor to take away.
    bool waiting = false;
    model_.Output(
        [this, &waiting] {
          const PlotParam& p = *model_.Record();
          // When set, confirm answers in place of the confirmation window; 1 means start in both
          // cases.
          const int answer = confirm ? confirm(p) : RunPlotConfirm(p);
          // The writer runs under the wait cursor.
          if (answer == 1) QApplication::setOverrideCursor(Qt::WaitCursor), waiting = true;
          return answer;
        },
        this);
    // Qt stacks override cursors, so the one set in the callback must be matched by exactly one
    // restore, made after the writer has finished.
    if (waiting) QApplication::restoreOverrideCursor();
  });
  // "ＨＰ作成" is the default button: Enter runs it and never ends the dialog.
  static_cast<QPushButton*>(Control(kPlotRun))->setAutoDefault(false);
}

// The handlers hang on clicked, which Qt sends for user clicks but not for setChecked. Refresh can
// therefore set the buttons from the model without calling Click again.
void PlotDialog::ConnectBasic() {
  PlotPage* page = PageWidget(kPlotBasicPageId);
  for (const std::vector<int>& ids : PlotBasicModel::RadioGroups())
    for (int id : ids)
      connect(ButtonIn(page, id), &QAbstractButton::clicked, this, [this, id] {
        // A clicked radio button ends up checked, even if it was so before, so true is passed; the
        // check boxes below pass their real state.
        model_.Basic().Click(id, true);
        Refresh();
      });
  for (int id : {kPlotTwoTimes, kPlotOffsetOff, kPlotNetPen})
    connect(ButtonIn(page, id), &QAbstractButton::clicked, this, [this, id](bool checked) {
      model_.Basic().Click(id, checked);
      Refresh();
    });
}

void PlotDialog::ConnectLevels() {
  PlotPage* page = PageWidget(kPlotLevelsPageId);
  // List rows count from 0 and levels from 1: row 0 asks for Columns(1), and the pick handler
  // below adds the same 1.
  levelList_ = ZevColumnList::ReplaceControl(page, kPlotLevelList, kLevelColumns, [this](int index) {
    return LbRow{LbTexts(model_.Levels().Columns(index + 1)), 0};
  });
  levelList_->setSelectionMode(QAbstractItemView::SingleSelection);
  levelList_->SetCount(model_.Levels().LevelCount());
  levelList_->LayoutHeaders();
  ConnectLevelPicks(levelList_, [this](int row) {
    // A row change caused by Refresh itself is not a pick by the user. Without this test it could
    // change the model and start a second Refresh inside the first.
    if (refreshing_) return;
    model_.Levels().Pick(row + 1);
    Refresh();
  });
  // These two are switched off once for the life of the dialog; RefreshLevels does not enable them
  // again.
  for (int id : {kPlotLevelClear, kPlotViaTable}) page->Control(id)->setEnabled(false);
  auto* outputs = static_cast<QListWidget*>(page->Control(kPlotOutList));
  outputs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(ButtonIn(page, kPlotOpVia), &QAbstractButton::clicked, this, [this] {
    model_.Levels().SetOperation(true);
    Refresh();
  });
  connect(ButtonIn(page, kPlotOpOut), &QAbstractButton::clicked, this, [this] {
    model_.Levels().SetOperation(false);
    Refresh();
  });
  connect(ButtonIn(page, kPlotNoVia), &QAbstractButton::clicked, this, [this](bool checked) {
    model_.Levels().SetNoVia(checked);
    Refresh();
  });
  connect(ButtonIn(page, kPlotOutClear), &QAbstractButton::clicked, this, [this, outputs] {
    // The selection is read before Refresh, which clears and refills this list and so drops it.
    model_.Levels().DeleteOutputs(SelectedRows(outputs));
    Refresh();
  });
}

void PlotDialog::ConnectPens() {
  PlotPage* page = PageWidget(kPlotPensPageId);
  // Unlike the level list, this one hands its row number to the model unchanged. The number of
  // rows is asked once here, while RefreshPens renews just the contents.
  sizeList_ = ZevColumnList::ReplaceControl(page, kPlotSizeList, kSizeColumns, [this](int index) {
    return LbRow{LbTexts(model_.PenPage().Columns(index)), 0};
  });
  sizeList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sizeList_->SetCount(model_.PenPage().Rows());
  sizeList_->LayoutHeaders();
  // Selecting sizes changes the preview and nothing in the model, so neither the refreshing_ test
  // nor a full Refresh is needed.
  connect(sizeList_, &QListWidget::itemSelectionChanged, this, [this] {
    PageWidget(kPlotPensPageId)->SetPreview(model_.PenPage().PreviewMark(SelectedSizes()));
  });
  penChoice_ = static_cast<QComboBox*>(page->Control(kPlotPenChoice));
  // Makes the handlers of four buttons from two switches: pen(true, false) connects kPlotAllFlash
  // and passes null for all lines, while pen(true, true) connects kPlotSelFlash and passes the
  // selected lines. An empty selection is still passed as an empty list, not as null.
  auto pen = [this](bool flash, bool selected) {
    connect(ButtonIn(PageWidget(kPlotPensPageId), flash ? (selected ? kPlotSelFlash : kPlotAllFlash)
                                                        : (selected ? kPlotSelLine : kPlotAllLine)),
            &QAbstractButton::clicked, this, [this, flash, selected] {
              // No pen is chosen after the choices were filled, so a press does nothing until the
              // user picks one. The list starts at pen 0, which makes the index the pen number
              // itself.
              if (penChoice_->currentIndex() < 0) return;
              const std::vector<int> lines = SelectedSizes();
              model_.PenPage().ApplyPen(flash, penChoice_->currentIndex(), selected ? &lines : nullptr);
              Refresh();
            });
  };
  pen(false, false);
  pen(true, false);
  pen(false, true);
  pen(true, true);
  connect(ButtonIn(page, kPlotWidth), &QAbstractButton::clicked, this, [this] {
    model_.PenPage().ToggleWidth(SelectedSizes());
    Refresh();
  });
  connect(ButtonIn(page, kPlotOrnix), &QAbstractButton::clicked, this, [this] {
    // The mode is kept outside the dialog and its model and is flipped through the returned
    // reference; the Refresh then redraws the size rows.
    PlotOrnixMode() = !PlotOrnixMode();
    Refresh();
  });
  markTabs_ = new QTabBar(page);
  markTabs_->setObjectName(QString::number(kPlotMarkTabs));
  for (int t : kMarkTabTexts) markTabs_->addTab(QString::fromUtf8(ZevLoadString(t)));
  markTabs_->setGeometry(PlotMarkTabRect(*page));
  markTabs_->setExpanding(false);
  // Connected after the tabs were added, since the first addTab already changes the current tab.
  // The first filling is done by the direct ShowMarkTab call at the end.
  connect(markTabs_, &QTabBar::currentChanged, this, [this] { ShowMarkTab(); });
  const std::vector<int>& ids = PlotPensModel::MarkButtonIds();
  for (int b = 0; b < kPlotMarkButtons; ++b) {
    auto* button = static_cast<QPushButton*>(page->Control(ids[b]));
    button->setIconSize(QSize(kPlotMarkIconPixels, kPlotMarkIconPixels));
    connect(button, &QPushButton::clicked, this, [this, b] {
      // Button b keeps its caption number on all tabs, so the current tab is passed along to tell
      // which mark is meant. A press that PressMark does not accept causes no Refresh.
      if (model_.PenPage().PressMark(PlotPensModel::CaptionNumber(b), markTabs_->currentIndex(), SelectedSizes()))
        Refresh();
    });
  }
  ShowMarkTab();
}

// The three tabs share one set of buttons: a change of tab swaps their pictures, names and labels,
// and the click handlers stay as they are because they read the tab when pressed.
void PlotDialog::ShowMarkTab() {
  PlotPage* page = PageWidget(kPlotPensPageId);
  const int tab = markTabs_->currentIndex();
  const std::vector<int>& ids = PlotPensModel::MarkButtonIds();
  const std::vector<int>& labels = PlotPensModel::MarkLabelIds();
  for (int b = 0; b < kPlotMarkButtons; ++b) {
    const std::string name = PlotPensModel::Picture(b, tab);
    auto* button = static_cast<QPushButton*>(page->Control(ids[b]));
    // A mark has two pictures, its name with U for the normal state and with D for the pressed
    // one; a mark named "X" would load "XU" and "XD". "MUJI" has a single picture under its bare
    // name.
    QIcon icon(Picture(name == "MUJI" ? name : name + "U"));
    if (name != "MUJI") icon.addPixmap(Picture(name + "D"), QIcon::Active, QIcon::On);
    button->setIcon(icon);
    button->setAccessibleName(QString::fromStdString(name));
    SetText(page->Control(labels[b]), PlotPensModel::Label(b, tab));
  }
  page->update();
}

void PlotDialog::ConnectNets() {
  PlotPage* page = PageWidget(kPlotNetPensPageId);
  auto* all = static_cast<QListWidget*>(page->Control(kPlotNetAll));
  auto* chosen = static_cast<QListWidget*>(page->Control(kPlotNetChosen));
  all->setSelectionMode(QAbstractItemView::ExtendedSelection);
  chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The list of all nets is filled once; RefreshNets just enables or disables it, whereas the list
  // of chosen nets is built anew each time.
  for (const std::string& net : model_.NetPenPage().AllNets()) all->addItem(QString::fromStdString(net));
  netPenChoice_ = static_cast<QComboBox*>(page->Control(kPlotNetPenChoice));
  // Selecting nets assigns them at once, without a button, using the pen chosen at that moment.
  // The index is 0 for pen 1 because this choice has no pen 0, and it is -1 when there are no
  // pens.
  connect(all, &QListWidget::itemSelectionChanged, this, [this, all] {
    if (refreshing_) return;
    model_.NetPenPage().Assign(SelectedRows(all), netPenChoice_->currentIndex());
    Refresh();
  });
  connect(ButtonIn(page, kPlotNetClear), &QAbstractButton::clicked, this, [this, chosen] {
    model_.NetPenPage().Clear(SelectedRows(chosen));
    Refresh();
  });
}

std::vector<int> PlotDialog::SelectedSizes() const { return SelectedRows(sizeList_); }

void PlotDialog::Browse(int box) {
  for (const Browser& b : kBrowsers) {
    if (b.box != box) continue;
    const std::string chosen = BrowseFile(b.description, b.pattern, model_.Box(box), true);
    // An empty answer means that no file was chosen, and the box keeps its former path.
    if (!chosen.empty()) model_.SetBox(box, chosen);
  }
}

// The event is not swallowed; the base class still gets it. The zero timer is bound to the dialog,
// so the call is dropped if the dialog is gone by then, and the edit lives as long as the dialog
// that owns it.
bool PlotDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    auto* edit = static_cast<QWidget*>(watched);
    Control(kPlotRun)->setFocus();
    QTimer::singleShot(0, this, [this, edit] { Enter(edit); });
  }
  return OptionDialog::eventFilter(watched, event);
}

// Finds out by the parent which model owns the edit: the dialog itself, the basic page or the pens
// page. The object name must hold the control id as a number. The keyboard box is owned by the
// window or page the edit stands on, and Refresh runs even if no value was taken.
void PlotDialog::Enter(QWidget* edit) {
  const int id = edit->objectName().toInt();
  QWidget* page = edit->parentWidget();
  plat::Hwnd owner = page == this ? static_cast<QWidget*>(this) : page;
  if (page == this) model_.EnterBox(id, owner);
  else if (page == PageWidget(kPlotBasicPageId)) model_.Basic().Enter(id, owner);
  else if (page == PageWidget(kPlotPensPageId) && id == kPlotPenCount) model_.PenPage().EnterPenCount(owner);
  Refresh();
}

void PlotDialog::FillPenChoices() {
  const int pens = model_.PenPage().PenCount();
  // Refresh comes here after every action. Leaving early keeps the pen the user has chosen while
  // he applies it to several sizes in turn.
  if (choicesFor_[0] == model_.Index() && choicesFor_[1] == pens) return;
  choicesFor_[0] = model_.Index();
  choicesFor_[1] = pens;
  penChoice_->clear();
  netPenChoice_->clear();
  // With 3 pens this choice gets 0, 1, 2, 3 and the net choice 1, 2, 3. With no pens it still
  // offers 0, while the net choice is empty and stays at -1.
  for (int p = 0; p <= pens; ++p) penChoice_->addItem(QString::number(p));
  for (int p = 1; p <= pens; ++p) netPenChoice_->addItem(QString::number(p));
  penChoice_->setCurrentIndex(-1);
  netPenChoice_->setCurrentIndex(pens > 0 ? 0 : -1);
}

// Copies the state of the model into the widgets, never the other way round. refreshing_ is set
// for the whole run so that the level and net handlers ignore the signals it causes. It is a plain
// flag, not a counter, so a Refresh inside another would clear it too early.
void PlotDialog::Refresh() {
  refreshing_ = true;
  SetText(Control(kPlotStatus), model_.Status());
  for (int box : {kPlotFileName, kPlotSummaryFile, kPlotParamFile, kPlotLevelFile, kPlotPenFile})
    SetText(Control(box), plat::DisplayPath(model_.Box(box)));
  SetChecked(this, kPlotThermal, model_.Thermal());
  Control(kPlotPrev)->setEnabled(model_.PrevEnabled());
  Control(kPlotNext)->setEnabled(model_.NextEnabled());
  for (int id : {kPlotParamLoad, kPlotLevelLoad, kPlotPenLoad}) Control(id)->setEnabled(model_.LoadEnabled(id));
  RefreshBasic();
  RefreshLevels();
  RefreshPens();
  RefreshNets();
  refreshing_ = false;
}

void PlotDialog::RefreshBasic() {
  PlotPage* page = PageWidget(kPlotBasicPageId);
  PlotBasicModel& m = model_.Basic();
  for (const std::vector<int>& ids : PlotBasicModel::RadioGroups())
    for (int id : ids) {
      SetChecked(page, id, m.Checked(id));
      // The enabled state is renewed with the choice, because a click on a format button decides
      // whether the hatching buttons can be used.
      page->Control(id)->setEnabled(m.Enabled(id));
    }
  for (int id : {kPlotTwoTimes, kPlotOffsetOff, kPlotNetPen}) SetChecked(page, id, m.Checked(id));
  for (int id : {kPlotScale, kPlotOffsetX, kPlotOffsetY, kPlotSortWidth}) {
    SetText(page->Control(id), m.Text(id));
    page->Control(id)->setEnabled(m.Enabled(id));
  }
}

void PlotDialog::RefreshLevels() {
  PlotPage* page = PageWidget(kPlotLevelsPageId);
  PlotLevelsModel& m = model_.Levels();
  SetChecked(page, kPlotOpVia, m.ViaOperation());
  SetChecked(page, kPlotOpOut, !m.ViaOperation());
  // The two groups are opposites: just the one for the current operation can be used.
  page->Control(kPlotViaGroup)->setEnabled(m.ViaOperation());
  page->Control(kPlotOutGroup)->setEnabled(!m.ViaOperation());
  SetChecked(page, kPlotNoVia, m.NoVia());
  for (int id : {kPlotViaNumber, kPlotViaLayer, kPlotViaName}) SetText(page->Control(id), m.ViaText(id));
  auto* outputs = static_cast<QListWidget*>(page->Control(kPlotOutList));
  // Clearing first keeps old entries from piling up, and it also drops the user's selection in
  // this list.
  outputs->clear();
  for (const std::string& item : m.Outputs()) outputs->addItem(QString::fromStdString(item));
  levelList_->RefreshRows();
}

void PlotDialog::RefreshPens() {
  PlotPage* page = PageWidget(kPlotPensPageId);
  SetText(page->Control(kPlotPenCount), std::to_string(model_.PenPage().PenCount()));
  // This has to come before any use of the choices, since the pen count may just have been changed
  // by its keyboard box, by a load or by moving to another setting.
  FillPenChoices();
  sizeList_->RefreshRows();
  // An applied mark changes the picture but not the selection, so the selection handler would not
  // run; the preview is renewed here too.
  page->SetPreview(model_.PenPage().PreviewMark(SelectedSizes()));
}

void PlotDialog::RefreshNets() {
  PlotPage* page = PageWidget(kPlotNetPensPageId);
  PlotNetPensModel& m = model_.NetPenPage();
  auto* chosen = static_cast<QListWidget*>(page->Control(kPlotNetChosen));
  chosen->clear();
  for (const std::string& line : m.Lines()) chosen->addItem(QString::fromStdString(line));
  // Both lists follow one switch of the model, so nets can be neither assigned nor cleared while
  // it is off.
  for (int id : {kPlotNetAll, kPlotNetChosen}) page->Control(id)->setEnabled(m.Enabled());
}

}  // namespace zev

// ---- The export ------------------------------------------------------------

namespace {

PlotDialogHook g_hook = nullptr;
// Stays -1 until a run started through the hook has returned; setting a hook puts it back, so an
// old result is not taken for a new one.
int g_lastRun = -1;

}  // namespace

void DLG_PlotSetTestHook(PlotDialogHook hook) {
  g_hook = hook;
  g_lastRun = -1;
}

int DLG_PlotLastRunResult() { return g_lastRun; }

// The board name is read with a null check before RunOptionExport is entered, but the body uses
// param directly and so must not be run with a null one.
int DLG_Plot(void* context, PlotParam* param) {
  (void)context;  // kept by the dialog, never read through
  return zev::RunOptionExport(param, param ? param->boardName : nullptr, "PCBファイル名", [param] {
    if (g_hook) {
      // The hook plays the user; a run it asks for goes as "ＨＰ作成" sends
      // it on after the confirmation.
      const GbOutDialogAnswer answer = g_hook(param);
      // Here run is a yes or no, so there is one run at most. It needs at least one setting and a
      // procedure; without them the hook's result is still returned, and g_lastRun stays as it
      // was.
      if (answer.run && param->sets && param->sets->count > 0 && param->runProc)
        g_lastRun = param->runProc(nullptr, param);
      return answer.result;
    }
    // Without a setting block (the command's allocation failed and said so)
    // there is nothing to show or run.
    if (!param->sets) return zev::kModalCancel;
    // Widgets need a QApplication. With none, or with just a core application, the cast gives null
    // and the call ends as cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return zev::kModalCancel;
    int result = zev::kModalCancel;
    // The body writes result through a reference, so it must have finished before the return
    // below. When Start refuses, the result stays kModalCancel. The dialog is declared after the
    // model it refers to, so it is destroyed first.
    plat::CallOnUiThread([&] {
      zev::PlotModel model(param);
      if (!model.Start()) return;
      zev::PlotDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  });
}
