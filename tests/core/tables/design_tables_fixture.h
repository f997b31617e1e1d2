// A design in a memory store with its system table, ready for the table
// modules: tests may change a table maximum before initialising a module.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/tables/system_table.h"
#include "tests/core/db/store/memory_store.h"

namespace tolva::test {

struct DesignTables : MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
  }
  SystemTable* sys() { return DDM_Open_SystemTable(ctx); }
  // The bytes of the page data behind a handle given as data.
  static uint32_t DataBytes(const void* data) { return DAM_GetPageHeader(data)->pageSize - kDataPHBytes; }
};

}  // namespace tolva::test
