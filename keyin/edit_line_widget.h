// The edit line of the keyboard box. It shows the box's text but changes
// nothing itself: every typed character, input-method commit, deletion,
// clipboard key and click goes to the owner, which runs it through the box and
// writes the result back. Caret movement and selection stay native.
#pragma once
#include <QPlainTextEdit>
#include <string>

namespace quillet {

class EditLineOwner {
 public:
  virtual ~EditLineOwner() = default;
  virtual void EditText(const QString& text) = 0;  // typed or committed characters
  virtual void EditBackspace() = 0;
  virtual void EditDelete() = 0;
  virtual void EditKey(int id) = 0;  // Enter (the default button) or Escape (the dialog's cancel)
  virtual void EditCopy(bool cut) = 0;
  virtual void EditPaste() = 0;
  virtual bool EditLeftClick() = 0;  // true: the box used the click
  virtual void EditRightClick(bool left_held) = 0;
  virtual void EditCursorMoved() = 0;
};

class EditLine : public QPlainTextEdit {
 public:
  EditLine(EditLineOwner* owner, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData*) const override { return false; }

 private:
  EditLineOwner* owner_;
};

}  // namespace quillet
