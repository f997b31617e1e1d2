// The assign text check command through the command thread: its panel's
// jump hangs a line from the element to the cursor, a finish takes the line
// off and the next finish ends the command.
#include <gtest/gtest.h>

#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

constexpr int kMenu = 40390, kPromptLevel = 135;

struct TextCheckCmd : tolva::test::CommandThread<tolva::test::TextFixture> {
  RubberList* Band() {
    DIN_LockStack();
    RubberList* r = DIN_TopRequest() ? DIN_TopRequest()->rubber : nullptr;
    DIN_UnlockStack();
    return r;
  }
};

TEST_F(TextCheckCmd, AJumpHangsALineFromTheElementUntilAFinish) {
  ui->MenuRaw(kMenu);
  Wait(DIN_REQ_POINT, kPromptLevel);
  ui->Points({{5, 5}});  // a point in the view does nothing
  Wait(DIN_REQ_POINT, kPromptLevel);
  EXPECT_EQ(Band(), nullptr);
  static FmtXY at{300, 400};
  ui->Answer(DIN_ANS_PANEL, 0, &at);
  Wait(DIN_REQ_POINT, kPromptLevel);
  RubberList* band = Band();
  ASSERT_NE(band, nullptr);
  ASSERT_EQ(band->stepCount, 2);
  EXPECT_EQ(RubberListSteps(band)[0].kind, RUBBER_MOVE);
  EXPECT_EQ(RubberListSteps(band)[0].x, 300);
  EXPECT_EQ(RubberListSteps(band)[0].y, 400);
  EXPECT_EQ(DIN_TopRequest()->step, 2);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptLevel);
  EXPECT_EQ(Band(), nullptr) << "the finish takes the line off";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
