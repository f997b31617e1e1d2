// Watches for the windows a command opens, for the program tests that run
// commands from the menu: a modal dialog runs its own event loop inside the
// menu's trigger, so a timer (which fires inside that loop) looks for it,
// notes it and closes it as Cancel or the window's close box would.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace tolva::program {

class WindowWatch {
 public:
  // Windows already visible now are not the command's.
  WindowWatch() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) before_.insert(w);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  // The object names (else class names) of the windows that opened, in order.
  const std::vector<std::string>& Opened() const { return opened_; }
  // Whether a window it saw is still shown.
  bool AnyOpen() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !before_.contains(w)) return true;
    return false;
  }

 private:
  void Look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || before_.contains(w) || QApplication::activePopupWidget() == w) continue;
      // A window without an object name is noted by its class.
      opened_.push_back(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString());
      before_.insert(w);
      if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
      else
        w->close();
    }
  }
  QSet<QWidget*> before_;
  std::vector<std::string> opened_;
  QTimer timer_;
};

}  // namespace tolva::program
