// A design with the tables the level editors work on (levels, via layers,
// vias, defined vias, the environment), for the level editors' tests.
// The core's headers first: their records have fields named as Qt's keywords.
#pragma once
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/support/test_env.h"

namespace tolva::test {

class LevelDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuilletInitialize(nullptr, &param_, nullptr);
    store_ = WPS_OpenInMemory(32 * 1048576);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    for (auto init : {SYS_ModuleInit, TLV_ModuleInit, TSZ_ModuleInit, THL_ModuleInit, TDV_ModuleInit, TVT_ModuleInit})
      ASSERT_EQ(init(ctx_, 0), 1);
    ASSERT_EQ(ENV_Initialize(ctx_), 1);
    // Levels 1 and 2: wiring on layers 1 and 2, each with its via layer.
    for (int k : {1, 2}) {
      LevelRec* r = PageLevel(k);
      ASSERT_NE(r, nullptr);
      r->layer = int16_t(k);
      r->levelCode = 2;
      const int32_t idx = DDM_AddViaLayerRec(ctx_, int16_t(k));
      ASSERT_GT(idx, 0);
      r->viaLayerIdx = idx;
    }
    TZMC_TestTakeDialogNotices();
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    TZMC_TestSetDlgLimitLevel(0);
    DDM_Close(ctx_);
    WPS_Close(store_);
  }

  LevelTableHead* PageHead() { return static_cast<LevelTableHead*>(DAM_GetPageData(TLV_Get_TlvClass())); }
  int PageLevelCount() { return PageHead()->levelUseNum; }
  // The level table page's row of level k (null when none).
  LevelRec* PageLevel(int k) {
    auto* rows = reinterpret_cast<LevelRec*>(reinterpret_cast<char*>(PageHead()) + kLevelRowsOffset);
    for (int i = 1; i <= PageLevelCount(); ++i)
      if (rows[i].number == k) return &rows[i];
    return nullptr;
  }
  ViaTableHead* ViaPage() { return static_cast<ViaTableHead*>(DAM_GetPageData(static_cast<DataPH*>(DDM_Open_ViaTable(ctx_)))); }
  // The first level whose row has a via layer, 0 for none.
  int LevelWithViaLayer() {
    for (int k = 1; k <= PageLevelCount(); ++k)
      if (LevelRec* r = PageLevel(k); r && r->viaLayerIdx > 0) return k;
    return 0;
  }
  int LevelWithUsage(uint32_t usage) {
    for (int k = 1; k <= PageLevelCount(); ++k)
      if (LevelRec* r = PageLevel(k); r && (r->levelCode & 0xF) == usage) return k;
    return 0;
  }

  QuilletParam param_{};
  WPSHandle store_ = nullptr;
  DDMContext* ctx_ = nullptr;
};

}  // namespace tolva::test
