// Member clients linked to a real design manager on loopback: joins, element
// numbers, member lists, join permission, the synchronisation handshake,
// update messages and the data-control lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/table_changes.h"
#include "core/concurrent/tables_hold.h"
#include "core/concurrent/tzm_manager.h"
#include "core/concurrent/tzm_manager_log.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/core/concurrent/tzm_peer.h"

namespace {

using tzmtest::Packet;
using tzmtest::Peer;

constexpr uint32_t kKey = 0x12345678;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Notices {
  std::mutex m;
  std::vector<TzcNotice> seen;
  TzcNoticeSink Sink() {
    return [this](const TzcNotice& n) {
      std::lock_guard<std::mutex> g(m);
      seen.push_back(n);
    };
  }
  // Waits up to 3 s for a notice of 'message'.
  bool Saw(int message, uintptr_t* wparam = nullptr) {
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard<std::mutex> g(m);
        for (const TzcNotice& n : seen)
          if (n.message == message) {
            if (wparam) *wparam = n.wparam;
            return true;
          }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::vector<std::string> Boxes() {
    std::lock_guard<std::mutex> g(m);
    std::vector<std::string> out;
    for (const TzcNotice& n : seen)
      if (n.message == 0) out.push_back(n.text);
    return out;
  }
};

class MemberLink : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n%tzm.logging:1\r\n";
    TzmTimings t;
    t.stepMs = 20;
    manager_ = TZM_Open(nullptr, 1, kKey, &t);
    ASSERT_NE(manager_, nullptr);
    port_ = TZM_GetBoundPort(manager_);
  }
  void TearDown() override {
    for (TzcClientRec* c : clients_) TZMC_Close(c);
    tzmtest::CloseManager(manager_);
  }
  // A connected client (concurrent mode) whose notices go to 'notices'.
  TzcClientRec* Client(Notices* notices = nullptr) {
    TzcClientRec* c = TZMC_Open(reinterpret_cast<plat::Hwnd>(0x1234), 1);
    EXPECT_NE(c, nullptr);
    clients_.push_back(c);
    TZMC_TestSetPort(c, port_);
    if (notices) TZMC_SetNoticeSink(c, notices->Sink());
    EXPECT_EQ(TZMC_ConnectTo(c, "anyhost"), 0);
    return c;
  }
  TzcClientRec* Joined(const std::string& name, int type, Notices* notices = nullptr) {
    TzcClientRec* c = Client(notices);
    EXPECT_GT(TZMC_ReqJoinAs(c, type, kKey, name), 0) << name;
    return c;
  }

  TzmServerRec* manager_ = nullptr;
  uint16_t port_ = 0;
  std::vector<TzcClientRec*> clients_;
};

// A connection that has not joined is in the member list but nobody the
// editors count: neither the joined count nor the dialog limit sees it.
TEST_F(MemberLink, JoinedMembersLeaveOutAConnectionThatHasNotJoined) {
  TzcClientRec* a = Joined("pc1", 1);
  Client();  // connected, never joins
  // The manager takes the connection on its own thread.
  for (int i = 0; i < 300 && TZMC_ReqMemberList(a, nullptr, 0) != 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  TzcMemberEntry entries[8] = {};
  ASSERT_EQ(TZMC_ReqMemberList(a, entries, 8), 2);
  EXPECT_EQ(std::string(entries[1].name), "");
  EXPECT_EQ(entries[1].type, 0);
  EXPECT_EQ(TZMC_JoinedMembers(a), 1);
  TZMC_TestSetCurrent(a);
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 0);
  Joined("pc2", 2);
  EXPECT_EQ(TZMC_JoinedMembers(a), 2);
  TZMC_TestSetCurrent(a);
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 1);
}

// Two designers open a table editor in the same instant: the manager grants
// the tables to one of them, the other's editor opens read-only. Once the
// holder lets go, or leaves the session holding them, the other gets them.
TEST_F(MemberLink, TheTablesGoToOneOfTwoEditorsOpenedAtOnce) {
  TzcClientRec* members[2] = {Joined("pc1", 1), Joined("pc2", 2)};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::atomic<int> ready{0};
    int held[2] = {};
    std::thread editors[2];
    for (int i = 0; i < 2; ++i)
      editors[i] = std::thread([&, i] {
        ready++;
        while (ready.load() < 2) std::this_thread::yield();
        held[i] = TZMC_TakeTables(members[i]);
      });
    for (std::thread& t : editors) t.join();
    ASSERT_EQ(held[0] + held[1], 1) << "both or neither may write";
    TzcClientRec* holder = members[held[0] ? 0 : 1];
    TzcClientRec* other = members[held[0] ? 1 : 0];
    EXPECT_EQ(TZMC_TakeTables(other), 0) << "still held";
    EXPECT_EQ(TZMC_HoldTables(holder, 0), 0);
    // A request of the holder answered: the manager has taken its letting go.
    EXPECT_EQ(TZMC_ReqMemberList(holder, nullptr, 0), 2);
    EXPECT_EQ(TZMC_TakeTables(other), 1);
    EXPECT_EQ(TZMC_HoldTables(other, 0), 0);
    EXPECT_EQ(TZMC_ReqMemberList(other, nullptr, 0), 2);
  }
  ASSERT_EQ(TZMC_TakeTables(members[0]), 1);
  EXPECT_EQ(TZMC_Disconnect(members[0]), 0);  // leaves holding them
  EXPECT_EQ(TZMC_TakeTables(members[1]), 1);
  EXPECT_EQ(TZMC_HoldTables(members[1], 0), 0);
}

TEST(MemberClientLocal, NumbersAndAnswersComeFromTheClientItself) {
  TzcClientRec* const builtIn = TZMC_GetClient();
  TzcClientRec* c = TZMC_Open(nullptr, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(TZMC_GetClient(), c);
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqInitElementNo(c, 500), 0);
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, 0), 0);
  EXPECT_EQ(first, 501);
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, 3), 0);
  EXPECT_EQ(first, 502);
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, 1), 0);
  EXPECT_EQ(first, 505);  // the counter stood at 504
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, -1), -1);
  EXPECT_EQ(TZMC_ReqMemberList(c, nullptr, 0), 1);
  EXPECT_EQ(TZMC_JoinedMembers(c), 1);
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 0);
  EXPECT_EQ(TZMC_ConnectTo(c, "x"), 0);
  EXPECT_EQ(TZMC_ReqJoinAs(c, 1, kKey, "pc"), 0);
  EXPECT_EQ(TZMC_Disconnect(c), -1);
  // An update is neither sent nor logged.
  const std::string before = ReadFile(TzcUpdateLogPath());
  EXPECT_EQ(TZMC_UpdateData(c, kTzmcRegister, 0x24010, 0, 1, 9, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(ReadFile(TzcUpdateLogPath()), before);
  TZMC_Close(c);
  EXPECT_EQ(TZMC_GetClient(), builtIn);  // the built-in local client again
}

// A design loaded before the session's record was opened numbered its
// records on the client current then: the new record goes on from there.
TEST(MemberClientLocal, ANewRecordGoesOnFromTheCurrentCounter) {
  ASSERT_EQ(TZMC_ReqInitElementNo(TZMC_GetClient(), 70), 0);
  TzcClientRec* c = TZMC_Open(nullptr, 0);
  ASSERT_NE(c, nullptr);
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, 1), 0);
  EXPECT_EQ(first, 71);
  TZMC_Close(c);
}

TEST(MemberClientLocal, ComputerNamesAreCutTo14Bytes) {
  setenv("TOLVA_COMPUTERNAME", "a-rather-long-host-name", 1);
  EXPECT_EQ(TZMC_ComputerName(), "a-rather-long-");
  setenv("TOLVA_COMPUTERNAME", "pc7.example.org", 1);
  EXPECT_EQ(TZMC_ComputerName(), "pc7");
  unsetenv("TOLVA_COMPUTERNAME");
  EXPECT_LE(TZMC_ComputerName().size(), 14u);
}

TEST_F(MemberLink, JoinGivesThePermitOnceAndASecondConnectFails) {
  Peer watcher(port_);  // connected, not joined: sees nothing of the client
  TzcClientRec* c = Client();
  EXPECT_EQ(TZMC_ConnectTo(c, "x"), -1);
  const int permit = TZMC_ReqJoinAs(c, 1, kKey, "pc1");
  EXPECT_GE(permit, 1);
  EXPECT_LE(permit, 8);
  EXPECT_EQ(TZMC_PermitNo(c), permit);
  EXPECT_EQ(TZMC_ReqJoinAs(c, 1, kKey, "pc1"), -1);
  EXPECT_EQ(TZMC_ReqJoinAs(Client(), 3, kKey, "pc2"), -1);                // type outside 1-2
  EXPECT_EQ(TZMC_ReqJoinAs(Client(), 2, kKey, "fifteen-chars-x"), -1);    // name too long
  EXPECT_EQ(TZMC_ReqDisjoin(c), 0);
  EXPECT_EQ(TZMC_PermitNo(c), 0);
}

TEST_F(MemberLink, ARefusedJoinLeavesTheClientUnjoined) {
  TzcClientRec* parent = Joined("pc1", 1);
  EXPECT_EQ(TZMC_ReqJoinEnable(parent, 0), 1);
  TzcClientRec* c = Client();
  EXPECT_EQ(TZMC_ReqJoinAs(c, 2, kKey, "pc2"), -13);
  EXPECT_EQ(TZMC_PermitNo(c), 0);
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, 1), -1);
  EXPECT_EQ(TZMC_ReqJoinEnable(parent, 1), 1);
  EXPECT_GT(TZMC_ReqJoinAs(c, 2, kKey, "pc2"), 0);
}

TEST_F(MemberLink, NumbersMembersAndDialogLimitComeFromTheManager) {
  TzcClientRec* a = Joined("pc1", 1);
  EXPECT_EQ(TZMC_ReqInitElementNo(a, 100), 0);
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqElementNo(a, &first, 5), 0);
  EXPECT_EQ(first, 101);
  TzcClientRec* b = Joined("pc2", 2);
  EXPECT_EQ(TZMC_ReqElementNo(b, &first, 0), 0);
  EXPECT_EQ(first, 106);
  TzcMemberEntry entries[8] = {};
  EXPECT_EQ(TZMC_ReqMemberList(a, entries, 8), 2);
  std::set<std::string> names{entries[0].name, entries[1].name};
  EXPECT_EQ(names, (std::set<std::string>{"pc1", "pc2"}));
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 1);  // b is the current client
  EXPECT_EQ(TZMC_ReqJoinEnable(a, 0), 2);
  EXPECT_EQ(TZMC_ReqJoinAs(Client(), 2, kKey, "pc3"), -13);
}

TEST_F(MemberLink, TwoThreadsAskingAtOnceGetDisjointBlocks) {
  TzcClientRec* c = Joined("pc1", 1);
  ASSERT_EQ(TZMC_ReqInitElementNo(c, 0), 0);
  auto ask = [c] {
    std::vector<int32_t> firsts;
    for (int i = 0; i < 50; ++i) {
      int32_t first = 0;
      if (TZMC_ReqElementNo(c, &first, 3) == 0) firsts.push_back(first);
    }
    return firsts;
  };
  auto one = std::async(std::launch::async, ask);
  auto two = std::async(std::launch::async, ask);
  std::set<int32_t> all;
  for (auto* f : {&one, &two})
    for (int32_t first : f->get()) {
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(all.insert(first + k).second) << first;
    }
  EXPECT_EQ(all.size(), 300u);
}

TEST_F(MemberLink, WhenTheManagerGoesRequestsFailAtOnceAndTheBrokenLinkIsTold) {
  static std::atomic<int> cleared{0};
  cleared = 0;
  TZMC_SetLinkLostHook([](TzcClientRec*) { ++cleared; });
  Notices notices;
  TzcClientRec* c = Joined("pc1", 1, &notices);
  TZM_Close(manager_);
  manager_ = nullptr;
  // The socket thread drops the permit first, then clears the holds and tells
  // the windows: wait for all three.
  for (int i = 0; i < 300 && (TZMC_PermitNo(c) != 0 || cleared.load() == 0 || notices.Boxes().empty()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto start = std::chrono::steady_clock::now();
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqElementNo(c, &first, 1), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(cleared.load(), 1);
  EXPECT_FALSE(notices.Boxes().empty());
  // Updates fail; the box says the link is broken.
  EXPECT_EQ(TZMC_UpdateData(c, kTzmcDelete, 0x24010, 0, 0, 7, 0, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(notices.Boxes().back(), "同期処理エラー 親子間通信を確認してください（socket)");
  TZMC_SetLinkLostHook(nullptr);
}

// With the manager gone the user is told once, not once per change: later
// changes fail quietly while local work goes on. A new link that is lost is
// told again.
TEST_F(MemberLink, ALostManagerIsToldOnceNotOncePerChange) {
  Notices notices;
  TzcClientRec* c = Joined("pc1", 1, &notices);
  auto lose_manager = [&](size_t boxes) {
    TZM_Close(manager_);
    manager_ = nullptr;
    for (int i = 0; i < 300 && notices.Boxes().size() < boxes; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(TZMC_UpdateData(c, kTzmcDelete, 0x24010, 0, 0, i, 0, 0, 0, 0, nullptr), -1);
      EXPECT_EQ(TZMC_UpdateData2(c, kTzmcDelete, 0x24010, 0, 0, i, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr), -1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(notices.Boxes().size(), boxes);
  };
  lose_manager(1);
  EXPECT_EQ(notices.Boxes().front(), "同期処理エラー 親子間通信を確認してください（socket)");

  SetUp();
  TZMC_TestSetPort(c, port_);
  ASSERT_EQ(TZMC_ConnectTo(c, "anyhost"), 0);
  ASSERT_GT(TZMC_ReqJoinAs(c, 1, kKey, "pc1"), 0);
  lose_manager(2);
}

// A member that has left the session and is still connected when the
// parent's manager goes (the parent quit first): the link's end clears the
// holds but is no broken session to tell of.
TEST_F(MemberLink, AfterLeavingTheManagerGoingIsNotTold) {
  static std::atomic<int> cleared{0};
  cleared = 0;
  TZMC_SetLinkLostHook([](TzcClientRec*) { ++cleared; });
  Joined("pc1", 1);
  Notices notices;
  TzcClientRec* child = Joined("pc2", 2, &notices);
  EXPECT_EQ(TZMC_ReqDisjoin(child), 0);
  TZM_Close(manager_);
  manager_ = nullptr;
  for (int i = 0; i < 300 && cleared.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(cleared.load(), 2) << "both links ended";
  EXPECT_TRUE(notices.Boxes().empty()) << notices.Boxes().front();
  TZMC_SetLinkLostHook(nullptr);
}

TEST_F(MemberLink, AWaiterWithoutReplyGivesUpAfterItsBound) {
  // A raw peer as manager that never answers.
  const char* failed = nullptr;
  const int listener = plat::ListenLoopback(0, 1, &failed);
  ASSERT_NE(listener, plat::kNoSocket);
  TzcClientRec* c = TZMC_Open(nullptr, 1);
  clients_.push_back(c);
  TZMC_TestSetPort(c, plat::BoundPort(listener));
  TZMC_TestSetReplyWait(c, 200);
  ASSERT_EQ(TZMC_ConnectTo(c, "x"), 0);
  EXPECT_EQ(TZMC_ReqJoinAs(c, 1, kKey, "pc1"), -12);
  EXPECT_EQ(TZMC_PermitNo(c), 0);
  TZMC_Close(c);
  clients_.clear();
  plat::CloseSocket(listener);
}

TEST_F(MemberLink, TheSynchronisationHandshakeReachesTheWindows) {
  Notices starterSeen, otherSeen;
  TzcClientRec* starter = Joined("pc1", 1, &starterSeen);
  TzcClientRec* other = Joined("pc2", 2, &otherSeen);
  ASSERT_EQ(TZMC_SyncSTART(starter), 0);
  uintptr_t number = 0;
  ASSERT_TRUE(otherSeen.Saw(kTzcMsgSyncStart, &number));
  EXPECT_EQ(static_cast<int>(number), TZMC_PermitNo(starter));
  // The other's synchronisation dialog registers itself and answers ready.
  TZMC_SetDialogWnd(other, reinterpret_cast<plat::Hwnd>(0x5678));
  EXPECT_EQ(TZMC_SyncReadyCount(starter), 0);
  EXPECT_EQ(TZMC_SyncREADY(other, static_cast<uint16_t>(number)), 0);
  // The starter counts the answer before it ends the synchronisation.
  for (int i = 0; i < 300 && TZMC_SyncReadyCount(starter) != 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(TZMC_SyncReadyCount(starter), 1);
  EXPECT_EQ(TZMC_SyncReadyCount(other), 0) << "a ready goes to its starter alone";
  ASSERT_EQ(TZMC_SyncFINISH(starter), 0);
  ASSERT_TRUE(otherSeen.Saw(kTzcMsgSyncFinish));
  EXPECT_FALSE(starterSeen.Saw(kTzcMsgSyncStart));
}

// A second synchronisation started while one runs is refused by the manager:
// its starter's count turns to the refusal and no member is asked.
TEST_F(MemberLink, ASynchronisationStartedWhileOneRunsIsRefusedToItsStarter) {
  Notices firstSeen, secondSeen;
  TzcClientRec* first = Joined("pc1", 1, &firstSeen);
  TzcClientRec* second = Joined("pc2", 2, &secondSeen);
  ASSERT_EQ(TZMC_SyncSTART(first), 0);
  ASSERT_TRUE(secondSeen.Saw(kTzcMsgSyncStart));
  ASSERT_EQ(TZMC_SyncSTART(second), 0);
  for (int i = 0; i < 300 && TZMC_SyncReadyCount(second) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(TZMC_SyncReadyCount(second), -13);
  EXPECT_FALSE(firstSeen.Saw(kTzcMsgSyncStart));
  EXPECT_EQ(TZMC_SyncReadyCount(first), 0);
  ASSERT_EQ(TZMC_SyncFINISH(first), 0);
}

// A third member lost (its connection cut without leaving) while the other
// two synchronise: their handshake goes on to its end, neither is told of a
// broken link, and the manager tells its owner of the lost member once.
TEST_F(MemberLink, AMemberLostDuringAnotherSynchronisationLeavesItGoingOn) {
  Notices lost;
  TZM_SetNoticeSink(manager_, lost.Sink());
  Notices starterSeen, otherSeen;
  TzcClientRec* starter = Joined("pc1", 1, &starterSeen);
  TzcClientRec* other = Joined("pc2", 2, &otherSeen);
  tzmtest::Peer third(port_);
  ASSERT_EQ(third.Join("pc3", 2, kKey), 3);
  ASSERT_EQ(TZMC_SyncSTART(starter), 0);
  uintptr_t number = 0;
  ASSERT_TRUE(otherSeen.Saw(kTzcMsgSyncStart, &number));
  third.Close();
  for (int i = 0; i < 300 && TZMC_ReqMemberList(other, nullptr, 0) != 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(TZMC_ReqMemberList(other, nullptr, 0), 2) << "the lost member's slot is free";
  TZMC_SetDialogWnd(other, reinterpret_cast<plat::Hwnd>(0x5678));
  EXPECT_EQ(TZMC_SyncREADY(other, static_cast<uint16_t>(number)), 0);
  ASSERT_EQ(TZMC_SyncFINISH(starter), 0);
  EXPECT_TRUE(otherSeen.Saw(kTzcMsgSyncFinish));
  EXPECT_TRUE(starterSeen.Boxes().empty());
  EXPECT_TRUE(otherSeen.Boxes().empty());
  EXPECT_EQ(TZMC_PermitNo(starter), 1);
  EXPECT_EQ(TZMC_PermitNo(other), 2);
  EXPECT_EQ(lost.Boxes(), std::vector<std::string>{"子の接続が異常解除されました。"});
}

// Received updates as the apply sink sees them.
struct Applied {
  std::mutex m;
  std::vector<std::vector<unsigned char>> messages;
  TzcApplySink Sink() {
    return [this](TzcClientRec*, const unsigned char* p, size_t n) {
      std::lock_guard<std::mutex> g(m);
      messages.emplace_back(p, p + n);
    };
  }
};

TEST_F(MemberLink, UpdatesTravelWithTheirHeadAndPayloadAndAreLogged) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 1;
  plat::FixClock(t);
  TzcClientRec* a = Joined("pc1", 1);
  TzcClientRec* b = Joined("pc2", 2);
  Applied applied;
  TZMC_SetApplySink(b, applied.Sink());
  std::vector<unsigned char> payload(200, 0xAB);
  EXPECT_EQ(TZMC_UpdateData(a, kTzmcRegister, 0x24010, -1, 3, 77, 4, 5, 6, 0, nullptr), 0);
  EXPECT_EQ(TZMC_UpdateData2(a, kTzmcUpdate, 0xA5030, 2, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200, payload.data()), 0);
  for (int i = 0; i < 300; ++i) {
    TZMC_TestWaitApplied(b);
    std::lock_guard<std::mutex> g(applied.m);
    if (applied.messages.size() >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(applied.messages.size(), 2u);
  const auto& m0 = applied.messages[0];
  ASSERT_EQ(m0.size(), 52u);
  EXPECT_EQ(TzmGet16(m0.data()), TZMC_PermitNo(a));
  EXPECT_EQ(TzmGet16(m0.data() + 2), kTzmcRegister);
  EXPECT_EQ(TzmGet32(m0.data() + 4), 0x24010);
  EXPECT_EQ(TzmGet32(m0.data() + 8), -1);
  EXPECT_EQ(TzmGet16(m0.data() + 12), 3);
  EXPECT_EQ(TzmGet32(m0.data() + 14), 77);
  EXPECT_EQ(TzmGet32(m0.data() + 26), 6);
  EXPECT_EQ(TzmGet32(m0.data() + 30), 0);
  const auto& m1 = applied.messages[1];
  ASSERT_EQ(m1.size(), 252u);
  EXPECT_EQ(TzmGet32(m1.data() + 46), 9);
  EXPECT_EQ(TzmGet16(m1.data() + 50), 200);
  EXPECT_EQ(m1[251], 0xAB);
  const std::string log = ReadFile(TzcUpdateLogPath());
  EXPECT_NE(log.find("03/07 09:05:01   sd 24010, [1], -1, 3, 77, 4, 5, 6, 0, 0, 0, 0, 0, 0 \r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("03/07 09:05:01   s2 a5030, [3], 2, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200 \r\n"), std::string::npos)
      << log;
  plat::ReleaseClock();
}

TEST_F(MemberLink, APayloadBeyondAPacketIsRefusedAndNothingIsSent) {
  Notices notices;
  TzcClientRec* a = Joined("pc1", 1, &notices);
  TzcClientRec* b = Joined("pc2", 2);
  Applied applied;
  TZMC_SetApplySink(b, applied.Sink());
  std::vector<unsigned char> payload(65484, 1);
  EXPECT_EQ(TZMC_UpdateData(a, kTzmcRegister, 0x24010, 0, 0, 1, 0, 0, 0, 65484, payload.data()), -12);
  EXPECT_EQ(notices.Boxes().size(), 1u);
  EXPECT_EQ(TZMC_UpdateData(a, kTzmcRegister, 0x24010, 0, 0, 2, 0, 0, 0, 65483, payload.data()), 0);
  for (int i = 0; i < 300; ++i) {
    TZMC_TestWaitApplied(b);
    std::lock_guard<std::mutex> g(applied.m);
    if (!applied.messages.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard<std::mutex> g(applied.m);
  ASSERT_EQ(applied.messages.size(), 1u);
  EXPECT_EQ(applied.messages[0].size(), 65535u);
  EXPECT_EQ(TzmGet32(applied.messages[0].data() + 14), 2);
}

TEST_F(MemberLink, TheDataLockBelongsToItsHolder) {
  TzcClientRec* c = Joined("pc1", 1);
  ASSERT_EQ(TZMC_ReqLock2(c, 100, 1, 2), 0);
  EXPECT_EQ(TZMC_ReqLock2(c, 100, 1, 2), 0);  // re-entrant on its holder
  auto other = std::async(std::launch::async, [c] {
    TZMC_ReqUnlock2(c);  // not the holder: changes nothing
    return TZMC_ReqLock2(c, 50, 7, 8);
  });
  EXPECT_EQ(other.get(), -2);
  EXPECT_NE(ReadFile(TzmLogPath("TZC")).find("TZMC_ReqLock2: timeout!! (50 msec) Cmd=7 AplNo=8"), std::string::npos);
  EXPECT_EQ(TZMC_ReqUnlock2(c), 0);
  EXPECT_EQ(TZMC_ReqUnlock2(c), 0);
  auto after = std::async(std::launch::async, [c] {
    const int r = TZMC_ReqLock2(c, 50, 0, 0);
    TZMC_ReqUnlock2(c);
    return r;
  });
  EXPECT_EQ(after.get(), 0);
}

// The command thread holds the data lock while it asks for numbers and
// another member's updates arrive: it gets its numbers, and the updates are
// applied once it lets go.
TEST_F(MemberLink, ACommandHoldingTheLockStillGetsItsNumbers) {
  TzcClientRec* a = Joined("pc1", 1);
  TzcClientRec* b = Joined("pc2", 2);
  Applied applied;
  TZMC_SetApplySink(a, applied.Sink());
  auto run = std::async(std::launch::async, [&] {
    EXPECT_EQ(TZMC_ReqLock2(a, 1000, 0, 0), 0);
    for (int i = 0; i < 5; ++i) TZMC_UpdateData(b, kTzmcDelete, 0x24010, 0, 0, i, 0, 0, 0, 0, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int32_t first = 0;
    const int r = TZMC_ReqElementNo(a, &first, 2);
    size_t seen;
    {
      std::lock_guard<std::mutex> g(applied.m);
      seen = applied.messages.size();
    }
    TZMC_ReqUnlock2(a);
    return std::make_pair(r, seen);
  });
  ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "deadlock";
  const auto [result, seenWhileHeld] = run.get();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seenWhileHeld, 0u);
  for (int i = 0; i < 300; ++i) {
    TZMC_TestWaitApplied(a);
    std::lock_guard<std::mutex> g(applied.m);
    if (applied.messages.size() == 5) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard<std::mutex> g(applied.m);
  EXPECT_EQ(applied.messages.size(), 5u);
}

// A manager that answers the join and then reads nothing more: the socket
// fills, then the send queue. The update the queue refuses fails with -12
// (never reported as sent) and the queueing box is shown.
TEST_F(MemberLink, AnUpdateTheQueueRefusesGivesMinus12) {
  const char* failed = nullptr;
  const int listener = plat::ListenLoopback(0, 1, &failed);
  ASSERT_NE(listener, plat::kNoSocket);
  Notices notices;
  TzcClientRec* c = TZMC_Open(nullptr, 1);
  clients_.push_back(c);
  TZMC_SetNoticeSink(c, notices.Sink());
  TZMC_TestSetPort(c, plat::BoundPort(listener));
  ASSERT_EQ(TZMC_ConnectTo(c, "x"), 0);
  int peer = plat::kNoSocket;
  for (int i = 0; i < 500 && peer == plat::kNoSocket; ++i) {
    uint32_t ip = 0;
    bool wouldBlock = false;
    peer = plat::Accept(listener, &ip, &wouldBlock);
    if (peer == plat::kNoSocket) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(peer, plat::kNoSocket);
  auto join = std::async(std::launch::async, [c] { return TZMC_ReqJoinAs(c, 1, kKey, "pc1"); });
  // Reads the join request, then answers it with permit 1.
  std::vector<unsigned char> in(kTzmHeaderBytes + kTzmJoinBody);
  size_t got = 0;
  for (int i = 0; i < 500 && got < in.size(); ++i) {
    int error = 0;
    const long n = plat::RecvSome(peer, in.data() + got, in.size() - got, &error);
    if (n > 0) got += static_cast<size_t>(n);
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(got, in.size());
  const tzmtest::Bytes answer = tzmtest::MakePacket(kTzmAnsJoin, tzmtest::Body16(1));
  size_t sent = 0;
  for (int i = 0; i < 500 && sent < answer.size(); ++i) {
    int error = 0;
    const long n = plat::SendSome(peer, answer.data() + sent, answer.size() - sent, &error);
    if (n > 0) sent += static_cast<size_t>(n);
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(join.get(), 1);
  // A full queue is refused after one short wait instead of five minutes.
  c->sendQueue->putAttempts = 1;
  c->sendQueue->fullWaitMs = 50;

  std::vector<unsigned char> payload(65483, 0x5A);
  int result = 0, updates = 0;
  for (; updates < 2000 && result == 0; ++updates)
    result = TZMC_UpdateData(c, kTzmcRegister, 0x24010, 0, 0, updates + 1, 0, 0, 0, 65483, payload.data());
  EXPECT_EQ(result, -12) << "after " << updates << " updates";
  const std::vector<std::string> boxes = notices.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "送信(Queueing error)エラーです!!　データ紛失の可能性がありますので、Ｔｏｌｖａを終了してください。");
  plat::CloseSocket(peer);
  // Closed here: its last box must not outlive 'notices'.
  TZMC_Close(c);
  clients_.clear();
  plat::CloseSocket(listener);
}

// An update being applied holds the data lock: a command asking for it with
// a shorter time-out gets -2 and the time-out line, and gets it once the
// update is done.
TEST_F(MemberLink, ACommandTimesOutWhileAnUpdateIsApplied) {
  TzcClientRec* a = Joined("pc1", 1);
  TzcClientRec* b = Joined("pc2", 2);
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, release = false;
  TZMC_SetApplySink(b, [&](TzcClientRec*, const unsigned char*, size_t) {
    std::unique_lock<std::mutex> g(m);
    entered = true;
    cv.notify_all();
    cv.wait_for(g, std::chrono::seconds(10), [&] { return release; });
  });
  ASSERT_EQ(TZMC_UpdateData(a, kTzmcDelete, 0x24010, 0, 0, 5, 0, 0, 0, 0, nullptr), 0);
  {
    std::unique_lock<std::mutex> g(m);
    ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return entered; }));
  }
  EXPECT_EQ(TZMC_ReqLock2(b, 100, 11, 12), -2);
  EXPECT_NE(ReadFile(TzmLogPath("TZC")).find("TZMC_ReqLock2: timeout!! (100 msec) Cmd=11 AplNo=12"), std::string::npos);
  {
    std::lock_guard<std::mutex> g(m);
    release = true;
  }
  cv.notify_all();
  EXPECT_EQ(TZMC_ReqLock2(b, 10000, 11, 12), 0);
  EXPECT_EQ(TZMC_ReqUnlock2(b), 0);
  TZMC_TestWaitApplied(b);
  TZMC_SetApplySink(b, nullptr);
}

// A request made while an update is applied could only be answered through
// the thread that applies it: it fails at once instead of waiting out its
// bound with the data lock held.
TEST_F(MemberLink, ARequestOnTheApplyThreadFailsAtOnce) {
  TzcClientRec* a = Joined("pc1", 1);
  TzcClientRec* b = Joined("pc2", 2);
  std::promise<std::pair<int, long long>> asked;
  std::atomic<bool> once{false};
  TZMC_SetApplySink(b, [&](TzcClientRec* c, const unsigned char*, size_t) {
    if (once.exchange(true)) return;
    const auto start = std::chrono::steady_clock::now();
    int32_t first = 0;
    const int r = TZMC_ReqElementNo(c, &first, 1);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    asked.set_value({r, static_cast<long long>(ms.count())});
  });
  ASSERT_EQ(TZMC_UpdateData(a, kTzmcDelete, 0x24010, 0, 0, 5, 0, 0, 0, 0, nullptr), 0);
  auto result = asked.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const auto [code, ms] = result.get();
  EXPECT_EQ(code, -1);
  EXPECT_LT(ms, 5000) << "it must not wait for a reply";
  TZMC_TestWaitApplied(b);
  TZMC_SetApplySink(b, nullptr);
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqElementNo(b, &first, 1), 0) << "the same request from another thread is answered";
}

}  // namespace
