// The figure-line pick in the running program follows the design's edits
// through the picks' index: after a line is moved, a pick at its new place
// takes it, with no index built again.
#include <gtest/gtest.h>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/select/kind_pick_index.h"
#include "tests/program/board_fixture.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kY = 20 * kMm, kX1 = 10 * kMm, kX2 = 20 * kMm;
constexpr const char* kPickPrompt = "移動するラインを指定して下さい";
constexpr const char* kToPrompt = "移動先を指定して下さい";

// The board with a line on level 1 from (10, 20) to (20, 20) mm, and 3,000
// short lines below it over several pages.
bool BoardWithManyLines(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  for (int i = 0; i <= 3000; ++i) {
    QNFigRec r{};
    if (i == 3000) PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, kX1, kY, kX2, kY);
    else PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, (i % 60) * kMm / 2, 2 * kMm + (i / 60) * kMm / 5,
                           (i % 60) * kMm / 2 + kMm / 4, 2 * kMm + (i / 60) * kMm / 5);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  return true;
}

TEST(ProgramFigPickIndex, APickAtAMovedLinesNewPlaceTakesIt) {
  ASSERT_TRUE(MakeWorkFile(BoardWithManyLines));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_TRUE(editor.Menu("単線移動"));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  editor.Click(editor.Pixel(12 * kMm, kY));
  ASSERT_TRUE(editor.WaitPrompt(kToPrompt));
  const uint64_t builds = KindPickIndexBuilds(kKindFigLines);
  editor.Click(editor.Pixel(15 * kMm, 25 * kMm));  // its start onto (15, 25) mm
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  int moved = 0;
  for (const QNFigRec& r : LiveLines()) moved += r.u.ends.x1 == 15 * kMm && r.u.ends.y1 == 25 * kMm;
  ASSERT_EQ(moved, 1);

  editor.Click(editor.Pixel(24 * kMm, 25 * kMm));  // the new place
  EXPECT_TRUE(editor.WaitPrompt(kToPrompt));
  EXPECT_EQ(KindPickIndexBuilds(kKindFigLines), builds) << "the move was followed, not built again";
  editor.Click(editor.Pixel(24 * kMm, 25 * kMm), true);  // let go
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, false);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
