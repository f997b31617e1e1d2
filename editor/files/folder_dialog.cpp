// The design folder dialog over Qt. The text box is never typed in: a click
// opens the keyboard box, whose text replaces the box's.
#include "editor/files/folder_dialog.h"

#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>

#include "editor/shell/editor_strings.h"
#include "keyin/quillet.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Shows the folder dialog and keeps its text in step with the box, while folder_model decides what
// a text means. The first text comes from the parameter's mode; the browse button and the keyboard
// box each replace it through Set. OK hands it to FolderDlg_Ok, which writes the parameter's
// block, and the dialog closes with 1 only when that accepts the folder. The parameter is borrowed
// and has to outlive the dialog.
QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class FolderBox : public QLineEdit {
 public:
  FolderBox(QWidget* parent, std::function<void()> ask) : QLineEdit(parent), ask_(std::move(ask)) { setReadOnly(true); }

 protected:
  // The base class is not called, so a press of any mouse button only opens the keyboard box and
  // sets no cursor or selection.
  void mousePressEvent(QMouseEvent*) override { ask_(); }

 private:
  std::function<void()> ask_;
};

class FolderDialog : public QDialog {
 public:
  FolderDialog(QWidget* owner, FolderDlgParam* p) : QDialog(owner), param_(p), text_(FolderDlg_FirstText(*p)) {
    setObjectName("260");
    setWindowTitle(Text(EDS_FILES_FOLDER_CAPTION));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(EDS_FILES_FOLDER_LINE1) + "\n" + Text(EDS_FILES_FOLDER_LINE2), this), 0, 0, 1, 3);
    box_ = new FolderBox(this, [this] { Ask(); });
    box_->setObjectName("1611");
    box_->setMinimumWidth(360);
    grid->addWidget(box_, 1, 0, 1, 2);
    auto* browse = Button("1612", EDS_FILES_FOLDER_BROWSE);
    grid->addWidget(browse, 1, 2);
    ok_ = Button("1", EDS_FILES_FOLDER_OK);
    auto* cancel = Button("2", EDS_CANCEL);
    // Enter cancels at first, so a folder is not taken by an unread key press.
    cancel->setDefault(true);
    grid->addWidget(ok_, 2, 1);
    grid->addWidget(cancel, 2, 2);
    connect(browse, &QPushButton::clicked, this, [this] {
      // FolderBrowse writes up to 260 bytes, its end included.
      char out[260];
      if (FolderBrowse(this, text_.c_str(), out)) Set(out);
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
      // On 0 the dialog stays open with its text, and the user can choose another folder or
      // cancel.
      if (FolderDlg_Ok(this, *param_, text_)) done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    Set(text_);
    // Runs from the event loop once the dialog is shown and laid out; in the constructor the
    // button has no final place to move the pointer to.
    QTimer::singleShot(0, this, [cancel] {
      cancel->setFocus();
      QCursor::setPos(cancel->mapToGlobal(cancel->rect().center()));
    });
  }

 private:
  QPushButton* Button(const char* id, int text) {
    auto* b = new QPushButton(Text(text), this);
    b->setObjectName(id);
    return b;
  }
  // Keeps the stored form in text_ and shows only its display form. The box is never read back, so
  // a change that bypasses Set would not reach OK.
  void Set(const std::string& text) {
    text_ = text;
    box_->setText(QString::fromStdString(plat::DisplayPath(text)));
  }
  void Ask() {
    // Focus moves off Cancel first, so Enter after the keyboard box presses OK.
    ok_->setFocus();
    char buf[260] = {};
    // Any answer but 1 keeps the old text. A native path such as "/home/u/pcb/" goes into the
    // stored form before Set.
    if (QuilletString(this, buf, 259, 0, 2) == 1) Set(FolderDlg_Typed(buf));
  }

  FolderDlgParam* param_;
  std::string text_;
  FolderBox* box_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace

plat::Hwnd FolderDlg_Create(plat::Hwnd owner, FolderDlgParam* param) {
  auto* d = new FolderDialog(static_cast<QWidget*>(owner), param);
  d->show();
  // Handles are cast back to QWidget*, so the pointer has to be converted to that base before it
  // becomes one.
  return static_cast<QWidget*>(d);
}

int FolderDlg_Run(plat::Hwnd owner, FolderDlgParam* param) {
  FolderDialog d(static_cast<QWidget*>(owner), param);
  // Gives the value passed to done; Escape also ends with 0.
  return d.exec();
}
