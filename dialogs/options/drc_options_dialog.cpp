// The check options' window, its hint dialogs and the export.
//
// NOTES ON THE DESIGN
// (1) The list of DRC levels is the table editors' column list; its five
//     header controls are moved over the columns on every resize.
// (2) A value field never takes typed text: the focus goes to "閉じる" and
//     the keyboard box opens after the focus change has finished. The path
//     fields may be typed into, but what is typed is never read.
// (3) The export keeps its exception guard: nothing thrown inside the dialog
//     leaves the library; the per-level list is compacted and the member
//     client told the dialog ended on every way out.
#include "dialogs/options/drc_options_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <iterator>

#include "core/concurrent/member_client.h"
#include "dialogs/options/limit_dialog.h"
#include "dialogs/options/rule_table_dialog.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Builds the check options window from a table of controls, shows the model's state in it and
// hands user actions back to the model. A handler that edits the model calls it first and then
// Refresh(), which writes values, marks and enabled states into the controls again. DLG_Drc() is
// the way in: it expands the per-level list, runs the dialog on the UI thread through
// RunDrcOptionsDialog() and compacts the list afterwards. The result code comes back through
// done().
constexpr const char* kFace = kDlgFontPGothic;
constexpr int kPoints = 9;

// Labels are found by their distance from kStrDrcLabelFirst, so the string table must keep this
// order. Two names stand for a run: kLHeadFirst covers L(17) to L(21), kLHintLabelFirst covers
// L(31) to L(33).
constexpr int L(int n) { return kStrDrcLabelFirst + n; }
enum : int {
  kLSelect = L(0), kLWiringGroup = L(1), kLOutputGroup = L(2), kLDetail = L(3), kLErrorMax = L(4),
  kLErrorCount = L(5), kLErrorLine = L(6), kLDigits = L(7), kLMinLength = L(8), kLFiles = L(9), kLErrorFile = L(10),
  kLNetFile = L(11), kLIndexFile = L(12), kLPinFile = L(13), kLLengthFile = L(14), kLClear = L(15), kLSet = L(16),
  kLHeadFirst = L(17), kLNetLevel = L(22), kLLevelSettings = L(23), kLRules = L(24), kLTolerances = L(25),
  kLHint = L(26), kLRun = L(27), kLClose = L(28), kLCancel = L(29), kLHatchLevel = L(30), kLHintLabelFirst = L(31),
  kLNote = L(34), kLBrowse = L(35),
};
// The label of a flag box.
int F(int id) {
  // The string follows the box's place in kDrcFlagBoxes and not its id, so moving a row of that
  // table needs the same move in the flag strings.
  for (size_t i = 0; i < kDrcFlagBoxes.size(); ++i)
    if (kDrcFlagBoxes[i].id == id) return kStrDrcFlagFirst + int(i);
  return 0;
}

constexpr int kHeaderIds[5] = {1243, 1142, 1144, 1145, 1146};
// The columns follow the strings from DrcOptionsModel::RowTexts(): level number, layer, name,
// error level, rule number.
const LBColumn kRowColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0}, {6, 'R', 1142, kLbCellNormal, 0}, {42, 'L', 1144, kLbCellNormal, 0},
    {6, 'R', 1145, kLbCellNormal, 0}, {6, 'R', 1146, kLbCellNormal, 0}, {0, 0, 0, 0, 0},
};

using K = DlgKind;
const std::vector<DlgControl>& Controls() {
  // Built on the first call and not at program start: F() reads kDrcFlagBoxes, a vector filled
  // during the start-up of another source file, and the order between source files is not fixed.
  // The list then lives on, as MainTemplate() needs for its pointer.
  static const std::vector<DlgControl> c = [] {
    // A trailing true hides the control. Hidden ones must stay in the list: FillCombos() and
    // Refresh() use the hatching combo, for one, without testing for null.
    std::vector<DlgControl> v = {
        // "DRC選択"
        {K::GroupBox, -1, kLSelect, 7, 4, 190, 44},
        {K::CheckBox, kDrcWiring, F(kDrcWiring), 13, 16, 85, 10},
        {K::CheckBox, kDrcSilkBox, F(kDrcSilkBox), 102, 16, 90, 10},
        {K::CheckBox, kDrcKeepOutBox, F(kDrcKeepOutBox), 13, 31, 85, 10},
        {K::CheckBox, kDrcSolidBox, F(kDrcSolidBox), 102, 31, 90, 10},
        {K::CheckBox, kDrcPartsBox, F(kDrcPartsBox), 13, 42, 40, 4, true},
        // "配線チェック項目"
        {K::GroupBox, -1, kLWiringGroup, 7, 52, 190, 152},
        {K::CheckBox, kDrcCrossBox, F(kDrcCrossBox), 13, 64, 55, 10},
        {K::CheckBox, kDrcTBranchBox, F(kDrcTBranchBox), 72, 64, 55, 10},
        {K::CheckBox, kDrcOverlapBox, F(kDrcOverlapBox), 131, 64, 55, 10},
        {K::CheckBox, kDrcNetRulesBox, F(kDrcNetRulesBox), 13, 76, 85, 10},
        {K::CheckBox, kDrcFloatingBox, F(kDrcFloatingBox), 102, 76, 85, 10},
        {K::CheckBox, kDrcBrokenBox, F(kDrcBrokenBox), 13, 88, 55, 10},
        {K::CheckBox, kDrcNetCompareBox, F(kDrcNetCompareBox), 72, 88, 90, 10},
        {K::PushButton, kDrcHintFirst + 3, kLHint, 170, 87, 12, 12},
        {K::CheckBox, kDrcNoUnrouted, F(kDrcNoUnrouted), 13, 100, 150, 10},
        {K::PushButton, kDrcHintFirst + 4, kLHint, 170, 99, 12, 12},
        {K::CheckBox, kDrcDeleteRatsBox, F(kDrcDeleteRatsBox), 13, 112, 85, 10},
        {K::CheckBox, kDrcDefViaBox, F(kDrcDefViaBox), 102, 112, 85, 10},
        {K::CheckBox, kDrcNoDefViaFixBox, F(kDrcNoDefViaFixBox), 13, 124, 175, 10},
        {K::CheckBox, kDrcNoDupPinsBox, F(kDrcNoDupPinsBox), 13, 136, 175, 10},
        {K::CheckBox, kDrcSameNetPinViaBox, F(kDrcSameNetPinViaBox), 13, 148, 175, 10},
        {K::CheckBox, kDrcNoHoleBox, F(kDrcNoHoleBox), 13, 160, 175, 10},
        {K::CheckBox, kDrcStopOnFillBox, F(kDrcStopOnFillBox), 13, 172, 175, 10},
        {K::CheckBox, kDrcSameNetFillBox, F(kDrcSameNetFillBox), 13, 186, 125, 10},
        {K::Edit, kDrcClearance, 0, 140, 185, 50, 12},
        {K::CheckBox, kDrcDrillBox, F(kDrcDrillBox), 13, 198, 40, 4, true},
        {K::CheckBox, kDrcHatchBox, F(kDrcHatchBox), 60, 198, 40, 4, true},
        // The hints.
        {K::Static, -1, kLHintLabelFirst, 7, 212, 160, 10},
        {K::PushButton, kDrcHintFirst, kLHint, 170, 211, 12, 12},
        {K::Static, -1, kLHintLabelFirst + 1, 7, 228, 160, 10},
        {K::PushButton, kDrcHintFirst + 1, kLHint, 170, 227, 12, 12},
        {K::Static, -1, kLHintLabelFirst + 2, 7, 244, 160, 10},
        {K::PushButton, kDrcHintFirst + 2, kLHint, 170, 243, 12, 12},
        // "詳細設定"
        {K::GroupBox, -1, kLDetail, 204, 4, 190, 72},
        {K::Static, -1, kLErrorMax, 210, 17, 86, 10},
        {K::Edit, kDrcErrorMax, 0, 300, 15, 86, 12},
        {K::Static, -1, kLErrorCount, 210, 31, 86, 10},
        {K::Edit, kDrcErrorCount, 0, 300, 29, 86, 12},
        {K::Static, -1, kLErrorLine, 210, 45, 86, 10},
        {K::ComboBox, kDrcErrorLine, 0, 300, 43, 86, 12},
        {K::Static, -1, kLDigits, 210, 59, 86, 10},
        {K::Edit, kDrcDigits, 0, 300, 57, 86, 12},
        {K::Static, -1, kLMinLength, 210, 70, 40, 4, true},
        {K::Edit, kDrcMinLength, 0, 300, 70, 40, 4, true},
        {K::PushButton, kDrcLevelSettings, kLLevelSettings, 204, 84, 60, 14},
        {K::PushButton, kDrcRuleTable, kLRules, 268, 84, 60, 14},
        {K::PushButton, kDrcTolerances, kLTolerances, 332, 84, 62, 14},
        // "エラー出力レベル設定"
        {K::GroupBox, -1, kLOutputGroup, 400, 4, 293, 198},
        {K::CheckBox, kDrcCommonBox, F(kDrcCommonBox), 406, 17, 80, 10},
        {K::ComboBox, kDrcCommonCombo, 0, 490, 15, 130, 12},
        {K::ListBox, kDrcRows, 0, 406, 44, 281, 120},
        {K::PushButton, kDrcRowsClear, kLClear, 406, 168, 40, 14},
        {K::PushButton, kDrcRowsSet, kLSet, 450, 168, 30, 14},
        {K::Static, -1, kLNetLevel, 500, 171, 86, 10},
        {K::ComboBox, kDrcNetCombo, 0, 590, 169, 97, 12},
        {K::Static, -1, kLHatchLevel, 406, 186, 40, 4, true},
        {K::ComboBox, kDrcHatchCombo, 0, 450, 186, 40, 4, true},
        // "出力ファイル"
        {K::GroupBox, -1, kLFiles, 204, 208, 489, 98},
        {K::Static, -1, kLErrorFile, 210, 221, 80, 10},
        {K::Edit, kDrcErrorPath, 0, 294, 219, 370, 12},
        {K::PushButton, kDrcErrorBrowse, kLBrowse, 668, 219, 18, 12},
    };
    // Runs in step with kDrcFiles; another order would put a label beside the wrong path.
    const int fileLabels[4] = {kLNetFile, kLIndexFile, kLPinFile, kLLengthFile};
    for (int i = 0; i < 4; ++i) {
      // The rows lie at 235, 249, 263 and 277. A path field starts 2 higher and is 12 high, so the
      // last ends at 287, above the note at 292.
      const int y = 235 + i * 14;
      v.push_back({K::CheckBox, kDrcFiles[i].box, fileLabels[i], 210, y, 80, 10});
      v.push_back({K::Edit, kDrcFiles[i].path, 0, 294, y - 2, 370, 12});
      v.push_back({K::PushButton, kDrcFiles[i].browse, kLBrowse, 668, y - 2, 18, 12});
    }
    v.push_back({K::Static, -1, kLNote, 210, 292, 300, 10});
    for (int h = 0; h < 5; ++h) v.push_back({K::Static, kHeaderIds[h], kLHeadFirst + h, 406 + h * 30, 33, 28, 10});
    v.push_back({K::PushButton, kDrcRun, kLRun, 533, 312, 50, 14});
    v.push_back({K::DefPushButton, kDrcClose, kLClose, 588, 312, 50, 14});
    v.push_back({K::PushButton, kDrcCancel, kLCancel, 643, 312, 50, 14});
    // Decoration under the hint rows.
    v.push_back({K::Icon, -1, 358, 7, 264, 0, 0});
    v.push_back({K::Bitmap, -1, 347, 34, 264, 0, 0});
    return v;
  }();
  return c;
}

DlgTemplate MainTemplate() {
  return {kDrcDialogId, kFace, kPoints, 700, 332, kStrDrcCaption, Controls().data(), int(Controls().size())};
}

// The hint dialogs: the field 1725 and the button.
constexpr int kHintField = 1725;
constexpr int kHintIds[5] = {310, 314, 315, 316, 317};
const DlgControl kHintControls[2][2] = {
    {{K::Edit, kHintField, 0, 7, 7, 386, 200}, {K::DefPushButton, 1, kLClose, 343, 214, 50, 14}},
    {{K::Edit, kHintField, 0, 7, 7, 386, 200}, {K::DefPushButton, 1, kStrDrcHintOk, 343, 214, 50, 14}},
};
DlgTemplate HintTemplate(int hint) {
  return {kHintIds[hint], kFace, kPoints, 400, 234, kStrDrcHintCaptionFirst + hint, kHintControls[hint == 0 ? 0 : 1], 2};
}

QString Lines(const char* text) { return QString::fromUtf8(text).replace("\r\n", "\n"); }

// The hint buttons draw themselves: two nested frames, sunken while pressed,
// and a yellow "H" at the top left, one pixel further when pressed.
class HintButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    const bool down = isDown();
    const QColor white(255, 255, 255), frame(0, 0, 0), face = pal.color(QPalette::Button),
        shadow = pal.color(QPalette::Dark);
    Frame(&p, rect(), down ? frame : white, down ? white : frame);
    Frame(&p, rect().adjusted(1, 1, -1, -1), down ? shadow : face, down ? face : shadow);
    p.setPen(QColor(255, 255, 0));
    const int shift = down ? 2 : 1;
    p.drawText(rect().adjusted(shift, shift, 0, 0), Qt::AlignLeft | Qt::AlignTop, text());
  }

 private:
  // The top and left edges in the first colour, the right and bottom in the second.
  static void Frame(QPainter* p, const QRect& r, const QColor& first, const QColor& second) {
    // The first colour stops one pixel short and leaves two corners to the second. On a frame 12
    // wide the top edge covers pixels 0 to 10 and the right edge takes pixel 11.
    p->fillRect(r.left(), r.top(), r.width() - 1, 1, first);
    p->fillRect(r.left(), r.top(), 1, r.height() - 1, first);
    p->fillRect(r.right(), r.top(), 1, r.height(), second);
    p->fillRect(r.left(), r.bottom(), r.width(), 1, second);
  }
};

// The tooltips by control.
constexpr int kTipIds[] = {1458, 1459, 1460, 1443, 1442, 1444, 1448, 1464, 1486, 1494, 1461, 1489};

}  // namespace

// ---- Hints --------------------------------------------------------------------------

int DrcHintDialog::DialogId(int hint) { return kHintIds[hint]; }

// hint must be 0 to 4: it indexes kHintIds and offsets the caption and text strings without a
// check.
DrcHintDialog::DrcHintDialog(int hint, QWidget* parent) : TemplateDialog(HintTemplate(hint), parent, Qt::Dialog) {
  // The multi-line field in place of the template's one-line edit.
  QWidget* line = Control(kHintField);
  // The new field takes over the old one's place, which has to be read before the delete below,
  // and its id, which controls carry as their object name.
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QString::number(kHintField));
  text->setGeometry(line->geometry());
  text->setReadOnly(true);
  text->setPlainText(Lines(ZevLoadString(kStrDrcHintTextFirst + hint)));
  delete line;
  auto* close = static_cast<QPushButton*>(Control(1));
  connect(close, &QPushButton::clicked, this, [this] { accept(); });
  close->setFocus();
}

// ---- The options --------------------------------------------------------------------

DrcOptionsDialog::DrcOptionsDialog(DrcOptionsModel& model)
    : TemplateDialog(MainTemplate(), QApplication::activeWindow(), Qt::Dialog), model_(model) {
  rows_ = ZevColumnList::ReplaceControl(this, kDrcRows, kRowColumns, [this](int index) {
    return LbRow{LbTexts(model_.RowTexts(index)), 0};
  });
  rows_->setSelectionMode(QAbstractItemView::MultiSelection);
  // Keeps the headers above the list in the stacking order, so that it cannot cover them.
  for (int h = 0; h < 5; ++h) Control(kHeaderIds[h])->raise();
  // Has to come before FillCombos() and Refresh(), because it settles the option bits and enabled
  // states and fills the lists they read.
  model_.Init();
  for (size_t i = 0; i < std::size(kTipIds); ++i)
    if (QWidget* w = Control(kTipIds[i])) w->setToolTip(Lines(ZevLoadString(kStrDrcTipFirst + int(i))));
  // The swap must happen before Connect(), or the handlers would be attached to the deleted
  // buttons.
  for (int id = kDrcHintFirst; id < kDrcHintFirst + 5; ++id) {
    // The template's push button gives way to one that draws itself.
    QWidget* old = Control(id);
    auto* b = new HintButton(old->property("text").toString(), this);
    b->setObjectName(old->objectName());
    b->setGeometry(old->geometry());
    b->setFocusPolicy(Qt::NoFocus);
    delete old;
  }
  auto* combo = static_cast<QComboBox*>(Control(kDrcErrorLine));
  for (const std::string& e : model_.LineEntries()) combo->addItem(QString::fromStdString(e));
  FillCombos();
  Connect();
  Refresh();
  static_cast<QPushButton*>(Control(kDrcClose))->setDefault(true);
}

// The three combos get the entries of model_.ErrorLevels() in order, so a combo index is also an
// index into that list, as Selection() and SelectLevel() expect. Refresh() must follow: Qt selects
// the first entry when an empty combo is filled, even where the model has no level set.
void DrcOptionsDialog::FillCombos() {
  for (int id : {kDrcCommonCombo, kDrcNetCombo, kDrcHatchCombo}) {
    auto* box = static_cast<QComboBox*>(Control(id));
    box->clear();
    for (const auto& item : model_.ErrorLevels()) box->addItem(QString::fromStdString(item.text));
  }
  rows_->SetCount(int(model_.Rows().size()));
}

// Writing the controls does not call the handlers back, since setChecked() and setCurrentIndex()
// do not raise the clicked and activated signals that Connect() listens to.
void DrcOptionsDialog::Refresh() {
  auto set = [this](int id, const std::string& text) {
    if (auto* e = qobject_cast<QLineEdit*>(Control(id))) e->setText(QString::fromStdString(text));
  };
  for (int id : {kDrcErrorMax, kDrcErrorCount, kDrcDigits, kDrcMinLength, kDrcClearance, kDrcErrorPath}) set(id, model_.Text(id));
  for (const DrcFileControls& f : kDrcFiles) set(f.path, model_.Text(f.path));
  for (const DrcFlagBox& b : kDrcFlagBoxes)
    if (auto* c = qobject_cast<QCheckBox*>(Control(b.id))) c->setChecked(model_.Checked(b.id));
  for (const DrcFileControls& f : kDrcFiles) static_cast<QCheckBox*>(Control(f.box))->setChecked(model_.Checked(f.box));
  // A child whose object name is no number, or a number up to 2, is left alone. For the others the
  // model answers, and it calls a control enabled when it holds no state for it.
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o)) {
      bool ok = false;
      const int id = w->objectName().toInt(&ok);
      if (ok && id > 2) w->setEnabled(model_.Enabled(id));
    }
  static_cast<QComboBox*>(Control(kDrcErrorLine))->setCurrentIndex(model_.LineSelection());
  for (int id : {kDrcCommonCombo, kDrcNetCombo, kDrcHatchCombo})
    static_cast<QComboBox*>(Control(id))->setCurrentIndex(model_.Selection(id));
  rows_->RefreshRows();
}

std::vector<int> DrcOptionsDialog::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < rows_->count(); ++i)
    if (rows_->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// Called once, after the hint buttons and the list are in place; a second call would attach the
// handlers twice and repeat the edits.
void DrcOptionsDialog::Connect() {
  auto button = [this](int id) { return static_cast<QAbstractButton*>(Control(id)); };
  for (const DrcFlagBox& b : kDrcFlagBoxes)
    if (auto* c = qobject_cast<QCheckBox*>(Control(b.id)))
      connect(c, &QCheckBox::clicked, this, [this, id = b.id](bool on) {
        // The refresh is needed although the box already shows its new mark: turning net
        // comparison off, for example, also unticks and disables the boxes that depend on it.
        model_.Click(id, on);
        Refresh();
      });
  for (const DrcFileControls& f : kDrcFiles) {
    connect(button(f.box), &QAbstractButton::clicked, this, [this, id = f.box](bool on) {
      model_.Click(id, on);
      Refresh();
    });
    connect(button(f.browse), &QAbstractButton::clicked, this, [this, id = f.browse] {
      model_.Browse(this, id);
      Refresh();
    });
  }
  QWidget* close = Control(kDrcClose);
  auto entry = [this, close](int id, std::function<void()> act) {
    // Read-only keeps typed text out; the action runs from the focus change instead. The refresh
    // also comes when no value was given and then shows the old one again.
    static_cast<QLineEdit*>(Control(id))->setReadOnly(true);
    OnFocusIn(Control(id), close, [this, act] {
      act();
      Refresh();
    });
  };
  entry(kDrcErrorMax, [this] { model_.EnterErrorMax(this); });
  entry(kDrcDigits, [this] { model_.EnterDigits(this); });
  entry(kDrcClearance, [this] { model_.EnterClearance(this); });
  entry(kDrcErrorCount, [this] { model_.ClearErrors(); });
  entry(kDrcErrorPath, [] {});
  // activated is raised by the user's choice alone. A signal for index changes in general would
  // also answer to Refresh() and lead back into the model.
  connect(static_cast<QComboBox*>(Control(kDrcErrorLine)), &QComboBox::activated, this, [this](int index) {
    model_.SelectLine(index);
    Refresh();
  });
  for (int id : {kDrcCommonCombo, kDrcNetCombo})
    connect(static_cast<QComboBox*>(Control(id)), &QComboBox::activated, this, [this, id](int index) {
      model_.SelectLevel(id, index);
      Refresh();
    });
  connect(button(kDrcRowsClear), &QAbstractButton::clicked, this, [this] {
    model_.ClearRows(SelectedRows());
    Refresh();
  });
  // SetRows() takes the level to write from the common combo, so nothing changes while that combo
  // is blank.
  connect(button(kDrcRowsSet), &QAbstractButton::clicked, this, [this] {
    model_.SetRows(SelectedRows());
    Refresh();
  });
  connect(button(kDrcLevelSettings), &QAbstractButton::clicked, this, [this] {
    // The order matters: LevelEditorEnded() rebuilds the model's lists, FillCombos() takes over
    // the new entries and row count, and Refresh() then sets selections that are indexes into the
    // new lists.
    const int result = RunLevelRowEditor(model_.Context(), 1, model_.LimitLevel(), this, {});
    model_.LevelEditorEnded(result);
    FillCombos();
    Refresh();
  });
  connect(button(kDrcRuleTable), &QAbstractButton::clicked, this,
          [this] { RunRuleTableDialog(model_.Context(), model_.LimitLevel(), 1); });
  connect(button(kDrcTolerances), &QAbstractButton::clicked, this, [this] { RunLimitDialog(model_.Context()); });
  for (int h = 0; h < 5; ++h)
    connect(button(kDrcHintFirst + h), &QAbstractButton::clicked, this, [h] {
      DrcHintDialog hint(h, nullptr);
      hint.setWindowModality(Qt::ApplicationModal);
      hint.exec();
    });
  connect(button(kDrcRun), &QAbstractButton::clicked, this, [this] {
    // A code of 0 means that the run was refused, and the window stays open so that the settings
    // can be corrected.
    if (const int code = model_.Run(this)) done(code);
  });
  connect(button(kDrcClose), &QAbstractButton::clicked, this, [this] { done(model_.Close()); });
  connect(button(kDrcCancel), &QAbstractButton::clicked, this, [this] { reject(); });
}

void DrcOptionsDialog::reject() {
  // Cancel() is false when the user wants to go on editing, and the dialog then stays open.
  // Otherwise the code is 2, or 12 after a level editor result that asks for a redraw. Edits
  // already made in the record are not taken back here.
  if (model_.Cancel()) done(model_.Redraw() + 2);
}

void DrcOptionsDialog::showEvent(QShowEvent* event) {
  TemplateDialog::showEvent(event);
  rows_->LayoutHeaders();
  // Starting on the close button keeps the focus off the value fields, whose keyboard box would
  // otherwise open by itself.
  Control(kDrcClose)->setFocus();
}

void DrcOptionsDialog::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  // rows_ is null until the constructor has stored the list; a resize before that is passed over.
  if (rows_) rows_->LayoutHeaders();
}

int DrcOptionsDialog::RunModal() {
  setWindowModality(Qt::ApplicationModal);
  return exec();
}

int RunDrcOptionsDialog(DDMContext* ctx, int limitLevel) {
  DrcOptionsModel model(ctx, limitLevel);
  if (!model.Ready()) return kModalCancel;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return kModalCancel;  // no windows without one
  int result = kModalCancel;
  // The lambda works on this function's locals by reference and result is read right after, so
  // this relies on the call returning only when the dialog has ended.
  plat::CallOnUiThread([&] {
    DrcOptionsDialog dlg(model);
    result = dlg.RunModal();
  });
  return result;
}

}  // namespace zev

namespace {
// When set, it answers in place of the dialog, with the list still expanded before and compacted
// after it. Null brings the dialog back.
int (*g_drcHook)(DDMContext* ctx) = nullptr;
}  // namespace

void DLG_DrcSetTestHook(int (*answer)(DDMContext* ctx)) { g_drcHook = answer; }

int DLG_Drc(DDMContext* ctx) {
  try {
    DRCParam* param = ctx ? DDM_OpenDRCParam(ctx) : nullptr;
    auto* levels = ctx ? static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx)) : nullptr;
    if (!param || !levels) {
      zev::ZevMessage(zev::kMsgNotGiven, "DRCパラメータ");
      return 0;
    }
    const int limit = TZMC_GetDlgLimitLevel();
    // The expansion may move the record to a larger block, hence the address of param.
    zev::DrcExpandLevelList(ctx, &param, levels);
    TZMC_EnterDialog(1, zev::kDrcDialogId);
    // Compaction and the closing notice on every way out of the run.
    struct After {
      DDMContext* ctx;
      LevelCopyHead* levels;
      ~After() {
        // Asks the context for the record again instead of keeping a pointer, since the record may
        // have moved after the guard was made.
        zev::DrcCompactLevelList(DDM_OpenDRCParam(ctx), levels);
        TZMC_EnterDialog(0, zev::kDrcDialogId);
      }
    } after{ctx, levels};
    // The result is worked out before the guard's destructor runs, so compaction sees the list as
    // the dialog left it. After a throw the guard runs first, then the handler below returns 0.
    return g_drcHook ? g_drcHook(ctx) : zev::RunDrcOptionsDialog(ctx, limit);
  } catch (...) {
    return 0;
  }
}
