// Table lookups and record steps the pad, part copper and VIA conversions of
// the design rule check share (see drc_conv_pads_internal.h).
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/nets/net_rule.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_state.h"

namespace drc_conv {

// Aperture 0 stands for no copper here, so OuterX and OuterY give 0 for it; ApertureClass does not
// come through here and does read row 0.
const TszTblRec* ApertureRow(DDMContext* ctx, int32_t aperture) {
  if (aperture <= 0) return nullptr;
  return TSZ_Get_TszTblRec(TSZ_Of(ctx), aperture);
}

int32_t OuterX(DDMContext* ctx, int32_t aperture) {
  const TszTblRec* r = ApertureRow(ctx, aperture);
  return r ? r->outX : 0;
}

int32_t OuterY(DDMContext* ctx, int32_t aperture) {
  const TszTblRec* r = ApertureRow(ctx, aperture);
  return r ? r->outY : 0;
}

int ApertureClass(DDMContext* ctx, int32_t aperture) {
  // A negative number is raised to 0 and row 0 is really looked up, because AddClass passes 0 for
  // a hole record and needs that row's class.
  const TszTblRec* r = TSZ_Get_TszTblRec(TSZ_Of(ctx), std::max(aperture, 0));
  return r ? static_cast<int>(TSZ_Get_Classification(r)) : 0;
}

const QNViaTblRec* ViaRow(DDMContext* ctx, int32_t viaNo) {
  void* t = TVT_Of(ctx);
  return t ? TVT_Get_QNViaTblRec(t, viaNo) : nullptr;
}

int32_t PadAperture(const QNViaTblRec* row, int32_t a, int32_t b) {
  if (!row) return 0;
  int32_t apt = TVT_Get_AptNo(row, a);
  // With 12 at a and 0 at b the result stays 12; with 7 at b it becomes 7.
  if (b != 0 && TVT_Get_AptNo(row, b) != 0) apt = TVT_Get_AptNo(row, b);
  return apt;
}

namespace {

const ViaLayerRec* ViaLayerRow(DDMContext* ctx, int32_t index) {
  void* t = TVT_Of(ctx);
  // The range test must come before the indexing below; callers turn the null into layer 0 or an
  // unchanged index.
  if (!t || index < 0 || index >= kViaLayerRows) return nullptr;
  return &TVT_Get_TvtViaLayerTbl(t)[index];
}

}  // namespace

int16_t ViaLayerLayer(DDMContext* ctx, int32_t index) {
  const ViaLayerRec* r = ViaLayerRow(ctx, index);
  return r ? r->layer : int16_t{0};
}

int32_t SwappedViaLayer(DDMContext* ctx, int32_t index) {
  const ViaLayerRec* r = ViaLayerRow(ctx, index);
  DataPH* levels = TLV_Of(ctx);
  if (!r || !levels) return index;
  return TLV_GetViaLayerIdx(levels, TLV_GetSwapLevel(levels, r->level));
}

void Hole(DDMContext* ctx, const QNViaTblRec* row, int16_t layer, int32_t* hx, int32_t* hy) {
  *hx = *hy = 0;
  const int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
  const HoleTblRec* h = drill >= 1 ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
  if (!h) return;
  // A span from 2 to 4 covers layers 2, 3 and 4; with a from-layer of 0 the to-layer is not looked
  // at.
  if (h->fromLayer == 0 || (h->fromLayer <= layer && layer <= h->toLayer)) {
    *hx = h->sizeX;
    *hy = h->sizeY;
  }
}

namespace {

struct HeldRules {
  DDMContext* ctx = nullptr;
  std::unordered_map<int32_t, int32_t> rules;
};
// One cache for the whole program, filled by NetRule; a null context means nothing is held.
HeldRules g_heldRules;

}  // namespace

DrcNetRulesHeld::DrcNetRulesHeld(DDMContext* ctx) {
  g_heldRules.ctx = ctx;
  g_heldRules.rules.clear();
}

// Dropping the context as well as the map sends later NetRule calls back to the direct lookup, so
// no stale rule is served.
DrcNetRulesHeld::~DrcNetRulesHeld() { g_heldRules = HeldRules{}; }

int32_t NetRule(DDMContext* ctx, int32_t logicalNet) {
  if (logicalNet == -1) return 0;
  // The map is keyed by net number alone, so another context must bypass it.
  if (!ctx || ctx != g_heldRules.ctx) return sLN_NetData_Ret_DrcRuleNo(ctx, 0, logicalNet);
  const auto [at, added] = g_heldRules.rules.try_emplace(logicalNet, 0);
  if (added) at->second = sLN_NetData_Ret_DrcRuleNo(ctx, 0, logicalNet);
  return at->second;
}

void AddClass(DDMContext* ctx, DrcFlashRec* r) {
  // PinRecord adds the hole value onto the pin kind, so only the masked bits are compared.
  const bool hole = (r->kindWord & kDrcFlashClassMask) == kDrcFlashHoleRec;
  DrcFlash_AddClass(r, ApertureClass(ctx, hole ? 0 : r->aperture));
}

DrcPartName PartName(const SymbolRec& part) {
  DrcPartName n{};
  // The length is bounded by the field, which may lack a terminator; the zeroed target keeps its
  // last byte as one.
  const size_t len = strnlen(part.partName, sizeof part.partName);
  std::memcpy(n.name, part.partName, std::min(len, sizeof n.name - 1));
  return n;
}

void LogUnnumbered(DrcRunState& run, const SymbolRec& part) { run.shapes.unnumberedParts.push_back(PartName(part)); }

int DrillCheck(const DrcRunState& run) { return (run.opt.flags & kDrcOptDrill) ? 1 : 0; }

}  // namespace drc_conv
