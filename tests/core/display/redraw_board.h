// A seeded board for the redraw, built through the design's own calls on a
// 250 x 160 mm board: figure segments on eight levels, signal strings of four
// straight segments over 100 nets, placed parts of ten pins in a row (one
// pad level each) and vias (pads on two levels and a drill), all spread at
// random; and a context that shows the board in a 1600 x 1000 image, whole
// or a tenth of it on each side about its middle. Shared by the redraw
// benchmark and the redraw tests.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "core/display/display_context.h"
#include "core/display/page_walk.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace redraw_board {

constexpr int32_t kBoardW = 25000000, kBoardH = 16000000;  // design units (10 nm)
constexpr int kImageW = 1600, kImageH = 1000;

constexpr int32_t kPinRow = 5, kViaRow = 6;  // via table rows of the pins and the vias
constexpr int32_t kPinsPerPart = 10;

// Via display slots 0 and 1 show levels 1 and 2 through via-layer rows 1 and
// 2 (holes on row 1); pins have a 1.5 mm round pad on row 1, vias a 0.8 mm
// one on both rows and a 0.4 mm drill. False when the design lacks a table.
inline bool PadTables(DDMContext* ctx) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  TszTblRec* pinPad = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1);
  TszTblRec* viaPad = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 2);
  HoleTblRec* drill = THL_Get_HoleTblRec(ctx, 1);
  void* vt = DDM_Open_ViaTable(ctx);
  if (!lt || !pinPad || !viaPad || !drill || !vt || TVT_Get_ViaTbl_UseNum(vt) < kViaRow) return false;
  pinPad->number = 1, pinPad->shape = 0, pinPad->outX = pinPad->outY = 150000;
  viaPad->number = 2, viaPad->shape = 0, viaPad->outX = viaPad->outY = 80000;
  drill->number = 1, drill->fromLayer = drill->toLayer = 0, drill->sizeX = drill->sizeY = 40000, drill->type = 1;
  auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(vt) + kDataPHBytes);
  for (auto& slot : head->slots) slot = {0, 0};
  ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vt);
  for (int i = 0; i < kViaLayerRows; ++i) rows[i] = ViaLayerRec{};
  for (int16_t k = 1; k <= 2; ++k) {
    head->slots[k - 1] = {k, static_cast<int16_t>(2 + k)};
    rows[k] = ViaLayerRec{k, TLV_GetLevCode_DatType(lt, k) & 0xF, k, TLV_Get_Layer(lt, k), 0, {}, 2 + k, 1, k == 1};
  }
  QNViaTblRec* pin = TVT_Get_QNViaTblRec(vt, kPinRow);
  QNViaTblRec* via = TVT_Get_QNViaTblRec(vt, kViaRow);
  *pin = QNViaTblRec{};
  *via = QNViaTblRec{};
  pin->viaNo = kPinRow, via->viaNo = kViaRow;
  pin->apt[1] = 1;
  via->apt[1] = via->apt[2] = 2;
  via->drlNo = 1;
  return true;
}

// A placed part of ten pins in a row from (x, y), 1 mm apart.
inline bool Part(DDMContext* ctx, int key, int32_t x, int32_t y) {
  DataPH* symPage = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, key, nullptr);
  std::vector<QNFigRec> pins(kPinsPerPart);
  for (int i = 0; i < kPinsPerPart; ++i) {
    pins[i].kind = kFigKindVia;
    pins[i].tableNo = kPinRow;
    pins[i].pinNo = static_cast<int16_t>(i + 1);
    pins[i].p.pos.x = x + 100000 * i;
    pins[i].p.pos.y = y;
  }
  DataPH* pinPage = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof(QNFigRec) * pins.size()), 0, 0, 0,
                                   key, nullptr);
  if (!symPage || !pinPage) return false;
  std::memcpy(DAM_GetPageData(pinPage), pins.data(), sizeof(QNFigRec) * pins.size());
  pinPage->cnt = kPinsPerPart;
  auto* sym = static_cast<SymbolRec*>(DAM_GetPageData(symPage));
  const int32_t x2 = x + 100000 * kPinsPerPart;
  const int32_t body[8] = {x - 100000, y - 100000, x2, y - 100000, x2, y + 100000, x - 100000, y + 100000};
  std::memcpy(sym->body, body, sizeof body);
  auto* place = static_cast<SymPlace*>(
      DAM_CreatePage(ctx->dam, kDamRoot, kPageCodeSymPlace, sizeof(SymPlace) + sizeof(DAMPageNo)));
  if (!place) return false;
  place->partRecordPage = symPage->pageNo;
  place->capacity = place->count = 1;
  std::memcpy(reinterpret_cast<char*>(place) + kSymPlaceListOffset, &pinPage->pageNo, sizeof(DAMPageNo));
  DDM_PCBInf_AddSymPage(ctx, place);
  return true;
}

struct Counts {
  int figures, strings, pads, vias;
};

// Fills an initialised design; false when a table or a page is missing.
// String i goes to net 1 + i % 100.
// 'side' stretches both sides of the board (the counts are the caller's).
inline bool Build(DDMContext* ctx, const Counts& n, unsigned seed = 7, double side = 1) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!PadTables(ctx)) return false;
  std::mt19937 rng(seed);
  const auto boardW = int32_t(kBoardW * side), boardH = int32_t(kBoardH * side);
  std::uniform_int_distribution<int32_t> x(0, boardW), y(0, boardH), d(-100000, 100000);
  for (int i = 0; i < n.figures; ++i) {
    QNFigRec r{};
    const int32_t x1 = x(rng), y1 = y(rng);
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x1 + d(rng), y1 + d(rng));
    PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, nullptr);
  }
  bench::AddNets(ctx, 1, 100);
  for (int i = 0; i < n.strings; ++i) {
    std::vector<char> rec = bench::String(i);
    auto* s = reinterpret_cast<SigStringData*>(rec.data());
    s->lineNo = 1;
    int32_t px = x(rng), py = y(rng);
    for (int k = 0; k < 5; ++k) {
      SigPoint* p = SigStringPoint(s, k);
      p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
      p->x = px, p->y = py;
      px += d(rng), py += d(rng);
    }
    DDM_RegistorSigLine(ctx, rec.data(), 1 + i % 100, "", "");
  }
  std::uniform_int_distribution<int32_t> px(0, boardW - 1100000);
  for (int i = 0; i < n.pads / kPinsPerPart; ++i)
    if (!Part(ctx, 1000 + i, px(rng), y(rng))) return false;
  for (int i = 0; i < n.vias; ++i) {
    SigVia v = bench::Via(1 + i % 100);
    v.viaNo = kViaRow;
    v.x = x(rng), v.y = y(rng);
    DDM_RegistorSigVia(ctx, &v, 1 + i % 100, "", "", nullptr);
  }
  return true;
}

// The first figure line of the board (to move in place through a writer).
inline QNFigRec* FirstLine(DDMContext* ctx) {
  QNFigRec* line = nullptr;
  DDM_ForLevelDataPages(ctx, DDM_FindRootPage(ctx), true, false, [&](int16_t, DataPH* page) {
    if (!line && page->dataCode == kPageCodeFigLinePage && page->cnt > 0)
      line = static_cast<QNFigRec*>(DAM_GetPageData(page));
  });
  return line;
}

// A context over the image: the whole board, or a tenth of it on each side
// about its middle. The display area is the view's.
// On a board stretched by 'side', the same view about its middle.
inline DisplaySC Context(plat::Dc* dc, bool zoomed, double side = 1) {
  DisplaySC sc{};
  sc.dc = dc;
  sc.colourFlag = sc.paletteFlag = 1;
  sc.zoom = zoomed ? 10.0 : 1.0;
  sc.unitsX = sc.unitsY = kBoardW / kImageW + 1;
  sc.centreX = int32_t(kBoardW * side / 2);
  sc.centreY = int32_t(kBoardH * side / 2);
  const int32_t hw = int32_t(int64_t(kImageW / 2) * sc.unitsX / sc.zoom);
  const int32_t hh = int32_t(int64_t(kImageH / 2) * sc.unitsY / sc.zoom);
  sc.x1 = sc.centreX - hw, sc.x2 = sc.centreX + hw, sc.y1 = sc.centreY + hh, sc.y2 = sc.centreY - hh;
  dc->SetMapMode(plat::MM_ISOTROPIC);
  dc->SetWindowExtEx(kImageW / 2, -kImageH / 2);
  dc->SetViewportExtEx(kImageW / 2, kImageH / 2);
  dc->SetViewportOrgEx(kImageW / 2, kImageH / 2);
  return sc;
}

}  // namespace redraw_board
