// The part move by rectangle in the running program on the sample board: a
// box drawn round R1 in the view catches it, two clicks move it with the end
// of its trace, back and a right click keep it, and the view then shows the
// design as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/grid/grid.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kR1 = sample_board::kParts[1];

SymbolRec* PartNamed(const char* assign) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p); r && !(r->head & kPdpDeleted) && std::string(r->assignName) == assign)
      return r;
  return nullptr;
}

struct ProgramPartBoxMove : SampleBoardEditor {
  void SetUp() override {
    PartSettings& s = PART_Settings();
    s.boxAngle = 0.0, s.boxSelectMode = 1, s.boxWholePart = 0, s.ratsOpti = 0;
    SampleBoardEditor::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(editor->Button(117));
    ASSERT_TRUE(editor->WaitIdle());
  }
};

TEST_F(ProgramPartBoxMove, ABoxRoundR1AndTwoClicksMoveItAndARightClickKeepsIt) {
  ASSERT_TRUE(editor->Menu("部品移動(矩形)"));
  ASSERT_TRUE(editor->WaitPrompt("移動するエリアをＢＯＸで指定して下さい"));
  editor->Click(editor->Pixel(kR1.x - 2 * kMm, kR1.y - 2 * kMm));
  editor->Click(editor->Pixel(kR1.x + 5 * kMm, kR1.y + 2 * kMm));
  ASSERT_TRUE(editor->WaitPrompt("移動元と移動先を指定して下さい"));
  SymbolRec* r1 = PartNamed("R1");
  ASSERT_NE(r1, nullptr);
  EXPECT_NE(r1->head & kPdpHeld, 0u) << "caught";
  const QPoint from = editor->Pixel(kR1.x, kR1.y), to = editor->Pixel(kR1.x + 6 * kMm, kR1.y - 5 * kMm);
  editor->Click(from);
  editor->MouseMove(to);
  editor->Click(to);
  ASSERT_TRUE(editor->WaitPrompt("移動元と移動先を指定してください"));
  const FmtXY a = OnGrid(from), b = OnGrid(to);
  EXPECT_EQ(r1->x, kR1.x + (b.x - a.x));
  EXPECT_EQ(r1->y, kR1.y + (b.y - a.y));
  // Back asks whether to undo; the right click keeps the move.
  editor->Click(to, true);
  ASSERT_TRUE(editor->WaitPrompt("オペレーションバックしますか？[Y|N]"));
  editor->Click(to, true);
  ASSERT_TRUE(editor->WaitPrompt("移動するエリアをＢＯＸで指定して下さい"));
  EXPECT_EQ(r1->x, kR1.x + (b.x - a.x));
  EXPECT_EQ(r1->head & (kPdpHeld | kPdpInUse), 0u) << "released";
  ASSERT_NE(PartNamed("U1"), nullptr);
  EXPECT_EQ(PartNamed("U1")->x, sample_board::kParts[0].x) << "outside the box nothing moves";
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

}  // namespace
