// The Gerber input dialog's window, its hint and the export.
#include "dialogs/options/gbin_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "dialogs/options/option_frame.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/file_dialog.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;
// Places and sizes are in dialog units, and a trailing true marks a hidden control. Radio buttons
// of one group need consecutive ids, since kRadioGroups stores just the first id and the count.
constexpr DlgControl kControls[] = {
    // The files.
    {K::Static, -1, kStrGbInPath, 7, 7, 24, 9},
    {K::Edit, kGbInFolder, 0, 32, 5, 190, 12},
    {K::PushButton, kGbInFolderBrowse, kStrGbInBrowse, 224, 5, 18, 12},
    {K::Static, -1, kStrGbInFilter, 7, 21, 24, 9},
    {K::Edit, kGbInFilter, 0, 32, 19, 60, 12},
    {K::Static, -1, kStrGbInFileHead, 7, 36, 100, 9},
    {K::Static, -1, kStrGbInLevelHead, 134, 36, 80, 9},
    {K::ListBox, kGbInFileList, 0, 7, 46, 241, 150},
    {K::Static, -1, kStrGbInLevelSelect, 7, 200, 100, 9},
    {K::ComboBox, kGbInLevelCombo, 0, 7, 210, 150, 12},
    {K::PushButton, kGbInRegister, kStrGbInRegister, 162, 209, 42, 14},
    {K::PushButton, kGbInClear, kStrGbInClear, 206, 209, 42, 14},
    {K::GroupBox, -1, kStrGbInStepsGroup, 7, 228, 241, 124},
    {K::Static, -1, kStrGbInStep1, 12, 239, 232, 18},
    {K::Static, -1, kStrGbInStep2, 12, 258, 232, 28},
    {K::Static, -1, kStrGbInStep3, 12, 287, 232, 18},
    {K::Static, -1, kStrGbInNote, 12, 306, 232, 44},
    // The settings.
    {K::GroupBox, -1, kStrGbInCharGroup, 256, 4, 86, 24},
    {K::RadioButton, kGbInEbcdic, kStrGbInEbcdic, 261, 14, 40, 10},
    {K::RadioButton, kGbInAscii, kStrGbInAscii, 302, 14, 38, 10},
    {K::GroupBox, -1, kStrGbInCoordGroup, 346, 4, 96, 24},
    {K::RadioButton, kGbInAbsolute, kStrGbInAbsolute, 351, 14, 44, 10},
    {K::RadioButton, kGbInAbsolute + 1, kStrGbInRelative, 396, 14, 44, 10},
    {K::GroupBox, -1, kStrGbInUnitGroup, 446, 4, 88, 24},
    {K::RadioButton, kGbInMm, kStrGbInMm, 451, 14, 36, 10},
    {K::RadioButton, kGbInMm + 1, kStrGbInInch, 489, 14, 42, 10},
    {K::GroupBox, -1, kStrGbInFormatGroup, 256, 30, 132, 26},
    {K::Static, -1, kStrGbInIntDigits, 261, 42, 26, 9},
    {K::ComboBox, kGbInIntDigits, 0, 289, 40, 28, 12},
    {K::Static, -1, kStrGbInDecDigits, 321, 42, 26, 9},
    {K::ComboBox, kGbInDecDigits, 0, 349, 40, 28, 12},
    {K::GroupBox, -1, kStrGbInZeroGroup, 392, 30, 142, 26},
    {K::RadioButton, kGbInZeroOff, kStrGbInOff, 397, 42, 30, 10},
    {K::RadioButton, kGbInZeroOff + 1, kStrGbInLeading, 428, 42, 48, 10},
    {K::RadioButton, kGbInZeroOff + 2, kStrGbInTrailing, 477, 42, 54, 10},
    {K::GroupBox, -1, kStrGbInMirrorGroup, 256, 58, 132, 24},
    {K::RadioButton, kGbInMirrorOff, kStrGbInOff, 261, 68, 30, 10},
    {K::RadioButton, kGbInMirrorOff + 1, kStrGbInMirrorX, 292, 68, 46, 10},
    {K::RadioButton, kGbInMirrorOff + 2, kStrGbInMirrorY, 339, 68, 46, 10},
    {K::GroupBox, -1, kStrGbInRotGroup, 392, 58, 142, 24},
    {K::RadioButton, kGbInRot0, kStrGbInRot0, 397, 68, 30, 10},
    {K::RadioButton, kGbInRot0 + 1, kStrGbInRot90, 428, 68, 32, 10},
    {K::RadioButton, kGbInRot0 + 2, kStrGbInRot180, 461, 68, 36, 10},
    {K::RadioButton, kGbInRot0 + 3, kStrGbInRot270, 498, 68, 34, 10},
    {K::GroupBox, -1, kStrGbInScaleGroup, 256, 84, 132, 26},
    {K::CheckBox, kGbInScaleOne, kStrGbInScaleOne, 261, 96, 46, 10},
    {K::Edit, kGbInScale, 0, 310, 94, 50, 12},
    {K::Static, -1, kStrGbInTimes, 363, 96, 20, 9},
    {K::GroupBox, -1, kStrGbInViaGroup, 392, 84, 142, 26},
    {K::RadioButton, kGbInViaOff, kStrGbInOff, 397, 96, 32, 10},
    {K::RadioButton, kGbInViaOff + 1, kStrGbInOn, 432, 96, 32, 10},
    {K::GroupBox, -1, kStrGbInOffsetGroup, 256, 112, 278, 26},
    {K::CheckBox, kGbInOffsetOff, kStrGbInOff, 261, 124, 32, 10},
    {K::Static, -1, kStrGbInX, 296, 124, 14, 9},
    {K::Edit, kGbInOffsetX, 0, 311, 122, 60, 12},
    {K::Static, kGbInUnitLabelX, 0, 373, 124, 22, 9},
    {K::Static, -1, kStrGbInY, 400, 124, 14, 9},
    {K::Edit, kGbInOffsetY, 0, 415, 122, 60, 12},
    {K::Static, kGbInUnitLabelY, 0, 477, 124, 22, 9},
    {K::GroupBox, -1, kStrGbInEobGroup, 256, 140, 278, 26},
    {K::CheckBox, kGbInEobStar, kStrGbInEobStar, 261, 152, 28, 10},
    {K::CheckBox, kGbInEobDollar, kStrGbInEobDollar, 291, 152, 28, 10},
    {K::CheckBox, kGbInEobCr, kStrGbInEobCr, 321, 152, 28, 10},
    {K::CheckBox, kGbInEobLf, kStrGbInEobLf, 351, 152, 28, 10},
    {K::CheckBox, kGbInEobOther, kStrGbInEobOther, 381, 152, 28, 10},
    {K::Edit, kGbInEobOtherText, 0, 411, 150, 30, 12},
    {K::GroupBox, -1, kStrGbInLineGroup, 256, 168, 278, 26},
    {K::RadioButton, kGbInLineG01, kStrGbInG01, 261, 180, 34, 10},
    {K::RadioButton, kGbInLineG01 + 1, kStrGbInNone, 297, 180, 34, 10},
    {K::RadioButton, kGbInLineG01 + 2, kStrGbInEobOther, 333, 180, 30, 10},
    {K::Edit, kGbInLineText, 0, 365, 178, 30, 12},
    // The code groups the reader takes from the caller or a parameter file: never shown.
    {K::CheckBox, kGbInCodeApertureOff, kStrGbInOff, 400, 198, 30, 10, true},
    {K::CheckBox, kGbInCodeApertureOff + 1, kStrGbInOff, 400, 198, 30, 10, true},
    {K::CheckBox, kGbInCodeApertureOff + 2, kStrGbInOff, 400, 198, 30, 10, true},
    {K::CheckBox, kGbInCodeApertureOff + 3, kStrGbInOff, 400, 198, 30, 10, true},
    {K::Static, kGbInCodeApertureText, 0, 432, 198, 100, 9, true},
    {K::Static, kGbInCodeFlashText, 0, 432, 198, 100, 9, true},
    {K::Static, kGbInCodeLineOpenText, 0, 432, 198, 100, 9, true},
    {K::Static, kGbInCodeLineCloseText, 0, 432, 198, 100, 9, true},
    {K::PushButton, kGbInHint, kStrGbInHintButton, 256, 200, 120, 14},
    // Parameter and summary files.
    {K::Static, -1, kStrGbInSummaryName, 256, 220, 80, 9},
    {K::Edit, kGbInSummaryFile, 0, 256, 230, 256, 12},
    {K::PushButton, kGbInSummaryBrowse, kStrGbInBrowse, 515, 230, 18, 12},
    {K::Static, -1, kStrGbInParamName, 256, 246, 80, 9},
    {K::Edit, kGbInParamFile, 0, 256, 256, 256, 12},
    {K::PushButton, kGbInParamBrowse, kStrGbInBrowse, 515, 256, 18, 12},
    {K::PushButton, kGbInParamLoad, kStrGbInLoad, 429, 272, 50, 14},
    {K::PushButton, kGbInParamSave, kStrGbInSave, 483, 272, 50, 14},
    {K::Static, kGbInStatus, 0, 256, 292, 120, 9, true},
    {K::DefPushButton, kGbInRun, kStrGbInRun, 429, 338, 50, 14},
    {K::PushButton, kGbInCancel, kStrGbInCancel, 483, 338, 50, 14},
};
constexpr DlgTemplate kTemplate{kGbInDialogId, kDlgFontPGothic, 9, 540, 358, kStrGbInCaption, kControls,
                                int(std::size(kControls))};

// The radio groups of the dialog: first id and count.
constexpr int kRadioGroups[][2] = {{kGbInEbcdic, 2}, {kGbInAbsolute, 2},   {kGbInMm, 2},   {kGbInZeroOff, 3},
                                   {kGbInMirrorOff, 3}, {kGbInRot0, 4}, {kGbInViaOff, 2}, {kGbInLineG01, 3}};
// Boxes whose clicks go to the model and whose state Refresh sets. The four hidden "OFF" boxes are
// left out: Refresh sets them separately and no click handler is attached to them.
constexpr int kChecks[] = {kGbInScaleOne, kGbInOffsetOff, kGbInEobStar, kGbInEobDollar,
                           kGbInEobCr,    kGbInEobLf,     kGbInEobOther};
constexpr int kEdits[] = {kGbInFolder, kGbInFilter, kGbInParamFile, kGbInSummaryFile, kGbInScale,
                          kGbInOffsetX, kGbInOffsetY, kGbInEobOtherText, kGbInLineText};
constexpr int kTexts[] = {kGbInUnitLabelX,       kGbInUnitLabelY,        kGbInStatus,
                          kGbInCodeApertureText, kGbInCodeFlashText,     kGbInCodeLineOpenText,
                          kGbInCodeLineCloseText};
// Controls whose enabled state Refresh asks of the model after each change; one missing here keeps
// the state it was created with.
constexpr int kEnables[] = {kGbInRun,     kGbInClear,    kGbInRegister, kGbInFolder,      kGbInFolderBrowse,
                            kGbInFilter,  kGbInScale,    kGbInOffsetX,  kGbInOffsetY,     kGbInEobOtherText,
                            kGbInLineG01, kGbInLineG01 + 1, kGbInLineG01 + 2, kGbInLineText};

// Control 1725 only lends its place: GbInHintDialog swaps it for a multi-line box.
constexpr DlgControl kHintControls[] = {
    {K::Edit, 1725, 0, 7, 7, 330, 120},
    {K::DefPushButton, 1, kStrGbInHintOk, 143, 132, 60, 14},
};
constexpr DlgTemplate kHintTemplate{kGbInHintDialogId, kDlgFontPGothic, 9, 344, 152, kStrGbInHintCaption,
                                    kHintControls, int(std::size(kHintControls))};

// The hint button draws itself: the button face, a two-line raised frame
// (sunken while pressed, the caption then one pixel right and down) and the
// caption in blue.
class HintButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), pal.button());
    const bool down = isDown();
    auto frame = [&](const QRect& f, const QColor& topLeft, const QColor& bottomRight) {
      p.setPen(topLeft);
      p.drawLine(f.topLeft(), f.topRight());
      p.drawLine(f.topLeft(), f.bottomLeft());
      p.setPen(bottomRight);
      p.drawLine(f.bottomLeft(), f.bottomRight());
      p.drawLine(f.topRight(), f.bottomRight());
    };
    const QColor light = Qt::white, dark = pal.color(QPalette::WindowText);
    const QColor face = pal.color(QPalette::Button), shadow = pal.color(QPalette::Dark);
    // Swapping the two colours of each frame is what makes the button look pressed: white moves
    // from the top-left to the bottom-right.
    frame(r, down ? dark : light, down ? light : dark);
    frame(r.adjusted(1, 1, -1, -1), down ? shadow : face, down ? face : shadow);
    p.setPen(QColor(0, 0, 255));
    p.drawText(rect().translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
  }
};

// The file list's items are "name\tlevel": the level text starts at the next
// tab stop (every 125 dialog units) after the name.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  // stop is in pixels and must be above zero, since paint divides by it.
  TabStopDelegate(int stop, QObject* parent) : QStyledItemDelegate(parent), stop_(stop) {}

 protected:
  // Lets the style draw the row's background and selection with the text taken out, then draws
  // each tab-separated part itself at its own stop.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QStringList parts = o.text.split('\t');
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    const QRect r = o.rect.adjusted(3, 0, -3, 0);
    p->save();
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    int x = r.left();
    for (const QString& part : parts) {
      p->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, part);
      const int end = x + o.fontMetrics.horizontalAdvance(part);
      // Moves to the first stop past the text's end, counted from the left edge. With stops of 200
      // pixels, a text ending at 130 puts the next part at 200, and one ending exactly at 200 puts
      // it at 400, so a part never starts on top of the one before.
      x = r.left() + (end - r.left()) / stop_ * stop_ + stop_;
    }
    p->restore();
  }

 private:
  int stop_;
};

// Controls carry their id as a decimal object name. Looking among direct children keeps out the
// inner widgets of other controls; the result is null when no button has the id.
QAbstractButton* Button(const QWidget* d, int id) {
  return d->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

}  // namespace

GbInHintDialog::GbInHintDialog(QWidget* parent) : TemplateDialog(kHintTemplate, parent, Qt::Dialog) {
  // A multi-line box in place of the template's edit; what is typed there is not kept.
  QWidget* old = Control(1725);
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(old->objectName());
  text->setGeometry(old->geometry());
  text->setPlainText(QString::fromUtf8(ZevLoadString(kStrGbInHintText)).replace("\r\n", "\n"));
  // Deleted last: its name and geometry were still needed above.
  delete old;
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, &QDialog::accept);
}

// Wires the controls to the model. Nearly every handler follows one path: it passes the user's
// action to the model, then Refresh reads the whole state back. The model is kept by reference and
// must outlive the dialog. Controls are replaced and created first, because the later loops look
// them up by id or type, and the first Refresh comes last.
GbInDialog::GbInDialog(GbInModel& model) : OptionDialog(kTemplate), model_(model) {
  {
    QWidget* old = Control(kGbInHint);
    // The new button takes over the object name, so Button() finds it when the click handler is
    // attached below; the old one must be gone by then, or two children would answer to the same
    // id.
    auto* hintButton = new HintButton(static_cast<QPushButton*>(old)->text(), this);
    hintButton->setObjectName(old->objectName());
    hintButton->setGeometry(old->geometry());
    hintButton->setAutoDefault(false);
    delete old;
  }
  // The hidden code groups' buttons and edit boxes, hidden and disabled as
  // the groups have them: the strings keep what the caller or a parameter
  // file put there.
  for (const GbInCodeButton& b : GbInCodeButtons()) {
    QWidget* w = nullptr;
    if (b.kind == GbInCodeKind::Edit) {
      w = new QLineEdit(this);
    } else {
      auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, id = b.id] {
        model_.PressCode(id);
        Refresh();
      });
      w = button;
    }
    // eventFilter reads the id back from this name; a box without it would be entered as id 0.
    w->setObjectName(QString::number(b.id));
    w->setGeometry(ToPixels(400, 198, 30, 10));
    w->setEnabled(model_.Enabled(b.id));
    w->hide();
  }
  for (const auto& g : kRadioGroups) {
    // All radio buttons here share one parent, and Qt would treat them as a single exclusive set;
    // a QButtonGroup for each row of the table keeps, say, the unit choice apart from the
    // rotation.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < g[1]; ++i) {
      const int id = g[0] + i;
      group->addButton(Button(this, id));
      // clicked is not emitted by setChecked, so Refresh can set the buttons without calling the
      // model back.
      connect(Button(this, id), &QAbstractButton::clicked, this, [this, id] {
        model_.Click(id, true);
        Refresh();
      });
    }
  }
  for (int id : kChecks)
    connect(Button(this, id), &QAbstractButton::clicked, this, [this, id](bool checked) {
      model_.Click(id, checked);
      Refresh();
    });
  for (int id : {kGbInIntDigits, kGbInDecDigits}) {
    auto* combo = static_cast<QComboBox*>(Control(id));
    // The model gets the item's index, not the digit: index 0 shows 1 and index 3 shows 4.
    for (int d = 1; d <= kGbInDigitsMax; ++d) combo->addItem(QString::number(d));
    connect(combo, &QComboBox::activated, this, [this, id](int index) {
      model_.SelectCombo(id, index);
      Refresh();
    });
  }
  auto* levels = static_cast<QComboBox*>(Control(kGbInLevelCombo));
  for (const std::string& item : model_.LevelItems()) levels->addItem(QString::fromStdString(plat::FromSjis(item)));
  connect(levels, &QComboBox::activated, this, [this](int index) { model_.SetLevelIndex(index); });
  QListWidget* files = FileList();
  files->setSelectionMode(QAbstractItemView::SingleSelection);
  // The 125 dialog units are turned into pixels, and max keeps the stop at 1 or more so that paint
  // can't divide by zero.
  files->setItemDelegate(new TabStopDelegate(std::max(1, ToPixels(0, 0, 125, 0).width()), files));
  connect(files, &QListWidget::currentRowChanged, this, [this](int row) {
    // currentRowChanged is also emitted when Refresh rebuilds the list or sets the row; without
    // this test the model would be told of selections the user did not make, and Refresh would
    // call itself.
    if (refreshing_) return;
    model_.Select(row);
    Refresh();
  });
  // Ties a button to an action and refreshes all controls from the model afterwards, whatever the
  // action's outcome.
  auto on = [this](int id, auto act) {
    connect(Button(this, id), &QAbstractButton::clicked, this, [this, act] {
      act();
      Refresh();
    });
  };
  on(kGbInRegister, [this] { model_.Register(); });
  on(kGbInClear, [this] { model_.Unregister(); });
  on(kGbInFolderBrowse, [this] { model_.PickFolder(); });
  on(kGbInParamBrowse, [this] { Browse(kGbInParamFile); });
  on(kGbInSummaryBrowse, [this] { Browse(kGbInSummaryFile); });
  on(kGbInParamLoad, [this] { model_.LoadParam(); });
  on(kGbInParamSave, [this] { model_.SaveParam(); });
  on(kGbInHint, [this] {
    if (hint) {
      hint();
      return;
    }
    GbInHintDialog dlg(this);
    dlg.exec();
  });
  on(kGbInRun, [this] {
    // Run is called synchronously, so the wait cursor stays until it returns; Qt stacks override
    // cursors, and each needs its own restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    model_.Run(this);
    QGuiApplication::restoreOverrideCursor();
  });
  // "実　　行" is the default button: Enter runs it and never ends the dialog.
  static_cast<QPushButton*>(Control(kGbInRun))->setAutoDefault(false);
  // No text is typed into the boxes directly. Each is read-only, takes focus by click only, so Tab
  // passes it by, and sends its events to eventFilter, which opens the entry. The loop also
  // catches the code groups' boxes.
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->installEventFilter(this);
  }
  Refresh();
}

QListWidget* GbInDialog::FileList() const { return static_cast<QListWidget*>(Control(kGbInFileList)); }

// Puts the focus on a button after each show, so that no edit box holds it and opens an entry
// unasked.
void GbInDialog::showEvent(QShowEvent* event) {
  OptionDialog::showEvent(event);
  Control(kGbInRegister)->setFocus();
}

// Asks for a parameter or summary file, told apart by box, and hands the chosen name to the model.
// An empty result leaves the name as it was; the buttons' handler calls Refresh afterwards.
void GbInDialog::Browse(int box) {
  const bool param = box == kGbInParamFile;
  plat::FileDialogCall call;
  call.owner = this;
  call.name = param ? "*.gip" : "*.gis";
  call.filters = {{param ? "ﾊﾟﾗﾒｰﾀﾌｧｲﾙ (*.gip)" : "ｻﾏﾘｰﾌｧｲﾙ (*.gis)", param ? "*.gip" : "*.gis"},
                  {"全てのﾌｧｲﾙ (*.*)", "*.*"}};
  const std::string chosen = plat::RunFileDialog(call);
  if (!chosen.empty()) model_.SetName(box, chosen);
}

// Turns a click into a box into an entry for it. The focus is moved away at once, so a later click
// on the same box gives a new FocusIn event, and the box doesn't regain focus, and with it a
// second entry, when the entry window closes.
bool GbInDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    const int id = watched->objectName().toInt();
    // "実　　行" may be disabled: the focus goes to "ｷｬﾝｾﾙ".
    Control(kGbInCancel)->setFocus();
    // The zero timer starts the entry after the focus change has been handled, not in the middle
    // of it. With this as context the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, this, [this, id] { Enter(id); });
  }
  return OptionDialog::eventFilter(watched, event);
}

void GbInDialog::Enter(int id) {
  model_.Enter(id, this);
  Refresh();
}

// Copies the model's state into the controls. refreshing_ must stay set until the last control is
// done, because changing the list emits the same signal as a user's selection.
void GbInDialog::Refresh() {
  refreshing_ = true;
  QListWidget* files = FileList();
  const std::vector<GbInItem>& items = model_.Items();
  // Rows are rebuilt only when their number changes; otherwise the texts are replaced in place.
  // New items start empty and get their text in the next loop.
  if (files->count() != static_cast<int>(items.size())) {
    files->clear();
    for (size_t i = 0; i < items.size(); ++i) files->addItem(QString());
  }
  for (size_t i = 0; i < items.size(); ++i)
    files->item(static_cast<int>(i))->setText(QString::fromStdString(plat::FromSjis(items[i].Text())));
  // Set after the rows exist, since a rebuilt list has lost its current row.
  files->setCurrentRow(model_.Selected());
  for (const auto& g : kRadioGroups)
    for (int i = 0; i < g[1]; ++i) {
      QAbstractButton* b = Button(this, g[0] + i);
      QButtonGroup* group = b->group();
      group->setExclusive(false);  // a loaded value no button has leaves all off
      b->setChecked(model_.Checked(g[0] + i));
      group->setExclusive(true);
    }
  for (int id : kChecks) Button(this, id)->setChecked(model_.Checked(id));
  for (int i = 0; i < 4; ++i) Button(this, kGbInCodeApertureOff + i)->setChecked(model_.Checked(kGbInCodeApertureOff + i));
  for (int id : {kGbInIntDigits, kGbInDecDigits})
    static_cast<QComboBox*>(Control(id))->setCurrentIndex(model_.ComboIndex(id));
  static_cast<QComboBox*>(Control(kGbInLevelCombo))->setCurrentIndex(model_.LevelIndex());
  for (int id : kEdits) SetText(Control(id), model_.Text(id));
  for (int id : kTexts) SetText(Control(id), model_.Text(id));
  for (const GbInCodeButton& b : GbInCodeButtons())
    if (b.kind == GbInCodeKind::Edit) SetText(Control(b.id), model_.Text(b.id));
  for (int id : kEnables) Control(id)->setEnabled(model_.Enabled(id));
  refreshing_ = false;
}

}  // namespace zev

// ---- The export ------------------------------------------------------------

namespace {

GbInDialogHook g_hook = nullptr;
// The reader's last result from a hooked call; -1 until one has run. Runs from the real dialog do
// not change it.
int g_lastRun = -1;

}  // namespace

// Passing null brings the real dialog back; either way the last result is forgotten.
void DLG_GBInSetTestHook(GbInDialogHook hook) {
  g_hook = hook;
  g_lastRun = -1;
}

int DLG_GBInLastRunResult() { return g_lastRun; }

// Opens the dialog on the UI thread, or lets the hook answer for it. Without a hook, a missing
// setting block or QApplication makes the callback report cancel. The board name is read only when
// param is not null.
int DLG_GBIn(GbInParam* param) {
  return zev::RunOptionExport(param, param ? param->boardName : nullptr, "PCBファイル名", [param] {
    if (g_hook) {
      // The hook registers the files as the user would; each press of
      // "実　　行" it asks for calls the reader.
      const GbOutDialogAnswer answer = g_hook(param);
      // With answer.run at 3 the reader is called three times and only the third result is kept; 0
      // leaves g_lastRun as it was.
      for (int i = 0; i < answer.run && param->runProc; ++i) g_lastRun = param->runProc(nullptr, param);
      return answer.result == 1 ? zev::kModalOk : zev::kModalCancel;
    }
    // Without a setting block (the command's allocation failed and said so)
    // there is nothing to register into.
    if (!param->sets) return zev::kModalCancel;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return zev::kModalCancel;
    int result = zev::kModalCancel;
    // result is captured by reference and read right after, so this relies on the call finishing
    // before it returns.
    plat::CallOnUiThread([&] {
      // The model is declared first and so is destroyed after the dialog that refers to it. Start
      // comes before the dialog, whose constructor already reads the levels, the files and the
      // enabled states.
      zev::GbInModel model(param);
      model.Start();
      zev::GbInDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  });
}
