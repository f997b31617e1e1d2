/*
 * Stores, finds and removes the taper records of one line, which are reached through the page
 * number in the line's taperPage. Registering a record fills that link and enters the page on the
 * level page. A lookup by end follows the link and may rewrite a record's end bits to suit the
 * position of its pad. Removal copies records out to the caller, and taking the last one deletes
 * the page and zeroes the link.
 */
#include "core/db/figures/fig_taper_ends.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/figures/figure_line.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/root_pages.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// A line from (0, 0) to (500000, 0) on level 2; tapers with pads at either
// end.
struct FigTaperEnds : tolva::test::MemoryStore {
  QNFigRec line{};
  void SetUp() override {
    MemoryStore::SetUp();
    PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 500000, 0);
  }
  // The far end is placed at 500000 - padX, so a pad at 100000 has its far end at 400000. Position
  // and status are independent, which lets a test store a record whose bits contradict its place.
  // The element number is a tag that identifies a record after it has moved.
  FigTaperRec Taper(int32_t padX, uint32_t status, int32_t elementNo) {
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 2, 1, 0, 0, kFigTaperStraight, 500000 - padX, 0, padX, 0, 0, 0, 0, 5000, padX, 0,
                        20000, status, &t);
    t.elementNo = elementNo;
    return t;
  }
  // Passing the line's own link makes a second call add to the page that the first one made. The
  // result points at the stored record, not at a copy, so tests can watch its status change.
  FigTaperRec* Store(int32_t padX, uint32_t status, int32_t elementNo) {
    const FigTaperRec t = Taper(padX, status, elementNo);
    return DDM_RegistorFigTaper(ctx, &t, 2, &line.taperPage);
  }
  // How many entries of level 2's level page name the page.
  int LevelEntries(DAMPageNo no) {
    LevelPage* lp = DDM_FindLevelPage(ctx, 2, false);
    int n = 0;
    for (int32_t i = 0; lp && i < lp->count; ++i) n += DDM_LevelPage_GetEntry(lp, i) == no;
    return n;
  }
};

TEST_F(FigTaperEnds, LookupsFindEachEndWhateverTheSlotOrder) {
  // Stored in reverse so that slot 0 holds the second end; a lookup that took the slot number for
  // the end would return the wrong record.
  FigTaperRec* second = Store(500000, kFigTaperAtSecond, 11);
  FigTaperRec* first = Store(0, kFigTaperAtFirst, 12);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtFirst), first);
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtSecond), second);
  EXPECT_EQ(first->status, kFigTaperAtFirst);
  EXPECT_EQ(second->status, kFigTaperAtSecond);
}

TEST_F(FigTaperEnds, FirstPointLookupRepairsPositionBits) {
  struct Case {
    int32_t padX;
    uint32_t status;
    bool found;
    uint32_t after;
  };
  // The line's ends are at 0 and 500000, so a pad at 100000 is nearer the first and one at 250000
  // is equally far from both. A repair replaces the whole status, which drops 0x2 or 0x4, while a
  // record whose bit is already right keeps its other bits.
  const Case cases[] = {
      {0, 0x2, true, kFigTaperAtFirst},                           // no bit, nearer the first point
      {100000, 0x4, true, kFigTaperAtFirst},                      // no bit, off the end but nearer it
      {400000, 0x2, false, 0x2},                                  // no bit, nearer the second: left alone
      {500000, kFigTaperAtFirst | 0x4, false, kFigTaperAtSecond},  // at the second point
      {300000, kFigTaperAtFirst, false, kFigTaperAtSecond},       // wrong bit, nearer the second
      {250000, kFigTaperAtFirst, false, kFigTaperAtSecond},       // a tie counts as the second
      {100000, kFigTaperAtFirst | 0x2, true, kFigTaperAtFirst | 0x2},
  };
  for (const Case& c : cases) {
    // Gives each case a page of its own. With the link kept, the third case would be refused,
    // because a page takes two records.
    line.taperPage = 0;
    FigTaperRec* t = Store(c.padX, c.status, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtFirst), c.found ? t : nullptr) << c.padX;
    EXPECT_EQ(t->status, c.after) << c.padX;
  }
}

TEST_F(FigTaperEnds, AThirdTaperIsRefusedAndTheStoredOnesStay) {
  ASSERT_NE(Store(0, kFigTaperAtFirst, 1), nullptr);
  ASSERT_NE(Store(500000, kFigTaperAtSecond, 2), nullptr);
  // It claims the same end as element 1, so the checks below show that registration neither
  // replaces a record at that end nor adds a third.
  const FigTaperRec third = Taper(0, kFigTaperAtFirst, 3);
  const DAMPageNo link = line.taperPage;
  EXPECT_EQ(DDM_RegistorFigTaper(ctx, &third, 2, &line.taperPage), nullptr);
  EXPECT_EQ(line.taperPage, link);
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtFirst)->elementNo, 1);
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtSecond)->elementNo, 2);
}

TEST_F(FigTaperEnds, TakingOffOneShiftsTheOtherDown) {
  Store(0, kFigTaperAtFirst, 1);
  Store(500000, kFigTaperAtSecond, 2);
  FigTaperRec out[2]{};
  EXPECT_EQ(DDM_FigTaper_1TaperDel(ctx, &line, kFigTaperAtFirst, out), 1);
  EXPECT_EQ(out[0].elementNo, 1);
  void* page = DAM_GetPage(dam(), line.taperPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DAM_GetCount(dam(), page), 1);
  // The record of the second end has moved from slot 1 to slot 0, so record pointers taken before
  // a removal may no longer name the same taper.
  EXPECT_EQ(FigTaperPageRecord(page, 0)->elementNo, 2);
  EXPECT_EQ(DDM_FigTaper_1TaperDel(ctx, &line, kFigTaperAtFirst, out), 0);  // none left there
  EXPECT_EQ(DAM_GetCount(dam(), page), 1);
}

TEST_F(FigTaperEnds, TakingOffTheLastDeletesThePageAndItsLevelEntries) {
  Store(0, kFigTaperAtFirst, 1);
  // Saved now because the removal zeroes the link, and the number is needed afterwards to show
  // that the page is gone.
  const DAMPageNo no = line.taperPage;
  ASSERT_EQ(LevelEntries(no), 1);
  FigTaperRec out[2]{};
  EXPECT_EQ(DDM_FigTaper_1TaperDel(ctx, &line, kFigTaperAtFirst, out), 1);
  EXPECT_EQ(line.taperPage, 0u);
  EXPECT_EQ(DAM_GetPage(dam(), no), nullptr);
  EXPECT_EQ(LevelEntries(no), 0);
  LevelPage* lp = DDM_FindLevelPage(ctx, 2, false);
  ASSERT_NE(lp, nullptr);
  EXPECT_EQ(lp->count, 1);  // emptied in place
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtFirst), nullptr);
}

TEST_F(FigTaperEnds, BothEndsCopiesTwoSlotsAndCountsWhatWasThere) {
  Store(500000, kFigTaperAtSecond, 7);
  FigTaperRec out[2]{};
  // The fill pattern makes it visible that the second slot was written. The result counts the
  // records that were stored, here 1, yet two slots are copied, so the caller must provide room
  // for two.
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(DDM_FigTaper_1TaperDel(ctx, &line, kFigTaperAtFirst | kFigTaperAtSecond, out), 1);
  EXPECT_EQ(out[0].elementNo, 7);
  EXPECT_EQ(out[1].size, kFigTaperBytes);  // the unused slot, copied as it was
  EXPECT_EQ(line.taperPage, 0u);
}

// Removal returns 0 for an empty link and -1 for a link that names no page; the lookup answers
// null to the latter.
TEST_F(FigTaperEnds, EmptyLinksAndMissingPagesAreToldApart) {
  FigTaperRec out[2]{};
  EXPECT_EQ(DDM_FigTaper_1TaperDel(ctx, &line, kFigTaperAtFirst, out), 0);
  line.taperPage = 4242;  // names no page
  EXPECT_EQ(DDM_FigTaper_1TaperDel(ctx, &line, kFigTaperAtFirst, out), -1);
  EXPECT_EQ(DDM_FigTaper_GetTaperData(ctx, &line, kFigTaperAtFirst), nullptr);
}

}  // namespace
