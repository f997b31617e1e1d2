/*
 * Builds the cross-section of a via's pad stack from the design tables and turns each row into
 * coloured cells. ViaStackList_Build picks and sorts the wiring layers, puts a gap row between
 * neighbours and copies what is needed into plain items, which ViaStack_Cells then reads without a
 * design. The other functions supply the dialog's texts, height and stored position, and the
 * release and retaking of the member lock around it. Most table reads use a short-lived work
 * context and give an empty or default result when the design or a record is absent.
 */
#include "editor/info/via_stack_model.h"

#include <algorithm>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/pages/environ_table.h"
#include "core/display/draw_tools.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/info/elem_frame.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/sigvia_dlg_model.h"
#include "editor/common/via_detail_rec.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kWiring = 2, kWiring2 = 15;
constexpr uint32_t kPaletteFlag = 0x1000000;
// These go into the first field of a gap row, where Passes() tests for 0 only; layer rows keep the
// drill's first layer in the same field.
constexpr int32_t kGapPasses = 0, kGapBlocked = 2;
constexpr int32_t kThermal = 2, kClear = 3;
constexpr int32_t kHoleWithWall = 1;
constexpr uint32_t kNoticeWindow = 0xF00C0, kNoticeCursor = 0xF00E0;

ViaStackCell Fill(int chars, uint32_t colour) { return ViaStackCell{chars, colour, {}, false, kStackNoFill}; }

// The hole's five characters where the drill passes.
void DrillCells(std::vector<ViaStackCell>* out, int32_t holeType) {
  if (holeType == kHoleWithWall) {
    out->push_back(Fill(1, kStackWall));
    out->push_back(Fill(3, kStackDrill));
    out->push_back(Fill(1, kStackWall));
  } else {
    out->push_back(Fill(5, kStackDrill));
  }
}

const char* ClassText(int32_t cls) {
  switch (cls) {
    case 1: return "ﾗﾝﾄﾞ";
    case 2: return "ｻｰﾏﾙ";
    case 3: return "ｸﾘｱ";
    default: return "---";
  }
}

}  // namespace

std::vector<ViaStackItem> ViaStackList_Build(int32_t viaNo) {
  std::vector<ViaStackItem> items;
  ElemWorkContext c;
  void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
  const QNViaTblRec* via = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  if (!via || !layers) return items;
  DataPH* sizes = DDM_Open_APSizeTable(c.ctx);
  // The -1 values remain when the via has no drill or its hole record is not found; ViaStack_Cells
  // draws such a via with solid pads, and its gap rows count as blocked.
  int32_t first = -1, last = -1, holeType = 0;
  if (const int32_t drill = TVT_Get_DrlNo(via); drill != 0)
    if (const HoleTblRec* h = THL_Get_HoleTblRec(c.ctx, drill)) {
      first = THL_GetFromLayer(c.ctx, h);
      last = THL_GetToLayer(c.ctx, h);
      holeType = static_cast<int32_t>(h->type & 0xFFu);
    }
  // Wiring rows by layer, wiring before wiring 2 on the same layer; the first
  // row of each pair stands for it.
  std::vector<int32_t> rows;
  for (int32_t i = 1; i <= 128; ++i) {
    const ViaLayerRec* l = TVT_GetViaLayerRec(layers, i);
    if (!l || TVT_GetViaLayerLayerNo(l) <= 0) continue;
    const uint32_t type = TVT_GetViaLayerDatLevCode(l);
    if (type != kWiring && type != kWiring2) continue;
    // A layer may have several via layer rows of the same type. Only the first is kept, so its
    // aperture, colour and name are the ones shown, even when a later row has an aperture and it
    // has none.
    const bool seen = std::any_of(rows.begin(), rows.end(), [&](int32_t r) {
      const ViaLayerRec* o = TVT_GetViaLayerRec(layers, r);
      return o->layer == l->layer && TVT_GetViaLayerDatLevCode(o) == type;
    });
    if (!seen) rows.push_back(i);
  }
  // The rows hold table numbers, so the sort looks up layer and type through them. Wiring comes
  // before wiring 2 within a layer.
  std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
    const ViaLayerRec* la = TVT_GetViaLayerRec(layers, a);
    const ViaLayerRec* lb = TVT_GetViaLayerRec(layers, b);
    if (la->layer != lb->layer) return la->layer < lb->layer;
    return TVT_GetViaLayerDatLevCode(la) == kWiring && TVT_GetViaLayerDatLevCode(lb) != kWiring;
  });
  for (int32_t i : rows) {
    ViaLayerRec* l = TVT_GetViaLayerRec(layers, i);
    // Gaps are added only between rows, so n layers give 2n - 1 items. The gap keeps layer 0,
    // which no layer row can have, as rows with a layer number of 0 or less were skipped above.
    if (!items.empty()) {
      const int16_t above = items.back().layer;
      ViaStackItem gap;
      // The drill must go on below the layer above, hence the strict test at its end. A drill from
      // layer 2 to 4 passes the gaps under layers 2 and 3 but not those under 1 and 4. A first
      // layer of 0 passes everywhere.
      const bool passes = first == 0 || (first > 0 && first <= above && above < last);
      gap.first = passes ? kGapPasses : kGapBlocked;
      gap.holeType = holeType;
      items.push_back(gap);
    }
    ViaStackItem item;
    item.layer = TVT_GetViaLayerLayerNo(l);
    // A missing aperture becomes 0, and the row is still kept: the layer appears in the stack with
    // empty pads and dashes for its size.
    item.aptNo = std::max(TVT_Get_AptNo(via, i), 0);
    if (const TszTblRec* s = item.aptNo > 0 && sizes ? TSZ_Get_TszTblRec(sizes, item.aptNo) : nullptr) {
      item.hasSize = true;
      item.outX = TSZ_Get_OutWidthXY(s).x;
      item.cls = static_cast<int32_t>(TSZ_Get_Classification(s));
    }
    item.dataType = static_cast<int32_t>(TVT_GetViaLayerDatLevCode(l));
    item.colour = DDM_GetRealRGB(c.ctx, static_cast<uint32_t>(TVT_GetViaLayerColor(l)) | kPaletteFlag);
    const char* name = TVT_GetViaLayerViaLevName(l);
    // The name may fill its field without a terminator, so its length is bounded by the field
    // before the conversion to UTF-8.
    item.name = plat::FromSjis(std::string(name, strnlen(name, sizeof l->name)));
    item.first = first;
    item.last = last;
    item.holeType = holeType;
    items.push_back(item);
  }
  return items;
}

// The character counts of every branch must add up to kViaStackRowChars, as the list is sized for
// that. A gap is 37, or 16 + 5 + 16 with the drill; a layer row is 4 + 9 + 3 + 5 + 3 + 7 + 6.
// Changing one cell means making up for it in another.
std::vector<ViaStackCell> ViaStack_Cells(const ViaStackItem& item) {
  std::vector<ViaStackCell> cells;
  if (item.layer == 0) {
    if (!item.Passes()) return {Fill(kViaStackRowChars, kStackBoard)};
    cells.push_back(Fill(16, kStackBoard));
    DrillCells(&cells, item.holeType);
    cells.push_back(Fill(16, kStackBoard));
    return cells;
  }
  const uint32_t cell = item.hasSize ? item.colour : kStackEmpty;
  cells.push_back({4, kStackNoFill, ElemFormat(" L%3d", item.layer), false, kStackNoFill});
  cells.push_back({9, kStackNoFill, " " + item.name, false, kStackNoFill});
  // The left pad.
  if (!item.hasSize) {
    cells.push_back(Fill(3, kStackEmpty));
  } else if (item.cls == kThermal) {
    // The diamond is pushed to the right here and to the left in the right pad, so both touch the
    // hole.
    cells.push_back({3, cell, "◆", true, kStackBlack});
  } else if (item.cls == kClear) {
    // A clear pad keeps its colour only at the outer edge and is empty next to the hole; the right
    // pad mirrors this.
    cells.push_back(Fill(1, cell));
    cells.push_back(Fill(2, kStackEmpty));
  } else {
    cells.push_back(Fill(3, cell));
  }
  // The hole.
  if (item.first == -1)
    cells.push_back(Fill(5, cell));
  else if (item.Passes())
    DrillCells(&cells, item.holeType);
  else
    cells.push_back(Fill(5, kStackEmpty));
  // The right pad.
  if (!item.hasSize) {
    cells.push_back(Fill(3, kStackEmpty));
  } else if (item.cls == kThermal) {
    cells.push_back({3, cell, "◆", false, kStackBlack});
  } else if (item.cls == kClear) {
    cells.push_back(Fill(2, kStackEmpty));
    cells.push_back(Fill(1, cell));
  } else {
    cells.push_back(Fill(3, cell));
  }
  cells.push_back({7, kStackNoFill, item.hasSize ? ElemFormat(" %7.3f ", item.outX / kUnitsPerMm) : " --", true,
                   kStackNoFill});
  cells.push_back({6, kStackNoFill, item.hasSize ? ClassText(item.cls) : "---", false, kStackNoFill});
  return cells;
}

ViaStackTexts ViaStack_Texts(const ViaCompositionRec& rec) {
  ViaStackTexts t;
  t.kindAndNumber = ElemFormat("%s VIA番号 %d", rec.kind ? "[PIN]" : "[VIA] ", rec.viaNo);
  int32_t drill = 0;
  std::string net;
  {
    // The net name needs the open context, so it is fetched inside this block; the hole size below
    // is read by via number after the context has ended.
    ElemWorkContext c;
    void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
    // Without a via record the drill number shown stays 0.
    if (const QNViaTblRec* via = vias ? TVT_Get_QNViaTblRec(vias, rec.viaNo) : nullptr) drill = TVT_Get_DrlNo(via);
    net = ElemNetName(c.ctx, rec.netNo);
  }
  t.hole = ElemFormat(" ホール番号 %d  %3.3lf", drill, SigVia_GetHoleSize(rec.viaNo).x / kUnitsPerMm);
  t.net = "論理ネット名 " + net + "  ";
  return t;
}

// With rows 20 pixels high, 7 rows give 140, while 30 rows would need 600 and are held at 504. A
// negative count is taken as none.
int ViaStack_ListHeight(int rowPx, int rows) { return std::min(rowPx * std::max(rows, 0), kViaStackListMaxPx); }

bool ViaStack_Position(int* x, int* y) {
  ElemWorkContext c;
  EnvironTable* env = c.ctx ? DDM_Open_EnvironTable(c.ctx) : nullptr;
  // On this path x and y are left untouched, so the caller must set them beforehand.
  if (!env) return false;
  *x = env->viaStackPos.x;
  *y = env->viaStackPos.y;
  return true;
}

void ViaStack_StorePosition(int x, int y) {
  ElemWorkContext c;
  // Without a design or its environment table the position is silently dropped.
  if (EnvironTable* env = c.ctx ? DDM_Open_EnvironTable(c.ctx) : nullptr) env->viaStackPos = {x, y};
}

bool ViaStack_OpenNotices() {
  TzcClientRec* client = TZMC_GetClient();
  // Asked before the release, since afterwards the answer would no longer tell whether the caller
  // has a lock to take back.
  const bool held = TZMC_HoldsLock(client);
  TZMC_ReqUnlock2(client);
  TZMC_UpdateData(client, kTzmcUpdate, kNoticeWindow, 1, 2, 0, 0, 0, 0, 0, nullptr);
  TZMC_UpdateData(client, kTzmcUpdate, kNoticeCursor, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return held;
}

void ViaStack_TakeBackLock() {
  // The other members' updates ran while the dialog only showed the stack;
  // the command that opened it must not write the design beside them.
  while (TZMC_RetakeLock(TZMC_GetClient(), 5000) == kTzmErrNoControl) {
  }
}
