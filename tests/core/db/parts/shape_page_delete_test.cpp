/*
 * Checks that deleting a shape by its page removes both that page and the index page that lists
 * it, and that a shape missing from the index is left alone with result 1.
 */
#include "core/db/parts/shape_page_delete.h"

#include <gtest/gtest.h>

#include "tests/core/db/parts/parts_fixture.h"

namespace {

using parts_test::PartsDesign;

TEST_F(PartsDesign, DeletingAShapeByItsPageRemovesItsIndexAndPages) {
  DataPH* shape = MakeShape("SOT", {{1, "1", 0, 0}});
  // The key and page number are read now, because the page is gone after the delete.
  const int32_t key = shape->key[3].value;
  const DAMPageNo shapeNo = shape->pageNo;
  Place(shape, "Q1", "NPN");
  DAMPageNo index = 0;
  ASSERT_NE(DDM_GetSymShapePage_ShpKey(ctx, &index, key), nullptr);
  EXPECT_EQ(DDM_DelShp_qnshp(ctx, nullptr, dAM_GetPage(ctx->dam, shapeNo)), 1);
  EXPECT_EQ(DDM_GetSymShapePage_ShpKey(ctx, nullptr, key), nullptr);
  EXPECT_EQ(DAM_GetPage(ctx->dam, index), nullptr);
  EXPECT_EQ(DAM_GetPage(ctx->dam, shapeNo), nullptr);
  // A shape no index page names: nothing to delete.
  DataPH* loose = MakeShape("LOOSE", {{1, "1", 0, 0}});
  EXPECT_EQ(DDM_DelShp_qnshp(ctx, nullptr, loose), 1);
  EXPECT_NE(dAM_GetPage(ctx->dam, loose->pageNo), nullptr);
  EXPECT_EQ(DDM_DelShp_qnshp(ctx, nullptr, nullptr), 1);
}

}  // namespace
