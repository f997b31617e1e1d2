// The signal fillet and chamfer commands in the running program, step by
// step: the corner caught is locked and held until the next pick, back or
// the end, then sent with its records and released; what each step
// repaints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/menu_ids.h"
#include "tests/program/live_design.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;
using route_program::kMm;

struct ProgramSigFilletReports : SigEditSteps {
  ProgramSigFilletReports() { board = CornerBoard; }
  QPoint corner, plain;
  void SetUp() override {
    SigEditSteps::SetUp();
    corner = ed().Pixel(30 * kMm, 10 * kMm);
    plain = ed().Pixel(20 * kMm, 20 * kMm);
  }
};

TEST_F(ProgramSigFilletReports, FilletHeldUntilTheNextPickAndBackTakesItBack) {
  const std::vector<std::string> design = LiveDesign();
  Start(MENU_SIG_FILLET, DIN_REQ_POINT);

  // The corner caught, locked, rounded (the fillet reports itself); held.
  ClickAndWait(corner, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:5/0", "4:1", "3:1/1"}));

  // Back: the fillet undone, the whole view repainted, the corner sent and
  // released.
  port().Reset();
  ClickAndWait(corner, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/0", "3:1/1", "5:1", "3:0/0"}));
  EXPECT_EQ(LiveDesign(), design) << "the corner sharp again";
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), corner);

  // Rounded again; a pick that catches nothing gives it up the same way.
  ClickAndWait(corner, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  ClickAndWait(plain, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/1", "5:1", "3:0/0"}));
  ExpectViewShowsDesign(ed(), plain);

  // Rounded again; the end gives it up and asks once more for a redraw.
  ClickAndWait(corner, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  Finish(corner);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/1", "5:1", "3:0/0", "3:0/0"}));
}

TEST_F(ProgramSigFilletReports, FilletRemovalRepaintsTheViewAndHoldsTheCorner) {
  Start(MENU_SIG_FILLET, DIN_REQ_POINT);
  ClickAndWait(corner, DIN_REQ_POINT);
  Finish(corner);
  Start(MENU_SIG_FILLET_REMOVE, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(corner, DIN_REQ_POINT);
  // Locked as caught, made sharp (it reports itself), the view repainted.
  EXPECT_EQ(Seq(), (std::vector<std::string>{"4:1", "3:1/0"}));
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), corner);
  // The end sends it and releases it.
  Finish(corner);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:1/1", "5:1", "3:0/0", "3:0/0"}));
}

TEST_F(ProgramSigFilletReports, ChamferAndItsRemovalLockTheCornerWhenMadeOrMadeSharp) {
  const std::vector<std::string> design = LiveDesign();
  Start(MENU_SIG_CHAMFER, DIN_REQ_POINT);
  // Locked as caught; the chamfer stores the string anew (its own
  // reports).
  ClickAndWait(corner, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:5/0", "4:1", "2:1", "1:0", "3:1/1"}));
  // Back: what is held is sent (the string it named is gone: only the
  // redraw request), then the chamfer taken back (its own reports).
  port().Reset();
  ClickAndWait(corner, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0", "2:101", "1:0"}));
  EXPECT_EQ(LiveDesign(), design) << "the corner sharp again";
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), corner);
  ClickAndWait(corner, DIN_REQ_POINT);
  Finish(corner);

  // The removal stores the string anew (its own reports); the corners it
  // made sharp are held after it.
  Start(MENU_SIG_CHAMFER_REMOVE, DIN_REQ_POINT);
  ClickAndWait(corner, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"2:110", "1:0"}));
  ExpectViewShowsDesign(ed(), corner);
  Finish(corner);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0", "3:0/0"}));
}

}  // namespace
