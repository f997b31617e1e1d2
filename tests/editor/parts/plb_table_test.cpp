// The part table file: the row format and its refusals, writing back, the
// sorts and the search of the table dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/parts/plb_table.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

std::string File(const std::string& name) { return tolva::test::TempDir() + name; }
// The table functions are given Windows paths, so a native path has to be converted before it is
// passed to them.
std::string Stored(const std::string& native) { return plat::WindowsPath(native); }

void Put(const std::string& name, const std::string& bytes) {
  // Binary mode keeps CR LF and Shift-JIS bytes as they are. The temporary stream closes at the
  // end of the statement, so the file is complete before it is read.
  std::ofstream(File(name), std::ios::binary) << bytes;
}
std::string Get(const std::string& name) {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Owns a table for the length of a scope and frees it through the heap it came from. Null is
// allowed, as a refused read returns it. It must remain the only owner, since the destructor frees
// the table.
struct Table {
  PlbTable* t;
  explicit Table(PlbTable* table) : t(table) {}
  ~Table() {
    if (t) MemFree(nullptr, t, "test");
  }
};

// Each call overwrites the same file. The returned table belongs to the caller, and null means the
// read was refused.
PlbTable* Read(const std::string& bytes) {
  Put("t.plb", bytes);
  return PlbFileRead(nullptr, Stored(File("t.plb")).c_str());
}

TEST(PlbTable, RowsAreReadFromBetweenTheBrackets) {
  struct Case {
    const char* line;
    const char* part;
    const char* symbol;
    const char* comment;
  } cases[] = {
      {"[R-1/SOP8/]\r\n", "R-1", "SOP8", ""},
      {"  [R-1/SOP8/:A1]  trailing words\r\n", "R-1", "SOP8", ":A1"},
      {"[ R-1 /SOP8/ c]\n", "R-1 ", "SOP8", " c"},  // LF alone ends a line too
      {"[R-1\t\t/SO\tP8/a\tb]\r\n", "R-1", "SOP8", "a\tb"},
  };
  // Tabs vanish from the names, even in the middle, but stay in the comment. A leading blank of
  // the part name is dropped, while a trailing one is still there after reading.
  for (const Case& c : cases) {
    Table t(Read(c.line));
    ASSERT_NE(t.t, nullptr) << c.line;
    ASSERT_EQ(t.t->count, 1) << c.line;
    EXPECT_EQ(t.t->loaded, 0);
    EXPECT_STREQ(PlbRowPartName(&t.t->rows[0]), c.part) << c.line;
    EXPECT_STREQ(PlbRowSymbolName(&t.t->rows[0]), c.symbol) << c.line;
    EXPECT_STREQ(t.t->rows[0].comment, c.comment) << c.line;
  }
}

TEST(PlbTable, FieldErrorsSayTheLineAndFailTheRead) {
  // The longest texts accepted: 64 bytes for a name and 20 for a comment. The second row adds tabs
  // around its name to show that they do not count towards the 64.
  const std::string name64(64, 'N'), comment20(20, 'c');
  Table ok(Read("[" + name64 + "/S/" + comment20 + "]\r\n[\t" + name64 + "\t/S/]\r\n"));
  ASSERT_NE(ok.t, nullptr);
  EXPECT_EQ(ok.t->count, 2);
  EXPECT_EQ(std::strlen(ok.t->rows[1].partName), 64u);
  struct Case {
    std::string file;
    const char* message;  // null: fails silently
  } cases[] = {
      {"[A/S/]\r\n[" + name64 + "N/S/]\r\n", "2行目の部品名が長すぎます。"},
      {"[A/S/]\r\n[A/S/]\r\n[A/S/" + comment20 + "c]\r\n", "3行目のコメントが長すぎます。"},
      {"[/S/]\r\n", "1行目の部品名がありません。"},
      {"[\t/S/]\r\n", "1行目の部品名がありません。"},
      {"[A//]\r\n", "1行目のシンボル名がありません。"},
      {"[A/" + name64 + "x/]\r\n", "1行目のシンボル名が長すぎます。"},
      {"[A/S/]\r\n\r\n[B/S/]\r\n", nullptr},  // an empty line
      {"[A/S/c\r\n", nullptr},                 // no closing bracket
      {"A/S/c]\r\n", nullptr},                 // no opening bracket
      {"[A/S]\r\n", nullptr},                  // one slash
      {"", nullptr},                           // no lines
  };
  for (const Case& c : cases) {
    MsgBoxScript::Clear();
    if (c.message) MsgBoxScript::Expect(c.message);
    // One bad line fails the whole read, even when good rows come before it. Missing or overlong
    // fields name their line in a message, while a broken line structure fails without one.
    EXPECT_EQ(Read(c.file), nullptr) << c.file;
    ASSERT_EQ(MsgBoxScript::Shown().size(), c.message ? 1u : 0u) << c.file;
    if (c.message) {
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "部品表");
      EXPECT_EQ(MsgBoxScript::Shown()[0].type & plat::MB_ICONERROR, unsigned(plat::MB_ICONERROR));
    }
  }
  EXPECT_EQ(PlbFileRead(nullptr, Stored(File("none.plb")).c_str()), nullptr);
}

TEST(PlbTable, AWrittenTableReadsBackWithoutItsDeletedRows) {
  // "ゾ" ends in the byte of ']' and "表" in a backslash; neither splits a field.
  const std::string zo = plat::ToSjis("ゾ"), hyo = plat::ToSjis("表");
  Table t(Read("[R-1  /SOP8/]\r\n[C2/C0603/x]\r\n[U" + hyo + "/" + zo + "/" + zo + ":A1]\r\n"));
  ASSERT_NE(t.t, nullptr);
  ASSERT_EQ(t.t->count, 3);
  EXPECT_EQ(std::string(t.t->rows[2].comment), zo + ":A1");
  // A set flag marks a row as deleted. The row stays in the table in memory and is left out only
  // when the file is written.
  t.t->rows[1].flag = 1;
  ASSERT_EQ(PlbFileWrite(nullptr, Stored(File("out.plb")).c_str(), t.t), t.t);
  // Writing drops the blanks at the end of the part name and puts a single blank for an empty
  // comment. The two-byte characters must come out whole, although their second bytes look like a
  // bracket and a backslash.
  EXPECT_EQ(Get("out.plb"), "[R-1/SOP8/ ]\r\n[U" + hyo + "/" + zo + "/" + zo + ":A1]\r\n");
  Table back(PlbFileRead(nullptr, Stored(File("out.plb")).c_str()));
  ASSERT_NE(back.t, nullptr);
  EXPECT_EQ(back.t->count, 2);
  EXPECT_STREQ(back.t->rows[0].comment, " ");  // the written blank comes back as one
  EXPECT_EQ(std::string(back.t->rows[1].symbolName), zo);
  // A file that cannot be opened gives null, where a successful write returns the table it was
  // given.
  EXPECT_EQ(PlbFileWrite(nullptr, Stored(File("no/such/dir/out.plb")).c_str(), t.t), nullptr);
}

TEST(PlbTable, SortsAndTheSearchFromTheSelectedItem) {
  Table t(Read("[b/s3/a]\r\n[a/S1/B]\r\n[C/s2/c]\r\n"));
  ASSERT_NE(t.t, nullptr);
  // Key 0 sorts by part name and key 1 by symbol name, both without regard to case: S1, s2, s3
  // gives a, C, b. Key 2 sorts by comment.
  auto order = [&](int32_t key) {
    PlbTableSort(nullptr, t.t, key);
    std::string s;
    for (int32_t i = 0; i < t.t->count; ++i) s += t.t->rows[i].partName;
    return s;
  };
  EXPECT_EQ(order(0), "abC");
  EXPECT_EQ(order(1), "aCb");
  EXPECT_EQ(order(2), "abC") << "comments byte by byte: B before a before c";
  // These pointers lead into the table's own rows, so the table must not be sorted again while
  // they are in use.
  std::vector<const PlbRow*> items;
  for (int32_t i = 0; i < t.t->count; ++i) items.push_back(&t.t->rows[i]);  // a b C
  // The search is exact about case. Item 0 has the symbol S1, which does not contain "s", so the
  // first hit is item 1 with s3.
  EXPECT_EQ(PlbTableSearch(items, -1, "s"), 1);
  EXPECT_EQ(PlbTableSearch(items, 1, "s"), 2);
  EXPECT_EQ(PlbTableSearch(items, 2, "s"), 1) << "round to the first, never the selected one";
  EXPECT_EQ(PlbTableSearch(items, 0, "S1"), -1) << "only the selected item holds it";
  // With item 1 marked as deleted, the search from the top goes on to item 2, whose symbol is s2.
  t.t->rows[1].flag = 1;
  EXPECT_EQ(PlbTableSearch(items, -1, "s"), 2) << "deleted rows are passed over";
}

}  // namespace
