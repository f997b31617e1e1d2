/*
 * Checks how lists of page numbers hang together on in-memory pages: a root holds numbers of level
 * pages, a level page holds numbers of figure pages, and figure pages hold 60-byte records copied
 * from a line list. Each test registers pages or entries through a context, then reads the result
 * back by page number and byte offset. Growing a list can move its page in memory while the number
 * stays the same, so tests that force growth fetch the page again before looking at it.
 */
#include "core/db/store/root_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/figures/line_list.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/record_bytes.h"
#include "tests/core/db/store/memory_store.h"
#include "core/db/figures/figure_slots.h"

namespace {

using RootPages = tolva::test::MemoryStore;

// A line list of 62-byte entries.
struct LineList {
  std::vector<DDMLRec> recs;
  std::vector<char> bytes;
  // The figure record of a new entry, for filling by offset.
  void* Add(int16_t level, int16_t kind) {
    // The vector may reallocate here, so a pointer returned by an earlier Add is dead after the
    // next one. Fill each record before adding another.
    recs.push_back(DDMLRec{});
    recs.back().level = level;
    recs.back().fig.kind = kind;
    return &recs.back().fig;
  }
  DDMLHead* data() {
    // Rebuilt from recs on every call, so an earlier result of data() is no longer valid, and
    // whatever a callee writes to the buffer never reaches recs.
    bytes.assign(sizeof(DDMLHead) + recs.size() * sizeof(DDMLRec), 0);
    auto* head = reinterpret_cast<DDMLHead*>(bytes.data());
    head->capacity = head->count = int32_t(recs.size());
    std::memcpy(DDML_Records(head), recs.data(), recs.size() * sizeof(DDMLRec));
    return head;
  }
};

TEST_F(RootPages, NewRootHasItsListsAndIsFoundAgain) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  ASSERT_NE(root, nullptr);
  // Three lists of 64 four-byte page numbers make the 4 * 192, and the fourth list has 8 entries
  // of 24 bytes: 112 + 644 + 768 + 192 = 1716 bytes.
  EXPECT_EQ(DAM_GetPageSize(dam(), root), 112u + 644 + 4 * 192 + 24 * 8);
  EXPECT_EQ(root->lists[0].capacity, 64);
  EXPECT_EQ(root->lists[3].capacity, 8);
  EXPECT_EQ(DAM_GetDamCode(No(root)), 10u);
  DDMContext* other = DDM_Open(store);
  EXPECT_EQ(DDM_Open_PCBInfData(other), root);  // two contexts see the same page
  DDM_Close(other);
  SLIBInfData* lib = DDM_Open_SLIBInfData(ctx);
  EXPECT_EQ(DAM_GetPageSize(dam(), lib), 112u + 628 + 4 * 128);
  EXPECT_EQ(RecGet<int32_t>(DDM_Open_Code12Root(ctx), 392), 100);
  EXPECT_EQ(RecGet<int32_t>(DDM_Open_Code13Root(ctx), 612), 500);
  EXPECT_EQ(DAM_GetPageSize(dam(), DDM_Open_Code13Root(ctx)), 112u + 2620);
}

TEST_F(RootPages, The65thPlacedPartDoublesListOneAndKeepsTheOthers) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  DAMPageNo rootNo = No(root);
  // These two entries sit in the lists behind the one that will grow, so a growth that failed to
  // shift them would show.
  void* net = DAM_CreatePage(dam(), 10, 0x3030, 16);
  void* level = DAM_CreatePage(dam(), 10, 0x3040, 326);
  ASSERT_EQ(DDM_PCBInf_AddNetPage(ctx, net), 1);
  ASSERT_EQ(DDM_PCBInf_AddLevelPage(ctx, level), 1);
  std::memset(reinterpret_cast<char*>(root + 1) + 4 * 192, 0x5A, 24);  // list 4 entry 0, kept as it is
  root->lists[3].count = 1;
  std::vector<DAMPageNo> parts;
  for (int i = 0; i < 65; ++i) {
    void* p = DAM_CreatePage(dam(), 10, 0x3000, 16);
    parts.push_back(No(p));
    // The return value is the list's new count: 64 calls fill the list and the 65th has to enlarge
    // it.
    ASSERT_EQ(DDM_PCBInf_AddSymPage(ctx, p), i + 1);
  }
  // The growth may have moved the root, so the pointer from the start of the test must not be used
  // past this point.
  root = DDM_Open_PCBInfData(ctx);
  EXPECT_EQ(No(root), rootNo);
  EXPECT_EQ(DAM_GetPage(dam(), rootNo), root);
  EXPECT_EQ(root->lists[0].capacity, 128);
  EXPECT_EQ(root->lists[1].capacity, 64);
  for (int i = 0; i < 65; ++i) EXPECT_EQ(DDM_PCBInf_GetEntry(root, 0, i), parts[i]) << i;
  EXPECT_EQ(DDM_PCBInf_GetEntry(root, 1, 0), No(net));
  EXPECT_EQ(DDM_PCBInf_GetEntry(root, 2, 0), No(level));
  // List 4 began at byte 4 * 192 = 768 and now begins at 4 * 256 = 1024. Checking byte 23, the
  // last of the entry, shows the tail was carried over too.
  EXPECT_EQ(static_cast<unsigned char>(reinterpret_cast<char*>(root + 1)[4 * (128 + 64 + 64) + 23]), 0x5A);
  EXPECT_EQ(DDM_PCBInf_AddSymPage(ctx, nullptr), 0);
}

TEST_F(RootPages, ShapeLibraryListsGrowAndReturnTheMovedRoot) {
  SLIBInfData* lib = DDM_Open_SLIBInfData(ctx);
  void* sym = DAM_CreatePage(dam(), 11, 0x3010, 8);
  ASSERT_EQ(DDM_SLIBInfData_AddSymbolPage(ctx, sym), lib);
  SLIBInfData* now = lib;
  // Each call returns the root's current address, so the last one is the one to read.
  for (int i = 0; i < 65; ++i) now = DDM_SLIBInfData_AddShapePage(ctx, DAM_CreatePage(dam(), 5, 0x54040, 8));
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->lists[0].capacity, 128);
  EXPECT_EQ(now->lists[0].count, 65);
  EXPECT_EQ(RecGet<DAMPageNo>(now + 1, 4 * 128), No(sym));  // the symbol list moved behind the grown one
  EXPECT_EQ(DDM_SLIBInfData_AddShapePage(ctx, nullptr), nullptr);
}

TEST_F(RootPages, RootWhoseListsDoNotFitItsPageRegistersNothing) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  root->lists[0].count = 70;  // beyond its capacity, as a damaged file may have it
  EXPECT_EQ(DDM_PCBInf_AddSymPage(ctx, DAM_CreatePage(dam(), 10, 0x3000, 8)), 0);
  // Put back in range, so that the next refusal can only come from the capacity.
  root->lists[0].count = 0;
  root->lists[2].capacity = 100000;  // lists larger than the page
  EXPECT_EQ(DDM_PCBInf_AddSymPage(ctx, DAM_CreatePage(dam(), 10, 0x3000, 8)), 0);
  // Index 5000 is below the claimed capacity, but it lies past the count and, at 20000 bytes into
  // the list, past the end of the page.
  EXPECT_EQ(DDM_PCBInf_GetEntry(root, 2, 5000), 0u);
}

TEST_F(RootPages, LevelsOneTwoOneGiveTwoLevelPages) {
  void* a = DAM_CreatePage(dam(), 2, 0x24010, 8);
  void* b = DAM_CreatePage(dam(), 2, 0x24010, 8);
  void* c = DAM_CreatePage(dam(), 2, 0x24010, 8);
  EXPECT_EQ(DDM_AddPageToLevelPage(ctx, a, 1), 1);
  EXPECT_EQ(DDM_AddPageToLevelPage(ctx, b, 2), 1);
  // The result is the count within that level's page, not the number of level pages: a and c share
  // level 1, b is alone on level 2.
  EXPECT_EQ(DDM_AddPageToLevelPage(ctx, c, 1), 2);
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  ASSERT_EQ(root->lists[2].count, 2);
  auto* one = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(root, 2, 0)));
  // The unary plus passes EXPECT_EQ a copied value instead of a reference to the field itself.
  EXPECT_EQ(+one->level, 1);
  EXPECT_EQ(DAM_GetPageSize(dam(), one), 112u + 326);
  EXPECT_EQ(DDM_LevelPage_GetEntry(one, 0), No(a));
  EXPECT_EQ(DDM_LevelPage_GetEntry(one, 1), No(c));
  EXPECT_EQ(DDM_RemovePageFromLevelPage(ctx, c), 1);
  // Removal zeroes the slot and leaves the count alone, so the entries behind it keep their index
  // and readers must expect zeros.
  EXPECT_EQ(DDM_LevelPage_GetEntry(one, 1), 0u);
  EXPECT_EQ(+one->count, 2);
  EXPECT_EQ(DDM_RemovePageFromLevelPage(ctx, c), 0);
  // Levels compare as 16-bit numbers.
  EXPECT_EQ(DDM_AddPageToLevelPage(ctx, c, 65536 + 2), 2);
}

TEST_F(RootPages, FullLevelPageDoublesAndKeepsItsNumber) {
  void* first = DAM_CreatePage(dam(), 3, 0x34020, 8);
  DDM_AddPageToLevelPage(ctx, first, 7);
  LevelPage* lp = DDM_FindLevelPage(ctx, 7, false);
  DAMPageNo no = No(lp);
  for (int i = 1; i < 65; ++i) DDM_AddPageToLevelPage(ctx, DAM_CreatePage(dam(), 3, 0x34020, 8), 7);
  // Looked up again because the doubling may have moved the page. The number saved before the loop
  // is what must survive.
  lp = DDM_FindLevelPage(ctx, 7, false);
  EXPECT_EQ(No(lp), no);
  EXPECT_EQ(+lp->capacity, 128);
  EXPECT_EQ(+lp->count, 65);
  EXPECT_EQ(DAM_GetPageSize(dam(), lp), 112u + 120 + 4 * 128);
  EXPECT_EQ(DDM_LevelPage_GetEntry(lp, 0), No(first));
}

TEST_F(RootPages, The501stFigureLineOfALevelStartsASecondPage) {
  LineList list;
  for (int i = 0; i < 501; ++i) {
    void* rec = list.Add(3, 1297);
    // Offset 22 carries the entry's index, which later tells which record landed on which page.
    RecPut<int32_t>(rec, 22, i);
  }
  EXPECT_EQ(DDM_RegistQNFigList(ctx, list.data()), 1);
  LevelPage* lp = DDM_FindLevelPage(ctx, 3, false);
  ASSERT_EQ(+lp->count, 2);
  void* first = DAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, 0));
  void* second = DAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, 1));
  EXPECT_EQ(DAM_GetCount(dam(), first), 500);
  EXPECT_EQ(DAM_GetMax(dam(), first), 500);
  // 500 records of 60 bytes.
  EXPECT_EQ(DAM_GetPageSize(dam(), first), 112u + 30000);
  EXPECT_EQ(DAM_GetKey(dam(), first, 1), 3);
  EXPECT_EQ(DAM_GetCount(dam(), second), 1);
  // Entries 0 to 499 filled the first page, so index 500 is the first record of the second.
  EXPECT_EQ(RecGet<int32_t>(second, 22), 500);
  // A deleted record of the first page is not reused: only the newest page is examined.
  RecPut<uint32_t>(first, 60 * 10, 0x80000000u);
  LineList more;
  RecPut<int32_t>(more.Add(3, 1297), 22, 1000);
  DDM_RegistQNFigList(ctx, more.data());
  EXPECT_EQ(DAM_GetCount(dam(), second), 2);
  EXPECT_EQ(RecGet<int32_t>(second, 60 + 22), 1000);
  // A deleted record of the newest page is, and the count stays.
  RecPut<uint32_t>(second, 0, 0x80000000u);
  RecPut<int32_t>(second, 56, 77);  // element number of the slot: kept
  LineList again;
  RecPut<int32_t>(again.Add(3, 1297), 22, 2000);
  DDM_RegistQNFigList(ctx, again.data());
  EXPECT_EQ(DAM_GetCount(dam(), second), 2);
  EXPECT_EQ(RecGet<int32_t>(second, 22), 2000);
  EXPECT_EQ(RecGet<int32_t>(second, 56), 77);
}

TEST_F(RootPages, RecordsAreFilledAsTheirKindsSay) {
  LineList list;
  void* line = list.Add(1, 1297);
  RecPut<uint32_t>(line, 0, 0x40000000u);
  RecPut<int32_t>(line, 6, 9);
  RecPut<int32_t>(line, 22, 100);
  RecPut<int32_t>(line, 26, 200);
  RecPut<int32_t>(line, 30, 103);
  RecPut<int32_t>(line, 34, 204);
  RecPut<int32_t>(line, 38, 5);
  RecPut<int32_t>(line, 42, 6);
  RecPut<int16_t>(line, 46, 7);
  RecPut<uint32_t>(line, 48, 0xABCD);
  void* arc = list.Add(1, 1313);
  RecPut<int32_t>(arc, 10, 50);
  RecPut<int32_t>(arc, 14, -10);
  RecPut<int32_t>(arc, 18, -20);
  list.Add(1, 1234);  // other kinds are skipped
  void* via = list.Add(4, 1328);
  // All 14 bytes from 24 to 37 are filled without a terminator, so the stored record must cut the
  // name to make room for one.
  std::memcpy(static_cast<char*>(via) + 24, "ABCDEFGHIJKLMN", 14);
  RecPut<int32_t>(via, 38, 12);  // replaced by its via row's: none without a via table
  RecPut<int32_t>(via, 14, 1000);
  DDM_RegistQNFigList(ctx, list.data());

  LevelPage* one = DDM_FindLevelPage(ctx, 1, false);
  void* page = DAM_GetPage(dam(), DDM_LevelPage_GetEntry(one, 0));
  // Three entries had level 1, but the skipped kind leaves no gap, so the arc is record 1 at
  // offset 60.
  ASSERT_EQ(DAM_GetCount(dam(), page), 2);
  EXPECT_EQ(RecGet<uint32_t>(page, 0), 0x40000000u);
  EXPECT_EQ(RecGet<int16_t>(page, 4), 1297);
  EXPECT_EQ(RecGet<int32_t>(page, 6), 9);
  // Computed, since the entry left offsets 10, 14 and 18 at zero: from (100, 200) to (103, 204)
  // the differences are 3 and 4, and the length is 5.
  EXPECT_EQ(RecGet<int32_t>(page, 10), 5);  // 3-4-5 triangle
  EXPECT_EQ(RecGet<int32_t>(page, 14), 3);
  EXPECT_EQ(RecGet<int32_t>(page, 18), 4);
  EXPECT_EQ(RecGet<int32_t>(page, 38), 5);
  EXPECT_EQ(RecGet<int32_t>(page, 42), 6);
  EXPECT_EQ(RecGet<int16_t>(page, 46), 7);
  EXPECT_EQ(RecGet<uint32_t>(page, 48), 0xABCDu);  // the page link comes from the entry
  EXPECT_EQ(RecGet<int16_t>(page, 60 + 4), 1313);
  // For an arc these offsets are copied from the entry, not computed from end points as for a
  // line.
  EXPECT_EQ(RecGet<int32_t>(page, 60 + 10), 50);
  EXPECT_EQ(RecGet<int32_t>(page, 60 + 14), -10);

  // The via went to level 0, whatever the entry's level.
  EXPECT_EQ(DDM_FindLevelPage(ctx, 4, false), nullptr);
  LevelPage* zero = DDM_FindLevelPage(ctx, 0, false);
  ASSERT_NE(zero, nullptr);
  void* vias = DAM_GetPage(dam(), DDM_LevelPage_GetEntry(zero, 0));
  EXPECT_EQ(DAM_GetPageCode(vias), 0x14000u);
  EXPECT_EQ(DAM_GetDamCode(No(vias)), 1u);
  EXPECT_EQ(RecGet<int16_t>(vias, 4), 1328);
  EXPECT_EQ(RecGet<int32_t>(vias, 14), 1000);
  EXPECT_EQ(RecGet<int32_t>(vias, 38), 0);
  EXPECT_STREQ(static_cast<char*>(vias) + 24, "ABCDEFGHIJKLM");  // 13 characters stay
}

TEST_F(RootPages, ViaNameOfTwentyCharactersKeepsThirteen) {
  char rec[60];
  // A non-zero fill makes every byte the call leaves alone recognisable afterwards.
  std::memset(rec, 0x77, sizeof rec);
  PDL_SetQNViaRec(ctx, 0, 1, 10, 20, "ABCDEFGHIJKLMNOPQRST", 3, 4, 5, rec);
  EXPECT_STREQ(rec + 24, "ABCDEFGHIJKLM");
  // Offset 24 plus 13 characters puts the terminator at 37, just before the field at 38.
  EXPECT_EQ(rec[37], 0);
  EXPECT_EQ(RecGet<int32_t>(rec, 10), 0x77777777);  // offset 10 is not touched
  EXPECT_EQ(RecGet<int32_t>(rec, 52), 0x77777777);  // nor the work word
  PDL_SetQNViaRec(ctx, 0, 1, 10, 20, nullptr, 3, 4, 5, rec);
  // A null name is stored as an empty string, replacing the name from the first call.
  EXPECT_EQ(rec[24], 0);
}

}  // namespace
