/*
 * Checks what a design context owns and what it shares with other contexts on the same store.
 * Pages belong to the store and are seen by each context, while a context has its own cache of
 * page pointers, edit copies and owner window. Moving or deleting a page, or clearing the store,
 * through one context must reach the caches of the others. The last tests build net and level
 * pages by hand and run the verify pass over them.
 */
#include "core/db/store/design_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/table_page_list.h"
#include "core/db/store/record_bytes.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace {

using DesignContext = tolva::test::MemoryStore;
using tolva::test::MsgBoxScript;

TEST(DesignContextBasics, CloseOfNullGivesZeroAndANullStoreGivesNoContext) {
  EXPECT_EQ(DDM_Close(nullptr), 0);
  EXPECT_EQ(DDM_Open(nullptr), nullptr);
  EXPECT_EQ(DDM_ClearContext(nullptr), 0);
}

TEST_F(DesignContext, TwoContextsSeeTheSamePagesAndRecords) {
  DDMContext* other = DDM_Open(store);
  ASSERT_NE(other, nullptr);
  auto* a = static_cast<char*>(DAM_CreatePage(DDM_GetDamHandle(ctx), 3, 0x34020, 64));
  std::strcpy(a, "shared");
  // The page number is what both contexts can share; each looks it up through its own handle.
  DAMPageNo no = DDM_GetPageNo(ctx, a);
  EXPECT_STREQ(static_cast<char*>(DAM_GetPage(DDM_GetDamHandle(other), no)), "shared");
  EXPECT_EQ(DDM_Open_TablePageList(ctx), DDM_Open_TablePageList(other));
  DDM_Close(other);
}

TEST_F(DesignContext, CachedPagesFollowAPageAnotherContextResizes) {
  DDMContext* other = DDM_Open(store);
  TablePageList* mine = DDM_Open_TablePageList(ctx);
  DAMPageNo no = No(mine);
  DDM_Open_TablePageList(other);
  for (int i = 0; i < 33; ++i) {  // grows the list in the other context
    // Thirty-three entries outgrow the list's first page, so it is re-sized and moves. The first
    // context made none of these calls, yet its cached pointer must name the new place.
    DDM_TablePageList_Add(other, DAM_CreatePage(dam(), 0, 0x2040, 16));
  }
  void* now = DDM_GetCachedPage(ctx, kDdmTablePageList);
  EXPECT_NE(now, mine);
  EXPECT_EQ(now, DAM_GetPage(dam(), no));
  EXPECT_EQ(DDM_Open_TablePageList(ctx)->count, 33);
  // A deleted page leaves every cache; a cleared store empties them.
  DAM_DeletePage(dam(), no);
  EXPECT_EQ(DDM_GetCachedPage(ctx, kDdmTablePageList), nullptr);
  // The page is cached by one context and the clear comes from the other, which shows that
  // clearing reaches caches beyond the caller's own.
  DDM_Open_PCBInfData(other);
  DDM_ClearContext(ctx);
  EXPECT_EQ(DDM_GetCachedPage(other, kDdmPCBInfData), nullptr);
  DDM_Close(other);
}

TEST_F(DesignContext, HeaderHandlesAreRefreshedInTheirOwnForm) {
  void* page = DAM_CreatePage(dam(), 0, 0x2100, 64);
  // The last argument marks the entry as a header pointer. After a move it must again be given
  // back as a header, not as the data behind it.
  DDM_SetCachedPage(ctx, kDdmEnvironTable, DAM_GetPageHeader(page), true);
  void* moved = DAM_ReSizePage(dam(), page, 3984, nullptr);
  EXPECT_EQ(DDM_GetCachedPage(ctx, kDdmEnvironTable), DAM_GetPageHeader(moved));
}

TEST_F(DesignContext, OwnerWindowKeepsTheFirstInstance) {
  // The two values serve just as distinct handles to compare. The instance is set once the first
  // window is known and must not change with the second.
  auto* w1 = reinterpret_cast<plat::Hwnd>(0x10);
  auto* w2 = reinterpret_cast<plat::Hwnd>(0x20);
  EXPECT_EQ(DDM_GetOwnerWnd(ctx), nullptr);
  EXPECT_EQ(DDM_SetOwnerWnd(ctx, w1), w1);
  void* instance = ctx->ownerInstance;
  EXPECT_NE(instance, nullptr);
  DDM_SetOwnerWnd(ctx, w2);
  EXPECT_EQ(DDM_GetOwnerWnd(ctx), w2);
  EXPECT_EQ(ctx->ownerInstance, instance);
}

TEST_F(DesignContext, CloseFreesEditCopiesAndClearEmptiesTheStore) {
  // The context owns these heap blocks: clearing the design and closing the context both free
  // them.
  ctx->copies[kDdmCopyLevel] = MemAlloc(nullptr, 100, "t");
  ctx->copies[kDdmCopyHole] = MemAlloc(nullptr, 100, "t");
  void* page = DAM_CreatePage(dam(), 2, 0x24010, 8);
  DAMPageNo no = No(page);
  DDM_Open_PCBInfData(ctx);
  EXPECT_EQ(DDM_ClearContext(ctx), 1);
  EXPECT_EQ(ctx->copies[kDdmCopyLevel], nullptr);
  EXPECT_EQ(DDM_GetCachedPage(ctx, kDdmPCBInfData), nullptr);
  EXPECT_EQ(DAM_GetPage(dam(), no), nullptr);
  // Clearing removes the pages but leaves the context usable, with its handle still open.
  EXPECT_NE(DDM_GetDamHandle(ctx), nullptr);
  ctx->copies[kDdmCopyRule] = MemAlloc(nullptr, 100, "t");  // freed by the fixture's DDM_Close
}

TEST_F(DesignContext, CloseGivesBackTheHandleTheContextAndEveryCopy) {
  struct Case {
    int copies;
  } cases[] = {{0}, {2}};
  for (const Case& c : cases) {
    // Live heap blocks are counted around one open and close. Opening adds 2, each edit copy adds
    // 1, and closing must bring the count back to where it began.
    long before = MemTestLiveBlocks();
    DDMContext* other = DDM_Open(store);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(MemTestLiveBlocks() - before, 2) << "the context and its handle";
    for (int i = 0; i < c.copies; ++i) other->copies[i] = MemAlloc(nullptr, 64, "t");
    EXPECT_EQ(DDM_Close(other), 1);
    EXPECT_EQ(MemTestLiveBlocks(), before) << c.copies << " copies";
  }
}

TEST_F(DesignContext, OpenWithoutMemoryGivesNull) {
  MsgBoxScript::Expect("メモリ(Heap)の確保に失敗しました．");
  // With 0 the very next allocation fails. The -1 switches this off again before other code needs
  // memory.
  MemTestFailAfter(0);
  EXPECT_EQ(DDM_Open(store), nullptr);
  MemTestFailAfter(-1);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "DDM Open");
}

TEST_F(DesignContext, FlushAndCopyGoToTheWorkFile) {
  EXPECT_EQ(DDM_FlushFileBuffers(ctx), 1);
  EXPECT_EQ(DDM_CopyWorkFile(ctx, nullptr, "backup.wps"), 0);  // a store in memory has no file
}

// A net page listing one signal-string page with three strings.
struct Verify : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  void* strings = nullptr;
  void BuildSignals() {
    void* net = DAM_CreatePage(dam(), 10, 0x3030, 120 + 4 * 64);
    // The listed page numbers start at offset 120, 4 bytes each, with room for 64; the 2 at offset
    // 110 is how many are in use.
    RecPut<int32_t>(net, 106, 64);
    // Strings start at offset 16 and take 54 + 26 bytes per point: 80, 80 and 132 for 1, 1 and 3
    // points. The last 4 bytes are the end mark, so the strings lie at 16, 96 and 176.
    strings = DAM_CreatePage(dam(), 10, 0xA5030, 16 + 80 + 80 + 132 + 4);
    RecPut<int32_t>(net, 110, 2);
    RecPut<DAMPageNo>(net, 120, No(strings));
    RecPut<DAMPageNo>(net, 124, MakeDAMPageNo(10, 999));  // a stale number: skipped
    int32_t points[] = {1, 1, 3};
    int32_t at = 16;
    for (int i = 0; i < 3; ++i) {
      auto len = static_cast<int16_t>(54 + 26 * points[i]);
      RecPut<int16_t>(strings, at, len);
      RecPut<uint16_t>(strings, at + 2, 5);
      RecPut<int32_t>(strings, at + 46, points[i]);
      RecPut<int32_t>(strings, at + 50, 100 + i);
      at += len;
    }
    // The end mark has the form of a record, length first and then 0xFFFF, but is not part of the
    // count of 3.
    RecPut<int16_t>(strings, at, 4);
    RecPut<uint16_t>(strings, at + 2, 0xFFFF);
    DAM_SetCount(dam(), strings, 3);
    DDM_PCBInf_AddNetPage(ctx, net);
  }
};

TEST_F(Verify, MarksOnePointStringsAndReportsEachStringOnce) {
  BuildSignals();
  // Reports left from earlier are taken out first, so that the next call returns only those of
  // this verify.
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_DataVerify(ctx), 1);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reports[i].operation, 2);
    EXPECT_EQ(reports[i].dataCode, 0xA5030u);
    EXPECT_EQ(reports[i].elementNo, 100 + i);
  }
  // A report carries the whole string record, so its size grows with the points: 80 bytes for one
  // point, 132 for three.
  EXPECT_EQ(reports[0].payload.size(), 54u + 26);
  EXPECT_EQ(reports[2].payload.size(), 54u + 26 * 3);
  // The mark is bit 0 of the word 4 bytes into a string. Both strings of one point get it, the
  // string of three does not.
  EXPECT_EQ(RecGet<uint32_t>(strings, 16 + 4) & 1, 1u);
  EXPECT_EQ(RecGet<uint32_t>(strings, 16 + 80 + 4) & 1, 1u);
  EXPECT_EQ(RecGet<uint32_t>(strings, 16 + 80 + 80 + 4) & 1, 0u);
}

TEST_F(Verify, GivesLevelListedPagesTheirLevelAsKeyOne) {
  void* plane = DAM_CreatePage(dam(), 4, 0x44030, 40);
  void* other = DAM_CreatePage(dam(), 6, 0x64090, 40);
  // Both pages are listed on level -3. The plane page takes the level as its key 1, while the page
  // of code 6 keeps 0.
  DDM_AddPageToLevelPage(ctx, plane, -3);
  DDM_AddPageToLevelPage(ctx, other, -3);
  EXPECT_EQ(DDM_DataVerify(ctx), 1);
  EXPECT_EQ(DAM_GetKey(dam(), plane, 1), -3);
  EXPECT_EQ(DAM_GetKey(dam(), other, 1), 0);
}

}  // namespace
