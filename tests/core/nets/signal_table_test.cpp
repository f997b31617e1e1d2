/*
 * Covers the signal table, whose rows stand for nets from 501 on, and the net groups that take
 * over its settings. Rows can be read straight from a table page or through an edit copy that
 * gathers the pages and is written back. The conversion moves the level and line number of a row
 * to the net group with the same name and deletes that table page. The SigLin calls answer from
 * the net groups instead of the table.
 */
#include "core/nets/signal_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/store/table_page_list.h"
#include "core/nets/sig_lin_nets.h"
#include "platform/sjis.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct SignalTableTest : select_test::SelectDesign {
  // A table page of 64 free rows, registered in the table-page list.
  SignalTable* NewTable() {
    auto* t = static_cast<SignalTable*>(DAM_CreatePage(dam(), 0, kPageCodeSignalTable, sizeof(SignalTable)));
    t->rowCount = kSlnTblRows;
    // One row more than kSlnTblRows: row 0 is there but not handed out, and rows 1 to 64 are the
    // usable ones. A net number of -1 marks a row as free.
    for (int32_t r = 0; r <= kSlnTblRows; ++r) {
      t->rows[r].rowNo = r;
      t->rows[r].netNo = -1;
      std::memset(t->rows[r].netName, ' ', 14);
    }
    EXPECT_GT(DDM_TablePageList_Add(ctx, t), 0);
    return t;
  }
  std::vector<DAMPageNo> TableList() {
    TablePageList* l = DDM_Open_TablePageList(ctx);
    return {TablePageListEntries(l), TablePageListEntries(l) + l->count};
  }
  static std::string Sjis(const char* utf8) { return plat::ToSjis(utf8); }
};

TEST_F(SignalTableTest, WithoutATableEveryAccessorFailsAndConversionChangesNothing) {
  NetGrpData* grp = Net(7);
  grp->ratsLevel = 2;
  char buf[40] = "untouched";
  EXPECT_EQ(DDM_Open_SignalTable(ctx), nullptr);
  EXPECT_EQ(SLN_Get_SlnTbl_UseNum(ctx), 0);
  EXPECT_EQ(SLN_Get_SlnTblRec(ctx, 1), nullptr);
  EXPECT_EQ(SLN_GetNetnoFromName(ctx, "N7"), -1);
  EXPECT_EQ(SLN_GetNameFromNetNo(ctx, 501, buf), 0);
  EXPECT_STREQ(buf, "untouched");
  EXPECT_EQ(SLN_GetLevelFromNetNo(ctx, 501), 0);
  EXPECT_EQ(SLN_AddSline_Data(ctx, "A", 1, 1, 1, 0), -1);
  EXPECT_EQ(DDM_OpenSignalTable(ctx), nullptr);
  EXPECT_EQ(DDM_UpdateSignalTable(ctx, nullptr), 1);
  const std::vector<DAMPageNo> before = TableList();
  // Having no table counts as success, with nothing moved.
  EXPECT_EQ(DDM_SlinTblDataConv(ctx), 1);
  EXPECT_EQ(TableList(), before);
  EXPECT_EQ(grp->ratsLevel, 2);
}

TEST_F(SignalTableTest, RowsStandForNets501To564) {
  NewTable();
  // Returns the row used; row r gets net 500 + r, so row 1 is net 501 and row 64 net 564.
  EXPECT_EQ(SLN_AddSline_Data(ctx, "VCC", 3, 4, 5, 77), 1);
  EXPECT_EQ(SLN_AddSline_Data(ctx, "GND", 1, 2, 0, 0), 2);
  const SlnTblRec* row = SLN_Get_SlnTblRec(ctx, 1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->netNo, 501);
  EXPECT_EQ(row->fifthValue, 77);
  EXPECT_EQ(SLN_Get_SlnTbl_UseNum(ctx), 64);  // the count stays
  EXPECT_EQ(SLN_Get_SlnTblRec(ctx, 65), nullptr);
  EXPECT_EQ(SLN_Get_SlnTblRec(ctx, 0), nullptr);

  // Blanks at the end are ignored, blanks in front are not.
  EXPECT_EQ(SLN_GetNetnoFromName(ctx, "GND   "), 502);
  EXPECT_EQ(SLN_GetNetnoFromName(ctx, "gnd"), -1);  // case counts
  EXPECT_EQ(SLN_GetNetnoFromName(ctx, " GND"), -1);
  EXPECT_EQ(SLN_GetNetnoFromName(ctx, ""), -1);     // the first blank row is free: its net number

  char buf[40];
  EXPECT_EQ(SLN_GetNameFromNetNo(ctx, 501, buf), 1);
  EXPECT_STREQ(buf, "VCC");
  // 500 and 565 lie just outside the table; 503 and 564 lie inside, but their rows are free and
  // are treated the same.
  for (int32_t net : {500, 503, 564, 565, 1, -1}) {
    EXPECT_EQ(SLN_GetNameFromNetNo(ctx, net, buf), 0) << net;
    EXPECT_EQ(SLN_GetLevelFromNetNo(ctx, net), 0) << net;
    EXPECT_EQ(SLN_GetLineNoFromNetNo(ctx, net), 0) << net;
  }
  EXPECT_EQ(SLN_GetLevelFromNetNo(ctx, 501), 3);
  EXPECT_EQ(SLN_GetLineNoFromNetNo(ctx, 501), 4);

  // Net 42 has no row and comes out as digits, set to a width of 5 by the SLN form and unpadded by
  // the SigLin form. SigLin does not look in the table, so 501 stays a number there.
  struct Case {
    int32_t net;
    std::string sln, sigLin;
  } cases[] = {
      {-3, Sjis("未結線"), Sjis("未結線")}, {0, Sjis("断線"), Sjis("断線")},
      {501, "VCC", "501"},                 {42, "   42", "42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SLN_GetNetNo2NetName(ctx, c.net, buf), buf);
    EXPECT_EQ(std::string(buf), c.sln) << c.net;
    EXPECT_EQ(std::string(SigLin_GetNetNo2NetName(ctx, c.net, buf)), c.sigLin) << c.net;
  }
}

TEST_F(SignalTableTest, AFullTableTakesNoMoreRows) {
  NewTable();
  // The same name 64 times is accepted; room is the limit, not uniqueness.
  for (int32_t r = 1; r <= 64; ++r) ASSERT_EQ(SLN_AddSline_Data(ctx, "N", 0, 0, 0, 0), r);
  EXPECT_EQ(SLN_AddSline_Data(ctx, "N", 0, 0, 0, 0), -1);
}

TEST_F(SignalTableTest, ConversionMovesSettingsByExactNameAndDeletesTheTable) {
  SignalTable* t = NewTable();
  NewTable();  // a second table page (the list keeps it)
  const DAMPageNo tableNo = No(t);
  SLN_AddSline_Data(ctx, "VCC", 3, 4, 5, 0);
  SLN_AddSline_Data(ctx, "", 6, 7, 8, 0);  // a used row with a blank name
  SLN_AddSline_Data(ctx, "LOST", 1, 1, 1, 0);
  NetGrpData* vcc = Net(1);
  std::strcpy(vcc->netName, "VCC  ");
  // Differs from the row's third setting of 5, to show that the conversion leaves this field
  // alone.
  vcc->routeLineNo = 9;
  NetGrpData* blank = Net(2);
  std::memset(blank->netName, 0, sizeof blank->netName);
  NetGrpData* other = Net(3);
  // Case counts in the match, so this net keeps its own settings.
  std::strcpy(other->netName, "vcc");
  other->ratsLevel = 2;
  other->ratsLineNo = 2;
  ASSERT_NE(DDM_OpenSignalTable(ctx), nullptr);  // an open copy goes with the table
  std::vector<DAMPageNo> listed = TableList();
  listed.erase(std::find(listed.begin(), listed.end(), tableNo));

  EXPECT_EQ(DDM_SlinTblDataConv(ctx), 1);
  EXPECT_EQ(vcc->ratsLevel, 3);
  EXPECT_EQ(vcc->ratsLineNo, 4);
  EXPECT_EQ(vcc->routeLineNo, 9);
  EXPECT_EQ(blank->ratsLevel, 6);
  EXPECT_EQ(blank->ratsLineNo, 7);
  EXPECT_EQ(other->ratsLevel, 2);
  EXPECT_EQ(other->ratsLineNo, 2);
  EXPECT_EQ(DAM_GetPage(dam(), tableNo), nullptr);
  EXPECT_EQ(TableList(), listed);  // closed up, in order
  EXPECT_NE(DDM_Open_SignalTable(ctx), t);
  EXPECT_EQ(ctx->copies[kDdmCopySignal], nullptr);
}

TEST_F(SignalTableTest, TheEditCopyGathersEveryPageSortedAndWritesBackAtMost64Rows) {
  SignalTable* a = NewTable();
  SignalTable* b = NewTable();
  a->rows[2].rowNo = 40;  // out of order
  b->rows[5].rowNo = 0;   // skipped
  SignalTableCopy* copy = DDM_OpenSignalTable(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DDM_OpenSignalTable(ctx), copy);
  // 64 + 64 - 1: row 0 of each page is left out, as is the row renumbered to 0.
  EXPECT_EQ(copy->rowCount, 127);
  EXPECT_EQ(copy->rowCount2, 127);
  const SlnTblRec* rows = SignalTableCopyRows(copy);
  // Not strictly rising, because the two pages repeat each other's row numbers.
  for (int32_t k = 1; k < copy->rowCount; ++k) ASSERT_LE(rows[k - 1].rowNo, rows[k].rowNo) << k;
  EXPECT_EQ(rows[0].rowNo, 1);

  a->rows[1].netNo = 99;  // overwritten by the write-back
  EXPECT_EQ(DDM_UpdateSignalTable(ctx, copy), 1);
  EXPECT_EQ(a->rowCount, 64);
  EXPECT_EQ(a->rows[0].rowNo, 0);
  EXPECT_EQ(a->rows[1].netNo, -1);
  // Copy row k goes to table row k + 1. The numbers 1 to 33 taken twice make 66, less one each for
  // 2 and 5, which occur once, so 64 places are full and the last row written has number 33.
  EXPECT_EQ(a->rows[64].rowNo, rows[63].rowNo);
  EXPECT_EQ(b->rowCount, 64);  // the second page is not written
  EXPECT_EQ(DDM_CloseSignalTable(ctx, copy), 1);
  EXPECT_EQ(ctx->copies[kDdmCopySignal], nullptr);
}

TEST_F(SignalTableTest, NetGroupsAnswerByNumberFromTheFirstGroupOfIt) {
  NetGrpData* grp = Net(8);
  grp->ratsLevel = 2;
  grp->ratsLineNo = 3;
  grp->routeLineNo = 4;
  std::memset(grp->netName, 'A', sizeof grp->netName);  // a full, unterminated name
  char buf[40] = "untouched";
  EXPECT_EQ(SigLin_GetNameFromNetNo(ctx, 8, buf), 1);
  // The copy stops after 31 characters and is terminated, so a name that fills its field does not
  // run on.
  EXPECT_EQ(std::string(buf), std::string(31, 'A'));
  for (int32_t net : {0, -1, 9}) {
    EXPECT_EQ(SigLin_GetRatsLevelFromNetNo(ctx, net), 0);
    EXPECT_EQ(SigLin_GetRatsLineNoFromNetNo(ctx, net), 0);
    EXPECT_EQ(SigLin_GetSigLineNoFromNetNo(ctx, net), 0);
  }
  EXPECT_EQ(SigLin_GetRatsLevelFromNetNo(ctx, 8), 2);
  EXPECT_EQ(SigLin_GetRatsLineNoFromNetNo(ctx, 8), 3);
  EXPECT_EQ(SigLin_GetSigLineNoFromNetNo(ctx, 8), 4);
  // The letters after the terminator stay in the field and must not take part in the lookup.
  std::memcpy(grp->netName, "GND\0", 4);
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "gnd  "), 8) << "the name lookup's rules";
  EXPECT_EQ(SigLin_GetNetnoFromName(ctx, "VCC"), -1);
}

}  // namespace
