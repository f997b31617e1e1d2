// The Gerber output dialog's window and its export.
//
// NOTES ON THE DESIGN
//
// (1) The pages are template dialogs inside the tab control; the host
//     connects their controls and shows all three again after each change,
//     so the pages keep no state of their own.
// (2) An edit box never takes typed text: its focus is handed to "GB作成"
//     (the GB name's to the level list) and the keyboard box opens after the
//     focus change has finished.
// (3) Radio buttons of one group are put into a button group of their own:
//     a page holds several groups side by side.
#include "dialogs/options/gbout_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "dialogs/options/gbout_confirm_dialog.h"
#include "dialogs/options/level_picks_widget.h"
#include "dialogs/options/option_frame.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;
// Positions and sizes are in dialog units, not pixels. The tab control is missing here because the
// constructor creates it and places it with ToPixels.
constexpr DlgControl kControls[] = {
    {K::Static, -1, kStrGbFileName, 7, 9, 56, 8},
    {K::Edit, kGbFileName, 0, 66, 7, 256, 12},
    {K::PushButton, kGbFileBrowse, kStrGbBrowse, 326, 7, 16, 12},
    {K::Static, kGbStatus, 0, 350, 9, 62, 8},
    {K::Static, -1, kStrGbSummaryName, 7, 25, 56, 8},
    {K::Edit, kGbSummaryFile, 0, 66, 23, 256, 12},
    {K::PushButton, kGbSummaryBrowse, kStrGbBrowse, 326, 23, 16, 12},
    {K::CheckBox, kGbEnglish, kStrGbEnglish, 346, 24, 68, 10},
    {K::GroupBox, -1, kStrGbFileGroup, 7, 40, 406, 48},
    {K::Static, -1, kStrGbParamName, 13, 54, 56, 8},
    {K::Edit, kGbParamFile, 0, 70, 52, 236, 12},
    {K::PushButton, kGbParamBrowse, kStrGbBrowse, 310, 52, 16, 12},
    {K::PushButton, kGbParamLoad, kStrGbLoad, 332, 51, 36, 14},
    {K::PushButton, kGbParamSave, kStrGbSave, 372, 51, 36, 14},
    {K::Static, -1, kStrGbLevelName, 13, 70, 56, 8},
    {K::Edit, kGbLevelFile, 0, 70, 68, 236, 12},
    {K::PushButton, kGbLevelBrowse, kStrGbBrowse, 310, 68, 16, 12},
    {K::PushButton, kGbLevelLoad, kStrGbLoad, 332, 67, 36, 14},
    {K::PushButton, kGbLevelSave, kStrGbSave, 372, 67, 36, 14},
    {K::PushButton, kGbPrev, kStrGbPrev, 7, 340, 60, 14},
    {K::PushButton, kGbNext, kStrGbNext, 71, 340, 60, 14},
    {K::DefPushButton, kGbRun, kStrGbRun, 301, 340, 54, 14},
    {K::PushButton, kGbCancel, kStrGbCancel, 359, 340, 54, 14},
    // The option-file row, the base-size button and four check boxes: shown
    // disabled, without captions, and wired to nothing.
    {K::Edit, kGbOptionFile, 0, 137, 341, 70, 12, false, true},
    {K::PushButton, kGbOptionBrowse, 0, 209, 341, 12, 12, false, true},
    {K::PushButton, kGbBaseSizes, 0, 225, 340, 20, 14, false, true},
    {K::CheckBox, kGbInertBoxes[0], 0, 249, 342, 10, 10, false, true},
    {K::CheckBox, kGbInertBoxes[1], 0, 261, 342, 10, 10, false, true},
    {K::CheckBox, kGbInertBoxes[2], 0, 273, 342, 10, 10, false, true},
    {K::CheckBox, kGbInertBoxes[3], 0, 285, 342, 10, 10, false, true},
};
constexpr DlgTemplate kTemplate{kGbOutDialogId, kDlgFontPGothic, 9, 420, 360, kStrGbCaption, kControls,
                                int(std::size(kControls))};
// Left, top, width and height in the template's units. The tabs end at 94 + 242 = 336, just above
// the button row at 340.
constexpr int kTabRect[4] = {7, 94, 406, 242};
// Tab order from left to right. kTabTexts is read with the same index, so both arrays have to
// change together.
constexpr int kPageIds[3] = {kGbBasicPageId, kGbLevelsPageId, kGbCodesPageId};
constexpr int kTabTexts[3] = {kStrGbTabBasic, kStrGbTabLevels, kStrGbTabCodes};

// The level list's columns: number, layer, name, use, polarity.
constexpr LBColumn kLevelColumns[] = {{6, 'C', kGbHeadNumber, kLbCellKey, 0},
                                      {6, 'R', kGbHeadLayer, kLbCellNormal, 0},
                                      {32, 'L', kGbHeadName, kLbCellNormal, 0},
                                      {24, 'L', kGbHeadUse, kLbCellNormal, 0},
                                      {6, 'C', kGbHeadPn, kLbCellNormal, 0},
                                      {0, 0, 0, 0, 0}};

// The file dialogs of the four name boxes: pattern and filter.
struct Browser {
  // The id of the name box, not of its browse button; ConnectHost maps one to the other.
  int box;
  const char* description;
  const char* pattern;
};
constexpr Browser kBrowsers[] = {{kGbFileName, "ｶﾞｰﾊﾞｰﾌｧｲﾙ", "*.g*"},
                                 {kGbSummaryFile, "ｻﾏﾘｰﾌｧｲﾙ", "*.gbs"},
                                 {kGbParamFile, "ﾊﾟﾗﾒｰﾀﾌｧｲﾙ", "*.gbp"},
                                 {kGbLevelFile, "ﾚﾍﾞﾙﾌｧｲﾙ", "*.gbl"}};

}  // namespace

// The order counts: the pages must exist before their buttons are grouped and connected, and
// ConnectLevels creates levelList_, which the final Refresh uses. The model is held by reference
// and must outlive the dialog.
GbOutDialog::GbOutDialog(GbOutModel& model) : OptionDialog(kTemplate), model_(model) {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::number(kGbTabs));
  tabs_->setGeometry(ToPixels(kTabRect[0], kTabRect[1], kTabRect[2], kTabRect[3]));
  for (int p = 0; p < 3; ++p) {
    pages_[p] = new GbOutPage(kPageIds[p], tabs_, this);
    tabs_->addTab(pages_[p], QString::fromUtf8(ZevLoadString(kTabTexts[p])));
  }
  for (int p = 0; p < 3; ++p)
    for (const std::vector<int>& ids : GbRadioGroups(kPageIds[p])) {
      // Qt treats auto-exclusive radio buttons with the same parent as one group, so without this
      // a click in one group would clear the others on the page. The page owns the group object
      // and deletes it.
      auto* group = new QButtonGroup(pages_[p]);
      for (int id : ids) group->addButton(ButtonIn(pages_[p], id));
    }
  EditsOpenKeyboardBoxes();
  // Qt keeps override cursors on a stack, so a true must be followed by one false, or the wait
  // cursor stays.
  model_.onBusy = [](bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  };
  ConnectHost();
  ConnectBasic();
  ConnectLevels();
  ConnectCodes();
  Refresh();
}

void GbOutDialog::showEvent(QShowEvent* event) {
  OptionDialog::showEvent(event);
  // The focus must not land on an edit box when the window opens: eventFilter would take that as a
  // wish to type and open the keyboard box.
  Control(kGbRun)->setFocus();
}

// Looks a page up by its id, not by its tab position. An unknown id gives null, which the callers
// here don't test because they pass the three ids of kPageIds.
GbOutPage* GbOutDialog::PageWidget(int page) const {
  for (GbOutPage* p : pages_)
    if (p->Page() == page) return p;
  return nullptr;
}

void GbOutDialog::ConnectHost() {
  // Wraps an action so that Refresh always follows it. Qt emits clicked for a user's press but not
  // for setChecked, so setting the check marks in Refresh doesn't call the action again.
  auto on = [this](int id, auto act) {
    connect(ButtonIn(this, id), &QAbstractButton::clicked, this, [this, act](bool checked) {
      act(checked);
      Refresh();
    });
  };
  on(kGbNext, [this](bool) { model_.Next(); });
  on(kGbPrev, [this](bool) { model_.Prev(); });
  on(kGbEnglish, [this](bool checked) { model_.SetEnglish(checked); });
  on(kGbParamLoad, [this](bool) { model_.LoadParam(); });
  on(kGbParamSave, [this](bool) { model_.SaveParam(); });
  on(kGbLevelLoad, [this](bool) { model_.LoadLevel(); });
  on(kGbLevelSave, [this](bool) { model_.SaveLevel(); });
  for (const Browser& b : kBrowsers) {
    // The id is copied so that the handler holds a plain value instead of a reference to the loop
    // variable.
    const int box = b.box;
    const int button = box == kGbFileName      ? kGbFileBrowse
                       : box == kGbSummaryFile ? kGbSummaryBrowse
                       : box == kGbParamFile   ? kGbParamBrowse
                                               : kGbLevelBrowse;
    on(button, [this, box](bool) { Browse(box); });
  }
  on(kGbRun, [this](bool) {
    // The model receives the confirmation as a callback and decides when to call it. The record is
    // read only at that moment, so the confirmation shows the block as it is by then.
    model_.Output(
        [this] {
          const GbOutParam& p = *model_.Record();
          // A function set in confirm takes the place of the confirmation window and has to answer
          // with the same values, 1 to start and 2 to go back.
          return confirm ? confirm(p) : RunGbConfirm(p);
        },
        this);
  });
  // "GB作成" is the default button: Enter runs it and never ends the dialog.
  static_cast<QPushButton*>(Control(kGbRun))->setAutoDefault(false);
}

void GbOutDialog::ConnectBasic() {
  GbOutPage* page = PageWidget(kGbBasicPageId);
  for (const std::vector<int>& ids : GbRadioGroups(kGbBasicPageId))
    for (int id : ids)
      connect(ButtonIn(page, id), &QAbstractButton::clicked, this, [this, id] {
        // A clicked radio is always the one switched on, so true is passed; the check boxes below
        // pass their new state instead.
        model_.Basic().Click(id, true);
        Refresh();
      });
  for (int id : GbBasicChecks())
    connect(ButtonIn(page, id), &QAbstractButton::clicked, this, [this, id](bool checked) {
      model_.Basic().Click(id, checked);
      Refresh();
    });
  for (int id : {kGbIntDigits, kGbDecDigits}) {
    auto* combo = static_cast<QComboBox*>(page->Control(id));
    // The digits 1 to 5 take the indexes 0 to 4, matching the -1 and +1 in ComboIndex and
    // SelectCombo.
    for (int d = 1; d <= 5; ++d) combo->addItem(QString::number(d));
    // Qt emits activated only for a choice by the user, so setCurrentIndex in RefreshBasic doesn't
    // come back here.
    connect(combo, &QComboBox::activated, this, [this, id](int index) {
      model_.Basic().SelectCombo(id, index);
      Refresh();
    });
  }
}

void GbOutDialog::ConnectLevels() {
  GbOutPage* page = PageWidget(kGbLevelsPageId);
  // The list asks for a row's texts through this function instead of storing them. List rows count
  // from 0 and levels from 1, hence the + 1 here and in the pick handler.
  levelList_ = ZevColumnList::ReplaceControl(page, kGbLevelList, kLevelColumns, [this](int index) {
    return LbRow{LbTexts(model_.Levels().Columns(index + 1)), 0};
  });
  levelList_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The number of levels is set once, here. Refresh only redraws the rows, so a change in the
  // count would need another SetCount.
  levelList_->SetCount(model_.Levels().LevelCount());
  levelList_->LayoutHeaders();
  ConnectLevelPicks(levelList_, [this](int row) {
    // Refresh can move the list's selection, and without this test such a move would be taken as a
    // pick and start another Refresh inside the running one.
    if (refreshing_) return;
    model_.Levels().Pick(row + 1);
    Refresh();
  });
  auto* outputs = static_cast<QListWidget*>(page->Control(kGbOutList));
  // Several outputs can be marked and deleted in one go.
  outputs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(ButtonIn(page, kGbOpVia), &QAbstractButton::clicked, this, [this] {
    model_.Levels().SetOperation(true);
    Refresh();
  });
  connect(ButtonIn(page, kGbOpOut), &QAbstractButton::clicked, this, [this] {
    model_.Levels().SetOperation(false);
    Refresh();
  });
  connect(ButtonIn(page, kGbNoVia), &QAbstractButton::clicked, this, [this](bool checked) {
    model_.Levels().SetNoVia(checked);
    Refresh();
  });
  connect(ButtonIn(page, kGbViaClear), &QAbstractButton::clicked, this, [this] {
    // Clearing the VIA is the same as ticking the "no VIA" box, so both end in SetNoVia and the
    // box shows the result.
    model_.Levels().SetNoVia(true);
    Refresh();
  });
  connect(ButtonIn(page, kGbOutClear), &QAbstractButton::clicked, this, [this, outputs] {
    // The rows are collected before the model changes, because the following Refresh empties the
    // list and its selection with it.
    std::vector<int> rows;
    for (const QModelIndex& i : outputs->selectionModel()->selectedRows()) rows.push_back(i.row());
    model_.Levels().DeleteOutputs(rows);
    Refresh();
  });
  connect(ButtonIn(page, kGbGbNameClear), &QAbstractButton::clicked, this, [this] {
    model_.Levels().ClearGbName();
    Refresh();
  });
}

void GbOutDialog::ConnectCodes() {
  GbOutPage* page = PageWidget(kGbCodesPageId);
  for (const GbCodeGroup& g : GbCodeGroups()) {
    // Yields the row's own index in GbCodeGroups, the group number that SetOff expects.
    const int group = GbCodesModel::GroupOf(g.off);
    connect(ButtonIn(page, g.off), &QAbstractButton::clicked, this, [this, group](bool checked) {
      model_.Codes().SetOff(group, checked);
      Refresh();
    });
    // The OFF box has its own handler above. The edit box is not a button and is reached through
    // eventFilter.
    std::vector<int> buttons = {g.eob, g.up};
    for (const GbCodeToken& token : g.tokens) buttons.push_back(token.id);
    for (int id : buttons)
      connect(ButtonIn(page, id), &QAbstractButton::clicked, this, [this, id] {
        model_.Codes().Press(id);
        Refresh();
      });
  }
  auto* combo = static_cast<QComboBox*>(page->Control(kGbApertureCombo));
  // The order must match kApertureChoices in the code page's model, as only the index is handed
  // over.
  for (const char* t : {"-1", "2", "3", "4"}) combo->addItem(t);
  // No Refresh is needed: the choice changes no code string until the "D" button is pressed.
  connect(combo, &QComboBox::activated, this, [this](int index) { model_.Codes().SetApertureIndex(index); });
  for (int id : {kGbEobStar, kGbEobDollar, kGbEobCr, kGbEobLf, kGbEobOther, kGbArcG02, kGbArcG03, kGbArcOff})
    connect(ButtonIn(page, id), &QAbstractButton::clicked, this, [this, id](bool checked) {
      model_.Codes().Click(id, checked);
      Refresh();
    });
}

// An empty result leaves the name as it was. The caller's wrapper does the Refresh that shows a
// new name.
void GbOutDialog::Browse(int box) {
  for (const Browser& b : kBrowsers) {
    if (b.box != box) continue;
    const std::string chosen = BrowseFile(b.description, b.pattern, model_.Name(box));
    if (!chosen.empty()) model_.ChooseFile(box, chosen);
  }
}

// Turns the focus on an edit box into a request for its keyboard box. The event is still passed
// on, so Qt finishes its own focus handling.
bool GbOutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    auto* edit = static_cast<QWidget*>(watched);
    // The focus has to leave the edit box first. If it stayed, its return after the keyboard box
    // closes would be another FocusIn and open the box again.
    if (edit->objectName().toInt() == kGbGbName) levelList_->setFocus();
    else Control(kGbRun)->setFocus();
    // A delay of 0 runs Enter from the event loop, after the current focus change. With 'this' as
    // the context, Qt drops the call if the dialog is gone by then.
    QTimer::singleShot(0, this, [this, edit] { Enter(edit); });
  }
  return OptionDialog::eventFilter(watched, event);
}

// The parent widget decides which model gets the entry: the dialog itself means one of the name
// boxes, otherwise one of the three pages.
void GbOutDialog::Enter(QWidget* edit) {
  // The object name holds the control id as decimal digits, so "1117" leads to kGbOffsetX.
  const int id = edit->objectName().toInt();
  QWidget* page = edit->parentWidget();
  // The keyboard box belongs to the page that holds the edit box, or to the dialog for the name
  // boxes. The cast gives both branches the same pointer type.
  plat::Hwnd owner = page == this ? static_cast<QWidget*>(this) : page;
  if (page == this) model_.EnterName(id, owner);
  else if (page == PageWidget(kGbBasicPageId)) model_.Basic().Enter(id, owner);
  else if (page == PageWidget(kGbLevelsPageId)) model_.Levels().EnterGbName(owner);
  else model_.Codes().EnterEdit(id, owner);
  // Runs whether or not a value was taken, so the return values above are not needed.
  Refresh();
}

// Rewrites the controls of the window and all three pages from the model. Showing everything
// spares the handlers from knowing what else their change affects, for example that the unit on
// the basic page alters a caption on the code page.
void GbOutDialog::Refresh() {
  // Set before the first control changes and cleared after the last page, so that the level list's
  // handler ignores selections made by the program.
  refreshing_ = true;
  SetText(Control(kGbStatus), model_.Status());
  SetText(Control(kGbFileName), plat::DisplayPath(model_.Name(kGbFileName)));
  SetText(Control(kGbSummaryFile), plat::DisplayPath(model_.Name(kGbSummaryFile)));
  // While the model answers false, the two boxes keep the text they last had; they are not
  // emptied.
  if (model_.ShowsFileNames()) {
    SetText(Control(kGbParamFile), plat::DisplayPath(model_.Name(kGbParamFile)));
    SetText(Control(kGbLevelFile), plat::DisplayPath(model_.Name(kGbLevelFile)));
  }
  SetChecked(this, kGbEnglish, model_.English());
  SetEnabled(Control(kGbPrev), model_.PrevEnabled());
  SetEnabled(Control(kGbNext), model_.NextEnabled());
  SetEnabled(Control(kGbParamLoad), model_.ParamLoadEnabled());
  SetEnabled(Control(kGbLevelLoad), model_.LevelLoadEnabled());
  RefreshBasic();
  RefreshLevels();
  RefreshCodes();
  refreshing_ = false;
}

void GbOutDialog::RefreshBasic() {
  GbOutPage* page = PageWidget(kGbBasicPageId);
  GbBasicModel& m = model_.Basic();
  for (const std::vector<int>& ids : GbRadioGroups(kGbBasicPageId))
    for (int id : ids) SetChecked(page, id, m.Checked(id));
  for (int id : GbBasicChecks()) SetChecked(page, id, m.Checked(id));
  // Among the radios of this page, this is the only one whose enabled state is set here.
  SetEnabled(page->Control(kGbZeroOff + 3), m.Enabled(kGbZeroOff + 3));
  for (int id : GbBasicEdits()) {
    SetText(page->Control(id), m.Text(id));
    SetEnabled(page->Control(id), m.Enabled(id));
  }
  // The first and last ids are cast because an initializer list in a range-for needs one common
  // type, and the sums are int.
  for (int id : {int(kGbUnitLabelFirst), kGbUnitLabelFirst + 1, kGbUnitLabelFirst + 2, kGbUnitLabelFirst + 3, int(kGbRepeatLabel)})
    SetText(page->Control(id), m.Text(id));
  for (int id : {kGbIntDigits, kGbDecDigits}) static_cast<QComboBox*>(page->Control(id))->setCurrentIndex(m.ComboIndex(id));
}

void GbOutDialog::RefreshLevels() {
  GbOutPage* page = PageWidget(kGbLevelsPageId);
  GbLevelsModel& m = model_.Levels();
  SetChecked(page, kGbOpVia, m.ViaOperation());
  SetChecked(page, kGbOpOut, !m.ViaOperation());
  // The two frames are enabled in turn, so only the side of the chosen operation can be used.
  SetEnabled(page->Control(kGbViaGroup), m.ViaOperation());
  SetEnabled(page->Control(kGbOutGroup), !m.ViaOperation());
  SetChecked(page, kGbNoVia, m.NoVia());
  for (int id : {kGbViaNumber, kGbViaLayer, kGbViaName}) SetText(page->Control(id), m.ViaText(id));
  auto* outputs = static_cast<QListWidget*>(page->Control(kGbOutList));
  // The list is rebuilt from scratch, so marked outputs lose their selection at every Refresh.
  outputs->clear();
  for (const std::string& item : m.Outputs()) outputs->addItem(QString::fromStdString(item));
  SetText(page->Control(kGbGbName), m.GbName());
  // Makes the list ask for its texts again, as a pick may have changed the use shown beside a
  // level.
  levelList_->RefreshRows();
}

void GbOutDialog::RefreshCodes() {
  GbOutPage* page = PageWidget(kGbCodesPageId);
  GbCodesModel& m = model_.Codes();
  const auto& groups = GbCodeGroups();
  for (size_t g = 0; g < groups.size(); ++g) {
    const GbCodeGroup& c = groups[g];
    const int group = static_cast<int>(g);
    SetChecked(page, c.off, m.Off(group));
    // The model holds the codes and edit texts in Shift-JIS, as stored in the setting, so they are
    // converted for display.
    SetText(page->Control(c.display), plat::FromSjis(m.Code(group)));
    SetText(page->Control(c.edit), plat::FromSjis(m.EditText(group)));
    // The OFF box is not in this list and stays usable; the others follow its state through
    // Enabled.
    std::vector<int> ids = {c.eob, c.up, c.edit};
    for (const GbCodeToken& token : c.tokens) {
      ids.push_back(token.id);
      SetText(page->Control(token.id), m.Caption(token.id));
    }
    // The aperture combo box belongs to group 1 but not to its table row, so it is added here.
    if (group == 1) ids.push_back(kGbApertureCombo);
    for (int id : ids) SetEnabled(page->Control(id), m.Enabled(id));
  }
  static_cast<QComboBox*>(page->Control(kGbApertureCombo))->setCurrentIndex(m.ApertureIndex());
  for (int id : {kGbEobStar, kGbEobDollar, kGbEobCr, kGbEobLf, kGbEobOther, kGbArcG02, kGbArcG03, kGbArcOff}) {
    SetChecked(page, id, m.Checked(id));
    SetEnabled(page->Control(id), m.Enabled(id));
  }
  // The box shows the stored text even when the "other" switch is off; only its enabled state
  // follows the switch.
  SetText(page->Control(kGbEobOtherText), plat::FromSjis(m.OtherEob()));
  SetEnabled(page->Control(kGbEobOtherText), m.Enabled(kGbEobOtherText));
}

}  // namespace zev

// ---- The export ------------------------------------------------------------

namespace {

// While this is set, DLG_GBOut asks the hook and opens no window.
GbOutDialogHook g_hook = nullptr;
// -1 means that no run has been made through the hook since it was set.
int g_lastRun = -1;

}  // namespace

// Also forgets the last run's result, so a value left by an earlier hook can't be taken for a new
// one. Passing null brings the real dialog back.
void DLG_GBOutSetTestHook(GbOutDialogHook hook) {
  g_hook = hook;
  g_lastRun = -1;
}

int DLG_GBOutLastRunResult() { return g_lastRun; }

// Either asks the test hook or shows the dialog, and returns the modal result. RunOptionExport
// wraps both ways, so they share its handling of the parameter and the board name.
int DLG_GBOut(GbOutParam* param) {
  return zev::RunOptionExport(param, param ? param->boardName : nullptr, "PCBファイル名", [param] {
    if (g_hook) {
      // The hook plays the user; a run it asks for goes as "GB作成" sends it
      // on after the confirmation: the shown setting's automatic D-code into
      // every entry, then the writer.
      const GbOutDialogAnswer answer = g_hook(param);
      // A run needs a setting block with at least one entry and a writer. If one of them is
      // missing, g_lastRun keeps its value.
      if (answer.run && param->sets && param->sets->count > 0 && param->runProc) {
        const int n = param->sets->count;
        // The last entry serves as the shown one: with three entries, sets[2] is copied to sets[0]
        // and sets[1], and onto itself.
        for (int i = 0; i < n; ++i) param->sets->sets[i].autoDcode = param->sets->sets[n - 1].autoDcode;
        g_lastRun = param->runProc(nullptr, param);
      }
      // The hook's result is returned whether or not a run took place; the writer's own result is
      // available only through DLG_GBOutLastRunResult.
      return answer.result;
    }
    // Without a setting block (the command's allocation failed and said so)
    // there is nothing to show or run.
    if (!param->sets) return zev::kModalCancel;
    // Widgets need a QApplication. With none, or with only a QCoreApplication, the call ends as a
    // cancel.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return zev::kModalCancel;
    int result = zev::kModalCancel;
    // The function captures result by reference, and result is returned right below, so the call
    // has to finish before control comes back here.
    plat::CallOnUiThread([&] {
      // The model is declared before the dialog, which refers to it, and so is destroyed after it.
      // Start comes first because the dialog's constructor already reads the model in Refresh.
      zev::GbOutModel model(param);
      model.Start();
      zev::GbOutDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  });
}
