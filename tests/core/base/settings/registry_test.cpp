/*
 * Writes values through the registry-style calls and reads them back, for the machine root and the
 * user root alike. Getters take the buffer's room in the size argument and leave the value's
 * length there, and both directions answer 1 or 0. A missing value or a short buffer is a quiet 0,
 * while a key that cannot be opened also shows a box. The settings end up in files below the
 * test's config folder, which the tests check or redirect through the environment.
 */
#include "core/base/settings/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::TempDir;

// Ties a getter and setter to the root they should use, so one test body covers both and can look
// up the file behind them.
struct RootCase {
  const char* name;
  int (*get)(char*, uint32_t*, const char*);
  int (*set)(const void*, uint32_t, uint32_t, const char*);
  plat::SettingsRoot root;
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class RegistryRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(RegistryRoot, StringsAndWordsRoundTripInsideTheTestsConfigFolder) {
  const RootCase& c = GetParam();
  const char text[] = "c:\\tolva\\Pcb\\";
  // The size includes the terminator, and the same size comes back from the getter.
  ASSERT_EQ(c.set(text, sizeof text, kEnvRegString, "TPW Path"), 1);
  char buf[64];
  uint32_t size = sizeof buf;
  ASSERT_EQ(c.get(buf, &size, "TPW Path"), 1);
  EXPECT_STREQ(buf, text);
  EXPECT_EQ(size, sizeof text);

  uint32_t word = 0xCAFEF00D;
  ASSERT_EQ(c.set(&word, 4, kEnvRegDword, "Count"), 1);
  uint32_t back = 0;
  size = 4;
  ASSERT_EQ(c.get(reinterpret_cast<char*>(&back), &size, "Count"), 1);
  EXPECT_EQ(back, word);

  std::string file = plat::SettingsFile(c.root);
  // Searching backwards from position 0 makes this a prefix test: the file must lie in the
  // temporary folder, away from the real user's settings.
  EXPECT_EQ(file.rfind(TempDir(), 0), 0u) << file;
  EXPECT_TRUE(std::ifstream(file).good());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_P(RegistryRoot, MissingValueOrSmallBufferReadsNothingAndShowsNoBox) {
  const RootCase& c = GetParam();
  char buf[8] = "keep";
  uint32_t size = sizeof buf;
  EXPECT_EQ(c.get(buf, &size, "Recent Filename"), 0);
  EXPECT_STREQ(buf, "keep");

  const char text[] = "a value longer than eight";
  // Stored without its terminator, 25 bytes; the getter still asks for 26 below, so it counts one
  // in.
  ASSERT_EQ(c.set(text, sizeof text - 1, kEnvRegString, "Long"), 1);
  size = sizeof buf;
  EXPECT_EQ(c.get(buf, &size, "Long"), 0);
  EXPECT_EQ(size, sizeof text);  // the room it needs, terminator included
  EXPECT_STREQ(buf, "keep");
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Roots, RegistryRoot,
                         ::testing::Values(RootCase{"Machine", GetMachineRegistry, SetMachineRegistry,
                                                    plat::SettingsRoot::kMachine},
                                           RootCase{"User", GetUserRegistry, SetUserRegistry,
                                                    plat::SettingsRoot::kUser}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Registry, TheTwoRootsAreSeparate) {
  ASSERT_EQ(SetUserRegistry("user", 5, kEnvRegString, "BIN Path"), 1);
  char buf[16];
  uint32_t size = sizeof buf;
  EXPECT_EQ(GetMachineRegistry(buf, &size, "BIN Path"), 0);
}

TEST(Registry, UnknownTypeIsRefused) {
  EXPECT_EQ(SetUserRegistry("x", 1, 3, "Binary"), 0);
}

TEST(Registry, KeyThatCannotBeOpenedShowsTheSystemErrorWithTheValueName) {
  // The config folder is a file: the key's file cannot be made.
  std::string blocker = TempDir() + "not-a-folder";
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // folder setting points to it.
  std::ofstream(blocker) << "x";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied, because the pointer from getenv may not survive the setenv that follows.
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  MsgBoxScript::Expect("", plat::IDOK);
  MsgBoxScript::Expect("", plat::IDOK);
  char buf[16];
  uint32_t size = sizeof buf;
  EXPECT_EQ(GetUserRegistry(buf, &size, "PLB Path"), 0);
  EXPECT_EQ(SetUserRegistry("x", 2, kEnvRegString, "TQP Path"), 0);
  // Restored ahead of the ASSERT, which could otherwise leave the later tests with the blocked
  // folder.
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "PLB Path");
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "TQP Path");
}

TEST(Registry, BinPathIsTheProgramFolderWrittenMachineWide) {
  ASSERT_EQ(ENV_SetCrrPath(), 1);
  EXPECT_EQ(std::string(ENV_GetRegBinPath()), plat::ProgramFolderWindows());
  std::string stored;
  // Read past the ENV_ calls, to prove which root and key the path was written under.
  ASSERT_EQ(plat::ReadStringSetting(plat::SettingsRoot::kMachine, kEnvRegistryKey, "BIN Path", &stored), 1);
  EXPECT_EQ(stored, plat::ProgramFolderWindows());
}

// Earlier tests store a BIN Path, so in a shared process this needs settings that start empty for
// each test.
TEST(Registry, BinPathIsEmptyWhenNotSet) { EXPECT_STREQ(ENV_GetRegBinPath(), ""); }

}  // namespace
