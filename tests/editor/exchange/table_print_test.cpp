// The table output's dialog model and driver: defaults at every opening,
// keyboard entries that are asked again, the checks before the output and
// its question, the title line, the output name functions and failures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "editor/exchange/table_print_files.h"
#include "editor/exchange/table_print_model.h"
#include "editor/exchange/table_print_output.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The extension starts at the first dot after the last separator, so a.b.c loses .b.c and not just
// .c. A colon also ends the folder part, as z:b.x shows, and an empty path gives two empty
// strings.
TEST(TablePrintNames, FileNamePartsAndExtensions) {
  struct Case {
    const char* path;
    const char* noExt;
    const char* part;
  } cases[] = {
      {"C:\\x\\a.b.c", "C:\\x\\a", "a.b.c"},
      {"c:\\my.dir\\b.tpw", "c:\\my.dir\\b", "b.tpw"},  // a dot in a folder stays
      {"board", "board", "board"},
      {"z:b.x", "z:b", "b.x"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameNoExt(c.path), c.noExt) << c.path;
    EXPECT_EQ(PathFileNamePart(c.path), c.part) << c.path;
  }
  // "表" ends in the byte 0x5C, which is no separator.
  const std::string sjis = plat::ToSjis("c:\\表.d\\表.tpw");
  EXPECT_EQ(plat::FromSjis(FileNameNoExt(sjis)), "c:\\表.d\\表");
  EXPECT_EQ(plat::FromSjis(PathFileNamePart(sjis)), "表.tpw");

  std::string out = "kept";
  // A kind without a file name returns false and leaves the caller's string alone. Kind 1000 is
  // accepted although it lies outside the table kinds, and gives the TPW name.
  EXPECT_FALSE(TableFileName("b", &out, 12));
  EXPECT_FALSE(TableFileName("b", &out, 1001));
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(TableFileName("b", &out, 1000));
  EXPECT_EQ(out, "b.TPW");
  EXPECT_TRUE(TableFileName("b", &out, kTblViaLevels));
  EXPECT_EQ(out, "b.VA2");
}

TEST(TablePrintTitle, TextsAtTheirPlacesAndALongNameClipped) {
  const std::string time = "2026/12/15   09:05:03";
  // The line has fixed byte positions: title at 10, name at 24, time at 40, closing frame at 62.
  // This title is 16 bytes long and would reach 26, so the name covers its last two-byte
  // character.
  const std::string pll = plat::FromSjis(TablePrint_TitleLine(plat::ToSjis("塗り込みライン表"), "board.TPW", time));
  EXPECT_EQ(pll, "＊        塗り込みラインboard.TPW       2026/12/15   09:05:03 ＊\r\n")
      << "the name part overwrites the title's last character";
  const std::string name(50, 'N');
  const std::string longer = TablePrint_TitleLine(plat::ToSjis("ホール表"), name, time);
  EXPECT_EQ(longer.size(), 66u);
  // The name would run from 24 to 74 but stops at the frame. The time is put over it from 40 to
  // 60, which leaves one N visible at 61.
  EXPECT_EQ(longer.substr(40, 22), time + "N");
  EXPECT_EQ(plat::FromSjis(longer.substr(62)), "＊\r\n") << "the frame and the line end stay";
  // A two-byte character that would cross the frame is left out whole.
  std::string sjisName = std::string(37, 'N') + plat::ToSjis("表");
  // The 37 letters end at byte 60, so the two-byte character would need 61 and the frame's first
  // byte 62. It is dropped and 61 stays blank; the empty time covers nothing here.
  const std::string cut = TablePrint_TitleLine("T", sjisName, "");
  EXPECT_EQ(cut.substr(24, 38), std::string(37, 'N') + " ");
}

// Points the design's path at the temporary folder with the name board, from which the dialog
// builds its base name. The message box and keyboard scripts outlive a test, so they are cleared
// around it.
struct TablePrintModel : tolva::test::DesignStore {
  TablePrintRec r;
  void SetUp() override {
    DesignStore::SetUp();
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    quillet::ClearScript();
    MsgBoxScript::Clear();
    DesignStore::TearDown();
  }
  // Base gives the path in Windows form, as the dialog holds it, while Read and Put use the host's
  // own form of the same folder.
  static std::string Base() { return plat::WindowsPath(tolva::test::TempDir()) + "board"; }
  // The tests below take an empty result to mean that the output did not write the file.
  static std::string Read(const char* name) { return tolva::test::ReadFileBytes(tolva::test::TempDir() + name); }
  static void Put(const char* name) {
    // A failed ASSERT leaves only this helper and not the test that called it.
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name, "old"));
  }
};

TEST_F(TablePrintModel, EveryOpeningStartsFromTheDefaults) {
  for (int opening = 0; opening < 2; ++opening) {
    // Both passes use the same record, so the second one shows that Init resets what the first
    // pass changed, and not merely that a fresh record starts out right.
    TablePrintDlg_Init(&r, ctx);
    for (int k = 0; k < kTableKinds; ++k) EXPECT_EQ(r.check[k], 0);
    EXPECT_EQ(r.separator, ',');
    EXPECT_EQ(r.decimals, '3');
    EXPECT_EQ(r.base, Base());
    EXPECT_EQ(r.check[TablePrint_Entry(1400)], 0) << "kept off";
    EXPECT_EQ(r.keptOff[TablePrint_Entry(1400)], 1);
    EXPECT_EQ(r.check[TablePrint_Entry(1402)], 1) << "hidden but written";
    EXPECT_FALSE(TablePrint_Shown(TablePrint_Entry(1402)));
    EXPECT_FALSE(TablePrint_Enabled(r, TablePrint_Entry(1505))) << "until its table is chosen";
    // Changes of this opening are gone at the next.
    TablePrint_Click(&r, 1376, 1);
    r.separator = ';';
  }
  // The last pass ended with table 1376 chosen, which is what enables its column box. The box that
  // is kept off stays disabled all the same.
  EXPECT_TRUE(TablePrint_Enabled(r, TablePrint_Entry(1505)));
  EXPECT_FALSE(TablePrint_Enabled(r, TablePrint_Entry(1400)));
}

TEST_F(TablePrintModel, ColumnClicksAndTheTablesWithoutColumnBoxes) {
  TablePrintDlg_Init(&r, ctx);
  // A click carries the wanted state, but a disabled box ignores it and stays checked. The same
  // click takes effect once the table is chosen.
  TablePrint_Click(&r, 1505, 0);  // its table not chosen: the box is disabled
  EXPECT_EQ(r.check[TablePrint_Entry(1505)], 1);
  TablePrint_Click(&r, 1376, 1);
  TablePrint_Click(&r, 1505, 0);
  EXPECT_EQ(r.check[TablePrint_Entry(1505)], 0);
  TablePrint_Click(&r, kTablePrintDefViaLevelBox, 0);
  EXPECT_EQ(r.check[TablePrint_Entry(kTablePrintDefViaLevelBox)], 1) << "always written";
  TablePrint_Click(&r, 1374, 1);  // defined vias: columns stay disabled and checked
  EXPECT_FALSE(TablePrint_Enabled(r, TablePrint_Entry(1422)));
  int32_t flags[12];
  // The flags are read from the boxes' checks and not from whether they are enabled, so these
  // disabled columns still count as wanted.
  TablePrint_ColumnFlags(r, kTblDefVias, flags);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(flags[c], 1);
  TablePrint_ColumnFlags(r, kTblLevels, flags);
  EXPECT_EQ(flags[2], 0);
  EXPECT_EQ(flags[1], 1);
}

TEST_F(TablePrintModel, KeyboardEntriesAskAgainAndCancelKeepsTheOldValue) {
  TablePrintDlg_Init(&r, ctx);
  // The cases share one record and depend on their order: the cancelled entries expect the ';' and
  // the '4' that the cases before them stored.
  struct Case {
    bool separator;
    std::vector<std::vector<std::string>> answers;  // one box each; the last escaped when empty
    int result;
    char value;
  } cases[] = {
      {true, {{"5"}, {";"}}, 1, ';'},
      {true, {{"5"}, {}}, 0, ';'},  // asked again, cancelled: the earlier value stays
      {false, {{"0"}, {"6"}, {"4"}}, 1, '4'},
      {false, {{"6"}, {}}, 0, '4'},
  };
  for (const Case& c : cases) {
    quillet::ClearScript();
    // One scripted answer is used up per prompt. An entry out of range, such as 0 or 6 for the
    // decimals, only brings the next prompt.
    for (const auto& a : c.answers) quillet::ScriptAnswer({a});
    const int result = c.separator ? TablePrint_TypeSeparator(&r, nullptr) : TablePrint_TypeDecimals(&r, nullptr);
    EXPECT_EQ(result, c.result);
    // The number of prompts shows that a refused entry was really asked again; the final value
    // alone would not tell.
    EXPECT_EQ(quillet::ScriptedPrompts().size(), c.answers.size());
    EXPECT_EQ(c.separator ? r.separator : r.decimals, c.value);
  }
}

TEST_F(TablePrintModel, TheChecksBeforeTheOutput) {
  TablePrintDlg_Init(&r, ctx);
  // The box opens inside Execute, so its answer has to be scripted before the call.
  MsgBoxScript::Expect("出力する表を選択してください。");
  EXPECT_EQ(TablePrint_Execute(&r, ctx, nullptr), 0);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "表出力");

  TablePrint_Click(&r, 1377, 1);  // holes
  // The hole table must be chosen first, since clicks on the column boxes of an unchosen table are
  // ignored. Entries 24 to 33 are its ten column boxes.
  for (int e = 24; e <= 33; ++e) TablePrint_Click(&r, kTablePrintBoxIds[e], 0);
  TablePrint_Click(&r, 1375, 1);  // via layers: no column boxes
  MsgBoxScript::Expect("出力する項目を選択してください。");
  // One chosen table without columns stops the whole output, including the via layers that could
  // be written. The caption names the table at fault.
  EXPECT_EQ(TablePrint_Execute(&r, ctx, nullptr), 0);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "ホール表");
  EXPECT_EQ(Read("board.VLL"), "") << "nothing written while the dialog stays";

  // Its column boxes are still unchecked, but a table that is not chosen is not asked for columns.
  TablePrint_Click(&r, 1377, 0);
  EXPECT_EQ(TablePrint_Execute(&r, ctx, nullptr), 1) << "only the via layers: no column question";
  EXPECT_EQ(Read("board.VLL").substr(0, 4), plat::ToSjis("＊＊"));
}

TEST_F(TablePrintModel, ExistingFilesAreListedInTheQuestion) {
  TablePrintDlg_Init(&r, ctx);
  Put("board.LVL");
  Put("board.LLL");
  TablePrint_Click(&r, 1376, 1);
  TablePrint_Click(&r, 1379, 1);
  TablePrint_Click(&r, 1380, 1);
  // Three tables are chosen and two of their files exist, so the question must leave out
  // board.PLL. Cancelling returns 0 before anything is written, not even the new file.
  MsgBoxScript::Expect("上書きしてもよろしいですか？", plat::IDCANCEL);
  EXPECT_EQ(TablePrint_Execute(&r, ctx, nullptr), 0);
  const std::string base = plat::FromSjis(Base());
  EXPECT_EQ(MsgBoxScript::Shown().back().text,
            "上書きしてもよろしいですか？\n" + base + ".LVL\n" + base + ".LLL\n");
  EXPECT_EQ(Read("board.LVL"), "old");
  EXPECT_EQ(Read("board.PLL"), "");
  MsgBoxScript::Expect("上書きしてもよろしいですか？");
  EXPECT_EQ(TablePrint_Execute(&r, ctx, nullptr), 1);
  const std::string pll = plat::FromSjis(Read("board.PLL"));
  // The title line carries the name board.TPW in the PLL file too, and it covers the end of the
  // table's title.
  EXPECT_NE(pll.find("塗り込みラインboard.TPW"), std::string::npos);
  EXPECT_EQ(pll.substr(pll.size() - 15), "*End of Table\r\n");
  EXPECT_NE(Read("board.LVL"), "old");
}

TEST_F(TablePrintModel, AFileThatCannotBeCreatedStopsTheOutputWithTheReason) {
  TablePrintDlg_Init(&r, ctx);
  TablePrint_Click(&r, 1376, 1);
  TablePrint_Click(&r, 1381, 1);
  // The level file is written; the text-line file's name is a folder.
  ASSERT_EQ(::mkdir((tolva::test::TempDir() + "board.TLL").c_str(), 0755), 0);
  MsgBoxScript::Expect("");
  // The result is 1 although a file failed, so a caller cannot tell failure from it; only the
  // message box reports it.
  EXPECT_EQ(TablePrint_Execute(&r, ctx, nullptr), 1);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "表出力");
  EXPECT_EQ(MsgBoxScript::Shown().back().text, std::strerror(EISDIR));
  EXPECT_NE(Read("board.LVL"), "") << "files written so far stay";
}

}  // namespace
