// A board for the multi-part move tests: the catch tests' four levels with a
// 1 mm round pad (aperture 2) for via row 1 on every level and display slots
// 1..3, parts with part records and keyed pin pages, figure lines, arcs,
// vias and texts, and a catch over a rectangle.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_obj.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/rt_board.h"
#include "tests/core/select/select_fixture.h"

namespace move_multi_test {

using select_test::PinPlan;
using select_test::Pt;

struct Box {
  int32_t x1, y1, x2, y2;
};

struct MoveBoard : select_test::SelectDesign {
  MoveSymMultiObj obj{};
  int32_t errorFlag = 0, lockFlag = 0, fillFlag = 0;

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 100000, 100000, 0);  // 1 mm round
    for (int16_t l = 1; l <= 4; ++l) ViaPad(1, l, 2);
    DisplaySlots({1, 2, 3});
    DDM_MoveSymMulti_InitObj(&obj);
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    DDM_MoveSymMulti_DeleteObj(ctx, &obj);
    SelectDesign::TearDown();
  }

  // A part with a record (key 'key', element number 900 + key) whose box is
  // 'box' and whose pins are given; its pin page keyed to the record.
  SymPlace* Part(int32_t key, Box box, std::initializer_list<PinPlan> pins, uint32_t head = 0) {
    SymPlace* part = AddPart(pins);
    const DAMPageNo partNo = No(part);
    const int32_t keys[4] = {0, 0, 0, key};
    auto* rec =
        static_cast<SymbolRec*>(DAM_CreateKeyedPage(dam(), kDamParts, kPageCodeSymbol, sizeof(SymbolRec), keys));
    rec->head = head;
    rec->elementNo = 900 + key;
    const int32_t corners[8] = {box.x1, box.y1, box.x2, box.y1, box.x2, box.y2, box.x1, box.y2};
    std::memcpy(rec->body, corners, sizeof corners);
    part = static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
    part->partRecordPage = No(rec);
    part->symbolNo = int16_t(key);
    std::memcpy(part->corners, corners, sizeof corners);
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* figs) { DAM_SetPageKey(dam(), figs, 4, key); });
    return static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
  }
  SymbolRec* PartRecord(const SymPlace* part) {
    return static_cast<SymbolRec*>(DAM_GetPage(dam(), part->partRecordPage));
  }
  // A part of one pin of the net at the point (box 100000 square).
  void PinAt(FmtXY at, int32_t net, int32_t key = 2) {
    Part(key, {at.x - 50000, at.y - 50000, at.x + 50000, at.y + 50000}, {{1, at.x, at.y, net, 0}});
  }
  QNFigRec* PinOf(SymPlace* part, int32_t k) {
    QNFigRec* found = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* figs) { found = static_cast<QNFigRec*>(figs) + k; });
    return found;
  }

  struct At {
    DAMPageNo page;
    int32_t index;
  };
  At Stored(DataPH* page, const void* rec, size_t bytes) {
    void* data = DAM_GetPageData(page);
    return {No(data), int32_t((static_cast<const char*>(rec) - static_cast<char*>(data)) / int64_t(bytes))};
  }
  At FigLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    return Stored(page, PDL_InsertNewData(level, &r, &page), sizeof r);
  }
  At FigArc(int16_t level, FmtXY start, FmtXY end, FmtXY centre, int32_t radius) {
    QNFigRec r{};
    r.kind = kFigKindArcCcw;
    r.tableNo = 1;
    r.length = radius;
    r.p.centre = {centre.x, centre.y};
    r.u.ends = {start.x, start.y, end.x, end.y};
    r.phNet = r.lgNet = -1;
    DataPH* page = nullptr;
    return Stored(page, PDL_InsertNewData(level, &r, &page), sizeof r);
  }
  At FigVia(int32_t x, int32_t y, int32_t viaNo = 1, int32_t net = -1) {
    QNFigRec r = rt_board::ViaRecord(x, y, net, viaNo);
    DataPH* page = nullptr;
    return Stored(page, PDV_InsertNewData(&r, &page), sizeof r);
  }
  At Text(int16_t level, int32_t x, int32_t y) {
    TextRec t{};
    t.kind = 0x3300;
    t.x = x, t.y = y;
    for (auto& c : t.corner) c = {x, y};
    DataPH* page = nullptr;
    return Stored(page, PDT_InsertNewData(level, &t, &page), sizeof t);
  }
  // Record 'index' of the net's first page of that code (rats, signal vias).
  template <typename Rec>
  Rec* First(int32_t net, uint32_t code, int32_t bytes, int32_t index = 0) {
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, code)) return static_cast<Rec*>(SigFixedSlot(page, bytes, index));
    return nullptr;
  }
  Rats* RatsOf(int32_t net) { return First<Rats>(net, kPageCodeRats, kRatsBytes); }
  SigVia* ViaOf(int32_t net) { return First<SigVia>(net, kPageCodeSigVia, kSigViaBytes); }
  QNFigRec* Fig(At at) { return static_cast<QNFigRec*>(DAM_GetPage(dam(), at.page)) + at.index; }

  int Catch(Box b, int16_t whole = 0, int16_t figures = 1, int32_t planes = 1, int32_t texts = 1) {
    const FmtXY pts[4] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}};
    return DDM_MoveSymMulti_Catch(ctx, 4, pts, figures, planes, &obj, &errorFlag, whole, texts, &lockFlag, &fillFlag);
  }
  static int32_t Count(const SelectObj* s) { return s ? s->grp[0]->count : 0; }
  static const SelectGrpData& At0(const SelectObj* s, int32_t c = 0) { return s->grp[0]->data[c]; }
};

}  // namespace move_multi_test
