// The tooltip control: a move over one of its tools shows the tool's text,
// only while the control is active; any other mouse message hides it.
#include "dialogs/tools/tool_tip_window.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

namespace {

QMouseEvent Mouse(QEvent::Type type) {
  return QMouseEvent(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                     type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
}

TEST(ToolTipWindow, AMoveOverAToolShowsItsTextWhileActive) {
  QWidget owner;
  auto* tool = new QPushButton(&owner);
  auto* inside = new QWidget(tool);
  auto* other = new QPushButton(&owner);
  owner.show();
  const struct {
    bool active;
    QWidget* target;
    QEvent::Type type;
    const char* shown;
  } cases[] = {
      {true, tool, QEvent::MouseMove, "tip"},
      {true, inside, QEvent::MouseMove, "tip"},  // a child of the tool is the tool
      {true, other, QEvent::MouseMove, ""},
      {true, tool, QEvent::MouseButtonPress, ""},
      {false, tool, QEvent::MouseMove, ""},
  };
  for (const auto& c : cases) {
    zev::ToolTipWindow tip(&owner);
    tip.AddTool(tool, QStringLiteral("tip"));
    tip.Activate(c.active);
    QMouseEvent move = Mouse(QEvent::MouseMove);
    if (c.type != QEvent::MouseMove) tip.Relay(tool, &move);  // shown first, then hidden
    QMouseEvent e = Mouse(c.type);
    tip.Relay(c.target, &e);
    EXPECT_EQ(tip.Shown().toStdString(), c.shown) << c.target->metaObject()->className() << " " << c.type;
  }
}

TEST(ToolTipWindow, WithoutToolsNothingShows) {
  QWidget owner;
  zev::ToolTipWindow tip(&owner);
  tip.Activate(true);
  QMouseEvent move = Mouse(QEvent::MouseMove);
  tip.Relay(&owner, &move);
  EXPECT_EQ(tip.ToolCount(), 0);
  EXPECT_TRUE(tip.Shown().isEmpty());
}

}  // namespace
