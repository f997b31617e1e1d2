/*
 * Checks pointers that have to keep up with a page while it is re-sized, deleted or cleared away.
 * A follower is registered under a key and is called with the new data pointer after a move, and
 * with null when the page goes, after which it is dropped. PagePointer does the same for a page
 * header, and the module getters must give null once their design is cleared. The global variables
 * record what the follower was told last and how often.
 */
#include "core/db/store/page_followers.h"

#include <gtest/gtest.h>

#include "core/base/geometry/angle_lock_settings.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "tests/core/db/store/memory_store.h"

namespace {

void* g_followed = nullptr;
int g_calls = 0;
// Just the address matters, as the name of the registration; the value is not read.
int g_key;
void Follower(void*, void* d) {
  g_followed = d;
  ++g_calls;
}

struct PageFollowers : tolva::test::MemoryStore {
  void* page = nullptr;
  void SetUp() override {
    MemoryStore::SetUp();
    page = DAM_CreatePage(dam(), 2, 0x24010, 64);
    // Starting from the page itself lets a test tell "not called" from "called with null".
    g_followed = page;
    g_calls = 0;
    DAM_FollowPage(&g_key, Follower, page);
  }
  void TearDown() override {
    // Registering null under the same key takes the follower off, so closing the store does not
    // call it.
    DAM_FollowPage(&g_key, nullptr, nullptr);
    MemoryStore::TearDown();
  }
};

TEST_F(PageFollowers, FollowAResizeAndDropWhenThePageGoes) {
  // The page was made with 64 bytes, so this size cannot fit its block and the page has to move.
  void* moved = DAM_ReSizePage(dam(), page, 100000, nullptr);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(g_followed, moved);
  DAM_DeletePage(dam(), No(moved));
  EXPECT_EQ(g_followed, nullptr);
  int calls = g_calls;
  DAM_Clear(dam());
  EXPECT_EQ(g_calls, calls) << "a dropped follower is not called again";
}

TEST_F(PageFollowers, ClearingOrClosingTheStoreDropsTheFollower) {
  DAM_Clear(dam());
  EXPECT_EQ(g_followed, nullptr);
  // The clear has already set this to null and dropped the follower. It is given a value again so
  // that the null from closing can be seen.
  g_followed = page;
  DAM_FollowPage(&g_key, Follower, DAM_CreatePage(dam(), 2, 0x24010, 64));
  DDM_Close(ctx);
  // Cleared because TearDown closes both again and must not do so with dead handles.
  ctx = nullptr;
  WPS_Close(store);
  store = nullptr;
  EXPECT_EQ(g_followed, nullptr);
}

TEST_F(PageFollowers, AFlushAtTheEndOfACommandMovesNoPageAndKeepsTheFollower) {
  EXPECT_EQ(DDM_FlushFileBuffers(ctx), 1);
  EXPECT_EQ(g_followed, page);
  EXPECT_EQ(g_calls, 0);
}

TEST_F(PageFollowers, APagePointerFollowsItsHeaderInItsOwnStoreOnly) {
  PagePointer ptr;
  ptr.Set(DAM_GetPageHeader(page));
  void* moved = DAM_ReSizePage(dam(), page, 100000, nullptr);
  EXPECT_EQ(ptr.Get(), DAM_GetPageHeader(moved));
  WPSHandle other = WPS_OpenInMemory(1 << 20);
  DAMHandle* h = DAM_Open(other, nullptr);
  // The pointer has to tell the stores apart: clearing this second one must not reset it.
  DAM_Clear(h);
  EXPECT_EQ(ptr.Get(), DAM_GetPageHeader(moved)) << "clearing another store leaves it";
  DAM_Close(h);
  WPS_Close(other);
  DAM_Clear(dam());
  EXPECT_EQ(ptr.Get(), nullptr);
}

TEST_F(PageFollowers, ModulePointersNeverOutliveTheirDesign) {
  ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
  // The value is written into the open design and read back through AngleLockMode, which shows
  // that the getter reads the design and not a copy of its own.
  ENV_SetLock(ENV_Of(ctx), 2);
  EXPECT_EQ(AngleLockMode(), 2) << "the lock mode comes from the open design";
  EXPECT_NE(SYS_GetGridBlock(ctx), nullptr);
  EXPECT_NE(TLV_Get_TlvClass(), nullptr);
  DAM_Clear(dam());
  EXPECT_EQ(ENV_Of(ctx), nullptr);
  EXPECT_EQ(SYS_GetGridBlock(ctx), nullptr);
  EXPECT_EQ(TLV_Get_TlvClass(), nullptr);
  EXPECT_EQ(AngleLockMode(), 0) << "without a design the fallback answers";
}

}  // namespace
