// The rats move in the running program, step by step: what it reports to
// the other members, what it leaves marked, what it repaints, and that the
// view shows the design after each step; a move taken back leaves the rats
// line as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

constexpr int32_t kRatsNo = 801;
constexpr uint32_t kRatsMarks = 0x2 | 0x4;

// Pins at 10 and 20 mm on y = 20 mm, a rats line (element 801) between
// them, and a string of the net along y = 10 mm with a corner at 20 mm.
bool Board(DDMContext* ctx) {
  if (!route_program::RatsNetWithPins(ctx, {{10 * kMm, 20 * kMm}, {20 * kMm, 20 * kMm}})) return false;
  if (!route_program::RowString(ctx, 3)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 1, 10 * kMm, 20 * kMm, 20 * kMm, 20 * kMm, 0, 0, &r);
  r.elementNo = kRatsNo;
  return DDM_RegistorRats(ctx, &r, kNetNo, "N", "") > 0;
}

// The net's live rats as the work store holds them.
std::vector<Rats> LiveRats() {
  std::vector<Rats> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo)) ForEachLiveRats(ctx, grp, [&](const Rats& r) { out.push_back(r); });
  DDM_Close(ctx);
  return out;
}
Rats Moved() {
  for (const Rats& r : LiveRats())
    if (r.elementNo == kRatsNo) return r;
  return Rats{};
}
// The far end of the rats line in mm (the end the picks move).
int32_t FarEnd() {
  const Rats r = Moved();
  return (r.x1 > r.x2 ? r.y1 : r.y2) / kMm;
}

std::vector<std::string> Seq() { return Sequence(TZMC_TestTakeReports()); }

struct RatsMoveSteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Board));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    ASSERT_EQ(Moved().elementNo, kRatsNo);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
    near = ed().Pixel(18 * kMm, 20 * kMm);
    third = ed().Pixel(20 * kMm, 10 * kMm);
    ASSERT_TRUE(ed().MenuId(40290));  // ラッツ移動
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
  }
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  void ClickAndWait(QPoint p, int request, bool right = false, bool shift = false) {
    port().Reset();
    ed().Click(p, right, shift);
    ASSERT_TRUE(ed().WaitRequest(request)) << ed().Prompt();
  }
  // The rats line picked near its end at (20, 20) mm and that end set on
  // the string's corner at (20, 10) mm.
  void PickAndMove() {
    ClickAndWait(near, DIN_REQ_POINT);
    EXPECT_EQ(Seq(), (std::vector<std::string>{"4:801"})) << "the picked rats line locked";
    ClickAndWait(third, DIN_REQ_POINT);
    EXPECT_EQ(FarEnd(), 10);
    EXPECT_EQ(Moved().status & kRatsMarks, 0u);
    EXPECT_GE(port().wholes.load(), 1) << "the net's highlight taken off";
  }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  QPoint near, third;
};

using ProgramRatsMoveReports = RatsMoveSteps;

// The move held until "back" asks: yes puts the end back, and the line is
// given up with its restored record, then the members' redraw request.
TEST_F(ProgramRatsMoveReports, MoveThenBackPutsTheEndBackAndReleases) {
  PickAndMove();
  const std::vector<std::string> moved = Seq();
  for (const std::string& r : moved) EXPECT_NE(r, "5:801") << "the moved line stays held until it is given up";
  ExpectViewShowsDesign(ed(), third);

  // Back asks first, telling nothing; yes takes the move back.
  ed().Click(third, true);
  ed().Settle();
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
  EXPECT_EQ(FarEnd(), 10) << "asked first";
  ClickAndWait(third, DIN_REQ_POINT);
  const std::vector<std::string> back = Seq();
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(back.end() - 3, back.end()),
            (std::vector<std::string>{"3:801/0", "5:801", "3:0/0"}));
  EXPECT_EQ(std::count(back.begin(), back.end(), "5:801"), 1);
  EXPECT_EQ(FarEnd(), 20);
  EXPECT_EQ(Moved().status & kRatsMarks, 0u);
  ExpectViewShowsDesign(ed(), third);

  // Nothing is held any more: the finish tells the members nothing.
  ed().Click(third, true, true);
  ASSERT_TRUE(ed().WaitIdle());
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

// The next pick, a target let go and the finish each give the held line up
// once, with its record.
TEST_F(ProgramRatsMoveReports, NextPickDropAndFinishEachReleaseOnce) {
  PickAndMove();
  Seq();
  ClickAndWait(ed().Pixel(18 * kMm, 12 * kMm), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:801/0", "5:801", "3:0/0", "4:801"}));

  // Back at the target: let go unmoved.
  ClickAndWait(third, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:801/0", "5:801", "3:0/0"}));
  EXPECT_EQ(FarEnd(), 10);
  EXPECT_EQ(Moved().status & kRatsMarks, 0u);

  // Picked again and finished at the target.
  ClickAndWait(ed().Pixel(18 * kMm, 12 * kMm), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"4:801"}));
  port().Reset();
  ed().Click(third, true, true);
  ASSERT_TRUE(ed().WaitIdle());
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:801/0", "5:801", "3:0/0"}));
  EXPECT_EQ(Moved().status & kRatsMarks, 0u);
  ExpectViewShowsDesign(ed(), third);
}

}  // namespace
