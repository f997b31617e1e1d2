/*
 * Inserts line, text and via records into an in-memory store and checks three results against each
 * other: the stored slot, the header of the page that took it, and the report each insertion
 * leaves. Reports pile up in the recorder until TZMC_TestTakeReports takes them, so a test drains
 * them at the point from which it wants to count. Element numbers come from a counter the fixture
 * presets, which makes the expected numbers exact. The last test runs without the fixture, on a
 * store small enough to fill up.
 */
#include "core/db/figures/record_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace {

// The base opens the store first; then leftover reports are dropped and the counter is set to
// 1000, so the first record inserted by a test gets 1001.
struct Insertion : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  void SetUp() override {
    MemoryStore::SetUp();
    TZMC_TestTakeReports();
    TZMC_TestSetElementCounter(1000);
  }

  static QNFigRec Line(int32_t x) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, 0, x + 10, 0);
    return r;
  }
};

// The report of one insertion names the record's kind and level and carries
// the stored bytes.
template <typename Rec>
void ExpectRegistered(const TzmcReport& rep, uint32_t code, int32_t level, const Rec* stored) {
  EXPECT_EQ(rep.operation, kTzmcRegister);
  EXPECT_EQ(rep.dataCode, code);
  EXPECT_EQ(rep.subMode, 0);
  EXPECT_EQ(rep.levelOrMode, level);
  // The report's own number field stays 0 on a registration; the element number travels inside the
  // payload.
  EXPECT_EQ(rep.elementNo, 0);
  // The size has to stop the check here, otherwise the memcmp below could read past a short
  // payload.
  ASSERT_EQ(rep.payload.size(), sizeof(Rec));
  EXPECT_EQ(std::memcmp(rep.payload.data(), stored, sizeof(Rec)), 0);
}

TEST_F(Insertion, LinesFillAPageOf134ThenStartAnother) {
  std::vector<DataPH*> pages;
  // 134 records of 60 bytes take 8040 of the 8192 bytes, so the 135th insertion is the first that
  // has to open a second page.
  for (int i = 0; i < 135; ++i) {
    QNFigRec r = Line(i);
    DataPH* page = nullptr;
    QNFigRec* slot = PDL_InsertNewData(6, &r, &page);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(r.elementNo, 1001 + i);  // the caller's record holds its number
    EXPECT_EQ(std::memcmp(slot, &r, sizeof r), 0);
    // A page is noted only when it differs from the previous one. Going back to an earlier page
    // would add a third entry and fail the count below.
    if (pages.empty() || pages.back() != page) pages.push_back(page);
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]->cnt, 134);
  EXPECT_EQ(pages[0]->max, 134);
  EXPECT_EQ(pages[0]->pageSize, 8192u);
  EXPECT_EQ(pages[0]->dataCode, kPageCodeFigLinePage);
  EXPECT_EQ(pages[0]->key[0].value, 6);
  EXPECT_EQ(pages[1]->cnt, 1);
  EXPECT_EQ(DDM_FindLevelPage(ctx, 6, false)->count, 2);

  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 135u);
  const auto* first = reinterpret_cast<const QNFigRec*>(DAM_GetPageData(pages[0]));
  ExpectRegistered(reports[0], kPageCodeFigLinePage, 6, &first[0]);
  // The 135th record is the first one on the second page, so its report is compared with slot 0
  // there.
  ExpectRegistered(reports[134], kPageCodeFigLinePage, 6, static_cast<QNFigRec*>(DAM_GetPageData(pages[1])));
}

TEST_F(Insertion, AFullNewestPageMakesANewPageEvenWhenAnOlderHasRoom) {
  QNFigRec r = Line(0);
  DataPH* older = nullptr;
  PDL_InsertNewData(2, &r, &older);
  // Appended after the older page, this one is the newest. Its counts are set by hand to look
  // full, while the older page still has 133 free slots that the insertion must pass over.
  DataPH* full = dam_AppendPage(kKindFigLines, 8192, 2, 0, 0, 0, nullptr);
  full->max = 134;
  full->cnt = 134;
  DataPH* page = nullptr;
  PDL_InsertNewData(2, &r, &page);
  EXPECT_NE(page, older);
  EXPECT_NE(page, full);
  EXPECT_EQ(older->cnt, 1);
  EXPECT_EQ(page->cnt, 1);
}

TEST_F(Insertion, ANewestPageWhoseCapacityOverrunsItsSizeCountsAsFull) {
  DataPH* bad = dam_AppendPage(kKindFigLines, 8192, 4, 0, 0, 0, nullptr);
  bad->max = 1000;  // 60000 bytes in an 8192-byte page
  // 200 is below max, so comparing the two counts alone would find room and write at byte 12000,
  // beyond the page.
  bad->cnt = 200;
  QNFigRec r = Line(0);
  DataPH* page = nullptr;
  ASSERT_NE(PDL_InsertNewData(4, &r, &page), nullptr);
  EXPECT_NE(page, bad);
  EXPECT_EQ(bad->cnt, 200);
}

TEST_F(Insertion, GivenElementNumbersAreKeptAndNoneIsTaken) {
  QNFigRec r = Line(0);
  // The number is passed in and written to both the slot and the caller's record; a null page
  // pointer is accepted when the page isn't wanted.
  QNFigRec* slot = PDL_InsertNewData_NoENo(3, &r, nullptr, 4242);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->elementNo, 4242);
  EXPECT_EQ(r.elementNo, 4242);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  ExpectRegistered(reports[0], kPageCodeFigLinePage, 3, slot);
  // The first ordinary insertion still gets 1001, which proves that the given number did not
  // advance the counter. It also replaces the 4242 left in r.
  PDL_InsertNewData(3, &r, nullptr);
  EXPECT_EQ(r.elementNo, 1001);
}

TEST_F(Insertion, FortyOneTextsMakeTwoTextPages) {
  std::vector<DataPH*> pages;
  // A text page holds 40 records, so the 41st goes to slot 0 of a second page.
  for (int i = 0; i < 41; ++i) {
    TextRec t{};
    t.kind = kTextKind;
    t.count = 1;
    t.codes[0] = 'A' + i % 26;
    DataPH* page = nullptr;
    TextRec* slot = PDT_InsertNewData(5, &t, &page);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(t.elementNo, 1001 + i);
    if (pages.empty() || pages.back() != page) pages.push_back(page);
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0]->cnt, 40);
  EXPECT_EQ(pages[0]->max, 40);
  EXPECT_EQ(pages[0]->dataCode, kPageCodeTextPage);
  EXPECT_EQ(pages[1]->cnt, 1);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 41u);
  ExpectRegistered(reports[40], kPageCodeTextPage, 5, static_cast<TextRec*>(DAM_GetPageData(pages[1])));
}

TEST_F(Insertion, ViasGoToTheViaPagesAndReportLevelZero) {
  QNFigRec v{};
  v.kind = kFigKindVia;
  v.tableNo = 2;
  DataPH* page = nullptr;
  // A via insertion takes no level; its pages hang under level 0, and the report carries that 0.
  QNFigRec* slot = PDV_InsertNewData(&v, &page);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(page->dataCode, kPageCodeFigViaPage);
  EXPECT_EQ(page->max, 134);
  EXPECT_EQ(DDM_FindLevelPage(ctx, 0, false)->count, 1);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  ExpectRegistered(reports[0], kPageCodeFigViaPage, 0, slot);
}

TEST(InsertionInAFullStore, NothingIsInsertedNumberedOrReported) {
  WPSHandle store = WPS_OpenInMemory(256 * 1024);
  DDMContext* ctx = DDM_Open(store);
  ASSERT_NE(ctx, nullptr);
  TzmcReportRecorder recorder;
  // The message is scripted before the loop because the store runs out inside it.
  tolva::test::MsgBoxScript::Expect("空き領域がありません", plat::IDOK);
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 1, 0);
  int inserted = 0;
  // The bound ends the loop should the store never fill; 100000 records of 60 bytes are far more
  // than 256 KB can hold.
  for (; inserted < 100000; ++inserted) {
    // Each success overwrites the number, so it is reset before every try. After the failing one,
    // -5 must still be there.
    r.elementNo = -5;
    if (!PDL_InsertNewData(1, &r, nullptr)) break;
  }
  EXPECT_LT(inserted, 100000);
  EXPECT_EQ(r.elementNo, -5);
  // One report per stored record and none for the failed try.
  EXPECT_EQ(TZMC_TestTakeReports().size(), size_t(inserted));
  DDM_Close(ctx);
  WPS_Close(store);
}

}  // namespace
