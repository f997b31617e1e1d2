// The signal delete in the running program, step by step: what its chain,
// box and net sub-modes report to the other members, how they mark what
// they caught, what they repaint, and that the view shows the design after
// each step; a chain let go leaves the design as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_strings.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

constexpr uint16_t kSegMarks = 0x2 | 0x4;

// Pins at 10 and 40 mm on y = 10 mm, a three-segment string (element 1) on
// level 1 between them; the net's rats go on level 3.
bool Board(DDMContext* ctx) {
  if (!route_program::RatsNetWithPins(ctx, {{10 * kMm, 10 * kMm}, {40 * kMm, 10 * kMm}})) return false;
  if (!route_program::RowString(ctx, 4)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{25 * kMm, 10 * kMm});
  return true;
}

// The marks of each segment of the net's live strings, and its live rats.
struct NetNow {
  std::vector<uint16_t> marks;
  int strings = 0, rats = 0;
};
NetNow Net() {
  NetNow n;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return n;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo)) {
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n.rats; });
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          ++n.strings;
          for (int32_t j = 0; j + 1 < s->used; ++j) n.marks.push_back(SigStringPoint(s, j)->marks & kSegMarks);
        }
  }
  DDM_Close(ctx);
  return n;
}

struct SigDeleteSteps : SigEditSteps {
  SigDeleteSteps() { board = Board; }
  void SetUp() override {
    SigEditSteps::SetUp();
    first = ed().Pixel(15 * kMm, 10 * kMm);
    second = ed().Pixel(35 * kMm, 10 * kMm);
  }
  // Both ends of the chain picked: the question asked.
  void PickChain() {
    ClickAndWait(first, DIN_REQ_POINT);
    ClickAndWait(second, DIN_REQ_CLICK);
  }

  QPoint first, second;
};

using ProgramSigDeleteReports = SigDeleteSteps;

TEST_F(ProgramSigDeleteReports, ChainPickNoAndYes) {
  ASSERT_TRUE(ed().MenuId(40241));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The first pick asks the members to redraw; the second marks the chain
  // highlighted and locks it (the string once for each of its segments).
  ClickAndWait(first, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0"}));
  ClickAndWait(second, DIN_REQ_CLICK);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"4:1", "4:1", "4:1"}));
  EXPECT_EQ(Net().marks, (std::vector<uint16_t>{0x4, 0x4, 0x4}));

  // "No": unmarked, released, the members asked to redraw; the design as
  // it was.
  port().Reset();
  ClickAndWait(second, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"5:1", "5:1", "5:1", "3:0/0"}));
  EXPECT_EQ(Net().marks, (std::vector<uint16_t>{0, 0, 0}));
  EXPECT_EQ(Net().rats, 0);

  // "Yes": the chain deleted (the delete reports itself), a rats line in
  // its place, the members asked to redraw, the whole view repainted.
  PickChain();
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(second, DIN_REQ_POINT);
  const std::vector<std::string> deleted = Seq();
  ASSERT_FALSE(deleted.empty());
  EXPECT_EQ(deleted.back(), "3:0/0");
  for (const std::string& r : deleted) EXPECT_NE(r, "5:1") << "a deleted string is not released";
  EXPECT_EQ(Net().strings, 0);
  EXPECT_EQ(Net().rats, 1);
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), second);

  ed().Click(second, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

TEST_F(ProgramSigDeleteReports, NetPickNoAndYes) {
  ASSERT_TRUE(ed().MenuId(40241));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  ed().Settle();
  QAbstractButton* net = nullptr;
  for (QAbstractButton* b : ed().MainWindow()->findChildren<QAbstractButton*>(QString::number(1382)))
    if (b->isVisible()) net = b;
  ASSERT_NE(net, nullptr) << "the delete panel's net sub-mode";
  net->click();
  ed().Settle();
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The pick highlights the whole net and asks; the members are told
  // nothing of the marks.
  ClickAndWait(second, DIN_REQ_CLICK);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));

  // "No": the net shown as it was.
  ClickAndWait(second, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
  EXPECT_EQ(Net().strings, 1);

  // "Yes": the net's strings deleted (the delete reports itself), rats in
  // their place, the whole view repainted.
  ClickAndWait(second, DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(second, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"1:0"})) << "the rats made again";
  EXPECT_EQ(Net().strings, 0);
  EXPECT_EQ(Net().rats, 1);
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), second);

  ed().Click(second, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
