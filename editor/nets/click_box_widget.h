// A text box of the net dialogs that is never typed in: a click opens the
// keyboard box through the action given, which then sets the text.
#pragma once
#include <QLineEdit>

#include <functional>
#include <utility>

class ClickBox : public QLineEdit {
 public:
  ClickBox(QWidget* parent, int id, std::function<void()> ask) : QLineEdit(parent), ask_(std::move(ask)) {
    setObjectName(QString::number(id));
    setReadOnly(true);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { ask_(); }

 private:
  std::function<void()> ask_;
};
