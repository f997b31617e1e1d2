// Continuous routing in the running program: a route started on a pin from
// the menu, corners clicked in the view, ended on the net's other pin and
// registered when the command finishes; each corner takes the strings'
// reading made before it, by the start pick or the step before (the view
// paints between them). The test program audits every kept reading against
// the design (probe_step_audit.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/editops/probe_step_internal.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;

TEST(ProgramContinuous, EveryCornerTakesTheReadingMadeBeforeItAndTheRouteIsRegistered) {
  ASSERT_TRUE(MakeWorkFile(route_program::RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.Menu("連続配線"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));  // the start pin
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  const uint64_t before = ProbeStepKeptUses();
  for (const int32_t x : {13, 16, 18, 20}) {
    editor.Settle();
    editor.Click(editor.Pixel(x * kMm, 10 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  }
  EXPECT_GE(ProbeStepKeptUses() - before, 4u);
  editor.Settle();
  editor.Click(editor.Pixel(30 * kMm, 20 * kMm));  // the net's other pin: the route ends
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  editor.Click(editor.Pixel(30 * kMm, 20 * kMm), true, true);  // finish: registered, the command ends
  ASSERT_TRUE(editor.WaitIdle());

  const route_program::Counts c = route_program::NetCounts();
  EXPECT_EQ(c.strings, 1);
  EXPECT_EQ(c.vias, 0);
}

// The clicks of a route given back to back right after the previous route
// ended: the start pick registers that route and repaints while the clicks
// arrive, and each one is still taken, in order.
TEST(ProgramContinuous, ClicksGivenWhileThePreviousRouteRegistersAreTakenInOrder) {
  using route_program::LiveStrings;
  using route_program::Points;
  ASSERT_TRUE(MakeWorkFile(route_program::RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.Menu("連続配線"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const Points first = {{10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}, {30 * kMm, 20 * kMm}};
  for (size_t i = 0; i < first.size(); ++i) {
    editor.Settle();
    editor.Click(editor.Pixel(first[i].first, first[i].second));
    ASSERT_TRUE(editor.WaitRequest(i + 1 < first.size() ? DIN_REQ_POINT_LOCK : DIN_REQ_POINT));
  }
  editor.Settle();
  // The second route's start, corner and end without a pause: the start pick
  // is still registering the first route when the corner and the end arrive.
  const Points second = {{10 * kMm, 10 * kMm}, {10 * kMm, 20 * kMm}, {30 * kMm, 20 * kMm}};
  for (const auto& [x, y] : second) editor.Click(editor.Pixel(x, y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT, 5000));
  editor.Settle();
  editor.Click(editor.Pixel(30 * kMm, 20 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());

  std::vector<Points> routes = LiveStrings();
  std::sort(routes.begin(), routes.end());
  std::vector<Points> expected = {first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(routes, expected);
}

// What a route's start, a corner, its end on the other pin and the finish
// that registers it report to the other members and repaint.
TEST(ProgramContinuous, ARouteTakesItsNetAndIsRegisteredWithOneRepaint) {
  ASSERT_TRUE(MakeWorkFile(route_program::RatsBetweenTwoPins));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.Menu("連続配線"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  // The start takes the net (its notices, by the net's number).
  const Told start = ClickTold(editor, port, editor.Pixel(10 * kMm, 10 * kMm));
  EXPECT_EQ(start.reports, (std::vector<std::string>{"3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_EQ(start.wholes, 0);
  EXPECT_TRUE(ClickTold(editor, port, editor.Pixel(20 * kMm, 10 * kMm)).reports.empty());
  // The end on the other pin takes the net's highlight off: the whole view
  // drawn again, nothing reported.
  const Told end = ClickTold(editor, port, editor.Pixel(30 * kMm, 20 * kMm));
  EXPECT_TRUE(end.reports.empty());
  EXPECT_EQ(end.wholes, 1);
  // The finish gives the net back and registers the route; the whole view
  // drawn again once.
  const Told finish = ClickTold(editor, port, editor.Pixel(30 * kMm, 20 * kMm), true, true);
  EXPECT_EQ(finish.reports, (std::vector<std::string>{"3:0/5", "1:0"}));
  EXPECT_EQ(finish.wholes, 1);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
