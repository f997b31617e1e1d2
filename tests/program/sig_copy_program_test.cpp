// Signal copy in the running program: the routed chain between two pins of
// net 5 picked from the menu by its first and last lines and copied by a
// pin-to-pin click onto two pins of net 6; the design afterwards holds the
// copy in net 6 and the view shows the design alone.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/editor/routing/sig_copy_pins.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;
constexpr int32_t kTargetNet = 6;
using route_program::Points;

bool Board(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!route_program::RouteLevelOne(ctx)) return false;
  TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), 1, 1);
  if (!redraw_board::PadTables(ctx)) return false;  // the pads' via layers follow the levels' layers
  for (int32_t net : {kNetNo, kTargetNet}) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, net, net == kNetNo ? "N5" : "N6", "", 0);
    if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  }
  const FmtXY pins[] = {{10 * kMm, 10 * kMm}, {20 * kMm, 20 * kMm}};
  for (FmtXY p : pins) {
    if (!sig_copy_pins::NetPin(ctx, p, kNetNo, redraw_board::kViaRow)) return false;
    if (!sig_copy_pins::NetPin(ctx, {p.x + 30 * kMm, p.y}, kTargetNet, redraw_board::kViaRow)) return false;
  }
  tolva::test::StringBuf s(4);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  s.Add(kSigPointFirst, 10 * kMm, 10 * kMm)
      .Add(kSigPointLine, 10 * kMm, 15 * kMm)
      .Add(kSigPointLine, 20 * kMm, 15 * kMm)
      .Add(kSigPointLine, 20 * kMm, 20 * kMm);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N5", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{30 * kMm, 15 * kMm});
  return true;
}

std::vector<Points> Strings(int32_t net) {
  std::vector<Points> out = route_program::LiveStrings(net);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ProgramSigCopy, AChainIsCopiedPinToPinFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.MenuId(40375));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 12 * kMm));  // the first line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 18 * kMm));  // the last line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));  // the source pin
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(40 * kMm, 10 * kMm));  // the target pin
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint last = editor.Pixel(40 * kMm, 10 * kMm);
  editor.Click(last, true, true);  // finish gives the source up
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(last, true, true);  // and ends the command
  ASSERT_TRUE(editor.WaitIdle());

  EXPECT_EQ(Strings(kTargetNet), (std::vector<Points>{{{40 * kMm, 10 * kMm}, {40 * kMm, 15 * kMm}},
                                                      {{40 * kMm, 15 * kMm}, {50 * kMm, 15 * kMm}},
                                                      {{50 * kMm, 15 * kMm}, {50 * kMm, 20 * kMm}}}));
  EXPECT_EQ(Strings(kNetNo).size(), 1u);

  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != last.x() && py != last.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0) << "no marks or rubber band left";
}

// What the chain's pick, a copy, its take back and the release report to
// the other members, and what they repaint.
TEST(ProgramSigCopy, AChainHeldCopiedTakenBackAndGivenUp) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40375));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  TZMC_TestTakeReports();
  auto step = [&](FmtXY at, bool right, bool shift) {
    return ClickTold(editor, port, editor.Pixel(at.x, at.y), right, shift);
  };
  const FmtXY target{40 * kMm, 10 * kMm};
  EXPECT_TRUE(step({10 * kMm, 12 * kMm}, false, false).reports.empty());
  // The chain's one string held, once for each of its three segments.
  const Told held = step({20 * kMm, 18 * kMm}, false, false);
  EXPECT_EQ(held.reports, (std::vector<std::string>{"4:0", "4:0", "4:0"}));
  EXPECT_EQ(held.wholes, 0);
  EXPECT_TRUE(step({10 * kMm, 10 * kMm}, false, false).reports.empty());
  // The copies registered as the copy stores them (under the numbers the
  // process hands out next); the whole view drawn.
  const Told copied = step(target, false, false);
  ASSERT_EQ(copied.reports.size(), 3u);
  std::vector<std::string> takenBack;
  for (const std::string& r : copied.reports) {
    EXPECT_EQ(r.rfind("1:", 0), 0u) << r;
    takenBack.push_back("3:" + r.substr(2) + "/0");
  }
  EXPECT_EQ(copied.wholes, 1);
  EXPECT_EQ(Strings(kTargetNet).size(), 3u);
  // Back asks; yes takes the copies back (reported by the take back) and
  // draws the whole view.
  EXPECT_TRUE(step(target, true, false).reports.empty());
  const Told back = step(target, false, false);
  EXPECT_EQ(back.reports, takenBack);
  EXPECT_EQ(back.wholes, 1);
  EXPECT_EQ(Strings(kTargetNet).size(), 0u);
  // The finish gives the source up: the string's record and release for
  // each segment, then the members' redraw request; nothing is repainted.
  const Told released = step(target, true, true);
  EXPECT_EQ(released.reports,
            (std::vector<std::string>{"3:0/1", "5:0", "3:0/1", "5:0", "3:0/1", "5:0", "3:0/0"}));
  EXPECT_EQ(released.wholes + released.parts, 0);
  const Told ended = step(target, true, true);
  EXPECT_TRUE(ended.reports.empty());
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Strings(kTargetNet).size(), 0u);
}

}  // namespace
