// Three members of one concurrent design as three processes (the headless
// member program next to this test program), each with its own program
// folder and computer name, the children on the parent's seed design loaded
// as children: every design ends with the same records, none still held, and
// each member's update log shows every update of the others applied.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string MemberProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (self.parent_path() / "tzm_member").string();
}

pid_t Start(const std::string& program, const std::vector<std::string>& args, const fs::path& home,
            const std::string& computer) {
  fs::create_directories(home);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("TOLVA_HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  setenv("TOLVA_COMPUTERNAME", computer.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// The exit status of the process, or -1 when it did not end in 'seconds'
// (it is then killed).
int Wait(pid_t pid, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& tag) {
  int n = 0;
  for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++n;
  return n;
}

TEST(TzmThreeProcesses, ThreeMemberProcessesEndWithEqualDesigns) {
  const std::string program = MemberProgram();
  if (program.empty() || !fs::exists(program)) GTEST_SKIP() << "no member program next to the tests";
  const fs::path dir = fs::temp_directory_path() / ("tzm3p-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string portFile = (dir / "port").string();
  const std::string edits = "1000", seed = "5";
  std::vector<pid_t> pids;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "m" + std::to_string(i + 1);
    pids.push_back(Start(program,
                         {i == 0 ? "parent" : "child", std::to_string(i), portFile, edits, seed,
                          (dir / (name + ".dump")).string()},
                         dir / name, name));
  }
  // The children first: the parent stays until they have left.
  for (int i : {1, 2, 0}) EXPECT_EQ(Wait(pids[size_t(i)], 180), 0) << "member m" << i + 1;
  const std::string first = Read(dir / "m1.dump");
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first.rfind("held 0\n", 0), 0u) << "no record still held";
  for (const char* other : {"m2.dump", "m3.dump"})
    EXPECT_TRUE(Read(dir / other) == first) << other << " differs from m1.dump in " << dir;
  // Every update a member sent was applied once by each of the others.
  int sent[3], applied[3];
  for (int i = 0; i < 3; ++i) {
    const std::string log = Read(dir / ("m" + std::to_string(i + 1)) / "tzc_updatedata.log");
    sent[i] = Count(log, "  sd ") + Count(log, "  s2 ");
    applied[i] = Count(log, "   ot ");
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(applied[i], sent[(i + 1) % 3] + sent[(i + 2) % 3]) << "member m" << i + 1;
  // Children that leave in order are no lost members.
  EXPECT_TRUE(fs::exists(dir / "m1.dump.posted"));
  EXPECT_EQ(Read(dir / "m1.dump.posted"), "");
  if (!HasFailure()) fs::remove_all(dir);
}

// A child killed (SIGKILL) in the middle of its edits: its slot frees, the
// parent's manager posts its lost-member notice once, and the parent and the
// other child go on and end with equal designs.
TEST(TzmThreeProcesses, AChildKilledMidwayLeavesTheOthersEqual) {
  const std::string program = MemberProgram();
  if (program.empty() || !fs::exists(program)) GTEST_SKIP() << "no member program next to the tests";
  const fs::path dir = fs::temp_directory_path() / ("tzm3k-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string portFile = (dir / "port").string();
  std::vector<pid_t> pids;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "m" + std::to_string(i + 1);
    std::vector<std::string> args{i == 0 ? "parent" : "child", std::to_string(i), portFile, "1000", "6",
                                  (dir / (name + ".dump")).string()};
    if (i == 2) args.push_back("slow");
    pids.push_back(Start(program, args, dir / name, name));
  }
  // Killed once every member is past its synchronisation and editing.
  auto editing = [&] {
    for (const char* name : {"m1.dump.editing", "m2.dump.editing", "m3.dump.editing"})
      if (!fs::exists(dir / name)) return false;
    return true;
  };
  for (int i = 0; i < 3000 && !editing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(editing());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pids[2], SIGKILL);
  EXPECT_EQ(Wait(pids[2], 30), 128 + SIGKILL);
  for (int i : {1, 0}) EXPECT_EQ(Wait(pids[size_t(i)], 180), 0) << "member m" << i + 1;
  const std::string first = Read(dir / "m1.dump");
  EXPECT_GT(first.size(), 1000u);
  EXPECT_TRUE(Read(dir / "m2.dump") == first) << "m2.dump differs from m1.dump in " << dir;
  // The parent's manager told its user once that the child was lost.
  EXPECT_TRUE(fs::exists(dir / "m1.dump.posted"));
  EXPECT_EQ(Read(dir / "m1.dump.posted"), "子の接続が異常解除されました。\n");
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
