// The figure list paint and the dimension work block.
#include "editor/artwork/fig_list_paint.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// No entries gives the 152-byte head; two give 152 + 2 x 148 = 448 bytes. Byte 151 is the head's
// last, so finding 0x5A there shows the head survived the growth.
TEST(DimWorkAlloc, TakesTheHeadAloneThenGrowsByWholeEntriesKeepingTheContent) {
  auto* block = static_cast<unsigned char*>(DimWorkAlloc(nullptr, nullptr, 0, "DimWorkAlloc"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(MemSize(block), 152u);
  std::memset(block, 0x5A, 152);
  block = static_cast<unsigned char*>(DimWorkAlloc(nullptr, block, 2, "DimWorkAlloc"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(MemSize(block), 152u + 2 * 148u);
  EXPECT_EQ(block[151], 0x5A);
  MemFree(nullptr, block, "DimWorkAlloc");
}

struct FigListPaint : tolva::test::FigPaintFixture {};

TEST_F(FigListPaint, AnEmptyEntryIsSkippedAndTheRestPainted) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, 0, 0, 1000, 0);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(1, &r, &page), nullptr);
  const FigListEntry list[] = {{0, 0}, {dam_GetPageNo(page), 0}};
  dc.Clear();
  // With a count of 1 only the empty entry is visited: nothing is painted, yet 1 is returned. With
  // 2 the real line follows, so the result counts skipped entries as well.
  EXPECT_EQ(PdlPaintLineList(1, list, 1, 0), 1);
  EXPECT_FALSE(Painted());
  EXPECT_EQ(PdlPaintLineList2(2, list, 1, 0), 2);
  EXPECT_TRUE(Painted());
}

}  // namespace
