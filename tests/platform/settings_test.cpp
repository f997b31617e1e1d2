/*
 * Tests a settings store that keeps each root's values in an ini file of its own below the config
 * folder. Values are written and read back through the plat functions, and some tests also open
 * the file to check its text. The calls answer 1 for done or found, 0 for not found and a negative
 * errno for a failure. Several checks need an empty config folder at the start of the test, such
 * as the count of '=' signs and the reads that must find nothing.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using plat::SettingsRoot;
// The store writes this path as the section name in brackets, with its single backslashes kept.
constexpr const char* kKey = "Software\\Pelbrix\\Tolva";

// Returns the raw bytes of the file. A file that cannot be opened gives an empty string, not an
// error.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Settings, FilesLiveUnderTheConfigFolder) {
  EXPECT_EQ(plat::SettingsFile(SettingsRoot::kMachine), tolva::test::TempDir() + "config/Pelbrix/Tolva-machine.ini");
  EXPECT_EQ(plat::SettingsFile(SettingsRoot::kUser), tolva::test::TempDir() + "config/Pelbrix/Tolva-user.ini");
}

TEST(Settings, StringsAndWordsRoundTripPerRoot) {
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kMachine, kKey, "BIN Path", "c:\\tolva\\"), 1);
  // The top bit is set, so a detour through a signed number or a decimal text would show up here
  // or in the dword:deadbeef check below.
  ASSERT_EQ(plat::WriteDwordSetting(SettingsRoot::kUser, kKey, "Count", 0xDEADBEEF), 1);
  // The caller passes CP932 bytes while the file holds UTF-8, so this value is converted on the
  // way in and again on the way out.
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "Recent Filename", plat::ToSjis("基板①.tpw")), 1);

  std::string s;
  uint32_t w = 0;
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kMachine, kKey, "BIN Path", &s), 1);
  EXPECT_EQ(s, "c:\\tolva\\");
  EXPECT_EQ(plat::ReadDwordSetting(SettingsRoot::kUser, kKey, "Count", &w), 1);
  EXPECT_EQ(w, 0xDEADBEEFu);
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "Recent Filename", &s), 1);
  EXPECT_EQ(plat::FromSjis(s), "基板①.tpw");
  // The roots are apart.
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "BIN Path", &s), 0);
  EXPECT_EQ(plat::ReadDwordSetting(SettingsRoot::kMachine, kKey, "Count", &w), 0);
  // Readable by a person: UTF-8 text, backslashes as they are.
  std::string user = FileText(plat::SettingsFile(SettingsRoot::kUser));
  EXPECT_NE(user.find("[Software\\Pelbrix\\Tolva]"), std::string::npos) << user;
  EXPECT_NE(user.find("Recent Filename=\"基板①.tpw\""), std::string::npos) << user;
  EXPECT_NE(user.find("Count=dword:deadbeef"), std::string::npos) << user;
}

TEST(Settings, NamesAndKeysIgnoreCaseAndRewritesReplace) {
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "TPW Path", "a"), 1);
  // Both the key and the name differ in case from the first write, and still they must hit the
  // same value.
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, "SOFTWARE\\pelbrix\\TOLVA", "tpw path", "b"), 1);
  std::string s;
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "TPW PATH", &s), 1);
  EXPECT_EQ(s, "b");
  // A value takes one '=' in the file, and neither the name nor the text holds another. A second
  // entry for "tpw path" would make the count 2.
  std::string text = FileText(plat::SettingsFile(SettingsRoot::kUser));
  // One value, under the name it was first written with.
  EXPECT_EQ(std::count(text.begin(), text.end(), '='), 1) << text;
  EXPECT_NE(text.find("TPW Path=\"b\""), std::string::npos) << text;
  // Another type under the same name replaces the value too; reading the old type finds nothing.
  ASSERT_EQ(plat::WriteDwordSetting(SettingsRoot::kUser, kKey, "TPW Path", 7), 1);
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "TPW Path", &s), 0);
}

TEST(Settings, AnyBytesSurviveTheFile) {
  // Not CP932 text (a lone lead byte, control characters, '%', quotes, '=' in the name).
  const std::string odd("a%\x81\n\"=\x7F\x01z", 9);
  // The length 9 is eight bytes for odd=name and one for the lone lead byte 0x83. The '=' must not
  // be taken for the one that parts name and value when the file is read back.
  const std::string name("odd=name\x83", 9);
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, name, odd), 1);
  std::string s;
  ASSERT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, name, &s), 1);
  EXPECT_EQ(s, odd);
  // A string ends at its first NUL, as a C string would.
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "z", std::string("ab\0cd", 5)), 1);
  ASSERT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "z", &s), 1);
  EXPECT_EQ(s, "ab");
}

TEST(Settings, MissingFileKeyOrValueIsNotFoundWithoutError) {
  plat::SettingValue v;
  EXPECT_EQ(plat::ReadSetting(SettingsRoot::kMachine, kKey, "After Offset", &v), 0);
  // Creating a key is enough to make the file. The reads before and after therefore cover
  // different cases: first no file at all, then a file and key that lack only the value.
  ASSERT_EQ(plat::CreateSettingsKey(SettingsRoot::kMachine, kKey), 1);
  EXPECT_TRUE(std::filesystem::exists(plat::SettingsFile(SettingsRoot::kMachine)));
  EXPECT_EQ(plat::ReadSetting(SettingsRoot::kMachine, kKey, "After Offset", &v), 0);
  EXPECT_EQ(plat::ReadSetting(SettingsRoot::kMachine, "Software\\Other", "After Offset", &v), 0);
}

TEST(Settings, ConfigFolderIsolatesTheStore) {
  const std::string a = tolva::test::TempDir() + "a", b = tolva::test::TempDir() + "b";
  setenv("XDG_CONFIG_HOME", a.c_str(), 1);
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "v", "in a"), 1);
  // The new folder counts from the next call on, so the store may not remember a path or values
  // from the first folder.
  setenv("XDG_CONFIG_HOME", b.c_str(), 1);
  std::string s;
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "v", &s), 0);
  EXPECT_TRUE(std::filesystem::exists(a + "/Pelbrix/Tolva-user.ini"));
}

// Lets no file grow past 'bytes' while alive (so writes fail, also for root).
struct FileSizeLimit {
  // By default SIGXFSZ ends the process; when it is ignored, the write fails with EFBIG instead.
  // Only the soft limit is lowered, because a process without privileges could not raise the hard
  // limit again.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // The limit goes back first. With the signal restored before it, a write in between could still
  // end the process.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
  }
  rlimit old{};
  sighandler_t old_handler;
};

TEST(Settings, FailedRewriteKeepsTheOldFile) {
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "keep", "old"), 1);
  const std::string folder = tolva::test::TempDir() + "config/Pelbrix";
  const std::string before = FileText(plat::SettingsFile(SettingsRoot::kUser));
  {
    // The new value is 197 bytes longer than "old", but the file may grow by only 8, so the
    // rewrite has to fail before it is complete.
    FileSizeLimit limit(before.size() + 8);
    EXPECT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "keep", std::string(200, 'n')), -EFBIG);
  }
  // This holds only if the new content is not written over the old file in place.
  EXPECT_EQ(FileText(plat::SettingsFile(SettingsRoot::kUser)), before);
  std::string s;
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "keep", &s), 1);
  EXPECT_EQ(s, "old");
  // Nothing left behind: only the ini file and the writers' lock file.
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string n = e.path().filename().string();
    EXPECT_TRUE(n == "Tolva-user.ini" || n == "settings.lock") << n;
  }
}

TEST(Settings, UnreadableFileIsAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_EQ(plat::WriteStringSetting(SettingsRoot::kUser, kKey, "x", "1"), 1);
  // Mode 0 takes the read right from the owner too. A file that is there but cannot be opened must
  // give an error, not the 0 of a missing value.
  ASSERT_EQ(chmod(plat::SettingsFile(SettingsRoot::kUser).c_str(), 0), 0);
  std::string s;
  EXPECT_EQ(plat::ReadStringSetting(SettingsRoot::kUser, kKey, "x", &s), -EACCES);
}

TEST(Settings, ConcurrentWritersLoseNoValue) {
  std::vector<std::thread> writers;
  // Four threads write ten names each, v0 to v39, with no name shared. If two writers started from
  // the same old content, the later one would drop the value of the earlier.
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 10; ++i)
        plat::WriteDwordSetting(SettingsRoot::kUser, kKey, "v" + std::to_string(t * 10 + i), static_cast<uint32_t>(i));
    });
  for (auto& w : writers) w.join();
  for (int n = 0; n < 40; ++n) {
    // No writer stores 99, so a read that leaves w alone cannot pass. The name number is t * 10 +
    // i and the value is i: v27 comes from thread 2 and holds 7.
    uint32_t w = 99;
    EXPECT_EQ(plat::ReadDwordSetting(SettingsRoot::kUser, kKey, "v" + std::to_string(n), &w), 1) << n;
    EXPECT_EQ(w, static_cast<uint32_t>(n % 10));
  }
}

}  // namespace
