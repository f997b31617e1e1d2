// Equal-length groups: the working copy from the design, the rows of a group
// (first net in net order per cell, the exchange sort's order, compaction)
// and the group length file byte for byte.
#include "editor/exchange/group_length.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/os_file.h"
#include "platform/sjis.h"
#include "tests/editor/exchange/group_length_fixture.h"

namespace {

using group_test::GroupDesign;
using group_test::HandWork;
using group_test::ShownNames;

// Checks how nets become rows, how the rows are ordered and how they reach the group file. The row
// tests work on hand-made copies: nets are placed in the full table by cell, the sort reorders
// that table, and compaction passes the rows in use to the shown table that ShownNames reads. The
// file tests go through a design store and compare settings, message boxes and bytes. Sorted
// builds settings with sorting on, one key and a direction.
GroupLengthSettings Sorted(uint32_t key, bool up) {
  GroupLengthSettings s{};
  s.sortFlags = int32_t(kGroupSortOn | key);
  s.shortestFirst = up ? 1 : 0;
  return s;
}

TEST(GroupRows, FirstNetInOrderWinsACellAndColumnThreeOnlyRowsStay) {
  GroupLengthWork w = HandWork({{"A", {1, 1, 1}, 100},
                                {"B", {1, 1, 1}, 900},  // same cell: not shown
                                {"C", {1, 3, 2}, 50},   // column 3 only
                                {"D", {2, 1, 1}, 7},    // another group
                                {"E", {1, 2, 9}, 5}});  // row above the net count
  GroupRowsRefresh(GroupLengthSettings{}, &w, 1);
  EXPECT_EQ(ShownNames(w), (std::vector<std::string>{"A| | ", " | |C"}));
  // A total of 100 shows that B's 900 is left out of the sum as well as out of the cell.
  EXPECT_EQ(w.shown[0].total, 100);
  EXPECT_EQ(w.shown[1].length[0], 0);
  // C sits alone in column 3, so the two empty cells count as 0 and the total is its own 50.
  EXPECT_EQ(w.shown[1].total, 50);
  EXPECT_TRUE(GroupAnyRegistered(w));
  // Group 0 means unassigned, so a net with such a cell does not count as registered.
  EXPECT_FALSE(GroupAnyRegistered(HandWork({{"A", {0, 0, 0}, 1}})));
  EXPECT_FALSE(GroupAnyRegistered(HandWork({})));
}

// The totals of rows 1 to 4 are 310, 1100, 900 and 400. By net 1 the keys are 300, 500, 0 and 400:
// an empty cell counts as 0, so row 3 comes last with the longest first and first with the
// shortest first.
TEST(GroupRows, SortKeysAndDirections) {
  // Rows 1-4; row 3 has no net 1.
  const std::vector<group_test::HandNet> nets = {{"A1", {1, 1, 1}, 300}, {"A2", {1, 2, 1}, 10},
                                                 {"B1", {1, 1, 2}, 500}, {"B2", {1, 2, 2}, 600},
                                                 {"C2", {1, 2, 3}, 900}, {"D1", {1, 1, 4}, 400}};
  struct Case {
    uint32_t key;
    bool up;
    std::vector<std::string> rows;
  } cases[] = {
      {kGroupSortNet1, false, {"B1|B2| ", "D1| | ", "A1|A2| ", " |C2| "}},  // no net 1: last
      {kGroupSortNet1, true, {" |C2| ", "A1|A2| ", "D1| | ", "B1|B2| "}},
      {kGroupSortTotal, false, {"B1|B2| ", " |C2| ", "D1| | ", "A1|A2| "}},
      {kGroupSortTotal, true, {"A1|A2| ", "D1| | ", " |C2| ", "B1|B2| "}},
      {kGroupSortNet2, false, {" |C2| ", "B1|B2| ", "A1|A2| ", "D1| | "}},
  };
  for (const Case& c : cases) {
    // Made afresh for each case, because the sort rearranges the full table and the next case must
    // start from row order.
    GroupLengthWork w = HandWork(nets);
    GroupRowsBuildSaved(&w, 1);
    GroupRowsSort(Sorted(c.key, c.up), &w);
    GroupRowsCompact(&w);
    EXPECT_EQ(ShownNames(w), c.rows) << c.key << " " << c.up;
  }
  // Sorting off, or on without a key: row order.
  GroupLengthWork w = HandWork(nets);
  GroupLengthSettings off{};
  // The key is set without the switch bit. Sorting by total would put B1's row first, so A1 in
  // front shows that a key alone does nothing.
  off.sortFlags = int32_t(kGroupSortTotal);
  GroupRowsRefresh(off, &w, 1);
  EXPECT_EQ(ShownNames(w)[0], "A1|A2| ");
}

// The sort over the rows that can move gives the exchange sort's order over
// the whole table, ties and empty rows included.
TEST(GroupRows, SortMatchesTheExchangeSortOnRandomTablesWithTies) {
  // A fixed seed makes each run build the same 400 tables, so the round named in a failure can be
  // repeated.
  std::mt19937 rng(114);
  for (int round = 0; round < 400; ++round) {
    const int n = 1 + int(rng() % 40);
    std::vector<group_test::HandNet> nets;
    // Sized before the loop because HandNet keeps only pointers to the text; if the vector grew,
    // short names would move and the earlier pointers would dangle.
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i) {
      names[i] = "N" + std::to_string(i);
      const bool inGroup = rng() % 3 != 0;
      nets.push_back({names[i].c_str(),
                      {inGroup ? 1 : 0, 1 + int(rng() % 3), 1 + int(rng() % n)},
                      int32_t(rng() % 4) * 1000});  // few values: many ties, zeros
    }
    const GroupLengthSettings s = Sorted(
        std::vector<uint32_t>{kGroupSortTotal, kGroupSortNet1, kGroupSortNet2, kGroupSortNet3}[rng() % 4],
        rng() % 2);
    // Both sorts work in place, so each gets its own copy of the same nets.
    GroupLengthWork fast = HandWork(nets), whole = HandWork(nets);
    GroupRowsBuildSaved(&fast, 1);
    GroupRowsBuildSaved(&whole, 1);
    GroupRowsSort(s, &fast);
    // Takes netCount rows, without the extra one at the end of the table.
    GroupRowsExchangeSort(s, whole.full.data(), whole.netCount);
    GroupRowsCompact(&fast);
    GroupRowsCompact(&whole);
    // Comparing names, not only totals, also reveals two tied rows that have changed places.
    ASSERT_EQ(ShownNames(fast), ShownNames(whole)) << "round " << round << " flags " << std::hex << s.sortFlags << " up " << s.shortestFirst;
  }
}

TEST(GroupText, TrimDecimalZeros) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"12.5000", "12.5"}, {"13.0000", "13"}, {"0.0000", "0"},   {"   5.0000", "   5"},
               {"0.5000", "0.5"}, {"0", "0"}, {"10.0400", "10.04"}};
  for (const Case& c : cases) {
    std::string t = c.in;
    // Trims inside the buffer and leaves the string's own size as it was, so the check below reads
    // only up to the new terminator. The point goes with the last zero ("13.0000" to "13"), but a
    // zero before another digit stays ("10.0400" to "10.04").
    TrimDecimalZeros(t.data());
    EXPECT_STREQ(t.c_str(), c.out) << c.in;
  }
  EXPECT_EQ(GroupLimitText(50000), "0.5");
  EXPECT_EQ(GroupLimitText(0), "0");
  // 1234567 units are 12.34567 mm; rounding to four decimals comes before the trimming.
  EXPECT_EQ(GroupLimitText(1234567), "12.3457");
}

using GroupFile = GroupDesign;

TEST_F(GroupFile, WorkingCopyFromTheDesign) {
  Nets({{"A1", {2, 1, 1}}, {"B1", {2, 2, 1}}, {"X", {}}});
  S().currentGroup = 2;
  S().limits[1][0] = 1250000;
  S().limits[1][1] = 1300000;
  GroupLengthWork w;
  ASSERT_TRUE(GroupLengthWorkCreate(ctx, &S(), &w));
  EXPECT_EQ(w.netCount, 3);
  EXPECT_STREQ(w.Name(1), "B1");
  EXPECT_EQ(w.saved[1].column, 2);
  EXPECT_EQ(w.indexOfNet.at(3), 2);
  // The current limits are taken from the row of the current group, limits[2 - 1].
  EXPECT_EQ(w.currentMin, 1250000);
  EXPECT_EQ(w.currentMax, 1300000);
  EXPECT_EQ(GroupNetFind(w, "X"), 2);
  // Names are matched with their case, and -1 means not found.
  EXPECT_EQ(GroupNetFind(w, "x"), -1);
  EXPECT_EQ(w.full.size(), 4u);

  GroupLengthWork none;
  // A new store gives a design without nets. Tearing down and setting up as a pair keeps the count
  // even for the fixture's own TearDown, which still runs at the end.
  DesignStore::TearDown();
  DesignStore::SetUp();
  ASSERT_TRUE(GroupLengthWorkCreate(ctx, &S(), &none));
  EXPECT_EQ(none.netCount, 0);
  // With no net registered the save ends with a message and 0 before it writes a file.
  EXPECT_EQ(GroupLengthCsvSave(nullptr, ctx, &none), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"等長グループ登録: グループ登録未設定です。"}));
}

TEST_F(GroupFile, TheExampleBlockByteForByteAndEveryGroupWritten) {
  Nets({{"A1", {2, 1, 1}}, {"B1", {2, 2, 1}}, {"C", {3, 1, 1}}, {"D", {3, 1, 1}}});
  S().currentGroup = 5;
  S().limits[1][0] = 1250000;
  S().limits[1][1] = 1300000;
  S().limits[2][1] = 50000;
  GroupLengthWork w;
  ASSERT_TRUE(GroupLengthWorkCreate(ctx, &S(), &w));
  // The nets have no routing, so their lengths are set by hand: 1270000 + 1281050 = 2551050 units,
  // the 25.5105 expected in the total.
  w.length[0] = 1270000;
  w.length[1] = 1281050;
  w.length[2] = 1000000;
  const std::string path = tolva::test::TempDir() + "length_limit.csv";
  // Longer than the file to be written, so any old bytes left behind the new text would fail the
  // comparison.
  tolva::test::WriteFileBytes(path, std::string(5000, 'x'));  // replaced without a question

  ASSERT_EQ(GroupLengthCsvSave(nullptr, ctx, &w), 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"等長配線: グループ線長ファイル　(length_limit.csv)　を出力しました"}));
  // All seven groups are written, and the group chosen in the settings must still be 5 afterwards.
  EXPECT_EQ(S().currentGroup, 5);
  std::string heading = "ネット名１,ネット名１線長,ネット名２,ネット名２線長,ネット名３,ネット名３線長,合計線長,,\n";
  std::string expect = "グループ線長リスト,\nboard.TPW  2026/12/5  9:7:3,,,,,\n,,,,,\n";
  expect += "\nグループ1,MIN制限,0,MAX制限,0,,\n" + heading + ",,,,,,,\n";
  expect += "\nグループ2,MIN制限,12.5,MAX制限,13,,\n" + heading +
            "A1,12.7000,B1,12.8105, ,0.0000,25.5105,,\n,,,,,,,\n";
  // D shares C's cell and comes later in net order, so it has no line here. Lengths keep four
  // decimals while the limits are trimmed.
  expect += "\nグループ3,MIN制限,0,MAX制限,0.5,,\n" + heading + "C,10.0000, ,0.0000, ,0.0000,10.0000,,\n,,,,,,,\n";
  for (int g = 4; g <= 7; ++g) expect += "\nグループ" + std::to_string(g) + ",MIN制限,0,MAX制限,0,,\n" + heading + ",,,,,,,\n";
  std::string bytes;
  ASSERT_TRUE(plat::os::ReadWholeFile(path, &bytes));
  // The file is in Shift JIS, so the expected text is converted before the bytes are compared.
  EXPECT_EQ(bytes, plat::ToSjis(expect));
}

TEST_F(GroupFile, AFileThatCannotBeCreatedShowsTheSystemErrorNotSuccess) {
  Nets({{"A1", {1, 1, 1}}});
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s",
                plat::WindowsPath(tolva::test::TempDir() + "missing/").c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  // Replaces the folder set by the fixture with one that does not exist, so creating the file must
  // fail.
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  GroupLengthWork w;
  ASSERT_TRUE(GroupLengthWorkCreate(ctx, &S(), &w));
  EXPECT_EQ(GroupLengthCsvSave(nullptr, ctx, &w), 0);
  // Exactly one box means that the message of success did not follow the error.
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "保存");
}

}  // namespace
