// Silk cut in the running program: on the sample board (its silk level made
// one of data type 5) a silk line laid over
// a signal via is cut back from its pad by 切断(全体) once the VIA-layer
// question is answered OK, and the view then shows the design as it is.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

std::vector<QNFigRec> LiveSilk() {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (level == sample_board::kSilkLevel && !(r.status & kFigDeleted) && r.kind == kFigKindLine) out.push_back(r);
    return true;
  });
  return out;
}

TEST(ProgramSilkCut, AllCutsSilkBackFromAViaPadAfterTheQuestion) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  const sample_board::Via& via = sample_board::kVias[1];
  // The sample's silk level carries figure data type 2: make it a silk level.
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(TLV_Get_TlvClass(), &rows);
  ASSERT_GT(rows, sample_board::kSilkLevel);
  row[sample_board::kSilkLevel].levelCode = (row[sample_board::kSilkLevel].levelCode & ~0xFu) | 5u;
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, sample_board::kThinRow, -1, -1, -1, via.x - 300000, via.y, via.x + 300000,
                    via.y);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(sample_board::kSilkLevel, &line, &page), nullptr);

  MsgBoxScript::Clear();
  MsgBoxScript::Expect("カット対象VIAレイヤーは", plat::IDOK);
  ASSERT_TRUE(editor.MenuId(40214));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "シルクカット");

  // The added line is replaced by two pieces that stop short of the via.
  std::vector<QNFigRec> pieces;
  for (const QNFigRec& r : LiveSilk())
    if (r.u.ends.y1 == via.y && r.u.ends.y2 == via.y) pieces.push_back(r);
  ASSERT_EQ(pieces.size(), 2u);
  for (const QNFigRec& r : pieces) {
    const int32_t near = std::min(std::abs(r.u.ends.x1 - via.x), std::abs(r.u.ends.x2 - via.x));
    EXPECT_GT(near, 0);
    EXPECT_LT(near, 300000);
  }
  editor.Settle();
  EXPECT_EQ(editor.ViewImage(), editor.DrawnDesign());
}

}  // namespace
