#include "editor/files/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/shell/view_area.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

struct IniFile : ::testing::Test {
  std::string native;  // the program folder's "dozar.are"
  std::string folder;  // the program folder, stored form
  void SetUp() override {
    native = plat::ProgramFolder() + "dozar.are";
    folder = plat::ProgramFolderWindows();
  }
  void Put(const std::string& bytes) { std::ofstream(native, std::ios::binary) << bytes; }
  std::string Get() {
    std::ifstream in(native, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(IniFile, ReadersTakeTheLastLineOfTheirKeyInAnyCase) {
  Put("%pcbpath:C:\\old\\\r\n%WPSNAME:board.tpw\r\n%pcbpath:C:\\work\\\r\n%maingrid:4.5\r\n%qvmode:7");
  char buf[520];
  ASSERT_NE(Ini_GetLastDesignPath(folder.c_str(), buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\work\\board") << "the extension goes, the later folder wins, a drive colon stays";
  EXPECT_EQ(Ini_GetMainGrid(folder.c_str()), 4.5);
  EXPECT_EQ(Ini_GetSubGrid(folder.c_str()), 3.0) << "missing";
  EXPECT_EQ(Ini_GetQvMode(folder.c_str()), 2) << "any other first character";
  Put("%wpsname:abc\r\n%pcbpath:\r\n");
  ASSERT_NE(Ini_GetLastDesignPath(folder.c_str(), buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, " no name ") << "an empty folder line read last";
  std::filesystem::remove(native);
  EXPECT_EQ(Ini_GetLastDesignPath(folder.c_str(), buf, sizeof buf), nullptr);
  EXPECT_EQ(Ini_GetMainGrid(folder.c_str()), 0.0);
  EXPECT_EQ(Ini_GetQvMode(folder.c_str()), 0);
}

TEST_F(IniFile, WritersReplaceTheirLinesKeepTheRestAndAppendWhenAbsent) {
  struct Case {
    const char* before;
    int (*write)();
    const char* after;
  } cases[] = {
      // Two lines of the key: both replaced, in place.
      {"%pcbpath:a\r\n%x:1\r\n%pcbpath:b\r\n", [] { return Ini_SetPcbPath("C:\\new\\"); },
       "%pcbpath:C:\\new\\\r\n%x:1\r\n%pcbpath:C:\\new\\\r\n"},
      // A last line without a line end is replaced with one, three decimals.
      {"%x:1\r\n%maingrid:2", [] { return Ini_SetMainGrid(2.5); }, "%x:1\r\n%maingrid:2.500\r\n"},
      // Capitals are another key for the writer: the line is appended.
      {"%WPSNAME:old.tpw\r\n", [] { return Ini_SetWpsName("new.tpw"); },
       "%WPSNAME:old.tpw\r\n%wpsname:new.tpw\r\n"},
      // Other keys stay as they were; a last line without its end gets one
      // before the appended line, so its value is not run into the new key.
      {"%subgridx:9\r\n%zz:1", [] { return Ini_SetSubGrid(3.0); }, "%subgridx:9\r\n%zz:1\r\n%subgrid:3.000\r\n"},
      // Bytes after a 0x1A stay, and lines keep their own ends.
      {"%pcbpath:a\r\n\x1A%x:1\n\x1A\xFF rest", [] { return Ini_SetPcbPath("C:\\new\\"); },
       "%pcbpath:C:\\new\\\r\n\x1A%x:1\n\x1A\xFF rest"},
      {"%x:1\r\n\x1A", [] { return Ini_SetWpsName("n.tpw"); }, "%x:1\r\n\x1A\r\n%wpsname:n.tpw\r\n"},
  };
  for (const Case& c : cases) {
    Put(c.before);
    EXPECT_EQ(c.write(), 1) << c.before;
    EXPECT_EQ(Get(), std::string(c.after)) << c.before;
  }
  char buf[100];
  Put("%WPSNAME:old.tpw\r\n");
  Ini_SetWpsName("new.tpw");
  EXPECT_STREQ(Ini_GetWpsName(buf, sizeof buf), "new.tpw") << "the readers take the later line";
}

// Values that would misdrive the view are refused: the grid limits take
// their defaults, the zoom maximum 3200, a long display mode is held at the
// int's end.
TEST_F(IniFile, ReadValuesOutsideTheirRangeAreRefused) {
  struct Case {
    const char* line;
    double mainGrid, zoomMax;
  } cases[] = {
      {"%maingrid:nan\r\n%ZoomMAX:nan\r\n", 2.0, 3200.0},
      {"%maingrid:inf\r\n%ZoomMAX:inf\r\n", 2.0, 3200.0},
      {"%maingrid:-1\r\n%ZoomMAX:199\r\n", 2.0, 3200.0},
      {"%maingrid:3000.5\r\n%ZoomMAX:3201\r\n", 2.0, 3200.0},
      {"%maingrid:3000\r\n%ZoomMAX:200\r\n", 3000.0, 200.0},
      {"%maingrid:0\r\n%ZoomMAX:3200\r\n", 0.0, 3200.0},
  };
  for (const Case& c : cases) {
    Put(c.line);
    EXPECT_EQ(Ini_GetMainGrid(folder.c_str()), c.mainGrid) << c.line;
    VIEW_SetZoomMax(Ini_GetZoomMax(folder.c_str()));
    EXPECT_EQ(VIEW_GetZoomMax(), c.zoomMax) << c.line;
  }
  Put("%subgrid:-0.5\r\n");
  EXPECT_EQ(Ini_GetSubGrid(folder.c_str()), 3.0);
  Put("%display:99999999999\r\n");
  EXPECT_EQ(Ini_GetDisplay(folder.c_str()), INT32_MAX);
  Put("%display:-99999999999\r\n");
  EXPECT_EQ(Ini_GetDisplay(folder.c_str()), INT32_MIN);
  Put("%display:3\r\n");
  EXPECT_EQ(Ini_GetDisplay(folder.c_str()), 3);
  VIEW_SetZoomMax(3200.0);
}

TEST_F(IniFile, AMissingFileIsMadeWithTheWritersNewFileLine) {
  std::filesystem::remove(native);
  EXPECT_EQ(Ini_SetMainGrid(2.0), 0);
  EXPECT_EQ(Get(), "%maingrid:2.000000\r\n") << "six decimals in a new file";
}

TEST_F(IniFile, AFileThatCannotBeRewrittenIsReportedAndKept) {
  const std::string before = "%wpsname:old.tpw\r\n%x:" + std::string(300, '1') + "\r\n";
  Put(before);
  const std::filesystem::path dir = std::filesystem::path(native).parent_path();
  const auto perms = std::filesystem::status(dir).permissions();
  // The folder refuses new files; root ignores that, so the file size is
  // capped below the new content as well.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit capped = old;
  capped.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &capped);
  tolva::test::MsgBoxScript::AllowAll();
  const int written = Ini_SetWpsName("new.tpw");
  setrlimit(RLIMIT_FSIZE, &old);
  std::filesystem::permissions(dir, perms);
  EXPECT_EQ(written, 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].text, "ファイルDozar.Areをオープンできません");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "wpsname registor");
  EXPECT_EQ(Get(), before) << "the file is kept";
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".dozar.are."), std::string::npos) << "no temporary file left";
}

}  // namespace
