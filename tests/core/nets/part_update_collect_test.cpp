/*
 * Checks the list of part names that a symbol update works from, and the temporary renaming of a
 * shape. Collecting walks the placed parts and merges those with equal names into one entry, which
 * keeps the first part's spelling and shape and counts the live parts. The list can then be sorted
 * by part or shape name and searched by part name. The renaming step takes an entry of that list
 * and changes the shape record and its index page together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/parts/parts_internal.h"
#include "core/nets/part_update.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

// The collected list is owned by the test and freed in TearDown before the design goes away; it
// stays null when nothing was collected.
struct UpdateCollect : parts_test::PartsDesign {
  SymUpdateList* list = nullptr;
  void TearDown() override {
    MemFree(nullptr, list, nullptr);
    PartsDesign::TearDown();
  }
  DataPH* Shape(const char* name) { return MakeShape(name, {{1, "1", 0, 0}, {2, "2", 100, 0}}); }
  // Joins one name of each entry in list order: field 1 takes the part name, any other value the
  // shape name.
  std::string Names(int field) {
    std::string out;
    for (int32_t i = 0; i < list->count; ++i)
      out += std::string(field == 1 ? list->entries[i].partName : list->entries[i].shapeName) + ";";
    return out;
  }
};

TEST_F(UpdateCollect, OneNameWithTwoShapesGivesOneEntryAndOneWarning) {
  DataPH* a = Shape("SOT23");
  DataPH* b = Shape("SOT89");
  // Trailing blanks and case do not separate names, so the three parts share one entry. The third
  // brings yet another shape, but the warning is shown once.
  Place(a, "Q1", "NPN  ");
  Place(b, "Q2", "npn");
  Place(Shape("TO92"), "Q3", "NPN");
  tolva::test::MsgBoxScript::Expect("部品名[npn]が複数の異なるシンボル名で存在しています。");
  list = PDP_SymUpdateDataCollect(nullptr, ctx, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 1);
  EXPECT_STREQ(list->entries[0].partName, "NPN");
  EXPECT_STREQ(list->entries[0].shapeName, "SOT23");
  EXPECT_EQ(list->entries[0].liveCount, 3);
  EXPECT_EQ(list->entries[0].shapePage, a->pageNo);
  const auto& shown = tolva::test::MsgBoxScript::Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "警　告");
  EXPECT_EQ(shown[0].type & 0xF0, unsigned(plat::MB_ICONEXCLAMATION));
}

TEST_F(UpdateCollect, ADeletedPartCountsForTheEntryButNotAsLive) {
  DataPH* old = Place(Shape("R0603"), "R1", "RES");
  // The entry stays with a live count of 0, so a caller has to look at that count and not just at
  // the entry's presence.
  PdpRecords<SymbolRec>(old)->head |= kPdpDeleted;
  Place(Shape("R0603"), "R2", "CAP");
  list = PDP_SymUpdateDataCollect(nullptr, ctx, 0);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(list->entries[0].liveCount, 0);
  EXPECT_EQ(list->entries[1].liveCount, 1);
  EXPECT_NE(list->entries[0].shapeIndexPage, 0u);
}

TEST_F(UpdateCollect, EntriesSortByEitherNameWithoutRegardToCaseAndAreFoundByName) {
  Place(Shape("b-shape"), "U1", "cc");
  Place(Shape("A-SHAPE"), "U2", "BB");
  Place(Shape("c-shape"), "U3", "aa");
  list = PDP_SymUpdateDataCollect(nullptr, ctx, 1);
  EXPECT_EQ(Names(1), "aa;BB;cc;");
  PDP_SymUpdateCollectDataSort(nullptr, list, 2);
  EXPECT_EQ(Names(2), "A-SHAPE;b-shape;c-shape;");
  // Sort key 0 leaves the present order alone.
  PDP_SymUpdateCollectDataSort(nullptr, list, 0);
  EXPECT_EQ(Names(2), "A-SHAPE;b-shape;c-shape;");
  // The search ignores case and trailing blanks and returns the index in the current order: cc
  // belongs to b-shape, now second.
  EXPECT_EQ(pDP_SymUpdateCollectDataCheck(list, "Cc   "), 1);  // now in shape-name order
  EXPECT_EQ(pDP_SymUpdateCollectDataCheck(list, "dd"), -1);
}

TEST_F(UpdateCollect, TheTemporaryNameGoesIntoShapeAndIndexAndBack) {
  DataPH* shape = Shape("SOT23");
  Place(shape, "Q1", "NPN");
  list = PDP_SymUpdateDataCollect(nullptr, ctx, 0);
  SymUpdateState state{list, 0, "SOT23", 0, 0};
  auto* index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, list->entries[0].shapeIndexPage));
  ASSERT_EQ(DDM_SymUpdate_ShapeTemp(ctx, &state, 1), 1);
  EXPECT_STREQ(PdpRecords<ShapeRec>(shape)->name, "********");
  EXPECT_STREQ(index->name, "********");
  ASSERT_EQ(DDM_SymUpdate_ShapeTemp(ctx, &state, 0), 1);
  EXPECT_STREQ(PdpRecords<ShapeRec>(shape)->name, "SOT23");
  EXPECT_STREQ(index->name, "SOT23");
  // With no index page the call returns 0 before touching the shape, so the two names cannot drift
  // apart.
  list->entries[0].shapeIndexPage = 0;
  EXPECT_EQ(DDM_SymUpdate_ShapeTemp(ctx, &state, 1), 0);
  EXPECT_STREQ(PdpRecords<ShapeRec>(shape)->name, "SOT23");
}

}  // namespace
