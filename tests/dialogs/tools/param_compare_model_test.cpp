// The parameter comparison over a design and a file saved from it with known
// table edits: what each table's comparison records, the bounds of the lists
// and of the indexes the pages give, and the dialog's model (buttons, lists,
// a second comparison).
#include "dialogs/tools/param_compare_model.h"

#include <gtest/gtest.h>

#include "tests/dialogs/tools/param_compare_fixture.h"
#include "core/tables/via_table.h"
#include "dialogs/tools/compare_reports.h"

namespace {

using namespace zev;
using tolva::test::MsgBoxScript;

constexpr size_t kViaLayer = 40, kViaLayerBytes = 60, kViaRow = 7780, kViaRowBytes = 552;
constexpr size_t kApRow = 12, kApRowBytes = 80;
constexpr size_t kHoleRow = 12, kHoleRowBytes = 48;
constexpr size_t kDvRow = 358, kDvRowBytes = 426;
constexpr size_t kLevRow = 162498, kLevRowBytes = 66;

class CompareTest : public tolva::test::CompareDesignTest {
 protected:
  // Via layers 1 and 2 (layers 1 and 2, wiring) on the open design.
  void TwoViaLayers() {
    for (int i : {1, 2}) {
      Put<int16_t>(kCmpVia, kViaLayer + kViaLayerBytes * i + 10, static_cast<int16_t>(i));
      Put<uint32_t>(kCmpVia, kViaLayer + kViaLayerBytes * i + 4, 2);
    }
  }
  size_t ViaApt(int v, int layer) { return kViaRow + kViaRowBytes * v + 24 + 4 * static_cast<size_t>(layer); }
  size_t Ap(int row, size_t field) { return kApRow + kApRowBytes * row + field; }
  std::vector<ParamDiff> Entries(const ParamComparison& cmp, CompareTable t) { return cmp.List(t).Entries(); }
  ParamComparison cmp_;
};

TEST_F(CompareTest, TheSameDesignHasNoDifferences) {
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  for (int t = 0; t < kCmpTables; ++t) EXPECT_EQ(cmp_.List(CompareTable(t)).Found(), 0) << t;
  EXPECT_FALSE(cmp_.AnyDifference());
  EXPECT_FALSE(cmp_.HasApCopy());  // dropped at the end of the reading
}

TEST_F(CompareTest, ApertureTablesOfDifferentLengthGiveOneCountEntryAndZeroRowsForLookUps) {
  Put<int32_t>(kCmpApSize, 4, 255);
  Put<int32_t>(kCmpApSize, Ap(1, 16), 12345);  // line 1's aperture gets a width
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  EXPECT_EQ(Entries(cmp_, kCmpApSize), (std::vector<ParamDiff>{{0, kDiffRowCount, 256, 255, 0, 0}}));
  // The line tables meet the master's all-zero copy: line 1's aperture has a size.
  ASSERT_EQ(cmp_.List(kCmpLine).Found(), 1);
  EXPECT_EQ(Entries(cmp_, kCmpLine)[0], (ParamDiff{1, 15, 0, 12345, 0, 0}));
}

TEST_F(CompareTest, HoleSizesCompareAtTheirPrintedPrecision) {
  Put<int32_t>(kCmpHole, kHoleRow + kHoleRowBytes * 1 + 24, 100004);
  ASSERT_EQ(Save("master.tpw"), 1);
  struct Case {
    int32_t current;
    int found;
  };
  for (const Case& c : {Case{100001, 0}, Case{100040, 0}, Case{99940, 1}, Case{100160, 1}}) {
    Put<int32_t>(kCmpHole, kHoleRow + kHoleRowBytes * 1 + 24, c.current);
    ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
    EXPECT_EQ(cmp_.List(kCmpHole).Found(), c.found) << c.current;
  }
  EXPECT_EQ(Entries(cmp_, kCmpHole)[0], (ParamDiff{1, 15, 100004, 100160, 0, 0}));
}

TEST_F(CompareTest, AViaLayerOnlyTheMasterHasStopsTheViaComparisonWithOneEntry) {
  TwoViaLayers();
  Put<int32_t>(kCmpVia, kViaRow + kViaRowBytes * 1 + 14, 5);
  ASSERT_EQ(Save("master.tpw"), 1);
  Put<int32_t>(kCmpVia, kViaRow + kViaRowBytes * 1 + 14, 6);  // a via difference, never reached
  Put<int16_t>(kCmpVia, kViaLayer + kViaLayerBytes * 2 + 10, 0);
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  EXPECT_EQ(Entries(cmp_, kCmpVia), (std::vector<ParamDiff>{{0, 2, 2, 2, 0, 0}}));
  // A layer only the open design has is not reported.
  Put<int16_t>(kCmpVia, kViaLayer + kViaLayerBytes * 2 + 10, 2);
  Put<int16_t>(kCmpVia, kViaLayer + kViaLayerBytes * 3 + 10, 3);
  Put<int32_t>(kCmpVia, kViaRow + kViaRowBytes * 1 + 14, 5);
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  EXPECT_EQ(cmp_.List(kCmpVia).Found(), 0);
}

TEST_F(CompareTest, ViaApertureWordsThatDifferGiveOneFlashEntry) {
  TwoViaLayers();
  const uint32_t word = kViaAptFixed | (1u << 28) | 5;  // flag and pad kind over aperture 5
  Put<uint32_t>(kCmpVia, ViaApt(1, 2), word);
  Put<uint32_t>(kCmpVia, ViaApt(2, 1), word);
  ASSERT_EQ(Save("master.tpw"), 1);
  Put<uint32_t>(kCmpVia, ViaApt(1, 2), word + 1);
  Put<int32_t>(kCmpApSize, Ap(5, 16), Get<int32_t>(kCmpApSize, Ap(5, 16)) + 100000);  // aperture 5 wider
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  const auto via = Entries(cmp_, kCmpVia);
  ASSERT_EQ(via.size(), 2u);
  // Via 1: the word changed; one entry, with the master layer's number and use.
  EXPECT_EQ(via[0], (ParamDiff{1, 21, static_cast<int32_t>(word), static_cast<int32_t>(word + 1), 2, 2}));
  // Via 2: the same word; its aperture row (found by the low 28 bits) differs in
  // outer X. The row is the whole word, extra 1 the via, extra 2 the master layer row.
  EXPECT_EQ(via[1].row, static_cast<int32_t>(word));
  EXPECT_EQ(via[1].kind, 15);
  EXPECT_EQ(via[1].extra1, 2);
  EXPECT_EQ(via[1].extra2, 1);
}

TEST_F(CompareTest, DefinedViaRowsBeyondTheCurrentCountAreAbsent) {
  const size_t apt = kDvRow + kDvRowBytes * 1 + 138 + 16 * 3 + 4 * 2;  // row 1, level 3, clearance pad
  Put<int32_t>(kCmpDefVia, apt, 5);
  Put<int32_t>(kCmpDefVia, kDvRow + kDvRowBytes * 2 + 10, 9);  // row 2, drill 0
  ASSERT_EQ(Save("master.tpw"), 1);
  Put<int32_t>(kCmpDefVia, apt, 6);
  Put<int32_t>(kCmpDefVia, 8, 1);  // the open design counts one row
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  // One entry for the aperture number (not six), and row 2 compares as absent.
  EXPECT_EQ(Entries(cmp_, kCmpDefVia),
            (std::vector<ParamDiff>{{1, 13, 5, 6, 3, 2}, {2, 14, 9, 0, 0, 0}}));
}

TEST_F(CompareTest, RowCountsThatDifferCountInTheirOwnTable) {
  Put<int32_t>(kCmpTextLine, 4, 255);
  Put<int32_t>(kCmpLevel, 10, 250);
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  EXPECT_EQ(Entries(cmp_, kCmpTextLine), (std::vector<ParamDiff>{{0, kDiffRowCount, 256, 255, 0, 0}}));
  EXPECT_EQ(cmp_.List(kCmpPlaneLine).Found(), 0);
  EXPECT_EQ(Entries(cmp_, kCmpLevel), (std::vector<ParamDiff>{{0, kDiffRowCount, 256, 250, 0, 0}}));
}

TEST_F(CompareTest, LevelFieldsEachGiveTheirEntryInOrder) {
  const size_t row = kLevRow + kLevRowBytes * 4;
  Put<int16_t>(kCmpLevel, row + 10, 7);
  Put<uint32_t>(kCmpLevel, row + 24, Get<uint32_t>(kCmpLevel, row + 24) ^ 4u);  // DRC bit
  Put<uint32_t>(kCmpLevel, row + 20, (Get<uint32_t>(kCmpLevel, row + 20) & ~0xFu) | 5u);
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  const auto e = Entries(cmp_, kCmpLevel);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, 13);
  EXPECT_EQ(e[0].current, 7);
  EXPECT_EQ(e[1].kind, 17);
  EXPECT_EQ(e[1].master ^ e[1].current, 1);
  EXPECT_EQ(e[2].kind, 22);
  EXPECT_EQ(e[2].current, 5);
}

// The aperture-size and level lists stop at their end but keep counting;
// the via list, full, fails the reading (it checks its room first).
TEST_F(CompareTest, FullListsStopWithoutWritingPastTheirEnd) {
  for (int i = 1; i <= 256; ++i) {
    for (size_t f : {16, 20, 24, 28, 64}) Put<int32_t>(kCmpApSize, Ap(i, f), Get<int32_t>(kCmpApSize, Ap(i, f)) + 7);
    Put<int16_t>(kCmpLevel, kLevRow + kLevRowBytes * i + 10, 900);
    Put<int32_t>(kCmpLevel, kLevRow + kLevRowBytes * i + 28, 900);
    Put<int32_t>(kCmpLevel, kLevRow + kLevRowBytes * i + 2, 900);
    for (size_t f : {12, 32}) Put<int16_t>(kCmpLevel, kLevRow + kLevRowBytes * i + f, 900);
    Put<uint32_t>(kCmpLevel, kLevRow + kLevRowBytes * i + 20, 0xFF);
    Put<uint32_t>(kCmpLevel, kLevRow + kLevRowBytes * i + 24, 7);
  }
  ASSERT_EQ(Read(cmp_), TpwReadResult::kOk);
  EXPECT_EQ(cmp_.List(kCmpApSize).Entries().size(), 1000u);
  EXPECT_EQ(cmp_.List(kCmpApSize).Found(), 256 * 5);
  EXPECT_FALSE(cmp_.List(kCmpApSize).Complete());
  EXPECT_EQ(cmp_.List(kCmpLevel).Entries().size(), 2000u);
  EXPECT_GT(cmp_.List(kCmpLevel).Found(), 2000);
  // The summary says which lists are incomplete.
  CompareSwitches all;
  all.fill(true);
  const auto summary = CompareSummaryLines(cmp_, all);
  const auto at = std::find(summary.begin(), summary.end(), "基準ｻｲｽﾞ表:ｴﾗｰ:1280");
  ASSERT_NE(at, summary.end());
  EXPECT_EQ(*(at + 1), "※基準ｻｲｽﾞ表の一覧は先頭の1000件までです");

  for (int v = 1; v <= 1023; ++v) Put<int32_t>(kCmpVia, kViaRow + kViaRowBytes * v + 14, 4242);
  EXPECT_EQ(Read(cmp_), TpwReadResult::kPageFailed);
  EXPECT_EQ(cmp_.List(kCmpVia).Entries().size(), 1000u);
}

// Counts and row numbers of a broken master page are bounded by its data.
TEST_F(CompareTest, CountsBeyondThePagesDataReadAsAbsentRows) {
  const TableBytes current = CurrentTablesOf(ctx_)[kCmpHole];
  std::string master(reinterpret_cast<const char*>(current.data), kHoleRow + kHoleRowBytes * 3 + 20);  // rows 0..2 and a bit
  Put<int16_t>(kCmpHole, kHoleRow + kHoleRowBytes * 5 + 14, 3);
  const int32_t huge = 0x7FFFFFF0;
  std::memcpy(master.data() + 4, &huge, 4);
  Put<int32_t>(kCmpHole, 4, huge);
  EXPECT_TRUE(cmp_.CompareHole({reinterpret_cast<const uint8_t*>(master.data()), master.size()}, CurrentTablesOf(ctx_)[kCmpHole]));
  // Row 5 exists only in the open design: it differs from an absent row.
  EXPECT_EQ(Entries(cmp_, kCmpHole), (std::vector<ParamDiff>{{5, 13, 0, 3, 0, 0}}));
  // A line page before any aperture-size page fails.
  ParamComparison fresh;
  EXPECT_FALSE(fresh.CompareLine(CurrentTablesOf(ctx_)[kCmpLine], CurrentTablesOf(ctx_)[kCmpLine]));
}

class CompareModelTest : public tolva::test::CompareDesignTest {
 protected:
  void SetUp() override {
    CompareDesignTest::SetUp();
    std::snprintf(path_.folder, sizeof path_.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(path_.file, sizeof path_.file, "board");
  }
  EnvPathFile path_{};
};

TEST_F(CompareModelTest, ButtonsFollowTheChoiceAndTheResult) {
  ParamCompareModel m(path_, ctx_, nullptr);
  EXPECT_EQ(m.CurrentPath(), plat::WindowsPath(tolva::test::TempDir()) + "board.tpw");
  EXPECT_FALSE(m.CompareEnabled());
  EXPECT_FALSE(m.ResultsEnabled());
  m.MasterChosen(Stored("master.tpw"));
  EXPECT_EQ(m.masterText, Native("master.tpw"));
  EXPECT_TRUE(m.CompareEnabled());
  EXPECT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  EXPECT_FALSE(m.ResultsEnabled());  // nothing differs
  EXPECT_EQ(m.ListLines().front(), "［比較結果］");
  // A difference in a switched-off table: its not-compared line, yet the buttons work.
  Put<int32_t>(kCmpHole, kHoleRow + kHoleRowBytes * 2 + 14, 3);
  EXPECT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  EXPECT_TRUE(m.ResultsEnabled());
  EXPECT_NE(std::find(m.ListLines().begin(), m.ListLines().end(), "ホール表:No Compare"), m.ListLines().end());
  m.MasterChosen(Stored("master.tpw"));
  EXPECT_FALSE(m.ResultsEnabled());
}

TEST_F(CompareModelTest, ComparingTwiceGivesTheSameListAndAFailedReadingKeepsIt) {
  ParamCompareModel m(path_, ctx_, nullptr);
  m.AllTables();
  m.MasterChosen(Stored("master.tpw"));
  Put<int32_t>(kCmpHole, kHoleRow + kHoleRowBytes * 2 + 14, 3);
  ASSERT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  m.ShowErrors();
  const std::vector<std::string> first = m.ListLines();
  ASSERT_EQ(m.Compare(), ParamCompareModel::CompareResult::kDone);
  m.ShowErrors();
  EXPECT_EQ(m.ListLines(), first);
  // A file cut by one byte: the box, and the list as it was.
  std::string cut = Bytes("master.tpw");
  Write("master.tpw", cut.substr(0, cut.size() - 1));
  MsgBoxScript::Expect("ファイルオープンエラー");
  EXPECT_EQ(m.Compare(), ParamCompareModel::CompareResult::kFailed);
  EXPECT_EQ(m.ListLines(), first);
  // Typed over: nothing to compare without a path.
  m.masterText.clear();
  EXPECT_EQ(m.Compare(), ParamCompareModel::CompareResult::kNothing);
}

}  // namespace
