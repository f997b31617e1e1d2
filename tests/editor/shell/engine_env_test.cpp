/*
 * Checks that the engine's environment calls act on the open design. A flush gives back the memory
 * it takes, the coordinate switches are written to and read from the design's environment table,
 * and two threads may set them at once. Each test opens an in-memory store first, and those that
 * open a context on it close the context before the store.
 */
#include "editor/shell/engine_env.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/base/heap/heap_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"

namespace {

TEST(EngineEnv, FlushOpensAndClosesAContextOnTheWorkStore) {
  WPSHandle store = WPS_OpenInMemory(4u << 20);
  ASSERT_NE(store, nullptr);
  ENGENV_SetWorkStore(store);
  // The baseline follows the opening of the store, so only blocks taken by the flush can change
  // it.
  long before = MemTestLiveBlocks();
  ENGENV_FlushDesign();
  EXPECT_EQ(MemTestLiveBlocks(), before) << "the context and its handle are given back";
  ENGENV_SetWorkStore(nullptr);
  ENGENV_FlushDesign();  // no store: nothing to flush
  WPS_Close(store);
}

}  // namespace

namespace {

TEST(EngineEnv, InputSwitchesAreTheOpenDesignsEnvironmentFields) {
  WPSHandle store = WPS_OpenInMemory(4u << 20);
  DDMContext* ctx = DDM_Open(store);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  EnvironTable* env = ENV_Of(ctx);
  ENGENV_SetAbsZahyou(1);
  ENGENV_SetRelZahyou(1);
  ENGENV_SetAssInZahyou(nullptr, 1);
  EXPECT_EQ(ENV_GetAbsZahyou(env), 1);
  EXPECT_EQ(ENV_GetRelZahyou(env), 1);
  EXPECT_EQ(ENV_GetAssInZahyou(env), 1);
  ENV_SetRelZahyou(env, 0);
  EXPECT_EQ(ENGENV_GetRelZahyou(), 0) << "the engine reads what the panels wrote into the design";
  DDM_Close(ctx);
  WPS_Close(store);
  // Closing the context removes the session's table. The 1 that was written into the design goes
  // with it, and the engine answers 0.
  EXPECT_EQ(ENV_Of(DDM_SessionContext()), nullptr);
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0) << "without a design the kept value answers";
}

}  // namespace

namespace {

// A command's end clears the coordinate modes on the command thread while the
// menus and the point input set them on the UI thread (ThreadSanitizer sees
// any unguarded access here).
TEST(EngineEnv, CoordinateModesTakeWritesFromTwoThreads) {
  WPSHandle store = WPS_OpenInMemory(4u << 20);
  DDMContext* ctx = DDM_Open(store);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  constexpr int kRounds = 2000;
  std::thread command([] {
    for (int i = 0; i < kRounds; ++i) {
      ENGENV_SetAbsZahyou(0);
      // Reading inside the write mixes both directions of access on this thread while the other
      // one sets the switches to 1.
      ENGENV_SetRelZahyou(ENGENV_GetAbsZahyou());
    }
  });
  int seen = 0;
  for (int i = 0; i < kRounds; ++i) {
    ENGENV_SetAbsZahyou(1);
    ENGENV_SetRelZahyou(1);
    seen |= ENGENV_GetAbsZahyou() | ENGENV_GetRelZahyou();
  }
  command.join();
  EXPECT_EQ(seen & ~1, 0) << "only whole switch values are ever read";
  // The other writer has been joined, so this write is the last one and the value read next is
  // certain.
  ENGENV_SetAbsZahyou(1);
  EXPECT_EQ(ENV_GetAbsZahyou(ENV_Of(DDM_SessionContext())), 1);
  DDM_Close(ctx);
  WPS_Close(store);
}

}  // namespace
