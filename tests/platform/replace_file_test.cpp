/*
 * Checks replacing a file by way of a temporary one in the same folder that is renamed over it, in
 * one call and step by step. The steps run in the order CreateTempBeside, WriteAt, SyncAndClose,
 * RenameOver, and until the rename the target keeps its old content. Folder listings show that no
 * temporary file stays behind, after success or failure. The last test reads /proc/self/fd, so it
 * needs Linux, to see that replaced files do not stay open.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/os_file.h"
#include "tests/support/test_env.h"

namespace {

std::string FileText(const std::string& path) {
  // A file that cannot be opened also reads as "", so an empty result does not prove that it
  // exists.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  // The order of the entries is unspecified; the tests here compare against a single name, so no
  // sorting is needed.
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// Restores the process umask when the test ends.
struct Umask {
  // umask() sets the new mask and returns the old one in the same call.
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

TEST(ReplaceFile, ContentReplacesOrCreatesUnderTheUmask) {
  Umask mask(027);
  const std::string path = tolva::test::TempDir() + "a.ini";
  ASSERT_TRUE(plat::os::ReplaceFileContent(path, "first"));
  // The explicit length 7 keeps the bytes after the NUL, which must reach the file as well.
  ASSERT_TRUE(plat::os::ReplaceFileContent(path, std::string("sec\0ond", 7)));
  EXPECT_EQ(FileText(path), std::string("sec\0ond", 7));
  ASSERT_TRUE(plat::os::ReplaceFileContent(path, ""));
  EXPECT_EQ(FileText(path), "");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // 0666 without the bits of 027 is 0640: the result has the mode of an ordinarily created file,
  // not one private to its owner.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(tolva::test::TempDir()), std::vector<std::string>{"a.ini"});
}

TEST(ReplaceFile, FailureKeepsTheOldAndLeavesNoTemporaryFile) {
  const std::string dir = tolva::test::TempDir();
  // A folder in the target's place: the rename fails after the content is written.
  std::filesystem::create_directory(dir + "taken");
  std::ofstream(dir + "taken/inside") << "old";
  // Cleared first, so that a nonzero value afterwards was set by the call.
  errno = 0;
  EXPECT_FALSE(plat::os::ReplaceFileContent(dir + "taken", "new"));
  EXPECT_NE(errno, 0);
  EXPECT_EQ(FileText(dir + "taken/inside"), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"taken"});
  // No folder to put the temporary file in.
  EXPECT_FALSE(plat::os::ReplaceFileContent(dir + "missing/a.ini", "new"));
  // The temporary file goes into the target's own folder, so a missing folder already fails at its
  // creation.
  EXPECT_EQ(errno, ENOENT);
}

TEST(ReplaceFile, StepsWriteBesideAndRenameOver) {
  const std::string dir = tolva::test::TempDir();
  const std::string target = dir + "board.tpw";
  std::ofstream(target) << "old";
  std::string tmp1, tmp2;
  int fd1 = plat::os::CreateTempBeside(target, &tmp1);
  int fd2 = plat::os::CreateTempBeside(target, &tmp2);
  ASSERT_GE(fd1, 0);
  ASSERT_GE(fd2, 0);
  EXPECT_NE(tmp1, tmp2);
  EXPECT_EQ(tmp1.rfind(dir + ".board.tpw.", 0), 0u) << tmp1;
  // Written out of order: "new" at offset 3, then "the" at 0 fills the gap, which gives "thenew".
  EXPECT_EQ(plat::os::WriteAt(fd1, 3, "new", 3), 3);
  EXPECT_EQ(plat::os::WriteAt(fd1, 0, "the", 3), 3);
  EXPECT_TRUE(plat::os::SyncAndClose(fd1));
  EXPECT_EQ(FileText(target), "old");
  EXPECT_TRUE(plat::os::RenameOver(tmp1, target));
  EXPECT_EQ(FileText(target), "thenew");
  // The way to give up a replacement: close the descriptor and remove the temporary file; the
  // target is not touched.
  plat::os::CloseFile(fd2);
  EXPECT_TRUE(plat::os::Unlink(tmp2));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"board.tpw"});
}

// Descriptors of this process open on a file that no name reaches any more.
int HeldDeletedFiles(const std::string& path) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // Linux adds " (deleted)" to the link of a descriptor whose file has lost its name, as a file
    // does when another is renamed over it. The error code keeps a descriptor that closes during
    // the walk from throwing.
    const std::string to = std::filesystem::read_symlink(e.path(), ec).string();
    n += !ec && to == path + " (deleted)";
  }
  return n;
}

// The replaced file is let go of after the rename (its blocks are freed
// then), and a rename that fails lets go of it at once.
TEST(ReplaceFile, RenameOverLetsGoOfTheFileItReplaced) {
  const std::string dir = tolva::test::TempDir();
  const std::string target = dir + "design.tpw", next = dir + "next.tpw";
  ASSERT_TRUE(plat::os::ReplaceFileContent(target, std::string(1 << 20, 'a')));
  ASSERT_TRUE(plat::os::ReplaceFileContent(next, "b"));
  ASSERT_TRUE(plat::os::RenameOver(next, target));
  EXPECT_EQ(FileText(target), "b");
  int held = HeldDeletedFiles(target);
  // The old file may be let go of after RenameOver has returned, so wait up to 200 * 10 ms = 2 s
  // for it.
  for (int i = 0; i < 200 && held; ++i) {
    ::usleep(10000);
    held = HeldDeletedFiles(target);
  }
  EXPECT_EQ(held, 0);
  EXPECT_FALSE(plat::os::RenameOver(dir + "missing.tpw", target));
  EXPECT_EQ(FileText(target), "b");
  int open = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // After the failed rename the target still has its name, so its link is the plain path without
    // the suffix. There is no waiting here: the descriptor must already be closed.
    open += std::filesystem::read_symlink(e.path(), ec).string() == target;
  }
  EXPECT_EQ(open, 0);
}

}  // namespace
