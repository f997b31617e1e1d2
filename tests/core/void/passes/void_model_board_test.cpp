// The void pass over the small model board: every plane voided as the
// command does, every piece it stores is one the plane line can draw (the
// plane outline offset gives a copy, so the check and the outputs never stop
// on it), and the copy lies half the line inside the piece.
#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/store/page_lists.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "tests/support/geos_oracle.h"
#include "tests/support/model_board.h"

namespace {

struct VoidModelBoard : model_board::VoidDesign {
  void SetUp() override {
    storeBytes = 256u * 1048576u;
    VoidDesign::SetUp();
  }
};

TEST_F(VoidModelBoard, EveryStoredPieceIsOneThePlaneLineDraws) {
  model_board::Board b = model_board::Build(*this, model_board::ReadModel(model_board::JsonPath("small")));
  const std::vector<int> codes = model_board::VoidPlanes(ctx, b);
  for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(codes[i], kVoidDone) << "plane " << i;
  tolva::test::Geos geos;
  int pieces = 0;
  for (int16_t level : b.levels)
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level)) {
      if (page->status & kPlanePageDeleted) continue;
      ++pieces;
      DataPH* copy = OFFSET(ctx, nullptr, page, 1);
      ASSERT_NE(copy, nullptr) << "a piece on level " << level << " at " << page->area[0] << ", " << page->area[1];
      NuriPtr stored(PlanePageToNuriRegular(ctx, DAM_GetPageData(page)));
      NuriPtr drawn(PlanePageToNuriRegular(ctx, DAM_GetPageData(copy)));
      MemFree(nullptr, copy, nullptr);
      // The copper the line draws along the copy, against the piece (GEOS).
      auto piece = geos.Polygon(stored.get());
      auto copper = geos.RoundBuffer(geos.Polygon(drawn.get()).get(), model_board::kPlaneLineWidth / 2, 32);
      auto outside = geos.Difference(copper.get(), piece.get());
      EXPECT_LT(geos.Area(outside.get()), 2 * geos.Length(piece.get())) << "level " << level;
    }
  EXPECT_GE(pieces, int(b.planes.size()));
}

}  // namespace
