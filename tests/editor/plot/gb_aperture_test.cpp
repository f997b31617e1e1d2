// The D-code check, the automatic assignment and the use counts of the
// Gerber output.
#include "editor/plot/gb_aperture.h"

#include <gtest/gtest.h>

#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::Apertures;
using gb_test::Circle;
using gb_test::GbFixture;

// Runs the D-code check on small hand-made aperture tables and reads the result from the rows, the
// summary file and the message box. A check returns 1 when the output may go on and 0 when it must
// stop. A row asks for an automatic code with -1 and, once served, holds the new code negated,
// while a row sharing a user's code holds it positive. Table swaps in a new table and is called
// before each check; rows are addressed by their number, from 1. Counting of uses and copying of
// the design's table are tested at the end.
struct GbDcodes : GbFixture {
  void SetUp() override {
    GbFixture::SetUp();
    SummaryAt("B1.gbs");
  }
  void Table(std::initializer_list<GbApertureRow> rows) {
    // The fixture's parameter block holds the table, so the old one is freed before its pointer is
    // overwritten.
    MemFree(nullptr, p.apertureTbl, nullptr);
    p.apertureTbl = Apertures(rows);
  }
  int16_t Dcode(int row) { return p.apertureTbl->rows[row].dcode; }
};

TEST_F(GbDcodes, DifferentSizesUnderOneUserCodeAreOneWarning) {
  Table({Circle(1, 12, 20000, 0), Circle(2, 12, 20000, 1)});
  // A clash of user codes is only a warning: the return is 1 and both rows keep code 12.
  EXPECT_EQ(GbDcodeCheck(run, nullptr, &p), 1);
  EXPECT_EQ(Utf8(Summary()),
            "ﾜｰﾆﾝｸﾞ:基準ｻｲｽﾞ表のDｺｰﾄﾞ[12]に[2]種類の異なるｻｲｽﾞまたは形状が設定されています\r\n");
  EXPECT_EQ(Dcode(1), 12);
  EXPECT_EQ(Dcode(2), 12);
}

TEST_F(GbDcodes, AZeroOuterYEqualsItsX) {
  // The first row leaves its outer Y at 0, which counts as 20000 here. The two are then the same
  // shape, and no summary file is even created.
  GbApertureRow squareY = Circle(2, 12, 20000);
  squareY.outY = 20000;
  Table({Circle(1, 12, 20000), squareY});
  EXPECT_EQ(GbDcodeCheck(run, nullptr, &p), 1);
  EXPECT_FALSE(gb_test::Exists(Native("B1.gbs")));
}

TEST_F(GbDcodes, AutomaticCodesTakeFreeNumbersOrAnEqualRowsCode) {
  // User codes 10 and 11; three automatic rows, the last like D10's row.
  Table({Circle(1, 10, 10000), Circle(2, 11, 20000), Circle(3, -1, 30000), Circle(4, -1, 40000),
         Circle(5, -1, 10000)});
  // The search starts at 1, but numbers below 10 are passed over and 10 and 11 are taken, so row 3
  // gets 12 and row 4 gets 13. Row 5 has row 1's size and shares its code 10.
  p.cur.autoDcode = 1;
  EXPECT_EQ(GbDcodeCheck(run, nullptr, &p), 1);
  EXPECT_EQ(Dcode(3), -12);
  EXPECT_EQ(Dcode(4), -13);
  EXPECT_EQ(Dcode(5), 10);
  EXPECT_EQ(Utf8(Summary()),
            "Ｄコード割り当て一覧（基準サイズ表個数  5 個）\r\n"
            "[基準サイズ表Ｎｏ,ＤコードＮｏ]\r\n"
            "[1,10][2,11][3,12][4,13][5,10]\r\n\r\n");
}

TEST_F(GbDcodes, TheAssignmentListHasSevenPairsALine) {
  Table({Circle(1, -1, 1), Circle(2, -1, 2), Circle(3, -1, 3), Circle(4, -1, 4), Circle(5, -1, 5),
         Circle(6, -1, 6), Circle(7, -1, 7), Circle(8, -1, 8), Circle(9, 0, 9)});
  // Eight rows get 20 to 27, which fills one line of seven and starts a second. Row 9 has code 0
  // and does not appear in the list.
  p.cur.autoDcode = 20;
  EXPECT_EQ(GbDcodeCheck(run, nullptr, &p), 1);
  EXPECT_NE(Utf8(Summary()).find("[1,20][2,21][3,22][4,23][5,24][6,25][7,26]\r\n[8,27]\r\n\r\n"), std::string::npos);
}

TEST_F(GbDcodes, RunningPastTheLastCodeStopsTheRun) {
  Table({Circle(1, 9999, 10000), Circle(2, -1, 20000), Circle(3, -1, 30000), Circle(4, -1, 40000)});
  // Row 2 takes 9998. Row 3 finds 9999 used by row 1 and nothing above it, so the check returns 0;
  // row 2 keeps the code it was given.
  p.cur.autoDcode = 9998;
  EXPECT_EQ(GbDcodeCheck(run, nullptr, &p), 0);
  EXPECT_EQ(Dcode(2), -9998);
  EXPECT_EQ(Utf8(Summary()), "自動設定するＤコードが最大値を超えたので処理中止します。\r\n");
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].text, "自動設定するＤコードが最大値を超えたので処理中止します");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "警告 ****** 異常終了!! ******");
}

TEST_F(GbDcodes, WithoutAutomaticCodesTheMarkedRowsStayNegative) {
  Table({Circle(1, -1, 10000), Circle(2, 10, 10000)});
  // Automatic assignment was not switched on, so row 1 is not even matched with row 2, which has
  // the same size.
  EXPECT_EQ(GbDcodeCheck(run, nullptr, &p), 1);
  EXPECT_EQ(Dcode(1), -1);
  EXPECT_EQ(GbApt_GetDcode(2, p.apertureTbl), 10);
  // A number not in the table gives code 0.
  EXPECT_EQ(GbApt_GetDcode(77, p.apertureTbl), 0);
}

TEST_F(GbDcodes, UsesAreCountedPerCodeRowAndKeyAndGrowWithTheFile) {
  GbDcodeUse use;
  EXPECT_EQ(GbDcodeUse_Add(&use, 10, 1, 1, 0), 1);
  EXPECT_EQ(GbDcodeUse_Add(&use, 10, 1, 1, 0), 2);
  EXPECT_EQ(GbDcodeUse_Add(&use, 10, 1, 9, 1), 1);
  // The index of the last row in use, not a count: two distinct uses give 1.
  EXPECT_EQ(use.last, 1);
  EXPECT_EQ(use.rows[0].holeKinds, 2);
  EXPECT_EQ(use.rows[1].holeKinds, 0x40);
  // More distinct uses than the old fixed table held are all kept.
  for (int i = 0; i < 20100; ++i)
    GbDcodeUse_Add(&use, static_cast<int16_t>(10 + i % 9000), i, 0, static_cast<int16_t>(i / 9000));
  // The row argument i differs on each pass, so each call adds a row: index 1 grows by 20100.
  EXPECT_EQ(use.last, 1 + 20100);
}

// The work table copies the design's base-size rows by place.
struct GbApertureCopy : tables2_test::DesignTables {};

TEST_F(GbApertureCopy, RowsAreCopiedWithTheirSizesAndCodes) {
  MakeApertures(3);
  SetAperture(2, 20000, 0, 1, 1);
  // Code and slit width are put at their raw offsets in the design's row, 12 and 64, before the
  // tables are brought up and copied.
  tables2_test::Put<int16_t>(Aperture(2), 12, -1);
  tables2_test::Put<int32_t>(Aperture(2), 64, 500);
  TablesUp();
  GbApertureTbl* t = GbApertureTblNew(ctx);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->count, 3);
  EXPECT_EQ(t->rows[2].number, 2);
  EXPECT_EQ(t->rows[2].outX, 20000);
  EXPECT_EQ(t->rows[2].shape, 1);
  EXPECT_EQ(t->rows[2].flags, 1u);
  EXPECT_EQ(t->rows[2].dcode, -1);
  EXPECT_EQ(t->rows[2].slit, 500);
  // The copy belongs to the caller.
  MemFree(nullptr, t, nullptr);
}

}  // namespace
