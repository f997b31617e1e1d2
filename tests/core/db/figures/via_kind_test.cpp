/*
 * Checks the largest pad size of a via and whether a via or pin number is still in use. The size
 * tests fill aperture rows and two parallel arrays, layer numbers and aperture numbers, that
 * PdvMaxPadSize walks by index. The use tests store via numbers in the three places searched:
 * figure vias, signal vias listed by a net, and pins of placed parts. Net and part pages are
 * written as raw bytes, so the offsets here must match the layout the walks read.
 */
#include "core/db/figures/via_kind.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/figures/figure_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/tables/aperture_table.h"
#include "core/tables/system_table.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// Both table modules must be up before the aperture class can be fetched. The arrays start as
// zeros, and a zero layer number ends the walk, so a test sets just the entries it needs, from
// index 1.
struct ViaPads : tolva::test::MemoryStore {
  DataPH* tsz = nullptr;
  int32_t layerNo[129] = {};
  int32_t aptNo[129] = {};
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TSZ_ModuleInit(ctx, 0), 1);
    tsz = TSZ_Get_TszClass();
  }
  void Aperture(int32_t k, uint16_t shape, int32_t w, int32_t h) {
    TszTblRec* r = TSZ_Get_TszTblRec(tsz, k);
    r->number = k;
    r->shape = shape;
    r->outX = w;
    r->outY = h;
  }
  void Layer(int32_t i, int32_t layer, int32_t apt) {
    layerNo[i] = layer;
    aptNo[i] = apt;
  }
};

TEST_F(ViaPads, RoundPadsWithoutHeightCountTheirWidth) {
  // A height of 0 is replaced by the width, so the larger pad counts as 80000 by 80000.
  Aperture(1, 0, 50000, 0);
  Aperture(2, 0, 80000, 0);
  Layer(1, 1, 1);
  Layer(2, 2, 2);
  FmtXY m = PdvMaxPadSize(tsz, layerNo, aptNo);
  EXPECT_EQ(m.x, 80000);
  EXPECT_EQ(m.y, 80000);
}

TEST_F(ViaPads, WidthAndHeightAreTheLargestOfEachAndTheWalkStopsAtALayerWithoutNumber) {
  // The result mixes two pads: the height 90000 comes from this one and the width 60000 from the
  // next.
  Aperture(1, 1, 30000, 90000);
  Aperture(2, 0, 60000, 10000);
  // Used only beyond the end of the walk; were it reached, 999999 would be the result.
  Aperture(3, 0, 999999, 999999);
  Layer(1, 1, 1);
  // Aperture 0 skips this layer without ending the walk, so the pad at index 3 still counts.
  Layer(2, 2, 0);  // no pad on this layer
  Layer(3, 3, 2);
  Layer(4, 0, 0);  // the walk ends here
  Layer(5, 5, 3);
  FmtXY m = PdvMaxPadSize(tsz, layerNo, aptNo);
  EXPECT_EQ(m.x, 60000);
  EXPECT_EQ(m.y, 90000);
}

TEST_F(ViaPads, ShapesBeyond7KeepAZeroHeight) {
  Aperture(1, 8, 40000, 0);
  Layer(1, 1, 1);
  FmtXY m = PdvMaxPadSize(tsz, layerNo, aptNo);
  EXPECT_EQ(m.x, 40000);
  EXPECT_EQ(m.y, 0);
}

TEST_F(ViaPads, AViaNumberBeyondTheRowsInUseGivesZero) {
  FmtXY m = PDV_GetViaMaxSize(ctx, 1);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
}

using ViaUse = tolva::test::MemoryStore;

TEST_F(ViaUse, LiveFigureViasCountDeletedOnesDoNot) {
  QNFigRec v{};
  v.kind = kFigKindVia;
  v.tableNo = 3;
  v.pinNo = 5;
  // The record is copied into its page, so v can be changed and used again for the second via.
  PDV_InsertNewData(&v, nullptr);
  v.tableNo = 4;
  v.pinNo = 6;
  // The flag is set on the returned slot because the via is already stored.
  PDV_InsertNewData(&v, nullptr)->status |= kFigDeleted;
  EXPECT_EQ(DDM_SameViaNoUseCheck_Via(ctx, 3), 1);
  EXPECT_EQ(DDM_SameViaNoUseCheck_Via(ctx, 4), 0);
  EXPECT_EQ(DDM_SamePinNoUseCheck_Via(ctx, 5), 1);
  EXPECT_EQ(DDM_SamePinNoUseCheck_Via(ctx, 0x10005), 1);  // compared as 16 bits
  EXPECT_EQ(DDM_SamePinNoUseCheck_Via(ctx, 6), 0);
}

// A net page listing one signal-via page with the given vias {via number, status}.
void AddNetWithVias(tolva::test::MemoryStore& s, std::initializer_list<std::pair<int32_t, uint32_t>> vias) {
  char* page = static_cast<char*>(DAM_CreatePage(s.dam(), kDamRoot, 0xA5040, 512));
  // Records start at byte 16 and take 36 bytes: length, type, status at +4 and via number at +8.
  // Two vias lie at 16 and 52, and the closing record follows at 88. The 512-byte page has room
  // for 13 vias; nothing checks this.
  size_t at = 16;
  for (auto [no, status] : vias) {
    RecPut<uint16_t>(page, at, 36);
    RecPut<uint16_t>(page, at + 2, 4);
    RecPut<uint32_t>(page, at + 4, status);
    RecPut<int32_t>(page, at + 8, no);
    at += 36;
  }
  // A 4-byte record of type 0xFFFF closes the list.
  RecPut<uint16_t>(page, at, 4);
  RecPut<uint16_t>(page, at + 2, 0xFFFF);
  DAM_GetPageHeader(page)->cnt = static_cast<int32_t>(vias.size());
  // The net page has its entry count at byte 110 and its page numbers from byte 120, with room for
  // eight.
  char* net = static_cast<char*>(DAM_CreatePage(s.dam(), kDamRoot, 0x3030, 120 + 4 * 8));
  RecPut<int32_t>(net, 110, 1);
  RecPut<DAMPageNo>(net, 120, s.No(page));
  ASSERT_GT(DDM_PCBInf_AddNetPage(s.ctx, net), 0);
}

TEST_F(ViaUse, LiveSignalViasCount) {
  AddNetWithVias(*this, {{7, 0}, {8, 1}});
  EXPECT_EQ(DDM_SameViaNoUseCheck_QVVia(ctx, 7), 1);
  EXPECT_EQ(DDM_SameViaNoUseCheck_QVVia(ctx, 8), 0);  // deleted
  EXPECT_EQ(DDM_SameViaNoUseCheck_QVVia(ctx, 9), 0);
}

TEST_F(ViaUse, LivePinsOfPlacedPartsCount) {
  auto* pins = static_cast<QNFigRec*>(DAM_CreatePage(dam(), kDamPartPins, kPageCodePartPinPage, 4 * sizeof(QNFigRec)));
  pins[0].tableNo = 11;
  pins[1].tableNo = 12;
  pins[1].status = kFigDeleted;
  // Only two of the four slots are in use; the walk goes by cnt.
  DAM_GetPageHeader(pins)->cnt = 2;
  DAM_GetPageHeader(pins)->max = 4;
  char* part = static_cast<char*>(DAM_CreatePage(dam(), kDamRoot, 0x3000, 196 + 4 * 4));
  RecPut<int32_t>(part, 188, 4);
  // The list count, followed at 196 by page numbers with room for four.
  RecPut<int32_t>(part, 192, 1);
  RecPut<DAMPageNo>(part, 196, No(pins));
  ASSERT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
  EXPECT_EQ(DDM_SameViaNoUseCheck_Pin(ctx, 11), 1);
  EXPECT_EQ(DDM_SameViaNoUseCheck_Pin(ctx, 12), 0);
  RecPut<int32_t>(part, 192, 1000);  // a list count beyond the page reads only what is there
  EXPECT_EQ(DDM_SameViaNoUseCheck_Pin(ctx, 11), 1);
  // A number that is not found sends the walk through the whole list. 1000 entries would need 4196
  // bytes, while the page has 212.
  EXPECT_EQ(DDM_SameViaNoUseCheck_Pin(ctx, 13), 0);
}

TEST_F(ViaUse, ABrokenRecordLengthEndsTheWalk) {
  // Via 9 comes second, so it can only be reached by stepping over the length of the first record.
  AddNetWithVias(*this, {{7, 0}, {9, 0}});
  // The first record claims to run past its page.
  void* net = DAM_GetPage(dam(), DDM_PCBInf_GetEntry(DDM_Open_PCBInfData(ctx), 1, 0));
  char* page = static_cast<char*>(DAM_GetPage(dam(), RecGet<DAMPageNo>(net, 120)));
  // Byte 16 holds that length. A step of 60000 leaves the 512-byte page, so the walk stops and via
  // 9 counts as unused although it is live.
  RecPut<uint16_t>(page, 16, 60000);
  EXPECT_EQ(DDM_SameViaNoUseCheck_QVVia(ctx, 9), 0);
}

}  // namespace
