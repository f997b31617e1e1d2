// The line and via net change in the running program, step by step: a
// chain too short to change is offered for deletion; refused it is left as
// it was, accepted it goes (its own reports) with the whole view repainted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/menu_ids.h"
#include "tests/program/sig_edit_reports_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kNet = sample_board::kTraces[0].net;
constexpr double kRunY = 36;  // the trace's top run, in mm
constexpr const char* kShort = "選択したラインは3本以下の為、ラインすべて削除されます。";

struct ProgramSigNetChangeReports : SigEditSteps {
  void SetUp() override {
    MsgBoxScript::Clear();
    SigEditSteps::SetUp();
  }
  void TearDown() override {
    SigEditSteps::TearDown();
    MsgBoxScript::Clear();
  }
};

TEST_F(ProgramSigNetChangeReports, AShortChainRefusedStaysAndAcceptedIsDeleted) {
  const QPoint first = At(15, kRunY), second = At(30, kRunY);
  Start(MENU_SIG_LINE_VIA_NET_CHANGE, DIN_REQ_POINT);

  // Refused: unmarked, nothing sent, nothing changed.
  MsgBoxScript::Expect(kShort, plat::IDNO);
  ClickAndWait(first, DIN_REQ_POINT);
  ClickAndWait(second, DIN_REQ_POINT);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:3/0", "3:0/0", "3:0/3", "3:0/0", "3:0/0", "3:0/3", "3:0/0", "3:0/3"}));
  EXPECT_FALSE(AnyMarked(kNet));
  EXPECT_EQ(SegmentMarks(kNet).size(), 1u);
  ExpectViewShowsDesign(ed(), second);

  // Accepted: the chain deleted (the deletion reports itself), the whole
  // view repainted.
  MsgBoxScript::Expect(kShort, plat::IDYES);
  ClickAndWait(first, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(second, DIN_REQ_POINT);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0", "3:0/3", "3:0/0", "3:0/3", "1:0", "3:6/0"}));
  EXPECT_FALSE(AnyMarked(kNet));
  EXPECT_EQ(SegmentMarks(kNet).size(), 2u);
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), second);

  Finish(second);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

}  // namespace
