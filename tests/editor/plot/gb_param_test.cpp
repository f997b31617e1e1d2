// The Gerber output's parameter record: the fill from the design, "GB.INI",
// "dozar.are" and the defaults, the work tables and the settings saved after
// the dialog.
#include "editor/plot/gb_param.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/db/pages/env_paths.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::ReadFile;

// Checks how the output record is filled from the design tables, the environment paths and two
// text files in the program folder. SetUp builds a small design with four levels and two apertures
// and makes its store the work store, from which the fill copies its work tables. Tests write
// GB.INI or dozar.are, call Load and compare the record. TearDown frees the record while the
// design still exists, then takes the work store away before the tables go.
struct GbParamFill : tables2_test::DesignTables {
  GbOutParam p{};
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    SetLevelName(2, "SIG2");
    MakeApertures(2);
    SetAperture(1, 20000, 0);
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    // The folder has a blank inside its name and two behind it, so that a trim which removes too
    // much or too little shows up.
    ENV_SetPCBpathname(env, (Folder() + "Work Boards\\  ").c_str());
    ENV_SetPCBfilename(env, "B1");
    EnvPathFile tqp{};
    std::snprintf(tqp.folder, sizeof tqp.folder, "%stqp\\ ", Folder().c_str());
    // The file part is a pattern. The expected paths take the folder from here and the name from
    // the board.
    std::snprintf(tqp.file, sizeof tqp.file, "*.tqp");
    ENV_SetTQPpathfile(env, &tqp);
    ENGENV_SetWorkStore(store);
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    GbParamFree(&p);
    ENGENV_SetWorkStore(nullptr);
    DesignTables::TearDown();
  }
  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Home() { return plat::ProgramFolder(); }
  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(Home() + name, std::ios::binary) << text;
  }
  // Frees the record before filling it, so a test may load several times without losing the
  // earlier tables. The first call frees a record that is still all zero.
  int Load() {
    GbParamFree(&p);
    return GbParamLoad(&p, 1, nullptr);
  }
};

TEST_F(GbParamFill, TheFillGivesTheDefaultsAndTheNinetyNineFiles) {
  ASSERT_EQ(Load(), 1);
  const GbOutSet& s = p.sets->sets[0];
  EXPECT_EQ(p.sets->count, 1);
  EXPECT_EQ(p.setCapacity, 1);
  // The single set must match the current settings byte for byte, padding included.
  EXPECT_EQ(std::memcmp(&s, &p.cur, sizeof s), 0);
  const struct {
    int have, want;
  } fields[] = {
      {s.charCode, 1},      {s.coordMode, 0},      {s.recordLen, 512},    {s.xyOmit, 0},
      {s.unit, 0},          {s.intDigits, 3},      {s.decDigits, 4},      {s.zeroSuppress, 0},
      {s.mirror, 0},        {s.rotation, 0},       {s.scale, 100000},     {s.parity, 0},
      {s.sortAxis, 0},      {s.sortWidth, 1270000}, {s.viaOverlapCheck, 1}, {s.offsetX, 0},
      {s.offsetY, 0},       {s.planeOutlineDcode, 0}, {s.autoDcode, 0},    {s.repeatPitchX, 0},
      {s.repeatPitchY, 0},  {s.repeatCountX, 0},   {s.repeatCountY, 0},   {s.eobStar, 1},
      {s.eobDollar, 0},     {s.eobCR, 0},          {s.eobLF, 0},          {s.eobOther, 0},
      {s.arcMode, 1},       {s.fileFormat, 0},     {s.englishSummary, 0}, {s.reserved[0], 0},
  };
  // A mismatch names the position in the table above, counted from 0 along the rows.
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i].have, fields[i].want) << "field " << i;
  EXPECT_STREQ(s.eobOtherText, "*");
  EXPECT_STREQ(s.controlCode, "G17*G91*G71*G75");
  EXPECT_STREQ(s.apertureCode, "G54D-1");
  EXPECT_STREQ(s.stopCode, "M00");
  EXPECT_STREQ(s.flashCode, "G01XYD03");
  EXPECT_STREQ(s.lineOpenCode, "G01XYD01");
  EXPECT_STREQ(s.lineCloseCode, "G01XYD02");
  // The inner blank of the folder stays, the trailing ones go.
  const std::string folder = Folder() + "Work Boards\\";
  EXPECT_EQ(std::string(p.files[0].path), folder + "B1.G01");
  // The extension is the index plus one, so the last of the 99 entries, index 98, ends in G99.
  EXPECT_EQ(std::string(p.files[98].path), folder + "B1.G99");
  EXPECT_EQ(std::string(p.summaryPath), folder + "B1.gbs");
  EXPECT_EQ(std::string(p.paramFilePath), Folder() + "tqp\\B1.gbp");
  EXPECT_EQ(std::string(p.levelFilePath), Folder() + "tqp\\B1.gbl");
  EXPECT_EQ(p.runProc, &GbOutRun);
  EXPECT_EQ(p.paraDisp, 0);
  // The work tables.
  ASSERT_NE(p.levelTbl, nullptr);
  EXPECT_EQ(p.levelTbl->count, 4);
  // Rows are addressed by level number, so the name given to level 2 is found in row 2.
  EXPECT_STREQ(p.levelTbl->rows[2].name, "SIG2");
  ASSERT_NE(p.apertureTbl, nullptr);
  EXPECT_EQ(p.apertureTbl->rows[1].outX, 20000);
  EXPECT_NE(p.viaTbl, nullptr);
  // "GB.INI" was missing: now there, empty.
  EXPECT_TRUE(gb_test::Exists(Home() + "GB.INI"));
}

TEST_F(GbParamFill, GbIniLinesSetThePathsOnlyWhenLongEnough) {
  // The path is 129 characters long: 3 for the drive, 120 letters and 6 for the file name.
  const std::string longPath = "c:\\" + std::string(120, 'p') + "\\x.gbp";
  // The length counts the tag and the line end: %hpp:abcde is 10 characters plus a line feed, so
  // 11, and is ignored, while one more letter makes 12 and is used. An ignored or empty line keeps
  // the default path, and an empty first line doesn't stop the second from being read.
  const struct {
    const char* what;
    std::string ini;
    std::string param, level;
  } cases[] = {
      {"11 characters", "%hpp:abcde\n%hpl:c:\\lv\\x.gbl\n", Folder() + "tqp\\B1.gbp", "c:\\lv\\x.gbl"},
      {"12 characters", "%hpp:abcdef\n", "abcdef", Folder() + "tqp\\B1.gbl"},
      {"second line only", "\n%hpl:c:\\lv\\x.gbl\n", Folder() + "tqp\\B1.gbp", "c:\\lv\\x.gbl"},
      {"a long first line", "%hpp:" + longPath + "\n%hpl:c:\\lv\\x.gbl\n", longPath, "c:\\lv\\x.gbl"},
  };
  for (const auto& c : cases) {
    // The file is replaced in each case, so a path from the row before can't linger.
    Write("GB.INI", c.ini);
    ASSERT_EQ(Load(), 1) << c.what;
    EXPECT_EQ(std::string(p.paramFilePath), c.param) << c.what;
    EXPECT_EQ(std::string(p.levelFilePath), c.level) << c.what;
  }
}

TEST_F(GbParamFill, ParaDispIsTheDozarKeyInRange) {
  // The values 2 and 3 are kept, while -1 and an empty value fall back to 0. A percent sign before
  // the key is accepted. When the key stands twice, the first line counts.
  const struct {
    const char* text;
    int32_t paraDisp;
  } cases[] = {
      {"%pcbpath:c:\\x\\\ngbhpparadisp:5\n", 0},
      {"GbHpParaDisp:2\n", 2},
      {"%GbHpParaDisp:3\nGbHpParaDisp:1\n", 3},
      {"GbHpParaDisp:-1\n", 0},
      {"GbHpParaDisp:\n", 0},
      {"other:1\nGbHpParaDisp:2", 0},  // a last line without its end is not read
  };
  for (const auto& c : cases) {
    Write("dozar.are", c.text);
    ASSERT_EQ(Load(), 1) << c.text;
    EXPECT_EQ(p.paraDisp, c.paraDisp) << c.text;
  }
}

TEST_F(GbParamFill, GbIniIsRewrittenWithLfLineEnds) {
  ASSERT_EQ(Load(), 1);
  // The blank inside this path must survive both the save and the reload.
  std::strcpy(p.paramFilePath, "c:\\a b\\p.gbp");
  std::strcpy(p.levelFilePath, "c:\\l.gbl");
  EXPECT_EQ(GbIniSave(nullptr, &p), 1);
  // The file is read back as raw bytes, so a CR before a line feed would make the comparison fail.
  EXPECT_EQ(ReadFile(Home() + "GB.INI"), "%hpp:c:\\a b\\p.gbp\n%hpl:c:\\l.gbl\n");
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(std::string(p.paramFilePath), "c:\\a b\\p.gbp");
  EXPECT_EQ(std::string(p.levelFilePath), "c:\\l.gbl");
}

TEST_F(GbParamFill, WithoutAReadableOrCreatableGbIniTheCommandEnds) {
  // The program folder is a file: nothing can be read or created in it.
  const std::string home = tolva::test::TempDir() + "home_is_a_file";
  std::ofstream(home) << "x";
  // Copied into a string at once, because the pointer from getenv may no longer be valid after
  // setenv. A variable that wasn't set comes back as an empty one.
  const std::string saved = std::getenv("TOLVA_HOME") ? std::getenv("TOLVA_HOME") : "";
  setenv("TOLVA_HOME", home.c_str(), 1);
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::Expect("GB.INIをオープンできません");
  EXPECT_EQ(GbOutMain(nullptr), 0);
  // Restored before the checks, so that a failing one can't leave later tests with a program
  // folder that is a file.
  setenv("TOLVA_HOME", saved.c_str(), 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ＧＢ作成");
  // The command works on its own shared record, not on p. Ending early must leave that record
  // without tables.
  EXPECT_EQ(GbParam()->sets, nullptr);
  EXPECT_EQ(GbParam()->levelTbl, nullptr);
}

TEST_F(GbParamFill, TheCommandSavesGbIniWhateverTheDialogAnswers) {
  // The dialog closed with Cancel, without a run.
  DLG_GBOutSetTestHook([](GbOutParam*) { return GbOutDialogAnswer{0, 0}; });
  EXPECT_EQ(GbOutMain(nullptr), 0);
  // The hook outlives the test unless it is removed here, and later tests would then get its
  // answer.
  DLG_GBOutSetTestHook(nullptr);
  // The dialog changed nothing, so the saved lines hold the default paths from the fill.
  EXPECT_EQ(ReadFile(Home() + "GB.INI"), "%hpp:" + Folder() + "tqp\\B1.gbp\n%hpl:" + Folder() + "tqp\\B1.gbl\n");
  // The sets are released after the save, even though no output was run.
  EXPECT_EQ(GbParam()->sets, nullptr);
}

}  // namespace
