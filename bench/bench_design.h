// In-memory designs opened for one benchmark and closed when it ends (empty
// with the system tables, or initialised as a new design); the run's program
// folder is made first.
#pragma once
#include <cstdint>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/system_table.h"

namespace bench {

// A design store in memory with one context on it, closed at the end.
struct MemoryDesign {
  explicit MemoryDesign(uint32_t megabytes) {
    Folder();
    store = WPS_OpenInMemory(megabytes * 1048576u);
    ctx = DDM_Open(store);
  }
  ~MemoryDesign() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  MemoryDesign(const MemoryDesign&) = delete;
  MemoryDesign& operator=(const MemoryDesign&) = delete;

  WPSHandle store;
  DDMContext* ctx;
};

// Only the system tables set up.
struct EmptyDesign : MemoryDesign {
  explicit EmptyDesign(uint32_t megabytes = 1024) : MemoryDesign(megabytes) { SYS_ModuleInit(ctx, 0); }
};

// A new design, every table made as a new design has it.
struct InitialisedDesign : MemoryDesign {
  explicit InitialisedDesign(uint32_t megabytes = 1024) : MemoryDesign(megabytes) { DDM_Initialize(ctx, nullptr); }
};

}  // namespace bench
