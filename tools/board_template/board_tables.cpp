#include "tools/board_template/board_tables.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/size_table_model.h"

namespace board_tables {
namespace {

constexpr int32_t kWidthRows = int32_t(std::size(kLineWidths));
constexpr size_t kLineFamilyHeadBytes = 16;  // every line-family page: a 16-byte head, then rows 0..n

// Row k of a line-family table (line or plane-line: both 72-byte rows).
template <typename Row>
Row* LineFamilyRow(void* table, int32_t k) {
  return reinterpret_cast<Row*>(static_cast<char*>(DAM_GetPageData(static_cast<DataPH*>(table))) +
                                kLineFamilyHeadBytes + size_t(k) * sizeof(Row));
}

bool Levels(DDMContext* ctx) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* level = TLV_LevelRows(t, &rows);
  if (!level || rows < kBoardAreaLevel) return false;
  for (int32_t k = 1; k <= rows; ++k) {
    level[k].levelCode = (level[k].levelCode & ~0xFu) | kSpareUse;
    level[k].flags &= ~kLevFlagDrc;
    level[k].viaLayerIdx = 0;
  }
  for (const LevelPlan& p : kLevels) {
    LevelRec& r = level[p.number];
    r.layer = p.layer;
    r.levelCode = (r.levelCode & ~0xFu) | p.use;
    r.colour = p.colour;
    r.rule = p.rule;
    if (p.checked) r.flags |= kLevFlagDrc;
    if (p.hidden) r.dispSts |= kLevDispHidden;
    std::snprintf(r.name, sizeof r.name, "%s", p.name);
    TLV_SetViaLayerIdx(t, p.number, p.viaLayer);
  }
  // The two copper levels are each other's partner: the layer swap, the pair
  // routing and the routing's level switch move a trace between them.
  level[kTopLevel].pairLevel = kBottomLevel;
  level[kBottomLevel].pairLevel = kTopLevel;
  // The copper levels are the routing levels from the start, in the order
  // the routing panels list them, so that a route can begin without the
  // panel's list chosen first.
  uint32_t position = 0;
  for (const LevelPlan& p : kLevels)
    if (p.use == kUseRouting && p.layer > 0) TLV_SetLevStatus(t, p.number, kLevStatusListed | ++position);
  // A two-layer board: the layers the design information and the level
  // lists offer.
  TLV_Set_Layer_UseNum(t, kCopperLayers);
  return true;
}

// Round apertures: the line sizes at the numbers of their rows, then the
// pads and resist openings. D-codes as the base-size table's serial
// assignment gives them, so that every row is ready for a Gerber run.
bool Apertures(DDMContext* ctx) {
  DataPH* t = DDM_Open_APSizeTable(ctx);
  if (!t || TSZ_Get_LinTbl_UseNum(t) < kViaResist.number) return false;
  for (int32_t k = 1; k <= kWidthRows; ++k) {
    TszTblRec* r = TSZ_Get_TszTblRec(t, k);
    r->flags = kTszUseLine;
    r->shape = 0;
    r->outX = r->outY = kLineWidths[k - 1];
  }
  for (const Flash& f : {kPinPad, kViaPad, kPinResist, kViaResist}) {
    TszTblRec* r = TSZ_Get_TszTblRec(t, f.number);
    r->flags = kTszUseFlash | (kTszClassLand << 2);
    r->shape = 0;
    r->outX = r->outY = f.size;
  }
  zev::SizeTableModel sizes(ctx, 0);
  if (!sizes.HasCopy()) return false;
  sizes.Assign(zev::DCodeAssign::Serial);
  sizes.Write();
  DDM_CloseAPSizeTable(ctx, DDM_OpenAPSizeTable(ctx));
  return true;
}

// Rows 1..8 of the line, plane-line and text-line tables draw with the
// aperture of their number; the rows above keep their own width, for the
// user to put on an aperture when they are wanted.
bool LineRows(DDMContext* ctx) {
  void* lines = DDM_Open_LineLineTable(ctx);
  void* planes = DDM_Open_PlaneLineTable(ctx);
  void* texts = DDM_Open_TextLineTable(ctx);
  if (!lines || !planes || !texts || TLL_Get_ZLinTbl_UseNum(lines) < kWidthRows ||
      TPL_Get_PlnTbl_UseNum(planes) < kWidthRows || TTL_Get_TLtbl_UseNum(texts) < kWidthRows)
    return false;
  for (int32_t k = 1; k <= TLL_Get_ZLinTbl_UseNum(lines); ++k) {
    ZLinTbl* r = LineFamilyRow<ZLinTbl>(lines, k);
    r->aptNo = k <= kWidthRows ? k : 0;
    if (k <= kWidthRows) r->width = kLineWidths[k - 1];
  }
  for (int32_t k = 1; k <= TPL_Get_PlnTbl_UseNum(planes); ++k) {
    PlnLinTbl* r = LineFamilyRow<PlnLinTbl>(planes, k);
    r->aptNo = k <= kWidthRows ? k : 0;
    if (k <= kWidthRows) r->width = kLineWidths[k - 1];
    r->colour = static_cast<uint16_t>(kPlaneColour);
  }
  for (int32_t k = 1; k <= TTL_Get_TLtbl_UseNum(texts); ++k) {
    TLtblRec* r = TTL_Get_TLtblRec(texts, k);
    if (!r) continue;
    r->aptNo = k <= kWidthRows ? k : 0;
    if (k <= kWidthRows) r->width = kLineWidths[k - 1];
  }
  return true;
}

// Through holes of the pins and the vias.
bool Holes(DDMContext* ctx) {
  for (auto [number, size] : {std::pair{kPinHole, kPinHoleSize}, std::pair{kViaHole, kViaHoleSize}}) {
    HoleTblRec* h = THL_Get_HoleTblRec(ctx, number);
    if (!h) return false;
    h->number = number;
    h->fromLayer = h->toLayer = 0;
    h->type = kHoleTypeThrough;
    h->sizeX = h->sizeY = size;
  }
  return true;
}

// Via-layer rows 1..5 carry the pads of the copper levels, the openings of
// the resist levels and the rats level's flash (the first flash aperture, as
// a part placement gives it), which ties the rats to the pins; the pin and
// via rows have a drill. The display slots show the pads in their copper
// level's colour.
bool ViaRows(DDMContext* ctx) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  void* vt = DDM_Open_ViaTable(ctx);
  if (!lt || !vt || TVT_Get_ViaTbl_UseNum(vt) < kViaRow) return false;
  auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(vt) + kDataPHBytes);
  for (auto& slot : head->slots) slot = {0, 0};
  ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vt);
  for (int i = 0; i < kViaLayerRows; ++i) rows[i] = ViaLayerRec{};
  QNViaTblRec* pin = TVT_Get_QNViaTblRec(vt, kPinRow);
  QNViaTblRec* via = TVT_Get_QNViaTblRec(vt, kViaRow);
  *pin = QNViaTblRec{};
  *via = QNViaTblRec{};
  pin->viaNo = kPinRow, via->viaNo = kViaRow;
  // The via that routing and the layer swap place: the through via with its
  // pads, not the empty first row.
  TVT_Set_ActiveQNViaNo(vt, kViaRow);
  pin->setMode = via->setMode = kViaSetUser;
  pin->drlNo = kPinHole, via->drlNo = kViaHole;
  // The via row is the routing tool's relay via "VIA" (conversion number 1).
  via->convTarget = 1;
  int slot = 0;
  for (const LevelPlan& p : kLevels) {
    if (p.viaLayer == 0) continue;
    const bool copper = p.use == kUseRouting, resist = p.use == kUseResist;
    // Only the copper pads are drawn.
    rows[p.viaLayer] = ViaLayerRec{p.viaLayer, TLV_GetLevCode_DatType(lt, p.number), p.number, p.layer, 0, {},
                                   p.colour, copper ? 1 : 0, p.number == kTopLevel};
    pin->apt[p.viaLayer] = uint32_t(resist ? kPinResist.number : kPinPad.number);
    via->apt[p.viaLayer] = uint32_t(copper ? kViaPad.number : resist ? kViaResist.number : kPinPad.number);
    if (copper) head->slots[slot++] = {p.number, p.colour};
  }
  return true;
}

// Rules 1 and 2: an ordinary clearance rule each, with the routing tool's
// width, grids and direction.
bool Rules(DDMContext* ctx) {
  auto* rules = static_cast<char*>(DDM_Open_RuleTable(ctx));
  if (!rules || TRL_Get_RuleTbl_UseNum(rules) < 2) return false;
  const int32_t pairs[][2] = {{32, 32}, {32, 17}, {32, 18}, {17, 17}, {18, 17}, {18, 18},
                              {48, 32}, {48, 17}, {48, 18}, {48, 48}, {32, 19}, {19, 144}};
  for (int32_t number : {1, 2}) {
    auto* rule = reinterpret_cast<RuleRec*>(rules + kRuleRowsOffset + size_t(number) * sizeof(RuleRec));
    rule->number = number;
    rule->kind = 1;
    std::memset(rule->entries, 0, sizeof rule->entries);
    int i = 0;
    for (const auto& p : pairs)
      rule->entries[i++] = RuleEntry{TRL_MakeClearanceCode(kRuleClearance, p[0], p[1]), 0, kClearance};
    rule->entries[i++] = RuleEntry{kRuleWidth, 0, kLineWidths[kTraceRow - 1]};
    rule->entries[i++] = RuleEntry{kRuleWireGrid, 0, kRouteGrid};
    rule->entries[i++] = RuleEntry{kRuleViaGrid, 0, kRouteGrid};
    rule->entries[i++] = RuleEntry{kRuleDirection, number, 0};  // 1 horizontal, 2 vertical
  }
  return true;
}

}  // namespace

bool SetUpTables(DDMContext* ctx) {
  return Levels(ctx) && Apertures(ctx) && LineRows(ctx) && Holes(ctx) && ViaRows(ctx) && Rules(ctx);
}

}  // namespace board_tables
