// 層交換 in the running program on the sample board, with the sample's
// through via made the active via: SIG1's top run picked at two points and
// confirmed moves to the bottom level with a new via at each end; the view
// then shows the design, the new vias drawn whole in the via colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_status.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/tables/via_table.h"
#include "editor/shell/engine_env.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
constexpr int32_t kRunY = sample_board::kTraces[0].points[1].y;  // SIG1's top run
constexpr int32_t kThroughVia = 6;  // the sample's via row with lands on both levels

// The levels of SIG1's live strings.
std::vector<int16_t> Sig1Levels() {
  std::vector<int16_t> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
    if (grp.netNo == sample_board::kTraces[0].net && s->kind == kSigKindString && !(s->status & kSigStsDeleted))
      out.push_back(s->level);
    return false;
  });
  DDM_Close(ctx);
  return out;
}

using ProgramLayerSwap = SampleBoardEditor;

TEST_F(ProgramLayerSwap, ARunMovedToTheBottomLevelShowsItsNewViasAsTheDesignDrawsThem) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  TVT_Set_ActiveQNViaNo(DDM_Open_ViaTable(ctx), kThroughVia);
  DDM_Close(ctx);
  ASSERT_TRUE(editor->SetInputGrid(kMm));
  ASSERT_EQ(Sig1Levels(), std::vector<int16_t>{sample_board::kTopLevel});
  constexpr const char* kPick = "ラインを指定して下さい";
  ASSERT_TRUE(editor->MenuId(40055));  // 層交換
  QPoint last;
  ASSERT_TRUE(Play(*editor,
                   {{kPick, 15 * kMm, kRunY},
                    {kPick, 30 * kMm, kRunY},
                    {"よろしいですか？[Y|N]", 30 * kMm, kRunY},
                    {kPick, 30 * kMm, kRunY, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor->WaitIdle());
  std::vector<int16_t> levels = Sig1Levels();
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<int16_t>{sample_board::kTopLevel, sample_board::kTopLevel,
                                          sample_board::kBottomLevel}));
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

}  // namespace
