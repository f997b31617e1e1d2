// The via-number update of part pins in the running program, a single pin
// and a box of pins: what the pick and the answer (yes or no) tell the other
// members of the pins, that no pin keeps a mark, and what the view repaints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/figure/pin_marked.h"
#include "tests/program/pin_marks.h"
#include "editor/routing/no_update_panels.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;

// One-pin parts on the net at (10, 10) and (14, 10) mm.
bool Board(DDMContext* ctx) {
  if (!route_program::RouteTwoLevels(ctx, 4)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, route_program::kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!route_program::Pin(ctx, {10 * kMm, 10 * kMm})) return false;
  if (!route_program::Pin(ctx, {14 * kMm, 10 * kMm})) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{12 * kMm, 10 * kMm});
  return true;
}

struct Answer {
  const char* name;
  int32_t mode;  // 1 a pick, 2 a box
  bool yes;
  Told pick, answer;
};

TEST(ProgramPinViaNoReports, PickAndAnswer) {
  // A pick is told locked before anything is shown: the single pin with the
  // members' redraw request, a box of pins after each is told with the mark
  // the members find it by. The yes tells each pin and its part's reference
  // as the update changes them (the box then the update itself), marking
  // them in use without a second lock, then lets them go; the no lets them
  // go. A single pin is let go with the redraw request, as is any change.
  // Each repaints the pins' pads: shown at the pick, marked in use for the
  // change, and at the end.
  const Told single{{"4:740A0", "redraw"}, 0, 1};
  const Told box{{"3:740A0+", "3:740A0+", "4:740A0", "4:740A0"}, 0, 2};
  const Answer answers[] = {
      {"yes", 1, true, single, {{"3:740A0+", "3:A5000+", "5:740A0", "redraw"}, 0, 2}},
      {"no", 1, false, single, {{"5:740A0", "redraw"}, 0, 1}},
      {"box yes", 2, true, box,
       {{"3:740A0+", "3:A5000+", "3:740A0+", "3:A5000+", "3:740A0", "5:740A0", "5:740A0", "redraw"}, 0, 2}},
      {"box no", 2, false, box, {{"5:740A0", "5:740A0"}, 0, 1}},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    ASSERT_TRUE(MakeWorkFile(Board));
    Editor ed;
    ASSERT_TRUE(ed.Started());
    ASSERT_TRUE(ed.WaitIdle());
    ASSERT_TRUE(ed.SetInputGrid(kMm));
    SigNoUpdate_Settings()->via = SigNoUpdateGroup{0, 0, redraw_board::kPinRow, a.mode};
    TzmcReportRecorder recorder;
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    ASSERT_TRUE(ed.MenuId(40355));  // ピンVIA番号更新
    const bool box = a.mode == 2;
    ASSERT_TRUE(ed.WaitRequest(box ? DIN_REQ_BOX : DIN_REQ_POINT));
    QPoint at = ed.Pixel(10 * kMm, 10 * kMm);
    if (box) {
      ClickTold(ed, port, ed.Pixel(8 * kMm, 8 * kMm));
      at = ed.Pixel(16 * kMm, 12 * kMm);
    }
    const Told pick = ClickTold(ed, port, at, false, false, true);
    ASSERT_TRUE(ed.WaitRequest(DIN_REQ_CLICK));
    EXPECT_EQ(pick.reports, a.pick.reports);
    EXPECT_EQ(pick.wholes, a.pick.wholes);
    EXPECT_EQ(pick.parts, a.pick.parts);
    const Told answer = ClickTold(ed, port, at, !a.yes, false, true);
    ASSERT_TRUE(ed.WaitRequest(box ? DIN_REQ_BOX : DIN_REQ_POINT));
    EXPECT_EQ(answer.reports, a.answer.reports);
    EXPECT_EQ(answer.wholes, a.answer.wholes);
    EXPECT_EQ(answer.parts, a.answer.parts);
    EXPECT_EQ(MarkedPins(), 0);
    ExpectViewShowsDesign(ed, at);
    ed.Click(at, true, true);
    ASSERT_TRUE(ed.WaitIdle());
  }
}

}  // namespace
