// Edit line of the keyboard box: forwards input to the box, keeps native
// caret movement.
#include "keyin/edit_line_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "keyin/key_ids.h"

namespace quillet {

EditLine::EditLine(EditLineOwner* owner, QWidget* parent) : QPlainTextEdit(parent), owner_(owner) {
  setObjectName(QString::number(kIdEdit));
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setAcceptDrops(false);
  setUndoRedoEnabled(false);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { owner_->EditCursorMoved(); });
  connect(this, &QPlainTextEdit::selectionChanged, this, [this] { owner_->EditCursorMoved(); });
}

void EditLine::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy)) return owner_->EditCopy(false);
  if (e->matches(QKeySequence::Cut)) return owner_->EditCopy(true);
  if (e->matches(QKeySequence::Paste)) return owner_->EditPaste();
  switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return owner_->EditKey(kIdDefault);
    case Qt::Key_Escape: return owner_->EditKey(kIdEsc);
    case Qt::Key_Backspace: return owner_->EditBackspace();
    case Qt::Key_Delete: return owner_->EditDelete();
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End:
      return QPlainTextEdit::keyPressEvent(e);  // caret and selection stay native
    default: break;
  }
  if (e->matches(QKeySequence::SelectAll)) return QPlainTextEdit::keyPressEvent(e);
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  if (!e->text().isEmpty()) owner_->EditText(e->text());
}

void EditLine::inputMethodEvent(QInputMethodEvent* e) {
  // Only what the input method commits is typed; the text being composed is
  // not part of the value yet.
  if (!e->commitString().isEmpty()) owner_->EditText(e->commitString());
  e->accept();
}

void EditLine::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) return owner_->EditRightClick(e->buttons() & Qt::LeftButton);
  if (e->button() == Qt::MiddleButton) return;  // no selection paste past the box's filters
  if (e->button() == Qt::LeftButton && owner_->EditLeftClick()) {
    setFocus();
    return;
  }
  QPlainTextEdit::mousePressEvent(e);
}

void EditLine::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) return;
  QPlainTextEdit::mouseReleaseEvent(e);
}

void EditLine::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

}  // namespace quillet
