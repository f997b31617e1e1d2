/*
 * Checks which layer number the design-file export gives a level. The tests write the layer and
 * the DB-conversion number straight into the level's row, then ask DsnLayerNo with the list's flag
 * clear or set. Flag 0 answers with the layer, a non-zero flag with the conversion number cut to
 * 16 bits: 70000 - 65536 = 4464.
 */
#include "editor/exchange/dsn_levels.h"

#include <gtest/gtest.h>

#include "core/tables/level_table.h"
#include "core/tables/table_fields.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

struct DsnLevels : tolva::test::DesignStore {
  // The row holding level k.
  LevelRec* Row(int16_t k) {
    DataPH* t = TLV_Get_TlvClass();
    LevelRec* rows = LevTbl_GetRowArray(t);
    // Rows count from 1, and a level need not sit in the row of its own number, hence the search.
    for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i)
      if (rows[i].number == k) return &rows[i];
    ADD_FAILURE() << "no row holds level " << k;
    // A missing level fails the test, but the caller still gets a record it can write to.
    static LevelRec none{};
    return &none;
  }
};

TEST_F(DsnLevels, LayerOrDbConversionNumberByTheListsFlag) {
  const struct {
    int16_t layer;
    int32_t dbConv;
    int16_t flag;
    int16_t want;
  } cases[] = {
      {3, 7, 0, 3},
      {0, 7, 0, 0},           // no layer: left out
      {3, 7, 1, 7},
      {3, 0, 1, 0},           // no DB-conversion number, although a layer
      {3, 70000, -1, 4464},   // cut to the low 16 bits
      {3, -70000, 1, -4464},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbConv);
    Row(2)->layer = c.layer;
    Row(2)->dbConvNo = c.dbConv;
    DsnLevelList list;
    list.dbConv = c.flag;
    EXPECT_EQ(DsnLayerNo(2, list), c.want);
  }
}

TEST_F(DsnLevels, TwoLevelsOfOneDbConversionNumberAreOneLayer) {
  Row(1)->layer = 1;
  Row(4)->layer = 2;
  Row(1)->dbConvNo = 5;
  Row(4)->dbConvNo = 5;
  DsnLevelList list;
  list.dbConv = 1;
  EXPECT_EQ(DsnLayerNo(1, list), 5);
  EXPECT_EQ(DsnLayerNo(4, list), 5);
  list.dbConv = 0;
  EXPECT_NE(DsnLayerNo(1, list), DsnLayerNo(4, list));
}

}  // namespace
