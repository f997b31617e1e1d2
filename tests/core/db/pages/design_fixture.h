// A design in a small store in memory, with a context open on it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "tests/support/test_env.h"

namespace tolva::test {

struct DesignFixture : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  void SetUp() override {
    store = WPS_OpenInMemory(4 * 1048576);
    ctx = DDM_Open(store);
    ASSERT_NE(ctx, nullptr);
  }
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // A second context on the same store: what a later call of another module sees.
  DDMContext* Reopen() {
    DDM_Close(ctx);
    ctx = DDM_Open(store);
    return ctx;
  }
  template <typename T>
  static T At(const void* base, size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const char*>(base) + offset, sizeof v);
    return v;
  }
};

}  // namespace tolva::test
