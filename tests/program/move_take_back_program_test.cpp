// Moves taken back in the running program: a figure corner, a signal
// corner, a signal segment moved in parallel, a signal via, a part, a box of
// figures and a bundle of figure lines each moved and the move taken back,
// and a figure line's and a figure via's destination given up. Afterwards
// the design is as it was and the view shows it so: no element is left
// drawn in the pick's colour once the command lets go of its pick.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"
#include "editor/shell/main_ops.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/route_program_board.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm, kNetNo = 5;

// The program tests' board with, on level 1: two figure lines side by side
// from (5, 25) and (5, 26) to x = 15, figure lines from (40, 25) to (50, 25)
// and on to (50, 30), and a string of net 5 from (45, 38) down to (45, 33),
// to (55, 33) and up to a via at (55, 38) (mm).
bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx) || !route_program::RouteLevelOne(ctx)) return false;
  for (const auto& [x1, y1, x2, y2] : {std::array<int32_t, 4>{5, 25, 15, 25}, {5, 26, 15, 26}, {40, 25, 50, 25},
                                       {50, 25, 50, 30}}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1 * M, y1 * M, x2 * M, y2 * M);
    if (!PDL_InsertNewData(1, &r, nullptr)) return false;
  }
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  tolva::test::StringBuf s(4);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.Add(kSigPointFirst, 45 * M, 38 * M).Add(kSigPointLine, 45 * M, 33 * M).Add(kSigPointLine, 55 * M, 33 * M)
      .Add(kSigPointLine, 55 * M, 38 * M);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 55 * M, 38 * M, &v);
  v.elementNo = 900;
  return DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr) != 0;
}

struct MoveRow {
  const char* what;
  int menu;
  std::vector<Step> move;
  std::vector<Step> takeBack;
  const char* after;  // the prompt shown once the move is taken back
  bool moved = true;  // whether the design changed before the take-back
  bool sample = false;      // on the sample design rather than the board above
  // The selection stays picked for the next base point after the take-back
  // (the view then shows it picked until the command ends).
  bool keepsSelection = false;
};

void PrintTo(const MoveRow& r, std::ostream* os) { *os << r.what; }

constexpr const char* kCorner = "コーナーを指定して下さい";
constexpr const char* kMoveTo = "移動先を指定して下さい";
constexpr const char* kTakeBack = "オペレーションバックしますか？[Y|N]";
constexpr const char* kLineToMove = "移動するラインを指定して下さい";
constexpr const char* kPartToMove = "移動する部品を指定して下さい";
// The part move asks for the destination naming the part it took.
constexpr const char* kPartTaken = "移動部品は[部品名：";
constexpr const char* kViaToMove = "移動する信号VIAを指定してください";
constexpr const char* kFigureToMove = "移動する図形を指定してください";
constexpr const char* kMoveFrom = "移動元を指定してください";
constexpr const char* kFromTo = "移動元と移動先を指定して下さい";

constexpr FmtXY kC1Pad = sample_board::PinPosition(sample_board::kParts[3], 1);

// Back and its question answered yes, clicked away from the elements.
Step Back(const char* prompt) { return {prompt, 2 * M, 2 * M, Press::kRight}; }
Step Yes() { return {kTakeBack, 2 * M, 2 * M}; }

const MoveRow kRows[] = {
    {.what = "figure corner",
     .menu = 40163,  // コーナー移動
     .move = {{kCorner, 50 * M, 25 * M}, {kMoveTo, 52 * M, 23 * M}},
     .takeBack = {Back(kCorner), Yes()},
     .after = kCorner},
    {.what = "figure line, destination given up",
     .menu = 40157,  // 単線移動
     .move = {{kLineToMove, 45 * M, 25 * M}},
     .takeBack = {Back(kMoveTo)},
     .after = kLineToMove,
     .moved = false},
    {.what = "figure via, destination given up",
     .menu = 40173,  // ＶＩＡ移動 of figures
     .move = {{"ＶＩＡを指定してください", kViaX, kViaY}},
     .takeBack = {Back(kMoveTo)},
     .after = "ＶＩＡを指定してください",
     .moved = false},
    {.what = "signal corner",
     .menu = 40239,  // Ｃ移動
     .move = {{kCorner, 55 * M, 33 * M}, {kMoveTo, 57 * M, 31 * M}},
     .takeBack = {Back(kCorner), Yes()},
     .after = kCorner},
    {.what = "signal segment in parallel",
     .menu = 40365,  // 平行移動
     .move = {{kLineToMove, 50 * M, 33 * M}, {kMoveTo, 50 * M, 35 * M}},
     .takeBack = {Back(kLineToMove), Yes()},
     .after = kLineToMove},
    {.what = "signal via",
     .menu = 40428,  // ＶＩＡ移動
     .move = {{kViaToMove, 55 * M, 38 * M}, {kMoveTo, 57 * M, 38 * M}},
     .takeBack = {Back(kViaToMove)},  // without a question
     .after = kViaToMove},
    {.what = "part",
     .menu = 40097,  // 部品移動(シングル)
     .move = {{kPartToMove, kC1Pad.x, kC1Pad.y},
              {kPartTaken, kC1Pad.x + 3 * sample_board::kPitch, kC1Pad.y + 2 * sample_board::kPitch}},
     .takeBack = {Back(kPartToMove), Yes()},
     .after = kPartToMove,
     .sample = true},
    {.what = "everything in a box",
     .menu = 40257,  // 移動ＡＬＬ
     .move = {{kFigureToMove, 4 * M, 24 * M}, {kFigureToMove, 16 * M, 27 * M}, {kMoveFrom, 5 * M, 25 * M},
              {kMoveTo, 5 * M, 22 * M}},
     .takeBack = {Back(kMoveFrom), Yes()},
     .after = kMoveFrom,
     .keepsSelection = true},
    {.what = "bundle",
     .menu = 40369,  // 束線移動
     .move = {{kLineToMove, 4 * M, 24 * M}, {kLineToMove, 16 * M, 27 * M}, {kFromTo, 5 * M, 25 * M},
              {kFromTo, 5 * M, 22 * M}},
     .takeBack = {Back(kLineToMove), Yes()},
     .after = kLineToMove},
};

// Plays the steps as Play does, a step's prompt being the start of what the
// status bar shows.
::testing::AssertionResult PlayPrefixed(Editor& editor, const std::vector<Step>& steps, QPoint* last) {
  for (const Step& s : steps) {
    const std::string start = s.prompt;
    const bool shown = tolva::test::PumpEventsUntil([&] { return editor.Prompt().rfind(start, 0) == 0; });
    if (!shown || !editor.WaitPrompt(editor.Prompt().c_str()))
      return ::testing::AssertionFailure() << "waits for \"" << s.prompt << "\", the status bar shows \""
                                           << editor.Prompt() << "\"";
    *last = editor.Pixel(s.x, s.y);
    editor.MouseMove(*last);
    editor.Click(*last, s.press != Press::kLeft, s.press == Press::kFinish);
  }
  return ::testing::AssertionSuccess();
}

class ProgramMoveTakeBack : public ::testing::TestWithParam<MoveRow> {};

TEST_P(ProgramMoveTakeBack, TheViewShowsTheDesignAsItWasWithNothingLeftInThePicksColour) {
  const MoveRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(row.sample ? +[](DDMContext*) { return true; } : Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  if (row.sample) {
    ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
    // The file dialog of the open took the activation: the user comes back
    // to the main window.
    editor.MainWindow()->activateWindow();
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return MAIN_GetState()->active != 0; }));
  }
  ASSERT_TRUE(editor.SetInputGrid(row.sample ? sample_board::kPitch : M));
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage before = editor.DrawnDesign();

  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(PlayPrefixed(editor, row.move, &last));
  ASSERT_TRUE(editor.WaitPrompt(row.takeBack.front().prompt)) << editor.Prompt();
  if (row.moved) {
    EXPECT_GT(DifferentPixels(editor.DrawnDesign(), before), 0) << "the move was made";
  }
  ASSERT_TRUE(PlayPrefixed(editor, row.takeBack, &last));
  ASSERT_TRUE(editor.WaitPrompt(row.after)) << editor.Prompt();
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  if (row.keepsSelection) {
    EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), last), 0) << "while the command waits";
  } else {
    EXPECT_EQ(DifferentPixels(editor.DrawnDesign(), before), 0) << "the design is as it was";
    EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), before, last), 0) << "while the command waits";
  }

  // Back at the pick ends the command.
  for (int k = 0; k < 3 && !editor.WaitIdle(1000); ++k) editor.Click(last, true, false);
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.DrawnDesign(), before), 0) << "the design is as it was";
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), before, last), 0) << "after the command";
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramMoveTakeBack, ::testing::ValuesIn(kRows));

}  // namespace
