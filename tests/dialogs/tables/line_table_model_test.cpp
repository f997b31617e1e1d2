/*
 * Exercises the line, plane and text line-table editors through their models, without dialogs, on
 * a test design. A row editor or a table model changes the context's open copy of a table, and the
 * tests read the result back through a fresh row view of that copy. Callbacks record what an
 * editor tells its owner, which separates a row notice from a repaint request. Opening a table
 * model also repairs the copy, so tests that need odd values put them in first and construct the
 * model afterwards.
 */
#include "dialogs/tables/line_table_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/tables/size_row_model.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::LineKind;

// Rows and RowEditor reach the same table copy, so an edit made through one is visible through the
// other without any write to the design. The editors' callbacks capture this fixture, and told and
// repaints accumulate over the whole test, across row moves.
struct LineEditors : select_test::SelectDesign {
  zev::SizeRows Sizes() { return zev::SizeRowsOf(DDM_OpenAPSizeTable(ctx)); }
  zev::LineRows Rows(LineKind kind) {
    void* copy = kind == LineKind::Line    ? DDM_OpenLineLineTable(ctx)
                 : kind == LineKind::Plane ? DDM_OpenPlaneLineTable(ctx)
                                           : DDM_OpenTextLineTable(ctx);
    return zev::LineRows(kind, copy);
  }
  std::vector<std::pair<int, int>> told;
  int repaints = 0;
  zev::LineRowModel RowEditor(LineKind kind, int row) {
    return zev::LineRowModel(
        ctx, kind, row, [this](int r, int f) { told.emplace_back(r, f); }, [this] { ++repaints; });
  }
};

TEST_F(LineEditors, ALineNumberASignalUsesCannotBecomeDashedUntilTheEditorMovesOn) {
  AddRats(5, 1, 7, {0, 0}, {1000, 0});
  auto editor = RowEditor(LineKind::Line, 7);
  EXPECT_TRUE(editor.InUse());
  // The request is dropped silently: row 7 keeps kind bits 0 and no notice is sent, which is why
  // told below holds entries for row 8 alone.
  editor.SetKindBits(2);
  EXPECT_EQ(zev::LineKindBits(Rows(LineKind::Line).Type(7)), 0u);
  EXPECT_FALSE(editor.DashEditable());

  EXPECT_TRUE(editor.MoveTo(8));
  EXPECT_FALSE(editor.InUse());
  editor.SetKindBits(2);
  EXPECT_TRUE(editor.DashEditable());
  // Lengths are stored as 100000 units to 1.0, so 0.5 becomes 50000. The dash is settable here
  // because row 8 has just been given kind 2.
  editor.SetDash(0, 0.5);
  EXPECT_EQ(Rows(LineKind::Line).Dash(8, 0), 50000);
  EXPECT_EQ(repaints, 1);  // a dash change asks for a repaint, not a row notice
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{8, 1}, {8, 0}}));

  // Use is judged for the row being entered, so going back to row 7 brings the restriction back.
  EXPECT_TRUE(editor.MoveTo(7));
  EXPECT_TRUE(editor.InUse());
}

TEST_F(LineEditors, OnlyLineSizesAreOfferedAndANestedEditMakesOneQualifyAndReachesTheDesign) {
  zev::SizeRows sizes = Sizes();
  sizes.At(2)->outX = 20000;
  sizes.At(3)->outX = 30000;
  sizes.At(3)->inX = 1000;  // a hollow size: not for lines
  zev::SetSizeUse(*sizes.At(4), kTszUseFlash);
  sizes.At(5)->outX = 10000;
  sizes.At(5)->outY = 20000;
  auto editor = RowEditor(LineKind::Line, 1);
  auto list = editor.SizeList();
  EXPECT_NE(std::find(list.begin(), list.end(), 2), list.end());
  // Each is left out for its own reason: 3 has an inner size, 4 is set to flash use, and 5 is
  // 10000 wide but 20000 high.
  for (int n : {3, 4, 5}) EXPECT_EQ(std::find(list.begin(), list.end(), n), list.end()) << n;

  {
    // The nested editor's notices are passed on to the line editor, and its result is handed over
    // after Close. With the inner size at 0, number 3 is solid and must enter a newly fetched
    // list; the list taken earlier is not updated.
    zev::SizeRowModel nested(ctx, 3, [&](int, int flag) { editor.SizeRowChanged(flag); });
    nested.SetSize(zev::SizeField::InnerX, 0);
    EXPECT_TRUE(nested.Close());
    editor.NestedSizeClosed(nested.Modified() ? 1 : 0);
  }
  list = editor.SizeList();
  EXPECT_NE(std::find(list.begin(), list.end(), 3), list.end());
  EXPECT_EQ(TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3)->inX, 0);  // written at once
  EXPECT_EQ(repaints, 1);

  // The expected box is scripted before the call that raises it. Size 0 means no base size and is
  // refused, while 3 is accepted only because the nested edit made it qualify.
  MsgBoxScript::Expect("基準サイズの指定がありません");
  EXPECT_FALSE(editor.Take(0));
  EXPECT_TRUE(editor.Take(3));
  EXPECT_EQ(Rows(LineKind::Line).Base(1), 3);
}

TEST_F(LineEditors, ColourItemsAreColourMinusThreeWithItemZeroForNone) {
  auto editor = RowEditor(LineKind::Plane, 2);
  // Item 1 stores 1 + 3 = 4, the lowest real colour. Item 0 is the exception and stores 0, not 3.
  editor.SetColourItem(1);
  EXPECT_EQ(Rows(LineKind::Plane).Colour(2), 4);
  EXPECT_EQ(zev::LBColorToItem(4, 0), 1);
  editor.SetColourItem(0);
  EXPECT_EQ(Rows(LineKind::Plane).Colour(2), 0);
  EXPECT_TRUE(editor.Modified());
}

TEST_F(LineEditors, OneSelectedRowBecomesTheActiveNumberTwoChangeNothing) {
  zev::LineTableModel model(ctx, 0, LineKind::Line);
  EXPECT_FALSE(model.SelectionChanged({3, 5}));
  EXPECT_FALSE(model.State().Modified());
  EXPECT_TRUE(model.SelectionChanged({5}));
  EXPECT_EQ(model.Rows().Active(), 5);
  EXPECT_TRUE(model.State().Modified());
  // Selecting the row that is already active reports no change.
  EXPECT_FALSE(model.SelectionChanged({5}));
}

TEST_F(LineEditors, BatchDisplayChangeDoesNotMarkTheTable) {
  zev::LineTableModel model(ctx, 0, LineKind::Line);
  model.BatchMode({1, 2, 3}, 3);
  EXPECT_EQ(model.Rows().Mode(2), 3);
  EXPECT_EQ(model.Cells(2)[5], "輪郭");
  EXPECT_FALSE(model.State().Modified());
}

TEST_F(LineEditors, DisplayCountStaysWithinTheRowsAndMarksWhenItChanges) {
  zev::LineRows rows = Rows(LineKind::Text);
  // Set before the model opens, so that 12 is a real change from 10.
  rows.SetShown(10);
  zev::LineTableModel model(ctx, 0, LineKind::Text);
  EXPECT_TRUE(model.SetShown(12));
  EXPECT_EQ(model.Rows().Shown(), 12);
  EXPECT_TRUE(model.State().Modified());
  EXPECT_FALSE(model.SetShown(model.Rows().Count() + 1));
  // The bound is exclusive: with 12 rows shown, 12 is refused and 11 is the highest value
  // accepted.
  EXPECT_FALSE(model.ChooseActive(12));  // past the display count
  EXPECT_TRUE(model.ChooseActive(11));
}

// The cases sit on the edges of each rule. Colours 3 and 100 fall back to 0 while 4 and 99 stay.
// Mode 4 is kept for planes but reset for lines and text. Kind 2 is kept for lines but cleared for
// planes and text, and clearing it leaves the other type bits alone: text type 2 | 4 becomes 4.
TEST_F(LineEditors, OpeningRepairsEachKindByItsOwnRules) {
  struct Case {
    LineKind kind;
    uint16_t colour, mode;
    uint32_t type;
    uint16_t colourAfter, modeAfter;
    uint32_t typeAfter;
  } cases[] = {
      {LineKind::Line, 3, 4, 3, 0, 0, 0},          {LineKind::Line, 100, 3, 2, 0, 3, 2},
      {LineKind::Line, 99, 0, 1 | 32, 99, 0, 1 | 32}, {LineKind::Plane, 4, 4, 2, 4, 4, 0},
      {LineKind::Plane, 4, 5, 1, 4, 0, 1},         {LineKind::Text, 50, 4, 2 | 4, 50, 0, 4},
  };
  for (const Case& c : cases) {
    zev::LineRows rows = Rows(c.kind);
    rows.SetColour(3, c.colour);
    rows.SetMode(3, c.mode);
    rows.SetType(3, c.type);
    // Both counts are pushed past the table's end, and opening must pull each back to the row
    // count. The repairs do not mark the table as modified.
    rows.SetShown(rows.Count() + 5);
    rows.SetActive(rows.Count() + 9);
    zev::LineTableModel model(ctx, 0, c.kind);
    EXPECT_EQ(rows.Colour(3), c.colourAfter);
    EXPECT_EQ(rows.Mode(3), c.modeAfter);
    EXPECT_EQ(rows.Type(3), c.typeAfter);
    EXPECT_EQ(rows.Shown(), rows.Count());
    EXPECT_EQ(rows.Active(), rows.Count());
    EXPECT_FALSE(model.State().Modified());
  }
}

TEST_F(LineEditors, CellsOfTheThreeLists) {
  zev::SizeRows sizes = Sizes();
  sizes.At(6)->outX = 25000;
  sizes.At(6)->shape = 1;
  // All three tables get the same row 2, so differences between the expected lists come from the
  // kind alone. The plane list, for instance, shows no mode text although mode 1 is stored.
  for (LineKind kind : {LineKind::Line, LineKind::Plane, LineKind::Text}) {
    zev::LineRows rows = Rows(kind);
    rows.SetBase(2, 6);
    rows.SetColour(2, 0);
    rows.SetType(2, 2 | zev::kLineTypeDrc | zev::kLineTypePriority);
    rows.SetMode(2, 1);
    rows.SetName(2, "ABCDEFGHIJKLMNOPQRS");  // kept to 15 bytes
    rows.SetWidthScale(2, 150000);
    rows.SetGap(2, 3);
  }
  using V = std::vector<std::string>;
  const struct {
    LineKind kind;
    V cells;
  } cases[] = {
      {LineKind::Line, V{"2", "6", "0.250", "□", "---", "ベタ", "ON", "破線", "ON", "ABCDEFGHIJKLMNO"}},
      {LineKind::Plane, V{"2", "6", "0.250", "□", "---", "", "", "", "ON", "ABCDEFGHIJKLMNO"}},
      {LineKind::Text, V{"2", "6", "0.250", "□", "---", "1.500", "3", "ベタ", "", "", "ON", "ABCDEFGHIJKLMNO"}},
  };
  for (const auto& c : cases) {
    zev::LineTableModel model(ctx, 0, c.kind);
    EXPECT_EQ(model.Cells(2), c.cells);
    // The column layout and the cell texts are produced separately; a column added to one but not
    // the other would shift texts under wrong headings.
    EXPECT_EQ(zev::LBColumnCount(model.Info().columns), static_cast<int>(c.cells.size()));
  }
  zev::LineRows rows = Rows(LineKind::Line);
  rows.SetBase(3, 0);
  rows.SetColour(3, 12);
  rows.SetType(3, 0);
  zev::LineTableModel model(ctx, 0, LineKind::Line);
  // Base 0 blanks the three size cells (number, width and shape) rather than printing zeros.
  EXPECT_EQ(model.Cells(3), (V{"3", "", "", "", "12", "---", "OFF", "ポジ", "---", ""}));
}

TEST_F(LineEditors, ListClearAndInitialiseMarkOnlyWhenARowChanged) {
  zev::LineTableModel model(ctx, 0, LineKind::Text);
  EXPECT_TRUE(model.Clear({2}));
  EXPECT_EQ(model.Rows().Base(2), 0);
  EXPECT_EQ(model.Rows().WidthScale(2), 0);
  // The second model opens the same copy, where row 2 is already clear, so clearing it again must
  // neither report a change nor mark the table.
  zev::LineTableModel again(ctx, 0, LineKind::Text);
  EXPECT_FALSE(again.Clear({2}));
  EXPECT_FALSE(again.State().Modified());
  EXPECT_TRUE(again.Initialise());
  EXPECT_EQ(again.Rows().Base(2), 2);
  // Initialising gives each row checked here its own number as base size, capped at the number of
  // sizes: with more rows than sizes, the last row gets the last size.
  EXPECT_EQ(again.Rows().Base(again.Rows().Count()), std::min(again.Rows().Count(), Sizes().Count()));
}

TEST_F(LineEditors, TextRowEditorTakesScaleGapAndHeightInTheirRanges) {
  auto editor = RowEditor(LineKind::Text, 1);
  editor.SetWidthScale(0.05);  // below 0.1: refused
  // 0.05 would have been stored as 5000, so any other value shows that it was refused.
  EXPECT_NE(Rows(LineKind::Text).WidthScale(1), 5000);
  editor.SetWidthScale(1.25);
  EXPECT_EQ(Rows(LineKind::Text).WidthScale(1), 125000);
  editor.SetGap(33);
  editor.SetGap(7);
  EXPECT_EQ(Rows(LineKind::Text).Gap(1), 7);
  editor.SetTextHeight(1.5);
  EXPECT_EQ(Rows(LineKind::Text).TextHeight(1), 150000);
  EXPECT_EQ(told.back(), std::make_pair(1, 1));  // the height tells with flag 1
}

TEST_F(LineEditors, TheDisplayModeTellsTheListButLeavesTheRowEditorsResult) {
  auto editor = RowEditor(LineKind::Line, 4);
  editor.SetMode(2);
  EXPECT_EQ(Rows(LineKind::Line).Mode(4), 2);
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{4, 0}}));
  // A mode change alone sends a row notice but is not counted in the editor's result; the priority
  // and switch changes below are.
  EXPECT_FALSE(editor.Modified());
  editor.SetPriority(true);
  editor.SetSwitches(true, true, false, true);
  EXPECT_EQ(Rows(LineKind::Line).Type(4) & (zev::kLineTypePriority | zev::kLineTypeDrc),
            zev::kLineTypePriority | zev::kLineTypeDrc);
  // The low three switch bits hold 1 + 4 = 5; the one false argument leaves bit 1 clear.
  EXPECT_EQ(Rows(LineKind::Line).Switches(4) & 7u, 5u);
  EXPECT_TRUE(editor.Modified());
}

}  // namespace
