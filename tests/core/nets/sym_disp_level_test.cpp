/*
 * Asks whether a placed part counts as shown on the current display levels, separately for its
 * pins, lines and planes. The fixture builds a bare part record and one pin page by hand and joins
 * them in `ref`, which the checks take. The tests then change slots, level settings or the record
 * between calls, so a result depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "core/db/store/page_lists.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

using tables2_test::Put;

struct SymDispLevel : tables2_test::DesignTables {
  DataPH* record = nullptr;
  DataPH* pins = nullptr;
  SymPartRef ref{};
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
    record = dam_AppendPage(kKindParts, 112 + 200, 1, 0, 0, 17, nullptr);
    ASSERT_NE(record, nullptr);
    Put<int16_t>(DAM_GetPageData(record), 6, 17);  // the shape number
    pins = dam_AppendPage(kKindPartPins, 112 + 60, 0, 0, 0, 17, nullptr);
    ASSERT_NE(pins, nullptr);
    dam_Set_cnt_of_DataPH(pins, 1);
    Put<int32_t>(DAM_GetPageData(pins), kPinRecViaNo, 5);
    ref = SymPartRef{nullptr, record, pins};
  }
  void SlotLevel(int slot, int16_t level) {
    auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(Vias()) + kDataPHBytes);
    head->slots[slot].level = level;
  }
};

TEST_F(SymDispLevel, PinsAreTestedOnTheViaDisplaySlotsInOrder) {
  Put<int32_t>(Level(2), 12, 3);  // level 2 lands on via layer 3
  ASSERT_NE(TVT_SetAptNo_Level(TVT_Get_TvtViaLayerTbl(Vias()), Via(5), 2, 1, 2, 77), -1);
  SlotLevel(0, 1);
  SlotLevel(1, 2);
  EXPECT_EQ(Symbol_DispLevel_Check_pin(ctx, &ref), 1);  // slot 1 shows level 2 with the pad
  EXPECT_EQ(Symbol_DispLevel_Check(ctx, &ref), 1);
  SlotLevel(0, 0);
  EXPECT_EQ(Symbol_DispLevel_Check_pin(ctx, &ref), 0);  // slot 0 without a level ends the test
  dam_Set_cnt_of_DataPH(pins, 0);
  // Slot 0 now holds the level that matched earlier, which leaves the empty pin page as the only
  // cause of the 0 below.
  SlotLevel(0, 2);
  EXPECT_EQ(Symbol_DispLevel_Check_pin(ctx, &ref), 0);  // no records
  EXPECT_EQ(DDM_GetSymUsePinData(&ref), pins);
}

TEST_F(SymDispLevel, AMirroredPartShowsOnTheSwapLevel) {
  DataPH* line = dam_AppendPage(98, 112 + 60, 3, 0, 0, 17, nullptr);
  ASSERT_NE(line, nullptr);
  dam_Set_cnt_of_DataPH(line, 1);
  Put<int16_t>(Level(3), 32, 4);  // levels 3 and 4 are a pair
  Put<int16_t>(Level(4), 32, 3);
  // The line page lies on level 3, hidden here. Once mirrored, the part is tested on partner level
  // 4, which is shown until it is hidden too.
  Hide(3);
  EXPECT_EQ(Symbol_DispLevel_Check_line(ctx, &ref), 0);
  Put<uint32_t>(DAM_GetPageData(record), 82, 1);  // mirrored
  EXPECT_EQ(Symbol_DispLevel_Check_line(ctx, &ref), 1);
  // No plane page was appended for this part, so mirroring gives it nothing to show.
  EXPECT_EQ(Symbol_DispLevel_Check_plane(ctx, &ref), 0);
  Hide(4);
  EXPECT_EQ(Symbol_DispLevel_Check_line(ctx, &ref), 0);
}

}  // namespace
