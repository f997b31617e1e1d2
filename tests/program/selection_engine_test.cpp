// The selection engine in the running program on the figure searches: a box
// takes the figure lines it crosses, and clicks at one point take the lines
// there one after the other.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_mark.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

std::unique_ptr<Editor> StartOnBoard() {
  EXPECT_TRUE(MakeWorkFile([&](DDMContext* ctx) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ENV_SetCenter(env, {kBoardW / 2, kBoardH / 2});
    ENV_SetZoom(env, 1.0);
    return BuildBoard(ctx);
  }));
  auto editor = std::make_unique<Editor>();
  EXPECT_TRUE(editor->Started());
  return editor;
}

struct LineState {
  int16_t level;
  int32_t x1, y1, x2, y2;
  uint32_t status;
};

std::vector<LineState> Lines() {
  std::vector<LineState> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    out.push_back({level, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2, r.status});
    return true;
  });
  return out;
}

bool WaitingWithoutItems() {
  return tolva::test::PumpEventsUntil(
      [] { return DIN_GetItemCount(DIN_TopRequest()) == 0 && DIN_IsWaiting(DIN_TopRequest()); }, 5000);
}

TEST(ProgramSelection, ABoxDeletesTheLineItCrossesWithNeitherEndInside) {
  auto editor = StartOnBoard();
  ASSERT_TRUE(editor->Menu("削除ＡＬＬ"));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  // Round the diagonal's middle: both its ends and every outline line are outside.
  const int32_t mx = (kDiagX1 + kDiagX2) / 2, my = (kDiagY1 + kDiagY2) / 2;
  editor->Click(editor->Pixel(mx - kMm, my - kMm));
  editor->Click(editor->Pixel(mx + kMm, my + kMm));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Click(editor->Pixel(mx, my));  // yes
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  int deleted = 0;
  for (const LineState& l : Lines()) {
    if (l.status & kFigDeleted) {
      ++deleted;
      EXPECT_EQ(l.level, 2);
    }
  }
  EXPECT_EQ(deleted, 1);
}

TEST(ProgramSelection, ClicksAtOnePointTakeTheLinesThereInTurn) {
  auto editor = StartOnBoard();
  ASSERT_TRUE(editor->WaitIdle());
  // Delete by kind: figure lines only, single picks, adding to the selection.
  PanelRecord* p = PANEL_Record(MAIN_GetState(), 52);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout* layout = SelPanelLayoutOf(258);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, layout->kinds + k, k == kSelLine);
  edit_panel::Set(p, layout->mode, kSelSingle);
  edit_panel::Set(p, layout->add, 1);
  ASSERT_TRUE(editor->Menu("削除種類選択"));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  // The outline's corner at (0, 0) holds two lines.
  auto atCorner = [](const LineState& l) { return (l.x1 == 0 && l.y1 == 0) || (l.x2 == 0 && l.y2 == 0); };
  auto marked = [&] {
    int corner = 0, other = 0;
    for (const LineState& l : Lines()) {
      if (!(l.status & kSelMark)) continue;
      ++(atCorner(l) ? corner : other);
    }
    return std::pair{corner, other};
  };
  editor->Click(editor->Pixel(0, 0));
  ASSERT_TRUE(WaitingWithoutItems());
  EXPECT_EQ(marked(), (std::pair{1, 0}));
  editor->Click(editor->Pixel(0, 0));
  ASSERT_TRUE(WaitingWithoutItems());
  EXPECT_EQ(marked(), (std::pair{2, 0}));
  editor->Click(editor->Pixel(0, 0));  // nothing more there
  ASSERT_TRUE(WaitingWithoutItems());
  EXPECT_EQ(marked(), (std::pair{2, 0}));
}

}  // namespace
