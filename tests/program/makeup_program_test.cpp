// Make-up routing in the running program: a rats line of a net between two
// through pins routed from the menu with view clicks, a level change with a
// via on the way; the design afterwards holds the route and no rats line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/editops/probe_step_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/display_mode.h"
#include "tests/program/click_step_reports.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;

using route_program::Counts;
using route_program::kMm;
using route_program::kNetNo;
using route_program::NetCounts;
using route_program::Pin;
using route_program::RatsBetweenTwoPins;

TEST(ProgramMakeup, ARatsLineIsRoutedFromTheMenuWithALevelChange) {
  ASSERT_TRUE(MakeWorkFile(RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  EXPECT_EQ(NetCounts().rats, 1);

  ASSERT_TRUE(editor.Menu("メイクアップ"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(14 * kMm, 12 * kMm));  // on the rats line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));  // on the route's end: a via to level 2
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm), true, true);  // on to the far end
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm), true, true);  // the end commits
  ASSERT_TRUE(editor.WaitIdle());

  // The view shows the design alone (the cross-hair at the last click aside).
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(20 * kMm, 10 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
  const Counts c = NetCounts();
  EXPECT_EQ(c.rats, 0);
  EXPECT_EQ(c.strings, 2);
  EXPECT_EQ(c.vias, 1);
}

// A route of several clicks: each click's step takes the strings' reading
// made before it (by the pick, then by each step; the view paints between
// them and the command waits for the next click), and the committed route
// is the one clicked. The test program audits every kept reading against
// the design (probe_step_audit.cpp).
TEST(ProgramMakeup, EveryClickOfARouteTakesTheReadingMadeBeforeIt) {
  ASSERT_TRUE(MakeWorkFile(RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.Menu("メイクアップ"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(14 * kMm, 12 * kMm));  // on the rats line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  const uint64_t before = ProbeStepKeptUses();
  for (const int32_t x : {13, 16, 18, 20}) {
    editor.Settle();
    editor.Click(editor.Pixel(x * kMm, 10 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  }
  EXPECT_GE(ProbeStepKeptUses() - before, 4u);
  editor.Settle();
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));  // on the route's end: a via to level 2
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm), true, true);  // on to the far end
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm), true, true);  // the end commits
  ASSERT_TRUE(editor.WaitIdle());

  const Counts c = NetCounts();
  EXPECT_EQ(c.rats, 0);
  EXPECT_EQ(c.strings, 2);
  EXPECT_EQ(c.vias, 1);
}

// What the pick, a corner, the finish that leaves the route pending and the
// end that commits it report to the other members and repaint.
TEST(ProgramMakeup, ThePickIsShownAndTheCommitRepaintsOnce) {
  ASSERT_TRUE(MakeWorkFile(RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.Menu("メイクアップ"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  auto step = [&](FmtXY at, bool right = false, bool shift = false) {
    return ClickTold(editor, port, editor.Pixel(at.x, at.y), right, shift);
  };
  // The pick takes the rats line's net (the net's notices, by its number).
  EXPECT_EQ(step({14 * kMm, 12 * kMm}).reports, (std::vector<std::string>{"3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_TRUE(step({20 * kMm, 10 * kMm}).reports.empty());
  EXPECT_TRUE(step({20 * kMm, 10 * kMm}, true, true).reports.empty());
  // The commit stores the route (reported by the update), gives the net
  // back and draws the whole view once.
  const Told commit = step({20 * kMm, 10 * kMm}, true, true);
  EXPECT_EQ(commit.reports, (std::vector<std::string>{"1:0", "3:0/2", "3:0/5"}));
  EXPECT_EQ(commit.wholes, 1);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
