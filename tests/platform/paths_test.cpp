#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Points HOME into the test's folder (the drive C: of stored paths).
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("HOME");
    old_home_ = old ? old : "";
    home_ = tolva::test::TempDir() + "user/";
    fs::create_directories(home_);
    setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override { setenv("HOME", old_home_.c_str(), 1); }
  std::string home_, old_home_;
};

struct NativeCase {
  const char* windows_utf8;  // converted to CP932 before the call
  const char* native;        // "~/" stands for the home folder
};

std::string Expand(const std::string& s, const std::string& home) {
  return s.rfind("~/", 0) == 0 ? home + s.substr(2) : s;
}

TEST_F(PathsTest, NativePathMapsDrivesAndSeparators) {
  const NativeCase cases[] = {
      {"c:\\tolva\\Pcb\\a.tpw", "~/tolva/Pcb/a.tpw"},
      {"C:\\", "~/"},
      {"c:", "~/"},
      {"D:\\data\\x.chi", "~/data/x.chi"},          // every drive but Z is the home folder
      {"z:\\usr\\share\\x", "/usr/share/x"},
      {"Z:\\", "/"},
      {"\\tolva\\x", "~/tolva/x"},                  // rooted on the current drive, C:
      {"Pcb\\a.tpw", "Pcb/a.tpw"},                  // relative stays relative
      {"..\\parts\\a.chi", "../parts/a.chi"},
      {"c:\\表\\b", "~/表/b"},                      // 表 is 0x95 0x5C: its trail byte is no separator
      {"c:\\ソフト表", "~/ソフト表"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string sjis = plat::ToSjis(c.windows_utf8);
    EXPECT_EQ(plat::NativePath(sjis), Expand(c.native, home_)) << c.windows_utf8;
  }
  EXPECT_EQ(plat::ToSjis("表"), "\x95\x5C");
}

TEST_F(PathsTest, WindowsPathIsTheReverse) {
  const NativeCase cases[] = {
      {"c:\\tolva\\Pcb\\", "~/tolva/Pcb/"},
      {"c:\\", "~/"},
      {"z:\\usr\\share", "/usr/share"},
      {"z:\\", "/"},
      {"c:\\表\\b.tpw", "~/表/b.tpw"},
      {"a\\b", "a/b"},
  };
  for (const auto& c : cases) {
    const std::string native = Expand(c.native, home_);
    std::string stored;
    ASSERT_TRUE(plat::TryWindowsPath(native, &stored)) << native;
    EXPECT_EQ(plat::FromSjis(stored), c.windows_utf8) << native;
    EXPECT_EQ(plat::WindowsPath(native), stored);
    EXPECT_EQ(plat::NativePath(stored), native);
  }
  // The home folder given without its slash is still drive C:.
  EXPECT_EQ(plat::WindowsPath(home_.substr(0, home_.size() - 1)), "c:\\");
}

TEST_F(PathsTest, WindowsPathRefusesWhatCp932CannotHold) {
  std::string out = "unchanged";
  EXPECT_FALSE(plat::TryWindowsPath(home_ + "\xF0\x9F\x98\x80.tpw", &out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(plat::WindowsPath(home_ + "\xF0\x9F\x98\x80.tpw"), "c:\\?.tpw");
}

TEST_F(PathsTest, ResolveExistingMatchesNamesWithoutCase) {
  fs::create_directories(home_ + "tolva/PCB");
  std::ofstream(home_ + "tolva/PCB/Board.TPW") << "x";
  std::ofstream(home_ + "tolva/PCB/a.chi") << "x";
  std::ofstream(home_ + "tolva/PCB/A.CHI") << "x";
  struct Case {
    std::string asked, found;
  } cases[] = {
      {"tolva/Pcb/board.tpw", "tolva/PCB/Board.TPW"},  // folder and file both differ in case
      {"tolva/PCB/Board.TPW", "tolva/PCB/Board.TPW"},  // exact
      {"tolva/pcb/a.chi", "tolva/PCB/a.chi"},          // exact file name wins over the other case
      {"tolva/pcb/a.Chi", "tolva/PCB/A.CHI"},          // several matches: the first in byte order
      {"tolva/pcb/", "tolva/PCB/"},
      {"tolva/Pcb/none.tpw", "tolva/Pcb/none.tpw"},    // no match: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ResolveExisting(home_ + c.asked), home_ + c.found) << c.asked;
  // Full-width and Japanese names fold as Windows folds them.
  std::ofstream(home_ + "tolva/ＡＢ表.txt") << "x";
  EXPECT_EQ(plat::ResolveExisting(home_ + "TOLVA/ａｂ表.TXT"), home_ + "tolva/ＡＢ表.txt");
}

TEST(ProgramFolder, IsTolvaHomeCreatedAndSeeded) {
  const std::string res = tolva::test::TempDir() + "res/";
  fs::create_directories(res);
  std::ofstream(res + "Default.cmn") << "defaults";
  const char* old_res = std::getenv("TOLVA_RES_DIR");
  const std::string keep_res = old_res ? old_res : "";
  setenv("TOLVA_RES_DIR", res.c_str(), 1);

  const std::string folder = plat::ProgramFolder();
  EXPECT_EQ(folder, tolva::test::TempDir() + "home/");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::exists(folder + "Default.cmn"));

  // Without TOLVA_HOME: the XDG data folder.
  unsetenv("TOLVA_HOME");
  EXPECT_EQ(plat::ProgramFolder(), tolva::test::TempDir() + "data/tolva/");
  EXPECT_TRUE(fs::is_directory(tolva::test::TempDir() + "data/tolva"));
  setenv("TOLVA_RES_DIR", keep_res.c_str(), 1);
}

}  // namespace
