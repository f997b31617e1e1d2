// Route change in the running program: a stretch of a net's string between
// two picks replaced from the menu, routed anew with a level change and
// committed; the design afterwards holds the new path and no rats line.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/probe_step_internal.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/click_step_reports.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;
using route_program::Counts;
using route_program::kMm;
using route_program::kNetNo;
using route_program::NetCounts;
using route_program::Pin;

std::vector<std::pair<int32_t, int32_t>> StringPoints() {
  std::vector<std::pair<int32_t, int32_t>> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted))
            for (int32_t p = 0; p < s->used; ++p) out.push_back({SigStringPoint(s, p)->x, SigStringPoint(s, p)->y});
  DDM_Close(ctx);
  return out;
}

// Pins at 10 and 30 mm on y = 10 mm and a string of the net between them
// with a point every 4 mm; its rats go on level 1, row 1.
bool Board(DDMContext* ctx) {
  if (!route_program::RouteTwoLevelsWithVias(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  g->ratsLevel = 1;
  g->ratsLineNo = 1;
  if (!Pin(ctx, {10 * kMm, 10 * kMm}) || !Pin(ctx, {30 * kMm, 10 * kMm})) return false;
  tolva::test::StringBuf s(6);
  s.head()->level = 1;
  s.head()->lineNo = 1;
  for (int k = 0; k < 6; ++k) s.Add(k ? kSigPointLine : kSigPointFirst, (10 + 4 * k) * kMm, 10 * kMm);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 12 * kMm});
  return true;
}

TEST(ProgramRouteChange, AStretchIsReplacedAndRoutedAnewFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  ASSERT_TRUE(editor.MenuId(40447));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(16 * kMm, 10 * kMm));  // where the change begins
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(24 * kMm, 10 * kMm));  // where it ends
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(24 * kMm, 10 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  // Each route click takes the reading made before it: the first the one
  // its opening answer made. Nothing else may open the design between them
  // (a context opened by anyone drops the reading), so the design is looked
  // at only after the four.
  const uint64_t before = ProbeStepKeptUses();
  editor.Click(editor.Pixel(14 * kMm, 14 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(14 * kMm, 14 * kMm));  // a via to level 2
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(26 * kMm, 14 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  editor.Click(editor.Pixel(26 * kMm, 14 * kMm));  // back to level 1
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_LOCK));
  EXPECT_EQ(ProbeStepKeptUses() - before, 4u);
  EXPECT_EQ(NetCounts().rats, 1) << "the stretch is a rats line until the commit";
  editor.Click(editor.Pixel(26 * kMm, 14 * kMm), true, true);  // on to the end
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(26 * kMm, 14 * kMm), true, true);  // commit and end
  ASSERT_TRUE(editor.WaitIdle());

  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(26 * kMm, 14 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
  const Counts c = NetCounts();
  EXPECT_EQ(c.rats, 0);
  EXPECT_EQ(c.vias, 2) << "down to level 2 and back up";
  const auto pts = StringPoints();
  for (auto p : {std::pair<int32_t, int32_t>{10 * kMm, 10 * kMm}, {14 * kMm, 10 * kMm}, {14 * kMm, 14 * kMm},
                 {26 * kMm, 14 * kMm}, {26 * kMm, 10 * kMm}, {30 * kMm, 10 * kMm}})
    EXPECT_NE(std::find(pts.begin(), pts.end(), p), pts.end()) << p.first << " " << p.second;
  for (auto p : {std::pair<int32_t, int32_t>{18 * kMm, 10 * kMm}, {22 * kMm, 10 * kMm}})
    EXPECT_EQ(std::find(pts.begin(), pts.end(), p), pts.end()) << "deleted " << p.first;
}

// The marks of each segment of the net's live strings.
std::vector<uint16_t> SegmentMarks() {
  std::vector<uint16_t> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted))
            for (int32_t p = 0; p + 1 < s->used; ++p) out.push_back(SigStringPoint(s, p)->marks & 0x6);
  DDM_Close(ctx);
  return out;
}

// The two picks show the stretch between them; "no" takes it off, "yes"
// replaces it by a rats line: what each step reports and repaints.
TEST(ProgramRouteChange, TheStretchShownDeclinedAndReplaced) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.MenuId(40447));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  const QPoint from = editor.Pixel(16 * kMm, 10 * kMm), to = editor.Pixel(24 * kMm, 10 * kMm);
  // Each pick takes the net (the net's notices, by its number); the second
  // shows the stretch between them highlighted, telling the members nothing
  // of its elements.
  const std::vector<std::string> take{"3:0/0", "3:0/5", "3:0/0"};
  EXPECT_EQ(ClickTold(editor, port, from).reports, take);
  const Told shown = ClickTold(editor, port, to);
  EXPECT_EQ(shown.reports, take);
  EXPECT_EQ(SegmentMarks(), (std::vector<uint16_t>{0, 4, 4, 4, 0}));
  // "No": the highlight off, the net given back.
  const Told no = ClickTold(editor, port, to, true);
  EXPECT_EQ(no.reports, (std::vector<std::string>{"3:0/5"}));
  EXPECT_EQ(SegmentMarks(), (std::vector<uint16_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(no.wholes, 0);
  // "Yes": the stretch deleted, the string's two rests and the rats line in
  // its place stored (each reported by the core call), nothing left marked.
  ClickTold(editor, port, from);
  ClickTold(editor, port, to);
  const Told yes = ClickTold(editor, port, to);
  EXPECT_EQ(yes.reports, (std::vector<std::string>{"3:0/5", "1:0", "3:0/0", "1:0", "3:0/0", "3:0/5", "3:0/0"}));
  EXPECT_EQ(SegmentMarks(), (std::vector<uint16_t>{0, 0}));
  // The rats line is routed: the finish routes on to its end, the second
  // commits the route (reported by the update) and gives the net back.
  EXPECT_TRUE(ClickTold(editor, port, to, true, true).reports.empty());
  // The string updated is the rest the replacement stored, under the number
  // the process handed out then.
  const Told committed = ClickTold(editor, port, to, true, true);
  ASSERT_EQ(committed.reports.size(), 3u);
  EXPECT_EQ(committed.reports[0], "1:0");
  EXPECT_EQ(committed.reports[1].rfind("3:", 0), 0u);
  EXPECT_EQ(committed.reports[1].substr(committed.reports[1].size() - 2), "/2");
  EXPECT_EQ(committed.reports[2], "3:0/5");
  EXPECT_EQ(committed.wholes, 0);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
