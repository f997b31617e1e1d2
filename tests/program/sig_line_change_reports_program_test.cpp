// The signal line change in the running program on the sample design: what
// the pick, the dialog and the end of the step tell the other members (the
// net's notices and the records a new line number rewrites), that the picked
// string is left without its marks, and what the view repaints. The strings
// carry their physical nets, as the net check leaves them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/info/elem_frame_dialog.h"
#include "editor/info/figline_dialog.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;

constexpr int32_t kSig1 = 3;
// SIG1's top run along y = 36 mm.
constexpr double kPickX = 20, kPickY = 36;

struct ProgramSigLineChangeReports : SigEditSteps {
  void SetUp() override {
    SigEditSteps::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StringsCarryTheirNets());
  }
  void TearDown() override {
    ElemInfoDlg_SetScript({});
    SigEditSteps::TearDown();
  }
};

struct ChangeCase {
  const char* name;
  const char* lineNo;  // typed for the line number; null: closed unchanged
  std::vector<std::string> told;
  int wholes, parts;  // the view's invalidations
};

TEST_F(ProgramSigLineChangeReports, PickDialogAndEnd) {
  const char* kAnyRecord = "*";
  const ChangeCase cases[] = {
      {"closed unchanged", nullptr, {"F00B0/0/0", "F00D0/1/3", "F00B0/0/0", "F00D0/0/3"}, 0, 0},
      {"a new line number", "1", {"F00B0/0/0", "F00D0/1/3", "F00B0/0/0", kAnyRecord, "F00D0/0/3"}, 0, 0},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    int opened = 0;
    ElemInfoDlg_SetScript([&](ElemFrameDialog& d) {
      ++opened;
      if (c.lineNo) {
        quillet::ScriptAnswer({{c.lineNo}});
        d.DoubleClick(0);  // ライン番号
      }
      d.CloseWith(1);
    });
    Start(40313, DIN_REQ_POINT);  // 信号線変更
    const QPoint at = At(kPickX, kPickY);
    ed().Click(at);
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return opened == 1; }));
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Settle();
    const std::vector<std::string> told = ToldByKind(TZMC_TestTakeReports());
    // The records a new line number rewrites come between the net's hold and
    // its release; their detail is the core's.
    std::vector<std::string> shape;
    for (const std::string& t : told)
      if (t.rfind("F00", 0) == 0)
        shape.push_back(t);
      else if (shape.empty() || shape.back() != kAnyRecord)
        shape.push_back(kAnyRecord);
    EXPECT_EQ(shape, c.told) << ::testing::PrintToString(told);
    EXPECT_FALSE(AnyMarked(kSig1)) << "the picked string keeps no mark";
    EXPECT_EQ(port().wholes.load(), c.wholes);
    EXPECT_EQ(port().parts.load(), c.parts);
    ExpectViewShowsDesign(ed(), at);
    Finish(at);
  }
}

}  // namespace
