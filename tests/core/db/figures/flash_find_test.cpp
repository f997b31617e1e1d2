// The flash standing at a point, and clearing status bits over a kind.
#include "core/db/figures/flash_find.h"

#include <gtest/gtest.h>

#include "core/db/figures/flash_lists.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using FlashFind = tolva::test::DesignStore;

QNFigRec FlashAt(int32_t x, int32_t y, uint32_t status = 0) {
  QNFigRec r{};
  r.kind = kFigKindFlash;
  r.status = status;
  r.p.pos = {x, y};
  return r;
}

// Sets the hidden bit in the level's row directly in the level table page, whose rows begin
// kLevelRowsOffset bytes into its data. A failed ASSERT here leaves only this helper, so the
// calling test runs on.
void HideLevel(int16_t level) {
  DataPH* t = TLV_Get_TlvClass();
  ASSERT_NE(t, nullptr);
  auto* rows = reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(t)) + kLevelRowsOffset);
  rows[level].dispSts |= kLevDispHidden;
}

TEST_F(FlashFind, OnlyAFreeFlashExactlyAtThePointAndUnmarkedIsFound) {
  const FmtXY at{5000, 7000};
  // Each of the three status bits alone is enough to rule a flash out, so three records at the
  // very same point still give no hit.
  for (uint32_t status : {kFigDeleted, kFigInUse, kFigHeld}) {
    QNFigRec r = FlashAt(at.x, at.y, status);
    ASSERT_NE(TmpList_Append(2, &r, nullptr), nullptr);
  }
  // A non-null dummy, not dereferenced here, shows that a miss writes null into the page argument
  // instead of leaving it as it was.
  DataPH* page = reinterpret_cast<DataPH*>(1);
  EXPECT_EQ(PdfFindAtPoint(0, at, 2, &page), nullptr) << "deleted, selected and highlighted are never found";
  EXPECT_EQ(page, nullptr);
  QNFigRec r = FlashAt(at.x, at.y);
  QNFigRec* stored = TmpList_Append(2, &r, nullptr);
  EXPECT_EQ(PdvArcTaperOnce(at, 2, &page), stored);
  EXPECT_EQ(page->key[0].value, 2);
  for (FmtXY off : {FmtXY{at.x + 1, at.y}, FmtXY{at.x, at.y - 1}}) EXPECT_EQ(PdfFindAtPoint(0, off, 2, nullptr), nullptr);
  EXPECT_EQ(PdfFindAtPoint(0, at, 3, nullptr), nullptr) << "another level";

  // With a first argument of 1 the search passes over a hidden level; with 0 the same flash is
  // still found.
  HideLevel(2);
  EXPECT_EQ(PdfFindAtPoint(1, at, 2, nullptr), nullptr);
  EXPECT_EQ(PdfFindAtPoint(0, at, 2, nullptr), stored);
}

TEST_F(FlashFind, APartsFlashIsFoundOnItsLevelNewestPageFirst) {
  const FmtXY at{100, 200};
  QNFigRec r = FlashAt(at.x, at.y);
  ASSERT_NE(TmpList2_Append(4, 1, &r, nullptr), nullptr);
  ASSERT_NE(TmpList2_Append(4, 2, &r, nullptr), nullptr);
  // Only tableNo differs from the flashes before, so the value 9 tells the newer flash from the
  // older one at the same point.
  r.tableNo = 9;
  ASSERT_NE(TmpList2_Append(4, 1, &r, nullptr), nullptr);  // a newer page of level 1
  ASSERT_NE(TmpList2_Append(5, 3, &r, nullptr), nullptr);  // another part
  DataPH* page = nullptr;
  QNFigRec* hit = PinArcTaperOnce(at, 4, 1, &page);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->tableNo, 9);
  EXPECT_EQ(page->key[3].value, 4);
  EXPECT_EQ(PinArcTaperOnce(at, 4, 3, nullptr), nullptr);
  EXPECT_NE(PdfPartFindAtPoint(1, at, 5, 3, nullptr), nullptr);
  HideLevel(3);
  EXPECT_EQ(PdfPartFindAtPoint(1, at, 5, 3, nullptr), nullptr);
}

TEST_F(FlashFind, ClearStatusClearsTheBitsOnEveryPageOfTheKindOnly) {
  // Bit 0 is not in the mask passed below, so it has to survive: the level pages end at status 1.
  QNFigRec r = FlashAt(0, 0, kFigInUse | kFigHeld | 1);
  for (int16_t level : {1, 2}) ASSERT_NE(TmpList_Append(level, &r, nullptr), nullptr);
  ASSERT_NE(TmpList2_Append(4, 1, &r, nullptr), nullptr);
  DamClearStatus(kKindEditListByLevel, kFigInUse | kFigHeld);
  for (int16_t level : {1, 2}) {
    DataPH* p = dam_NextPage(nullptr, kKindEditListByLevel, 1, level);
    EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPageData(p))->status, 1u);
  }
  // Part 4's page is of the other kind and has to keep all three bits.
  DataPH* part = dam_NextPage(nullptr, kKindEditListByPart, 4, 4);
  EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPageData(part))->status, kFigInUse | kFigHeld | 1);
}

}  // namespace
