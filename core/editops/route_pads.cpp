// Pads and set modes of the routing object checks (see the header).
#include "core/base/geometry/coordinates.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/route_pads_internal.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {
// Answers the pad questions of the routing checks from the aperture, via and level tables. An
// aperture number is found either through the per-level table or through the level's via layer,
// then turned into a usable pad row, whose shape and outer size decide whether a point lies in it.
// Missing tables or rows give null, 0 or false.
constexpr uint16_t kLastShape = 7;
constexpr uint32_t kPadClasses = 1;  // classes 0 and 1
}  // namespace

const TszTblRec* RouteUsablePad(DDMContext* ctx, int32_t aperture) {
  DataPH* sizes = ctx && aperture > 0 ? DDM_Open_APSizeTable(ctx) : nullptr;
  const TszTblRec* pad = sizes ? TSZ_FindTszTblRec(sizes, aperture) : nullptr;
  if (!pad || TSZ_Get_Classification(pad) > kPadClasses) return nullptr;
  if (TSZ_Get_OutWidthXY(pad).x < 1 || TSZ_Get_ShpCode(pad) > kLastShape) return nullptr;
  return pad;
}

bool RoutePointInPad(const TszTblRec* pad, int32_t cx, int32_t cy, int32_t x, int32_t y) {
  const FmtXY size = TSZ_Get_OutWidthXY(pad);
  // Codes 0, 2, 4 and 6 use the circle with the width alone; odd codes use the rectangle, where a
  // size of 40 by 0 is tested as 40 by 40.
  if (TSZ_Get_ShpCode(pad) % 2 == 0) return PointInCircleCheck(cx, cy, size.x, x, y) != 0;
  return PointInRectCheck(cx, cy, size.x, size.y < 1 ? size.x : size.y, x, y) != 0;
}

int32_t RouteLevelAperture(DDMContext* ctx, uint32_t status, int32_t viaNo, int16_t level) {
  // The level indexes the table directly, so it has to be checked first.
  if (level < 0 || level >= kAptNoTblEntries) return 0;
  int32_t table[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, (status & kFigSideFlag) ? 1 : 0, viaNo, table);
  return table[level];
}

int32_t RouteViaLayerAperture(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t* layer) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  *layer = levels ? TLV_GetViaLayerIdx(levels, level) : 0;
  // The layer index is already stored for the caller even when the via row is missing.
  return row && *layer > 0 ? TVT_Get_AptNo(row, *layer) : 0;
}

uint16_t RouteSetModeHigh(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  // A set mode of 0x0203 gives 2.
  return row ? uint16_t(TVT_Get_SetMode(row) >> 8) : 0;
}

bool RouteIsRatsLevel(DDMContext* ctx, int16_t level) { return DDM_Tlv_LevelTypeCheck(ctx, level, kRatsDataType) != 0; }

bool RouteFigureConnect(DDMContext* ctx) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  return env && env->sigToFigConnect != 0;
}
