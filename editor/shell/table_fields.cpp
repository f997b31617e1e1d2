// A via's hole size through the work file.
#include "editor/shell/table_fields.h"

#include "core/db/store/design_context.h"
#include "core/tables/hole_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/main_ops.h"

// Follows the via's drill number to its hole record and takes the x size from there. No work file,
// a number below 1 or no matching record gives 0.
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
