// A command's prompts answered as a user answers them, for the program tests
// that run a table of commands: each step waits until the status bar asks its
// question and the engine takes input, then clicks at the step's design point
// (left, right to step back, shift-right to finish).
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/program/program_harness.h"

namespace tolva::program {

enum class Press { kLeft, kRight, kFinish };

struct Step {
  const char* prompt;  // what the status bar asks
  int32_t x, y;        // the click, in design units
  Press press = Press::kLeft;
};

// Plays the steps; the last click's pixel in *last (the cross-hair stays
// there). Fails naming the step whose prompt never came.
inline ::testing::AssertionResult Play(Editor& editor, const std::vector<Step>& steps, QPoint* last) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (!editor.WaitPrompt(s.prompt))
      return ::testing::AssertionFailure() << "step " << i << " waits for \"" << s.prompt << "\", the status bar shows \""
                                           << editor.Prompt() << "\"";
    *last = editor.Pixel(s.x, s.y);
    editor.MouseMove(*last);
    editor.Click(*last, s.press != Press::kLeft, s.press == Press::kFinish);
  }
  return ::testing::AssertionSuccess();
}

// The view against the design as the core draws it, away from the cursor's
// cross-hair at the last click; the pixels that differ.
inline int ViewAgainstDesign(Editor& editor, QPoint last) {
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  return DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last);
}

}  // namespace tolva::program
