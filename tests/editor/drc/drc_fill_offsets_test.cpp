// The fills' inward copies of a run made ahead on the check's worker
// threads: each the copy its user would make on its own.
#include "editor/drc/drc_fill_offsets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_record.h"
#include "core/void/plane_offset.h"
#include "editor/drc/drc_threads.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

struct DrcFillOffsets : drc_test::ConvBoard {
  void TearDown() override {
    DrcThreads_Set(0);
    ConvBoard::TearDown();
  }
};

// The records of a copy; empty for none.
std::vector<char> Bytes(const DataPH* copy) {
  if (!copy) return {};
  const auto* data = static_cast<const char*>(DAM_GetPageData(copy));
  return std::vector<char>(data, data + size_t(copy->cnt) * sizeof(PzbRec));
}

TEST_F(DrcFillOffsets, CopiesMadeAheadOnWorkersAreThoseEachUserMakesAlone) {
  board.SetPlaneLineWidth(1, 20000);
  std::vector<DataPH*> pages;
  // Fills of many sizes, and one narrower than the plane line (no copy).
  for (int32_t i = 0; i < 12; ++i)
    pages.push_back(board.AddFill(1, 7, i * 100000, 0, i * 100000 + 30000 + i * 5000, 40000 + i * 70000));
  pages.push_back(board.AddFill(2, 8, 0, 2000000, 15000, 2500000));
  std::vector<std::vector<char>> alone;
  for (DataPH* page : pages) {
    DataPH* copy = OFFSET(ctx, nullptr, page, 1);
    alone.push_back(Bytes(copy));
    if (copy) MemFree(nullptr, copy, nullptr);
  }
  ASSERT_FALSE(alone.front().empty());
  ASSERT_TRUE(alone.back().empty()) << "the narrow fill has no drawn copy";

  for (const int threads : {1, 4}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    DrcThreads_Set(threads);
    const DrcFillOffsetsRun run;
    // A page named twice is shrunk once.
    std::vector<DataPH*> asked = pages;
    asked.push_back(pages[3]);
    DrcFillOffsets_Prepare(ctx, nullptr, asked);
    for (size_t i = 0; i < pages.size(); ++i) {
      const DrcFillOffset first(ctx, nullptr, pages[i]), second(ctx, nullptr, pages[i]);
      EXPECT_EQ(Bytes(first.get()), alone[i]) << "fill " << i;
      EXPECT_EQ(first.get(), second.get()) << "fill " << i << " is shared";
    }
  }
}

TEST_F(DrcFillOffsets, NothingIsMadeAheadOutsideARun) {
  board.SetPlaneLineWidth(1, 20000);
  DataPH* page = board.AddFill(1, 7, 0, 0, 300000, 300000);
  DrcFillOffsets_Prepare(ctx, nullptr, {page});
  const DrcFillOffset a(ctx, nullptr, page), b(ctx, nullptr, page);
  ASSERT_NE(a.get(), nullptr);
  EXPECT_NE(a.get(), b.get()) << "outside a run each user has a copy of its own";
}

}  // namespace
