// Where a floating tool window opens against the main window: a window never
// placed opens beside the view, any window is kept off the main window's
// title, menu and button bars and on the screen.
#include <gtest/gtest.h>

#include "dialogs/tool_place.h"

namespace {

using zev::PixelRect;
using zev::ToolPlaceFrame;

// A main window at (100, 50), 1000 x 700, whose view starts 90 pixels below
// its top (title, menu and the two bars) on a 1920 x 1080 screen.
constexpr ToolPlaceFrame kMain{{100, 50, 1100, 750}, {160, 140, 1100, 750}, {0, 0, 1920, 1080}};
// The same main window filling the screen: no room beside it.
constexpr ToolPlaceFrame kFull{{0, 0, 1920, 1080}, {60, 90, 1920, 1080}, {0, 0, 1920, 1080}};

struct Case {
  const char* what;
  ToolPlaceFrame frame;
  int x, y, w, h;
  PixelRect want;
};

const Case kCases[] = {
    {"never placed: right of the main window, level with the view", kMain, 0, 0, 300, 200,
     {1100, 140, 1400, 340}},
    {"never placed, no room beside: the view's top-right corner", kFull, 0, 0, 300, 200,
     {1620, 90, 1920, 290}},
    {"a stored place over the view is kept", kMain, 400, 300, 300, 200, {400, 300, 700, 500}},
    {"a stored place off the main window is kept", kMain, 1300, 10, 300, 200, {1300, 10, 1600, 210}},
    {"a stored place over the menu goes below the bars", kFull, 5, 5, 300, 200, {5, 90, 305, 290}},
    {"a window reaching up into the bars goes below them", kMain, 500, 0, 300, 100, {500, 140, 800, 240}},
    {"off the screen's right and bottom: back on it", kMain, 1800, 1000, 300, 200, {1620, 880, 1920, 1080}},
    {"taller than the room below the bars: its caption stays below them", kFull, 100, 400, 300, 1200,
     {100, 90, 400, 1290}},
};

TEST(ToolWindowPlace, NeverOverTheBarsAndBesideTheViewWhenNeverPlaced) {
  for (const Case& c : kCases)
    EXPECT_EQ(zev::ToolWindowPlace(c.x, c.y, c.w, c.h, c.frame), c.want) << c.what;
}

}  // namespace
