// The corner offset's picks in the running program: a picked line that meets
// the one before it by its end is turned to run on from it, and that turn is
// what the other members are told of the pick.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

// The live line with an end at x = 10 mm, y = y.
QNFigRec LineEndingAt(int32_t y) {
  QNFigRec out{};
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    const auto& e = r.u.ends;
    if (!FigIsDeleted(r) && ((e.x1 == 10 * kMm && e.y1 == y) || (e.x2 == 10 * kMm && e.y2 == y))) out = r;
    return true;
  });
  return out;
}

TEST(ProgramCornerOffsetReports, ASecondPickMeetingTheFirstByItsEndIsTurnedAndToldSo) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 5 * kMm});
    // The second line runs into the first one's end.
    for (const auto& [x1, y1, x2, y2] : {std::array<int32_t, 4>{0, 0, 10 * kMm, 0},
                                         std::array<int32_t, 4>{10 * kMm, 10 * kMm, 10 * kMm, 0}}) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
      if (!PDL_InsertNewData(1, &r, nullptr)) return false;
    }
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  TzmcReportRecorder recorder;
  const QNFigRec second = LineEndingAt(10 * kMm);
  ASSERT_NE(second.elementNo, 0);
  const std::string e = std::to_string(second.elementNo);

  ASSERT_TRUE(editor.MenuId(40077));  // Ｃオフセット
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  editor.Click(editor.Pixel(5 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the first pick is told nothing";
  const QPoint at = editor.Pixel(10 * kMm, 5 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  // Turned to start where the first ends, told updated with its record and
  // level; nothing else.
  const QNFigRec turned = LineEndingAt(10 * kMm);
  EXPECT_EQ(turned.elementNo, second.elementNo);
  EXPECT_EQ(turned.u.ends.x1, 10 * kMm);
  EXPECT_EQ(turned.u.ends.y1, 0);
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "3:" + e + "/1");

  for (int k = 0; k < 3; ++k) editor.Click(at, true);  // back past both picks: the command ends
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
