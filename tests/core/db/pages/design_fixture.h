// A design in a small store in memory, with a context open on it, for the
// page tests.
#pragma once
#include <cstring>

#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace tolva::test {

struct DesignFixture : MemoryStore {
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
