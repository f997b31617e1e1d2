// The inner-layer conduction dialog's behaviour over a working copy, with the
// keyboard boxes answered by script.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/db/pages/inner_dialog_model.h"
#include "keyin/key_ids.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace inn {
namespace {

using quillet::ScriptAnswer;
using quillet::ScriptedPrompts;
using tolva::test::MsgBoxScript;

// Highest via number the model accepts in these tests: ViaCellTakesAnIntegerUpToTheViaTable has 51
// refused and 50 stored.
constexpr int kViaRows = 50;

// A table with the creation values: 14 blanks, net -1, code 0, vias 0.
std::unique_ptr<InnerEditTable> FreshTable() {
  // make_unique zeroes the whole table, so codes, vias and the name bytes after the 14 copied
  // below start at 0, and that leaves each name terminated.
  auto t = std::make_unique<InnerEditTable>();
  t->rowCount = 64;
  for (int i = 0; i < kInnerRows; ++i) {
    InnerEditRow& r = t->rows[i];
    r.rowNo = i;
    r.netNo = -1;
    // Row 0 is the head row and carries a title instead of blanks. Its six full-width characters
    // take two bytes each in Shift-JIS, so 12 plus two blanks gives the 14 bytes copied.
    std::memcpy(r.name, i == 0 ? plat::ToSjis("部品構成図形  ").c_str() : "              ", 14);
  }
  return t;
}

// Names a row as an accepted edit would, with net number 100 + row. The field is zeroed first
// because SameTable compares its full width, so bytes left behind a shorter name would count as a
// difference.
void Name(InnerEditTable* t, int row, const char* name, int code) {
  std::memset(t->rows[row].name, 0, kInnerNameBytes);
  std::strcpy(t->rows[row].name, name);
  t->rows[row].netNo = 100 + row;
  t->rows[row].code = code;
}

// Field by field (the struct has padding).
bool SameTable(const InnerEditTable& a, const InnerEditTable& b) {
  if (a.rowCount != b.rowCount) return false;
  for (int i = 0; i < kInnerRows; ++i) {
    const InnerEditRow &x = a.rows[i], &y = b.rows[i];
    if (x.rowNo != y.rowNo || x.reserved != y.reserved || x.netNo != y.netNo || x.code != y.code ||
        std::memcmp(x.name, y.name, kInnerNameBytes) || std::memcmp(x.via, y.via, sizeof x.via))
      return false;
  }
  return true;
}

class InnerDialogModelTest : public ::testing::Test {
 protected:
  // The state that the tests start from: head column 3 stands for via 12, and row 5 is VCC with
  // code 'A' and via 40 in that column. The keyboard boxes are given a parameter block before a
  // model can open one.
  void SetUp() override {
    param_ = std::make_unique<QuilletParam>();
    QuilletInitialize(nullptr, param_.get(), nullptr);
    table_ = FreshTable();
    table_->rows[0].via[3] = 12;
    Name(table_.get(), 5, "VCC", 'A');
    table_->rows[5].via[3] = 40;
  }
  void TearDown() override { quillet::ClearScript(); }

  // Each call copies table_ into a new model, so a test must finish changing table_ before it
  // calls this.
  InnerDialogModel Model(bool read_only = false) { return InnerDialogModel(*table_, kViaRows, read_only, nullptr); }

  std::unique_ptr<QuilletParam> param_;
  std::unique_ptr<InnerEditTable> table_;
};

// Dialog columns 0 to 2 are row number, name and code; from column 3 on, column c shows via[c -
// 3]. So cell (5, 6) reads via[3], which is 40. Unset values show as dashes, and just the name and
// code columns can be centred.
TEST_F(InnerDialogModelTest, ColumnsShowAsFormatted) {
  table_->rows[0].via[9] = 7;
  table_->rows[5].via[9] = 3;
  InnerDialogModel m = Model();
  struct Case {
    int row, column;
    const char* text;
    bool centred;
  } cases[] = {
      {5, 0, "  5 ", false}, {5, 1, "VCC            ", false}, {5, 2, "A ", true}, {5, 6, " 40 ", false},
      {1, 1, "--- ", true},  {1, 2, "- ", true},                {1, 3, "--- ", false}, {64, 0, " 64 ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.CellText(c.row, c.column), c.text) << c.row << "," << c.column;
    EXPECT_EQ(m.CellCentred(c.row, c.column), c.centred) << c.row << "," << c.column;
  }
  EXPECT_EQ(m.HeadText(3), " 12");
  EXPECT_EQ(m.HeadText(0), "---");
  EXPECT_EQ(m.Caption(), "内層導通表");
  EXPECT_EQ(InnerDialogModel::ColumnHeading(1), "ネット名");
  EXPECT_EQ(InnerDialogModel::ColumnHeading(7), "変換ＶＩＡ番号");
  m.ShowSecondHalf();  // ">>": the via columns show table columns 8-15
  // In the second half column c shows via[c - 3 + 8]: column 4 reads via[9], set to 3 above, and
  // column 6 reads via[11], which is still 0 and shows dashes. HeadText counts from 0 without the
  // three leading columns, so head 1 is via[9] of row 0.
  EXPECT_EQ(m.CellText(5, 4), "  3 ");
  EXPECT_EQ(m.HeadText(1), "  7");
  EXPECT_EQ(m.CellText(5, 6), "--- ");
}

// A refused name does not end the edit: the message is shown and the box opens a second time,
// which is why two prompts are recorded. Only the accepted answer counts, and row 2 gets net
// number 100 + 2.
TEST_F(InnerDialogModelTest, NameIsStoredWithNetNumberAndDuplicatesAreRefused) {
  InnerDialogModel m = Model();
  MsgBoxScript::Expect("ネット名が重複します");
  ScriptAnswer({{"VCC  "}});  // the same name once trailing blanks are cut
  ScriptAnswer({{"GND"}});    // the box opens again
  m.EditCell(2, 1);
  EXPECT_EQ(ScriptedPrompts().size(), 2u);
  EXPECT_STREQ(m.Working().rows[2].name, "GND");
  EXPECT_EQ(m.Working().rows[2].netNo, 102);
  EXPECT_EQ(m.AcceptedEdits(), 1);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
  EXPECT_EQ(tolva::test::Beeps(), std::vector<unsigned>{plat::MB_ICONHAND});
}

// Entering blanks is how a row is removed. The vias go to -1 here, not to the 0 that a newly
// created row holds, yet the entry still counts as an accepted edit.
TEST_F(InnerDialogModelTest, BlankNameEmptiesTheRow) {
  InnerDialogModel m = Model();
  ScriptAnswer({{"   "}});
  m.EditCell(5, 1);
  const InnerEditRow& r = m.Working().rows[5];
  EXPECT_STREQ(r.name, "              ");
  EXPECT_EQ(r.netNo, -1);
  EXPECT_EQ(r.code, 0);
  for (int32_t v : r.via) EXPECT_EQ(v, -1);
  EXPECT_EQ(m.AcceptedEdits(), 1);
}

TEST_F(InnerDialogModelTest, CodeAndViaNeedANamedRow) {
  struct Case {
    int column;
    const char* message;
  } cases[] = {{2, "ネット名が設定されていません"}, {6, "ネット名が設定されていません"},
               {4, "構成図形ＶＩＡ番号が設定されていません"}};
  for (const Case& c : cases) {
    InnerDialogModel m = Model();
    MsgBoxScript::Expect(c.message);
    // Row 7 has no name, so columns 2 and 6 are refused for that reason, although column 6 has its
    // head set to 12. Row 5 is named, so for column 4 the missing head is what stops the edit.
    m.EditCell(c.column == 4 ? 5 : 7, c.column);  // column 4 (head 1) is unset
    EXPECT_TRUE(ScriptedPrompts().empty()) << "no box may open";
    EXPECT_EQ(m.AcceptedEdits(), 0);
    EXPECT_TRUE(SameTable(m.Working(), *table_));
  }
}

// Row 5 already holds 'A', so the first answer is refused and the box opens again. The second is
// stored as the byte 'g', with its case kept.
TEST_F(InnerDialogModelTest, CodeIsUniqueAndTheFirstByte) {
  Name(table_.get(), 6, "GND", 0);
  InnerDialogModel m = Model();
  MsgBoxScript::Expect("コードが重複します");
  ScriptAnswer({{"A"}});
  ScriptAnswer({{"g"}});
  m.EditCell(6, 2);
  EXPECT_EQ(m.Working().rows[6].code, 'g');
  EXPECT_EQ(m.AcceptedEdits(), 1);
}

TEST_F(InnerDialogModelTest, ViaCellTakesAnIntegerUpToTheViaTable) {
  InnerDialogModel m = Model();
  MsgBoxScript::Expect("入力値が範囲外です");  // the box's own range check
  // Both texts belong to one answer, because the box itself rejects 51 and stays open for 50. A
  // duplicate name or code instead needs a second ScriptAnswer, as the model checks it after the
  // box has closed.
  ScriptAnswer({{"51", "50"}});
  m.EditCell(5, 6);
  EXPECT_EQ(m.Working().rows[5].via[3], 50);
  ScriptAnswer({{}, quillet::kIdEsc});  // cancel in the box leaves the value
  m.EditCell(5, 6);
  EXPECT_EQ(m.Working().rows[5].via[3], 50);
  EXPECT_EQ(m.AcceptedEdits(), 1);
}

TEST_F(InnerDialogModelTest, HeadsAreUniqueAndZeroClearsTheColumn) {
  InnerDialogModel m = Model();
  MsgBoxScript::Expect("構成図形ＶＩＡ番号が重複します");
  // 12 is already the head of column 3, so column 0 may not take it; 15 is free.
  ScriptAnswer({{"12"}});
  ScriptAnswer({{"15"}});
  m.EditHead(0);
  EXPECT_EQ(m.Working().rows[0].via[0], 15);
  // Zero unsets the head and also resets that column in the rows below, so row 5 loses its 40.
  // Vias left under a cleared head would have no via to be changed from.
  ScriptAnswer({{"0"}});
  m.EditHead(3);
  EXPECT_EQ(m.HeadText(3), "---");
  EXPECT_EQ(m.Working().rows[5].via[3], 0);
  EXPECT_EQ(m.CellText(5, 6), "--- ");
  m.ShowSecondHalf();
  ScriptAnswer({{"9"}});
  m.EditHead(0);  // table column 8
  EXPECT_EQ(m.Working().rows[0].via[8], 9);
  EXPECT_EQ(m.AcceptedEdits(), 0);  // heads do not count
}

// Clear works on the clicked row and the cursor column: column 6 sets the via to -1, column 2 the
// code to 0, column 1 empties the name. Moving by -10 from column 6 stops at 1, so the row number
// column cannot be reached. Clearing does not count as an accepted edit.
TEST_F(InnerDialogModelTest, ClearActsAtTheColumnCursor) {
  InnerDialogModel m = Model();
  m.ClickCell(5, 6);
  m.Clear();
  EXPECT_EQ(m.Working().rows[5].via[3], -1);
  m.MoveColumn(-10);
  EXPECT_EQ(m.ColumnCursor(), 1);
  m.MoveColumn(1);
  m.Clear();
  EXPECT_EQ(m.Working().rows[5].code, 0);
  m.ClickCell(5, 0);  // column 0 leaves the cursor
  EXPECT_EQ(m.ColumnCursor(), 2);
  m.MoveColumn(-1);
  m.Clear();
  EXPECT_EQ(m.Working().rows[5].netNo, -1);
  EXPECT_EQ(m.AcceptedEdits(), 0);
}

TEST_F(InnerDialogModelTest, ReadOnlyEditsNothing) {
  InnerDialogModel m = Model(true);
  EXPECT_EQ(m.Caption(), "内層導通表 : 操作制限中");
  EXPECT_FALSE(m.EditsEnabled());
  m.EditCell(5, 1);
  m.EditCell(5, 6);
  m.EditHead(0);
  // Clicks on the code 'A' first, so that Clear would have something to remove if it were not
  // blocked.
  m.ClickCell(5, 2);
  m.Clear();
  EXPECT_TRUE(ScriptedPrompts().empty());
  InnerEditTable out{};
  EXPECT_FALSE(m.Ok(&out));
  EXPECT_TRUE(SameTable(m.Working(), *table_));
}

// Edits stay in the model's working copy until Ok writes them out, so cancelling needs no undo:
// the caller simply does not call Ok. The comparison with the saved table has to come before Ok
// for that reason.
TEST_F(InnerDialogModelTest, OkWritesTheCopyAndCancelLeavesThePage) {
  InnerEditTable before = *table_;
  InnerDialogModel m = Model();
  ScriptAnswer({{"5V"}});
  m.EditCell(9, 1);
  ScriptAnswer({{"30"}});
  m.EditCell(5, 6);
  EXPECT_TRUE(SameTable(*table_, before));  // Cancel: the page as it was
  ASSERT_TRUE(m.Ok(table_.get()));
  EXPECT_EQ(m.AcceptedEdits(), 2);
  EXPECT_STREQ(table_->rows[9].name, "5V");
  EXPECT_EQ(table_->rows[9].netNo, 109);
  EXPECT_EQ(table_->rows[5].via[3], 30);
  EXPECT_EQ(table_->rowCount, 64);
}

TEST_F(InnerDialogModelTest, UnterminatedNamesAreReadWithinTheirField) {
  std::memset(table_->rows[8].name, 'N', kInnerNameBytes);
  table_->rows[8].code = 0x1234;  // a code wider than a byte shows its low byte
  InnerDialogModel m = Model();
  // A name filling its whole field has no terminator, so the reader must stop at the field's end;
  // the one blank after it is added by the formatting.
  EXPECT_EQ(m.CellText(8, 1), std::string(kInnerNameBytes, 'N') + " ");
  // The low byte of 0x1234 is 0x34, the character '4'.
  EXPECT_EQ(m.CellText(8, 2), "4 ");
  ScriptAnswer({{std::string(kInnerNameBytes, 'N')}});  // typed: at most 30 bytes reach the row
  m.EditCell(9, 1);
  EXPECT_EQ(std::string(m.Working().rows[9].name), std::string(kInnerNameMax, 'N'));
}

}  // namespace
}  // namespace inn
