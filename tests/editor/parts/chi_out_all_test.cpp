// Writing every shape as a part-library file: file names, read-back by the
// part-library reader, the no-overwrite switch, an unwritable folder and the
// names that would leave the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/parts/chi_collect.h"
#include "core/db/parts/chi_reader.h"
#include "editor/parts/chi_out_all.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Works in an "out" folder one level below the temporary directory, so a file that escaped it
// would land where a test can look for it. Load and PadsReadBack use the same design and the same
// reader; the pad count is what tells one shape from another.
struct ChiOutAll : parts_test::PartsDesign {
  std::string dir;
  void SetUp() override {
    PartsDesign::SetUp();
    dir = tolva::test::TempDir() + "out/";
    fs::create_directories(dir);
  }
  void Load(const char* name, int pads) {
    chi_test::ChiImage img;
    for (int i = 0; i < pads; ++i) img.pads.push_back(chi_test::Pad{});
    img.lines = {chi_test::Side(0, 0, 1, 1)};
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, name, 1, nullptr, "c"), 1);
  }
  ChiOutParam Param(const std::string& native, int noOverwrite) {
    ChiOutParam p{};
    const std::string w = plat::WindowsPath(native);
    // The copy stops one byte short of the array and p starts zeroed, so a path that is too long
    // is cut but still ends in a zero.
    std::strncpy(p.folder, w.c_str(), sizeof p.folder - 1);
    p.noOverwrite = noOverwrite;
    return p;
  }
  std::vector<std::string> Files() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
  // The pads of the shape the reader makes of the file.
  int32_t PadsReadBack(const std::string& file, const char* as) {
    std::string bytes;
    EXPECT_TRUE(plat::os::ReadWholeFile(dir + file, &bytes)) << file;
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    // The shape is loaded under the name in "as" and then looked up by it, so callers pass a name
    // the design does not hold yet; otherwise the lookup could meet the shape that was written
    // out.
    EXPECT_EQ(PartLoadChiShape(ctx, &f, nullptr, as, 1, nullptr, "back"), 1);
    ChiOutCollect c{};
    EXPECT_EQ(cFM_SymHeight_CHIOutCollect(nullptr, PDP_SameShapeUseCheck(as, nullptr)->key[3].value, ctx, &c), 1);
    // The count is taken before the arrays are freed below; a null pad array counts as 0.
    const int32_t n = c.vias ? c.vias->count : 0;
    for (void* p : {static_cast<void*>(c.vias), static_cast<void*>(c.lines), static_cast<void*>(c.texts),
                    static_cast<void*>(c.planes)})
      if (p) MemFree(nullptr, p, "t");
    return n;
  }
};

TEST_F(ChiOutAll, EveryShapeGoesToAFileNamedAfterItThatTheReaderReadsBack) {
  Load("DIP8", 1);
  // The trailing blanks must not reach the file name: "SOP  " is expected as SOP.CHI.
  Load("SOP  ", 2);
  Load("R0603", 3);
  std::vector<std::string> skipped;
  ASSERT_EQ(ChiOut_AllShapes(ctx, nullptr, Param(dir, 1), &skipped), 1);
  EXPECT_TRUE(skipped.empty());
  EXPECT_EQ(Files(), (std::vector<std::string>{"DIP8.CHI", "R0603.CHI", "SOP.CHI"}));
  EXPECT_EQ(PadsReadBack("DIP8.CHI", "BACK1"), 1);
  EXPECT_EQ(PadsReadBack("SOP.CHI", "BACK2"), 2);
  EXPECT_EQ(PadsReadBack("R0603.CHI", "BACK3"), 3);
}

TEST_F(ChiOutAll, NoOverwriteKeepsAnExistingFileAndWithoutItTheFileIsReplaced) {
  Load("DIP8", 2);
  // The temporary stream closes at the end of this statement, so "old" is on disk before the
  // export runs.
  std::ofstream(dir + "DIP8.CHI") << "old";
  // A kept file is no failure: the export still returns 1.
  ASSERT_EQ(ChiOut_AllShapes(ctx, nullptr, Param(dir, 1), nullptr), 1);
  std::string bytes;
  ASSERT_TRUE(plat::os::ReadWholeFile(dir + "DIP8.CHI", &bytes));
  EXPECT_EQ(bytes, "old");
  ASSERT_EQ(ChiOut_AllShapes(ctx, nullptr, Param(dir, 0), nullptr), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"DIP8.CHI"}));
  EXPECT_EQ(PadsReadBack("DIP8.CHI", "BACK"), 2);
}

TEST_F(ChiOutAll, AFolderThatCannotBeWrittenStopsWithNothingWritten) {
  Load("DIP8", 1);
  Load("SOP", 1);
  EXPECT_EQ(ChiOut_AllShapes(ctx, nullptr, Param(dir + "missing/", 0), nullptr), 0);
  EXPECT_FALSE(fs::exists(dir + "missing"));
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());  // silent: the dialog says it
}

TEST_F(ChiOutAll, ANameThatCouldLeaveTheFolderIsSkippedAndListed) {
  // Joined to the folder, this name would mean x.CHI one level up, which the last check looks for.
  Load("..\\x", 1);
  Load("OK", 1);
  std::vector<std::string> skipped;
  ASSERT_EQ(ChiOut_AllShapes(ctx, nullptr, Param(dir, 0), &skipped), 1);
  EXPECT_EQ(skipped, (std::vector<std::string>{"..\\x"}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"OK.CHI"}));
  EXPECT_FALSE(fs::exists(tolva::test::TempDir() + "x.CHI"));
}

TEST(ChiOutFileName, NamesThatStayInTheFolder) {
  struct Case {
    const char* shape;
    const char* file;
  } cases[] = {{"DIP8  ", "DIP8.CHI"}, {"   ", ""},      {"", ""},        {"a/b", ""},
               {"a\\b", ""},          {"c:x", ""},      {"..", ""},      {"a..b", ""},
               {"表", "表.CHI"}};
  for (const Case& c : cases) {
    // In Shift-JIS 表 is the bytes 95 5C, and 5C is also the backslash. A check byte by byte would
    // refuse it like "a\b", so the name has to be read character by character.
    const std::string shape = plat::ToSjis(c.shape), want = plat::ToSjis(c.file);
    EXPECT_EQ(ChiOutFileName(shape.c_str()), want) << c.shape;
  }
}

}  // namespace
