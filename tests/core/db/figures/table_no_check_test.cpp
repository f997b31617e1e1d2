/*
 * Runs DDM_TabalNoCheck on designs that hold a figure with a line, level or via number the tables
 * don't cover, then checks the repair, the result and the log. The call gives 1 when nothing had
 * to change and 0 after a repair. Lines, signal strings and planes are repaired by storing a
 * corrected copy and marking the old one deleted, while vias and pins are changed in place. Tests
 * therefore keep a pointer to the original record and look for the live copy separately.
 */
#include "core/db/figures/table_no_check.h"

#include <gtest/gtest.h>

#include <string>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "tests/core/nets/net_fixture.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace {

// The zeroed record leaves lineNo at 0, the bad number the plane test relies on.
PzbPoint MakePzbPointForTest(uint16_t kind, int32_t x, int32_t y) {
  PzbPoint p{};
  p.kind = kind;
  p.x = x;
  p.y = y;
  return p;
}

// The tables are brought up before a test adds figures. The log has two spellings of one path: the
// Windows form goes to the call under test, the native form is used to read the file back.
struct TableNoCheck : tables2_test::DesignTables {
  TzmcReportRecorder recorder;
  std::string logNative, logStored;
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    logNative = tolva::test::TempDir() + "read_err.log";
    logStored = plat::WindowsPath(logNative);
  }
  // Returns the slot inside the page, not a copy, so a test can see what the check did to the
  // original record. The ends appear in the log as 1.0000, 2.0000 and 3.0000, 2.0000, since 100000
  // stored units print as 1.
  QNFigRec* AddLine(int16_t level, int32_t lineNo) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, 100000, 200000, 300000, 200000);
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  std::string Log() {
    std::string content;
    EXPECT_TRUE(plat::os::ReadWholeFile(logNative, &content));
    // The log is written in Shift-JIS and converted here so that it can be compared with the
    // literals.
    return plat::FromSjis(content);
  }
  // Live figure lines of a level.
  std::vector<QNFigRec> Lines(int16_t level) {
    // Gives copies of the records, without the deleted ones. A level that has no page list yields
    // an empty result, and entries that are missing or belong to another kind of page are skipped.
    std::vector<QNFigRec> out;
    LevelPage* lp = DDM_FindLevelPage(ctx, level, false);
    for (int32_t i = 0; lp && i < lp->count; ++i) {
      DataPH* h = dAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, i));
      if (!h || h->dataCode != kPageCodeFigLinePage) continue;
      for (int32_t k = 0; k < h->cnt; ++k) {
        const QNFigRec& r = static_cast<const QNFigRec*>(DAM_GetPageData(h))[k];
        if (!FigIsDeleted(r)) out.push_back(r);
      }
    }
    return out;
  }
};

TEST_F(TableNoCheck, ACleanDesignLeavesAnEmptyLog) {
  // The line below uses line number 1, which is clean only if the table has at least one row in
  // use.
  ASSERT_GE(TLL_Get_ZLinTbl_UseNum(TLL_Get_TllClass()), 1);
  AddLine(1, 1);
  // The file gets old content first, so a check that appended or left the file alone would be
  // noticed.
  const int fd = plat::os::OpenReadWrite(logNative, true);
  plat::os::Write(fd, "old", 3);  // dropped
  plat::os::CloseFile(fd);
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, logStored.c_str()), 1);
  EXPECT_EQ(Log(), "");
}

TEST_F(TableNoCheck, ALineWithoutLineNumberIsStoredAgainWithTheTableMaximum) {
  QNFigRec* bad = AddLine(1, 0);
  // Taken before the check, to be matched with the delete report afterwards.
  const int32_t element = bad->elementNo;
  // Drops the report of AddLine, leaving just the two that the check makes.
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, logStored.c_str()), 0);
  EXPECT_TRUE(FigIsDeleted(*bad));
  EXPECT_EQ(bad->tableNo, 0);  // the old record keeps its number
  const auto live = Lines(1);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].tableNo, SYS_GetTblMax(ctx, 0x2080));
  EXPECT_NE(live[0].elementNo, element);
  const std::string log = Log();
  // rfind from position 0 tests for a prefix; the new number at the end of the line depends on the
  // table and is left out.
  EXPECT_EQ(log.rfind("ライン　始点（ 1.0000, 2.0000）　終点（ 3.0000, 2.0000）のレベル 1 のライン番号を 0 から ", 0), 0u)
      << log;
  // The first line end must also be the last two characters.
  EXPECT_EQ(log.find("\r\n"), log.size() - 2);  // one line
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  // The corrected copy is registered before the old record is deleted.
  EXPECT_EQ(reports[0].operation, kTzmcRegister);
  EXPECT_EQ(reports[1].operation, kTzmcDelete);
  EXPECT_EQ(reports[1].elementNo, element);
}

TEST_F(TableNoCheck, AViaBeyondTheTableTakesItsMaximumButNoRowAbove1023) {
  // With a maximum of 1500, the number 2000 would become 1500, but the repair goes no higher than
  // row 1023.
  DDM_Open_SystemTable(ctx)->maxVia = 1500;
  QNFigRec v{};
  v.kind = kFigKindVia;
  v.tableNo = 2000;
  v.p.pos = {0, 0};
  DataPH* page = nullptr;
  QNFigRec* via = PDV_InsertNewData(&v, &page);
  ASSERT_NE(via, nullptr);
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, logStored.c_str()), 0);
  // Read through the original pointer: the via keeps its slot and only its number changes.
  EXPECT_EQ(via->tableNo, 1023);
  EXPECT_EQ(Via(1023)->setMode, kViaSetUser);
  EXPECT_EQ(Log(), "ＶＩＡ（ 0.0000, 0.0000）のＶＩＡ番号を 2000 から 1023 に変更\r\n");
}

TEST_F(TableNoCheck, AStringOnAMissingLevelIsStoredAgainInItsNet) {
  tolva::test::StringBuf str(2);
  str.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 100000, 0);
  // Line number 1 is valid, so the level is the one thing left to repair.
  str.head()->lineNo = 1;
  str.head()->level = 999;
  DAMPageNo no{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, str.data(), 7, "N", "", &no), 0);
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, logStored.c_str()), 0);
  // The page number from the registration still leads to the old string, which keeps its level 999
  // and gains the deleted mark.
  void* page = DAM_GetPage(dam(), no);
  auto* old = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, 0));
  EXPECT_EQ(old->status & kSigStsDeleted, 1u);
  EXPECT_EQ(old->level, 999);
  // Gathers the levels of the live strings in net 7 over its string pages; the inner loop ends
  // when no string is left at index k. Exactly one is expected, on the highest level of the table.
  std::vector<int16_t> liveLevels;
  const NetGrpData* grp = NetGrpFind(ctx, 7);
  for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
    if (void* p = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, p, k)); ++k)
        if (!(s->status & kSigStsDeleted)) liveLevels.push_back(s->level);
  EXPECT_EQ(liveLevels, std::vector<int16_t>{static_cast<int16_t>(SYS_GetTblMax(ctx, 0x2030))});
  EXPECT_EQ(Log(), "ライン（ 0.0000, 0.0000）（ 1.0000, 0.0000）のレベルを 999 から " +
                       std::to_string(SYS_GetTblMax(ctx, 0x2030)) + " に変更\r\n");
}

TEST_F(TableNoCheck, APinBeyondTheTableIsRepairedInItsPartPinToo) {
  DDM_Open_SystemTable(ctx)->maxVia = 1500;
  // Pins 1 and 2; the third record is a further pad of pin 1.
  SymPlace* part = tolva::test::AddTestPart(ctx, "U1  ", {"A", "B"},
                                            {{1, "A", 1, 0, 0}, {2, "B ", 2000, 0, 0}, {1, "A", 3000, 0, 0}});
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, logStored.c_str()), 0);
  char* figs = static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
  auto* pins = static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin));
  // Pin figures are 60 bytes each, so +60 is the second record and +120 the third. The part's own
  // pins start at byte 16 and are 78 bytes apart.
  EXPECT_EQ(RecGet<int32_t>(figs + 60, kPinRecViaNo), 1023);
  EXPECT_EQ(RecGet<int32_t>(figs + 120, kPinRecViaNo), 1023);
  EXPECT_EQ(reinterpret_cast<SymPin*>(pins + 16 + 78)->viaNo, 1023);  // pin B
  EXPECT_EQ(reinterpret_cast<SymPin*>(pins + 16)->viaNo, 0);          // pin A: its further pad is no pin
  EXPECT_EQ(Log(),
            "アサイン　U1、ピン　BのＶＩＡ番号を 2000 から 1023 に変更\r\n"
            "アサイン　U1、ピン　AのＶＩＡ番号を 3000 から 1023 に変更\r\n");
}

TEST_F(TableNoCheck, APlaneWithABadPlaneLineIsCopiedOntoANewPage) {
  DataPH* plane = PZB_AllocNewDataArea(1, 9, 3, 0, nullptr);
  ASSERT_NE(plane, nullptr);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(plane));
  // One head record and three points, (0, 0), (100000, 0) and (0, 100000), make the four records
  // counted in cnt below.
  r[0].head = MakePzbHead(kPzbOutlineHead, 0, 3, 0);
  const int32_t xs[3] = {0, 100000, 0}, ys[3] = {0, 0, 100000};
  for (int i = 0; i < 3; ++i) r[1 + i].pt = MakePzbPointForTest(i == 0 ? kPzbStartPoint : kPzbPoint, xs[i], ys[i]);
  plane->cnt = 4;
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, logStored.c_str()), 0);
  EXPECT_NE(plane->status & kPlanePageDeleted, 0u);
  const int32_t repaired = SYS_GetTblMax(ctx, 0x2090);
  int copies = 0;
  // The walk can still meet the old page, as it is only marked, so it is stepped over before
  // counting copies.
  for (DataPH* h = dam_NextPage(nullptr, kKindPlanes, 0, 0); h; h = dam_NextPage(h, kKindPlanes, 0, 0)) {
    if (h == plane) continue;
    ++copies;
    EXPECT_EQ(h->key[0].value, 1);
    EXPECT_EQ(h->key[2].value, 9);
    EXPECT_EQ(h->cnt, 4);
    const auto* c = static_cast<const PzbRec*>(DAM_GetPageData(h));
    // The number is repaired in the head and in the points; record 3 is the last point.
    EXPECT_EQ(c[0].head.lineNo, repaired);
    EXPECT_EQ(c[3].pt.lineNo, repaired);
    EXPECT_EQ(h->area[2], 100000);  // the area recomputed
  }
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(Log(), "塗込み　レベル 1 の塗込みライン番号を 0 から " + std::to_string(repaired) + " に変更\r\n");
}

TEST_F(TableNoCheck, AFailedLogWriteIsToldAndGivesZero) {
  // Line number 0 forces a repair, which gives the log something to write. /dev/full can be opened
  // but fails writes for lack of space.
  AddLine(1, 0);
  tolva::test::MsgBoxScript::Expect("Log Write Error.");
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, plat::WindowsPath("/dev/full").c_str()), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
}

}  // namespace
