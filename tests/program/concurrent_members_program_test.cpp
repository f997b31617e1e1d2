// Three designers on one board as three editor processes: the parent's
// editor makes the design manager, two more editors join it, and each in
// turn runs real commands from its menus and view on the sample board; after
// each, every member's design is the same.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/program/concurrent_members.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace concurrent_members;

class Members {
 public:
  Members() {
    dir_ = fs::temp_directory_path() / ("tzm-editors-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
  }
  ~Members() {
    for (auto& [name, pid] : pids_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (!::testing::Test::HasFailure() && !std::getenv("TOLVA_TZM_KEEP")) fs::remove_all(dir_);
  }
  const fs::path& Dir() const { return dir_; }

  // Starts this test program again as the member 'name' and waits until it
  // has joined (or failed to).
  std::string Start(const std::string& name, const std::string& role) {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("TOLVA_TZM_DIR", dir_.c_str(), 1);
      setenv("TOLVA_TZM_ROLE", role.c_str(), 1);
      setenv("TOLVA_TZM_NAME", name.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      // A sharded run's shard would pick the member's one test for one shard only.
      unsetenv("GTEST_TOTAL_SHARDS");
      unsetenv("GTEST_SHARD_INDEX");
      // The members run as one user's programs do: with one runtime folder.
      setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
      const std::string self = fs::read_symlink("/proc/self/exe").string();
      const std::string out = (dir_ / (name + ".out")).string();
      if (FILE* f = std::freopen(out.c_str(), "w", stdout)) (void)f;
      dup2(fileno(stdout), 2);
      execl(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests", "--gtest_filter=ConcurrentMember.DISABLED_Run",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    pids_[name] = pid;
    next_[name] = 1;
    const fs::path joined = dir_ / (name + ".joined");
    if (!Until(60000, [&] { return fs::exists(joined) || Ended(name); })) return "no answer";
    return fs::exists(joined) ? Read(joined) : "ended: " + Read(dir_ / (name + ".out"));
  }

  // The member's acknowledgement of the command ("ok" or what went wrong).
  std::string Command(const std::string& name, const std::string& command, int* number = nullptr) {
    const int n = next_[name]++;
    if (number) *number = n;
    Write(CommandFile(dir_, name, n), command);
    const fs::path ack = AckFile(dir_, name, n);
    if (!Until(60000, [&] { return fs::exists(ack) || Ended(name); })) return "no answer to " + command;
    return fs::exists(ack) ? Read(ack) : "ended: " + Read(dir_ / (name + ".out"));
  }

  // The members' dumps once they agree (a member may still be applying the
  // last updates): empty when they never did in 10 s.
  std::map<std::string, std::string> EqualDumps(const std::vector<std::string>& names) {
    std::map<std::string, std::string> dumps;
    for (int attempt = 0; attempt < 50; ++attempt) {
      dumps.clear();
      for (const std::string& name : names) {
        int n = 0;
        if (Command(name, "dump", &n) != "ok") return {{name, "no dump"}};
        dumps[name] = Read(DumpFile(dir_, name, n));
      }
      bool same = true;
      for (const auto& [name, d] : dumps) same = same && d == dumps.begin()->second;
      if (same) return dumps;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return dumps;
  }

  // Ends the member as the test asked; its exit status.
  int Quit(const std::string& name) {
    Command(name, "quit");
    return Wait(name, 60);
  }
  // The member's exit status once it ended by itself (-1: still running).
  int ExitStatus(const std::string& name, int seconds) { return Wait(name, seconds); }
  int Kill(const std::string& name) {
    kill(pids_[name], SIGKILL);
    return Wait(name, 30);
  }

 private:
  bool Ended(const std::string& name) {
    int status = 0;
    const pid_t r = waitpid(pids_[name], &status, WNOHANG);
    if (r != pids_[name]) return false;
    statuses_[name] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pids_.erase(name);
    return true;
  }
  int Wait(const std::string& name, int seconds) {
    if (statuses_.count(name)) return statuses_[name];
    if (!Until(seconds * 1000, [&] { return Ended(name); })) return -1;
    return statuses_[name];
  }

  fs::path dir_;
  std::map<std::string, pid_t> pids_;
  std::map<std::string, int> next_;
  std::map<std::string, int> statuses_;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool AllEqual(const std::map<std::string, std::string>& dumps) {
  if (dumps.empty()) return false;
  for (const auto& [name, d] : dumps)
    if (d != dumps.begin()->second || d.size() < 100) return false;
  return true;
}

TEST(ProgramConcurrentMembers, EditsFromEachEditorsMenusReachTheOthers) {
  Members members;
  ASSERT_EQ(members.Start("m1", "parent"), "ok");
  ASSERT_EQ(members.Start("m2", "child"), "ok");
  ASSERT_EQ(members.Start("m3", "child"), "ok");
  const std::vector<std::string> all{"m1", "m2", "m3"};
  std::map<std::string, std::string> before = members.EqualDumps(all);
  ASSERT_TRUE(AllEqual(before)) << "the members start on one design";

  // Each edit reaches the others; commands that concurrent design leaves to
  // a designer working alone are refused with their notice and change
  // nothing.
  struct Round {
    const char* member;
    const char* command;
    const char* refusal;    // the notice, when refused
    bool changes = true;    // what the design is after it differs (when not refused)
    bool halfway = false;   // a command of another member holds records: no dumps
  };
  constexpr const char* kOthersWorking = "並行設計者が作業しているため実行できません";
  const Round rounds[] = {
      {"m1", "route", nullptr},
      {"m2", "move", nullptr},
      {"m3", "delete", nullptr},
      {"m2", "delline", nullptr},
      {"m3", "text", nullptr},
      {"m1", "plane", nullptr},
      {"m2", "planefig", nullptr},
      {"m2", "table", nullptr},
      {"m3", "palette", nullptr},
      {"m2", "level", nullptr},
      {"m3", "void", kOthersWorking},
      // Another design merged reaches the others whole; a merge taken back
      // leaves every member's design as it was.
      {"m1", "merge", nullptr},
      {"m3", "mergeback", nullptr, false},
      // A net another designer works on: while m1's route of VCC waits, m2
      // cannot take R1, whose pin is on VCC, nor merge a design over it;
      // once m1 gives its route up, m2 moves R1.
      {"m1", "holdroute", nullptr, true, true},
      {"m2", "try:R1", "refused", true, true},
      {"m2", "merge", kOthersWorking, true, true},
      {"m1", "cancelroute", nullptr},
      {"m2", "move:R1:0:-2", nullptr},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(std::string(r.member) + " " + r.command);
    const std::string ack = members.Command(r.member, r.command);
    if (r.refusal)
      EXPECT_NE(ack.find(r.refusal), std::string::npos) << ack;
    else
      ASSERT_EQ(ack, "ok");
    // Halfway through a command a member holds what the others see held.
    if (r.halfway) continue;
    const std::map<std::string, std::string> after = members.EqualDumps(all);
    EXPECT_TRUE(AllEqual(after)) << "dumps in " << members.Dir();
    if (std::string(r.command) != "cancelroute") {
      EXPECT_EQ(after.begin()->second != before.begin()->second, r.refusal == nullptr && r.changes)
          << "what the command changed";
    }
    before = after;
  }
  for (const char* name : {"m3", "m2", "m1"}) EXPECT_EQ(members.Quit(name), 0) << name;
}

// A member killed between its edits: the parent is told, the others go on
// editing, and a member that joins then takes the design as it is now by the
// synchronisation and edits it with them.
TEST(ProgramConcurrentMembers, AKilledMemberLeavesTheOthersAndAJoinerTakesTheCurrentDesign) {
  Members members;
  ASSERT_EQ(members.Start("m1", "parent"), "ok");
  ASSERT_EQ(members.Start("m2", "child"), "ok");
  ASSERT_EQ(members.Start("m3", "child"), "ok");
  ASSERT_EQ(members.Command("m3", "move:J1:2:2"), "ok");
  ASSERT_TRUE(AllEqual(members.EqualDumps({"m1", "m2", "m3"})));
  EXPECT_EQ(members.Kill("m3"), 128 + SIGKILL);
  // The parent's user is told once that the child was lost.
  std::string told;
  Until(10000, [&] {
    told += members.Command("m1", "boxes");
    return told.find("子の接続が異常解除されました") != std::string::npos;
  });
  EXPECT_EQ(Count(told, "子の接続が異常解除されました"), 1) << told;
  ASSERT_EQ(members.Command("m2", "move:U1:0:-1"), "ok");
  const std::map<std::string, std::string> two = members.EqualDumps({"m1", "m2"});
  ASSERT_TRUE(AllEqual(two)) << "dumps in " << members.Dir();

  ASSERT_EQ(members.Start("m4", "joiner"), "ok");
  const std::map<std::string, std::string> three = members.EqualDumps({"m1", "m2", "m4"});
  EXPECT_TRUE(AllEqual(three)) << "dumps in " << members.Dir();
  EXPECT_EQ(three.begin()->second, two.begin()->second);
  ASSERT_EQ(members.Command("m4", "move:R1:1:0"), "ok");
  const std::map<std::string, std::string> after = members.EqualDumps({"m1", "m2", "m4"});
  EXPECT_TRUE(AllEqual(after)) << "dumps in " << members.Dir();
  EXPECT_NE(after.begin()->second, three.begin()->second);
  for (const char* name : {"m4", "m2", "m1"}) EXPECT_EQ(members.Quit(name), 0) << name;
}

// Designers who start the editor in concurrent design on the port another
// editor serves: each editor joins that design by itself (nothing handed to
// it but the port setting), takes it as it is at that moment, and every
// designer's edits reach the others.
TEST(ProgramConcurrentMembers, AnEditorStartedOnTheServedPortJoinsTheRunningDesign) {
  Members members;
  ASSERT_EQ(members.Start("m1", "parent"), "ok");
  ASSERT_EQ(members.Command("m1", "delete"), "ok");
  ASSERT_EQ(members.Start("m2", "designer"), "ok");
  std::map<std::string, std::string> before = members.EqualDumps({"m1", "m2"});
  ASSERT_TRUE(AllEqual(before)) << "dumps in " << members.Dir();
  // A third designer on this computer joins under a name of its own.
  ASSERT_EQ(members.Start("m3", "designer"), "ok");
  const std::vector<std::string> all{"m1", "m2", "m3"};
  before = members.EqualDumps(all);
  ASSERT_TRUE(AllEqual(before)) << "dumps in " << members.Dir();
  for (const auto& [member, command] : {std::pair{"m2", "route"}, {"m3", "move:U1:0:-1"}, {"m1", "text"},
                                        {"m3", "delline"}}) {
    SCOPED_TRACE(std::string(member) + " " + command);
    ASSERT_EQ(members.Command(member, command), "ok");
    const std::map<std::string, std::string> after = members.EqualDumps(all);
    EXPECT_TRUE(AllEqual(after)) << "dumps in " << members.Dir();
    EXPECT_NE(after.begin()->second, before.begin()->second) << "what the command changed";
    before = after;
  }
  // A joined designer's title names the design he joined.
  const std::string title = members.Command("m2", "title");
  EXPECT_NE(title.find("sample.tpw"), std::string::npos) << title;
  EXPECT_EQ(title.find("no name"), std::string::npos) << title;
  // The design's file is the parent's: a joined designer's 上書き保存 is
  // refused and leaves it as it was.
  const fs::path file = fs::path(Read(members.Dir() / "m1.home")) / sample_board::kFileName;
  const std::string saved = Read(file);
  ASSERT_FALSE(saved.empty()) << file;
  EXPECT_NE(members.Command("m2", "save").find("親のみ使用可能機能です"), std::string::npos);
  EXPECT_EQ(Read(file), saved);
  for (const char* name : {"m3", "m2", "m1"}) EXPECT_EQ(members.Quit(name), 0) << name;
}

// Two designers end their session as users do, from ファイル → 終了: the
// joined one leaves and the parent then ends alone, told of no lost link;
// or the parent, asked, ends it for both, and the other then ends too.
// An answer to ファイル → 終了 that closed the window without a box that speaks
// of a fault (the reminder to save and the lost link's notice are expected).
testing::AssertionResult ClosedCleanly(const std::string& ack) {
  if (ack.rfind("closed", 0) != 0) return testing::AssertionFailure() << ack;
  for (const char* fault : {"内部エラー", "異常", "Error", "error"})
    if (ack.find(fault) != std::string::npos) return testing::AssertionFailure() << ack;
  return testing::AssertionSuccess();
}

TEST(ProgramConcurrentMembers, TwoDesignersEndTheirSessionFromTheMenu) {
  {
    Members members;
    ASSERT_EQ(members.Start("m1", "parent"), "ok");
    ASSERT_EQ(members.Start("m2", "designer"), "ok");
    EXPECT_TRUE(ClosedCleanly(members.Command("m2", "close")));
    EXPECT_EQ(members.ExitStatus("m2", 30), 0);
    const std::string told = members.Command("m1", "boxes");
    EXPECT_EQ(told.find("異常解除"), std::string::npos) << told;
    EXPECT_TRUE(ClosedCleanly(members.Command("m1", "close")));
    EXPECT_EQ(members.ExitStatus("m1", 30), 0);
  }
  {
    Members members;
    ASSERT_EQ(members.Start("m1", "parent"), "ok");
    ASSERT_EQ(members.Start("m2", "designer"), "ok");
    // Without the question's Yes the parent stays.
    EXPECT_NE(members.Command("m1", "close").find("refused"), std::string::npos);
    EXPECT_TRUE(ClosedCleanly(members.Command("m1", "close:yes")));
    EXPECT_EQ(members.ExitStatus("m1", 30), 0);
    // The joined designer whose session ended leaves as it would have alone.
    EXPECT_TRUE(ClosedCleanly(members.Command("m2", "close")));
    EXPECT_EQ(members.ExitStatus("m2", 30), 0);
  }
}

}  // namespace
