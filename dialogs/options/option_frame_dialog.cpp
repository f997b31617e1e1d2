// The window side of the option dialogs' frame.
#include "dialogs/options/option_frame_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/tables/table_frame.h"
#include "platform/file_dialog.h"

namespace zev {

// Gives the option dialogs a common window base, plus free helpers that find and update controls.
// Button 2 is wired to reject(), the path Escape takes as well, and RunModal turns the outcome
// into a modal code. A derived class that calls EditsOpenKeyboardBoxes must handle the clicks in
// its own eventFilter.
OptionDialog::OptionDialog(const DlgTemplate& tmpl, const TextOf& text)
    : TemplateDialog(tmpl, QApplication::activeWindow(), Qt::Dialog, text) {
  if (auto* cancel = qobject_cast<QPushButton*>(Control(2)))
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

int OptionDialog::RunModal() { return exec() == QDialog::Accepted ? kModalOk : kModalCancel; }

void OptionDialog::EditsOpenKeyboardBoxes() {
  for (QLineEdit* e : findChildren<QLineEdit*>()) {
    e->setReadOnly(true);
    // Only a click opens a box's keyboard box: the focus never lands there by itself.
    e->setFocusPolicy(Qt::ClickFocus);
    e->installEventFilter(this);
  }
}

std::string OptionDialog::BrowseFile(const char* description, const char* pattern, const std::string& current,
                                     bool patternAsName) {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.owner = this;
  call.filters = {{std::string(description) + " (" + pattern + ")", pattern}};
  const size_t slash = current.find_last_of('\\');
  call.folder = slash == std::string::npos ? std::string() : current.substr(0, slash + 1);
  if (patternAsName) call.name = pattern;
  return plat::RunFileDialog(call);
}

// Controls are found by object name, which is the id in decimal. Only direct children count, so an
// equal id deeper in the window is not picked up.
QAbstractButton* ButtonIn(QWidget* parent, int id) {
  return parent->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void SetChecked(QWidget* parent, int id, bool on) {
  if (QAbstractButton* b = ButtonIn(parent, id)) {
    QButtonGroup* g = b->group();
    if (g) g->setExclusive(false);  // so that none of a group may be on
    // With exclusivity off, checking this button does not clear its neighbours; a caller switching
    // the choice has to clear the old one itself.
    b->setChecked(on);
    if (g) g->setExclusive(true);
  }
}

// A null pointer or another kind of widget fails all three casts and is left alone.
void SetText(QWidget* w, const std::string& utf8) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(utf8));
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QString::fromStdString(utf8));
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(QString::fromStdString(utf8));
}

void SetEnabled(QWidget* w, bool on) {
  if (w) w->setEnabled(on);
}

}  // namespace zev
