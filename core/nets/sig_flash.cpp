// Flash records from signal data (see the header). Every field the record
// has is written: those the flash does not use are 0, the pin number -1.
#include "core/nets/sig_flash.h"

#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"

namespace {

// Value-initialising the whole record first is what makes the unset fields 0, so the assignments
// must follow it. The out pointer is dereferenced unchecked; each exported function below returns
// early on a null one.
QNFigRec* Flash(QNFigRec* out, int32_t aperture, FmtXY centre, int32_t physNet, int32_t net) {
  *out = QNFigRec{};
  out->kind = kFigKindFlash;
  out->tableNo = aperture;
  out->p.pos.x = centre.x;
  out->p.pos.y = centre.y;
  out->u.flash.origin = 1;
  out->phNet = physNet;
  out->lgNet = net;
  out->pinNo = -1;
  return out;
}

// A via table that does not open is not an early exit: both arguments become null and
// TVT_Get_AptNo_Level decides the aperture.
int32_t ViaAperture(DDMContext* ctx, int32_t viaNo, int16_t level) {
  void* vias = DDM_Open_ViaTable(ctx);
  return TVT_Get_AptNo_Level(vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr, vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr,
                             level);
}

int32_t LineAperture(DDMContext* ctx, int32_t lineNo) { return TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), lineNo); }

// The net words of entry 0: its physical-net word and its net number.
void EntryNets(DDMContext* ctx, const SelectObj* sel, int32_t* physNet, int32_t* net) {
  // The lookup wants two name buffers as well; their contents are dropped here.
  char name[32], name2[32];
  DDM_NetSelDataNetno(ctx, sel, 0, 0, net, physNet, name, name2);
}

}  // namespace

QNFigRec* PDL_SigVia2Flash(QNFigRec* out, DDMContext* ctx, const SelectObj* sel, int16_t level) {
  if (!out) return out;
  // Both words start at -1, so they hold a defined value even if the lookup writes neither.
  int32_t physNet = -1, net = -1;
  EntryNets(ctx, sel, &physNet, &net);
  return Flash(out, ViaAperture(ctx, DDM_GetSelViaViano(ctx, sel, 0, 0), level), DDM_GetSelViaPoint(ctx, sel, 0, 0),
               physNet, net);
}

QNFigRec* PDL_SigViaRec2Flash(QNFigRec* out, DDMContext* ctx, const NetGrpData* grp, const SigVia* via,
                              int16_t level) {
  if (!out || !via) return out;
  // The physical net comes from the via record itself and only the net number from the group, so a
  // null group still gives a usable flash with net -1.
  return Flash(out, ViaAperture(ctx, via->viaNo, level), FmtXY{via->x, via->y}, via->physNet, grp ? grp->netNo : -1);
}

QNFigRec* DDM_SigTaper_SigLin2Flash(QNFigRec* out, DDMContext* ctx, const SelectObj* sel, int endFlag) {
  if (!out) return out;
  int32_t physNet = -1, net = -1;
  EntryNets(ctx, sel, &physNet, &net);
  FmtXY first{}, second{};
  // Both ends are fetched although one is used; they start at (0, 0), which would be the centre if
  // the getter wrote nothing.
  DDM_GetSelSigLinPoint3(ctx, sel, 0, 0, &first, &second);
  return Flash(out, LineAperture(ctx, DDM_GetSelLineLineNo(ctx, sel, 0, 0)), endFlag ? first : second, physNet, net);
}

QNFigRec* DDM_SigTaper_SigLinRec2Flash(QNFigRec* out, DDMContext* ctx, const NetGrpData* grp,
                                       const SigStringData* string, int32_t segment, int endFlag) {
  if (!out || !string) return out;
  FmtXY first{}, second{};
  // The segment index is passed on as given, so its range is the caller's concern.
  DDM_SigString_GetSegmentPoints(ctx, string, segment, &first, &second);
  return Flash(out, LineAperture(ctx, string->lineNo), endFlag ? first : second, string->physNet,
               grp ? grp->netNo : -1);
}
