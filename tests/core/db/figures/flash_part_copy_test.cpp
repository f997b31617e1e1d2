// Copying a part's flashes to a copy of the part.
#include "core/db/figures/flash_part_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using FlashPartCopy = tolva::test::DesignStore;

QNFigRec FlashAt(int32_t x, uint32_t status) {
  QNFigRec r{};
  r.kind = kFigKindFlash;
  r.status = status;
  r.p.pos.x = x;
  return r;
}

TEST_F(FlashPartCopy, IndexListsThePartsPagesOldestFirstAndFillCopiesThemShifted) {
  DataPH* source = dam_AppendPage(kKindParts, 400, 0, 0, 0, 7, nullptr);
  DataPH* target = dam_AppendPage(kKindParts, 400, 0, 0, 0, 8, nullptr);
  int32_t n = -1;
  EXPECT_EQ(TmpList_Index(source, &n), nullptr);  // no flashes
  EXPECT_EQ(n, 0);
  DataPH* page = nullptr;
  QNFigRec a = FlashAt(10, 1 | 2 | 4), b = FlashAt(20, 0), c = FlashAt(30, 0);
  ASSERT_NE(TmpList2_Append(7, 1, &a, &page), nullptr);
  const int16_t first = dam_GetPageNo(page);
  ASSERT_NE(TmpList2_Append(7, 1, &b, &page), nullptr);
  ASSERT_NE(TmpList2_Append(7, 2, &c, &page), nullptr);  // another level: a page of its own
  ASSERT_NE(TmpList2_Append(9, 1, &c, &page), nullptr);  // another part
  FlashPageEntry* list = TmpList_Index(source, &n);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(dam_GetPageNo(list[0].page), first);
  EXPECT_EQ(list[0].first->p.pos.x, 10);
  EXPECT_EQ(list[1].page->key[0].value, 2);

  TmpList_Fill(2, target, n, list, 1000, 0);
  std::vector<std::pair<int32_t, uint32_t>> copies;
  for (DataPH* p = dam_PrevPage(nullptr, kKindEditListByPart, 4, 8); p; p = dam_PrevPage(p, kKindEditListByPart, 4, 8))
    for (int32_t i = 0; i < p->cnt; ++i) {
      const QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
      copies.push_back({r.p.pos.x + p->key[0].value, r.status});
    }
  // x + level: the level of each source page is kept.
  EXPECT_EQ(copies, (std::vector<std::pair<int32_t, uint32_t>>{{1011, 1 | 4}, {1021, 1}, {1032, 1}}));
  EXPECT_EQ(list[0].first->status, 2u | 4u);  // the source lost bit 0
  MemFree(nullptr, list, "test");
}

}  // namespace
