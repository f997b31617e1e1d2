// A design in a small store in memory, registered as the work store, with one
// design context open on it.
#pragma once
#include <gtest/gtest.h>

#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"

namespace tolva::test {

struct MemoryStore : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  uint32_t storeBytes = 32 * 1048576;  // set before SetUp for a larger design
  void SetUp() override {
    store = WPS_OpenInMemory(storeBytes);
    ctx = DDM_Open(store);
    ASSERT_NE(ctx, nullptr);
  }
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  DAMHandle* dam() { return DDM_GetDamHandle(ctx); }
  DAMPageNo No(const void* data) { return DAM_GetPageNo(dam(), data); }
};

}  // namespace tolva::test
