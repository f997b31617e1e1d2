// A small design in memory that is the session's design, holding a fresh
// grid object: for tests of editor code that finds the grid through the
// session (the bars, the view's menu and commands, the origin move).
#pragma once
#include <gtest/gtest.h>

#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/system_table.h"

namespace tolva::test {

struct SessionGrid {
  WPSHandle store = WPS_OpenInMemory(4u << 20);
  DDMContext* ctx = DDM_Open(store);
  GrdObject* grid = ctx && SYS_ModuleInit(ctx, 0) ? SYS_GetGridBlock(ctx) : nullptr;
  SessionGrid() { EXPECT_NE(grid, nullptr); }
  ~SessionGrid() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  SessionGrid(const SessionGrid&) = delete;
  SessionGrid& operator=(const SessionGrid&) = delete;
};

}  // namespace tolva::test
