// The analog offset in the running program, step by step: what making its
// copies and taking them back tell the other members, what they repaint,
// and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

// Two lines on level 1 meeting at (20, 0) mm, the view about them.
bool Corner(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx)) return false;
  const FmtXY pts[] = {{0, 0}, {20 * kMm, 0}, {20 * kMm, 20 * kMm}};
  for (int i = 0; i < 2; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 10 * kMm});
  return true;
}

std::vector<int32_t> Numbers(const std::vector<QNFigRec>& lines) {
  std::vector<int32_t> out;
  for (const QNFigRec& r : lines) out.push_back(r.elementNo);
  return out;
}

TEST(ProgramArtOffsetReports, CopiesRegisteredShownAndTakenBack) {
  ASSERT_TRUE(MakeWorkFile(Corner));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<int32_t> sources = Numbers(LiveLines());
  ASSERT_EQ(sources.size(), 2u);
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.MenuId(40083));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The second pick zooms onto the chain: the view is drawn again.
  editor.Settle();
  EXPECT_TRUE(TZMC_TestTakeReports().empty());

  // The side inside the corner: one copy of each line, each registered
  // with its record, the members asked to redraw; one repaint where the
  // copies and the chain lie.
  port.Reset();
  QPoint at = editor.Pixel(10 * kMm, 10 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  std::vector<QNFigRec> copies;
  for (const QNFigRec& r : LiveLines())
    if (r.elementNo != sources[0] && r.elementNo != sources[1]) copies.push_back(r);
  ASSERT_EQ(copies.size(), 2u);
  const std::vector<TzmcReport> made = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(made), (std::vector<std::string>{"1:0", "1:0", "3:0/0"}));
  for (size_t i = 0; i < 2 && i < made.size(); ++i) {
    EXPECT_EQ(made[i].levelOrMode, 1);
    EXPECT_EQ(Payload(made[i]).elementNo, copies[i].elementNo) << "registered with its record";
  }
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // Back, and the take back confirmed: the copies deleted, each reported,
  // the members asked to redraw; one repaint where they lay.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Numbers(LiveLines()), sources);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"2:" + std::to_string(copies[0].elementNo),
                                      "2:" + std::to_string(copies[1].elementNo), "3:0/0"}));
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
