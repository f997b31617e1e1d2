// The owner-drawn hint button of the shell's dialogs: a bevelled square with
// a yellow "H", pressed in while held.
#pragma once
#include <QPushButton>

class HintButton : public QPushButton {
 public:
  explicit HintButton(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
};
