// The defined-via number update of figure vias in the running program, a
// picked via and a box of vias: what the pick and the answer (yes or no)
// tell the other members of the vias, that no via keeps a mark, that a yes
// gives the vias the new number, and what the view repaints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/figure/fig_kinds.h"
#include "editor/routing/no_update_panels.h"
#include "editor/shell/din_request.h"
#include "tests/program/board_fixture.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/defined_via_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// The small board using defined vias; its via stands for a pin (pin number
// 1) of defined via 2, and a second one like it 2 mm to its right.
bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx) || UseDefinedVias(ctx, 2) == 0) return false;
  QNFigRec second{};
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.pinNo = 1;
    r.phNet = 2;
    second = r;
    return false;
  });
  second.p.pos.x += 2 * kMm;
  DataPH* page = nullptr;
  return PDV_InsertNewData(&second, &page) != nullptr;
}

struct Vias {
  int marked = 0, renumbered = 0;
};
Vias Look() {
  Vias out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    out.marked += (r.status & kMarks) != 0;
    out.renumbered += r.phNet == 1;
    return true;
  });
  return out;
}

struct Answer {
  const char* name;
  int32_t mode;  // 1 a pick, 2 a box
  bool yes;
  Told pick, answer;
  int renumbered;
};

TEST(ProgramFigViaDefNoReports, PickAndAnswer) {
  // The pick locks each via, then asks the members to redraw. The yes marks
  // them in use (no second lock) and asks again, the update tells each with
  // its new number, and each is let go; the no lets them go. Each step
  // repaints the vias' pads.
  const Answer answers[] = {
      {"yes", 1, true, {{"4:14000", "redraw"}, 0, 1}, {{"redraw", "3:14000+", "5:14000", "redraw"}, 0, 2}, 1},
      {"no", 1, false, {{"4:14000", "redraw"}, 0, 1}, {{"5:14000", "redraw"}, 0, 1}, 0},
      {"box yes", 2, true, {{"4:14000", "4:14000", "redraw"}, 0, 2},
       {{"redraw", "3:14000+", "3:14000+", "5:14000", "5:14000", "redraw"}, 0, 2}, 2},
      {"box no", 2, false, {{"4:14000", "4:14000", "redraw"}, 0, 2}, {{"5:14000", "5:14000", "redraw"}, 0, 1}, 0},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    ASSERT_TRUE(MakeWorkFile(Board));
    Editor ed;
    ASSERT_TRUE(ed.Started());
    ASSERT_TRUE(ed.WaitIdle());
    ASSERT_TRUE(ed.SetInputGrid(kMm / 2));
    SigNoUpdate_Settings()->defVia = SigNoUpdateGroup{0, 0, 1, a.mode};
    TzmcReportRecorder recorder;
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    ASSERT_TRUE(ed.MenuId(40359));  // 図形ＶＩＡ of the defined vias
    const bool box = a.mode == 2;
    ASSERT_TRUE(ed.WaitRequest(box ? DIN_REQ_BOX : DIN_REQ_POINT));
    QPoint at = ed.Pixel(kViaX, kViaY);
    if (box) {
      ClickTold(ed, port, ed.Pixel(kViaX - kMm, kViaY - kMm));
      at = ed.Pixel(kViaX + 3 * kMm, kViaY + kMm);
    }
    const Told pick = ClickTold(ed, port, at, false, false, true);
    ASSERT_TRUE(ed.WaitRequest(DIN_REQ_CLICK));
    EXPECT_EQ(pick.reports, a.pick.reports);
    EXPECT_EQ(pick.wholes, a.pick.wholes);
    EXPECT_EQ(pick.parts, a.pick.parts);
    EXPECT_GT(Look().marked, 0) << "the pick is shown";
    const Told answer = ClickTold(ed, port, at, !a.yes, false, true);
    ASSERT_TRUE(ed.WaitRequest(box ? DIN_REQ_BOX : DIN_REQ_POINT));
    EXPECT_EQ(answer.reports, a.answer.reports);
    EXPECT_EQ(answer.wholes, a.answer.wholes);
    EXPECT_EQ(answer.parts, a.answer.parts);
    EXPECT_EQ(Look().marked, 0);
    EXPECT_EQ(Look().renumbered, a.renumbered);
    ExpectViewShowsDesign(ed, at);
    ed.Click(at, true, true);
    ASSERT_TRUE(ed.WaitIdle());
  }
}

}  // namespace
