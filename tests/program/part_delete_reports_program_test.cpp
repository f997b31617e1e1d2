// The single part delete in the running program on the sample board's part
// on no net, step by step: what it reports to the other members, how it
// marks the part, and that the view shows the design after each step: the
// pick, the declining answer, the confirmed delete and the back that brings
// the part back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr uint32_t kMarks = kPdpInUse | kPdpHeld;

// Operation, element number and mode of each report of the part's record.
std::vector<std::string> PartTold(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports)
    if (r.dataCode == kPageCodeSymbol || r.dataCode == 0)
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) + "/" +
                    std::to_string(r.levelOrMode));
  return out;
}

const sample_board::Part& kC1 = sample_board::kParts[3];  // on no net

// The record of the part standing at C1's place, deleted or not.
SymbolRec* ThePart() {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && r->x == kC1.x && r->y == kC1.y) return r;
  return nullptr;
}

struct PartDeleteSteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_NE(ThePart(), nullptr);
    e = std::to_string(ThePart()->elementNo);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
    const FmtXY pad = sample_board::PinPosition(kC1, 1);
    at = ed().Pixel(pad.x, pad.y);
  }
  // A click answering the step; the part's reports taken.
  std::vector<std::string> Click(int next, bool right = false) {
    port().Reset();
    ed().Click(at, right);
    EXPECT_TRUE(ed().WaitRequest(next));
    ed().Settle();
    return PartTold(TZMC_TestTakeReports());
  }
  void ShowsDesign(int line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
    ExpectViewShowsDesign(ed(), at);
  }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  std::string e;
  QPoint at;
};

using ProgramPartDeleteReports = PartDeleteSteps;

TEST_F(ProgramPartDeleteReports, PickDeclineConfirmAndBack) {
  ASSERT_TRUE(ed().MenuId(40176));
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The pick: held, told with mode 0.
  EXPECT_EQ(Click(DIN_REQ_CLICK), (std::vector<std::string>{"4:" + e + "/0"}));
  EXPECT_EQ(ThePart()->head & kMarks, uint32_t{kPdpHeld});
  ShowsDesign(__LINE__);

  // Declined: let go.
  EXPECT_EQ(Click(DIN_REQ_POINT, true), (std::vector<std::string>{"5:" + e + "/0"}));
  EXPECT_EQ(ThePart()->head & (kMarks | kPdpDeleted), 0u);
  ShowsDesign(__LINE__);

  // Picked again and confirmed: deleted (the delete lets the hold go),
  // without a mark, the members asked to redraw.
  Click(DIN_REQ_CLICK);
  EXPECT_EQ(Click(DIN_REQ_POINT), (std::vector<std::string>{"2:" + e + "/0", "3:0/0"}));
  EXPECT_EQ(ThePart()->head & (kMarks | kPdpDeleted), uint32_t{kPdpDeleted});
  ShowsDesign(__LINE__);

  // Back: the part held again, brought back, let go: each unlock follows a
  // lock.
  EXPECT_EQ(Click(DIN_REQ_POINT, true), (std::vector<std::string>{"4:" + e + "/0", "2:" + e + "/0", "5:" + e + "/0"}));
  EXPECT_EQ(ThePart()->head & (kMarks | kPdpDeleted), 0u);
  ShowsDesign(__LINE__);
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitIdle());
}

}  // namespace
