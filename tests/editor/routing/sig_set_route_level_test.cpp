// The switch to the other designated routing level.
#include "editor/routing/sig_view_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/tables/via_tables_fixture.h"

namespace {

struct SigRouteLevel : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(6);
    SetLevel(5, 1, 15);
    SetLevel(6, 1, 3);  // not a signal level
    TablesUp();
  }
};

TEST_F(SigRouteLevel, TheLastOtherDesignatedSignalLevelBecomesActive) {
  struct Case {
    std::vector<std::pair<int16_t, uint32_t>> marks;
    int16_t given, active;
  };
  const Case cases[] = {
      {{{1, 0x80000001}, {2, 0x80000002}}, 1, 2},
      {{{1, 0x80000001}, {2, 0x80000002}}, 2, 1},
      {{{1, 0x80000001}, {2, 0x80000002}, {5, 0x80000003}}, 5, 2},
      {{{1, 0x80000001}, {5, 0x80000002}}, 1, 5},  // data type 15 counts
      {{{1, 0x80000001}, {6, 0x80000002}}, 1, 1},  // another data type does not
      {{{1, 0x80000001}, {2, 0x00000002}}, 1, 1},  // not listed
      {{{1, 0x80000001}, {2, 0x80000000}}, 1, 1},  // listed without a mark
      {{{1, 0x80000001}}, 1, 1},
  };
  for (const Case& c : cases) {
    DataPH* t = DDM_Open_LevelTable(ctx);
    for (int16_t l = 1; l <= 6; ++l) TLV_ClearLevStatus(t, l, 0xFFFFFFFF);
    for (const auto& [level, bits] : c.marks) TLV_SetLevStatus(t, level, bits);
    TLV_SetActiveLevel(t, 3);
    EXPECT_EQ(SigSetRouteLevel(ctx, c.given), 1);
    EXPECT_EQ(TLV_GetActiveLevel(t), c.active) << "given " << c.given;
  }
}

}  // namespace
