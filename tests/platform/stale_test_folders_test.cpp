// The test programs' own folders left in the temporary folder by a run that
// crashed or was killed: removed at the next start, and only those.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/stale_folders.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended (and was reaped).
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(StaleTestFolders, OnlyFoldersOfTheTestKindsWhoseProcessIsGoneAreRemoved) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "tmp";
  fs::create_directories(root);
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(getppid());
  const std::string own = std::to_string(getpid());
  struct Case {
    std::string name;
    bool folder;
    bool removed;
  } cases[] = {
      {"tolva-test-" + ended + "-Ab12Cd", true, true},
      {"tolva-runtime-" + ended + "-x1Y2z3", true, true},
      {"tzm3p-" + ended, true, true},
      {"tolva-test-" + own + "-Ab12Cd", true, false},      // this run's own
      {"tolva-test-" + running + "-Ab12Cd", true, false},  // a run still going
      {"tolva-test-Ab12Cd", true, false},                  // names no process
      {"tolva-test-" + ended + "x", true, false},          // another name
      {"keep-" + ended, true, false},                      // another kind
      {"tolva-test-" + ended + "-file", false, false},     // no folder
  };
  for (const Case& c : cases) {
    if (c.folder) {
      fs::create_directories(root / c.name / "sub");
      std::ofstream(root / c.name / "sub" / "f") << "x";
    } else {
      std::ofstream(root / c.name) << "x";
    }
  }
  EXPECT_EQ(tolva::test::RemoveStaleTestFolders(root.string()), 3);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(root / c.name), !c.removed) << c.name;
}

TEST(StaleTestFolders, AFolderMadeForARunNamesItsProcess) {
  const std::string made = tolva::test::MakeOwnedFolder(tolva::test::TempDir(), "tolva-test-");
  ASSERT_FALSE(made.empty());
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(fs::path(made).filename().string().rfind("tolva-test-" + std::to_string(getpid()) + "-", 0), 0u);
  EXPECT_EQ(tolva::test::RemoveStaleTestFolders(tolva::test::TempDir()), 0) << "its process runs";
}

}  // namespace
