#include "core/nets/sig_taper_fill_check.h"

#include "core/base/geometry/distance.h"
#include "core/db/figures/line_list_internal.h"
#include "core/nets/sig_taper_fan_internal.h"

namespace {

int LineCheck(const TaperFan& fan, int32_t minLength, int32_t x, int32_t y) {
  FmtXY tip{};
  if (!TaperFanTip(fan, &tip)) return 0;
  return Distance_Pnt_to_Pnt(tip.x, tip.y, x, y) >= minLength ? 1 : 0;
}

}  // namespace

int DDM_SigTaper_FillLineCheck(DDMContext* ctx, const SigTaper* taper, int32_t x, int32_t y) {
  if (!taper) return 0;
  return LineCheck(SigTaperFan(taper, -1), DdmlMinLineLength(ctx), x, y);
}

int DDM_SigTaper_FillCheck(DDMContext* ctx, const SigTaper* taper) {
  if (!taper) return 0;
  // A line as wide as the pad fans nothing the edits could keep (the drawing
  // still puts two lines there); the walk below refuses the rest.
  if (taper->halfLineWidth >= taper->halfPadWidth) return 0;
  const TaperFan fan = SigTaperFan(taper, -1);
  const int32_t minLength = DdmlMinLineLength(ctx);
  return TaperFanPoints(fan, [&](int32_t x, int32_t y) { return LineCheck(fan, minLength, x, y) == 1; }) ? 1 : 0;
}
