// Database initialisation: the pages it makes, what the getters then find,
// and the transient marks it clears.
#include <gtest/gtest.h>

#include <set>

#include "core/base/grid/grid.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/figures/figure_line.h"
#include "core/db/files/record_marks.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/root_pages.h"
#include "core/nets/rats.h"
#include "core/tables/system_table.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using tolva::test::DesignStore;
using tolva::test::SnapshotStore;

// Checks what initialisation leaves in a page store by reading pages and raw record words back.
// The fixture has already initialised the design once before a test body starts, so the first test
// only looks at the result, while the later ones change the store and then run initialisation, the
// child pass or the page reset themselves. Page contents are reached by byte offset, and pages are
// looked up again by number after a pass. The set of codes built here shows whether a code is
// present, not how many pages carry it.
std::set<uint32_t> CodesIn(WPSHandle store) {
  std::set<uint32_t> codes;
  for (const auto& [no, page] : SnapshotStore(store)) codes.insert(page.head.dataCode);
  return codes;
}

// A figure-line page of 'records' records under 'level', each record's kind
// 1297 and status 'status'.
DataPH* FigurePage(DDMContext* ctx, int level, int records, uint32_t status) {
  // The page has room for four 60-byte records whatever 'records' is, so callers must pass at most
  // 4.
  void* data = DAM_CreatePage(DDM_GetDamHandle(ctx), kDamFigLines, kPageCodeFigLines, 60 * 4);
  DataPH* h = DAM_GetPageHeader(data);
  h->max = 4;
  h->cnt = records;
  for (int i = 0; i < records; ++i) {
    RecPut<uint32_t>(data, 60 * i, status);
    RecPut<int16_t>(data, 60 * i + 4, 1297);
  }
  DDM_AddPageToLevelPage(ctx, data, level);
  return DAM_GetPageHeader(DAM_GetPage(DDM_GetDamHandle(ctx), h->pageNo));
}

using DbInit = DesignStore;

TEST_F(DbInit, EmptyStoreBecomesACompleteDesignWithItsPointers) {
  const uint32_t kPages[] = {0x2000, 0x2010, 0x2100, 0x2040, 0x2030, 0x2080, 0x20A0, 0x2090,
                             0x2060, 0x2070, 0x2050, 0x20B0, 0x20D0, 0x2300, 0x2380, 0x2310,
                             0x2330, 0x2390, 0x23A0, 0x23B0, 0x23D0, 0x20E0, 0x1050, 0x20F0};
  std::set<uint32_t> codes = CodesIn(store);
  for (uint32_t code : kPages) EXPECT_TRUE(codes.count(code)) << std::hex << code;
  EXPECT_EQ(ENV_Of(DDM_SessionContext()), DDM_Open_EnvironTable(ctx));
  ASSERT_NE(PDL_Get_PdlClass(), nullptr);
  EXPECT_EQ(PDL_Get_PdlClass()->dataCode, 0x2310u);
  ASSERT_NE(PZB_Get_PzbClass(), nullptr);
  EXPECT_EQ(PZB_Get_PzbClass()->dataCode, 0x2330u);
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  ASSERT_NE(root, nullptr);
  // The braces copy the count into a temporary, because EXPECT_EQ takes its arguments by
  // reference.
  for (int list = 0; list < 3; ++list) EXPECT_EQ(int32_t{root->lists[list].count}, 0);
}

TEST_F(DbInit, SecondRunMakesNoPageAndAMissingPageComesBack) {
  FigurePage(ctx, 2, 1, 0x60000000u);
  // This run clears the new record's 0x60000000 mark, so the snapshot that follows shows a settled
  // store and the next run should change nothing in the figure page.
  DDM_Initialize(ctx, nullptr);
  auto before = SnapshotStore(store);
  DDM_Initialize(ctx, nullptr);
  auto again = SnapshotStore(store);
  ASSERT_EQ(before.size(), again.size());
  for (const auto& [no, page] : before) {
    ASSERT_TRUE(again.count(no));
    // Only figure data is compared, since initialisation may rewrite other pages, such as the
    // environment with its new palette token.
    if (page.head.dataCode == kPageCodeFigLines) {
      EXPECT_EQ(again[no].data, page.data);
    }
  }
  for (const auto& [no, page] : before) {
    if (page.head.dataCode == 0x23D0) {
      ASSERT_EQ(DAM_DeletePage(dam(), no), 1);
    }
  }
  // Without this check the last expectation could pass on a page that was never deleted.
  EXPECT_FALSE(CodesIn(store).count(0x23D0));
  DDM_Initialize(ctx, nullptr);
  EXPECT_TRUE(CodesIn(store).count(0x23D0));
}

TEST_F(DbInit, TransientMarksAreClearedAndChildCopiesShowHeldRecords) {
  DAMPageNo plain = FigurePage(ctx, 3, 2, 0x60000000u)->pageNo;
  DAMPageNo held = FigurePage(ctx, 4, 1, 0x20000000u)->pageNo;
  DDM_Initialize(ctx, nullptr);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), plain), 0), 0u);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), plain), 60), 0u);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), held), 0), 0u);

  // The run above cleared the mark, so it is set again for the child pass, which turns 0x20000000
  // into 0x80000800.
  RecPut<uint32_t>(DAM_GetPage(dam(), held), 0, 0x20000000u);
  DDM_InitializeChild(ctx, nullptr);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), held), 0), 0x80000800u);
}

TEST_F(DbInit, RatsWithCoincidentEndsAreMarkedDeleted) {
  // A rats page: 16-byte head, two 46-byte rats, the closing record.
  void* data = DAM_CreatePage(dam(), 8, 0xA5020, 16 + 2 * 46 + 4);
  char* d = static_cast<char*>(data);
  for (int i = 0; i < 2; ++i) {
    char* r = d + 16 + 46 * i;
    RecPut<uint16_t>(r, 0, 46);
    RecPut<uint16_t>(r, 2, 7);
    RecPut<uint32_t>(r, 4, 0x8A06u);
    RecPut<int32_t>(r, 30, 100);
    RecPut<int32_t>(r, 34, 200);
    // The first rats runs from (100, 200) to (100, 200), the second from (100, 200) to (300, 200),
    // so only the first has coincident ends.
    RecPut<int32_t>(r, 38, i == 0 ? 100 : 300);
    RecPut<int32_t>(r, 42, 200);
  }
  // The closing record starts at byte 108, after 16 + 2 * 46, and the count of 2 leaves it out.
  RecPut<uint16_t>(d, 16 + 92, 4);
  RecPut<uint16_t>(d, 16 + 94, 0xFFFF);
  DAM_GetPageHeader(data)->cnt = 2;
  DDM_ResetPageMarks(ctx, DAM_GetPageHeader(data));
  // The 7 loses its bit of value 4, and the status 0x8A06 is cleared in both rats, with 1 then set
  // in the first alone.
  EXPECT_EQ(RecGet<uint16_t>(d, 16 + 2), 3);
  EXPECT_EQ(RecGet<uint32_t>(d, 16 + 4), 1u);
  EXPECT_EQ(RecGet<uint32_t>(d, 16 + 46 + 4), 0u);
}

// Preformatted slots behind the count have equal (zero) ends: no pass of the
// initialisation, alone or as a child member, may mark them.
TEST_F(DbInit, UnusedSignalSlotsBehindTheCountAreLeftAlone) {
  DAMPageNo rats = tolva::test::AddOneRatsOfFour(ctx, 3);
  const std::string unused = tolva::test::UnusedRatsSlots(ctx, rats);
  DDM_Initialize(ctx, nullptr);
  EXPECT_EQ(tolva::test::UnusedRatsSlots(ctx, rats), unused);
  EXPECT_EQ(RecGet<uint32_t>(DAM_GetPage(dam(), rats), 16 + 4), 0u) << "the counted rats has distinct ends";
  // Slots 1 to 3 get status 4, giving a child pass that ran beyond the count of 1 something to
  // change.
  for (int i = 1; i < 4; ++i) RecPut<uint32_t>(DAM_GetPage(dam(), rats), 16 + kRatsBytes * i + 4, 4u);
  const std::string held = tolva::test::UnusedRatsSlots(ctx, rats);
  DDM_InitializeChild(ctx, nullptr);
  EXPECT_EQ(tolva::test::UnusedRatsSlots(ctx, rats), held) << "a slot behind the count is not a held record";
}

}  // namespace
