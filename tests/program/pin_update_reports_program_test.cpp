// The via-number update of part pins in the running program, single and by
// box, step by step: what each step tells the other members of the pins, how
// it marks them, and that the view shows the design after it: the pick, the
// yes that changes them, the back that takes the change back, and a pick
// answered no.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/edit/edit_panels.h"
#include "editor/edit/update_panels.h"
#include "editor/figure/pin_marked.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/edit_report_steps.h"

namespace {

using namespace tolva::program;

constexpr int32_t M = kMm;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

struct PinUpdateSteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().SetInputGrid(M / 2));
    // The first two pins of the board's part.
    by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
      if (pins.size() < 2) pins.push_back(&r);
      return true;
    });
    ASSERT_EQ(pins.size(), 2u);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
  }
  void Open(int menu) {
    ASSERT_TRUE(ed().MenuId(menu));
    ASSERT_TRUE(ed().WaitRequest(menu == kBoxMenu ? DIN_REQ_BOX : DIN_REQ_POINT));
    int w = 0;
    for (int32_t v : {0, 1, redraw_board::kViaRow}) edit_panel::Set(PANEL_Record(MAIN_GetState(), kViaNoPanelNo), w++, v);
    TZMC_TestTakeReports();
  }
  // A click at (x, y) mm/2 answering the step, waiting for the next request;
  // the pins' reports and the members' redraw requests taken, as operation
  // and "pin" (the board's pins share one element number) or "0" (the
  // redraw request), "+" when the record came with it.
  std::vector<std::string> Click(int32_t x, int32_t y, int next, bool right = false) {
    port().Reset();
    last = ed().Pixel(x, y);
    ed().MouseMove(last);
    ed().Click(last, right);
    EXPECT_TRUE(ed().WaitRequest(next));
    ed().Settle();
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.dataCode != kPageCodePinReport && r.dataCode != 0) continue;
      out.push_back(std::to_string(r.operation) + ":" + (r.dataCode == 0 ? "0" : "pin") +
                    (r.payload.empty() ? "" : "+"));
    }
    return out;
  }
  // Each pin's in-use marks, and whether it stands on the new via row.
  std::vector<std::string> Pins() {
    std::vector<std::string> out;
    for (const QNFigRec* p : pins)
      out.push_back(std::string((p->status & kMarks) == kMarks ? "in use" : (p->status & kMarks) == kFigHeld ? "held" : (p->status & kMarks) ? "odd" : "free") +
                    (p->tableNo == redraw_board::kViaRow ? " new" : " old"));
    return out;
  }
  void ShowsDesign(int line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ViewAgainstDesign(ed(), last), 0);
  }
  void Finish() {
    ed().Click(last, true, true);
    ASSERT_TRUE(ed().WaitIdle());
  }

  static constexpr int kSingleMenu = 40288, kBoxMenu = 40289;
  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  std::vector<QNFigRec*> pins;
  QPoint last;
};

using ProgramPinUpdateReports = PinUpdateSteps;
using V = std::vector<std::string>;

TEST_F(ProgramPinUpdateReports, SinglePickYesBackAndNo) {
  Open(kSingleMenu);
  const int32_t x = pins[0]->p.pos.x, y = pins[0]->p.pos.y;

  // The pick: held, highlighted, told locked with the members' redraw
  // request.
  EXPECT_EQ(Click(x, y, DIN_REQ_CLICK), (V{"4:pin", "3:0"}));
  EXPECT_EQ(Pins(), (V{"held old", "free old"}));
  ShowsDesign(__LINE__);

  // Yes: changed, told with its record, let go.
  EXPECT_EQ(Click(x, y, DIN_REQ_POINT), (V{"3:pin+", "5:pin", "3:0"}));
  EXPECT_EQ(Pins(), (V{"free new", "free old"}));
  ShowsDesign(__LINE__);

  EXPECT_EQ(Click(x, y, DIN_REQ_CLICK, true), V{});  // back: the take-back question
  // Taken back: told with its record again, and no second let-go of a pin
  // nobody holds.
  EXPECT_EQ(Click(x, y, DIN_REQ_POINT), (V{"3:pin+", "3:0"}));
  EXPECT_EQ(Pins(), (V{"free old", "free old"}));
  ShowsDesign(__LINE__);

  Click(x, y, DIN_REQ_CLICK);
  EXPECT_EQ(Click(x, y, DIN_REQ_POINT, true), (V{"5:pin"}));  // no: let go unchanged
  EXPECT_EQ(Pins(), (V{"free old", "free old"}));
  ShowsDesign(__LINE__);
  Finish();
}

TEST_F(ProgramPinUpdateReports, BoxPickYesBackAndNo) {
  Open(kBoxMenu);
  const int32_t x1 = 29 * M + M / 2, y1 = 29 * M, x2 = 31 * M, y2 = 31 * M;

  // The box: each pin held and told locked.
  Click(x1, y1, DIN_REQ_BOX);
  EXPECT_EQ(Click(x2, y2, DIN_REQ_CLICK), (V{"4:pin", "4:pin"}));
  EXPECT_EQ(Pins(), (V{"held old", "held old"}));
  ShowsDesign(__LINE__);

  // Yes: each pin told with its record and let go once (not three times).
  EXPECT_EQ(Click(x2, y2, DIN_REQ_BOX), (V{"3:pin+", "5:pin", "3:pin+", "5:pin", "3:0"}));
  EXPECT_EQ(Pins(), (V{"free new", "free new"}));
  ShowsDesign(__LINE__);

  EXPECT_EQ(Click(x2, y2, DIN_REQ_CLICK, true), V{});
  EXPECT_EQ(Click(x2, y2, DIN_REQ_BOX), (V{"3:pin+", "3:pin+", "3:0"}));
  EXPECT_EQ(Pins(), (V{"free old", "free old"}));
  ShowsDesign(__LINE__);

  Click(x1, y1, DIN_REQ_BOX);
  Click(x2, y2, DIN_REQ_CLICK);
  EXPECT_EQ(Click(x2, y2, DIN_REQ_BOX, true), (V{"5:pin", "5:pin"}));
  EXPECT_EQ(Pins(), (V{"free old", "free old"}));
  ShowsDesign(__LINE__);
  Finish();
}

}  // namespace
