/*
 * Checks the via table page and the calls that read and change it. The first 1023 rows are the
 * user's; TVT_AddViaTblRec puts generated rows above them, reusing a free slot or growing the
 * table, and the use check frees them again. Growth moves the page in memory while its page number
 * stays, so table and row pointers have to be fetched anew after an add. Other tests follow
 * aperture words through storing, comparing, the edit copy and the span check, and look up flash
 * and hole sizes.
 */
#include "core/tables/via_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/db/figures/line_list.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/work_file_internal.h"
#include "core/db/store/root_pages.h"
#include "core/base/heap/heap.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "core/db/figures/figure_slots.h"

namespace {

using tables2_test::Get;
using tables2_test::Put;

struct ViaTable : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
  }
  // setMode and viaNo stay 0 here; TVT_AddViaTblRec fills them in on the stored row.
  QNViaTblRec GeneratedRow(int32_t defVia, int32_t drill, uint32_t word5) {
    QNViaTblRec row{};
    row.defViaNo = defVia;
    row.drlNo = drill;
    row.apt[5] = word5;
    return row;
  }
};

TEST_F(ViaTable, NewTableHasItsSizeUserRowsDisplayCountAndSlots) {
  void* t = Vias();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TVT_Get_TvtClass(), t);
  EXPECT_EQ(static_cast<DataPH*>(t)->pageSize, kDataPHBytes + 1023 * 552 + 8332);
  // The size kept at the start of the page data is cut to 16 bits: 1023 * 552 + 8332 = 573028 is
  // stored as 48740. Growth leaves it unchanged, so the full size has to come from pageSize.
  EXPECT_EQ(Get<uint16_t>(static_cast<char*>(t) + kDataPHBytes, 0), uint16_t(1023 * 552 + 8332));
  EXPECT_EQ(TVT_Get_ViaTbl_UseNum(t), 1023);
  EXPECT_EQ(TVT_Get_ViaTbl_DispNum(t), 64);
  EXPECT_EQ(TVT_Get_ActiveQNViaNo(t), 1);
  const int16_t slots[6][2] = {{1, 5}, {2, 6}, {3, 9}, {0, 0}, {0, 0}, {0, 0}};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(TVT_Get_QNVia_DspLevel(t, s), slots[s][0]);
    EXPECT_EQ(TVT_Get_QNVia_DspCol(t, s), slots[s][1]);
  }
  EXPECT_EQ(TVT_Get_QNVia_DspLevel(t, 6), 0);
  for (int32_t k = 1; k <= 1023; ++k) {
    const QNViaTblRec* r = Via(k);
    ASSERT_EQ(+r->viaNo, k);
    ASSERT_EQ(+r->setMode, kViaSetUser);
    ASSERT_EQ(+r->drlNo, 0);
    for (uint32_t w : r->apt) ASSERT_EQ(w, 0u);
  }
  EXPECT_EQ(+Via(0)->viaNo, 0);
  EXPECT_EQ(Via(1024), nullptr);
}

TEST_F(ViaTable, FirstAddGrowsByAThousandRowsAndEveryHolderSeesTheMovedPage) {
  DDMContext* other = DDM_Open(store);
  void* before = Vias();
  ASSERT_EQ(DDM_Open_ViaTable(other), before);
  // Taken before the add, since the old pointer must not be used once the table has moved.
  DAMPageNo no = DAM_GetHeaderPageNo(dam(), static_cast<DataPH*>(before));
  QNViaTblRec row = GeneratedRow(3, 0, TVT_MakeAptNo(1, 2, 44));

  EXPECT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  void* after = Vias();
  EXPECT_NE(after, before);
  EXPECT_EQ(DAM_GetHeaderPageNo(dam(), static_cast<DataPH*>(after)), no);
  EXPECT_EQ(dAM_GetPage(dam(), no), after);
  EXPECT_EQ(DDM_Open_ViaTable(other), after);
  EXPECT_EQ(TVT_Get_TvtClass(), after);
  // The first growth brings rows 1024 to 2048, which is 1025 rows; the next one, to 3072, brings
  // 1024.
  EXPECT_EQ(TVT_Get_ViaTbl_UseNum(after), 2048);
  EXPECT_EQ(static_cast<DataPH*>(after)->pageSize, kDataPHBytes + 2048 * 552 + 8332);
  EXPECT_EQ(Get<uint16_t>(static_cast<char*>(after) + kDataPHBytes, 0), uint16_t(1023 * 552 + 8332));
  EXPECT_EQ(+Via(1024)->setMode, kViaSetGenerated);
  EXPECT_EQ(+Via(1024)->viaNo, 1024);
  EXPECT_EQ(Via(1024)->apt[5], TVT_MakeAptNo(1, 2, 44));
  for (int32_t k = 1025; k <= 2048; ++k) {
    ASSERT_EQ(+Via(k)->viaNo, k);
    ASSERT_EQ(+Via(k)->setMode, kViaSetFree);
  }
  EXPECT_EQ(+Via(1023)->setMode, kViaSetUser);

  EXPECT_EQ(TVT_AddViaTblRec(other, &row), 1025);
  EXPECT_EQ(Vias(), after);
  DDM_Close(other);
}

TEST_F(ViaTable, ClearingAStoreEmptiesWhatTheGettersFindInItOnly) {
  WPSHandle otherStore = WPS_OpenInMemory(1 << 20);
  DDMContext* other = DDM_Open(otherStore);
  DAM_SetStoreHandle(store, 0, 0, nullptr);  // the first design is the session's again
  ASSERT_EQ(DDM_ClearContext(other), 1);
  EXPECT_EQ(TVT_Get_TvtClass(), Vias());
  DDM_Close(other);
  WPS_Close(otherStore);
  EXPECT_EQ(TVT_Get_TvtClass(), Vias());
  // ctx is on the store the getters look in, so clearing it empties all three, whereas clearing
  // the other store above left the via table to be found.
  ASSERT_EQ(DDM_ClearContext(ctx), 1);
  EXPECT_EQ(TVT_Get_TvtClass(), nullptr);
  EXPECT_EQ(TLL_Get_TllClass(), nullptr);
  EXPECT_EQ(TTL_Get_TtlClass(), nullptr);
}

TEST_F(ViaTable, GrowthWaitsForTheDatabaseLock) {
  QNViaTblRec row = GeneratedRow(1, 0, 0);
  std::atomic<int32_t> added{0};
  // This thread holds the lock while the worker tries to add. It must be released before the join,
  // or the worker could not finish and the test would hang.
  DDM_EnterCriticalSection();
  std::thread t([&] {
    DDMContext* mine = DDM_Open(store);
    added = TVT_AddViaTblRec(mine, &row);
    DDM_Close(mine);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(added.load(), 0);
  DDM_LeaveCriticalSection();
  t.join();
  EXPECT_EQ(added.load(), 1024);
}

TEST_F(ViaTable, AFreedGeneratedRowIsReusedAndTheSecondGrowthGoesOnFromTheOldEnd) {
  QNViaTblRec row = GeneratedRow(1, 0, 0);
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  // Fills the new rows except 1500, so the next add has one slot to find and the one after it must
  // grow the table, going on at 2049.
  for (int32_t k = 1025; k <= 2048; ++k) Via(k)->setMode = kViaSetGenerated;
  Via(1500)->setMode = kViaSetFree;
  EXPECT_EQ(TVT_AddViaTblRec(ctx, &row), 1500);
  EXPECT_EQ(TVT_AddViaTblRec(ctx, &row), 2049);
  EXPECT_EQ(TVT_Get_ViaTbl_UseNum(Vias()), 3072);
}

TEST_F(ViaTable, SameDataCheckComparesWholeWordsOneTo128AndCoversTheLastRow) {
  QNViaTblRec row = GeneratedRow(2, 3, TVT_MakeAptNo(1, 2, 44));
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  uint32_t apt[kViaLayerRows] = {};
  apt[5] = TVT_MakeAptNo(1, 2, 44);
  apt[0] = 99;  // word 0 is not compared
  EXPECT_EQ(TVT_SameViaTblDataUseCheck(ctx, 2, 3, apt), 1024);
  apt[5] = TVT_MakeAptNo(0, 2, 44);
  EXPECT_EQ(TVT_SameViaTblDataUseCheck(ctx, 2, 3, apt), 0);
  apt[5] = TVT_MakeAptNo(1, 1, 44);
  EXPECT_EQ(TVT_SameViaTblDataUseCheck(ctx, 2, 3, apt), 0);
  apt[5] = TVT_MakeAptNo(1, 2, 44);
  EXPECT_EQ(TVT_SameViaTblDataUseCheck(ctx, 2, 4, apt), 0);
  // A row in the highest slot is found too.
  Via(1024)->setMode = kViaSetFree;
  *Via(2048) = row;
  // row carries neither a number nor a mode, so both are set by hand to make the copy count as a
  // generated row.
  Via(2048)->viaNo = 2048;
  Via(2048)->setMode = kViaSetGenerated;
  EXPECT_EQ(TVT_SameViaTblDataUseCheck(ctx, 2, 3, apt), 2048);
}

TEST_F(ViaTable, ApertureWordsAreStoredPlainOnUserRowsAndWithKindAndFlagOnGeneratedRows) {
  Put<int32_t>(Level(2), 12, 3);  // level 2 lands on via layer 3
  // Bit 31 holds the fixed flag, bits 28 to 30 the kind and the low 28 bits the aperture: 1, 2 and
  // 0x1234 give 0x80000000 + 0x20000000 + 0x1234. An aperture with higher bits is masked, so
  // 0xF0000007 becomes 7.
  EXPECT_EQ(TVT_MakeAptNo(1, 2, 0x1234), 0xA0001234u);
  EXPECT_EQ(TVT_MakeAptNo(0, 4, 0xF0000007), 0x40000007u);
  QNViaTblRec* user = Via(5);
  user->apt[3] = 0x90000010;
  // A user row takes the bare aperture and drops flag and kind; the old word comes back whole, as
  // a positive 64-bit value even with its top bit set.
  EXPECT_EQ(TVT_SetAptNo_Level(TVT_Get_TvtViaLayerTbl(Vias()), user, 2, 1, 2, 77), int64_t{0x90000010});
  EXPECT_EQ(user->apt[3], 77u);
  EXPECT_EQ(TVT_Get_AptNo_Level(nullptr, user, 2), 77);
  QNViaTblRec gen = GeneratedRow(1, 0, 0);
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &gen), 1024);
  QNViaTblRec* row = Via(1024);
  row->viaNo = 1030;
  row->apt[3] = TVT_MakeAptNo(1, 1, 12);
  // On a generated row the return value is the old aperture alone, 12, without its flag and kind.
  EXPECT_EQ(TVT_SetAptNo_Level(nullptr, row, 2, 1, 2, 77), 12);
  EXPECT_EQ(row->apt[3], 0xA0000000u + 77);
  EXPECT_EQ(TVT_SetAptNo_Level(nullptr, row, 4, 1, 2, 77), -1);  // level 4 has no via layer
  EXPECT_EQ(TVT_Get_AptNo_Level(nullptr, row, 4), -1);
}

TEST_F(ViaTable, PutAtStoresUserRowsFrom129UpTo1023Only) {
  QNViaTblRec row = GeneratedRow(0, 2, 5);
  // The index counts from row 129: 894 gives 1023, the last user row. 895 would give 1024 and -200
  // a row below 129, so both are refused with 0.
  EXPECT_EQ(TVT_PutViaTblRecAt(ctx, &row, 0), 129);
  EXPECT_EQ(+Via(129)->setMode, kViaSetUser);
  EXPECT_EQ(Via(129)->apt[5], 5u);
  EXPECT_EQ(TVT_PutViaTblRecAt(ctx, &row, 894), 1023);
  EXPECT_EQ(TVT_PutViaTblRecAt(ctx, &row, 895), 0);
  EXPECT_EQ(TVT_PutViaTblRecAt(ctx, &row, -200), 0);
}

TEST_F(ViaTable, EditCopyHoldsTheRowsInUseAndWritesThemBackByNumber) {
  for (int32_t k = 10; k <= 1023; ++k) Via(k)->setMode = kViaSetFree;
  Via(4)->viaNo = 400;  // a stale number is replaced by the row's index
  auto* copy = static_cast<int32_t*>(DDM_OpenViaTable(ctx));
  ASSERT_NE(copy, nullptr);
  // Three int32 values come first (highest row in use, display count, active via), then room for
  // ten rows: 12 + 552 * 10 = 5532 bytes.
  EXPECT_EQ(MemSize(copy), 12u + 552u * 10);  // rows 0..9 are in use
  EXPECT_EQ(copy[0], 9);
  EXPECT_EQ(copy[1], 64);
  auto* rows = reinterpret_cast<QNViaTblRec*>(copy + 3);
  // The first entry is via 1, not row 0, so via n sits at rows[n - 1]; writing back goes by the
  // number in the entry instead of its place.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(+rows[i].viaNo, i + 1);
  rows[2].drlNo = 8;      // via 3
  rows[3].viaNo = 2000;   // beyond the rows: not written
  rows[3].drlNo = 9;
  copy[2] = 7;
  EXPECT_EQ(DDM_UpdateViaTable(ctx, copy), 1);
  EXPECT_EQ(DDM_CloseViaTable(ctx, copy), 1);
  EXPECT_EQ(+Via(3)->drlNo, 8);
  EXPECT_EQ(+Via(4)->drlNo, 0);
  EXPECT_EQ(+Via(0)->setMode, kViaSetFree);
  EXPECT_EQ(TVT_Get_ActiveQNViaNo(Vias()), 7);
}

TEST_F(ViaTable, NoEditCopyWithoutARowInUse) {
  for (int32_t k = 0; k <= 1023; ++k) Via(k)->setMode = kViaSetFree;
  EXPECT_EQ(DDM_OpenViaTable(ctx), nullptr);
}

TEST_F(ViaTable, NewSpanCheckRefusesASpanThatCutsAConnectedWord) {
  SetLevel(1, 1, 2);
  SetLevel(2, 2, 2);
  SetLevel(3, 3, 2);
  SetLevel(4, 4, 14);
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(Vias());
  // The layer table is derived from the levels, so it is built after they are set.
  TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, layers);
  ASSERT_EQ(+layers[3].layer, 3);
  ASSERT_EQ(+layers[4].layer, 4);
  QNViaTblRec row = GeneratedRow(1, 7, 0);
  row.apt[3] = TVT_MakeAptNo(1, 2, 10);  // connected land on layer 3
  row.apt[4] = TVT_MakeAptNo(1, 2, 10);  // rats layer: never counts
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  // On drill 7 the span 1..2 would cut off connected layer 3 and is refused; 1..3 and 3..3 keep
  // it. Drill 8 has no row here, and a span with 0 at either end is accepted.
  struct Case {
    int32_t drill, first, last;
    int expected;
  } cases[] = {{7, 1, 2, 0}, {7, 1, 3, 1}, {7, 3, 3, 1}, {8, 1, 2, 1}, {7, 0, 2, 1}, {7, 1, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(DDM_TVT_NewFTCheck(ctx, c.drill, c.first, c.last), c.expected) << c.drill << " " << c.first << ".." << c.last;
  Via(1024)->apt[3] = TVT_MakeAptNo(1, 1, 10);  // not connected: may be cut
  EXPECT_EQ(DDM_TVT_NewFTCheck(ctx, 7, 1, 2), 1);
  Via(1024)->apt[3] = TVT_MakeAptNo(1, 4, 10);  // thermal
  EXPECT_EQ(DDM_TVT_NewFTCheck(ctx, 7, 1, 2), 0);
}

TEST_F(ViaTable, UseCheckFreesGeneratedRowsNoFigureViaUsesUpToTheLastRow) {
  QNViaTblRec row = GeneratedRow(1, 0, 0);
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1025);
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1026);
  *Via(2048) = *Via(1026);
  // No figure via names the copy in the highest slot, so finding it freed shows that the check
  // runs up to the last row.
  Via(2048)->viaNo = 2048;
  Via(1026)->setMode = kViaSetFree;
  Via(1025)->drlNo = 5;
  // Figure vias on level pages: one live on 1024, one deleted on 1025.
  uint32_t status[2] = {0, 0x80000000u};
  int32_t viaNo[2] = {1024, 1025};
  for (int i = 0; i < 2; ++i) {
    DDMLBlock<1> list;  // one via entry on level 0
    list.head.count = 1;
    list.recs[0].fig.status = status[i];
    list.recs[0].fig.kind = 1328;
    list.recs[0].fig.tableNo = viaNo[i];
    ASSERT_EQ(DDM_RegistQNFigList(ctx, &list.head), 1);
  }
  EXPECT_EQ(DDM_TVT_ViaUseCheck(ctx), 1);
  EXPECT_EQ(+Via(1024)->setMode, kViaSetGenerated);
  EXPECT_EQ(+Via(1025)->setMode, kViaSetFree);
  EXPECT_EQ(+Via(1025)->drlNo, 0);
  EXPECT_EQ(+Via(1025)->viaNo, 1025);
  EXPECT_EQ(+Via(2048)->setMode, kViaSetFree);
}

TEST_F(ViaTable, ApertureWordZeroIsClearedInEveryRowUpToTheLast) {
  Via(0)->apt[0] = 1;
  Via(1023)->apt[0] = 2;
  Via(1023)->apt[1] = 3;
  EXPECT_EQ(DDM_TVT_AptNo0_Clear(ctx), 1);
  EXPECT_EQ(Via(0)->apt[0], 0u);
  EXPECT_EQ(Via(1023)->apt[0], 0u);
  EXPECT_EQ(Via(1023)->apt[1], 3u);
}

TEST_F(ViaTable, FlashSizeNeedsADisplaySlotWithALandOnItsLevel) {
  SetLevel(1, 1, 2);
  SetLevel(2, 2, 2);
  TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, TVT_Get_TvtViaLayerTbl(Vias()));
  SetAperture(20, 50000, 60000);
  Via(7)->apt[2] = 20;  // on layer 2 (level 2, display slot 1)
  EXPECT_EQ(TVT_GetFlashSize(ctx, 7, 1).x, -1);  // slot 0 names level 1: no land there
  ViaSize s = TVT_GetFlashSize(ctx, 7, 2);
  EXPECT_EQ(s.x, 50000);
  EXPECT_EQ(s.y, 60000);
  EXPECT_EQ(TVT_GetFlashSize(ctx, 7, 0).x, -1);  // slot 0 takes the first slot naming a level
  // A slot is a pair of 16-bit values, level then column; zeroing the levels leaves no slot to
  // take a size from.
  for (int slot = 0; slot < 6; ++slot) Put<int16_t>(static_cast<char*>(Vias()) + kDataPHBytes, 16 + 4 * slot, 0);
  ViaSize none = TVT_GetFlashSize(ctx, 7, 0);
  EXPECT_EQ(none.x, -1);
  EXPECT_EQ(none.y, -1);
}

TEST_F(ViaTable, HoleSizeFollowsTheDrillAndAThroughHoleServesEveryLayer) {
  MakeHoles(10);
  // A span of 0 to 0 makes a through hole, which serves layer 5, whereas hole 4 reaches layers 2
  // to 3 and gives -1 there. Asking for layer 0 gets the size whatever the span.
  SetHole(3, 30000, 30000, 0, 0);
  SetHole(4, 40000, 41000, 2, 3);
  EXPECT_EQ(TVT_Set_DrlNo(ctx, Via(8), 4), 0);
  EXPECT_EQ(+Via(8)->drlSize, 40000);
  EXPECT_EQ(TVT_GetHoleSize(ctx, 8, 0).y, 41000);
  EXPECT_EQ(TVT_GetHoleSize(ctx, 8, 3).x, 40000);
  EXPECT_EQ(TVT_GetHoleSize(ctx, 8, 5).x, -1);
  TVT_Set_DrlNo(ctx, Via(8), 3);
  EXPECT_EQ(TVT_GetHoleSize(ctx, 8, 5).x, 30000);
  TVT_Set_DrlNo(ctx, Via(8), 0);
  EXPECT_EQ(+Via(8)->drlSize, 0);
  EXPECT_EQ(TVT_GetHoleSize(ctx, 8, 0).x, -1);
  QNViaTblRec made{};
  uint32_t apt[kViaLayerRows] = {};
  apt[7] = 9;
  // The drill size is filled in from the hole table; setMode is left 0 for the call that stores
  // the row.
  TVT_MakeViaTblData(&made, ctx, 6, 4, apt);
  EXPECT_EQ(+made.defViaNo, 6);
  EXPECT_EQ(+made.drlSize, 40000);
  EXPECT_EQ(made.apt[7], 9u);
  EXPECT_EQ(+made.setMode, 0);
}

TEST_F(ViaTable, RatsLevelFlashGivesTheDefaultLandOnRatsLevelsOnly) {
  SetLevel(1, 1, 2);
  SetLevel(5, 5, 14);
  SetAperture(3, 20000, 20000, 0, 1);  // flash land
  TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, TVT_Get_TvtViaLayerTbl(Vias()));
  TLV_ViaLayerNoInit(ctx);
  EXPECT_EQ(TVT_SetRatsLevelFlash(ctx, 9), 1);
  // Row 9 is a user row, so its rats layer holds the bare aperture number, without flag or kind.
  EXPECT_EQ(Via(9)->apt[ViaLayerOf(5)], 3u);
  EXPECT_EQ(Via(9)->apt[ViaLayerOf(1)], 0u);
}

}  // namespace
