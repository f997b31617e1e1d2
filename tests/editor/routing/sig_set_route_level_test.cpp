// The switch to the other designated routing level and the turn of the
// automatic angle lock.
#include "editor/routing/sig_view_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/main_state.h"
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

TEST_F(SigRouteLevel, TheAutomaticLockTurnsOnlyUnderTheCommandsSetting) {
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  ASSERT_NE(env, nullptr);
  struct Case {
    int32_t context, lock, result, after;
  };
  const Case cases[] = {
      {1, 2, 3, 3},  // forward automatic turns round
      {1, 3, 2, 2},
      {1, 1, 2, 2},  // any other lock becomes forward automatic
      {0, 2, 0, 2},  // the free setting: nothing
  };
  auto st = std::make_unique<MainWndState>();
  for (const Case& c : cases) {
    st->lockContext = c.context;
    ENV_SetLock(env, c.lock);
    EXPECT_EQ(SigToggleAutoLock(st.get()), c.result) << c.context << " " << c.lock;
    EXPECT_EQ(ENV_GetLock(env), c.after);
  }
  EXPECT_EQ(SigToggleAutoLock(nullptr), 0);
}

}  // namespace
