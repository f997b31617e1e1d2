/*
 * Checks how the via layer rows come from the level table, one for each distinct pair of layer and
 * type that carries lands, and how levels, display slots and via words refer to them. The fixture
 * writes five levels and brings the tables up; most tests then call Rebuild, because the rows made
 * on the way up lack the display marks. Later tests change levels, rows or slots and check that
 * whatever is indexed by via layer follows.
 */
#include "core/tables/via_layer_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/tables/level_table.h"
#include "core/tables/level_via_layers.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

using tables2_test::Get;
using tables2_test::Put;

// Levels 1 (layer 1, type 2), 2 (layer 1, type 2), 3 (layer 2, type 3),
// 4 (layer 0, type 2) and 5 (layer 3, type 5); the others have no layer.
struct ViaLayers : tables2_test::DesignTables {
  // The levels must be written before TablesUp, which derives the first via layer rows from them.
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(16);
    SetLevel(1, 1, 2, 7);
    SetLevelName(1, "TOP");
    SetLevel(2, 1, 2);
    SetLevel(3, 2, 3);
    SetLevel(4, 0, 2);
    SetLevel(5, 3, 5);
    TablesUp();
  }
  // levels points behind the page head, while the table calls take the start of the page.
  void* LevelHandle() { return levels - kDataPHBytes; }
  ViaLayerRec* Layers() { return TVT_Get_TvtViaLayerTbl(Vias()); }
  // The rows come first, because the numbers that the second call gives the levels refer to them.
  void Rebuild() {
    TVT_ViaLayerInit_idx(ctx, LevelHandle(), 0, 128, Layers());
    TLV_ViaLayerNoInit(ctx);
  }
  // Copies rows 0 to levelCount inclusive. DDM_ViaLayerTblReCreate needs this picture of the
  // levels from before a change.
  std::vector<char> LevelRows() { return std::vector<char>(Level(0), Level(levelCount + 1)); }
};

TEST_F(ViaLayers, TheExampleLevelsBuildExactlyRowsOneAndTwo) {
  const ViaLayerRec* rows = Layers();
  EXPECT_EQ(+rows[1].number, 1);
  EXPECT_EQ(+rows[1].level, 1);
  EXPECT_EQ(+rows[1].layer, 1);
  EXPECT_EQ(+rows[1].levelCode, 2u);
  EXPECT_EQ(+rows[1].colour, 7);
  EXPECT_STREQ(rows[1].name, "TOP");
  // Level 2 repeats the pair (1, 2) of level 1 and adds no row, so row 2 goes to level 3. Level 4
  // has no layer and type 5 carries no lands, so nothing fills row 3.
  EXPECT_EQ(+rows[2].number, 2);
  EXPECT_EQ(+rows[2].level, 3);
  EXPECT_EQ(+rows[2].layer, 2);
  EXPECT_EQ(+rows[2].levelCode, 3u);
  for (int k = 3; k <= 128; ++k) {
    ASSERT_EQ(+rows[k].number, k);
    ASSERT_EQ(+rows[k].level, 0);
    ASSERT_EQ(+rows[k].layer, 0);
    ASSERT_EQ(+rows[k].colour, 0);
    ASSERT_EQ(rows[k].name[0], 0);
  }
  // While the via page was being created the slots could not mark rows.
  EXPECT_EQ(+rows[0].dispFlag, 1);
  EXPECT_EQ(+rows[1].dispFlag, 0);
}

TEST_F(ViaLayers, RebuildWithThePageMarksTheRowsOfTheDisplaySlots) {
  Rebuild();
  EXPECT_EQ(+Layers()[1].dispFlag, 1);  // slots 0 and 1 name levels 1 and 2 on it
  EXPECT_EQ(+Layers()[1].colour, 6);    // the later slot's colour
  EXPECT_EQ(+Layers()[2].dispFlag, 1);  // slot 2 names level 3
  EXPECT_EQ(+Layers()[2].colour, 9);
  // A range must run upwards inside 0..128; 5 to 4, an end of 129 and a start of -1 are each
  // refused with 0.
  EXPECT_EQ(TVT_ViaLayerInit_idx(ctx, LevelHandle(), 5, 4, Layers()), 0);
  EXPECT_EQ(TVT_ViaLayerInit_idx(ctx, LevelHandle(), 0, 129, Layers()), 0);
  EXPECT_EQ(TVT_ViaLayerInit_idx(ctx, LevelHandle(), -1, 3, Layers()), 0);
}

TEST_F(ViaLayers, LevelsSharingLayerAndTypeShareTheViaLayerAndLevelsWithoutLayerHaveNone) {
  Rebuild();
  EXPECT_EQ(ViaLayerOf(1), 1);
  EXPECT_EQ(ViaLayerOf(2), 1);
  EXPECT_EQ(ViaLayerOf(3), 2);
  EXPECT_EQ(ViaLayerOf(4), 0);
  EXPECT_EQ(ViaLayerOf(5), 0);  // silk carries no lands
  EXPECT_EQ(TLV_NextFlashLevel(LevelHandle(), 0), 1);
  EXPECT_EQ(TLV_NextFlashLevel(LevelHandle(), 2), 3);
  // The search goes on behind the given level: after 3 it passes level 4, which has no layer, and
  // level 5, whose type has no lands, and ends with -1.
  EXPECT_EQ(TLV_NextFlashLevel(LevelHandle(), 3), -1);
}

TEST_F(ViaLayers, LookupsByLayerTypeLevelAndSlot) {
  Rebuild();
  // Layer and type must both match, and a miss answers 0, where the level check below answers -1.
  EXPECT_EQ(TVT_GetViaLayerIdx_LayerLevCode(Layers(), 2, 3), 2);
  EXPECT_EQ(TVT_GetViaLayerIdx_LayerLevCode(Layers(), 2, 2), 0);
  EXPECT_EQ(TVT_ViaLayerTbl_LevelCheck(Layers(), 2), 1);
  EXPECT_EQ(TVT_ViaLayerTbl_LevelCheck(Layers(), 5), -1);
  // These two answer a slot index, so a miss has to be -1, 0 being a real slot. Via layer 1 is
  // found at slot 0 although slot 1 lies on it too.
  EXPECT_EQ(TVT_ViaLevel_DspCheck(ctx, 3), 2);
  EXPECT_EQ(TVT_ViaLevel_DspCheck(ctx, 4), -1);
  EXPECT_EQ(TVT_ViaLevel_DspCheck(ctx, 0), -1);
  EXPECT_EQ(TVT_ViaLayer_DspCheck(ctx, 1), 0);
  EXPECT_EQ(TVT_ViaLayer_DspCheck(ctx, 3), -1);
  EXPECT_EQ(TVT_GetPosiNega(ctx, &Layers()[2]), 0u);
  SetNegative(3);
  EXPECT_EQ(TVT_GetPosiNega(ctx, &Layers()[2]), 1u);
  EXPECT_EQ(TVT_GetPosiNega(ctx, &Layers()[3]), 0u);
  // Only the low four bits of the code decide; 0x30 sets higher bits to prove it, so 0x32 is
  // judged as type 2.
  for (uint32_t type = 0; type < 16; ++type) {
    bool lands = type == 1 || type == 2 || type == 3 || type == 4 || type == 10 || type == 14 || type == 15;
    EXPECT_EQ(TVT_IsFlushDataLevelCode(0x30 | type), lands ? 1 : 0) << type;
  }
}

// The level dialog packs the rows when a level goes: levels are then found by
// their number, not by their row.
TEST_F(ViaLayers, AfterTheLevelDialogRemovesALevelTheViaLayersFollowLevelNumbers) {
  auto* copy = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx));
  ASSERT_NE(copy, nullptr);
  auto* rows = reinterpret_cast<LevelRec*>(reinterpret_cast<char*>(copy) + kLevelCopyHeadBytes);
  // rows[0] is level 1, so level 2 is rows[1]; the levelUseNum - 2 rows behind it move up by one.
  std::memmove(rows + 1, rows + 2, sizeof(LevelRec) * size_t(copy->levelUseNum - 2));  // level 2 goes
  copy->levelUseNum -= 1;
  ASSERT_EQ(DDM_UpdateLevelTable(ctx, copy), 1);
  DDM_CloseLevelTable(ctx, copy);
  ASSERT_EQ(Get<int16_t>(Level(2), 0), 3);  // level 3 now stands in row 2
  Rebuild();
  EXPECT_EQ(+Layers()[2].level, 3);
  EXPECT_EQ(+Layers()[2].layer, 2);
  auto* t = static_cast<DataPH*>(LevelHandle());
  EXPECT_EQ(TLV_GetViaLayerIdx(t, 3), 2);
  EXPECT_EQ(TLV_GetViaLayerIdx(t, 1), 1);
  EXPECT_EQ(TVT_ViaLayerTbl_LevelCheck(Layers(), 3), 2);
  EXPECT_EQ(TVT_ViaLayerTbl_LevelCheck(Layers(), 2), -1);  // no row holds level 2
  EXPECT_EQ(TVT_ViaLevel_DspCheck(ctx, 3), 2);
  EXPECT_EQ(TVT_ViaLayer_DspCheck(ctx, 2), 2);  // slot 2 names level 3, on layer 2
  SetNegative(2);                                // the row of level 3
  EXPECT_EQ(TVT_GetPosiNega(ctx, &Layers()[2]), 1u);
}

TEST_F(ViaLayers, AddingAViaLayerForAKnownPairChangesNothingAndAFullTableRefuses) {
  Rebuild();
  EXPECT_EQ(DDM_AddViaLayerRec(ctx, 2), 0);
  SetLevel(6, 4, 2, 12);
  // The pair (4, 2) is new, so it takes row 3, the first free one, and the answer is that row's
  // index.
  EXPECT_EQ(DDM_AddViaLayerRec(ctx, 6), 3);
  EXPECT_EQ(+Layers()[3].level, 6);
  EXPECT_EQ(+Layers()[3].colour, 12);
  EXPECT_EQ(+Layers()[3].dispFlag, 1);
  // A row with a layer counts as taken. Layers 104 to 228 fill the rest of the table without
  // matching layer 50, so level 7 finds neither its pair nor a free row.
  for (int k = 4; k <= 128; ++k) Layers()[k].layer = static_cast<int16_t>(100 + k);
  SetLevel(7, 50, 2);
  EXPECT_EQ(DDM_AddViaLayerRec(ctx, 7), -1);
}

TEST_F(ViaLayers, MovingALevelToAnotherLayerTakesTheViaWordsAndTheLayersSettings) {
  Rebuild();
  Layers()[2].defViaLevel = 4;
  std::strcpy(Layers()[2].name, "INNER");
  Layers()[2].holeDispFlag = 1;
  Via(12)->apt[2] = 33;  // via 12's land on layer 2
  Via(12)->apt[1] = 44;
  // The copy must be taken ahead of SetLevel; taken later, it would show no move to follow.
  std::vector<char> before = LevelRows();
  SetLevel(3, 5, 3);  // the dialog moves level 3 from layer 2 to layer 5
  ASSERT_EQ(DDM_ViaLayerTblReCreate(ctx, before.data(), levelCount), 1);
  // The move may give the level another via layer index, so it is looked up again; the via words
  // are indexed by it and must have moved along.
  int32_t moved = ViaLayerOf(3);
  ASSERT_GT(moved, 0);
  EXPECT_EQ(+Layers()[moved].layer, 5);
  EXPECT_EQ(+Layers()[moved].defViaLevel, 4);
  EXPECT_STREQ(Layers()[moved].name, "INNER");
  EXPECT_EQ(+Layers()[moved].holeDispFlag, 1);
  EXPECT_EQ(Via(12)->apt[moved], 33u);
  EXPECT_EQ(Via(12)->apt[ViaLayerOf(1)], 44u);
}

TEST_F(ViaLayers, AGeneratedRowOnALayerTurnedNegativeTakesTheDefinedViasClearanceAndThermal) {
  MakeDefVias(8, 1);
  NameDefViaLevel(2, "PLANE");
  SetDefViaApt(5, 2, 2, 71);  // defined via 5, level 2, kind 3 (clearance)
  SetDefViaApt(5, 2, 3, 72);  // kind 4 (thermal)
  Rebuild();
  Layers()[2].defViaLevel = 2;
  QNViaTblRec row{};
  row.defViaNo = 5;
  // The arguments are the fixed mark, the pad kind and the aperture. Kinds count from 1 here but
  // from 0 in SetDefViaApt, so index 2 there is kind 3 here.
  row.apt[2] = TVT_MakeAptNo(1, 1, 30);
  row.apt[1] = TVT_MakeAptNo(1, 2, 31);
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  std::vector<char> before = LevelRows();
  SetNegative(3);
  ASSERT_EQ(DDM_ViaLayerTblReCreate(ctx, before.data(), levelCount), 1);
  // The land (kind 1, aperture 30) became the clearance of defined via 5 on its level 2: kind 3,
  // aperture 71, with the fixed mark kept.
  EXPECT_EQ(Via(1024)->apt[2], TVT_MakeAptNo(1, 3, 71));
  EXPECT_EQ(Via(1024)->apt[1], TVT_MakeAptNo(1, 2, 31));  // level 1 has no defined-via level
  // Back to positive: the clearance becomes a land again.
  before = LevelRows();
  Put<uint32_t>(Level(3), 24, 0);
  SetDefViaApt(5, 2, 0, 70);
  ASSERT_EQ(DDM_ViaLayerTblReCreate(ctx, before.data(), levelCount), 1);
  EXPECT_EQ(Via(1024)->apt[2], TVT_MakeAptNo(1, 1, 70));
}

TEST_F(ViaLayers, EditCopiesOfTheViaLayersAndTheDisplaySlots) {
  Rebuild();
  auto* copy = static_cast<int32_t*>(DDM_OpenViaLayerTable(ctx));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DDM_OpenViaLayerTable(ctx), copy);
  EXPECT_EQ(copy[0], 128);
  EXPECT_EQ(copy[1], 128);
  // Two counts stand ahead of the rows, and the copy starts at via layer 1, so rows[1] is via
  // layer 2.
  auto* rows = reinterpret_cast<ViaLayerRec*>(copy + 2);
  EXPECT_EQ(+rows[0].number, 1);
  EXPECT_EQ(+rows[127].number, 128);
  std::strcpy(rows[1].name, "EDITED");
  EXPECT_EQ(DDM_UpdateViaLayerTable(ctx, copy), 1);
  EXPECT_EQ(DDM_CloseViaLayerTable(ctx, copy), 1);
  EXPECT_STREQ(TVT_GetViaLayerViaLevName(&Layers()[2]), "EDITED");
  // The update writes from row 1 on; row 0 stands for no via layer and keeps number 0.
  EXPECT_EQ(+Layers()[0].number, 0);

  auto* slots = static_cast<int32_t*>(DDM_OpenDispViaLevelTable(ctx));
  ASSERT_NE(slots, nullptr);
  // A 4-byte count and 4 bytes for each of 128 entries make 516, although only six slots are
  // counted.
  EXPECT_EQ(MemSize(slots), 516u);
  EXPECT_EQ(slots[0], 6);
  EXPECT_EQ(Get<int16_t>(slots, 4), 1);
  EXPECT_EQ(Get<int16_t>(slots, 6), 5);
  // Slot k starts at byte 4 + 4 * k with its level, the colour two bytes on; slot 3 therefore uses
  // bytes 16 and 18.
  Put<int16_t>(slots, 4 + 4 * 3, 4);
  Put<int16_t>(slots, 6 + 4 * 3, 13);
  EXPECT_EQ(DDM_UpdateDispViaLevelTable(ctx, slots), 1);
  EXPECT_EQ(DDM_CloseDispViaLevelTable(ctx, slots), 1);
  EXPECT_EQ(TVT_Get_QNVia_DspLevel(Vias(), 3), 4);
  EXPECT_EQ(TVT_Get_QNVia_DspCol(Vias(), 3), 13);
}

TEST(ViaLayersWithoutAPage, EditCopiesAreNullAndUpdatesWriteNothing) {
  WPSHandle s = WPS_OpenInMemory(1 << 20);
  DDMContext* ctx = DDM_Open(s);
  EXPECT_EQ(DDM_OpenViaLayerTable(ctx), nullptr);
  EXPECT_EQ(DDM_OpenDispViaLevelTable(ctx), nullptr);
  EXPECT_EQ(DDM_OpenViaTable(ctx), nullptr);
  EXPECT_EQ(DDM_UpdateViaTable(ctx, nullptr), 0);
  EXPECT_EQ(DDM_AddViaLayerRec(ctx, 1), -1);
  // Numbering the levels succeeds even with no via layers to refer to, unlike the add above.
  EXPECT_EQ(TLV_ViaLayerNoInit(ctx), 1);
  DDM_Close(ctx);
  WPS_Close(s);
}

}  // namespace
