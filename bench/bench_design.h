// An empty in-memory design with its system tables set up, opened for one
// benchmark and closed when it ends; the run's program folder is made first.
#pragma once
#include <cstdint>

#include "bench/bench_board.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/system_table.h"

namespace bench {

struct EmptyDesign {
  explicit EmptyDesign(uint32_t megabytes = 1024) {
    Folder();
    store = WPS_OpenInMemory(megabytes * 1048576u);
    ctx = DDM_Open(store);
    SYS_ModuleInit(ctx, 0);
  }
  ~EmptyDesign() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  EmptyDesign(const EmptyDesign&) = delete;
  EmptyDesign& operator=(const EmptyDesign&) = delete;

  WPSHandle store;
  DDMContext* ctx;
};

}  // namespace bench
