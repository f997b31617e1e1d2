// The rectangle command's two points, clicked in the running program.
#pragma once
#include <gtest/gtest.h>

#include <QPoint>

#include "tests/program/program_harness.h"

namespace tolva::program {

inline constexpr const char* kRectangleFirst = "１点目を指定して下さい";
inline constexpr const char* kRectangleSecond = "２点目を指定して下さい";

// Clicks a and b at the command's prompts; the command then asks for the
// next first point.
inline void DrawRectangle(Editor& editor, QPoint a, QPoint b) {
  ASSERT_TRUE(editor.WaitPrompt(kRectangleFirst));
  editor.MouseMove(a);
  editor.Click(a);
  ASSERT_TRUE(editor.WaitPrompt(kRectangleSecond));
  editor.MouseMove(b);
  editor.Click(b);
  ASSERT_TRUE(editor.WaitPrompt(kRectangleFirst)) << editor.Prompt();
}

}  // namespace tolva::program
