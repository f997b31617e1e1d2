/*
 * Runs real saves through DesignSave_Write in a folder of its own and judges them by the files
 * left there and by the name kept in the environment. The fixture holds an in-memory design whose
 * zoom rises with every save, so file contents and reopened zooms tell one version from the next.
 * Ordinary saves show how the older versions rotate; forced write failures, blocked names, a
 * file-size limit and a process ended between steps show what survives a failed save. The last
 * test needs no design and checks the name helpers alone.
 */
#include "editor/files/design_save.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/work_file_internal.h"
#include "editor/files/design_names.h"
#include "platform/paths.h"
#include "tests/editor/files/path_block.h"
#include "tests/editor/shell/fresh_folder.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so the tests
// also compare Files() where it matters that a name exists.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Owns the store, the context opened on it and a fresh folder for each test. The folder string
// ends with its separator, so a file name is appended to it directly.
struct DesignSave : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  std::string folder;
  void SetUp() override {
    store = WPS_OpenInMemory(16u << 20);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    folder = tolva::test::FreshFolder("save");
  }
  void TearDown() override {
    // The failure setting outlives the test object; a test that stops early at an ASSERT would
    // otherwise leave writes failing for the tests after it.
    TPW_TestFailWritesAfter(-1);
    // The context works on the store, so it closes first.
    DDM_Close(ctx);
    WPS_Close(store);
  }
  EnvPathFile Block(const char* name) { return tolva::test::PathBlock(folder, name); }
  // Gives 1 for a finished save and 0 for a failed one. The zoom goes up before the write, so
  // after a failed save the design in memory is one step ahead of the file.
  int Save(const char* name) {
    // Each save differs from the last in the design, so its bytes do.
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ENV_SetZoom(env, ENV_GetZoom(env) + 1.0);
    return DesignSave_Write(nullptr, ctx, Block(name), "保存", nullptr);
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified. Sorting by bytes puts capitals first, so "board.TP$1" comes
    // before "board.tpw" in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DesignSave, EachSaveMovesTheOlderVersionsOnByOne) {
  ASSERT_EQ(Save("board.tpw"), 1);
  EXPECT_EQ(Files(), std::vector<std::string>{"board.tpw"});
  const std::string first = Read(folder + "board.tpw");
  ASSERT_EQ(Save("board.tpw"), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"board.TP$1", "board.tpw"}));
  const std::string second = Read(folder + "board.tpw");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
  EXPECT_TRUE(Read(folder + "board.TP$1") == first);
  ASSERT_EQ(Save("board.tpw"), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"board.TP$1", "board.TP$2", "board.tpw"}));
  EXPECT_TRUE(Read(folder + "board.TP$2") == first);
  EXPECT_TRUE(Read(folder + "board.TP$1") == second);
  EXPECT_TRUE(Read(folder + "board.tpw") != second);
  EXPECT_STREQ(ENV_GetPCBfilename(DDM_Open_EnvironTable(ctx)), "board");
}

TEST_F(DesignSave, ALoneBackupStaysAndNamesWithTwoDotsKeepTheirBase) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // save runs.
  std::ofstream(folder + "a.b.TP$1") << "old";
  ASSERT_EQ(Save("a.b.tpw"), 1);
  EXPECT_EQ(Read(folder + "a.b.TP$1"), "old") << "no design file yet: nothing rotates";
  EXPECT_STREQ(ENV_GetPCBfilename(DDM_Open_EnvironTable(ctx)), "a.b") << "the extension is what follows the last dot";
  // Now a design file exists, so this save rotates: the "old" text goes from TP$1 to TP$2 and the
  // first save becomes TP$1.
  ASSERT_EQ(Save("a.b.tpw"), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.b.TP$1", "a.b.TP$2", "a.b.tpw"}));
  EXPECT_EQ(Read(folder + "a.b.TP$2"), "old");
}

TEST_F(DesignSave, AFailedWriteKeepsEveryFileAndThePath) {
  ASSERT_EQ(Save("board.tpw"), 1);
  ASSERT_EQ(Save("board.tpw"), 1);
  const std::string design = Read(folder + "board.tpw"), backup = Read(folder + "board.TP$1");
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // A successful save would put "board" here, as the earlier ones did. The marker makes a name
  // that was left alone differ from one that was set again.
  std::snprintf(env->pcb.file, sizeof env->pcb.file, "before");
  tolva::test::MsgBoxScript::AllowAll();
  TPW_TestFailWritesAfter(100);
  EXPECT_EQ(Save("board.tpw"), 0);
  TPW_TestFailWritesAfter(-1);
  EXPECT_FALSE(tolva::test::MsgBoxScript::Shown().empty()) << "the failure is shown";
  EXPECT_EQ(Files(), (std::vector<std::string>{"board.TP$1", "board.tpw"}));
  EXPECT_TRUE(Read(folder + "board.tpw") == design);
  EXPECT_TRUE(Read(folder + "board.TP$1") == backup);
  EXPECT_STREQ(ENV_GetPCBfilename(env), "before");
}

// An older version's name taken by a folder: the version cannot move, the
// save fails and shows it, and the design file stays the last saved one.
TEST_F(DesignSave, AVersionThatCannotMoveFailsTheSaveAndKeepsTheDesign) {
  for (const char* blocked : {"board.TP$1", "board.TP$2"}) {
    SCOPED_TRACE(blocked);
    // Starting from an empty folder keeps the blocking folder of the first round from failing the
    // two saves that prepare the second.
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_EQ(Save("board.tpw"), 1);
    ASSERT_EQ(Save("board.tpw"), 1);
    // After two saves only TP$1 exists, so in the TP$2 round this removes nothing, which is not an
    // error.
    fs::remove(folder + blocked);
    fs::create_directory(folder + blocked);
    // A folder with a file in it cannot be removed or replaced by a plain remove or rename, so the
    // name stays blocked.
    std::ofstream(folder + blocked + "/keep") << "x";
    const std::string design = Read(folder + "board.tpw");
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll();
    EXPECT_EQ(Save("board.tpw"), 0);
    EXPECT_FALSE(tolva::test::MsgBoxScript::Shown().empty()) << "the failure is shown";
    EXPECT_TRUE(Read(folder + "board.tpw") == design);
    EXPECT_TRUE(fs::is_directory(folder + blocked));
  }
}

// The step hook's lambda captures nothing and reads its step from here. The value is set before
// the child process starts, which inherits it.
int g_killAt = -1;
constexpr int kKilled = 3;

// Opens the design file in place of the design; its zoom, or NaN when it
// does not load.
double OpenedZoom(DDMContext* ctx, const std::string& folder, const char* name) {
  EnvPathFile p = tolva::test::PathBlock(folder, name);
  int32_t version = 0;
  // NaN equals no number, so a file that fails to load also fails every zoom comparison made with
  // the result.
  if (DDM_LoadTPW(nullptr, ctx, &p, 0, &version, "load", nullptr, 0, 0) != 1) return std::nan("");
  return ENV_GetZoom(DDM_Open_EnvironTable(ctx));
}

// A save ended as by a kill after each of its steps in turn: the design's
// name opens the old design or the new one, each older version is a whole
// earlier file, and the next save clears what the killed one left.
TEST_F(DesignSave, AKillAtAnyStepLeavesEveryNameOnAWholeDesign) {
  // Three saves fill all three names, so each later save has a design and two older versions to
  // move.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Save("board.tpw"), 1);
  for (int step = 0; step < kDesignSaveSteps; ++step) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    const std::string design = Read(folder + "board.tpw"), first = Read(folder + "board.TP$1"),
                      second = Read(folder + "board.TP$2");
    const double zoom = ENV_GetZoom(env);
    g_killAt = step;
    DesignSave_TestStepHook([](int at) {
      // _exit runs no destructors and no exit handlers, so nothing tidies up after the save, much
      // as with a kill.
      if (at == g_killAt) _exit(kKilled);
    });
    // The save runs in a child process, so the zoom in this process does not rise. With a zoom of
    // 4 here, the new design on disk has 5 and the old one 4.
    EXPECT_EXIT(Save("board.tpw"), ::testing::ExitedWithCode(kKilled), "") << step;
    DesignSave_TestStepHook(nullptr);
    const double opened = OpenedZoom(ctx, folder, "board.tpw");
    EXPECT_TRUE(opened == zoom || opened == zoom + 1.0) << "step " << step << ": " << opened;
    const std::string nowFirst = Read(folder + "board.TP$1"), nowSecond = Read(folder + "board.TP$2");
    const bool old = Read(folder + "board.tpw") == design;
    // The versions move on one name at a time: (design, first, second),
    // (design, first, first), (design, design, first), (new, design, first).
    const bool whole = (nowSecond == second && nowFirst == first && old) ||
                       (nowSecond == first && nowFirst == first && old) ||
                       (nowSecond == first && nowFirst == design);
    EXPECT_TRUE(whole) << "step " << step;
    // The third case of whole fits both before and after the new file takes the design's name, so
    // this check separates them: steps below kDesignSaveRenamed must show the old bytes, later
    // ones the new.
    EXPECT_EQ(old, step < kDesignSaveRenamed) << step;
    if (step == kDesignSaveWritten) {
      // The design and its two older versions make three names; a fourth can only be a leftover.
      EXPECT_GT(Files().size(), 3u) << "the killed save leaves its temporary file";
    }
  }
  ASSERT_EQ(Save("board.tpw"), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"board.TP$1", "board.TP$2", "board.tpw"}));
}

// Sets the hard limit along with the soft one, and an unprivileged process cannot raise a hard
// limit again. Call it only in a child process that is about to end.
void LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// A tool that saves without the program's start-up: a file-size limit fails
// the save and leaves the design file as it was.
TEST_F(DesignSave, AFileSizeLimitFailsTheSaveWithoutEndingTheProcess) {
  ASSERT_EQ(Save("board.tpw"), 1);
  const double zoom = ENV_GetZoom(DDM_Open_EnvironTable(ctx));
  // The default action of SIGXFSZ ends the process, so the save itself has to keep the signal from
  // doing so. The child exits with 0 only when Save returned 0; death by the signal or a save that
  // succeeds both fail the check.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_DFL);
        LimitFileSize(4096);
        tolva::test::MsgBoxScript::AllowAll();
        _exit(Save("board.tpw") == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child raised only its own copy of the zoom, so the file must still open with the value
  // read before it started.
  EXPECT_EQ(OpenedZoom(ctx, folder, "board.tpw"), zoom);
}

TEST(DesignNames, TheExtensionFollowsTheLastDot) {
  struct Case {
    const char* name;
    int allowImport;
    const char* loaded;
  };
  // Without import an extension stays, so "x.tmp" is kept. With import, tpw and PCB stay while
  // another extension gives way to TPW, and only the last one: "a.b.c" becomes "a.b.TPW".
  const Case cases[] = {
      {"board", 0, "board.TPW"},  {"board", 1, "board.TPW"},   {"x.tmp", 0, "x.tmp"},
      {"x.tmp", 1, "x.TPW"},      {"a.b.tpw", 1, "a.b.tpw"},   {"a.b.PCB", 1, "a.b.PCB"},
      {"a.b.c", 1, "a.b.TPW"},
  };
  for (const Case& c : cases) {
    // DesignName_ForLoad rewrites the name in place, so each case needs a block of its own.
    EnvPathFile p{};
    std::snprintf(p.file, sizeof p.file, "%s", c.name);
    ASSERT_TRUE(DesignName_ForLoad(&p, c.allowImport));
    EXPECT_STREQ(p.file, c.loaded) << c.name << " " << c.allowImport;
  }
  EXPECT_TRUE(DesignName_HasExtension("B.Pcb", "pcb"));
  EXPECT_FALSE(DesignName_HasExtension("b.pcb.tpw", "pcb"));
  EXPECT_EQ(DesignName_Base("a.b.tpw"), "a.b");
}

}  // namespace
