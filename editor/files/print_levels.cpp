// The level list of the print dialog.
#include "editor/files/print_levels.h"

#include <cstdio>
#include <cstring>

#include "core/tables/level_print_style.h"
#include "core/tables/level_table.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

constexpr uint16_t kLevelNotListed = 0x8000;

// Copies the level's values out of the table. The name is read for at most 32 bytes, so one that
// fills its field needs no NUL.
PrintLevelRow RowOf(DataPH* t, int16_t k) {
  const char* name = TLV_Get_LevelName(t, k);
  return PrintLevelRow{k, (TLV_Get_DispSts(t, k) & kLevDispPrintDashed) != 0, TLV_GetSwapLevel(t, k),
                       TLV_Get_Layer(t, k), name ? std::string(name, strnlen(name, 32)) : std::string()};
}

}  // namespace

// Empty without a context or a level table.
std::vector<PrintLevelRow> PrintLevelRows(DDMContext* ctx) {
  std::vector<PrintLevelRow> rows;
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!t) return rows;
  // The counter is wider than int16_t so that it can step past INT16_MAX and end the loop instead
  // of wrapping.
  for (int32_t k = 1, n = TLV_Get_Level_DispNum(t); k <= n && k <= INT16_MAX; ++k)
    if (!(TLV_Get_DispSts(t, int16_t(k)) & kLevelNotListed)) rows.push_back(RowOf(t, int16_t(k)));
  return rows;
}

std::string PrintLevelRowText(const PrintLevelRow& row) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%5d%5d%5d ", row.level, row.swap, row.layer);
  return std::string(EDT_LoadString(row.dashed ? EDS_PRINT_DASHED : EDS_PRINT_SOLID)) + " " + numbers +
         plat::FromSjis(row.name);
}

// The new row is read back from the table, not worked out from the old one. When the table is
// absent or refuses, the row comes back unchanged.
PrintLevelRow PrintLevelToggle(DDMContext* ctx, const PrintLevelRow& row) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!t || TLV_TogglePrintDashed(t, row.level) < 0) return row;
  return RowOf(t, row.level);
}
