// Clearing the holds of other members once the link to them is lost.
#include "core/db/files/foreign_holds.h"

#include <gtest/gtest.h>

#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

using ForeignHolds = DesignStore;

// Only what a lock of another member set goes: the hold with the deleted
// and selected marks it brought. A record another member deleted stays
// deleted; the local user's selection of a free record stays.
TEST_F(ForeignHolds, HeldRecordsBecomeFreeAndEverythingElseStays) {
  struct Case {
    int dam;
    uint32_t code, recBytes, before, after;
  } cases[] = {
      {kDamFigLines, 0x24010, 60, 0xC0000800u, 0u},          // held and selected by the holder
      {kDamFigLines, 0x24010, 60, 0x80000800u | 0x5u, 0x5u},  // other bits survive
      {kDamFigLines, 0x24010, 60, 0x80000000u, 0x80000000u},  // deleted by another member
      {kDamFigLines, 0x24010, 60, 0x40000000u, 0x40000000u},  // selected here
      {kDamFigVias, 0x14000, 60, 0x80000800u, 0u},
      {kDamTexts, 0x34020, 200, 0xC0010000u, 0u},
      {kDamTexts, 0x34020, 200, 0x80000000u, 0x80000000u},
  };
  std::vector<std::pair<DAMPageNo, const Case*>> pages;
  for (const Case& c : cases) {
    void* data = DAM_CreatePage(dam(), c.dam, c.code, c.recBytes);
    DataPH* h = DAM_GetPageHeader(data);
    h->max = 1;
    h->cnt = 1;
    RecPut<uint32_t>(data, 0, c.before);
    const DAMPageNo no = h->pageNo;
    DDM_AddPageToLevelPage(ctx, data, 3);
    pages.push_back({no, &c});
  }
  void* plane = DAM_CreatePage(dam(), kDamPlanes, 0x44030, 40);
  const DAMPageNo planeNo = DAM_GetPageHeader(plane)->pageNo;
  DAM_GetPageHeader(plane)->status = 0xC400u | 0x1u;
  DDM_AddPageToLevelPage(ctx, plane, 3);
  void* deletedPlane = DAM_CreatePage(dam(), kDamPlanes, 0x44030, 40);
  const DAMPageNo deletedNo = DAM_GetPageHeader(deletedPlane)->pageNo;
  DAM_GetPageHeader(deletedPlane)->status = 0x8000u;
  DDM_AddPageToLevelPage(ctx, deletedPlane, 3);

  // Signal data of a net: a rats held and selected by the holder; the net
  // record locked by the holder (0x4000) while the local user works on it
  // (0x2000, which stays).
  const DAMPageNo rats = AddOneRatsOfFour(ctx, 7);
  RecPut<uint32_t>(DAM_GetPage(dam(), rats), 16 + 4, 0x4003u);
  NetGrpData* grp = NetGrpFind(ctx, 7);
  ASSERT_NE(grp, nullptr);
  const DAMPageNo netNo = DAM_GetPageNo(dam(), grp);
  RecPut<uint32_t>(grp, 0, 0x6000u);

  EXPECT_EQ(DDM_ClearForeignHolds(ctx), 7);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), rats), 16 + 4), 0u);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), netNo), 0), 0x2000u);
  for (const auto& [no, c] : pages) {
    SCOPED_TRACE(testing::Message() << std::hex << c->code << " " << c->before);
    EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), no), 0), c->after);
  }
  EXPECT_EQ(DAM_GetPageHeader(DAM_GetPage(dam(), planeNo))->status, 0x1u);
  EXPECT_EQ(DAM_GetPageHeader(DAM_GetPage(dam(), deletedNo))->status, 0x8000u);
  EXPECT_EQ(DDM_ClearForeignHolds(ctx), 0) << "nothing left to release";
  EXPECT_EQ(DDM_ClearForeignHolds(nullptr), 0);
}

}  // namespace
