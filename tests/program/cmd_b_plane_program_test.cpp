// Planes made and turned into figures in the running program, on the board:
// a true circle placed with one click at the panel's radius, and the board's
// plane boxed and, its question answered OK, turned into closed figure
// lines. The design then holds the planes and lines that gives, and the view
// shows the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/sig_route_settings.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// The widths of the live plane pages' areas, smallest first.
std::vector<int32_t> PlaneWidths() {
  std::vector<int32_t> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (p->dataCode == kPageCodePlanePage && !(p->status & kPlanePageDeleted)) out.push_back(p->area[2] - p->area[0]);
  std::sort(out.begin(), out.end());
  return out;
}

int Lines() {
  int n = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    n += !FigIsDeleted(r);
    return true;
  });
  return n;
}

TEST(ProgramPlaneMake, ATrueCircleOfThePanelsRadiusAtTheClick) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(PlaneWidths(), std::vector<int32_t>{20 * kMm});
  SigStore(MAIN_GetState()->panels.planes.plane.circleRadiusMm, 2.5);
  // The board's plane line has no D code: the user goes on.
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("Ｄコードの設定がありません。処理を続けますか？", plat::IDYES);
  constexpr const char* kCentre = "中心を指定して下さい";
  ASSERT_TRUE(editor.MenuId(40452));  // 塗り込み真円作成
  QPoint last;
  ASSERT_TRUE(Play(editor, {{kCentre, 20 * kMm, 25 * kMm}, {kCentre, 20 * kMm, 25 * kMm, Press::kFinish}}, &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(PlaneWidths(), (std::vector<int32_t>{5 * kMm, 20 * kMm}));
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

TEST(ProgramPlaneMake, ABoxedPlaneBecomesClosedFigureLinesAfterTheQuestion) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const int lines = Lines();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("で閉図形化します。よろしいですか？", plat::IDOK);
  constexpr const char* kBox = "閉図形化する塗りこみをBOXで指定してください。";
  ASSERT_TRUE(editor.MenuId(40436));  // 塗り込み閉図形化BOX
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kBox, 34 * kMm, 4 * kMm}, {kBox, 56 * kMm, 21 * kMm}, {kBox, 56 * kMm, 21 * kMm, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_TRUE(PlaneWidths().empty());
  EXPECT_EQ(Lines() - lines, 8) << "the outline's four sides and the island's four";
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
