#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_connect.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/via_level_apertures.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Via row 1 has a pad on level 1 only (via-layer index 1).
struct ViaConnect : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    SetLevel(1, 1, 2);
    tables2_test::Put<int32_t>(Level(1), 12, 1);
    TablesUp();
    TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), 1)->apt[1] = 7;
  }
  QNFigRec* Add(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
};

TEST_F(ViaConnect, LinesEndingOnTheViaAreHandedOutOncePerEnd) {
  int32_t table[kAptNoTblEntries]{};
  DDM_Get_AptNoTbl(ctx, 0, 1, table);
  EXPECT_EQ(table[1], 7);
  EXPECT_LE(table[2], 0);

  QNFigRec* starts = Add(1, 100, 100, 900, 100);
  QNFigRec* loop = Add(1, 100, 100, 100, 100);   // both ends on the via
  QNFigRec* other = Add(2, 100, 100, 500, 500);  // no pad on level 2
  int32_t n = -1;
  ViaConnectLin* list = DMD_GetViaConnectLin(ctx, 100, 100, 1, 0, 0, &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(list[0].startHit, 1);
  EXPECT_EQ(list[0].endHit, 0);
  EXPECT_EQ(list[1].startHit, 0);  // listed once, as an end hit
  EXPECT_EQ(list[1].endHit, 1);
  EXPECT_EQ(starts->work, 1);
  EXPECT_EQ(loop->work, 3);
  EXPECT_EQ(other->work, 0);
  MemFree(nullptr, list, nullptr);

  // The ends are taken: a second search finds nothing.
  EXPECT_EQ(DMD_GetViaConnectLin(ctx, 100, 100, 1, 0, 0, &n), nullptr);
  EXPECT_EQ(n, 0);
}

}  // namespace
