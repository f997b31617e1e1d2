/*
 * Tests a point against a pad by finding the pad's aperture row, then checking a circle or
 * rectangle centred on the pad position. Both entry points share one path and differ only in the
 * size tested: the aperture's own, or kCentreSize.
 */
#include "core/select/pad_check.h"

#include "core/base/geometry/coordinates.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kCentreSize = 100;

// The aperture row of the pad, or null.
const TszTblRec* PadAperture(DDMContext* ctx, int16_t level, int32_t viaNo, int32_t aperture) {
  // The level must be positive even when the aperture is given directly and the level is not
  // otherwise used.
  if (!ctx || level <= 0) return nullptr;
  if (viaNo > 0) {
    DataPH* levels = DDM_Open_LevelTable(ctx);
    void* vias = DDM_Open_ViaTable(ctx);
    const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
    const int32_t layer = levels ? TLV_GetViaLayerIdx(levels, level) : 0;
    if (!row || layer < 1) return nullptr;
    // The via row's aperture replaces the caller's, which is ignored whenever viaNo is above 0.
    aperture = TVT_Get_AptNo(row, layer);
  }
  if (aperture < 1) return nullptr;
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  return sizes ? TSZ_FindTszTblRec(sizes, aperture) : nullptr;
}

int PadTest(DDMContext* ctx, int32_t x, int32_t y, int16_t level, int32_t padX, int32_t padY, int32_t viaNo,
            int32_t aperture, bool centre) {
  const TszTblRec* ap = PadAperture(ctx, level, viaNo, aperture);
  if (!ap) return 0;
  const FmtXY size = TSZ_Get_OutWidthXY(ap);
  const uint16_t shape = TSZ_Get_ShpCode(ap);
  // The aperture's own width is checked even for the centre test, which then ignores its value.
  if (size.x <= 0 || shape > 7) return 0;
  if (shape % 2 == 0) return PointInCircleCheck(padX, padY, centre ? kCentreSize : size.x, x, y);
  const int32_t w = centre ? kCentreSize : size.x;
  // Shape 3 sized 80 by 0 is tested as 80 by 80, or as 100 by 100 for the centre.
  const int32_t h = centre ? kCentreSize : (size.y > 0 ? size.y : size.x);
  return PointInRectCheck(padX, padY, w, h, x, y);
}

}  // namespace

int DDM_PointInPadCheck(DDMContext* ctx, int32_t x, int32_t y, int16_t level, int32_t padX, int32_t padY,
                        int32_t viaNo, int32_t aperture) {
  return PadTest(ctx, x, y, level, padX, padY, viaNo, aperture, false);
}

int DDM_PointInPadCentreCheck(DDMContext* ctx, int32_t x, int32_t y, int16_t level, int32_t padX, int32_t padY,
                              int32_t viaNo, int32_t aperture) {
  return PadTest(ctx, x, y, level, padX, padY, viaNo, aperture, true);
}
