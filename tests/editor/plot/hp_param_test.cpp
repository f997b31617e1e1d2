// The plot command's parameter record: the fill, "dozar.are" and its
// registration lines, the per-file net pens and their file.
#include "editor/plot/hp_param.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace std::string_literals;

#include "core/db/pages/env_paths.h"
#include "editor/plot/hp_run.h"
#include "editor/plot/ini_line.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::ReadFile;

// Builds a small design with a board name and folders, from which Load() fills the parameter
// record p. The expected paths all come from the two folders set here, the board's own and the tqp
// folder, and from the name B1. Tests that need dozar.are write it first and then load.
struct HpParamFill : tables2_test::DesignTables {
  PlotParam p{};
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    // This name and the aperture size below are looked up again in the level and size tables that
    // the fill builds.
    SetLevelName(2, "SIG2");
    MakeApertures(2);
    SetAperture(1, 20000, 0);
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    // The folder has a blank inside and two at its end, to show which of them the fill takes off.
    // The tqp folder below ends in a blank for the same reason.
    ENV_SetPCBpathname(env, (Folder() + "Work Boards\\  ").c_str());
    ENV_SetPCBfilename(env, "B1");
    EnvPathFile tqp{};
    std::snprintf(tqp.folder, sizeof tqp.folder, "%stqp\\ ", Folder().c_str());
    std::snprintf(tqp.file, sizeof tqp.file, "*.tqp");
    ENV_SetTQPpathfile(env, &tqp);
    ENGENV_SetWorkStore(store);
    tolva::test::MsgBoxScript::AllowAll();
    // The file lies in the program folder and outlasts a test, so one left over would change the
    // paths of the next.
    std::remove((Home() + "dozar.are").c_str());
    // The net pen file is written into this folder, so it has to exist on disk.
    std::filesystem::create_directories(tolva::test::TempDir() + "Work Boards");
  }
  void TearDown() override {
    // The record and the pointer to the work store are given up before the base class takes the
    // design down.
    HpParamFree(&p);
    ENGENV_SetWorkStore(nullptr);
    DesignTables::TearDown();
  }
  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Home() { return plat::ProgramFolder(); }
  // Binary mode keeps the line ends as they are given, since the tests compare whole files.
  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(Home() + name, std::ios::binary) << text;
  }
  void Load() {
    // A fill allocates tables, so those of an earlier load are freed first. Before the first load
    // p is all zeros.
    HpParamFree(&p);
    HpParamLoad(&p);
  }
  std::string Tqp(const char* ext) { return Folder() + "tqp\\B1." + ext; }
};

TEST_F(HpParamFill, TheFillGivesTheDefaults) {
  Load();
  const PlotSet& s = p.sets->sets[0];
  EXPECT_EQ(p.sets->count, 1);
  EXPECT_EQ(p.setCapacity, 1);
  // Compared byte by byte, so a field missing from the list below would still show a difference
  // between the stored set and the current one.
  EXPECT_EQ(std::memcmp(&s, &p.cur, sizeof s), 0);
  const struct {
    int have, want;
  } fields[] = {
      {s.format, 0},     {s.mirror, 0},         {s.rotation, 0},        {s.scale, 200000},   {s.recordMode, 1},
      {s.singleLine, 0}, {s.viaOverlapCheck, 1}, {s.fillOutline, 0},    {s.offsetX, 0},      {s.offsetY, 0},
      {s.sortAxis, 0},   {s.sortWidth, 1270000}, {s.lineEnd, 1},        {s.netPen, 0},       {s.thermalShape, 0},
      {s.hatch, 0},      {s.reserved[0], 0},     {s.reserved[1], 0},
  };
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i].have, fields[i].want) << "field " << i;
  // The inner blank of the folder stays, the trailing ones go.
  const std::string folder = Folder() + "Work Boards\\";
  // File names count from 1 with two digits, so index 0 gives H01, index 9 H10 and index 98 H99.
  EXPECT_EQ(std::string(p.files[0].path), folder + "B1.H01");
  EXPECT_EQ(std::string(p.files[9].path), folder + "B1.H10");
  EXPECT_EQ(std::string(p.files[98].path), folder + "B1.H99");
  EXPECT_EQ(std::string(p.summaryPath), folder + "B1.hps");
  EXPECT_EQ(std::string(p.paramFilePath), Tqp("hpp"));
  EXPECT_EQ(std::string(p.levelFilePath), Tqp("hpl"));
  EXPECT_EQ(std::string(p.penFilePath), Tqp("hpn"));
  EXPECT_EQ(p.runProc, &HpOutRun);
  EXPECT_EQ(p.paraDisp, 0);
  ASSERT_NE(p.levelTbl, nullptr);
  EXPECT_STREQ(p.levelTbl->rows[2].name, "SIG2");
  ASSERT_NE(p.sizeTbl, nullptr);
  EXPECT_EQ(p.sizeTbl->rows[1].outX, 20000);
  EXPECT_EQ(p.sizeTbl->rows[1].linePen, 0);
  EXPECT_NE(p.viaTbl, nullptr);
  // Without a net pen file no tables are made for the files, and the pointers stay null.
  EXPECT_EQ(p.penTbls[0], nullptr);
  EXPECT_EQ(p.netPens[0], nullptr);
}

TEST_F(HpParamFill, DozarKeysSetThePathsOnlyWhenEachComesOnce) {
  // The three path keys count only together: if one is missing, comes twice or is written in
  // capitals, all three paths fall back to their defaults. GbHpParaDisp is read apart from them
  // and in any case of letters; 2 is taken, while 7 gives 0.
  const struct {
    const char* text;
    std::string param;
    int32_t paraDisp;
  } cases[] = {
      {"%hpp:c:\\a.hpp\n%hpl:c:\\a.hpl\n%hpn:c:\\a.hpn\n", "c:\\a.hpp", 0},
      {"%hpp:c:\\a.hpp\n%hpl:c:\\a.hpl\n", "", 0},  // no hpn: all three take their defaults
      {"%HPP:c:\\a.hpp\n%hpl:c:\\a.hpl\n%hpn:c:\\a.hpn\n", "", 0},  // capitals are another key
      {"%hpp:c:\\a.hpp\n%hpp:c:\\a.hpp\n%hpl:c:\\a.hpl\n%hpn:c:\\a.hpn\n", "", 0},
      {"gbhpparadisp:2\n", "", 2},
      {"GbHpParaDisp:7\n", "", 0},
      {"GbHpParaDisp:3", "", 0},  // a last line without its end is not read
  };
  for (const auto& c : cases) {
    Write("dozar.are", c.text);
    Load();
    // An empty expected path stands for the defaults, checked on the first and the last of the
    // three keys.
    EXPECT_EQ(std::string(p.paramFilePath), c.param.empty() ? Tqp("hpp") : c.param) << c.text;
    EXPECT_EQ(std::string(p.penFilePath), c.param.empty() ? Tqp("hpn") : "c:\\a.hpn") << c.text;
    EXPECT_EQ(p.paraDisp, c.paraDisp) << c.text;
  }
}

TEST_F(HpParamFill, IniLineKeyAndValue) {
  EXPECT_EQ(IniLineKey("%hpp:c:\\x.hpp\n"), "hpp");
  EXPECT_EQ(IniLineKey("%GbHp%ParaDisp:1\n"), "GbHpParaDisp");
  // Without a colon the whole line comes back, line end included, so it cannot equal a key name.
  EXPECT_EQ(IniLineKey("nokey\n"), "nokey\n");
  EXPECT_EQ(IniLineValue("%hpl:c:\\a b\\x.hpl\n"), "c:\\a b\\x.hpl");
  // The value starts after the first colon and keeps later ones, which paths with a drive letter
  // need.
  EXPECT_EQ(IniLineValue("%hpl:c:\\x:y\n"), "c:\\x:y");
  EXPECT_EQ(IniLineValue("%hpl:\n"), "");
  EXPECT_EQ(IniLineValue("nokey\n"), "");
}

TEST_F(HpParamFill, RegistrationAppendsOnlyTheMissingLines) {
  Load();
  // Short paths put in place of the filled ones, so that the expected files can be written out in
  // full.
  std::strcpy(p.paramFilePath, "c:\\P.hpp");
  std::strcpy(p.levelFilePath, "c:\\L.hpl");
  std::strcpy(p.penFilePath, "c:\\N.hpn");
  // Lines with a known key are replaced where they stand and foreign lines such as %pcb are kept.
  // Missing keys follow at the end in the order hpp, hpl, hpn. In the last case the two replaced
  // hpp lines are followed by all three, which makes five lines.
  const struct {
    std::string before, after;
  } cases[] = {
      {"%pcb:x\n%hpp:old\n%hpl:old\n", "%pcb:x\n%hpp:c:\\P.hpp\n%hpl:c:\\L.hpl\n%hpn:c:\\N.hpn\n"},
      {"%hpn:old\n", "%hpn:c:\\N.hpn\n%hpp:c:\\P.hpp\n%hpl:c:\\L.hpl\n"},
      {"%hpl:old\n%hpp:o\n%hpn:o\n", "%hpl:c:\\L.hpl\n%hpp:c:\\P.hpp\n%hpn:c:\\N.hpn\n"},
      {"", "%hpp:c:\\P.hpp\n%hpl:c:\\L.hpl\n%hpn:c:\\N.hpn\n"},
      // A key twice: all three are appended after the replaced lines.
      {"%hpp:a\n%hpp:b\n", "%hpp:c:\\P.hpp\n%hpp:c:\\P.hpp\n%hpp:c:\\P.hpp\n%hpl:c:\\L.hpl\n%hpn:c:\\N.hpn\n"},
  };
  for (const auto& c : cases) {
    Write("dozar.are", c.before);
    ASSERT_EQ(HpIniRegister(nullptr, &p), 1);
    EXPECT_EQ(ReadFile(Home() + "dozar.are"), c.after) << c.before;
  }
  // The registration leaves no temporary file beside it.
  for (const auto& entry : std::filesystem::directory_iterator(Home()))
    EXPECT_EQ(entry.path().filename().string().find("dozar.are."), std::string::npos) << entry.path();
}

// Net pens of three nets, two files; the file's bytes follow its layout.
TEST_F(HpParamFill, NetPensRoundTripThroughTheirFile) {
  Load();
  // Entries are numbered from 1, so a list for three nets is filled at 1 to 3 and entry 0 stays
  // spare.
  p.netTbl = HpNetListNew(3);
  p.netTbl->count = 3;
  p.netTbl->entries[1] = {11, "GND", 0, 0};
  p.netTbl->entries[2] = {12, "VCC", 0, 0};
  p.netTbl->entries[3] = {13, "", 0, 0};
  // Two files are written, the second with an empty list.
  p.setCapacity = 2;
  p.netPens[0] = HpNetListNew(3);
  p.netPens[0]->count = 2;
  p.netPens[0]->entries[1] = {12, "VCC", 3, 0};
  p.netPens[0]->entries[2] = {13, "", 4, 1};
  p.netPens[1] = HpNetListNew(3);
  ASSERT_EQ(HpNetPenWrite(nullptr, &p), 1);
  const std::string path = plat::NativePath(HpNetPenPath(&p));
  EXPECT_EQ(HpNetPenPath(&p), Folder() + "Work Boards\\B1.hnp");
  const std::string bytes = ReadFile(path);
  // Two bytes for the number of files, four for the count of the first, three entries of 40 bytes
  // (the spare entry 0 is written along with the two used) and four for the count of the second:
  // 130 in all. A count of 0 is followed by no entries, not even the spare one.
  ASSERT_EQ(bytes.size(), 2u + 4 + 3 * 40 + 4);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x00\x02\x00\x00\x00", 6));
  // Entry 1 follows the 6 bytes of header and the 40 of entry 0. Inside it the net number is at 0,
  // the name at 4 and the pen at 36, low byte first.
  const std::string entry1 = bytes.substr(6 + 40, 40);
  EXPECT_EQ(entry1.substr(0, 4), std::string("\x0c\x00\x00\x00", 4));
  EXPECT_EQ(entry1.substr(4, 4), "VCC\0"s.substr(0, 4));
  EXPECT_EQ(entry1.substr(36, 4), std::string("\x03\x00\x00\x00", 4));
  EXPECT_EQ(bytes.substr(6 + 120, 4), std::string(4, '\0'));  // file 2: count 0

  // The written tables are kept for the comparison and taken out of p, so that the lists read back
  // are new ones. The test then has to free them itself.
  PlotNetTbl* before[2] = {p.netPens[0], p.netPens[1]};
  p.netPens[0] = p.netPens[1] = nullptr;
  ASSERT_EQ(HpNetPenRead(&p), 1);
  ASSERT_NE(p.netPens[0], nullptr);
  ASSERT_EQ(p.netPens[0]->count, 2);
  for (int i = 1; i <= 2; ++i)
    EXPECT_EQ(std::memcmp(&p.netPens[0]->entries[i], &before[0]->entries[i], sizeof(PlotNetEntry)), 0) << i;
  // A file with count 0 still gets a list, while the third place stays null because the file names
  // only two.
  ASSERT_NE(p.netPens[1], nullptr);
  EXPECT_EQ(p.netPens[1]->count, 0);
  EXPECT_EQ(p.netPens[2], nullptr);
  for (PlotNetTbl* t : before) MemFree(nullptr, t, nullptr);

  // No net pens any more: the old file goes.
  p.netPens[0]->count = 0;
  // Both lists are empty now, so writing removes the file instead of leaving one without entries.
  ASSERT_EQ(HpNetPenWrite(nullptr, &p), 1);
  EXPECT_FALSE(gb_test::Exists(path));
}

// Entries beyond the room of the design's nets, nets the design lacks and a
// file whose counts overrun it give no more than fits.
TEST_F(HpParamFill, BrokenOrOversizedNetPenFilesAreBounded) {
  Load();
  const std::string path = plat::NativePath(HpNetPenPath(&p));
  // The raw bytes of the record are used, as the file holds entries in just this form.
  auto entry = [](int32_t net, int16_t pen) {
    PlotNetEntry e{net, "X", pen, 0};
    return std::string(reinterpret_cast<const char*>(&e), sizeof e);
  };
  auto file = [&](int16_t files, int32_t count, const std::string& entries) {
    std::string b(reinterpret_cast<const char*>(&files), 2);
    b.append(reinterpret_cast<const char*>(&count), 4);
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the read.
    std::ofstream(path, std::ios::binary) << b << entries;
  };
  // The design's two nets set the room: a list read for a file takes at most two entries.
  p.netTbl = HpNetListNew(2);
  p.netTbl->count = 2;
  p.netTbl->entries[1] = {11, "GND", 0, 0};
  p.netTbl->entries[2] = {12, "VCC", 0, 0};
  // Four entries, one of a net not in the design, duplicates beyond the room.
  file(1, 4, entry(0, 0) + entry(11, 2) + entry(99, 2) + entry(11, 3) + entry(12, 4));
  ASSERT_EQ(HpNetPenRead(&p), 1);
  ASSERT_NE(p.netPens[0], nullptr);
  EXPECT_EQ(p.netPens[0]->count, 2);
  // Net 99 is skipped as unknown and the second entry of net 11 takes the last place, so net 12 no
  // longer fits. Duplicates are thus kept and use up room.
  EXPECT_EQ(p.netPens[0]->entries[2].net, 11);
  MemFree(nullptr, p.netPens[0], nullptr);
  // Set back to null so that the check after the next read shows that a refused file leaves no
  // list behind.
  p.netPens[0] = nullptr;
  // A count the file cannot hold.
  file(1, 1000, entry(0, 0) + entry(11, 2));
  // 1000 entries and the spare one would need 40040 bytes, but only 80 follow the header.
  EXPECT_EQ(HpNetPenRead(&p), 0);
  EXPECT_EQ(p.netPens[0], nullptr);
  // No design nets: no net pens.
  file(1, 1, entry(0, 0) + entry(11, 2));
  // The file itself would be readable; what is missing now is the net list that its entries are
  // matched against.
  MemFree(nullptr, p.netTbl, nullptr);
  p.netTbl = nullptr;
  EXPECT_EQ(HpNetPenRead(&p), 0);
  std::remove(path.c_str());
}

}  // namespace
