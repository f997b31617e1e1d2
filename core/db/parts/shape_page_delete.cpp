/*
 * Finds the shape's index page through the shape page's fourth key and passes that page number on
 * for deletion.
 */
#include "core/db/parts/shape_page_delete.h"

#include "core/db/parts/shape_delete.h"
#include "core/db/parts/shape_index.h"

int DDM_DelShp_qnshp(DDMContext* ctx, plat::Hwnd, DataPH* shape) {
  if (!ctx || !shape) return 1;
  DAMPageNo index = 0;
  if (!DDM_GetSymShapePage_ShpKey(ctx, &index, shape->key[3].value) || IsPagenoEmpty(index)) return 1;
  return DDM_SymUpdate_SymShapeDelete(ctx, index);
}
