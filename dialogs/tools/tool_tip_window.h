// A tooltip control: tools (a window each, with its text) whose text shows
// while the pointer moves over them. The owner relays its mouse messages to
// it, as a window holding such a control does; a control that is not active
// shows nothing.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

#include "dialogs/zevdlg_api.h"

class QEvent;

namespace zev {

class ZEVDLG_API ToolTipWindow : public QObject {
 public:
  explicit ToolTipWindow(QObject* owner) : QObject(owner) {}

  void Activate(bool on);
  bool Active() const { return active_; }
  void AddTool(QWidget* tool, const QString& text);
  int ToolCount() const { return static_cast<int>(tools_.size()); }

  // A mouse message that went to window target: a move over a tool shows its
  // text, anything else hides a shown one.
  void Relay(QWidget* target, QEvent* event);
  // The text shown now; empty when none is.
  QString Shown() const { return shown_; }

 private:
  void Hide();

  bool active_ = false;
  std::vector<std::pair<QPointer<QWidget>, QString>> tools_;
  QString shown_;
};

// True for the mouse messages a tooltip control takes from its owner.
ZEVDLG_API bool IsMouseMessage(const QEvent* event);

}  // namespace zev
