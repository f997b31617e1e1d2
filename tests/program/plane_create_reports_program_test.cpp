// The plane creation commands in the running program, step by step: what
// they tell the other members of the plane they store and take back, and
// what they repaint. The planes are drawn beside the board's plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/plane_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using namespace tolva::program::plane_steps;

constexpr const char* kOutline = "外形を入力して下さい";
constexpr const char* kVoid = "ボイドを入力して下さい";
constexpr const char* kCentre = "中心を指定して下さい";
constexpr int kPlaneCreate = 40074, kCircleCreate = 40452;

// The element number of a live plane other than the board's.
std::string Made() {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted) && p->cnt > 0 && Records(p)[0].head.elementNo != kNo)
      return std::to_string(Records(p)[0].head.elementNo);
  return "none";
}

// A step's reports of planes and the redraw requests, without those of the
// figure records it makes on the way.
std::vector<std::string> PlaneReports() {
  std::vector<TzmcReport> kept;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == kPageCodePlanePage || (r.operation == kTzmcUpdate && r.dataCode == 0)) kept.push_back(r);
  return Sequence(kept);
}

using ProgramPlaneCreateReports = PlaneSteps;

TEST_F(ProgramPlaneCreateReports, ADrawnPlaneIsAnnouncedOnceWhenStored) {
  ASSERT_TRUE(ed().MenuId(kPlaneCreate));
  ASSERT_TRUE(ed().WaitPrompt(kOutline)) << ed().Prompt();
  const int live = LivePlanes();
  for (FmtXY p : {FmtXY{5, 25}, FmtXY{25, 25}, FmtXY{25, 35}, FmtXY{5, 35}}) {
    ed().Click(ed().Pixel(p.x * kMm, p.y * kMm));
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT_BASE));
  }
  at = ed().Pixel(5 * kMm, 35 * kMm);
  ed().Click(at, true, true);  // the outline closes
  ASSERT_TRUE(ed().WaitPrompt(kVoid)) << ed().Prompt();
  EXPECT_TRUE(Reports().empty()) << "nothing of the design changed yet";

  // Stored: announced as a new plane, then the redraw request; its area
  // repainted once.
  port().Reset();
  ed().Click(at, true, true);
  ASSERT_TRUE(ed().WaitPrompt(kOutline)) << ed().Prompt();
  EXPECT_EQ(LivePlanes(), live + 1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"1:0", "3:0/0"}));
  EXPECT_EQ(port().parts.load(), 2) << "the registration's and the edit work's let-go";
  EXPECT_EQ(port().wholes.load(), 0);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

TEST_F(ProgramPlaneCreateReports, ACirclePlaneIsAnnouncedAndItsTakeBackToo) {
  ASSERT_TRUE(ed().MenuId(kCircleCreate));
  ASSERT_TRUE(ed().WaitPrompt(kCentre)) << ed().Prompt();
  const int live = LivePlanes();
  TZMC_TestTakeReports();
  port().Reset();
  at = ed().Pixel(15 * kMm, 30 * kMm);
  ed().Click(at);
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return LivePlanes() == live + 1; }));
  ASSERT_TRUE(ed().WaitPrompt(kCentre)) << ed().Prompt();
  const std::string no = Made();
  // Announced as a new plane (the figure circle it is made from comes and
  // goes on the way). The view is not compared: the next centre's rubber
  // circle stands at the cursor.
  EXPECT_EQ(PlaneReports(), (std::vector<std::string>{"1:0", "3:0/0"}));
  EXPECT_EQ(port().wholes.load(), 0);

  // Back: the plane deleted again and so told, not unlocked.
  RightClick(kCentre);
  EXPECT_EQ(LivePlanes(), live);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"2:" + no, "3:0/0"}));
  ExpectRepaints(1, 0);
  Finish();
}

}  // namespace
