// The part copy in the running program on the sample board's R1 with
// another member in the design, step by step: what it reports, how it marks
// the part and how the view is repainted: the pick, two copies, their take
// back; a copy let go by the next pick; the finish.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/program/part_report_steps.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kR1 = sample_board::kParts[1];
const sample_board::Part& kC1 = sample_board::kParts[3];

int LiveParts() {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    n += !(PdpSymRecord(p)->head & kPdpDeleted);
  return n;
}

struct PartCopySteps : SamplePartSteps {
  void SetUp() override {
    Open("R1", OtherElements::kCounted, 2);
    const FmtXY pad = sample_board::PinPosition(kR1, 1);
    at = ed().Pixel(pad.x, pad.y);
  }
  void TearDown() override {
    SamplePartSteps::TearDown();
    quillet::ClearScript();
  }
};

using ProgramPartCopyReports = PartCopySteps;

// What the steps tell. 64090 a part's record (R1's as P, others e), a5000
// the nets of a copy's pins.
//
// The pick: R1 held (mode 0). The copy: R1 let go, the copies registered
// as one stream (the count in the mode), their pins' nets updated.
const std::vector<std::string> kPick = {"4:64090:0/0:P"};
const std::vector<std::string> kCopy2 = {"5:64090:0/0:P", "1:64090:0/2:e", "3:a5000:0/1:0*4"};
const std::vector<std::string> kCopy1 = {"5:64090:0/0:P", "1:64090:0/1:e", "3:a5000:0/1:0*2"};
// The take back: the copies deleted; R1, let go by the copy, is not told
// let go again.
const std::vector<std::string> kBack = {"2:64090:0/0:e*2"};

TEST_F(ProgramPartCopyReports, PickCopyTakeBackCopyNextPickAndFinish) {
  ASSERT_TRUE(ed().Menu("部品複写"));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  const QPoint from = ed().Pixel(kR1.x, kR1.y), to = ed().Pixel(kR1.x, kR1.y - 6 * kMm);
  const int before = LiveParts();
  const std::string some = "0/1";  // a part of the view repainted, never the whole

  EXPECT_EQ(Clicks({at}, DIN_REQ_FROM_TO), kPick);
  EXPECT_EQ(Repaints(), some);
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  quillet::ScriptAnswer({{"2"}});
  EXPECT_EQ(Clicks({from, to}, DIN_REQ_POINT), kCopy2);
  EXPECT_EQ(Repaints(), some);
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(LiveParts(), before + 2);
  EXPECT_EQ(Clicks({to}, DIN_REQ_POINT, true), kBack);
  EXPECT_EQ(Repaints(), some);
  EXPECT_EQ(LiveParts(), before);

  Clicks({at}, DIN_REQ_FROM_TO);
  quillet::ScriptAnswer({{"1"}});
  EXPECT_EQ(Clicks({from, to}, DIN_REQ_POINT), kCopy1);
  // The next pick lets the copy go, then holds its part.
  const FmtXY c1 = sample_board::PinPosition(kC1, 1);
  EXPECT_EQ(Clicks({ed().Pixel(c1.x, c1.y)}, DIN_REQ_FROM_TO),
            (std::vector<std::string>{"5:64090:0/0:e", "4:64090:0/0:e"}));
  EXPECT_EQ(LiveParts(), before + 1);
  // The finish lets the picked part go.
  port().Reset();
  ed().Click(to, true, true);
  ASSERT_TRUE(ed().WaitIdle());
  ed().Settle();
  EXPECT_EQ(Taken(), (std::vector<std::string>{"5:64090:0/0:e"}));
  EXPECT_EQ(Repaints(), some);
  ed().MouseMove(QPoint(-5, -5));
  ed().Settle();
  EXPECT_EQ(DifferentPixels(ed().ViewImage(), ed().DrawnDesign()), 0);
}

// With copies of locked parts kept apart ("lock copy"), the pick takes R1
// without telling its hold: the copy tells nothing of R1 either.
TEST_F(ProgramPartCopyReports, ALockCopyPickTellsNeitherTheHoldNorTheLetGo) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  ENV_SetLockCopyON(ctx, 1);
  DDM_Close(ctx);
  ASSERT_TRUE(ed().Menu("部品複写"));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  const QPoint from = ed().Pixel(kR1.x, kR1.y), to = ed().Pixel(kR1.x, kR1.y - 6 * kMm);

  EXPECT_TRUE(Clicks({at}, DIN_REQ_FROM_TO).empty());
  EXPECT_EQ(Marks(), uint32_t{kPdpHeld});
  quillet::ScriptAnswer({{"1"}});
  EXPECT_EQ(Clicks({from, to}, DIN_REQ_POINT),
            (std::vector<std::string>{"1:64090:0/1:e", "3:a5000:0/1:0*2"}));
  EXPECT_EQ(Marks(), 0u);
  ed().Click(to, true, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
