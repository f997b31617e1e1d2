/*
 * Checks how the settings table is copied out of a design's nets and back again, and the rules for
 * net names. SLN_BuildTable makes a row for each net, a test reads or edits the rows, and
 * SLN_WriteBack stores them in the nets. The name check and the comparison need no design, so
 * their tests run without the fixture.
 */
#include "core/nets/sig_lin_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/heap/heap.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct SigLinTable : select_test::SelectDesign {
  SigLinDlgTable* table = nullptr;
  void TearDown() override {
    // The caller owns the table, so a test that builds one leaves it in this member to be freed.
    if (table) MemFree(nullptr, table, nullptr);
    SelectDesign::TearDown();
  }
};

TEST_F(SigLinTable, RowsFollowTheNetListWithTheLockAsOneOrZero) {
  EXPECT_EQ(SLN_BuildTable(ctx), nullptr);
  NetGrpData* a = Net(7);
  a->ratsLevel = 3;
  a->ratsLineNo = 4;
  a->routeLineNo = 5;
  a->ruleNo = 6;
  a->colour = 42;
  // The extra 0x4 shows that a row's lock is reduced to 1 or 0 and is not the raw status.
  a->status |= kNetGrpLocked | 0x4;
  Net(2);
  table = SLN_BuildTable(ctx);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, 2);
  const SigLinDlgRow& r = table->rows[0];
  EXPECT_EQ(r.netGrpPage, No(Net(7)));
  EXPECT_EQ(r.netNo, 7);
  EXPECT_STREQ(r.netName, "N7");
  EXPECT_EQ(r.ratsLevel, 3);
  EXPECT_EQ(r.ratsLineNo, 4);
  EXPECT_EQ(r.routeLineNo, 5);
  EXPECT_EQ(r.ruleNo, 6);
  EXPECT_EQ(r.lock, 1);
  EXPECT_EQ(r.colour, 42);
  // Net 2 was made after net 7 and stays behind it, so the rows are not sorted by number.
  EXPECT_EQ(table->rows[1].netNo, 2);
  EXPECT_EQ(table->rows[1].lock, 0);
}

TEST_F(SigLinTable, WritingBackSetsEveryFieldAndTheLockBitFromAnyNonzeroLock) {
  Net(7)->status = kNetGrpLocked | 0x4;
  Net(8);
  table = SLN_BuildTable(ctx);
  ASSERT_NE(table, nullptr);
  SigLinDlgRow& seven = table->rows[0];
  std::strcpy(seven.netName, "VCC ");
  seven.ratsLevel = 2;
  seven.ratsLineNo = 9;
  seven.routeLineNo = 10;
  seven.ruleNo = 11;
  seven.lock = 0;
  seven.colour = 99;
  table->rows[1].lock = 2;
  SLN_WriteBack(ctx, table);
  const NetGrpData* g = Net(7);
  EXPECT_STREQ(g->netName, "VCC ");
  EXPECT_EQ(g->ratsLevel, 2);
  EXPECT_EQ(g->ratsLineNo, 9);
  EXPECT_EQ(g->routeLineNo, 10);
  EXPECT_EQ(g->ruleNo, 11);
  // Clearing the lock must leave the other status bits alone, so 0x4 survives.
  EXPECT_EQ(g->status, 0x4u);
  EXPECT_EQ(g->colour, 99);
  EXPECT_EQ(Net(8)->status & kNetGrpLocked, kNetGrpLocked);
}

TEST(SigLinNameCheck, LengthBytesAndTheLeadingNumber) {
  struct Case {
    std::string name;
    int ok;
  } cases[] = {
      {"", 1},
      {std::string(30, 'A'), 1},
      {std::string(31, 'A'), 0},
      {"19999X", 1},
      {"20000", 0},
      {"99999999999999999999999", 0},  // an overflowing number
      {"-5V", 1},
      {"A+B_C/D", 1},
      {"[A", 0},
      {"A]", 0},
      {"A,B", 0},
      {"A B", 0},
      {"A\tB", 0},
      {"\x82\xa0", 0},  // a double-byte character
  };
  // A number at the front must stay below 20000 even with text after it: 19999X passes and 20000
  // does not. One too long for an integer is refused as well and does not wrap round to a small
  // value.
  for (const Case& c : cases) EXPECT_EQ(aPL_EdtNetList_NetCheck(c.name.c_str()), c.ok) << c.name;
}

TEST(SigLinNameCheck, SortOrderFoldsSingleByteLettersOnly) {
  EXPECT_EQ(SLN_CompareNames("abc", "ABC"), 0);
  EXPECT_LT(SLN_CompareNames("abc", "ABD"), 0);
  EXPECT_GT(SLN_CompareNames("b", "A"), 0);
  // 0x82 0x61 and 0x82 0x41 are different characters: the second byte is not folded.
  EXPECT_NE(SLN_CompareNames("\x82\x61", "\x82\x41"), 0);
  // Only 32 bytes count.
  EXPECT_EQ(SLN_CompareNames((std::string(32, 'x') + "a").c_str(), (std::string(32, 'X') + "b").c_str()), 0);
}

}  // namespace
