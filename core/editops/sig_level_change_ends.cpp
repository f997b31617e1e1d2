// The ends of a section moved to another level (see sig_level_change.h).
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/editops/level_change_strings.h"
#include "core/editops/sig_level_change.h"
#include "core/editops/sig_place_via.h"
#include "core/editops/via_obj_check.h"
#include "core/nets/near_pin_via.h"
#include "core/nets/net_group_display.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/select_strings.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

// net is the number used for lookups and storing, while word goes into a new via's record.
struct SelNet {
  int32_t net = -1, word = -1;
  char name[kNetNameBytes] = {}, name2[kNetNameBytes] = {};
};

SelNet NetOf(DDMContext* ctx, const SelectObj* sel) {
  SelNet n;
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &n.net, &n.word, n.name, n.name2);
  return n;
}

void NoFlashBox(plat::Hwnd view) {
  plat::MessageBox(view, QNT_LoadString(kIdsLevelChangeNoFlash), QNT_LoadString(kIdsViaNoUpdateCaption),
                   plat::MB_OK | plat::MB_ICONSTOP);
}

// Without a via table there is no row, so DefViaOf gives 0 and PadOn gives false.
const QNViaTblRec* Row(void* vias, int32_t viaNo) { return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr; }

int32_t DefViaOf(void* vias, int32_t viaNo) {
  const QNViaTblRec* row = Row(vias, viaNo);
  return row ? TVT_Get_DefViaNo(row) : 0;
}

// A pad exists on the level when the row's aperture number there is above 0.
bool PadOn(void* vias, int32_t viaNo, int16_t level) {
  const QNViaTblRec* row = Row(vias, viaNo);
  return row && TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level) > 0;
}

// An existing via at the end: renumbered for the new level (defined vias),
// then removed when no longer needed.
int ExistingVia(DDMContext* ctx, EditSink& sink, plat::Hwnd view, SigVia* v, const FmtXY& p, int32_t net, int16_t lo,
                int16_t ln, int32_t* newNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  const int32_t d = DefViaOf(vias, v->viaNo);
  // Renumbering needs both the defined-via mode and a row that belongs to a defined via; other
  // vias keep their number and only face the pad check below.
  if (DDM_GetDefViaUse(ctx) && d > 0) {
    const int32_t old = v->viaNo;
    const int r = DDM_SetViaNewViaNo(ctx, net, v, d, old, ln, 1, 1);
    if (r < 1) {
      // Results 0 and -1 show the box, lower ones do not, yet each of them ends the step with the
      // same code.
      if (r == 0 || r == -1) NoFlashBox(view);
      return kLevelChangeNoFlash;
    }
    *newNo = v->viaNo;
    ReportViaViaNo(sink, net, d, ln, 1, 0, *v, old);
  }
  // Tested with the number after any renumbering, and before the via may be removed, so a via
  // without a pad on the new level refuses the move even if it would not be needed there.
  if (!PadOn(vias, v->viaNo, ln)) return kLevelChangeViaNoPad;
  return DDM_SigLevelChange_ViaDelete(ctx, sink, view, v, p.x, p.y, net, lo, ln);
}

// A new via at the end when the lines there need one.
int NewVia(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelNet& n, const FmtXY& p, int16_t lo, int16_t ln,
           int rtCheck, SigVia** out, int32_t* oldNo, int32_t* newNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  void* defVias = DDM_Open_DefViaTable(ctx);
  const int32_t active = defVias ? TDV_GetActiveDefViaNo(defVias) : 0;
  const bool defMode = DDM_GetDefViaUse(ctx) != 0;
  int32_t viaNo = 0;
  if (defMode) {
    // In defined-via mode the number is looked up for the new level alone, which is passed as both
    // ends of the range.
    viaNo = DDM_SigPlaceGetDefVia2ViaNo(ctx, &p, n.net, active, 0, 1, ln, ln);
    if (viaNo == -1) {
      NoFlashBox(view);
      return kLevelChangeNoFlash;
    }
  } else {
    viaNo = vias ? TVT_Get_ActiveQNViaNo(vias) : 0;
    // The active via has to join the two levels, so it needs a pad on the old one as well as on
    // the new one.
    if (!PadOn(vias, viaNo, lo) || !PadOn(vias, viaNo, ln)) return kLevelChangeActiveViaNoPad;
  }
  if (viaNo < 1) return kLevelChangeNoFlash;
  // The need is tested only after a usable number is found, so a missing number or pad is reported
  // even where no via would be placed.
  if (!DDM_SamePointLevelCheck(ctx, p.x, p.y, n.net, lo, ln)) return 0;
  // A temporary item stands in for the via during the collision check, so a collision is found
  // before an element number is requested or a record stored.
  SigPlaceTmpItem item;
  int made = 0;
  DDM_SigPlace_MakeTmpVia(&item, ctx, 1, p.x, p.y, n.net, 0, viaNo, lo, &made);
  if (made) return kLevelChangeNoFlash;
  if (DDM_SigPlace_ViaObjCheck(ctx, &item) < 0) return kLevelChangeViaCollides;
  if (defMode)
    sink.Added({kPageCodeDefViaTable, 2, n.net, active, ln, ln, 1, sizeof p, &p});
  SigVia rec{};
  DDM_MakeFmtSigVia(ctx, viaNo, n.word, 0, p.x, p.y, &rec);
  // The number is set before storing, so that the stored record and the one told to the sink carry
  // the same one.
  TZMC_ReqElementNo(TZMC_GetClient(), &rec.elementNo, 1);
  auto* stored = static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &rec, n.net, n.name, n.name2, nullptr));
  if (!stored) return kLevelChangeNoFlash;
  sink.Added({kPageCodeSigVia, 0, n.net, 0, 0, 0, 0, sizeof rec, &rec});
  DDM_DspNetGrpData(ctx, view, stored, -1, rtCheck, n.net);
  *out = stored;
  *oldNo = *newNo = viaNo;
  return kEndViaPlaced;
}

}  // namespace

// Lines on the new level never count, and one line on the old level is allowed for the section
// being moved. From level 1 to 2, lines on 1 and 2 give 0, while 1 and 1, or 1 and 3, give 1.
int DDM_SamePointLevelCheck_Sel(DDMContext* ctx, const SelectObj* sel, int16_t oldLevel, int16_t newLevel,
                                int32_t group) {
  bool seenOld = false;
  for (int32_t c = 0, n = DDM_GetSelectGrpDataNum(ctx, sel, group); c < n; ++c) {
    const int16_t level = DDM_GetSelLineLevel(ctx, sel, group, c);
    if (level == newLevel) continue;
    if (level != oldLevel || seenOld) return 1;
    seenOld = true;
  }
  return 0;
}

// The caught selection belongs to this function and is freed before returning; no catch means no
// via is needed.
int DDM_SamePointLevelCheck(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t oldLevel, int16_t newLevel) {
  SelectObj* sel = DDM_SamePointSigLineCatch(ctx, x, y, net, 0);
  if (!sel) return 0;
  const int r = DDM_SamePointLevelCheck_Sel(ctx, sel, oldLevel, newLevel, 0);
  DDM_SelectObjFree(ctx, sel);
  return r;
}

// The via is only marked deleted and its record stays on the page, which lets a later undo find it
// by element number and clear the mark.
int DDM_SigLevelChange_ViaDelete(DDMContext* ctx, EditSink& sink, plat::Hwnd view, SigVia* via, int32_t x, int32_t y,
                                 int32_t net, int16_t oldLevel, int16_t newLevel) {
  if (!via) return -1;
  if (DDM_SamePointLevelCheck(ctx, x, y, net, oldLevel, newLevel)) return 0;
  via->status |= kSigStsDeleted;
  sink.Deleted({kPageCodeSigVia, 0, 0, via->elementNo, 0, 0, 0, sizeof *via, via});
  DDM_DspNetGrpData(ctx, view, via, -1, 0, 0);
  return kEndViaRemoved;
}

// The via and number outputs may be null; local dummies take their place. An existing via at the
// point is used first, then a pin rules out a new via, and only a point with neither goes on to
// NewVia.
int DDM_SigLevelChange_EndVia(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                              int16_t oldLevel, int16_t newLevel, const FmtXY* end, SigVia** via, int rtCheck,
                              int32_t* oldNo, int32_t* newNo) {
  SigVia* dummyVia = nullptr;
  int32_t dummyOld = 0, dummyNew = 0;
  if (!via) via = &dummyVia;
  if (!oldNo) oldNo = &dummyOld;
  if (!newNo) newNo = &dummyNew;
  *via = nullptr;
  if (!end) return 0;
  const SelNet n = NetOf(ctx, sel);
  if (SigVia* v = DDM_SigTmpLine_GetSamePntVia(ctx, n.net, end->x, end->y)) {
    *via = v;
    *oldNo = *newNo = v->viaNo;
    return ExistingVia(ctx, sink, view, v, *end, n.net, oldLevel, newLevel, newNo);
  }
  if (DDM_SigTmpLine_GetSamePntPin(ctx, n.net, end->x, end->y, nullptr, nullptr)) return 0;
  return NewVia(ctx, sink, view, n, *end, oldLevel, newLevel, rtCheck, via, oldNo, newNo);
}

// The old level is not used: the pin is renumbered for the new level if it has a defined via, and
// must then have a pad there.
int DDM_SigLevelChange_EndPin(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel, int16_t,
                              int16_t newLevel, const FmtXY* end, int32_t, int32_t) {
  if (!end) return 0;
  const SelNet n = NetOf(ctx, sel);
  void* page = nullptr;
  int32_t index = 0;
  QNFigRec* pin = DDM_SigTmpLine_GetSamePntPin(ctx, n.net, end->x, end->y, &page, &index);
  if (!pin) return 0;
  void* vias = DDM_Open_ViaTable(ctx);
  const int32_t d = DefViaOf(vias, pin->tableNo);
  if (DDM_GetDefViaUse(ctx) && d > 0) {
    const int32_t old = pin->tableNo;
    const int r = DDM_SetPinNewViaNo(ctx, n.net, pin, d, old, newLevel, 1, 1);
    if (r < 1) {
      // Only -1 shows the box here, while the via step also shows it for 0.
      if (r == -1) NoFlashBox(view);
      return kLevelChangeNoFlash;
    }
    // The new number must also be kept for the part's pin, found by page and index, before the
    // change is told to the sink.
    if (!KeepPartPinViaNo(ctx, page, index, pin->tableNo)) return kLevelChangeNoFlash;
    ReportPinViaNo(sink, n.net, d, newLevel, 1, *pin, old, end->x, end->y);
  }
  return PadOn(vias, pin->tableNo, newLevel) ? 0 : kLevelChangePinNoPad;
}
