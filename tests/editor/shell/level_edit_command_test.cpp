// The level-environment command: after the level table was edited, the via
// layers are rebuilt from the levels as they were before.
#include <gtest/gtest.h>

#include "editor/shell/dialog_command.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_entries.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/route_recorder.h"
#include "tests/support/test_env.h"

namespace {

struct LevelEditCommand : tables2_test::DesignTables {
  static inline LevelEditCommand* self = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(16);
    SetLevel(1, 1, 2);
    SetLevel(3, 2, 3);
    TablesUp();
    TVT_ViaLayerInit_idx(ctx, levels - kDataPHBytes, 0, 128, TVT_Get_TvtViaLayerTbl(Vias()));
    TLV_ViaLayerNoInit(ctx);
    ENGENV_SetWorkStore(store);
    self = this;
  }
  void TearDown() override {
    ENGENV_SetWorkStore(nullptr);
    self = nullptr;
    DesignTables::TearDown();
  }
  // The level dialog moves level 3 from layer 2 to layer 5.
  static int MoveLevelThree(WpsHeader*) {
    self->SetLevel(3, 5, 3);
    return 1;
  }
};

TEST_F(LevelEditCommand, AMovedLevelTakesItsViaLayerAlong) {
  tolva::test::MsgBoxScript::AllowAll();
  const ShellEntries kept = kShellEntries;
  kShellEntries.dlgEdtLevel = MoveLevelThree;
  Via(12)->apt[ViaLayerOf(3)] = 33;  // via 12's land on level 3's layer
  {
    tolva::test::RouteRecorder port;
    EXPECT_EQ(RunDialogCommand(nullptr, 40256), 1);
  }
  const int32_t moved = ViaLayerOf(3);
  ASSERT_GT(moved, 0);
  EXPECT_EQ(+TVT_Get_TvtViaLayerTbl(Vias())[moved].layer, 5);
  EXPECT_EQ(Via(12)->apt[moved], 33) << "the via row's land follows its layer";
  kShellEntries = kept;
  tolva::test::MsgBoxScript::Clear();
}

}  // namespace
