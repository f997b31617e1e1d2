// Parallel move in the running program: the middle segment of a routed
// staple picked from the menu and moved sideways by a view click; its bends
// follow and the view shows the design alone afterwards.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_route_settings.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;
using route_program::Points;

// Net 5: one string from (10, 5) up to (10, 10), across to (30, 10) and
// down to (30, 5) mm.
bool Board(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx)) return false;
  if (!route_program::RouteLevelOne(ctx)) return false;
  ENV_SetLineLenMin(DDM_Open_EnvironTable(ctx), 1000);
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  tolva::test::StringBuf s(4);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.Add(kSigPointFirst, 10 * kMm, 5 * kMm)
      .Add(kSigPointLine, 10 * kMm, 10 * kMm)
      .Add(kSigPointLine, 30 * kMm, 10 * kMm)
      .Add(kSigPointLine, 30 * kMm, 5 * kMm);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 10 * kMm});
  return true;
}

std::vector<Points> Strings() { return route_program::LiveStrings(); }

TEST(ProgramParallelMove, TheMiddleSegmentMovesUpWithItsBends) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.MenuId(40365));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));  // on the middle segment
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 14 * kMm));  // 4 mm up
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 14 * kMm), true, true);  // finish ends the command
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Strings(), (std::vector<Points>{
                           {{10 * kMm, 5 * kMm}, {10 * kMm, 14 * kMm}, {30 * kMm, 14 * kMm}, {30 * kMm, 5 * kMm}}}));

  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(20 * kMm, 14 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0) << "no highlight or rubber band left";
}

// What a pick, its move, the move's take back and the finish report to the
// other members and repaint.
TEST(ProgramParallelMove, APickHeldMovedTakenBackAndGivenUp) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40365));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  auto step = [&](FmtXY at, bool right, bool shift) {
    return ClickTold(editor, port, editor.Pixel(at.x, at.y), right, shift);
  };
  const std::vector<std::string> release{"3:0/1", "5:0", "3:0/1", "5:0", "3:0/1", "5:0", "3:0/0"};
  const FmtXY middle{20 * kMm, 10 * kMm}, up{20 * kMm, 14 * kMm};
  const std::vector<Points> before = Strings();
  // The pick holds the string (a lock for each entry the pick names).
  const Told picked = step(middle, false, false);
  EXPECT_EQ(picked.reports, (std::vector<std::string>{"4:0", "4:0", "4:0"}));
  // The move tells nothing yet: the string is sent when it is given up.
  const Told moved = step(up, false, false);
  EXPECT_TRUE(moved.reports.empty());
  EXPECT_NE(Strings(), before);
  // Back asks; yes moves it back, still held.
  EXPECT_TRUE(step(up, true, false).reports.empty());
  EXPECT_TRUE(step(up, false, false).reports.empty());
  EXPECT_EQ(Strings(), before);
  // The next pick gives the string up with its records, then holds it
  // again.
  std::vector<std::string> again = release;
  again.insert(again.end(), {"4:0", "4:0", "4:0"});
  EXPECT_EQ(step(middle, false, false).reports, again);
  // The finish gives it up and draws the whole view once.
  const Told finished = step(middle, true, true);
  EXPECT_EQ(finished.reports, release);
  EXPECT_EQ(finished.wholes, 1);
  EXPECT_EQ(finished.parts, 0);
  ASSERT_TRUE(editor.WaitIdle());
}

// The multiple mode: a pick line across the middle segment, the move of
// what it caught and the move taken back leave the strings as they were.
TEST(ProgramParallelMove, AMultipleMoveTakenBackLeavesTheStringsAsTheyWere) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  // The mode is a shared routing setting: set for this test only.
  struct Multiple {
    Multiple() { SigStore(SigRoute_Settings()->parallelMulti, int32_t{1}); }
    ~Multiple() { SigStore(SigRoute_Settings()->parallelMulti, int32_t{0}); }
  } multiple;
  ASSERT_TRUE(editor.MenuId(40365));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  const auto at = [&](int32_t x, int32_t y) { return editor.Pixel(x * kMm, y * kMm); };
  const std::vector<Points> before = Strings();
  for (const QPoint p : {at(20, 12), at(20, 8), at(20, 10)}) ClickTold(editor, port, p);
  EXPECT_NE(Strings(), before) << "moved";
  ClickTold(editor, port, at(20, 10), true);  // back: the take-back question
  ClickTold(editor, port, at(20, 10));        // yes
  EXPECT_EQ(Strings(), before);
  editor.Click(at(20, 10), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
