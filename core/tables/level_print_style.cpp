// The print style of a level.
#include "core/tables/level_print_style.h"

#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"

int32_t TLV_TogglePrintDashed(DataPH* t, int16_t k) {
  int32_t last = 0;
  LevelRec* rows = t ? TLV_LevelRows(t, &last) : nullptr;
  if (!rows || k < 1 || k > last) return -1;
  // XOR flips bit 14 alone: 0x8000 becomes 0xC000, returned as a positive number, never confused
  // with -1.
  rows[k].dispSts ^= kLevDispPrintDashed;
  return rows[k].dispSts;
}
