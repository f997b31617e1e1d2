// Pair routing in the running program: two rats lines of two nets picked
// after the menu command, a guide click between them, finished to both far
// ends and committed; the design afterwards holds one string per net on
// either side of the guide path and no rats line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/editops/probe_step_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/display_mode.h"
#include "tests/program/click_step_reports.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kNetA = 5, kNetB = 6, kMm = 100000;

using route_program::Pin;
bool Connection(DDMContext* ctx, int32_t net, FmtXY a, FmtXY z) {
  NetGrpData* g = DDM_NetGrpCreate(ctx, net, net == kNetA ? "A" : "B", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!Pin(ctx, a, net) || !Pin(ctx, z, net)) return false;
  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 1, a.x, a.y, z.x, z.y, 0, 0, &r);
  return DDM_RegistorRats(ctx, &r, net, "N", "") > 0;
}

struct NetState {
  int rats = 0;
  std::vector<std::vector<FmtXY>> strings;
};
NetState Net(int32_t net) {
  NetState c;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return c;
  if (NetGrpData* grp = NetGrpFind(ctx, net)) {
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++c.rats; });
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          std::vector<FmtXY> pts;
          for (int32_t p = 0; p < s->used; ++p) pts.push_back({SigStringPoint(s, p)->x, SigStringPoint(s, p)->y});
          c.strings.push_back(pts);
        }
  }
  DDM_Close(ctx);
  return c;
}

bool TwoConnections(DDMContext* ctx) {
  if (!route_program::RouteTwoLevelsWithVias(ctx)) return false;
  if (!Connection(ctx, kNetA, {10 * kMm, 10 * kMm}, {10 * kMm, 30 * kMm})) return false;
  if (!Connection(ctx, kNetB, {12 * kMm, 10 * kMm}, {12 * kMm, 30 * kMm})) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{11 * kMm, 20 * kMm});
  return true;
}

// The editor started on the board, the pair command from the menu, both rats
// lines picked: the first guide click is asked for.
void PickBothRatsLines(Editor& editor) {
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40448));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 12 * kMm));  // on the first rats line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(12 * kMm, 12 * kMm));  // on the second
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
}

TEST(ProgramPairRoute, TwoRatsLinesAreRoutedSideBySideFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(TwoConnections));
  Editor editor;
  ASSERT_NO_FATAL_FAILURE(PickBothRatsLines(editor));
  editor.Click(editor.Pixel(11 * kMm, 20 * kMm));  // the guide path, between them
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  editor.Click(editor.Pixel(11 * kMm, 20 * kMm), true, true);  // on to both far ends
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(11 * kMm, 20 * kMm), true, true);  // the end commits
  ASSERT_TRUE(editor.WaitIdle());

  // The view shows the design alone (the cross-hair at the last click aside).
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(11 * kMm, 20 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
  const NetState a = Net(kNetA), b = Net(kNetB);
  EXPECT_EQ(a.rats, 0);
  EXPECT_EQ(b.rats, 0);
  ASSERT_EQ(a.strings.size(), 1u);
  ASSERT_EQ(b.strings.size(), 1u);
  // Start, the point beside the guide click, far end: on either side of the
  // click at the same distance.
  ASSERT_EQ(a.strings[0].size(), 3u);
  ASSERT_EQ(b.strings[0].size(), 3u);
  const FmtXY pa = a.strings[0][1], pb = b.strings[0][1];
  EXPECT_EQ(pa.y, 20 * kMm);
  EXPECT_EQ(pb.y, 20 * kMm);
  EXPECT_LT(pa.x, 11 * kMm);
  EXPECT_EQ(pa.x + pb.x, 22 * kMm);
}

// Each guide click takes the strings' reading made before it, by the second
// pick or the click before (the view paints between them); the test
// program audits every kept reading against the design
// (probe_step_audit.cpp).
TEST(ProgramPairRoute, EveryGuideClickTakesTheReadingMadeBeforeIt) {
  ASSERT_TRUE(MakeWorkFile(TwoConnections));
  Editor editor;
  ASSERT_NO_FATAL_FAILURE(PickBothRatsLines(editor));
  const uint64_t before = ProbeStepKeptUses();
  for (const int32_t y : {15, 20, 25}) {
    editor.Click(editor.Pixel(11 * kMm, y * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
    editor.Settle();
  }
  EXPECT_GE(ProbeStepKeptUses() - before, 3u);
  editor.Click(editor.Pixel(11 * kMm, 25 * kMm), true, true);  // on to both far ends
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(11 * kMm, 25 * kMm), true, true);  // the end commits
  ASSERT_TRUE(editor.WaitIdle());

  const NetState a = Net(kNetA), b = Net(kNetB);
  EXPECT_EQ(a.rats, 0);
  EXPECT_EQ(b.rats, 0);
  ASSERT_EQ(a.strings.size(), 1u);
  ASSERT_EQ(b.strings.size(), 1u);
  EXPECT_EQ(a.strings[0].size(), b.strings[0].size());
}

// What the two picks, a guide click and the commit report to the other
// members and repaint.
TEST(ProgramPairRoute, BothPicksAreShownAndTheCommitRepaintsOnce) {
  ASSERT_TRUE(MakeWorkFile(TwoConnections));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40448));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  auto step = [&](FmtXY at, bool right = false, bool shift = false) {
    return ClickTold(editor, port, editor.Pixel(at.x, at.y), right, shift);
  };
  // Each pick takes its rats line's net (the net's notices, by its number).
  EXPECT_EQ(step({10 * kMm, 12 * kMm}).reports, (std::vector<std::string>{"3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_EQ(step({12 * kMm, 12 * kMm}).reports, (std::vector<std::string>{"3:0/0", "3:0/6", "3:0/0"}));
  EXPECT_TRUE(step({11 * kMm, 20 * kMm}).reports.empty());
  EXPECT_TRUE(step({11 * kMm, 20 * kMm}, true, true).reports.empty());
  // The commit stores both routes (each reported by the update), gives both
  // nets back and draws the whole view once.
  const Told commit = step({11 * kMm, 20 * kMm}, true, true);
  EXPECT_EQ(commit.reports, (std::vector<std::string>{"1:0", "3:0/2", "1:0", "3:0/2", "3:0/5", "3:0/6"}));
  EXPECT_EQ(commit.wholes, 1);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
