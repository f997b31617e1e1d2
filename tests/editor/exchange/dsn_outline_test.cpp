/*
 * Checks which level an outline trace starts from and what it returns on failure. The fixture
 * draws a closed rectangle on level 2 and a full circle on level 3, and each case passes its own
 * level list and kind to the trace.
 */
#include "editor/exchange/dsn_outline.h"

#include <gtest/gtest.h>

#include "tests/core/db/figures/outline_fixture.h"

namespace {

using tolva::test::FigArc;
using tolva::test::FigLine;

struct DsnOutline : tolva::test::OutlineDesign {
  static DsnLevelList Levels(std::initializer_list<DsnLevelEntry> entries) {
    DsnLevelList list;
    list.entries = entries;
    list.count = int32_t(list.entries.size());
    return list;
  }
};

TEST_F(DsnOutline, TracesTheFirstChosenLevelOfTheKind) {
  for (const auto& l : {FigLine(0, 0, 100, 0), FigLine(100, 0, 100, 50), FigLine(100, 50, 0, 50), FigLine(0, 50, 0, 0)})
    Add(2, l);
  // Start and end are both (100, 0). Where level 3 is the first chosen level the trace fails, even
  // if the good level 2 follows it.
  Add(3, FigArc(kFigKindArcCw, 0, 0, 100, 100, 0, 100, 0));  // a lone full circle
  const struct {
    DsnLevelList list;
    int kind;
    int want;
  } cases[] = {
      {Levels({{kDsnBoardOutline, 1, 0}, {kDsnBoardOutline, 2, kDsnChosen}}), kDsnBoardOutline, 0},
      {Levels({{kDsnBoardOutline, 2, kDsnChosen}, {kDsnBoardOutline, 3, kDsnChosen}}), kDsnBoardOutline, 0},
      {Levels({{kDsnWiringOutline, 3, kDsnChosen}, {kDsnWiringOutline, 2, kDsnChosen}}), kDsnWiringOutline, 15},
      {Levels({{kDsnBoardOutline, 3, kDsnChosen}}), kDsnBoardOutline, 16},
      {Levels({{kDsnBoardOutline, 2, 0}}), kDsnBoardOutline, 16},     // none chosen
      {Levels({{kDsnBoardOutline, 2, kDsnChosen}}), kDsnWiringOutline, 15},  // none of the kind
  };
  for (const auto& c : cases) {
    FigLineUsedClear();
    // A non-null junk value, so the null check below proves that a failed trace clears the pointer
    // itself.
    OutlinePointList* out = reinterpret_cast<OutlinePointList*>(&out);
    EXPECT_EQ(DsnOutlineTrace(nullptr, &out, c.list, c.kind), c.want);
    if (c.want != 0) {
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->count, 4);
    // The caller owns a traced list.
    MemFree(nullptr, out, "test");
  }
}

}  // namespace
