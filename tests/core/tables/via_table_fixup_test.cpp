/*
 * Checks DDM_ViaTbl_AptNoCheck, which clears rows naming an aperture the design lacks, with a
 * message box, and brings the count of rows in use down to the system table's maximum.
 */
#include "core/tables/via_table_fixup.h"

#include <gtest/gtest.h>

#include "core/tables/system_table.h"
#include "core/tables/via_table_internal.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace {

struct ViaTableFixup : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(20);
    TablesUp();
  }
};

TEST_F(ViaTableFixup, ARowNamingAMissingApertureIsClearedWithABox) {
  Via(3)->apt[5] = 7;
  Via(3)->apt[9] = 21;  // beyond the 20 apertures
  Via(4)->apt[2] = 20;
  tolva::test::MsgBoxScript::Expect("ＶＩＡ番号3の設定が不正です。\nクリアしました。");
  EXPECT_EQ(DDM_ViaTbl_AptNoCheck(ctx, nullptr), 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "読み込み");
  // Word 5 named a valid aperture, yet it goes too, because the row is cleared and not just its
  // bad word; via 4 names the highest aperture, 20, and stays.
  EXPECT_EQ(Via(3)->apt[5], 0u);
  EXPECT_EQ(Via(3)->apt[9], 0u);
  EXPECT_EQ(Via(4)->apt[2], 20u);
}

TEST_F(ViaTableFixup, RowsInUseAndTheSystemMaximumAreReconciled) {
  SystemTable* sys = DDM_Open_SystemTable(ctx);
  ASSERT_NE(sys, nullptr);
  VT_Head(Vias())->useNum = 500;
  sys->maxVia = 300;
  EXPECT_EQ(DDM_ViaTbl_AptNoCheck(ctx, nullptr), 1);
  EXPECT_EQ(VT_Head(Vias())->useNum, 300);  // lowered to the maximum
  EXPECT_EQ(sys->maxVia, 300);
}

}  // namespace
