/*
 * Turns an array of points into a stored and reported signal string. The record is built in a
 * temporary block sized for the full capacity, then drawn, numbered and registered. The report is
 * sent from that same block, so it is freed last, whether storing worked or not.
 */
#include "core/editops/sig_line_regist_points.h"

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group_display.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"

int DDM_SigLineRegistFromPoints(DDMContext* ctx, plat::Hwnd view, int32_t lineNo, int16_t level, int32_t physNet,
                                int32_t secondNo, int32_t capacity, int32_t used, const SigPoint* points,
                                int32_t netNo) {
  if (!ctx || !points || capacity < 1 || used < 1 || used > capacity) return 0;
  auto* s = static_cast<SigStringData*>(MemAlloc(ctx->owner, size_t(SigStringBytes(capacity)),
                                                 "DDM_SigLineRegistFromPoints"));
  if (!s) return 0;
  int ok = DDM_MakeFmtSigLine2(ctx, lineNo, level, physNet, secondNo, capacity, used, points, s);
  if (ok) {
    // Segments are one fewer than points: 4 points draw segments 0, 1 and 2.
    for (int32_t i = 0; i + 1 < used; ++i) DDM_DspNetGrpData(ctx, view, s, i, 0, 0);
    int32_t first = 0;
    // With 3 points and a first number of 100, the string gets 100 and the points 101 to 103.
    TZMC_ReqElementNo(TZMC_GetClient(), &first, used + 1);
    s->elementNo = first;
    for (int32_t i = 0; i < used; ++i) SigStringPoint(s, i)->elementNo = first + 1 + i;
    ok = DDM_RegistorSigLine(ctx, s, netNo, "", "") > 0;
    if (ok)
      TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSigString, 0, netNo, 0, 0, 0, 0,
                      SigStringBytes(used), s);
  }
  MemFree(ctx->owner, s, "DDM_SigLineRegistFromPoints");
  return ok ? 1 : 0;
}
