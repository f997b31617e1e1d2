// Via items of the routing buffer (see the header).
#include "core/editops/sig_place_via.h"

#include <algorithm>

#include "core/concurrent/member_client.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/probe_step.h"
#include "core/editops/realtime_check.h"
#include "core/editops/via_obj_check.h"
#include "core/nets/sig_temp_lines.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

// How the via number is looked up in the defined-via mode.
enum class Lookup { kActive, kPlane, kTwoLevels };

// The inputs of the six exported makers and appends in one shape, so that MakeVia and AddVia serve
// them all. In a two-level request mode and planeCheck play no part, and a viaNo of 0 or less asks
// for a lookup.
struct ViaRequest {
  Lookup lookup;
  int32_t mode;
  int32_t planeCheck;
  int32_t x, y, net, viaNo;
  int16_t level;
  int16_t other;  // kTwoLevels: the second level; else filled with the active level
};

// v1, v2 and v3 carry the two levels and the mode; the two-level form sends 0 as the mode, the
// same value it passes to its own lookup.
void Announce(int32_t net, int32_t d, int32_t v1, int32_t v2, int32_t v3, const FmtXY& p) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeDefViaTable, 2, net, d, v1, v2, v3, sizeof p, &p);
}

// Whether the active via row has a pad on both levels: by via layer, or for
// the two-level form by the levels' layer numbers.
bool ActiveRowPads(DDMContext* ctx, void* vias, int32_t viaNo, const ViaRequest& q) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row || !levels) return false;
  auto word = [&](int16_t level) {
    return q.lookup == Lookup::kTwoLevels ? TLV_Get_Layer(levels, level) : TLV_GetViaLayerIdx(levels, level);
  };
  // One level without a pad rules the row out, since the via could not connect there.
  return TVT_Get_AptNo(row, word(q.level)) > 0 && TVT_Get_AptNo(row, word(q.other)) > 0;
}

// The number from the defined via; -1 and result -23 when it cannot be had.
int32_t DefinedViaNumber(DDMContext* ctx, const ViaRequest& q, int32_t d, int* result) {
  const FmtXY p{q.x, q.y};
  int32_t n = -1;
  switch (q.lookup) {
    case Lookup::kActive:
      n = DDM_SigPlaceGetDefVia2ViaNo(ctx, &p, q.net, d, 0, q.mode, q.level, q.other);
      break;
    case Lookup::kPlane:
      n = DDM_SigPlaceGetDefVia2ViaNo_PlnCheck(ctx, &p, q.net, d, 0, q.mode, q.planeCheck, q.level, q.other);
      break;
    case Lookup::kTwoLevels:
      Announce(q.net, d, q.level, q.other, 0, p);
      n = DDM_SigPlaceGetDefVia2ViaNo(ctx, &p, q.net, d, 0, 0, q.level, q.other);
      break;
  }
  if (n == -1) {
    *result = kPlaceViaNoPad;
    return n;
  }
  // The active and plane forms announce only after a number was found, so their failed lookups
  // send nothing, unlike the two-level form above.
  if (q.lookup != Lookup::kTwoLevels) Announce(q.net, d, q.level, q.other, q.mode, p);
  return n;
}

// Picks a number, judges it, and fills the item even when *result is negative, so callers must
// test *result and not the pointer. q is a copy because the second level is filled in here.
SigPlaceTmpItem* MakeVia(SigPlaceTmpItem* out, DDMContext* ctx, ViaRequest q, int* result) {
  int dummy = 0;
  if (!result) result = &dummy;
  *result = 0;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  void* defVias = DDM_Open_DefViaTable(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  // The single-level forms arrive with other set to 0; the active level replaces it before the
  // lookup or the span check reads it.
  if (q.lookup != Lookup::kTwoLevels) q.other = levels ? TLV_GetActiveLevel(levels) : 0;
  int32_t n = q.viaNo;
  if (n <= 0) {
    if (DDM_GetDefViaUse(ctx)) {
      n = DefinedViaNumber(ctx, q, defVias ? TDV_GetActiveDefViaNo(defVias) : 0, result);
    } else {
      const int32_t active = vias ? TVT_Get_ActiveQNViaNo(vias) : 0;
      // 0 stands for no usable row; setting the no-pad code at once keeps the test below from
      // turning it into kPlaceViaNoNumber.
      n = ActiveRowPads(ctx, vias, active, q) ? active : 0;
      if (!n) *result = kPlaceViaNoPad;
    }
    // Runs only while no earlier code is set. A lookup that yields 0 ends as -21; a number 7 whose
    // drill covers layers 1 to 2 ends as -22 for levels on layers 1 and 4.
    if (*result == 0 && !(n > 0 && DDM_SigPlace_ViaHoleSpanCheck(ctx, n, q.level, q.other)))
      *result = n > 0 ? kPlaceViaSpan : kPlaceViaNoNumber;
  }
  if (!out) return nullptr;
  *out = SigPlaceTmpItem{};
  out->type = kPlaceItemVia;
  out->number = n;
  out->net = q.net;
  out->u.via.x = q.x;
  out->u.via.y = q.y;
  return out;
}

// The object check sees the via before it is in the buffer and can refuse it; the real-time check
// comes after the append and can only beep.
SigPlaceTmp* AddVia(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, const ViaRequest& q, int objCheck,
                    int* result, int rtCheck, int16_t checkLevel) {
  const ProbeStepScope step(ctx);  // one reading of the strings for the via probe and check
  int dummy = 0;
  if (!result) result = &dummy;
  SigPlaceTmpItem item;
  MakeVia(&item, ctx, q, result);
  if (*result != 0) return buffer;
  if (objCheck) {
    *result = DDM_SigPlace_ViaObjCheck(ctx, &item);
    // Only negative codes refuse; a positive one lets the via in and stays in *result for the
    // caller.
    if (*result < 0) return buffer;
  }
  SigPlaceTmp* grown = DDM_SigPlace_TmpAppendItem(ctx, buffer, &item, view);
  if (grown && rtCheck) SigPlaceItemRealtimeCheck(ctx, view, item, checkLevel);
  return grown;
}

}  // namespace

void SigPlaceItemRealtimeCheck(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmpItem& item, int16_t level) {
  DDMLBlock<1> line{};
  DDM_SigPlace_TempToDDMLine(ctx, &item, &line);
  if (RealTimeDRC(view, DDM_Open_DRCParam(ctx), &line.head, level, item.net, ctx))
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
}

// Compares layers, not levels: both levels are turned into layer numbers and must lie within the
// hole's range. A number of 0 or less, or a row or hole that is not found, gives 0.
int DDM_SigPlace_ViaHoleSpanCheck(DDMContext* ctx, int32_t viaNo, int16_t level, int16_t other) {
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = viaNo > 0 && vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row) return 0;
  const int32_t drill = TVT_Get_DrlNo(row);
  if (drill <= 0) return 1;
  const HoleTblRec* hole = THL_Get_HoleTblRec(ctx, drill);
  if (!hole) return 0;
  const int from = THL_GetFromLayer(ctx, hole), to = THL_GetToLayer(ctx, hole);
  // A hole with either end below 1 passes before the levels are looked at.
  if (from < 1 || to < 1) return 1;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  auto inside = [&](int16_t lv) {
    const int layer = levels ? TLV_Get_Layer(levels, lv) : 0;
    // The hole's ends may come in either order, so 4 to 1 accepts layers 1 to 4. A missing level
    // table gives layer 0, which fails.
    return layer > 0 && layer >= std::min(from, to) && layer <= std::max(from, to);
  };
  return inside(level) && inside(other) ? 1 : 0;
}

SigPlaceTmpItem* DDM_SigPlace_MakeTmpVia(SigPlaceTmpItem* out, DDMContext* ctx, int32_t mode, int32_t x, int32_t y,
                                         int32_t net, int32_t, int32_t viaNo, int16_t level, int* result) {
  return MakeVia(out, ctx, {Lookup::kActive, mode, 0, x, y, net, viaNo, level, 0}, result);
}

SigPlaceTmpItem* DDM_SigPlace_MakeTmpVia_PlnCheck(SigPlaceTmpItem* out, DDMContext* ctx, int32_t mode,
                                                  int32_t planeCheck, int32_t x, int32_t y, int32_t net, int32_t,
                                                  int32_t viaNo, int16_t level, int* result) {
  return MakeVia(out, ctx, {Lookup::kPlane, mode, planeCheck, x, y, net, viaNo, level, 0}, result);
}

SigPlaceTmpItem* DDM_SigPlace_MakeTmpVia2(SigPlaceTmpItem* out, DDMContext* ctx, int32_t x, int32_t y, int32_t net,
                                          int32_t, int32_t viaNo, int16_t level1, int16_t level2, int* result) {
  return MakeVia(out, ctx, {Lookup::kTwoLevels, 0, 0, x, y, net, viaNo, level1, level2}, result);
}

SigPlaceTmp* DDM_SigPlace_TmpAddVia(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int16_t level, int32_t x,
                                    int32_t y, int32_t net, int32_t, int objCheck, int* result, int rtCheck) {
  // The 0 for viaNo forces the lookup, with the mode fixed at 1; the real-time check runs on the
  // level passed in, not on the active one.
  return AddVia(ctx, view, buffer, {Lookup::kActive, 1, 0, x, y, net, 0, level, 0}, objCheck, result, rtCheck, level);
}

SigPlaceTmp* DDM_SigPlace_TmpAddVia_PlnCheck(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int16_t level,
                                             int32_t x, int32_t y, int32_t net, int32_t, int objCheck,
                                             int32_t planeCheck, int* result, int rtCheck) {
  return AddVia(ctx, view, buffer, {Lookup::kPlane, 1, planeCheck, x, y, net, 0, level, 0}, objCheck, result, rtCheck,
                level);
}

SigPlaceTmp* DDM_SigPlace_TmpAddVia2(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int16_t level1,
                                     int16_t level2, int32_t x, int32_t y, int32_t net, int32_t, int objCheck,
                                     int* result, int rtCheck) {
  // Here the real-time check runs on level2, the second of the two levels, while the single-level
  // forms use their first.
  return AddVia(ctx, view, buffer, {Lookup::kTwoLevels, 0, 0, x, y, net, 0, level1, level2}, objCheck, result,
                rtCheck, level2);
}
