/*
 * Checks text set and read back through the desktop clipboard, then hooks that take over both
 * clipboard and pointer calls.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Clipboard, TextRoundTripsThroughTheDesktopClipboard) {
  plat::SetClipboardText("抵抗Ω1");
  EXPECT_EQ(plat::GetClipboardText(), "抵抗Ω1");
}

TEST(Clipboard, HooksAnswerInsteadOfTheDesktop) {
  std::string stored;
  std::vector<std::pair<int, int>> moves;
  plat::SetClipboardHooks({[] { return std::string("scripted"); }, [&](const std::string& s) { stored = s; },
                           [&](int x, int y) { moves.emplace_back(x, y); },
                           [](int* x, int* y) { *x = 7, *y = 8; }});
  plat::SetClipboardText("abc");
  // The setter and getter hooks are independent: "abc" reaches one while the other still answers
  // "scripted".
  EXPECT_EQ(stored, "abc");
  EXPECT_EQ(plat::GetClipboardText(), "scripted");
  plat::SetPointerPos(10, 20);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], (std::pair<int, int>{10, 20}));
  int x = 0, y = 0;
  plat::GetPointerPos(&x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // Two hooks refer to this test's locals, so they are removed before those go.
  plat::SetClipboardHooks({});
}

}  // namespace
