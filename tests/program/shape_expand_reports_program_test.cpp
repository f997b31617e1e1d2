// The silk expansion in the running program on the sample board, step by
// step: what the single pick and the box tell the other members of the parts
// they hold, what the expansion tells of the records it makes, that no part
// stays marked, and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/menu_ids.h"
#include "tests/program/part_report_steps.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kC1 = sample_board::kParts[3];
const sample_board::Part& kR1 = sample_board::kParts[1];

// The part's four body lines copied onto the active level, each told
// registered by the store.
const std::vector<std::string> kBodyCopied = {"1:24010:0/1:0*4"};

struct ShapeExpandSteps : SamplePartSteps {
  void SetUp() override {
    Open("C1", OtherElements::kCounted);
    const FmtXY pad = sample_board::PinPosition(kC1, 1);
    at = ed().Pixel(pad.x, pad.y);
  }
  // The command started, its level question answered yes.
  void Start(int menu, int request) {
    MsgBoxScript::Expect("へ展開します", plat::IDOK);
    ASSERT_TRUE(ed().MenuId(menu));
    ASSERT_TRUE(ed().WaitRequest(request));
    ed().Settle();
    TZMC_TestTakeReports();
  }
  void ShowsDesign(int line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
    ExpectViewShowsDesign(ed(), at);
  }
};

using ProgramShapeExpandReports = ShapeExpandSteps;

// The pick tells its hold once, and each hold is let go once; the copies
// close with the members' redraw request.
TEST_F(ProgramShapeExpandReports, APickIsToldHeldOnceAndItsCopiesCloseWithTheRedrawRequest) {
  Start(MENU_SILK_EXPAND_SINGLE, DIN_REQ_POINT);

  // The pick: held (mode 0), shown so.
  EXPECT_EQ(Click(at, DIN_REQ_CLICK), (std::vector<std::string>{"4:64090:0/0:P"}));
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  ShowsDesign(__LINE__);

  // Declined: let go, nothing made.
  EXPECT_EQ(Click(at, DIN_REQ_POINT, true), (std::vector<std::string>{"5:64090:0/0:P"}));
  EXPECT_EQ(Marks(), 0u);
  ShowsDesign(__LINE__);

  // Picked again and confirmed: the copies registered, the part let go, the
  // members asked to redraw.
  Click(at, DIN_REQ_CLICK);
  std::vector<std::string> made = kBodyCopied;
  made.push_back("5:64090:0/0:P");
  made.push_back("3:0:0/0:0");
  EXPECT_EQ(Click(at, DIN_REQ_POINT), made);
  EXPECT_EQ(Marks(), 0u);
  ShowsDesign(__LINE__);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

TEST_F(ProgramShapeExpandReports, ABoxHoldsEachPartOnceAndTheConfirmationLetsEachGo) {
  Start(MENU_SILK_EXPAND_BOX, DIN_REQ_BOX);
  // A box round C1 and R1, reaching U1's body too.
  const QPoint from = ed().Pixel(kC1.x - 2 * kMm, kR1.y + 2 * kMm);
  const QPoint to = ed().Pixel(kR1.x + 4 * kMm, kC1.y - 2 * kMm);
  EXPECT_EQ(Clicks({from, to}, DIN_REQ_CLICK),
            (std::vector<std::string>{"3:64090:0/0:P", "3:64090:0/0:e*2", "4:64090:0/0:P", "4:64090:0/0:e*2",
                                      "3:0:0/0:0"}));
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  ShowsDesign(__LINE__);

  // Confirmed: the three parts' copies registered, each let go, the members
  // asked to redraw.
  at = to;
  std::vector<std::string> made = {"1:24010:0/1:0*12", "5:64090:0/0:P", "5:64090:0/0:e*2", "3:0:0/0:0"};
  EXPECT_EQ(Click(at, DIN_REQ_BOX), made);
  EXPECT_EQ(Marks(), 0u);
  ShowsDesign(__LINE__);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

// Every part: each part's copies registered, then the members asked to
// redraw, and the whole view drawn again once.
TEST_F(ProgramShapeExpandReports, EveryPartsCopiesCloseWithTheRedrawRequest) {
  Start(MENU_SILK_EXPAND_ALL, DIN_REQ_CLICK);
  port().Reset();
  ed().Click(at);
  ASSERT_TRUE(ed().WaitIdle());
  ed().Settle();
  EXPECT_EQ(Taken(), (std::vector<std::string>{"1:24010:0/1:0*16", "3:0:0/0:0"}));
  EXPECT_EQ(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), at);
}

}  // namespace
