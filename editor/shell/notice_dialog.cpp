// The notice and help dialogs over Qt: the fields of the table in a group,
// the buttons below, the pointer put on the first button when shown.
#include "editor/shell/notice_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "editor/shell/editor_strings.h"
#include "editor/shell/notice_model.h"
#include "platform/resource_images.h"

namespace {

// Builds each notice box from its NoticeDef: an optional picture row, then the fields in one grid,
// then one or two buttons. Button clicks and Escape both become command numbers passed to
// Notice_OnCommand, which alone decides whether the box ends and with which result. NoticeDlg_Run
// blocks and returns that result, while NoticeDlg_Create shows the box and returns at once.
QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// Widgets that stand for template controls carry their control number as object name, so they can
// be looked up by it.
class NoticeDialog : public QDialog {
 public:
  NoticeDialog(QWidget* owner, const NoticeDef& def) : QDialog(owner), def_(def) {
    setObjectName(QString::number(def.id));
    setWindowTitle(Text(def.caption));
    auto* top = new QVBoxLayout(this);
    QWidget* holder = this;
    QGridLayout* grid = new QGridLayout;
    if (def.group) {
      auto* group = new QGroupBox(Text(def.group), this);
      grid = new QGridLayout(group);
      holder = group;
      top->addWidget(group);
    } else {
      top->addLayout(grid);
    }
    // One row counter serves picture, labels and texts, so an absent part leaves no gap in the
    // grid.
    int row = 0;
    if (def.picture) {
      auto* pic = new QLabel(holder);
      pic->setObjectName(QString::number(def.picture));
      plat::SetLabelIcon(pic, def.picture);
      grid->addWidget(pic, row, 0);
      grid->addWidget(new QLabel(Text(def.pictureLabel), holder), row, 1);
      ++row;
    }
    for (const NoticeField& f : def.fields) {
      // A labelled field takes two rows, the label and then the text, both across the two columns
      // the picture row sets up.
      if (f.label) grid->addWidget(new QLabel(Text(f.label), holder), row++, 0, 1, 2);
      QString text = Text(f.text);
      if (f.extra) text += "\n" + Text(f.extra);
      if (f.control) {
        auto* edit = new QPlainTextEdit(text, holder);
        edit->setObjectName(QString::number(f.control));
        edit->setReadOnly(true);
        edit->setMinimumWidth(420);
        grid->addWidget(edit, row++, 0, 1, 2);
      } else {
        auto* label = new QLabel(text, holder);
        label->setWordWrap(true);
        grid->addWidget(label, row++, 0, 1, 2);
      }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The first button sends command 1 and is the default, so Enter presses it.
    first_ = Button(buttons, 1, def.button1);
    first_->setDefault(true);
    if (def.button2) Button(buttons, 2, def.button2);
    top->addLayout(buttons);
    // The pointer goes onto the first button once the dialog has its place.
    QTimer::singleShot(0, this, [this] {
      // Measured from the button's lower right corner: in an 80 by 24 button, whose bottomRight is
      // (79, 23), the pointer lands at (64, 13).
      QCursor::setPos(first_->mapToGlobal(first_->rect().bottomRight()) - QPoint(15, 10));
    });
  }

  // Escape: only the dialogs whose second command ends them.
  void reject() override { Command(2); }

 private:
  QPushButton* Button(QHBoxLayout* row, int command, int text) {
    auto* b = new QPushButton(Text(text), this);
    b->setObjectName(QString::number(command));
    connect(b, &QPushButton::clicked, this, [this, command] { Command(command); });
    row->addWidget(b);
    return b;
  }
  // When Notice_OnCommand refuses, nothing happens and the box stays open; this is how Escape is
  // ignored in boxes with escapeEnds false.
  void Command(int command) {
    int result = 0;
    if (Notice_OnCommand(def_, command, &result)) done(result);
  }

  // Held by reference and not copied, so the definition must outlive the dialog; entries of the
  // static table do.
  const NoticeDef& def_;
  QPushButton* first_ = nullptr;
};

}  // namespace

plat::Hwnd NoticeDlg_Create(plat::Hwnd owner, int id) {
  const NoticeDef* def = Notice_Find(id);
  if (!def) return nullptr;
  auto* d = new NoticeDialog(static_cast<QWidget*>(owner), *def);
  d->show();
  return static_cast<QWidget*>(d);
}

// The -1 keeps an unknown id apart from the two real results, 0 and 1.
int NoticeDlg_Run(plat::Hwnd owner, int id) {
  const NoticeDef* def = Notice_Find(id);
  if (!def) return -1;
  NoticeDialog d(static_cast<QWidget*>(owner), *def);
  return d.exec();
}
