// Copying everything in a box in the running program: the board's via boxed,
// the copy's origin and its place clicked with the panel's count at two, the
// command finished (the first finish goes back to the box); the design holds
// the via and its two copies 5 mm apart upwards, and the view shows the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"

namespace {

using namespace tolva::program;

using Mm = std::pair<int32_t, int32_t>;

std::vector<Mm> LiveVias() {
  std::vector<Mm> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back({r.p.pos.x / kMm, r.p.pos.y / kMm});
    return true;
  });
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ProgramCopyAll, TheBoxedViaCopiedTwiceFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  PanelRecord* panel = PANEL_Record(MAIN_GetState(), 49);
  ASSERT_NE(panel, nullptr);
  edit_panel::Set(panel, SelPanelLayoutOf(253)->count, 2);
  constexpr const char* kBox = "複写の元になる図形を指定して下さい";
  constexpr const char* kFrom = "複写元を指定してください";
  ASSERT_TRUE(editor.MenuId(40222));  // 複写ＡＬＬ
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kBox, 48 * kMm, 8 * kMm},
                    {kBox, 52 * kMm, 12 * kMm},
                    {kFrom, 50 * kMm, 10 * kMm},
                    {"複写先を指定してください", 50 * kMm, 15 * kMm},
                    {kFrom, 50 * kMm, 15 * kMm, Press::kFinish},  // back to the box
                    {kBox, 50 * kMm, 15 * kMm, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(LiveVias(), (std::vector<Mm>{{50, 10}, {50, 15}, {50, 20}}));
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
