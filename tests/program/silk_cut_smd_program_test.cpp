// The SMD silk cut in the running program: on the sample board (its silk
// level made one of data type 5) R1's shape is given a pad line on the top
// level; 切断（BOX） SMD over it highlights the pad and, on the confirming
// click, cuts the silk line laid across it back from the pad without a
// question; 切断(全体) SMD then cuts a second line at R1's other placement of
// the same pad. The view then shows the design as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

const sample_board::Part& kR1 = sample_board::kParts[1];

// The shape key of the live part placed at the point, -1 when none.
int32_t ShapeAt(int32_t x, int32_t y) {
  int32_t key = -1;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p && key < 0; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec* r = PdpSymRecord(p);
    if (r && !(r->head & kPdpDeleted) && r->x == x && r->y == y) key = static_cast<int16_t>(r->shapeKey);
  }
  return key;
}

// Where the live silk lines at x stop short of y, nearest first.
std::vector<int32_t> StopsAt(int32_t x, int32_t y) {
  std::vector<int32_t> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (level == sample_board::kSilkLevel && !(r.status & kFigDeleted) && r.kind == kFigKindLine &&
        r.u.ends.x1 == x && r.u.ends.x2 == x)
      out.push_back(std::min(std::abs(r.u.ends.y1 - y), std::abs(r.u.ends.y2 - y)));
    return true;
  });
  std::sort(out.begin(), out.end());
  return out;
}

struct ProgramSilkCutSmd : SampleBoardEditor {
  void SetUp() override {
    SampleBoardEditor::SetUp();
    if (HasFatalFailure()) return;
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(TLV_Get_TlvClass(), &rows);
    ASSERT_GT(rows, sample_board::kSilkLevel);
    row[sample_board::kSilkLevel].levelCode = (row[sample_board::kSilkLevel].levelCode & ~0xFu) | 5u;
    TLV_SetActiveLevel(TLV_Get_TlvClass(), sample_board::kTopLevel);
    const int32_t shape = ShapeAt(kR1.x, kR1.y);
    ASSERT_GE(shape, 0);
    // A pad line 1 mm along x about each of R1's pins.
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(sample_board::kTopLevel, shape, 2);
    ASSERT_NE(lines, nullptr);
    auto* pads = static_cast<QNFigRec*>(DAM_GetPageData(lines));
    for (int k = 0; k < 2; ++k) {
      PDL_MakeNewQNLine(kFigKindLine, &pads[k], sample_board::kThinRow, -1, -1, -1, k * sample_board::kPitch - 50000,
                        0, k * sample_board::kPitch + 50000, 0);
      pads[k].status = kPdpPinPad;
    }
    dam_Set_cnt_of_DataPH(lines, 2);
    SILK_Settings().smdClearance = 0.1;  // 10,000 units
    for (int k = 0; k < 2; ++k) {
      QNFigRec silk{};
      const int32_t x = kR1.x + k * sample_board::kPitch;
      PDL_MakeNewQNLine(kFigKindLine, &silk, sample_board::kThinRow, -1, -1, -1, x, kR1.y - 300000, x,
                        kR1.y + 300000);
      DataPH* page = nullptr;
      ASSERT_NE(PDL_InsertNewData(sample_board::kSilkLevel, &silk, &page), nullptr);
    }
    MsgBoxScript::Clear();
  }
};

TEST_F(ProgramSilkCutSmd, BoxThenAllCutSilkBackFromAPartsPadLines) {
  // Across the pad: half its width 7,500 + 10,000 + half the silk's 7,500.
  const std::vector<int32_t> cut{25000, 25000}, whole{300000};
  ASSERT_TRUE(editor->MenuId(40245));
  ASSERT_TRUE(editor->WaitPrompt("シルクカットする図形をＢＯＸで指定して下さい"));
  editor->Click(editor->Pixel(kR1.x - 100000, kR1.y - 100000));
  editor->Click(editor->Pixel(kR1.x + 100000, kR1.y + 100000));
  ASSERT_TRUE(editor->WaitPrompt("よろしいですか？[Y|N]"));
  editor->Click(editor->Pixel(kR1.x, kR1.y));
  ASSERT_TRUE(editor->WaitPrompt("シルクカットする図形をＢＯＸで指定して下さい"));
  EXPECT_EQ(StopsAt(kR1.x, kR1.y), cut);
  EXPECT_EQ(StopsAt(kR1.x + sample_board::kPitch, kR1.y), whole) << "outside the box";
  editor->Click(editor->Pixel(kR1.x, kR1.y), true, true);
  ASSERT_TRUE(editor->WaitIdle());

  ASSERT_TRUE(editor->MenuId(40244));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Click(editor->Pixel(0, 0));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(StopsAt(kR1.x + sample_board::kPitch, kR1.y), cut);
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "the SMD commands never ask";
  editor->Settle();
  EXPECT_EQ(editor->ViewImage(), editor->DrawnDesign());
}

TEST_F(ProgramSilkCutSmd, ASinglePickCutsThePickedSilkBackFromItsPadLine) {
  const std::vector<int32_t> cut{25000, 25000}, whole{300000};
  constexpr const char* kPick = "シルクカットするラインをマウスで指定してください";
  ASSERT_TRUE(editor->MenuId(40434));
  QPoint last;
  ASSERT_TRUE(Play(*editor,
                   {{kPick, kR1.x, kR1.y + 200000},
                    {"よろしいですか？[Y|N]", kR1.x, kR1.y + 200000},
                    {kPick, kR1.x, kR1.y + 200000, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(StopsAt(kR1.x, kR1.y), cut);
  EXPECT_EQ(StopsAt(kR1.x + sample_board::kPitch, kR1.y), whole) << "not picked";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

}  // namespace
