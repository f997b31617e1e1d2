// Free-flash and part-flash pages: new pages, growth and the level rule.
#include "core/db/figures/flash_lists.h"

#include <gtest/gtest.h>

#include "core/db/store/page_lists.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using FlashLists = tolva::test::DesignStore;

// A flash at x (the record lives until the next call).
const QNFigRec* Flash(int32_t x) {
  // One static record is reused, so a pointer kept from an earlier call would show the newest x;
  // the appends here use it at once.
  static QNFigRec r;
  r = QNFigRec{};
  r.kind = kFigKindFlash;
  r.p.pos.x = x;
  return &r;
}

int32_t PageCount(int kind, int chain, int32_t key) {
  int32_t n = 0;
  // The walk starts from null and follows one chain by key, so pages of other keys are not
  // counted.
  for (DataPH* h = dam_NextPage(nullptr, kind, chain, key); h; h = dam_NextPage(h, kind, chain, key)) ++n;
  return n;
}

TEST_F(FlashLists, TheFreeFlashAfterAFullPageStartsTheNextPage) {
  DataPH* page = nullptr;
  // Records 0 to 133 fill the single page to its max of 134, so record 134 has to land as the only
  // one on a second page.
  for (int32_t i = 0; i < 134; ++i) ASSERT_NE(TmpList_Append(3, Flash(i), &page), nullptr);
  EXPECT_EQ(PageCount(kKindEditListByLevel, 1, 3), 1);
  EXPECT_EQ(page->max, 134);
  QNFigRec* r = TmpList_Append(3, Flash(134), &page);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(PageCount(kKindEditListByLevel, 1, 3), 2);
  EXPECT_EQ(page->cnt, 1);
  EXPECT_EQ(page->key[0].value, 3);
  EXPECT_EQ(r->p.pos.x, 134);
  EXPECT_EQ(PageCount(kKindEditListByLevel, 1, 4), 0);
}

TEST_F(FlashLists, APartsFlashPageDoublesAndKeepsItsRecords) {
  DataPH* page = nullptr;
  struct Step { int32_t flashes; uint32_t size; int32_t max; };
  int32_t added = 0;
  int16_t serial = -1;
  // Two flashes just fill the 256-byte page; the third exceeds its max of 2 and needs 512 bytes,
  // and the seventh exceeds 6 and needs 1024.
  for (Step s : {Step{2, 256, 2}, Step{3, 512, 6}, Step{7, 1024, 15}}) {
    while (added < s.flashes) ASSERT_NE(TmpList2_Append(9, 2, Flash(added++), &page), nullptr);
    EXPECT_NE(dam_GetPageNo(page), serial) << "a grown page is a new page";
    serial = dam_GetPageNo(page);
    EXPECT_EQ(page->pageSize, s.size) << s.flashes;
    EXPECT_EQ(page->max, s.max);
    EXPECT_EQ(page->cnt, s.flashes);
    EXPECT_EQ(page->key[3].value, 9);
    // The smaller page leaves the chain once its records have moved, so the part still has one
    // page.
    EXPECT_EQ(PageCount(kKindEditListByPart, 4, 9), 1);
  }
  auto* recs = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(page) + kDataPHBytes);
  for (int32_t i = 0; i < added; ++i) EXPECT_EQ(recs[i].p.pos.x, i);
}

TEST_F(FlashLists, AlternatingLevelsOfOnePartMakeANewPageEachTime) {
  // The third append does not go back to the first page of level 1, although that page holds a
  // single flash.
  for (int16_t level : {1, 2, 1}) ASSERT_NE(TmpList2_Append(5, level, Flash(0), nullptr), nullptr);
  EXPECT_EQ(PageCount(kKindEditListByPart, 4, 5), 3);
}

}  // namespace
