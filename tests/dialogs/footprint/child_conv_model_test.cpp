// The via-number conversion wizard's model over part files the tests write:
// the part list (filter, display modes, sorts), the rows of page two across
// Back and Next, the row edits and their refusals, the .c2c file, and the
// conversion with its backup and the files it must leave alone.
#include "dialogs/footprint/child_conv_model.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/db/parts/chi_format.h"
#include "dialogs/tools/sel_folder_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::TempDir;
using zev::ChildConvModel;
using zev::ChildConvRow;

// An unopenable file gives an empty string, not an error.
std::string ReadAll(const std::string& native) {
  std::ifstream f(native, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Replaces existing content; the unnamed stream is closed on return, so a model created next reads
// the whole file.
void WriteAll(const std::string& native, const std::string& bytes) {
  std::ofstream(native, std::ios::binary) << bytes;
}

// A part file: the header, one via record per number (defined via 0x7777 to
// see it rewritten) and a trailing line record that must survive unchanged.
std::string Part(uint16_t version, const std::vector<uint16_t>& vias) {
  ChiHeader h{};
  h.version = version;
  h.viaCount = static_cast<int16_t>(vias.size());
  // Matches the single line record appended at the end; {2} gives 30 + 32 + 40 = 102 bytes.
  h.lineCount = 1;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  int pin = 1;
  for (uint16_t v : vias) {
    ChiViaRec r{};
    r.flags = 1;
    // Position, pin number and name differ from via to via, so a record copied to the wrong place
    // would be noticed.
    r.x = pin * 1000;
    r.viaNo = v;
    r.defViaNo = 0x7777;
    r.pinNo = static_cast<int16_t>(pin++);
    std::snprintf(r.pinName, sizeof r.pinName, "P%d", r.pinNo);
    b.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  ChiLinRec l{};
  l.x2 = 12345;
  l.lineNo = 3;
  b.append(reinterpret_cast<const char*>(&l), sizeof l);
  return b;
}

// The defined via is at byte 16 of a 32-byte record after the 30-byte header, so i = 1 reads
// offset 78. The length is not checked; the caller must pass a file with more than i vias.
int16_t DefViaOf(const std::string& bytes, int i) {
  int16_t v;
  std::memcpy(&v, bytes.data() + 30 + 32 * i + 16, 2);
  return v;
}

// The version is the first two bytes; the caller must pass at least those.
uint16_t VersionOf(const std::string& bytes) {
  uint16_t v;
  std::memcpy(&v, bytes.data(), 2);
  return v;
}

struct ChildConvTest : ::testing::Test {
  std::string dir;     // native, ending in '/'
  std::string stored;  // the same folder in stored form
  void SetUp() override {
    dir = TempDir() + "parts/";
    std::filesystem::create_directories(dir);
    stored = plat::WindowsPath(dir);
    MsgBoxScript::Clear();
    // The keyboard boxes get this fixture's own parameter block, so the tests that script answers
    // do not depend on other state.
    QuilletInitialize(nullptr, &param_, nullptr);
  }
  // Unused answers are dropped, and the pointer to param_ is withdrawn before the fixture is
  // destroyed.
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  QuilletParam param_{};
  void Put(const std::string& name, const std::string& bytes) { WriteAll(dir + name, bytes); }
  // The index of the part of that name in the list.
  static int IndexOf(const ChildConvModel& m, const std::string& name) {
    // Compares exactly, with letter case and without the extension: "Bga", not "bga.chi". Returns
    // -1 if there is no such part.
    for (size_t i = 0; i < m.Parts().size(); ++i)
      if (m.Parts()[i].name == name) return static_cast<int>(i);
    return -1;
  }
  // The old choice is cleared first, because Choose adds to it. The names must be in the current
  // list, otherwise -1 is passed on.
  static void ChooseOnly(ChildConvModel& m, const std::vector<std::string>& names) {
    m.SetChosen({});
    for (const std::string& n : names) m.Choose(IndexOf(m, n));
  }
  static std::vector<std::string> Names(const ChildConvModel& m) {
    std::vector<std::string> out;
    for (const auto& p : m.Parts()) out.push_back(p.name);
    return out;
  }
  static std::vector<std::string> Rows(const ChildConvModel& m) {
    std::vector<std::string> out;
    for (const ChildConvRow& r : m.Rows()) out.push_back(ChildConvModel::RowText(r));
    return out;
  }
  // Goes through the edit fields as a user would. SelectRow fills in the via number, which
  // ApplyRow compares with the selected row, so only the defined via has to be typed.
  static void SetRow(ChildConvModel& m, uint16_t via, const char* def) {
    for (size_t i = 0; i < m.Rows().size(); ++i) {
      if (m.Rows()[i].viaNo != via) continue;
      m.SelectRow(static_cast<int>(i));
      m.SetDefViaText(def);
      m.ApplyRow();
      return;
    }
    // Reports the failure but does not end the calling test.
    ADD_FAILURE() << "no row " << via;
  }
};

TEST_F(ChildConvTest, ListFollowsFilterDisplayModeAndSorts) {
  Put("dip14.chi", Part(100, {2}));
  Put("Bga.CHI", Part(200, {5}));
  Put("c0.chi", Part(0, {3}));
  // Ten bytes are less than the 30-byte header, so no full header can be read; the part is still
  // listed, and counts as edited rather than old.
  Put("short.chi", std::string(10, '\0'));
  Put("notes.txt", "x");
  // A folder whose name fits the filter must not be listed as a part.
  std::filesystem::create_directories(dir + "sub.chi");
  // Dates: c0 oldest, dip14 newest.
  auto age = [&](const char* name, time_t t) {
    // Fixed times make the date order independent of how fast the files were created.
    utimbuf u{t, t};
    utime((dir + name).c_str(), &u);
  };
  age("c0.chi", 1000000000);
  age("Bga.CHI", 1100000000);
  age("short.chi", 1200000000);
  age("dip14.chi", 1300000000);

  ChildConvModel m(stored, 10, 10);
  EXPECT_EQ(Names(m), (std::vector<std::string>{"Bga", "c0", "dip14", "short"}));
  const std::string line = ChildConvModel::PartLine(m.Parts()[1]);
  char date[16];
  // The expected date is formed in local time, so the test holds in whatever time zone it runs.
  const time_t t = 1000000000;
  std::strftime(date, sizeof date, "%Y/%m/%d", std::localtime(&t));
  // Three columns parted by tabs: the name, the date and the full path, with the folder converted
  // from Shift-JIS for display.
  EXPECT_EQ(line, std::string("c0\t") + date + "\t" + plat::FromSjis(stored) + "c0.chi");

  struct Case {
    int show;
    std::vector<std::string> names;
  };
  // Versions 0 and 100 count as old; version 200 and the file without a full header as edited.
  for (const Case& c : {Case{zev::kShowOld, {"c0", "dip14"}}, Case{zev::kShowEdited, {"Bga", "short"}},
                        Case{zev::kShowAll, {"Bga", "c0", "dip14", "short"}}}) {
    m.SetShow(c.show);
    EXPECT_EQ(Names(m), c.names) << c.show;
  }
  // The list is already sorted by name, so asking for it again reverses the order.
  m.SortByName();
  EXPECT_EQ(m.Sort(), zev::kSortNameDown);
  EXPECT_EQ(Names(m), (std::vector<std::string>{"short", "dip14", "c0", "Bga"}));
  // Changing to another column starts with ascending order, oldest first; the second call reverses
  // it.
  m.SortByDate();
  EXPECT_EQ(Names(m), (std::vector<std::string>{"c0", "Bga", "short", "dip14"}));
  m.SortByDate();
  EXPECT_EQ(m.Sort(), zev::kSortDateDown);
  EXPECT_EQ(Names(m), (std::vector<std::string>{"dip14", "short", "Bga", "c0"}));

  // The list is filled again explicitly after the new filter is set. The capital pattern finds
  // dip14.chi, so letter case is ignored.
  m.SetFilter("D*.CHI");
  m.FillList();
  EXPECT_EQ(Names(m), (std::vector<std::string>{"dip14"}));
}

TEST_F(ChildConvTest, NextNeedsAChosenPart) {
  Put("a.chi", Part(100, {2}));
  ChildConvModel m(stored, 10, 10);
  MsgBoxScript::Expect("部品が選択されていません。");
  // A refused Next must not build rows for page two.
  EXPECT_FALSE(m.Next());
  EXPECT_TRUE(m.Rows().empty());
}

TEST_F(ChildConvTest, BackAndForthDropsKeepsAndAddsRows) {
  // Via 2 occurs once and via 3 twice, which gives the counts 1 and 2 in the first rows.
  Put("a.chi", Part(100, {2, 3, 3}));
  Put("b.chi", Part(100, {3, 7}));
  ChildConvModel m(stored, 20, 20);
  ChooseOnly(m, {"a"});
  ASSERT_TRUE(m.Next());
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"      2      　        1", "      3      　        2"}));
  SetRow(m, 2, "5");
  SetRow(m, 3, "-1");
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"      2      A5        1", "      3     A-1        2"}));
  EXPECT_EQ(m.Selected(), 1);  // the applied row stays selected

  // Back, then b instead of a: 2 no longer occurs, 3 keeps its -1, 7 is new.
  ChooseOnly(m, {"b"});
  ASSERT_TRUE(m.Next());
  // The count is taken anew from the chosen parts, here 1 for via 3, while the defined via is
  // carried over from the earlier row.
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"      3     A-1        1", "      7      　        1"}));
  // The rows have changed, so neither the old selection nor the text in the number field may
  // survive.
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_EQ(m.ViaText(), "");
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"b"}));

  ChooseOnly(m, {"a", "b"});
  ASSERT_TRUE(m.Next());
  // Via 2 is back but unset: its 5 went when the row was dropped. The count of via 3 is now 2 from
  // a plus 1 from b.
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"      2      　        1", "      3     A-1        3",
                                               "      7      　        1"}));
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ChildConvTest, RowEditsAndTheirRefusals) {
  Put("a.chi", Part(100, {2, 4}));
  ChildConvModel m(stored, 20, 30);
  ChooseOnly(m, {"a"});
  ASSERT_TRUE(m.Next());

  m.SelectRow(0);
  EXPECT_EQ(m.ViaText(), "2");
  // An unset defined via is shown as a full-width blank, not as 0 or as an empty text.
  EXPECT_EQ(m.DefViaText(), "　");
  m.RowDown();
  EXPECT_EQ(m.ViaText(), "4");
  m.RowDown();  // no row below
  EXPECT_EQ(m.Selected(), 1);
  m.RowUp();
  EXPECT_EQ(m.Selected(), 0);

  m.SetViaText("4");  // not the selected row's number
  m.SetDefViaText("9");
  // Row 0 belongs to via 2, but the field says 4. Applying would change a row other than the one
  // named, so the edit is refused and the row stays unset.
  MsgBoxScript::Expect("VIA番号が違います。");
  m.ApplyRow();
  EXPECT_FALSE(m.Rows()[0].defVia);

  MsgBoxScript::Expect("既に設定されているVIA番号です。");
  // The field still holds 4, which already has a row, and a via number may have one row only.
  m.AddRow();
  EXPECT_EQ(m.Rows().size(), 2u);

  m.SetViaText("6");  // unused by the parts: count 0
  // The full-width blank is accepted and adds an unset row, unlike the empty text tried further
  // down.
  m.SetDefViaText("　");
  m.AddRow();
  ASSERT_EQ(m.Rows().size(), 3u);
  EXPECT_EQ(ChildConvModel::RowText(m.Rows()[2]), "      6      　        0");
  // The new row is selected at once, so that RowToMinus1 acts on it.
  EXPECT_EQ(m.Selected(), 2);
  m.RowToMinus1();
  EXPECT_EQ(m.Rows()[2].defVia, -1);

  m.SetDefViaText("");  // an empty field adds nothing
  m.SetViaText("8");
  m.AddRow();
  EXPECT_EQ(m.Rows().size(), 3u);

  // The keyboard boxes: limits from the tables, 0 refused for the defined via.
  quillet::ScriptAnswer({{"7"}});
  // The answer has to be queued before the box is opened; the accepted number goes into the via
  // field.
  EXPECT_TRUE(m.AskViaNo(nullptr));
  EXPECT_EQ(m.ViaText(), "7");
  quillet::ScriptAnswer({{"0"}});
  MsgBoxScript::Expect("０は入力できません。");
  // 0 is the value of an unset row, so it cannot be typed as a defined via; -1 is a real value and
  // is accepted next.
  EXPECT_FALSE(m.AskDefVia(nullptr));
  quillet::ScriptAnswer({{"-1"}});
  EXPECT_TRUE(m.AskDefVia(nullptr));
  EXPECT_EQ(m.DefViaText(), "-1");
  quillet::ScriptAnswer({{"D*.chi"}});
  EXPECT_TRUE(m.AskFilter(nullptr));
  EXPECT_EQ(m.Filter(), "D*.chi");

  // Execute waits for every row's defined via.
  MsgBoxScript::Expect("未設定の定義VIAがあります。");
  // Vias 2 and 4 are still unset; via 6 already has its -1 and does not hold Execute up.
  EXPECT_FALSE(m.CanExecute());
  SetRow(m, 2, "1");
  SetRow(m, 4, "2");
  EXPECT_TRUE(m.CanExecute());
}

TEST_F(ChildConvTest, TableFileRoundTripsAndUnlistedNumbersConvertToMinus1) {
  Put("a.chi", Part(100, {2, 3, 9}));
  ChildConvModel m(stored, 20, 20);
  ChooseOnly(m, {"a"});
  ASSERT_TRUE(m.Next());
  SetRow(m, 2, "12");
  SetRow(m, 9, "-1");  // 3 stays unset
  m.SetTablePath(stored + "t.c2c");
  ASSERT_TRUE(m.SaveTable());
  const std::string text = ReadAll(dir + "t.c2c");
  // The file is Shift-JIS with CR LF. An unset row is written as 0.
  EXPECT_EQ(text, plat::ToSjis("#VIA番号 : 定義VIA番号\r\n") +
                      "       2 :          12\r\n"
                      "       3 :           0\r\n"
                      "       9 :          -1\r\n");
  // Each line, the heading too, takes 24 bytes: 8 for the number, 2 for " :", 12 for the defined
  // via and 2 for the line end. In the heading each kanji counts as two bytes.
  for (size_t at = 0; at < text.size(); at += 24) EXPECT_EQ(text.substr(at + 22, 2), "\r\n") << at;

  // Saving again asks first; No leaves the file.
  MsgBoxScript::Expect("上書きしてもよろしいですか？", plat::IDNO);
  // Changes the model so that a save despite the answer No would change the file.
  SetRow(m, 3, "4");
  EXPECT_FALSE(m.SaveTable());
  EXPECT_EQ(ReadAll(dir + "t.c2c"), text);

  // A table without 9: loaded, 3 reads back unset and 9 gets no row.
  WriteAll(dir + "u.c2c", text.substr(0, 72) + "       9 ");  // a short last line is dropped
  m.SetTablePath(stored + "u.c2c");
  // Loading replaces the rows as a whole: the 4 just given to via 3 is gone, because the table
  // holds 0 for it.
  ASSERT_TRUE(m.LoadTable());
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"      2     A12        1", "      3      　        1"}));
  SetRow(m, 3, "4");
  ASSERT_TRUE(m.CanExecute());
  // The result is the number of files converted.
  EXPECT_EQ(m.Execute(), 1);
  const std::string out = ReadAll(dir + "a.chi");
  EXPECT_EQ(DefViaOf(out, 0), 12);
  EXPECT_EQ(DefViaOf(out, 1), 4);
  // The part still uses via 9, for which the loaded table made no row. That does not block
  // Execute; the number is written as -1.
  EXPECT_EQ(DefViaOf(out, 2), -1);

  // "..." starts in the table's folder with its name.
  tolva::test::FileDialogScript::Answer(stored + "t.c2c");
  // The answer is queued first. The dialog must open on the previous table, u.c2c, and the path
  // changes only to what was picked.
  ASSERT_TRUE(m.ChooseTable());
  EXPECT_EQ(m.TablePath(), stored + "t.c2c");
  const plat::FileDialogCall& call = tolva::test::FileDialogScript::Shown().back();
  EXPECT_EQ(call.folder, stored);
  EXPECT_EQ(call.name, "u.c2c");
  EXPECT_EQ(call.filters.size(), 2u);
  EXPECT_EQ(call.filters[0].second, "*.c2c");

  m.SetTablePath(stored + "missing.c2c");
  MsgBoxScript::Expect("読込モードでオープンできません。");
  EXPECT_FALSE(m.LoadTable());
  // The two rows from the earlier table stay when the new one cannot be opened.
  EXPECT_EQ(m.Rows().size(), 2u);
}

TEST_F(ChildConvTest, ExecuteConvertsEachFileAndLeavesBadOnesAlone) {
  const std::string a = Part(100, {2, 3, 2}), b = Part(200, {3}), c = Part(0, {2});
  // 72 bytes: the header announces two vias, but the second record ends after 10 of its 32 bytes.
  const std::string truncated = Part(100, {2, 3}).substr(0, 30 + 32 + 10);
  const std::string v300 = Part(300, {2});
  Put("a.chi", a);
  Put("b.chi", b);
  Put("c.chi", c);
  Put("cut.chi", truncated);
  Put("new.chi", v300);
  Put("ro.chi", a);
  // Still readable, so its vias can be counted and its content copied to the backup, but not open
  // for writing.
  chmod((dir + "ro.chi").c_str(), 0444);
  ChildConvModel m(stored, 20, 20);
  ChooseOnly(m, {"a", "b", "c", "cut", "new", "ro"});
  ASSERT_TRUE(m.Next());
  SetRow(m, 2, "-1");
  SetRow(m, 3, "7");
  ASSERT_TRUE(m.CanExecute());
  MsgBoxScript::Expect("ファイルの書式が違います。");  // cut
  MsgBoxScript::Expect("ファイルの書式が違います。");  // new
  MsgBoxScript::Expect("変換ファイルが作成できません。");  // ro
  // a, b and c are converted. A refused file shows its box and the run goes on with the next one.
  EXPECT_EQ(m.Execute(), 3);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 3u);

  const std::string outA = ReadAll(dir + "a.chi");
  EXPECT_EQ(VersionOf(outA), 200);
  EXPECT_EQ((std::vector<int>{DefViaOf(outA, 0), DefViaOf(outA, 1), DefViaOf(outA, 2)}), (std::vector<int>{-1, 7, -1}));
  // Everything but the version and the defined-via words is copied.
  std::string expect = a;
  // Version 200 fits in the low byte, which comes first, and the high byte of 100 is already 0, so
  // changing one byte is enough.
  expect[0] = static_cast<char>(200);
  // The defined vias were checked just above. They are taken over from the output so that the
  // comparison covers the remaining bytes, including pin names and the line record.
  for (int i = 0; i < 3; ++i) std::memcpy(expect.data() + 30 + 32 * i + 16, outA.data() + 30 + 32 * i + 16, 2);
  EXPECT_EQ(outA, expect);
  const std::string outB = ReadAll(dir + "b.chi");  // already 200: recomputed
  EXPECT_EQ(DefViaOf(outB, 0), 7);
  EXPECT_EQ(VersionOf(ReadAll(dir + "c.chi")), 200);

  // Refused files must be the same byte for byte, with the old version number still in place.
  EXPECT_EQ(ReadAll(dir + "cut.chi"), truncated);
  EXPECT_EQ(ReadAll(dir + "new.chi"), v300);
  EXPECT_EQ(ReadAll(dir + "ro.chi"), a);
  // The backup holds the last file's previous content (ro was copied before
  // its rewrite was refused).
  EXPECT_EQ(ReadAll(dir + "TEMP.$$$"), a);
}

TEST_F(ChildConvTest, TheBackupHoldsTheLastConvertedFile) {
  const std::string a = Part(100, {2}), b = Part(0, {2, 2});
  Put("a.chi", a);
  Put("b.chi", b);
  ChildConvModel m(stored, 20, 20);
  ChooseOnly(m, {"a", "b"});
  ASSERT_TRUE(m.Next());
  SetRow(m, 2, "3");
  // Both files go through the one backup name, so the copy of a is replaced by that of b.
  EXPECT_EQ(m.Execute(), 2);
  // The content from before the conversion, still with version 0.
  EXPECT_EQ(ReadAll(dir + "TEMP.$$$"), b);
  EXPECT_EQ(DefViaOf(ReadAll(dir + "a.chi"), 0), 3);
}

TEST_F(ChildConvTest, The256thViaNumberIsRefusedPerFile) {
  std::vector<uint16_t> many;
  // One number more than the 255 rows that the model accepts.
  for (int i = 1; i <= 256; ++i) many.push_back(static_cast<uint16_t>(i));
  Put("a.chi", Part(100, many));
  Put("b.chi", Part(100, {1, 300, 301}));
  ChildConvModel m(stored, 400, 20);
  ChooseOnly(m, {"a", "b"});
  // The first box is for 256 in a, the second for 300 in b. Via 301 is new as well but gets no box
  // of its own.
  MsgBoxScript::Expect("Too many via numbers");
  MsgBoxScript::Expect("Too many via numbers");  // b's first new number
  // Too many numbers do not stop the wizard; page two opens with the rows it could take.
  ASSERT_TRUE(m.Next());
  ASSERT_EQ(m.Rows().size(), 255u);
  EXPECT_EQ(m.Rows().front().viaNo, 1);
  EXPECT_EQ(m.Rows().back().viaNo, 255);
  // Via 1 occurs once in each part. A number that already has a row is still counted when the
  // table is full.
  EXPECT_EQ(m.Rows().front().count, 2);
}

TEST_F(ChildConvTest, AnUnreadableChosenFileCountsMinus1) {
  Put("a.chi", Part(100, {2}));
  Put("b.chi", Part(100, {2}));
  ChildConvModel m(stored, 20, 20);
  ChooseOnly(m, {"a", "b"});
  // Removed after it was chosen, so the list still names a file that can no longer be opened.
  std::filesystem::remove(dir + "b.chi");
  MsgBoxScript::AllowAll();
  ASSERT_TRUE(m.Next());
  ASSERT_EQ(m.Rows().size(), 1u);
  // Part a alone would give 1. The unreadable file turns the count into -1, so that a partial sum
  // is not shown as the real one.
  EXPECT_EQ(m.Rows()[0].count, -1);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  // Searched for within the text, as the box may say more than this sentence.
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("読込モードでオープンできません。"), std::string::npos);
}

TEST_F(ChildConvTest, BrowseTakesTheFolderPickersChoiceIntoTheListAndTheSettings) {
  std::filesystem::create_directories(TempDir() + "other");
  WriteAll(TempDir() + "other/q.chi", Part(100, {1}));
  ChildConvModel m(stored, 20, 20);
  // The starting folder has no parts, so the entry found later can only come from the folder
  // picked.
  EXPECT_TRUE(m.Parts().empty());
  // The hook answers in place of the picker's window: it selects the entry "other" and returns 1
  // to accept it.
  DLG_SelFolderSetTestHook([](zev::SelFolderModel& picker) {
    const auto& e = picker.Entries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i] == "other") picker.Select(static_cast<int>(i));
    return 1;
  });
  // The result is kept in a variable so that the global hook is removed before the ASSERT, which
  // may leave the test.
  const bool chosen = m.Browse();
  DLG_SelFolderSetTestHook(nullptr);
  ASSERT_TRUE(chosen);
  // The folder is held in stored form with its closing separator.
  EXPECT_EQ(m.Folder(), plat::WindowsPath(TempDir() + "other/"));
  // The list already shows the new folder, without a call to FillList.
  ASSERT_EQ(m.Parts().size(), 1u);
  EXPECT_EQ(m.Parts()[0].name, "q");
}

}  // namespace
