#include "core/display/page_walk.h"

PCBInfData* DDM_FindRootPage(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (!DDM_GetCachedPage(ctx, kDdmPCBInfData) && !DAM_OpenPage(ctx->dam, kDamRoot, kPageCodePCBInf)) return nullptr;
  return DDM_Open_PCBInfData(ctx);
}
