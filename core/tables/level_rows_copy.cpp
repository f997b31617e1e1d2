/*
 * Copies the level rows into a heap block of fixed size that the caller frees.
 */
#include "core/tables/level_rows_copy.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/tables/level_table_internal.h"

namespace {
constexpr int32_t kKeptRows = 1001;
}

void* TLV_KeepLevelRows(DDMContext* ctx, int32_t* count) {
  *count = 0;
  int32_t n = 0;
  const LevelRec* rows = ctx ? TLV_LevelRows(DDM_Open_LevelTable(ctx), &n) : nullptr;
  if (!rows) return nullptr;
  // Row 0 takes a slot too: n = 1200 becomes 1000, and 1001 rows fill the block.
  n = n < kKeptRows - 1 ? n : kKeptRows - 1;
  void* kept = MemAlloc(nullptr, size_t{kKeptRows} * kLevelRowBytes, "TLV_KeepLevelRows");
  if (!kept) return nullptr;
  std::memcpy(kept, rows, size_t(n + 1) * kLevelRowBytes);
  *count = n;
  return kept;
}
