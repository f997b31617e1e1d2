// Placed parts for the renumbering's tests, program test and benchmark: a
// part record with its assign and outline, its pin page and its part page,
// on a design whose level 1 (side A) and level 2 (side B) are a swap pair
// with pads of their own: via row kTopRow has a pad on level 1 only,
// kBottomRow on level 2 only, kThroughRow on both.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_table.h"
#include "tests/core/display/redraw_board.h"

namespace ccl_board {

inline constexpr int32_t kMm = 100000;
inline constexpr int32_t kTopRow = redraw_board::kPinRow;      // 5
inline constexpr int32_t kThroughRow = redraw_board::kViaRow;  // 6
inline constexpr int32_t kBottomRow = 7;

// False when the design lacks a table or a level.
inline bool Tables(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < 3) return false;
  row[1].pairLevel = 2, row[2].pairLevel = 1;
  row[1].layer = 1, row[2].layer = 2;
  TLV_SetViaLayerIdx(lt, 1, 1);
  TLV_SetViaLayerIdx(lt, 2, 2);
  QNViaTblRec* bottom = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), kBottomRow);
  if (!bottom) return false;
  *bottom = QNViaTblRec{};
  bottom->viaNo = kBottomRow;
  bottom->apt[2] = 1;
  return true;
}

struct PinPlan {
  int32_t viaRow = kTopRow;
  bool mirrored = false;  // the pin's record carries the mirrored-side flag
  bool named = true;
};

// A part of 'pins' pins 1 mm apart along x from (x, y); its outline is the
// pins' box grown by 0.5 mm. The part record's page, or null.
inline DataPH* Part(DDMContext* ctx, int key, const char* assign, int32_t x, int32_t y, PinPlan def = {},
                    int pins = 2) {
  DataPH* sym = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, key, nullptr);
  DataPH* pinPage = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof(QNFigRec) * size_t(std::max(pins, 1))),
                                   0, 0, 0, key, nullptr);
  if (!sym || !pinPage) return nullptr;
  auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(pinPage));
  for (int i = 0; i < pins; ++i) {
    QNFigRec& r = recs[i];
    r = QNFigRec{};
    r.kind = kFigKindVia;
    r.tableNo = def.viaRow;
    r.status = def.mirrored ? uint32_t(kFigMirrored) : 0u;
    r.pinNo = int16_t(i + 1);
    r.p.pos = {x + kMm * i, y};
    if (def.named) std::strncpy(r.u.via.name, std::to_string(i + 1).c_str(), sizeof r.u.via.name - 1);
  }
  pinPage->cnt = pins;
  auto* s = static_cast<SymbolRec*>(DAM_GetPageData(sym));
  *s = SymbolRec{};
  std::strncpy(s->assignName, assign, kSymAssignBytes - 1);
  const int32_t x1 = x - kMm / 2, y1 = y - kMm / 2, x2 = x + kMm * std::max(pins - 1, 0) + kMm / 2, y2 = y + kMm / 2;
  const int32_t body[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
  std::memcpy(s->body, body, sizeof body);
  auto* place = static_cast<SymPlace*>(
      DAM_CreatePage(ctx->dam, kDamRoot, kPageCodeSymPlace, sizeof(SymPlace) + sizeof(DAMPageNo)));
  if (!place) return nullptr;
  place->symbolNo = int16_t(key);
  std::strncpy(place->assignName, assign, sizeof place->assignName - 1);
  place->partRecordPage = sym->pageNo;
  std::memcpy(place->corners, body, sizeof body);
  place->capacity = place->count = 1;
  std::memcpy(reinterpret_cast<char*>(place) + kSymPlaceListOffset, &pinPage->pageNo, sizeof(DAMPageNo));
  DDM_PCBInf_AddSymPage(ctx, place);
  return sym;
}

// The assigns of the live parts, oldest part first.
inline std::vector<std::string> Assigns() {
  std::vector<std::string> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindParts, 0, 0); p; p = dam_PrevPage(p, kKindParts, 0, 0)) {
    const auto* s = static_cast<const SymbolRec*>(DAM_GetPageData(p));
    if (!(s->head & kPdpDeleted)) out.emplace_back(s->assignName, strnlen(s->assignName, kSymAssignBytes));
  }
  return out;
}

}  // namespace ccl_board
