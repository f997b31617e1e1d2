// Fields of design-table rows.
#include "editor/shell/table_fields.h"

#include <cstring>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/main_ops.h"

int16_t LevRec_GetNo(DataPH* table, int32_t n) {
  int16_t number = 0;
  const auto* row = static_cast<const unsigned char*>(DAM_GetPageData(table)) + kLevelRowsOffset + static_cast<int64_t>(n) * kLevelRowBytes;
  std::memcpy(&number, row + offsetof(LevelRec, number), sizeof number);
  return number;
}

int TextLine_AptIsShape1(void* table, int32_t n) {
  const int32_t apt = TTL_Get_AptNo(table, n);
  if (apt <= 0) return 0;
  const TszTblRec* rec = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), apt);
  return rec && TSZ_Get_ShpCode(rec) == 1 ? 1 : 0;
}

int32_t ViaRec_GetHoleSize(const QNViaTblRec* via) {
  const MainWndState* st = MAIN_GetState();
  DDMContext* ctx = st && st->workFile ? DDM_Open(st->workFile) : nullptr;
  if (!ctx) return 0;
  int32_t size = 0;
  const int32_t drill = TVT_Get_DrlNo(via);
  if (drill >= 1)
    if (const HoleTblRec* hole = THL_Get_HoleTblRec(ctx, drill)) size = THL_GetHoleSize(ctx, hole).x;
  DDM_Close(ctx);
  return size;
}
