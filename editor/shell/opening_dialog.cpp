// The opening dialog over Qt; its logic is opening_model.
#include "editor/shell/opening_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/hint_button.h"
#include "platform/resource_images.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Lays out the opening dialog and turns its clicks into calls of OpenDlg_OnCommand, which writes
// the outcome into the caller's OpeningDlgParam. The constructor fills the controls from that
// block and from OpenDlg_RecentLine, then sizes and places the window. Push buttons and check
// boxes share one command path, and the dialog closes once the model reports that a choice was
// written.
QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class OpeningDialog : public QDialog {
 public:
  explicit OpeningDialog(OpeningDlgParam* param) : param_(param) {
    setObjectName("156");
    setWindowTitle(Text(EDS_MAIN_CAPTION));
    auto* grid = new QGridLayout(this);
    auto button = [&](int id, int text, int row, int col) {
      auto* b = new QPushButton(Text(text), this);
      b->setObjectName(QString::number(id));
      // Notification 0 marks a plain click; the model ignores buttons sent with another value.
      connect(b, &QPushButton::clicked, this, [this, id] { Command(id, 0, 0); });
      grid->addWidget(b, row, col);
      return b;
    };
    auto check = [&](int id, const QString& text, int value, int row) {
      auto* c = new QCheckBox(text, this);
      c->setObjectName(QString::number(id));
      // Set before the signal is connected, so filling in the start value does not send a command.
      c->setChecked(value != 0);
      connect(c, &QCheckBox::toggled, this, [this, id](bool on) { Command(id, 0, on ? 1 : 0); });
      grid->addWidget(c, row, 0, 1, 2);
      return c;
    };
    auto label = [&](int id, const QString& text, int row) {
      auto* l = new QLabel(text, this);
      l->setObjectName(QString::number(id));
      grid->addWidget(l, row, 0, 1, 2);
      return l;
    };
    // Called once for both the line and the button state, since the call also stores the name in
    // the settings.
    const OpeningRecent recent = OpenDlg_RecentLine();
    label(OPEN_VERSION, QString::fromStdString(OpenDlg_VersionLine()), 0);
    label(OPEN_RECENT, QString::fromStdString(plat::FromSjis(recent.text)), 1);
    button(OPEN_CONTINUE, EDS_OPEN_CONTINUE, 2, 0)->setEnabled(recent.continueEnabled);
    button(OPEN_NEW, EDS_OPEN_NEW, 2, 1);
    button(OPEN_OPEN, EDS_OPEN_OPEN, 3, 0);
    button(OPEN_CANCEL, EDS_OPEN_CANCEL, 3, 1);
    auto* hint = new HintButton(this);
    hint->setObjectName(QString::number(OPEN_HINT));
    // Opens the hint directly and bypasses Command, so it neither writes a choice nor closes the
    // dialog.
    connect(hint, &QPushButton::clicked, this, [] { HintPcbDLG(); });
    grid->addWidget(hint, 4, 1);
    // The template's pictures: the work file, a new sheet, a folder, the selected file.
    const std::pair<int, int> pictures[] = {{432, 2}, {433, 3}, {436, 4}, {438, 6}};
    for (auto [id, row] : pictures) {
      auto* pic = new QLabel(this);
      pic->setObjectName(QString::number(id));
      plat::SetLabelBitmap(pic, id);
      grid->addWidget(pic, row, 2);
    }
    auto* sel_label = label(OPEN_SELECTED_LABEL, Text(EDS_OPEN_SELECTED_LABEL), 5);
    auto* sel_file = new QLineEdit(QString::fromStdString(plat::DisplayPath(param->selectedFile)), this);
    sel_file->setObjectName(QString::number(OPEN_SELECTED_FILE));
    sel_file->setReadOnly(true);
    grid->addWidget(sel_file, 6, 0);
    auto* sel_open = button(OPEN_SELECTED_OPEN, EDS_OPEN_SELECTED_OPEN, 6, 1);
    // Without a file from the command line the row stays visible but greyed, and its button cannot
    // send START_OPEN_SELECTED.
    if (!param->selected) {
      sel_label->setEnabled(false);
      sel_file->setEnabled(false);
      sel_open->setEnabled(false);
    }
    check(OPEN_CONCURRENT, Text(EDS_OPEN_CONCURRENT), param->concurrent, 7);
    // Hidden explicitly, so showing the dialog does not reveal it; it still displays the value
    // held in param.
    check(OPEN_VERIFY, "Verify(&V)", param->verify, 8)->hide();
    check(OPEN_FLASH, "Flash", param->flash, 9)->hide();
    // Must come after the last control is added or hidden and before the placement below, which
    // centres by width() and height().
    adjustSize();

    WindowPlacement kept{};
    const bool has = PlacementRead(&kept);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect v = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    // Centring falls back on the primary screen's size, while the kept placement is tested against
    // the virtual area of all screens.
    const QSize p = screen ? screen->size() : QSize(1024, 768);
    int x = 0, y = 0;
    OpenDlg_Position(has ? &kept : nullptr, {v.x(), v.y(), v.width(), v.height()}, p.width(), p.height(), width(),
                     height(), &x, &y);
    move(x, y);
  }

 protected:
  // The title bar's close and Escape leave, as "ｷｬﾝｾﾙ(&X)" does: never continue.
  void reject() override { Command(OPEN_CANCEL, 0, 0); }

 private:
  // Accepts for leaving too: OPEN_CANCEL writes START_EXIT and the model returns true.
  void Command(int id, int notification, int checked) {
    if (OpenDlg_OnCommand(param_, id, notification, checked, OpenDlg_AskNew)) accept();
  }
  // Not owned; it is written while the dialog is open, so it must outlive the dialog.
  OpeningDlgParam* param_;
};

}  // namespace

plat::Hwnd OpenDlg_Create(OpeningDlgParam* param) {
  auto* d = new OpeningDialog(param);
  d->show();
  return static_cast<QWidget*>(d);
}

// Escape and the cancel button also end through accept and give 1, so the caller must read
// param->choice to tell leaving from starting.
int OpenDlg_Run(OpeningDlgParam* param) {
  OpeningDialog d(param);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
