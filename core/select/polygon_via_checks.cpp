// Point in polygon by crossing counts, and the pad overlap of two vias.
//
// NOTES ON THE DESIGN
//
// (1) A vertex lying on the ray is met twice, as the end of one edge and the
//     start of the next. Meetings are counted by direction (c downward, d
//     upward): two in one direction make one crossing, a tip touching the ray
//     (one of each) makes none.
// (2) When a square pad takes part, each pad is its rectangle.
// (3) Round pads are compared by their exact centre distance (squared, in 64
//     bits), so a touch at w1/2 + w2/2 overlaps and nothing is lost to
//     rounding.
#include "core/select/polygon_via_checks.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/winding.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/via_table.h"

namespace {

constexpr int kOnEdge = 30;
constexpr uint32_t kRatsDataType = 14;

struct Pad {
  uint16_t shape;
  int32_t w, h;
};

// The pad of a via row on via layer k: 1 found, 0 none here, -1 a pad whose
// aperture is of another classification (only an error for the second via).
int PadOnLayer(DataPH* sizes, const QNViaTblRec* row, int32_t k, Pad* out) {
  const int32_t apt = row ? TVT_Get_AptNo(row, k) : 0;
  if (apt < 1) return 0;
  const TszTblRec* r = TSZ_FindTszTblRec(sizes, apt);
  if (!r) return 0;
  const uint32_t cls = TSZ_Get_Classification(r);
  if (cls != 0 && cls != 1) return -1;
  const FmtXY size = TSZ_Get_OutWidthXY(r);
  if (size.x < 1) return 0;
  *out = Pad{TSZ_Get_ShpCode(r), size.x, size.y};
  return 1;
}

LtrbRect PadRect(const Pad& p, int32_t x, int32_t y) {
  // A pad without a height is as high as wide, round ones too: a round
  // pad's flat rectangle would never meet anything.
  const int32_t h = p.h <= 0 ? p.w : p.h;
  LtrbRect r{};
  DDM_MakeRectFromCenter(&r, x, y, p.w, h);
  return r;
}

}  // namespace

int DDM_CheckPointInTakaku(int32_t x, int32_t y, int32_t count, const FmtXY* points) {
  if (!points || count < 1) return 0;
  int32_t n = 0, c = 0, d = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const FmtXY a = points[i - 1], b = points[i % count];
    switch (LineWindingNumber(x, y, a.x, a.y, b.x, b.y)) {
      case kOnEdge:
        return 1;
      case 3:
      case -3:
        ++n;
        break;
      case 1:
      case 2:
        ++c;
        break;
      case -1:
      case -2:
        ++d;
        break;
      default:
        break;
    }
  }
  const int32_t e = c >= d ? n + (c - d) / 2 + 2 * d : n + (d - c) / 2 + 2 * c;
  return e % 2 == 1 ? 1 : 0;
}

int DDM_CheckDupliViaPin(DDMContext* ctx, int32_t x1, int32_t y1, int32_t viaNo1, int32_t x2, int32_t y2,
                         int32_t viaNo2, int32_t width, int32_t height) {
  LtrbRect a{}, b{};
  DDM_MakeRectFromCenter(&a, x1, y1, width, height);
  DDM_MakeRectFromCenter(&b, x2, y2, width, height);
  if (IsSeparateRect(a, b)) return 0;
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  DataPH* sizes = ctx ? DDM_Open_APSizeTable(ctx) : nullptr;
  if (!vias || !sizes) return 0;
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  const QNViaTblRec* row1 = TVT_Get_QNViaTblRec(vias, viaNo1);
  const QNViaTblRec* row2 = TVT_Get_QNViaTblRec(vias, viaNo2);
  for (int32_t k = 1; k < kViaLayerRows; ++k) {
    if (layers[k].layer < 1 || (layers[k].levelCode & 0xF) == kRatsDataType) continue;
    Pad p1{}, p2{};
    if (PadOnLayer(sizes, row1, k, &p1) != 1) continue;
    const int second = PadOnLayer(sizes, row2, k, &p2);
    if (second < 0) return 0;
    if (second == 0 || p1.shape > 7 || p2.shape > 7) continue;
    if (p1.shape % 2 == 0 && p2.shape % 2 == 0) {
      const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1, reach = int64_t{p1.w / 2} + p2.w / 2;
      if (dx * dx + dy * dy <= reach * reach) return 1;
      continue;
    }
    return IsSeparateRect(PadRect(p1, x1, y1), PadRect(p2, x2, y2)) ? 0 : 1;
  }
  return 0;
}
