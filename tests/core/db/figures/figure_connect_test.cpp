#include "core/db/figures/figure_connect.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "tests/core/db/store/memory_store.h"

namespace {

struct ConnectCatch : tolva::test::MemoryStore {
  QNFigRec* Insert(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, DataPH** page) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    return PDL_InsertNewData(level, &r, page);
  }
};

TEST_F(ConnectCatch, LinesMeetingAtEitherEndAreListedOncePerPairOfEnds) {
  DataPH* page = nullptr;
  DataPH* other = nullptr;
  Insert(1, 1000, 0, 2000, 0, &page);       // 0: meets nothing yet
  Insert(1, 5003, 3, 9000, 9000, &page);    // 1: its start 4.2 units from the given end
  Insert(1, 5000, 6, 7000, 0, &page);       // 2: 6 units away: apart
  Insert(2, 0, 0, 100, 100, &other);        // another level
  QNFigRec* deleted = Insert(1, 0, 0, -100, 0, &page);
  deleted->status |= kFigDeleted;
  QNFigRec* given = Insert(1, 0, 0, 5000, 0, &page);
  // Record 0 ends at (2000, 0): make it meet the given start instead.
  FigRecRefList* none = DDM_QnLin_ConnectCatch(ctx, page, given, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count, 1);
  MemFree(nullptr, none, nullptr);

  auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
  recs[0].u.ends.x1 = 0;  // record 0 now runs from the given start
  int32_t m1 = -1, m2 = -1, a1 = -1, a2 = -1;
  FigRecRefList* list = DDM_QnLin_ConnectCatch(ctx, page, given, &m1, &m2, &a1, &a2);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(FigRecRefs(list)[0].pageNo, page->pageNo);
  EXPECT_EQ(FigRecRefs(list)[0].index, 0);
  EXPECT_EQ(FigRecRefs(list)[1].index, 1);
  EXPECT_EQ(m1, 0);  // record 0's start met the given start
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(m2, 0);  // the last: record 1's start met the given end
  EXPECT_EQ(a2, 1);
  MemFree(nullptr, list, nullptr);

  // A line alone on its level meets nothing.
  EXPECT_EQ(DDM_QnLin_ConnectCatch(ctx, other, static_cast<QNFigRec*>(DAM_GetPageData(other)), nullptr, nullptr,
                                   nullptr, nullptr),
            nullptr);
}

}  // namespace
