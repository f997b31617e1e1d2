// Accessors of the via table's head, rows and display slots, and the sizes of
// a via: its land on a display slot and its drill hole.
//
// NOTES ON THE DESIGN
//
// (1) Net colours come from the net groups, which are not in this tree yet:
//     the _withLgnet colours answer the slot's own colour until they are.
// (2) A hole whose first and last layers are both 0 goes through every layer,
//     so TVT_GetHoleSize gives its size on any layer.
#include <cstring>

#include "core/nets/net_colour.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "core/tables/via_table_internal.h"

namespace {

constexpr ViaSize kNoSize{-1, -1};

// Accepts slots 0 to 5 of a non-null table. TVT_GetFlashSize doesn't use this test, because its
// slot argument is shifted by one.
bool SlotOk(void* t, int32_t slot) { return t && slot >= 0 && slot < kViaDispSlots; }

}  // namespace

int32_t TVT_Get_ViaTbl_UseNum(void* t) { return t ? VT_Head(t)->useNum : 0; }
int32_t TVT_Get_ViaTbl_DispNum(void* t) { return t ? VT_Head(t)->dispNum : 0; }
int32_t TVT_Get_ActiveQNViaNo(void* t) { return t ? VT_Head(t)->active : 0; }
// Unlike the getters above, this needs a non-null handle; the number is stored without a range
// check.
void* TVT_Set_ActiveQNViaNo(void* t, int32_t no) {
  VT_Head(t)->active = no;
  return t;
}

// The bound comes from the page's byte size, not the stored useNum, so a wrong count can't lead
// outside the page. A page created for 1023 rows has 573028 data bytes; less the 7780 of the head
// that is 1024 rows of 552, so k may be 0 to 1023.
QNViaTblRec* TVT_Get_QNViaTblRec(void* t, int32_t k) {
  return t && k >= 0 && k <= VT_LastHeld(t) ? &VT_Rows(t)[k] : nullptr;
}
QNViaTblRec* TVT_Get_QNViaTblRec2(void* data, int32_t k) {
  return data ? TVT_Get_QNViaTblRec(DAM_GetPageHeader(data), k) : nullptr;
}
int32_t TVT_Get_ViaTbl_UseNum2(void* data) { return data ? static_cast<ViaTableHead*>(data)->useNum : 0; }
ViaLayerRec* TVT_Get_TvtViaLayerTbl(void* t) { return t ? VT_Head(t)->layers : nullptr; }

// Drops the fixed bit and pad kind: word 0xA0000005 gives 5. A result of 0 can mean a null row, an
// index out of range or a word without an aperture.
int32_t TVT_Get_AptNo(const QNViaTblRec* r, int32_t i) {
  return r && i >= 0 && i < kViaLayerRows ? int32_t(r->apt[i] & kViaAptNumberMask) : 0;
}
// The via-layer argument is ignored; the level is looked up in the session's level table,
// whichever design the row belongs to.
int32_t TVT_Get_AptNo_Level(const ViaLayerRec*, const QNViaTblRec* r, int16_t level) {
  return TVT_Get_AptNo_OnLevels(TLV_Get_TlvClass(), r, level);
}
int32_t TVT_Get_AptNo_OnLevels(DataPH* levels, const QNViaTblRec* r, int16_t level) {
  // Index 0 means the level has no via layer. That gives -1, which callers can tell from 0, a via
  // layer without an aperture.
  int32_t idx = VT_LevelViaLayer(levels, level);
  return idx < 1 ? -1 : TVT_Get_AptNo(r, idx);
}
int32_t TVT_Get_ViaClassification(DDMContext* ctx, const QNViaTblRec* r, int32_t i) {
  const TszTblRec* ap = TSZ_FindTszTblRec(TSZ_Of(ctx), TVT_Get_AptNo(r, i));
  return ap ? int32_t(TSZ_Get_Classification(ap)) : 0;
}
int32_t TVT_Get_DefViaNo(const QNViaTblRec* r) { return r->defViaNo; }
int32_t TVT_Set_DefViaNo(QNViaTblRec* r, int32_t no) { return r->defViaNo = no; }
uint16_t TVT_Get_SetMode(const QNViaTblRec* r) { return r->setMode; }
int32_t TVT_Get_DrlNo(const QNViaTblRec* r) { return r->drlNo; }
int32_t TVT_Set_DrlNo(DDMContext* ctx, QNViaTblRec* r, int32_t drill) {
  int32_t old = r->drlNo;
  const HoleTblRec* hole = drill >= 1 ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
  r->drlNo = drill;
  // The size is a copy taken now, so a later change to the hole doesn't reach the row until the
  // drill is set again.
  r->drlSize = hole ? THL_GetHoleSize(ctx, hole).x : 0;
  return old;
}
int TVT_Set_QNViaDrill(QNViaTblRec* r, int32_t size) {
  r->drlSize = size;
  return 1;
}

int16_t TVT_Get_QNVia_DspLevel(void* t, int32_t slot) { return SlotOk(t, slot) ? VT_Head(t)->slots[slot].level : 0; }
int16_t TVT_Get_QNVia_DspCol(void* t, int32_t slot) { return SlotOk(t, slot) ? VT_Head(t)->slots[slot].colour : 0; }
int16_t TVT_Get_QNVia_DspCol_withLgnet(void* t, int32_t slot, int32_t lgnet) {
  // A net colour of 0 means none applies, and the slot's colour is used.
  const int32_t net = DDM_NetDrawColour(lgnet, true);
  return net ? static_cast<int16_t>(net) : TVT_Get_QNVia_DspCol(t, slot);
}
int16_t TVT_Get_QNPin_DspCol_withLgnet(void* t, int32_t slot, int32_t lgnet) {
  const int32_t net = DDM_NetDrawColour(lgnet, false);
  return net ? static_cast<int16_t>(net) : TVT_Get_QNVia_DspCol(t, slot);
}

ViaSize TVT_GetFlashSize(DDMContext* ctx, int32_t viaNo, int32_t slot) {
  void* t = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  QNViaTblRec* row = TVT_Get_QNViaTblRec(t, viaNo);
  if (!row || !levels || slot < 0 || slot > kViaDispSlots) return kNoSize;
  int16_t level = 0;
  if (slot == 0) {
    // Slot 0 takes the first positive level; otherwise slot s reads entry s - 1, so 3 reads
    // slots[2].
    for (int s = 0; s < kViaDispSlots && level <= 0; ++s) level = VT_Head(t)->slots[s].level;
  } else {
    level = VT_Head(t)->slots[slot - 1].level;
  }
  LevelRec lev;
  if (level <= 0 || !TLV_Get_LevTblRec(levels, level, &lev)) return kNoSize;
  int16_t layer = lev.layer;
  uint32_t type = lev.levelCode & 0xF;
  const ViaLayerRec* layers = VT_Head(t)->layers;
  for (int32_t i = 1; i < kViaLayerRows; ++i) {
    // Matches on layer and the low four bits of the level code, not on the level number.
    if (layers[i].layer != layer || (layers[i].levelCode & 0xF) != type) continue;
    int32_t apt = TVT_Get_AptNo(row, i);
    // An empty word lets a later matching row supply the land, whereas an aperture number missing
    // from the table ends the search.
    if (apt == 0) continue;
    const TszTblRec* ap = TSZ_FindTszTblRec(DDM_Open_APSizeTable(ctx), apt);
    if (!ap) return kNoSize;
    FmtXY size = TSZ_Get_OutWidthXY(ap);
    return ViaSize{size.x, size.y};
  }
  return kNoSize;
}

ViaSize TVT_GetHoleSize(DDMContext* ctx, int32_t viaNo, int32_t layer) {
  QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), viaNo);
  const HoleTblRec* hole = row && row->drlNo >= 1 ? THL_Get_HoleTblRec(ctx, row->drlNo) : nullptr;
  if (!hole) return kNoSize;
  int32_t from = THL_GetFromLayer(ctx, hole), to = THL_GetToLayer(ctx, hole);
  bool through = from == 0 && to == 0;
  // Layer 0 skips the span test. For a hole from 2 to 5, layer 3 gets the size and layer 6 gets
  // (-1, -1).
  if (layer != 0 && !through && (layer < from || layer > to)) return kNoSize;
  FmtXY size = THL_GetHoleSize(ctx, hole);
  return ViaSize{size.x, size.y};
}

int TVT_SetRatsLevelFlash(DDMContext* ctx, int32_t viaNo) {
  int32_t apt = DDM_Tsz_Use1stIdx2(ctx);
  void* t = DDM_Open_ViaTable(ctx);
  int32_t last = 0;
  const LevelRec* levels = TLV_LevelRows(DDM_Open_LevelTable(ctx), &last);
  QNViaTblRec* row = TVT_Get_QNViaTblRec(t, viaNo);
  if (apt < 1 || !row || !levels) return 1;
  for (int32_t j = 1; j <= last; ++j) {
    if (levels[j].number == 0 || levels[j].layer <= 0 || (levels[j].levelCode & 0xF) != kLevDataTypeRats) continue;
    int32_t idx = levels[j].viaLayerIdx;
    if (idx < 1 || idx >= kViaLayerRows) continue;
    // User rows hold plain aperture numbers, generated rows the packed word: aperture 7 is stored
    // as 7 or as 0xA0000007.
    row->apt[idx] = row->viaNo < kViaFirstGenerated ? uint32_t(apt) : TVT_MakeAptNo(1, 2, uint32_t(apt));
  }
  return 1;
}
