// Rats replacing removed copper (see the header).
#include "core/editops/sig_del_box.h"

#include "core/concurrent/member_client.h"
#include "core/nets/net_group_display.h"
#include "core/nets/rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_phys_net.h"

namespace {

int AppendRats(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               int16_t level, int32_t lineNo, int32_t aperture, uint32_t mark) {
  int32_t net = -1, word = -1;
  char name[kNetNameBytes] = {}, name2[kNetNameBytes] = {};
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &word, name, name2);
  const int32_t physNet = DDM_Get_SelDataPHNetNo(ctx, sel, 0, 0);
  Rats r{};
  DDM_MakeFmtRats(ctx, level, lineNo, x1, y1, x2, y2, physNet, physNet, &r);
  r.status |= mark;
  TZMC_ReqElementNo(TZMC_GetClient(), &r.elementNo, 1);
  if (DDM_RegistorRats(ctx, &r, net, name, name2) > 0) {
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeRats, 0, int16_t(net), 0, 0, 0, 0, sizeof r, &r);
    DDM_DspNetGrpData(ctx, view, &r, -1, 0, 0);
  }
  DDM_SetRatsLevelFlash(ctx, net, x1, y1, level, aperture);
  DDM_SetRatsLevelFlash(ctx, net, x2, y2, level, aperture);
  return 1;
}

}  // namespace

int DDM_SigDelete_RatsAppend(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t x1, int32_t y1,
                             int32_t x2, int32_t y2, int16_t level, int32_t lineNo, int32_t aperture) {
  return AppendRats(ctx, view, sel, x1, y1, x2, y2, level, lineNo, aperture, kRatsByDelete);
}

int DDM_SigRouteChange_RatsAppend(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t x1, int32_t y1,
                                  int32_t x2, int32_t y2, int16_t level, int32_t lineNo, int32_t aperture) {
  return AppendRats(ctx, view, sel, x1, y1, x2, y2, level, lineNo, aperture, kRatsByRouteChange);
}
