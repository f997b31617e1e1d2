// One key of the keyboard box, drawn in code: a button face with a
// one-pixel three-dimensional frame (swapped when pressed, the caption moved
// by one pixel), the caption fitted to the key, and an alternative face
// (inverted) for keys that show a state, such as "全" while full width is on.
#pragma once
#include <QAbstractButton>

namespace quillet {

class KeyButton : public QAbstractButton {
 public:
  KeyButton(int id, QWidget* parent);
  int Id() const { return id_; }
  // Sets caption and face; repaints only on a change.
  void SetFace(const QString& caption, bool alternate);
  bool Alternate() const { return alternate_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int id_;
  bool alternate_ = false;
};

// The size of a key of the box by its id.
QSize KeySize(int id);

}  // namespace quillet
