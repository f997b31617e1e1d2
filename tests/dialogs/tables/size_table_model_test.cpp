/*
 * Tests the models behind the base-size table and its row editor directly, with no window. The
 * fixtures write rows into the design's shared working copy, a model is then opened on the same
 * context, and its effects are read back from that copy. Rows are mostly prepared before the model
 * is opened, because opening repairs bad values. Message boxes are scripted ahead of the call that
 * raises them, and the row editor reports edits and moves through a callback that the tests
 * record.
 */
#include "dialogs/tables/size_table_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/tables/size_row_model.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// A design whose line-family rows name no base size, so each test decides
// which tables refer to a size.
struct SizeTables : tables2_test::DesignTables {
  // Read by SetUp, so a derived fixture has to set it in its constructor, which runs before SetUp.
  int32_t sizeRows = 8;
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(sizeRows);
    TablesUp();
    // A copy begins with its row count, and its rows start at byte 12. Rows are 68 bytes in the
    // text-line table and 72 in the other two, with the size number at byte 4 of a row. The third
    // text-line row is thus at 12 + 136 = 148 and its size number at 152.
    for (void* copy : {DDM_OpenLineLineTable(ctx), DDM_OpenPlaneLineTable(ctx), DDM_OpenTextLineTable(ctx)}) {
      const int32_t count = *static_cast<int32_t*>(copy);
      // Comparing pointers works because opening a table again gives the same copy.
      const size_t bytes = copy == DDM_OpenTextLineTable(ctx) ? 68 : 72;
      for (int32_t i = 0; i < count; ++i) tables2_test::Put<int32_t>(static_cast<char*>(copy) + 12 + i * bytes, 4, 0);
    }
  }
  zev::SizeRows Rows() { return zev::SizeRowsOf(DDM_OpenAPSizeTable(ctx)); }
  // k counts from 1. The reference points into the copy the models edit, so a test sees their
  // changes through it.
  TszTblRec& Row(int k) { return *Rows().At(k); }
  // A flash row of the given class and shape, outer X and Y 1 mm.
  void Flash(int k, uint32_t cls, uint16_t shape, int16_t code) {
    TszTblRec& r = Row(k);
    zev::SetSizeUse(r, kTszUseFlash);
    zev::SetSizeClass(r, cls);
    r.shape = shape;
    r.outX = r.outY = 100000;
    r.dCode = code;
  }
};

TEST_F(SizeTables, OpeningRepairsOutOfRangeFieldsWithoutMarkingAChange) {
  // Both parts are out of range, and each is put back to 0, so the whole flags word becomes 0.
  Row(1).flags = 3 | (5u << 2);  // use 3, class 5
  Row(2).shape = 9;
  // Codes with a magnitude from 1 to 9 are not valid: -9 and 9 become 0, while -10 is the first
  // automatic code allowed and stays.
  Row(3).dCode = -9;
  Row(4).dCode = 9;
  Row(5).dCode = -10;
  Rows().head->dispNum = 50;
  zev::SizeTableModel model(ctx, 0);
  EXPECT_EQ(Row(1).flags, 0u);
  EXPECT_EQ(Row(2).shape, 0);
  EXPECT_EQ(Row(3).dCode, 0);
  EXPECT_EQ(Row(4).dCode, 0);
  EXPECT_EQ(Row(5).dCode, -10);
  // The stored count of 50 is cut down to the 8 rows there are.
  EXPECT_EQ(model.Shown(), 8);
  EXPECT_FALSE(model.State().Modified());
}

struct SizeTables256 : SizeTables {
  SizeTables256() { sizeRows = 256; }
};

TEST_F(SizeTables256, SerialAssignmentGivesFixedCodesTenUpInRowOrder) {
  // A negative code marks an automatic assignment; Serial overwrites it like any other, and row 7
  // ends up with 16.
  Row(7).dCode = -500;
  zev::SizeTableModel model(ctx, 0);
  EXPECT_TRUE(model.Assign(zev::DCodeAssign::Serial));
  // The codes run from 10 in row 1 to 265 in row 256. ASSERT stops at the first wrong row instead
  // of reporting them all.
  for (int k = 1; k <= 256; ++k) ASSERT_EQ(Row(k).dCode, k + 9) << k;
  EXPECT_TRUE(model.State().Modified());
}

TEST_F(SizeTables, AutomaticAssignmentTakesTheSmallestFreeCodeAndNegatesFixedOnes) {
  Row(1).dCode = 0;
  Row(2).dCode = 12;
  Row(3).dCode = -10;
  Rows().head->useNum = 3;
  zev::SizeTableModel model(ctx, 0);
  EXPECT_TRUE(model.Assign(zev::DCodeAssign::Automatic));
  EXPECT_EQ(Row(1).dCode, -11);  // 10 is taken by -10, 11 is free
  // A fixed code keeps its number and changes sign only, which makes it automatic.
  EXPECT_EQ(Row(2).dCode, -12);
  EXPECT_EQ(Row(3).dCode, -10);
  EXPECT_TRUE(model.State().Modified());
  EXPECT_TRUE(model.Assign(zev::DCodeAssign::Blank));
  EXPECT_EQ(Row(2).dCode, 0);
  // The return value tells whether a code changed; the second Blank finds nothing left to clear.
  EXPECT_FALSE(model.Assign(zev::DCodeAssign::Blank));
}

TEST_F(SizeTables, ListClearKeepsTheSlitWidthNumberAndPage) {
  Flash(2, kTszClassThermal, 6, 30);
  Row(2).inX = 50000;
  Row(2).slit = 10000;
  Row(2).pageNo = 77;
  Row(2).dbConvNo = 5;
  std::strcpy(Row(2).name, "PAD");
  zev::SizeTableModel model(ctx, 0);
  // Clearing a row that is already clear must not mark the table, or Cancel would ask about
  // nothing.
  EXPECT_FALSE(model.Clear({1}));  // already clear
  EXPECT_FALSE(model.State().Modified());
  EXPECT_TRUE(model.Clear({2}));
  const TszTblRec& r = Row(2);
  EXPECT_EQ(r.outX, 0);
  EXPECT_EQ(r.inX, 0);
  EXPECT_EQ(r.flags, 0u);
  EXPECT_EQ(r.shape, 0);
  EXPECT_EQ(r.dCode, 0);
  EXPECT_EQ(r.dbConvNo, 0);
  EXPECT_EQ(r.name[0], 0);
  // The slit survives a clear from the list, whereas the row editor's own Clear sets it to 0. The
  // row number and page number stay because they identify the row.
  EXPECT_EQ(r.slit, 10000);
  EXPECT_EQ(r.number, 2);
  EXPECT_EQ(r.pageNo, 77u);
  EXPECT_TRUE(model.State().Modified());
}

TEST_F(SizeTables, ListCellsShowEachColumnAsTheListDoes) {
  Flash(3, kTszClassThermal, 7, -12);
  Row(3).outY = 0;
  // Stored lengths are shown in millimetres with three decimals: 29000 / 100000 gives 0.290 and
  // the slit of 100 gives 0.001. Zero lengths are shown as empty cells.
  Row(3).inX = 29000;
  Row(3).slit = 100;
  Row(3).dbConvNo = 44;
  std::strcpy(Row(3).name, "T1");
  TszTblRec& fixed = Row(4);
  // A positive code is shown as its number, while the -12 of row 3 is shown as the word for
  // automatic.
  fixed.dCode = 25;
  zev::SizeTableModel model(ctx, 0);
  const struct {
    int row, column;
    const char* text;
  } cases[] = {
      {3, zev::kSizeColNumber, "3"},    {3, zev::kSizeColOutX, "1.000"},   {3, zev::kSizeColOutY, ""},
      {3, zev::kSizeColInX, "0.290"},   {3, zev::kSizeColSlit, "0.001"},   {3, zev::kSizeColShape, "角ｻｰﾏﾙ45"},
      {3, zev::kSizeColUse, "ﾌﾗｯｼｭ"}, {3, zev::kSizeColClass, "ｻｰﾏﾙ"},   {3, zev::kSizeColDCode, "自動"},
      {3, zev::kSizeColDb, "44"},       {3, zev::kSizeColShapeCode, ""},   {3, zev::kSizeColName, "T1"},
      {4, zev::kSizeColDCode, "25"},    {4, zev::kSizeColClass, ""},       {4, zev::kSizeColUse, "ﾗｲﾝ"},
      {4, zev::kSizeColShape, "円"},    {4, zev::kSizeColDb, ""},          {4, zev::kSizeColMarks, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(model.Cell(c.row, c.column), c.text) << c.row << "/" << c.column;
}

TEST_F(SizeTables, UsageMarksNameTheTablesThatReferToASizeThroughTheirCopies) {
  EXPECT_EQ(zev::SizeUsageMarks(ctx, 5), "");
  // The third text-line row now names size 5. It is set before the line table, yet the marks read
  // LT: their order is fixed and does not follow the order of the references.
  tables2_test::Put<int32_t>(static_cast<char*>(DDM_OpenTextLineTable(ctx)) + 12 + 68 * 2, 4, 5);
  tables2_test::Put<int32_t>(static_cast<char*>(DDM_OpenLineLineTable(ctx)) + 12, 4, 5);
  EXPECT_EQ(zev::SizeUsageMarks(ctx, 5), "LT");
  tables2_test::Put<int32_t>(static_cast<char*>(DDM_OpenPlaneLineTable(ctx)) + 12 + 72 * 7, 4, 5);
  EXPECT_EQ(zev::SizeUsageMarks(ctx, 5), "LPT");
  EXPECT_EQ(zev::SizeUsageMarks(ctx, 6), "");
}

TEST_F(SizeTables, RowTestsForLinesAndFlashes) {
  TszTblRec r{};
  // Outer Y is still 0 here. That passes for a line, just as an outer Y equal to outer X does.
  r.outX = 100;
  EXPECT_TRUE(zev::IsLineSizeRow(r));
  r.outY = 100;
  EXPECT_TRUE(zev::IsLineSizeRow(r));
  // Each case changes one thing in a fresh copy of r, a plain line size with both outer sizes 100.
  // Unequal outer sizes, an inner size or shape 2 rule a line out, shape 1 does not, and a row of
  // shared use passes both tests.
  const struct {
    void (*change)(TszTblRec&);
    bool line, flash;
  } cases[] = {
      {[](TszTblRec& x) { x.outY = 200; }, false, false},
      {[](TszTblRec& x) { x.inX = 10; }, false, false},
      {[](TszTblRec& x) { x.inY = 10; }, false, false},
      {[](TszTblRec& x) { x.shape = 2; }, false, false},
      {[](TszTblRec& x) { x.shape = 1; }, true, false},
      {[](TszTblRec& x) { zev::SetSizeUse(x, kTszUseFlash); }, false, true},
      {[](TszTblRec& x) { zev::SetSizeUse(x, kTszUseBoth); }, true, true},
  };
  for (const auto& c : cases) {
    TszTblRec x = r;
    c.change(x);
    EXPECT_EQ(zev::IsLineSizeRow(x), c.line);
    EXPECT_EQ(zev::IsFlashSizeRow(x), c.flash);
  }
}

// ---- row editor ------------------------------------------------------------------

struct SizeRowEditor : SizeTables {
  // The editor's calls to its owner as row and flag: flag 0 after an edit, flag 1 after a move to
  // another row.
  std::vector<std::pair<int, int>> told;
  zev::SizeRowModel Open(int row) {
    return zev::SizeRowModel(ctx, row, [this](int r, int flag) { told.emplace_back(r, flag); });
  }
};

TEST_F(SizeRowEditor, SameFixedCodeWithEqualSizesPassesAndAThermalOneFails) {
  Flash(1, kTszClassLand, 0, 20);
  Flash(2, kTszClassLand, 0, 20);
  auto editor = Open(1);
  EXPECT_TRUE(editor.Validate(true, true));
  EXPECT_TRUE(editor.Close());

  // Row 2 differs from row 1 in class alone, so the thermal message is the one that comes up.
  Flash(2, kTszClassThermal, 0, 20);
  MsgBoxScript::Expect("同一Ｄコードでサーマルが指定されています。");
  EXPECT_FALSE(editor.Close());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ZevDlg");

  // Row 2 is still a thermal, but the difference in shape is now reported instead. Changing the
  // size next brings up the size message, so sizes are compared first, then shapes, then the
  // thermal class.
  Row(2).shape = 1;
  MsgBoxScript::Expect("同一Ｄコードで形状が異なっています。");
  // Moving validates the current row first, and a refusal leaves the editor where it was.
  EXPECT_FALSE(editor.MoveTo(3));  // stays on the invalid row
  EXPECT_EQ(editor.Row(), 1);
  Row(2).outX = 1;
  MsgBoxScript::Expect("同一Ｄコードでサイズが異なっています。");
  EXPECT_FALSE(editor.Validate(true, true));
}

TEST_F(SizeRowEditor, ChoosingLandAfterThermalTurnsTheThermalShapeIntoItsPlainForm) {
  Flash(1, kTszClassThermal, 7, 0);  // "角ｻｰﾏﾙ 45"
  auto editor = Open(1);
  EXPECT_TRUE(editor.Enables().shape[7]);
  editor.SetClass(kTszClassLand);
  // Thermal shape 7 becomes plain shape 1, since a land may not keep a thermal shape.
  EXPECT_EQ(Row(1).shape, 1);  // "角"
  EXPECT_FALSE(editor.Enables().shape[4]);
  EXPECT_TRUE(editor.Modified());
  EXPECT_EQ(told.back(), std::make_pair(1, 0));
  editor.SetClass(kTszClassThermal);
  EXPECT_TRUE(editor.Enables().shape[6]);
}

TEST_F(SizeRowEditor, InnerXWaitsForOuterXAndTheSlitStaysWithinInnerXPlusAThousandth) {
  Flash(1, kTszClassThermal, 4, 0);
  Row(1).outX = 0;
  auto editor = Open(1);
  MsgBoxScript::Expect("先に外形Xを入力してください");
  EXPECT_FALSE(editor.AskRange(zev::SizeField::InnerX));
  // Unlike inner X this refuses without a message, and none is scripted for it.
  EXPECT_FALSE(editor.AskRange(zev::SizeField::Slit));  // no outer and no inner X yet

  editor.SetSize(zev::SizeField::OuterX, 2.0);
  editor.SetSize(zev::SizeField::InnerX, 0.29);
  // 0.29 * 100000 comes out just below 29000 in floating point, and truncation makes it 28999.
  // Rounding here would give another value than the one expected.
  EXPECT_EQ(Row(1).inX, 28999);  // typed millimetres are truncated, as stored designs were
  const auto slit = editor.AskRange(zev::SizeField::Slit);
  ASSERT_TRUE(slit);
  // The upper limit is the inner X as stored, 0.28999, plus 0.001, which makes 0.29099.
  EXPECT_DOUBLE_EQ(slit->max, 0.28999 + 0.001);
  const auto inner = editor.AskRange(zev::SizeField::InnerX);
  ASSERT_TRUE(inner);
  EXPECT_DOUBLE_EQ(inner->max, 2.0);
  const auto outer = editor.AskRange(zev::SizeField::OuterX);
  // The limits work both ways: outer X may not go below inner X, just as inner X may not exceed
  // outer X.
  EXPECT_DOUBLE_EQ(outer->min, 0.28999);

  editor.SetShape(5);  // square thermal: no slit
  EXPECT_FALSE(editor.AskRange(zev::SizeField::Slit));
  Row(1).outY = 0;
  MsgBoxScript::Expect("先に外形Yを入力してください");
  EXPECT_FALSE(editor.AskRange(zev::SizeField::InnerY));
}

TEST_F(SizeRowEditor, RowClearAlsoClearsTheSlit) {
  Flash(1, kTszClassThermal, 4, 30);
  Row(1).inX = 50000;
  Row(1).slit = 10000;
  auto editor = Open(1);
  editor.Clear();
  EXPECT_EQ(Row(1).slit, 0);
  EXPECT_EQ(Row(1).outX, 0);
  EXPECT_EQ(Row(1).dCode, 0);
  EXPECT_EQ(Row(1).number, 1);
  EXPECT_EQ(told.back(), std::make_pair(1, 0));
}

TEST_F(SizeRowEditor, ASizeAViaUsesTurnsFromLineToSharedAndLineIsDisabled) {
  // A via row naming size 3 on via layer 1.
  void* vias = DDM_OpenViaTable(ctx);
  ASSERT_NE(vias, nullptr);
  // Via rows start at byte 12 of their copy, after the header, as in the line tables.
  auto* via = reinterpret_cast<QNViaTblRec*>(static_cast<char*>(vias) + 12);
  via->apt[1] = 3;
  Row(3).outX = 100000;
  auto editor = Open(3);
  EXPECT_EQ(editor.Marks(), "V");
  // Opening the editor turns a line size named by a via into a shared one. This happens without a
  // call to the owner and without marking a change.
  EXPECT_EQ(zev::SizeUse(Row(3)), kTszUseBoth);
  EXPECT_FALSE(editor.Enables().useLine);
  EXPECT_TRUE(editor.Enables().useFlash);
  EXPECT_FALSE(editor.Modified());  // forced by the via, not the user's change
  EXPECT_TRUE(told.empty());
}

TEST_F(SizeRowEditor, UseLineBlanksTheClassAndFlashGivesLand) {
  Flash(1, kTszClassClear, 3, 0);
  auto editor = Open(1);
  editor.SetUse(kTszUseLine);
  EXPECT_EQ(Row(1).shape, 0);
  EXPECT_EQ(zev::SizeClass(Row(1)), kTszClassNone);
  // A line has a single width, so outer Y is closed to it, and of the classes only the blank one
  // can be chosen.
  EXPECT_FALSE(editor.Enables().outerY);
  EXPECT_TRUE(editor.Enables().cls[0]);
  EXPECT_FALSE(editor.Enables().cls[1]);
  editor.SetUse(kTszUseFlash);
  // The class that Line had blanked does not come back as clear: a flash starts as a land, and
  // blank is closed to it.
  EXPECT_EQ(zev::SizeClass(Row(1)), kTszClassLand);
  EXPECT_FALSE(editor.Enables().cls[0]);
  EXPECT_TRUE(editor.Enables().innerX);
}

TEST_F(SizeRowEditor, DCodeModesFollowTheSmallestFreeCodeAndTheShownNumber) {
  Row(2).dCode = 10;
  auto editor = Open(1);
  EXPECT_EQ(editor.Mode(), zev::DCodeMode::Blank);
  editor.SetDCodeMode(zev::DCodeMode::Fixed);
  // 10 is taken by row 2, so the smallest free code is 11.
  EXPECT_EQ(Row(1).dCode, 11);
  EXPECT_TRUE(editor.Enables().dCode);
  editor.SetDCode(40);
  editor.SetDCodeMode(zev::DCodeMode::Automatic);
  // Switching between fixed and automatic keeps the number shown and turns its sign only: 40, -40,
  // then 40 again.
  EXPECT_EQ(Row(1).dCode, -40);
  EXPECT_FALSE(editor.Enables().dCode);
  editor.SetDCodeMode(zev::DCodeMode::Fixed);
  EXPECT_EQ(Row(1).dCode, 40);
  editor.SetDCodeMode(zev::DCodeMode::Blank);
  EXPECT_EQ(Row(1).dCode, 0);
  editor.SetDCodeMode(zev::DCodeMode::Automatic);
  // Blank has forgotten the 40, so automatic starts from the smallest free code again, 11, stored
  // negative.
  EXPECT_EQ(Row(1).dCode, -11);
}

TEST_F(SizeRowEditor, MovingTellsTheOwnerWithFlagOneAndStopsAtTheEnds) {
  auto editor = Open(1);
  EXPECT_FALSE(editor.MoveTo(0));  // clamped to 1: stays
  // 99 is cut to the last row, 8. This is the one move that reaches the owner; the attempt to go
  // to row 0 changed nothing and was not reported.
  EXPECT_TRUE(editor.MoveTo(99));
  EXPECT_EQ(editor.Row(), 8);
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{8, 1}}));
  EXPECT_FALSE(editor.Modified());
}

TEST_F(SizeRowEditor, ClosingOnAnUndrawableThermalTurnsTheThermalDisplayOff) {
  Flash(1, kTszClassThermal, 4, 0);
  // The inner X of 200000 is larger than the outer X of 100000 that Flash set.
  Row(1).inX = 200000;  // not below the outer X: cannot be drawn as a thermal
  WIN_SetThermalDispMode1(ctx, 1);
  auto editor = Open(1);
  MsgBoxScript::Expect("サーマル形状を表示することができません。\n基準サイズ表を確認して下さい。");
  // The warning does not stop the editor from closing. It turns the thermal display off, which the
  // test switched on beforehand so that the change can be seen.
  EXPECT_TRUE(editor.Close());
  EXPECT_EQ(WIN_GetThermalDispMode1(ctx), 0);
}

}  // namespace
