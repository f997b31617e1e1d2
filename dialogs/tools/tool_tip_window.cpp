// The tooltip control over Qt's tooltip.
#include "dialogs/tools/tool_tip_window.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace zev {

// Follows the mouse messages its owner relays and shows a registered tool's text through QToolTip,
// remembering in shown_ what it put there.
bool IsMouseMessage(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

void ToolTipWindow::Activate(bool on) {
  active_ = on;
  if (!on) Hide();
}

void ToolTipWindow::AddTool(QWidget* tool, const QString& text) { tools_.emplace_back(tool, text); }

void ToolTipWindow::Relay(QWidget* target, QEvent* event) {
  if (!IsMouseMessage(event)) return;
  if (!active_ || event->type() != QEvent::MouseMove) {
    Hide();
    return;
  }
  for (const auto& [tool, text] : tools_) {
    // A tool destroyed since AddTool reads as null and is skipped; a child widget counts as its
    // tool, and the first match wins.
    if (!tool || (tool != target && !tool->isAncestorOf(target))) continue;
    const auto* move = static_cast<QMouseEvent*>(event);
    QToolTip::showText(move->globalPosition().toPoint(), text, tool);
    shown_ = text;
    return;
  }
  Hide();
}

void ToolTipWindow::Hide() {
  // Qt's tooltip is shared by the whole application, so one this object did not show is left
  // alone.
  if (shown_.isEmpty()) return;
  QToolTip::hideText();
  shown_.clear();
}

}  // namespace zev
