// Aligned placement in the running program, one table row each, on the
// sample board whose C1 alone is on no net: C1 boxed and, confirmed, made a
// target or released from being one; or, C1 a target, the start question
// answered yes and the area boxed, C1 placed inside it. The view then shows
// the design.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/align_cmds.h"
#include "editor/parts/part_marked.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t M = sample_board::kUnitsPerMm;
const sample_board::Part& kC1 = sample_board::kParts[3];

SymbolRec* C1() {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && !(r->head & kPdpDeleted) && std::strcmp(r->assignName, kC1.name) == 0)
      return r;
  return nullptr;
}

// The parts that are targets, by assign name.
std::vector<std::string> Targets() {
  std::vector<std::string> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && !(r->head & kPdpDeleted) && (r->head & kPdpAlignTarget))
      out.push_back(r->assignName);
  return out;
}

constexpr const char* kSet = "整列配置の対象にする部品をＢＯＸ指定して下さい";
constexpr const char* kRelease = "整列配置対象から解除する部品をＢＯＸ指定して下さい";
constexpr const char* kArea = "配置するエリアをＢＯＸで指定して下さい";

// C1 boxed with its prompt, confirmed, then the finish.
std::vector<Step> BoxC1(const char* prompt) {
  return {{prompt, kC1.x - 2 * M, kC1.y - 2 * M},
          {prompt, kC1.x + sample_board::kPitch + 2 * M, kC1.y + 2 * M},
          {"よろしいですか？[Y|N]", kC1.x, kC1.y},
          {prompt, kC1.x, kC1.y, Press::kFinish}};
}

struct AlignRow {
  int menu;
  bool targetBefore;
  std::vector<Step> steps;
  std::vector<std::string> targetsAfter;
  bool placed;  // C1 stands in the area from (40, 3) to (55, 12) mm
};

void PrintTo(const AlignRow& r, std::ostream* os) { *os << r.menu; }

const AlignRow kRows[] = {
    {.menu = 40303, .targetBefore = false, .steps = BoxC1(kSet), .targetsAfter = {"C1"}, .placed = false},  // 対象指定
    {.menu = 40301, .targetBefore = true, .steps = BoxC1(kRelease), .targetsAfter = {}, .placed = false},  // 対象解除
    {.menu = 40302,  // 配置: the last target placed ends the command
     .targetBefore = true,
     .steps = {{kArea, 40 * M, 12 * M}, {kArea, 55 * M, 3 * M}},
     .targetsAfter = {},
     .placed = true},
};

struct ProgramAlign : SampleBoardEditor, ::testing::WithParamInterface<AlignRow> {};

TEST_P(ProgramAlign, C1IsMarkedReleasedOrPlaced) {
  const AlignRow& row = GetParam();
  ASSERT_TRUE(editor->SetInputGrid(M / 2));
  SymbolRec* c1 = C1();
  ASSERT_NE(c1, nullptr);
  if (row.targetBefore) c1->head |= kPdpAlignTarget;
  MsgBoxScript::Clear();
  if (row.menu == 40302) MsgBoxScript::Expect("現バージョンでは、ラッツネストや配線のある部品には", plat::IDYES);
  ASSERT_TRUE(editor->MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(*editor, row.steps, &last));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(MsgBoxScript::Shown().size(), row.menu == 40302 ? 1u : 0u);
  EXPECT_EQ(Targets(), row.targetsAfter);
  c1 = C1();
  ASSERT_NE(c1, nullptr);
  const bool inArea = c1->x >= 40 * M && c1->x <= 55 * M && c1->y >= 3 * M && c1->y <= 12 * M;
  EXPECT_EQ(inArea, row.placed) << c1->x << ", " << c1->y;
  EXPECT_EQ(ViewAgainstDesign(*editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramAlign, ::testing::ValuesIn(kRows));

}  // namespace
