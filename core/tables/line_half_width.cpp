// Half aperture width of a line row (see the header).
#include "core/tables/line_half_width.h"

#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

int32_t TLL_HalfApertureWidth(DDMContext* ctx, int32_t lineNo) {
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  DataPH* sizes = ctx ? DDM_Open_APSizeTable(ctx) : nullptr;
  if (!lines || !sizes) return 0;
  const TszTblRec* ap = TSZ_Get_TszTblRec(sizes, TLL_Get_AptNo(lines, lineNo));
  return ap ? TSZ_Get_OutWidthXY(ap).x / 2 : 0;
}
