// The rule table editor's window, its pages and its export.
//
// NOTES ON THE DESIGN
//
// (1) The pages' grids are laid out from the model's cell table (row and
//     column of each cell), so the ids and the items they show are written
//     once.
// (2) The up-down control 1240 is two arrow buttons: the upper one goes
//     towards rule 1.
// (3) An edit box never takes typed text: its focus is handed to "登録" (or
//     to Cancel while "登録" is disabled) and the keyboard box opens after
//     the focus change has finished.
#include "dialogs/options/rule_table_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Builds the rule editor's window from control tables, connects it to a RuleTableModel and shows
// what the model holds. DLG_Rule hands RunRuleTableDialog to the common table editor runner, which
// creates the model and then the dialog on the UI thread. Handlers change the model first and then
// call Refresh, which rewrites the controls from it, so the widgets keep no values of their own.
// Edit boxes pass their focus on and reach the model through eventFilter and Enter. The
// constructor needs its order: the widgets, the model's Init, Connect, Refresh, and the limit
// marking last.
constexpr const char* kFace = kDlgFontPGothic;
constexpr int kPoints = 9;

// Labels by their offset from kStrRuleLabelFirst.
constexpr int L(int n) { return kStrRuleLabelFirst + n; }
// The offsets follow the order of the string table, so a string inserted there shifts the labels
// after it.
enum : int {
  kLNumber = L(0), kLName = L(1), kLModeGroup = L(2), kLNormal = L(3), kLKeepOut = L(4), kLHeight = L(5),
  kLRouting = L(6), kLWidth = L(7), kLWireGrid = L(8), kLViaGrid = L(9), kLDirection = L(10), kLDirX = L(11),
  kLDirY = L(12), kLDirFree = L(13), kLCopyFrom = L(14), kLCopy = L(15), kLClear = L(16), kLCancel = L(17),
  kLOk = L(18), kLPage150 = L(19), kLPage151 = L(20), kLPage152 = L(21), kLAll = L(22), kLRegistered = L(23),
  kLUnregistered = L(24), kLUnit = L(25), kLLevel = L(26), kLNet = L(27), kLPinPair = L(28),
  kLClearance = L(29), kLAllButton = L(30),
};
constexpr int G(int n) { return kStrRuleGridFirst + n; }

using K = DlgKind;
// Positions are in template units, which ToPixels converts for the widgets added by hand. Controls
// that code looks up carry an id of their own; the plain labels and frames have -1.
constexpr DlgControl kMainControls[] = {
    {K::Static, -1, kLNumber, 7, 9, 40, 8},
    {K::ComboBox, kRuleNumber, 0, 48, 7, 110, 12},
    {K::Static, -1, kLName, 178, 9, 40, 8},
    {K::Edit, kRuleName, 0, 220, 7, 90, 12},
    {K::GroupBox, -1, kLModeGroup, 7, 24, 84, 46},
    {K::RadioButton, kRuleModeNormal, kLNormal, 13, 35, 74, 10},
    {K::RadioButton, kRuleModeKeepOut, kLKeepOut, 13, 47, 74, 20},
    {K::GroupBox, kRulePartHeightGroup, kLHeight, 96, 24, 56, 46},
    {K::Edit, kRulePartHeight, 0, 102, 42, 44, 12},
    {K::GroupBox, -1, kLRouting, 157, 24, 180, 46},
    {K::Static, -1, kLWidth, 164, 35, 50, 8},
    {K::Static, -1, kLWireGrid, 220, 35, 50, 8},
    {K::Static, -1, kLViaGrid, 276, 35, 50, 8},
    {K::Edit, kRuleWidth, 0, 164, 47, 50, 12},
    {K::Edit, kRuleWireGrid, 0, 220, 47, 50, 12},
    {K::Edit, kRuleViaGrid, 0, 276, 47, 50, 12},
    {K::GroupBox, -1, kLDirection, 342, 24, 91, 46},
    {K::RadioButton, kRuleDirX, kLDirX, 348, 35, 80, 10},
    {K::RadioButton, kRuleDirY, kLDirY, 348, 46, 80, 10},
    {K::RadioButton, kRuleDirFree, kLDirFree, 348, 57, 80, 10},
    {K::Static, -1, kLCopyFrom, 7, 80, 34, 8},
    {K::ComboBox, kRuleCopyFrom, 0, 44, 78, 110, 12},
    {K::PushButton, kRuleCopy, kLCopy, 159, 77, 40, 14},
    {K::PushButton, kRuleClear, kLClear, 7, 252, 50, 14},
    {K::PushButton, kRuleCancel, kLCancel, 327, 252, 50, 14},
    {K::DefPushButton, kRuleOk, kLOk, 383, 252, 50, 14},
    // Kept in the template, hidden and without a part.
    {K::GroupBox, -1, kLNumber, 210, 76, 120, 18, true},
    {K::RadioButton, 1332, kLAll, 214, 80, 36, 10, true},
    {K::RadioButton, 1333, kLRegistered, 252, 80, 36, 10, true},
    {K::RadioButton, 1334, kLUnregistered, 290, 80, 36, 10, true},
    {K::GroupBox, -1, kLUnit, 335, 76, 98, 18, true},
    {K::CheckBox, 1440, kLLevel, 339, 80, 30, 10, true},
    {K::CheckBox, 1441, kLNet, 369, 80, 30, 10, true},
    {K::CheckBox, 1447, kLPinPair, 399, 80, 32, 10, true},
    {K::PushButton, 1727, 0, 205, 77, 2, 14, true},
    {K::Bitmap, -1, 350, 0, 0, 0, 0, true},
};
constexpr DlgTemplate kMainTemplate{kRuleDialogId, kFace, kPoints, 440, 272, kStrRuleCaption, kMainControls,
                                    int(std::size(kMainControls))};
// The tab control and the arrows are not in the template; the constructor and BuildSpin create
// them at these places. The tabs end at 96 + 150 = 246, just above the buttons at 252, and the
// arrows start at 159, right of the number box that ends at 48 + 110 = 158.
constexpr int kTabRect[4] = {7, 96, 426, 150};
constexpr int kSpinRect[4] = {159, 7, 10, 12};

// Page grids: where the row names end, where the columns start and how wide they are.
struct PageGrid {
  // Column n starts at x0 + n * columnWidth.
  int labelWidth, x0, columnWidth;
  // An unnamed column still needs its 0 here, or the headers after it would move one column to the
  // left.
  std::vector<int> headers;  // string of each column; 0: unnamed
  std::vector<int> rows;     // string of each row
};
const PageGrid kGrids[3] = {
    {34, 46, 44, {G(0), G(1), G(2), G(3), G(4), G(5), G(6), 0}, {G(0), G(1), G(2)}},
    {56, 68, 48, {G(7), G(8), G(9), G(10), 0, 0, G(5)}, {G(3), G(11)}},
    {32, 44, 40, {G(12), G(13), G(14), G(15), G(16), G(17), G(18), G(19), 0}, {G(12), G(13), G(14)}},
};

struct PageTemplate {
  int page;
  std::vector<DlgControl> controls;
  // The template points into 'controls', so this object must outlive the use of what is returned
  // and its vector must not change meanwhile.
  DlgTemplate Tmpl() const {
    return {kRulePageIds[page], kFace, kPoints, 412, 120, 0, controls.data(), int(controls.size())};
  }
};

// Lays out one page: frame, column headers, row names, the cells, then the field and button that
// set the whole page. A cell of page 0 at row 2, column 3 lands at x = 46 + 3 * 44 = 178, y = 34 +
// 2 * 16 = 66, and is 40 wide.
PageTemplate BuildPage(int page) {
  PageTemplate t{page, {}};
  auto& c = t.controls;
  const PageGrid& g = kGrids[page];
  c.push_back({K::GroupBox, -1, kLClearance, 4, 2, 404, 96});
  for (size_t col = 0; col < g.headers.size(); ++col) {
    if (!g.headers[col]) continue;
    // Only this header gets an id, because Refresh enables and disables it with the model's state.
    const int id = page == 0 && col == 6 ? kRuleKeepOutHeader : -1;
    c.push_back({K::Static, id, g.headers[col], g.x0 + int(col) * g.columnWidth, 12, g.columnWidth - 4, 18});
  }
  for (size_t row = 0; row < g.rows.size(); ++row)
    c.push_back({K::Static, -1, g.rows[row], 10, 35 + int(row) * 16, g.labelWidth, 12});
  for (const RuleCell& cell : kRuleCells)
    if (cell.page == page)
      c.push_back({K::Edit, cell.id, 0, g.x0 + cell.column * g.columnWidth, 34 + cell.row * 16, g.columnWidth - 4, 12});
  c.push_back({K::Edit, RuleAllField(page), 0, 10, 102, 50, 12});
  // The button has the same id on the three pages, so it has to be looked up within its own page.
  c.push_back({K::PushButton, kRuleAllButton, kLAllButton, 64, 101, 40, 14});
  return t;
}

const PageTemplate& PageTemplateOf(int page) {
  // Built once at the first call and kept until the program ends, which keeps the control arrays
  // behind the templates alive.
  static const PageTemplate pages[3] = {BuildPage(0), BuildPage(1), BuildPage(2)};
  return pages[page];
}

void SetEnabled(QWidget* w, bool on) {
  if (w) w->setEnabled(on);
}

}  // namespace

// Qt::Widget makes the page an embedded child; a dialog would otherwise become a window of its
// own.
RulePage::RulePage(int page, QWidget* parent)
    : TemplateDialog(PageTemplateOf(page).Tmpl(), parent, Qt::Widget), page_(page) {}

// A QDialog closes on Escape and presses its default button on Enter. Accepting the keys here
// stops that for the page, and also keeps them from travelling up to the editor's window.
void RulePage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  TemplateDialog::keyPressEvent(e);
}

RuleTableDialog::RuleTableDialog(RuleTableModel& model, int first)
    : TableEditorDialog(kMainTemplate, model.State()), model_(model) {
  // Override cursors stack, so this call needs the matching restore at the end of the constructor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QString::number(kRuleTabs));
  tabs_->setGeometry(ToPixels(kTabRect[0], kTabRect[1], kTabRect[2], kTabRect[3]));
  for (int p = 0; p < 3; ++p) {
    pages_[p] = new RulePage(p, tabs_);
    tabs_->addTab(pages_[p], QString::fromUtf8(ZevLoadString(kLPage150 + p)));
  }
  BuildSpin();
  for (int id : {kRuleNumber, kRuleCopyFrom})
    for (int r = 1; r <= model_.Rules(); ++r)
      static_cast<QComboBox*>(Control(id))->addItem(QString::fromStdString(model_.Entry(r)));
  // Adding items to an empty combo box selects the first one; -1 leaves the copy source unchosen
  // until the user picks it.
  static_cast<QComboBox*>(Control(kRuleCopyFrom))->setCurrentIndex(-1);
  model_.Init(first);
  Connect();
  Refresh();
  // Comes after Refresh, which enables controls by the model's state. Disabling the pages as a
  // whole holds through later Refresh calls, since a child of a disabled widget stays disabled
  // even when it is enabled itself.
  if (model_.Limited()) {
    ApplyLimitMarking({kRuleCopyFrom, kRuleCopy, kRuleName, kRuleWidth, kRuleWireGrid, kRuleViaGrid, kRuleDirX,
                       kRuleDirY, kRuleDirFree, kRuleClear, kRuleOk});
    for (RulePage* p : pages_) p->setEnabled(false);
  }
  QApplication::restoreOverrideCursor();
}

void RuleTableDialog::showEvent(QShowEvent* event) {
  TableEditorDialog::showEvent(event);
  // Focus must start on a button: an edit box receiving it would open its keyboard box as soon as
  // the window appears.
  Control(model_.Limited() ? kRuleCancel : kRuleOk)->setFocus();
}

void RuleTableDialog::BuildSpin() {
  auto* spin = new QWidget(this);
  spin->setObjectName(QString::number(kRuleSpin));
  spin->setGeometry(ToPixels(kSpinRect[0], kSpinRect[1], kSpinRect[2], kSpinRect[3]));
  auto* box = new QVBoxLayout(spin);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // The layout stacks the buttons in this order, so the step of -1 gets the upper place and the up
  // arrow.
  for (int step : {-1, 1}) {
    auto* b = new QToolButton(spin);
    b->setArrowType(step < 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The arrows leave the focus where it is when they are clicked.
    b->setFocusPolicy(Qt::NoFocus);
    box->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, step] {
      // At rule 1 the upper arrow gives 0, clamped back to 1, which the next line ignores. The
      // clamp needs at least one rule; RunRuleTableDialog does not open the dialog without one.
      const int to = std::clamp(model_.Current() + step, 1, model_.Rules());
      if (to == model_.Current()) return;  // a step onto the current rule does nothing
      model_.SelectRule(to);
      Refresh();
    });
  }
}

void RuleTableDialog::Connect() {
  // Searches direct children only, so a search from the dialog does not pick up a page's button.
  auto button = [](QWidget* parent, int id) {
    return parent->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
  };
  // 'activated' comes from the user's choice and not from setCurrentIndex, so Refresh can set the
  // box without calling back in here. Combo indexes start at 0, rules at 1.
  connect(static_cast<QComboBox*>(Control(kRuleNumber)), &QComboBox::activated, this, [this](int index) {
    model_.SelectRule(index + 1);
    Refresh();
  });
  connect(static_cast<QComboBox*>(Control(kRuleCopyFrom)), &QComboBox::activated, this, [this](int index) {
    model_.SetCopySource(index);
    Refresh();
  });
  // Separate exclusive groups: the dialog holds two sets of radio buttons.
  auto* modes = new QButtonGroup(this);
  for (int id : {kRuleModeNormal, kRuleModeKeepOut}) {
    modes->addButton(button(this, id));
    connect(button(this, id), &QAbstractButton::clicked, this, [this, id] {
      // Mode 1 is normal and 0 keep-out, the same reading as in Refresh.
      model_.SwitchMode(id == kRuleModeNormal ? 1 : 0);
      Refresh();
    });
  }
  auto* directions = new QButtonGroup(this);
  const std::pair<int, int> dirs[] = {{kRuleDirX, 1}, {kRuleDirY, 2}, {kRuleDirFree, 0}};
  for (auto [id, value] : dirs) {
    directions->addButton(button(this, id));
    // The value is copied into a capture of its own because C++17 lambdas cannot capture a
    // structured binding directly; 'act' below is handled the same way.
    connect(button(this, id), &QAbstractButton::clicked, this, [this, value = value] {
      model_.SetDirection(value);
      Refresh();
    });
  }
  for (auto [id, act] : std::initializer_list<std::pair<int, void (RuleTableModel::*)()>>{
           {kRuleCopy, &RuleTableModel::Copy}, {kRuleClear, &RuleTableModel::Clear}})
    connect(button(this, id), &QAbstractButton::clicked, this, [this, act = act] {
      (model_.*act)();
      Refresh();
    });
  connect(button(this, kRuleOk), &QAbstractButton::clicked, this, [this] {
    // The model finishes its work before accept ends the modal run.
    model_.Ok();
    accept();
  });
  for (RulePage* p : pages_) {
    connect(button(p, kRuleAllButton), &QAbstractButton::clicked, this, [this, p] {
      model_.ApplyAll(p->Page());
      Refresh();
    });
    // Read-only boxes refuse typing but still take focus, and that focus is what the event filter
    // waits for.
    for (QLineEdit* e : p->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
      e->setReadOnly(true);
      e->installEventFilter(this);
    }
  }
  // Direct children only: the pages' boxes were handled above, and line edits inside other widgets
  // stay untouched.
  for (QLineEdit* e : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    e->setReadOnly(true);
    e->installEventFilter(this);
  }
}

// Turns focus on an edit box into a request for input. Moving the focus away at once also means
// that a second click on the same box brings a new FocusIn and opens the keyboard box again.
bool RuleTableDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    auto* edit = static_cast<QWidget*>(watched);
    QWidget* to = Control(kRuleOk)->isEnabled() ? Control(kRuleOk) : Control(kRuleCancel);
    to->setFocus();
    // The zero timer runs Enter from the event loop, once the focus events are done; with 'this'
    // as context the call is dropped if the dialog is gone by then. The event itself still goes on
    // to the base class.
    QTimer::singleShot(0, this, [this, edit] { Enter(edit); });
  }
  return TableEditorDialog::eventFilter(watched, event);
}

// Picks the model's input method from the box's parent and id. The parent is checked first, so ids
// on a page are compared only with that page's own field.
void RuleTableDialog::Enter(QWidget* edit) {
  const int id = edit->objectName().toInt();
  plat::Hwnd owner = this;
  if (auto* page = dynamic_cast<RulePage*>(edit->parentWidget())) {
    if (id == RuleAllField(page->Page())) model_.EnterAll(owner, page->Page());
    else model_.EnterCell(owner, page->Page(), id);
  } else if (id == kRuleName) {
    if (model_.EnterName(owner)) {
      // Both combo boxes list the rules by entry text, so a new name has to appear in each; rule n
      // is item n - 1.
      for (int combo : {kRuleNumber, kRuleCopyFrom})
        static_cast<QComboBox*>(Control(combo))
            ->setItemText(model_.Current() - 1, QString::fromStdString(model_.Entry(model_.Current())));
    }
  } else if (id == kRulePartHeight) {
    model_.EnterPartHeight(owner);
  } else {
    // Of the main window's boxes, width, wire grid and via grid remain here.
    model_.EnterRouting(owner, id);
  }
  // Runs even after a cancelled input, which then just shows the unchanged values again.
  Refresh();
}

// Does nothing for a null pointer or a widget that is not a line edit, so a failed lookup can be
// passed in.
void RuleTableDialog::SetEditText(QWidget* w, const std::string& text) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(text));
}

// Brings the window in line with the model and can be called at any time after Init. It sets
// controls through calls that do not emit 'activated' or 'clicked', so it does not start the
// handlers again.
void RuleTableDialog::Refresh() {
  const int cur = model_.Current();
  // Entries change with names, copies and clears.
  for (int combo : {kRuleNumber, kRuleCopyFrom}) {
    auto* box = static_cast<QComboBox*>(Control(combo));
    for (int r = 1; r <= model_.Rules() && r <= box->count(); ++r)
      box->setItemText(r - 1, QString::fromStdString(model_.Entry(r)));
  }
  static_cast<QComboBox*>(Control(kRuleNumber))->setCurrentIndex(cur - 1);
  SetEditText(Control(kRuleName), model_.Name());
  const bool normal = model_.Mode() == 1;
  // An exclusive group ignores unchecking its checked button, so when the mode changes to keep-out
  // it is the next line that clears this one.
  static_cast<QRadioButton*>(Control(kRuleModeNormal))->setChecked(normal);
  static_cast<QRadioButton*>(Control(kRuleModeKeepOut))->setChecked(!normal);
  SetEnabled(Control(kRulePartHeightGroup), model_.PartHeightEnabled());
  SetEnabled(Control(kRulePartHeight), model_.PartHeightEnabled());
  SetEditText(Control(kRulePartHeight), model_.ValueText(kRuleCodePartHeight));
  SetEditText(Control(kRuleWidth), model_.ValueText(kRuleCodeWidth));
  SetEditText(Control(kRuleWireGrid), model_.ValueText(kRuleCodeWireGrid));
  SetEditText(Control(kRuleViaGrid), model_.ValueText(kRuleCodeViaGrid));
  const int dir = model_.DirectionButton();
  for (int id : {kRuleDirX, kRuleDirY, kRuleDirFree}) {
    auto* b = static_cast<QRadioButton*>(Control(id));
    // The model may name no direction button, and an exclusive group would then keep the old one
    // checked. Lifting the rule around each setChecked lets all three be cleared.
    if (b->group()) b->group()->setExclusive(false);  // so that none may be checked
    b->setChecked(id == dir);
    if (b->group()) b->group()->setExclusive(true);
  }
  // A cell's state depends on the rule and its mode, so text and enabling are both renewed for the
  // whole table.
  for (const RuleCell& c : kRuleCells) {
    QWidget* w = pages_[c.page]->Control(c.id);
    SetEditText(w, model_.CellText(c.page, c.id));
    SetEnabled(w, model_.CellEnabled(c.page, c.id));
  }
  SetEnabled(pages_[0]->Control(kRuleKeepOutHeader), model_.KeepOutHeaderEnabled());
  for (int p = 0; p < 3; ++p) SetEditText(pages_[p]->Control(RuleAllField(p)), model_.AllText(p));
  // A limited user can still change the shown rule, which leads here again; without this test
  // CopyEnabled could switch the copy button back on.
  if (!model_.Limited()) SetEnabled(Control(kRuleCopy), model_.CopyEnabled());
  else SetEnabled(Control(kRuleCopy), false);
}

// Returns the dialog's result, or kModalCancel when there is no table, no rule or no QApplication.
// Only the first two cases show a message.
int RunRuleTableDialog(DDMContext* ctx, int limitLevel, int firstRule) {
  RuleTableModel model(ctx, limitLevel);
  if (!model.HasTable() || model.Rules() == 0) {
    ZevMessage(kMsgInternalError, "DDM_OpenRuleTable");
    return kModalCancel;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return kModalCancel;  // no windows without one
  int result = kModalCancel;
  // Qt widgets may be used only on the GUI thread. The dialog lives and dies inside the call while
  // the model, which it holds by reference, lies outside and outlives it; 'result' is captured by
  // reference, so the call has to finish before the return below.
  plat::CallOnUiThread([&] {
    RuleTableDialog dlg(model, firstRule);
    result = dlg.RunModal();
  });
  return result;
}

}  // namespace zev

// Entry point of the rule editor: passes on the limit level it is given and opens at rule 1.
int DLG_Rule(WpsHeader* wps) {
  zev::TableEditorSteps steps;
  steps.dialogId = zev::kRuleDialogId;
  steps.carried = true;
  steps.run = [](DDMContext* ctx, int level) { return zev::RunRuleTableDialog(ctx, level, 1); };
  return zev::RunTableEditor(wps, steps);
}
