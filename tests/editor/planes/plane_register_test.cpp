// Plane registration: page sizes, new planes numbered and announced, edited
// planes kept on their page or moved to a larger one, the refusals, and a
// store that cannot append.
#include "editor/planes/plane_register.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_payload.h"
#include "editor/planes/plane_edit_draw.h"
#include "tests/editor/planes/plane_drc_fixture.h"
#include "tests/support/test_env.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;

TEST(PzbPageBytes, SmallestDoublingThatHoldsTheRecords) {
  const std::pair<int32_t, int32_t> rows[] = {{0, 512}, {10, 512}, {11, 1024}, {22, 1024}, {23, 2048}, {8000, 524288}};
  for (auto [records, bytes] : rows) EXPECT_EQ(PzbPageBytes(records), bytes) << records;
  EXPECT_EQ(PzbPageCapacity(512), 10);
}

struct PlaneRegister : PlaneDrcDesign {
  // Draws a closed square outline of side d at (x, y) as a new plane.
  void DrawSquare(int32_t x, int32_t y, int32_t d) {
    PzbEditNew();
    for (FmtXY p : {FmtXY{x, y}, FmtXY{x + d, y}, FmtXY{x + d, y + d}, FmtXY{x, y + d}}) ASSERT_EQ(PzbEditAddPoint(p), 1);
    ASSERT_EQ(PzbEditCloseFigure(), 1);
  }
  // Adds vertices along the strip's top side, each one unit short of the
  // vertex before the top-left corner, until the copy holds n records.
  void GrowTo(int32_t n) {
    W().figure = 0;
    W().vertex = PzbEditRingPrev(0, At(0, 0, 1000));
    for (int32_t x = PzbEditAbs(0, W().vertex).x - 1; W().copy->cnt < n; --x)
      ASSERT_EQ(PzbEditInsertVertex({x, 1000}), 1);
  }
  static int32_t Serial() { return PzbGetPlaneSerial(PZB_Get_PzbClass()); }
};

TEST_F(PlaneRegister, ANewPlaneGetsAPageAndANumberAndIsLeftToTheEditToAnnounce) {
  DrawSquare(0, 0, 10000);
  const int32_t serial = Serial();
  TZMC_TestTakeReports();
  int16_t out = -1;
  ASSERT_EQ(PzbEditRegister(0, &out, kPzbRegisterNew), 1);
  DataPH* page = dam_GetDataInPage(kKindPlanes, out);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(W().page, out);
  EXPECT_EQ(dam_GetDataSize(kKindPlanes, out), 512);
  EXPECT_EQ(page->max, 10);
  EXPECT_EQ(page->status & 0x6000u, 0x6000u) << "held by the command until released";
  EXPECT_EQ(Serial(), serial + 1);
  const int32_t no = Recs(page)[0].head.elementNo;
  EXPECT_GT(no, 0);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "the command's edit batch announces it";
}

TEST_F(PlaneRegister, AnEditedPlaneStaysOnItsPageUntilItOutgrowsIt) {
  DataPH* p = StripPlane(6);
  const int16_t first = PageNo(p);
  const int32_t no = Recs(p)[0].head.elementNo;
  Load(p);
  GrowTo(10);
  TZMC_TestTakeReports();
  int16_t out = -1;
  ASSERT_EQ(PzbEditRegister(0, &out, kPzbRegisterEdited), 1);
  EXPECT_EQ(out, -1) << "no new page";
  EXPECT_EQ(W().page, first);
  EXPECT_EQ(dam_GetDataInPage(kKindPlanes, first)->cnt, 10);

  GrowTo(11);
  ASSERT_EQ(PzbEditRegister(0, &out, kPzbRegisterEdited), 1);
  EXPECT_NE(out, first);
  EXPECT_EQ(W().page, out);
  EXPECT_EQ(dam_GetDataInPage(kKindPlanes, first), nullptr) << "the old page is gone";
  EXPECT_EQ(dam_GetDataSize(kKindPlanes, out), 1024);
  EXPECT_EQ(Recs(dam_GetDataInPage(kKindPlanes, out))[0].head.elementNo, no) << "keeps its number";
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "an edited plane is reported by its command";
}

TEST_F(PlaneRegister, TheCheckRefusesBeforeAnythingIsWritten) {
  DataPH* p = StripPlane(6);
  const int16_t first = PageNo(p);
  const std::vector<PzbRec> before(Recs(p), Recs(p) + p->cnt);
  Load(p);
  GrowTo(11);
  // The last vertex pulled across the bottom side: the outline crosses itself.
  W().vertex = At(0, 0, 1000);
  ASSERT_EQ(PzbEditMoveVertex({30, -500}), 1);
  MsgBoxScript::Expect(" 塗り込みにクロスエラーがあります！  \n", plat::IDOK);
  int16_t out = -1;
  EXPECT_EQ(PzbEditRegister(0, &out, kPzbRegisterEdited), 0);
  EXPECT_EQ(out, -1);
  DataPH* still = dam_GetDataInPage(kKindPlanes, first);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(std::vector<PzbRec>(Recs(still), Recs(still) + still->cnt).size(), before.size());
  EXPECT_EQ(std::memcmp(Recs(still), before.data(), before.size() * sizeof(PzbRec)), 0);

  // Without the check (after deletes and copies) the same plane registers.
  MsgBoxScript::Clear();
  EXPECT_EQ(PzbEditRegister(0, &out, kPzbRegisterNoCheck), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(PlaneRegister, ConcurrentDesignLimitsTheRecordCount) {
  DataPH* p = StripPlane(1446);
  ASSERT_EQ(p->cnt, 1447);
  Load(p);
  W().copy->cnt = 1446;  // one record fewer than the page: exactly one above the limit
  TZMC_TestSetMemberList(2);
  MsgBoxScript::Expect("並行設計での塗り込み最大構成数を超えた為登録できません", plat::IDOK);
  EXPECT_EQ(PzbEditRegister(0, nullptr, kPzbRegisterNoCheck), 0);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "並行設計");
  TZMC_TestSetMemberList(1);
  Load(p);
  EXPECT_EQ(PzbEditRegister(0, nullptr, kPzbRegisterNoCheck), 1);
}

// A store that cannot give the larger page keeps the edited plane on its old
// page (were the old page deleted first, the plane would be lost).
TEST_F(PlaneRegister, AFailedAppendLeavesTheOldPlane) {
  DataPH* p = StripPlane(6);
  const int16_t first = PageNo(p);
  const std::vector<PzbRec> before(Recs(p), Recs(p) + p->cnt);
  Load(p);
  GrowTo(11);
  MsgBoxScript::AllowAll();
  for (int32_t bytes : {1 << 20, 1 << 16, 1 << 12, 1 << 10})
    while (dam_AppendPage(kKindTexts, bytes, 1, 0, 0, 0, nullptr)) {
    }
  ASSERT_EQ(dam_AppendPage(kKindPlanes, 1024, 2, 0, -1, 0, nullptr), nullptr) << "the store is full";
  int16_t out = -1;
  EXPECT_EQ(PzbEditRegister(0, &out, kPzbRegisterEdited), 0);
  DataPH* still = dam_GetDataInPage(kKindPlanes, first);
  ASSERT_NE(still, nullptr);
  ASSERT_EQ(still->cnt, int32_t(before.size()));
  EXPECT_EQ(std::memcmp(Recs(still), before.data(), before.size() * sizeof(PzbRec)), 0);
}

}  // namespace
}  // namespace plane_work_test
