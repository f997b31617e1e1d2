// The distance and angle measurements: the arithmetic of the two results,
// and both commands through the command thread (points, catches and the grid
// switch, the rubber bands of each step, going back, the panel's value).
#include "editor/nets/measure_cmd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/rubber/rubber_list.h"
#include "editor/edit/measure_panels.h"
#include "editor/shell/view_snap.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

constexpr int32_t kMm = 100000;
constexpr int kPoint = DIN_REQ_POINT;
using tolva::test::ViewPoint;

std::string Shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%9.4lf", v);
  return buf;
}

TEST(MeasureArithmetic, DistancesAreRoundedUnitsInMillimetres) {
  EXPECT_EQ(Shown(Measure_DistanceMm(5, 5, 5, 5)), "   0.0000");
  EXPECT_EQ(Shown(Measure_DistanceMm(0, 0, kMm, 0)), "   1.0000");
  EXPECT_EQ(Shown(Measure_DistanceMm(0, 0, 3 * kMm, 4 * kMm)), "   5.0000");
}

TEST(MeasureArithmetic, AnglesSweepCounterClockwiseFromTheStartLeg) {
  struct Case {
    int32_t s[2], e[2];
    const char* shown;
  };
  const int32_t v[2] = {kMm, kMm};
  const Case cases[] = {
      {{2 * kMm, kMm}, {kMm, 2 * kMm}, "  90.0000"},   // start east, end north
      {{kMm, 2 * kMm}, {2 * kMm, kMm}, " 270.0000"},   // start north, end east
      {{3 * kMm, kMm}, {2 * kMm, kMm}, "   0.0000"},   // one ray
      {{2 * kMm, kMm}, {0, kMm}, " 180.0000"},
      {{2 * kMm, 2 * kMm}, {kMm, 0}, " 225.0000"},
      {{kMm, kMm}, {kMm, kMm}, "   0.0000"},         // all on the vertex
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(Measure_AngleDeg(c.s, v, c.e)), c.shown) << c.shown;
  EXPECT_EQ(Shown(MeasureDirAngle(0, 0, 0, -kMm)), " 270.0000");
  EXPECT_EQ(Shown(MeasureDirAngle(0, 0, kMm, -1)), " 359.9994") << "never negative";
}

// A pin pad at (50 mm, 0): the lead-in catch moves points within 1 mm onto it.
bool PinAtFifty(int32_t p[2], int) {
  if (std::abs(p[0] - 50 * kMm) > kMm || std::abs(p[1]) > kMm) return false;
  p[0] = 50 * kMm, p[1] = 0;
  return true;
}
// Every signal edge is found 7 units to the right.
bool EdgeRight(int32_t p[2], int) {
  p[0] += 7;
  return true;
}
const SnapSources kSources{PinAtFifty, EdgeRight, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

struct Measure : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    SNAP_SetSources(&kSources);
    ENV_SetLeadin(env, 0);
    ENV_SetEdge(env, 0);
  }
  void TearDown() override {
    SNAP_SetSources(nullptr);
    RouteCmdFixture::TearDown();
  }
  MeasurePanelRec Rec(int panel) { return MeasureRecordGet<MeasurePanelRec>(PANEL_Record(main.get(), panel)); }
  void SetGrid(int panel, int on) {
    MeasurePanelRec r = Rec(panel);
    r.grid = on;
    MeasureRecordPut(PANEL_Record(main.get(), panel), r);
  }
  // One point: the cursor at c, the grid point at g.
  void Pick(ViewPoint c, ViewPoint g, int next_prompt) {
    DinRequest* top = DIN_TopRequest();
    ASSERT_NE(top, nullptr);
    EXPECT_GT(DIN_AddItem(top, c.x, c.y, g.x, g.y, c.x, c.y, g.x, g.y, 4), 0);
    ui->Answer(DIN_ANS_INPUT, 0, nullptr);
    Wait(kPoint, next_prompt);
  }
  void Pick(ViewPoint c, int next_prompt) { Pick(c, c, next_prompt); }
  // The steps of the waiting request's rubber as "kind x y" strings.
  std::vector<std::string> Rubber() {
    std::vector<std::string> out;
    DinRequest* top = DIN_TopRequest();
    if (!top || !top->rubber) return out;
    const RubberStep* s = RubberListSteps(top->rubber);
    EXPECT_EQ(top->rubber->colour, RUBBER_COLOUR_WHITE);
    for (int i = 0; i < top->rubber->stepCount; ++i)
      out.push_back(std::to_string(s[i].kind) + " " + std::to_string(s[i].x) + " " + std::to_string(s[i].y));
    return out;
  }
  using Steps = std::vector<std::string>;
};

TEST_F(Measure, DistanceStepsRubbersAndThePanelValue) {
  SetGrid(23, 0);
  ui->MenuRaw(40122);
  Wait(kPoint, 40);
  EXPECT_EQ(Rec(23).value, 0.0);
  EXPECT_TRUE(Rubber().empty());
  Pick({kMm, 2 * kMm}, 41);
  EXPECT_EQ(Rubber(), (Steps{"273 100000 200000", "402 0 0"}));
  Pick({2 * kMm, 2 * kMm}, 40);
  EXPECT_EQ(Rec(23).value, 1.0);
  EXPECT_EQ(Rubber(), (Steps{"273 100000 200000", "402 0 0", "274 200000 200000"}));
  // Back from the second point: the first point is asked again, no rubber.
  Pick({0, 0}, 41);
  ui->Back();
  Wait(kPoint, 40);
  EXPECT_TRUE(Rubber().empty());
  EXPECT_EQ(Rec(23).value, 1.0) << "the last result stays until the next measurement";
  Pick({0, 0}, 41);
  Pick({0, 0}, 40);
  EXPECT_EQ(Rec(23).value, 0.0);
  // Back at the first point ends the command.
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(Measure, TheGridSwitchTakesTheGridPointAndOtherwiseTheCatchesApply) {
  ENV_SetLeadin(env, 1);
  ENV_SetEdge(env, 1);
  SetGrid(23, 1);
  ui->MenuRaw(40122);
  Wait(kPoint, 40);
  Pick({50 * kMm + 10, 10}, {49 * kMm, 0}, 41);  // grid: no catch, the grid point
  Pick({51 * kMm + 10, 0}, {50 * kMm, 0}, 40);
  EXPECT_EQ(Rec(23).value, 1.0);
  SetGrid(23, 0);
  Pick({50 * kMm + 10, 10}, {0, 0}, 41);  // lead-in onto the pin
  Pick({10 * kMm, 0}, {0, 0}, 40);        // no pin: the edge catch, 7 units right
  EXPECT_EQ(Shown(Rec(23).value), "  39.9999");
  ENV_SetLeadin(env, 0);
  ENV_SetEdge(env, 0);
  Pick({50 * kMm + 10, 0}, {0, 0}, 41);  // both off: the cursor point unchanged
  Pick({50 * kMm + 10 + kMm, 0}, {0, 0}, 40);
  EXPECT_EQ(Rec(23).value, 1.0);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(Measure, AngleStepsBackAndTheMeasuredRubber) {
  SetGrid(24, 0);
  ui->MenuRaw(40236);
  Wait(kPoint, 72);
  Pick({2 * kMm, kMm}, 83);  // start, east of the vertex
  EXPECT_EQ(Rubber(), (Steps{"273 200000 100000", "402 0 0"}));
  Pick({kMm, kMm}, 74);  // the vertex
  EXPECT_EQ(Rubber(), (Steps{"273 200000 100000", "274 100000 100000", "402 0 0"}));
  // Back from the end point keeps the start and shows its leg again.
  ui->Back();
  Wait(kPoint, 83);
  EXPECT_EQ(Rubber(), (Steps{"273 200000 100000", "402 0 0"}));
  Pick({kMm, kMm}, 74);
  Pick({kMm, 2 * kMm}, 72);  // end, north
  EXPECT_EQ(Shown(Rec(24).value), "  90.0000");
  EXPECT_EQ(Rubber(), (Steps{"401 0 0", "274 100000 200000", "274 100000 100000", "274 200000 100000", "401 0 0"}));
  // A click clears the value and asks for the start again, without rubber.
  Pick({0, 0}, 83);
  ui->Click(true);
  Wait(kPoint, 72);
  EXPECT_EQ(Rec(24).value, 0.0);
  EXPECT_TRUE(Rubber().empty());
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
