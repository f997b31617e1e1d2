// The open chooser over Qt.
#include "editor/files/open_kind_dialog.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "editor/files/open_kind_model.h"
#include "editor/shell/editor_strings.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class OpenKindDialog : public QDialog {
 public:
  explicit OpenKindDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("328");
    setWindowTitle(Text(EDS_FILES_KIND_CAPTION));
    auto* grid = new QGridLayout(this);
    tpw_ = Radio(OPENKIND_TPW, EDS_FILES_KIND_TPW);
    pcb_ = Radio(OPENKIND_PCB, EDS_FILES_KIND_PCB);
    old_ = Check(OPENKIND_OLD, EDS_FILES_KIND_OLD);
    shared_ = Check(OPENKIND_SHARED, EDS_FILES_KIND_SHARED);
    grid->addWidget(tpw_, 0, 0);
    grid->addWidget(old_, 0, 1);
    grid->addWidget(pcb_, 1, 0);
    grid->addWidget(shared_, 1, 1);
    auto* help = new QPlainTextEdit(Text(EDS_FILES_KIND_HELP), this);
    help->setObjectName(QString::number(OPENKIND_HELP));
    help->setReadOnly(true);
    help->setMinimumSize(460, 180);
    grid->addWidget(help, 2, 0, 1, 2);
    auto* note = new QLabel(Text(EDS_FILES_KIND_NOTE), this);
    note->setObjectName(QString::number(OPENKIND_NOTE));
    note->setStyleSheet("color: rgb(255, 0, 0)");
    grid->addWidget(note, 3, 0, 1, 2);
    auto* open = new QPushButton(Text(EDS_NOTICE_OPEN), this);
    open->setObjectName("1");
    open->setDefault(true);
    auto* cancel = new QPushButton(Text(EDS_CANCEL), this);
    cancel->setObjectName("2");
    grid->addWidget(open, 4, 0);
    grid->addWidget(cancel, 4, 1);
    // The answer comes from state_, not from the widgets, so each handler has to keep state_
    // current. The value given to done is what exec returns.
    connect(open, &QPushButton::clicked, this, [this] { done(OpenKind_Result(state_)); });
    // OPENKIND_CANCEL is 0, the same value as QDialog::Rejected, so Escape and the close button
    // give the same answer as this button.
    connect(cancel, &QPushButton::clicked, this, [this] { done(OPENKIND_CANCEL); });
    // Needs all four option widgets, so it must stay after their creation.
    Show();
    // The zero timer fires only once the event loop runs, when the dialog has been laid out and
    // the button has its real screen position. The offset puts the pointer 15 pixels left of and
    // 10 above the button's lower right corner. With this as context, the call is dropped if the
    // dialog is gone first.
    QTimer::singleShot(0, this, [open] {
      QCursor::setPos(open->mapToGlobal(open->rect().bottomRight()) - QPoint(15, 10));
    });
  }

 private:
  QRadioButton* Radio(int id, int text) {
    auto* b = new QRadioButton(Text(text), this);
    b->setObjectName(QString::number(id));
    // The clicked signal comes from the user and not from setChecked, so the setChecked calls in
    // Show do not lead back here.
    connect(b, &QRadioButton::clicked, this, [this, id] {
      state_.board = id == OPENKIND_PCB;
      Show();
    });
    return b;
  }
  QCheckBox* Check(int id, int text) {
    auto* c = new QCheckBox(Text(text), this);
    c->setObjectName(QString::number(id));
    // Disabling a box does not untick it, so a ticked option survives a change of kind and is back
    // in force when its kind is chosen again. OpenKind_Result ignores the option of the other kind
    // meanwhile.
    connect(c, &QCheckBox::toggled, this, [this, id](bool on) {
      (id == OPENKIND_OLD ? state_.old : state_.shared) = on;
    });
    return c;
  }
  void Show() {
    // The radio buttons share a parent, so Qt keeps exactly one checked: unchecking the checked
    // one is ignored, and checking the other then clears it. The pair of calls therefore works in
    // either direction.
    tpw_->setChecked(!state_.board);
    pcb_->setChecked(state_.board);
    old_->setEnabled(OpenKind_OldEnabled(state_));
    shared_->setEnabled(OpenKind_SharedEnabled(state_));
  }

  OpenKindState state_;
  QRadioButton *tpw_, *pcb_;
  QCheckBox *old_, *shared_;
};

}  // namespace

plat::Hwnd OpenKindDlg_Create(plat::Hwnd owner) {
  // A non-null owner deletes the dialog as its Qt child; without one, the caller has to delete it.
  auto* d = new OpenKindDialog(static_cast<QWidget*>(owner));
  d->show();
  return static_cast<QWidget*>(d);
}

int OpenKindDlg_Run(plat::Hwnd owner) {
  OpenKindDialog d(static_cast<QWidget*>(owner));
  return d.exec();
}
