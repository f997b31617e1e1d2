// Rubber bands of a part being dragged.
//
// NOTES ON THE DESIGN
//
// (1) Every point is taken relative to the cursor, un-placed with the part's
//     own placement word and placed with the new one, so the band shows the
//     part as it would be after the move.
// (2) A pad shows the first display level (of the first six) on which its via
//     row has an aperture; a pad with none ends the pads, as does a width
//     below 1; an aperture shape above 7 skips the pad.
#include "core/db/parts/part_rubber.h"

#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/parts_strings.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"

namespace {

struct Builder {
  RubberList* list;
  int32_t cx, cy;
  PlaceFlags own, next;

  FmtXY Rel(int32_t x, int32_t y) const {
    FmtXY p = MrrAndRotAtGentenInv(x - cx, y - cy, own);
    return MrrAndRotAtGenten(p.x, p.y, next);
  }
  bool Grow(int32_t more) {
    int32_t n = list->stepCount;
    auto* grown = static_cast<RubberList*>(
        MemReAlloc(nullptr, list, RubberListBytes(n + more), QNT_LoadString(kIdsRubberCaption)));
    if (!grown) return false;
    list = grown;
    return true;
  }
  void Step(uint16_t kind, FmtXY p, int32_t radius = 0) {
    RubberStep s{kind, 0, radius, p.x, p.y, 0};
    std::memcpy(reinterpret_cast<char*>(list + 1) + size_t(list->stepCount) * sizeof(RubberStep), &s, sizeof s);
    ++list->stepCount;
  }
};

// The aperture a pad shows, or 0 to stop the pads.
int32_t PadAperture(DDMContext* ctx, int32_t viaNo) {
  auto* table = static_cast<ViaTableHead*>(TVT_Of(ctx));
  QNViaTblRec* row = table ? TVT_Get_QNViaTblRec(table, viaNo) : nullptr;
  if (!row) return 0;
  for (int32_t slot = 0; slot < 6; ++slot) {
    int16_t level = TVT_Get_QNVia_DspLevel(table, slot);
    if (level <= 0) continue;
    int32_t apt = TVT_Get_AptNo_Level(table->layers, row, level);
    if (apt > 0) return apt;
  }
  return 0;
}

}  // namespace

RubberList* PDP_MakeSingleSymRubberData(DDMContext* ctx, const PdpRubberSource* src, int32_t cx, int32_t cy,
                                        PlaceFlags placement, int32_t* steps) {
  if (steps) *steps = 0;
  if (!src || !src->part) return nullptr;
  const SymbolRec* s = PdpRecords<SymbolRec>(src->part);
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(5), QNT_LoadString(kIdsRubberCaption)));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  Builder b{list, cx, cy, s->placement, placement};
  for (int i = 0; i <= 4; ++i)
    b.Step(i == 0 ? RUBBER_REL_MOVE : RUBBER_REL_LINE, b.Rel(s->body[2 * (i % 4)], s->body[2 * (i % 4) + 1]));
  if (src->pins) {
    DataPH* sizes = TSZ_Of(ctx);
    const SymPinRec* pin = PdpRecords<SymPinRec>(src->pins);
    for (int32_t i = 0, n = PdpRecCount(src->pins, 60); i < n; ++i) {
      int32_t apt = PadAperture(ctx, pin[i].tableNo & 0xFFFF);
      TszTblRec* row = apt > 0 && sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
      if (!row) break;
      FmtXY w = TSZ_Get_OutWidthXY(row);
      if (w.x < 1) break;
      uint16_t shape = TSZ_Get_ShpCode(row);
      if (shape > 7) continue;
      int32_t x = pin[i].p.pos.x, y = pin[i].p.pos.y, hw = w.x / 2, hh = (w.y > 0 ? w.y : w.x) / 2;
      if (shape % 2 == 0) {
        if (!b.Grow(3)) break;
        b.Step(RUBBER_REL_MOVE, b.Rel(x + hw, y));
        b.Step(RUBBER_REL_ARC_CCW, b.Rel(x, y), hw);
        b.Step(RUBBER_REL_LINE, b.Rel(x + hw, y));
      } else {
        if (!b.Grow(5)) break;
        const int32_t cs[5][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
        for (int k = 0; k < 5; ++k) b.Step(k ? RUBBER_REL_LINE : RUBBER_REL_MOVE, b.Rel(x + cs[k][0], y + cs[k][1]));
      }
    }
  }
  if (steps) *steps = b.list->stepCount;
  return b.list;
}

RubberList* PDP_MakeConnectLineRubberData(const PdpRubberSource* src, int32_t count, const PdpConnectLine* lines,
                                          int32_t cx, int32_t cy, PlaceFlags placement, int32_t* steps,
                                          RubberList* list) {
  if (!list || !src || !src->part || !lines) return list;
  Builder b{list, cx, cy, PdpRecords<SymbolRec>(src->part)->placement, placement};
  for (int32_t i = 0; i < count; ++i) {
    const QNFigRec* l = lines[i].line;
    if (!l) continue;
    bool seen = false;
    for (int32_t j = 0; j < i && !seen; ++j) {
      const QNFigRec* o = lines[j].line;
      if (!o) continue;
      const auto& a = l->u.ends;
      const auto& e = o->u.ends;
      seen = (a.x1 == e.x1 && a.y1 == e.y1 && a.x2 == e.x2 && a.y2 == e.y2) ||
             (a.x1 == e.x2 && a.y1 == e.y2 && a.x2 == e.x1 && a.y2 == e.y1);
    }
    if (seen || !b.Grow(2)) continue;
    FmtXY s{l->u.ends.x1, l->u.ends.y1}, e{l->u.ends.x2, l->u.ends.y2};
    if (lines[i].startMoves) b.Step(RUBBER_REL_MOVE, b.Rel(s.x, s.y));
    else b.Step(RUBBER_MOVE, s);
    if (lines[i].endMoves) b.Step(RUBBER_REL_LINE, b.Rel(e.x, e.y));
    else b.Step(RUBBER_LINE, e);
  }
  if (steps) *steps = b.list->stepCount;
  return b.list;
}
