#include "editor/shell/engine_env.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"
#include "core/db/store/work_file_internal.h"

namespace {

TEST(EngineEnv, FlushOpensAndClosesAContextOnTheWorkStore) {
  WPSHandle store = WPS_OpenInMemory(4u << 20);
  ASSERT_NE(store, nullptr);
  ENGENV_SetWorkStore(store);
  long before = MemTestLiveBlocks();
  ENGENV_FlushDesign();
  EXPECT_EQ(MemTestLiveBlocks(), before) << "the context and its handle are given back";
  ENGENV_SetWorkStore(nullptr);
  ENGENV_FlushDesign();  // no store: nothing to flush
  WPS_Close(store);
}

}  // namespace
