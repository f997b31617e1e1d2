#include "core/db/figures/flash_convert.h"

#include <gtest/gtest.h>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Level 1 on layer 1 with via-layer index 1; level 2 on layer 2 without one.
// Via row 1 has aperture 7 on that index; two figure vias of row 1.
struct FlashConvert : tables2_test::DesignTables {
  QNFigRec* via1 = nullptr;
  QNFigRec* via2 = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    SetLevel(1, 1, 2);
    tables2_test::Put<int32_t>(Level(1), 12, 1);
    SetLevel(2, 2, 3);
    TablesUp();
    for (int32_t k = 2; k <= 1023; ++k) Row(k)->setMode = kViaSetFree;
    Row(1)->setMode = kViaSetUser;
    Row(1)->apt[1] = 7;
    via1 = AddVia(1000);
    via2 = AddVia(2000);
  }
  QNViaTblRec* Row(int32_t k) { return TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), k); }
  QNFigRec* AddVia(int32_t x) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos = {x, 0};
    DataPH* page = nullptr;
    return PDV_InsertNewData(&r, &page);
  }
  void AddFlashes(int16_t level, std::initializer_list<int32_t> xs, int32_t aperture) {
    auto* page = static_cast<QNFigRec*>(DAM_CreatePage(dam(), 8, kPageCodeFlashOnVia, 10 * sizeof(QNFigRec)));
    DAM_SetPageKey(dam(), page, 1, level);
    DDM_AddPageToLevelPage(ctx, page, level);
    int32_t n = 0;
    for (int32_t x : xs) {
      page[n].kind = kFigKindFlash;
      page[n].tableNo = aperture;
      page[n++].p.pos = {x, 0};
    }
    DAM_SetCount(dam(), page, n);
  }
};

TEST_F(FlashConvert, FlashesOfOneApertureOverViasOfOneRowShareOneNewRow) {
  EXPECT_EQ(DDM_FlashConvert(ctx), 1);  // no flash pages: nothing changes
  EXPECT_EQ(via1->tableNo, 1);

  AddFlashes(1, {1000, 2000, 5000}, 5);  // the third lies on nothing
  EXPECT_EQ(DDM_FlashConvert(ctx), 1);
  EXPECT_EQ(via1->tableNo, 129);
  EXPECT_EQ(via2->tableNo, 129);
  EXPECT_EQ(Row(129)->apt[1], 5u);
  EXPECT_EQ(Row(130)->setMode, 0);

  // The pages are gone: a second run finds nothing.
  EXPECT_EQ(DDM_FlashConvert(ctx), 1);
  EXPECT_EQ(via1->tableNo, 129);
}

TEST_F(FlashConvert, AnEqualRowIsReusedAndARowInUseNeverOverwritten) {
  AddFlashes(1, {1000}, 7);  // the via's own aperture: its own row
  Row(129)->setMode = kViaSetUser;
  Row(129)->apt[1] = 99;
  AddFlashes(1, {2000}, 6);
  EXPECT_EQ(DDM_FlashConvert(ctx), 1);
  EXPECT_EQ(via1->tableNo, 1);
  EXPECT_EQ(via2->tableNo, 130);
  EXPECT_EQ(Row(129)->apt[1], 99u);
}

TEST_F(FlashConvert, ALevelWithoutViaLayerOrNoRowLeftGivesZero) {
  AddFlashes(2, {1000}, 5);
  EXPECT_EQ(DDM_FlashConvert(ctx), 0);
  EXPECT_EQ(via1->tableNo, 1);

  for (int32_t k = 129; k <= 1023; ++k) Row(k)->setMode = kViaSetUser;  // every new row taken
  AddFlashes(1, {2000}, 5);
  EXPECT_EQ(DDM_FlashConvert(ctx), 0);
  EXPECT_EQ(via2->tableNo, 1);
}

}  // namespace
