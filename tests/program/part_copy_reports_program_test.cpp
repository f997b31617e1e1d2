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
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr uint32_t kMarks = kPdpInUse | kPdpHeld;
constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kR1 = sample_board::kParts[1];
const sample_board::Part& kC1 = sample_board::kParts[3];

// Each report: operation, data code, sub-mode, mode and element number (the
// part's own as P, others as e); runs of one line counted.
std::vector<std::string> Told(const std::vector<TzmcReport>& reports, int32_t part) {
  std::vector<std::string> out;
  std::string last;
  int run = 0;
  auto flush = [&] {
    if (run) out.push_back(run > 1 ? last + "*" + std::to_string(run) : last);
  };
  for (const TzmcReport& r : reports) {
    char line[96];
    const char* e = r.elementNo == part ? "P" : r.elementNo ? "e" : "0";
    std::snprintf(line, sizeof line, "%d:%x:%d/%d:%s", r.operation, r.dataCode, r.subMode, r.levelOrMode, e);
    if (line == last) {
      ++run;
      continue;
    }
    flush();
    last = line, run = 1;
  }
  flush();
  return out;
}

SymbolRec* Named(const char* assign) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && std::string(r->assignName) == assign) return r;
  return nullptr;
}
int LiveParts() {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    n += !(PdpSymRecord(p)->head & kPdpDeleted);
  return n;
}

struct PartCopySteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_NE(Named("R1"), nullptr);
    part = Named("R1")->elementNo;
    TZMC_TestSetMemberList(2);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
    const FmtXY pad = sample_board::PinPosition(kR1, 1);
    at = ed().Pixel(pad.x, pad.y);
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);
    quillet::ClearScript();
  }
  std::vector<std::string> Clicks(std::vector<QPoint> ps, int next, bool right = false) {
    port().Reset();
    for (QPoint p : ps) ed().Click(p, right);
    EXPECT_TRUE(ed().WaitRequest(next));
    ed().Settle();
    return Told(TZMC_TestTakeReports(), part);
  }
  std::string Repaints() { return std::to_string(port().wholes.load()) + "/" + std::to_string(port().parts.load() > 0); }
  uint32_t Marks() { return Named("R1")->head & kMarks; }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  int32_t part = 0;
  QPoint at;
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
  EXPECT_EQ(Told(TZMC_TestTakeReports(), part), (std::vector<std::string>{"5:64090:0/0:e"}));
  EXPECT_EQ(Repaints(), some);
  ed().MouseMove(QPoint(-5, -5));
  ed().Settle();
  EXPECT_EQ(DifferentPixels(ed().ViewImage(), ed().DrawnDesign()), 0);
}

}  // namespace
