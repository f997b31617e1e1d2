// The pair fillet in the running program, step by step: the four picks and
// the two chains marked (nothing locked), the pair rounded with the whole
// view repainted, and back taking it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/menu_ids.h"
#include "tests/program/live_design.h"
#include "tests/program/sig_edit_reports_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using tolva::test::MsgBoxScript;

constexpr int32_t kOther = 6;

// Net 5: (10, 10) to a corner at (30, 10) to (30, 30); net 6 inside it:
// (10, 15) to a corner at (25, 15) to (25, 30) (mm), both on level 1.
bool PairBoard(DDMContext* ctx) {
  if (!route_program::RouteTwoLevels(ctx)) return false;
  for (const int32_t net : {route_program::kNetNo, kOther}) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, net, net == kOther ? "M" : "N", "", 0);
    if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
    const int32_t in = net == kOther ? 5 : 0;
    tolva::test::StringBuf s(3);
    s.head()->level = 1;
    s.head()->lineNo = 1;
    s.head()->elementNo = net;
    s.Add(kSigPointFirst, 10 * kMm, (10 + in) * kMm)
        .Add(kSigPointLine, (30 - in) * kMm, (10 + in) * kMm)
        .Add(kSigPointLine, (30 - in) * kMm, 30 * kMm);
    if (DDM_RegistorSigLine(ctx, s.data(), net, net == kOther ? "M" : "N", "") <= 0) return false;
  }
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 20 * kMm});
  return true;
}

struct ProgramSigFilletPairReports : SigEditSteps {
  ProgramSigFilletPairReports() { board = PairBoard; }
  void SetUp() override {
    MsgBoxScript::AllowAll(plat::IDOK);
    SigEditSteps::SetUp();
  }
  void TearDown() override {
    SigEditSteps::TearDown();
    MsgBoxScript::Clear();
  }
  QPoint P(int32_t x, int32_t y) { return ed().Pixel(x * kMm, y * kMm); }
  // The four picks: the question asked.
  void PickPair() {
    ClickAndWait(P(20, 10), DIN_REQ_POINT);
    ClickAndWait(P(20, 15), DIN_REQ_POINT);
    ClickAndWait(P(30, 20), DIN_REQ_POINT);
    ClickAndWait(P(25, 20), DIN_REQ_CLICK);
  }
};

TEST_F(ProgramSigFilletPairReports, PickedRoundedAndTakenBack) {
  Start(MENU_SIG_FILLET_PAIR, DIN_REQ_POINT);
  PickPair();
  // Each net's strings joined at its first pick (the members told so).
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:5/0", "3:6/0"}));
  EXPECT_EQ(SegmentMarks(route_program::kNetNo), (std::vector<std::vector<uint16_t>>{{kSegInUse | kSegShown, kSegInUse | kSegShown}}));
  EXPECT_EQ(SegmentMarks(kOther), (std::vector<std::vector<uint16_t>>{{kSegInUse | kSegShown, kSegInUse | kSegShown}}));
  const std::vector<std::string> joined = LiveDesign();

  // "Yes": rounded (the fillet reports itself), unmarked, the whole view
  // repainted.
  port().Reset();
  ClickAndWait(P(25, 20), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:6/0", "3:5/0"}));
  EXPECT_EQ(MsgBoxScript::Shown().size(), 0u) << "rounded";
  EXPECT_FALSE(AnyMarked(route_program::kNetNo));
  EXPECT_FALSE(AnyMarked(kOther));
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), P(25, 20));

  // Back, "yes": the fillets taken back, the whole view repainted.
  ClickAndWait(P(25, 20), DIN_REQ_CLICK, true);
  port().Reset();
  ClickAndWait(P(25, 20), DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:5/0", "3:6/0"}));
  EXPECT_EQ(LiveDesign(), joined) << "the corners sharp again";
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), P(25, 20));
  Finish(P(25, 20));
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

}  // namespace
