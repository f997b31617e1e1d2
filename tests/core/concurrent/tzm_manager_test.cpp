#include "core/concurrent/tzm_manager.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "core/concurrent/tzm_manager_log.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/core/concurrent/tzm_peer.h"
#include "tests/support/test_env.h"

namespace {

using tzmtest::Body16;
using tzmtest::Bytes;
using tzmtest::Packet;
using tzmtest::Peer;

constexpr uint32_t kKey = 0x12345678;

void WriteDozar(const std::string& text) {
  std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TzmManager : public ::testing::Test {
 protected:
  void Start(const std::string& dozar = "%tzm.port:0\r\n%tzm.logging:1\r\n", TzmTimings timings = Quick()) {
    WriteDozar(dozar);
    manager_ = TZM_Open(nullptr, 1, kKey, &timings);
    ASSERT_NE(manager_, nullptr);
    port_ = TZM_GetBoundPort(manager_);
    ASSERT_NE(port_, 0);
  }
  static TzmTimings Quick() {
    TzmTimings t;
    t.stepMs = 20;
    t.stallSteps = 100;
    return t;
  }
  // The peers of a test close before this runs, so joined ones have posted
  // their boxes: those are taken here, not by the next test.
  void TearDown() override {
    TZM_Close(manager_);
    tolva::test::MsgBoxScript::AllowAll();
    tolva::test::PumpEventsUntil([] { return false; }, 30);
  }
  std::unique_ptr<Peer> Connect() {
    auto p = std::make_unique<Peer>(port_);
    EXPECT_TRUE(p->Connected());
    return p;
  }
  // A member that has joined with the name and type.
  std::unique_ptr<Peer> Member(const std::string& name, int type) {
    auto p = Connect();
    EXPECT_GT(p->Join(name, type, kKey), 0) << name;
    return p;
  }
  // The member list as 'asker' sees it: {name, type} of each entry.
  std::vector<std::pair<std::string, int>> Members(Peer& asker, int* count = nullptr) {
    Packet a;
    std::vector<std::pair<std::string, int>> out;
    if (!asker.Ask(kTzmReqMembers, Body16(asker.permit()), kTzmAnsMembers, &a)) return out;
    EXPECT_EQ(a.body.size(), 380u);
    const int n = TzmGet32(a.body.data());
    if (count) *count = n;
    for (int i = 0; i < n && i < 8; ++i) {
      const unsigned char* e = a.body.data() + 4 + 47 * i;
      out.emplace_back(std::string(reinterpret_cast<const char*>(e)), e[31]);
    }
    return out;
  }
  int Ask16(Peer& p, uint16_t cmd, const Bytes& body, uint16_t reply) {
    Packet a;
    return p.Ask(cmd, body, reply, &a) ? TzmGet16(a.body.data()) : 999;
  }
  // The manager serves the connection: a request of it is answered (an
  // unjoined one is refused its permit, but answered).
  bool Served(Peer& p) { return Ask16(p, kTzmReqMembers, Body16(0), kTzmAnsMembers) != 999; }
  // Waits until the manager counts 'n' connections, as 'asker' sees.
  bool WaitForActive(Peer& asker, int n) {
    for (int i = 0; i < 200; ++i) {
      int count = -99;
      Members(asker, &count);
      if (count == n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TzmServerRec* manager_ = nullptr;
  uint16_t port_ = 0;
};

TEST_F(TzmManager, TheFirstMemberIsTheParentAndAtMostThreeJoin) {
  Start();
  auto a = Connect(), b = Connect(), c = Connect(), d = Connect();
  EXPECT_EQ(a->Join("alpha", 2, kKey), kTzmErrParent) << "a child while nobody has joined";
  EXPECT_EQ(a->Join("alpha", 1, kKey), 1);
  EXPECT_EQ(b->Join("beta", 1, kKey), kTzmErrParent) << "a second parent";
  EXPECT_EQ(b->Join("beta", 2, kKey ^ 1), kTzmErrVersion);
  EXPECT_EQ(b->Join("beta", 0, kKey), kTzmErrParam) << "no member type";
  EXPECT_EQ(b->Join("beta", 2, kKey), 2);
  EXPECT_EQ(b->Join("beta", 2, kKey), kTzmErrParam) << "joined already: not counted twice";
  EXPECT_EQ(c->Join("gamma", 2, kKey), 3);
  EXPECT_EQ(d->Join("delta", 2, kKey ^ 1), kTzmErrTooMany) << "three joined: too many before the key";
  EXPECT_EQ(d->Join("delta", 2, kKey), kTzmErrTooMany);
}

TEST_F(TzmManager, ANameIsTakenUntilItsMemberLeaves) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto c = Connect();
  EXPECT_EQ(c->Join("beta", 2, kKey), kTzmErrSameName);
  EXPECT_EQ(Ask16(*b, kTzmReqDisjoin, Body16(b->permit()), kTzmAnsJoin), 0);
  EXPECT_EQ(c->Join("beta", 2, kKey), 3);
  EXPECT_EQ(Ask16(*b, kTzmReqDisjoin, Body16(b->permit()), kTzmAnsJoin), kTzmErrNoPermit)
      << "a slot that is not joined does not count out";
  EXPECT_EQ(Ask16(*a, kTzmReqDisjoin, Body16(c->permit()), kTzmAnsJoin), kTzmErrNoPermit) << "another's permit";
  c->Close();  // leaving by closing the connection frees the name too
  auto d = Connect();
  tolva::test::MsgBoxScript::Expect("子の接続が異常解除されました。");
  bool joined = false;
  for (int i = 0; i < 100 && !joined; ++i) {
    joined = d->Join("beta", 2, kKey) > 0;
    if (!joined) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(joined);
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return tolva::test::MsgBoxScript::Shown().size() == 1; }));
}

TEST_F(TzmManager, RefusedJoinsAndDialogsAnswerBusy) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Connect(), c = Connect();
  EXPECT_EQ(Ask16(*a, kTzmReqAllowJoin, Body16(a->permit(), 0), kTzmAnsAllowJoin), 1) << "the joined count";
  EXPECT_EQ(b->Join("beta", 2, kKey), kTzmErrBusy);
  EXPECT_EQ(Ask16(*a, kTzmReqAllowJoin, Body16(a->permit(), 1), kTzmAnsAllowJoin), 1);
  EXPECT_EQ(b->Join("beta", 2, kKey), 2);
  EXPECT_EQ(Ask16(*c, kTzmReqAllowJoin, Body16(c->permit(), 0), kTzmAnsAllowJoin), kTzmErrNoPermit)
      << "an unjoined connection cannot close the session";

  EXPECT_EQ(Ask16(*b, kTzmReqDisjoin, Body16(b->permit()), kTzmAnsJoin), 0);
  // A notice has no answer: the member list after it shows it was served.
  auto dialog = [&](int entering) {
    ASSERT_TRUE(a->Send(kTzmReqEnterDlg, Body16(a->permit(), entering)));
    Members(*a);
  };
  dialog(1);
  EXPECT_EQ(b->Join("beta", 2, kKey), kTzmErrBusy) << "the only member is inside a dialog";
  dialog(0);
  EXPECT_EQ(b->Join("beta", 2, kKey), 2);
  dialog(1);
  EXPECT_EQ(c->Join("gamma", 2, kKey), 3) << "with two joined a dialog does not block";

  // A refusal ends with the connection of the member that made it.
  auto d = Connect();
  EXPECT_EQ(Ask16(*c, kTzmReqAllowJoin, Body16(c->permit(), 0), kTzmAnsAllowJoin), 3);
  EXPECT_EQ(Ask16(*c, kTzmReqDisjoin, Body16(c->permit()), kTzmAnsJoin), 0);
  EXPECT_EQ(d->Join("delta", 2, kKey), kTzmErrBusy);
  c->Close();
  int answer = kTzmErrBusy;
  for (int i = 0; i < 100 && answer == kTzmErrBusy; ++i) {
    answer = d->Join("delta", 2, kKey);
    if (answer == kTzmErrBusy) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(answer, 0);
}

TEST_F(TzmManager, ElementNumbersComeFromOneCounter) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto u = Connect();
  Packet r;
  EXPECT_EQ(Ask16(*u, kTzmReqInitElNo, Body16(3), kTzmAnsInitElNo), kTzmErrNoPermit)
      << "an unjoined connection cannot move the counter";
  Bytes init = Body16(a->permit());
  TzmPut32(init.data() + 2, 100);
  EXPECT_EQ(Ask16(*a, kTzmReqInitElNo, init, kTzmAnsInitElNo), 0);
  struct {
    Peer* who;
    int count;
    int first;
  } steps[] = {{a.get(), 5, 101}, {b.get(), 1, 106}, {a.get(), 0, 107}, {b.get(), 0xFFFF, 108}, {a.get(), 1, 65643}};
  for (const auto& s : steps) {
    ASSERT_TRUE(s.who->Ask(kTzmReqElementNo, Body16(s.who->permit(), s.count), kTzmAnsElementNo, &r));
    EXPECT_EQ(TzmGet16(r.body.data()), 0);
    EXPECT_EQ(TzmGet32(r.body.data() + 2), s.first) << s.count;
  }
  TzmPut32(init.data() + 2, INT32_MAX - 2);
  EXPECT_EQ(Ask16(*a, kTzmReqInitElNo, init, kTzmAnsInitElNo), 0);
  ASSERT_TRUE(a->Ask(kTzmReqElementNo, Body16(a->permit(), 3), kTzmAnsElementNo, &r));
  EXPECT_EQ(TzmGet16(r.body.data()), kTzmErrParam) << "past the largest number";
  ASSERT_TRUE(a->Ask(kTzmReqElementNo, Body16(a->permit(), 2), kTzmAnsElementNo, &r));
  EXPECT_EQ(TzmGet16(r.body.data()), 0);
  EXPECT_EQ(TzmGet32(r.body.data() + 2), INT32_MAX - 1);
  ASSERT_TRUE(b->Ask(kTzmReqElementNo, Body16(a->permit(), 1), kTzmAnsElementNo, &r));
  EXPECT_EQ(TzmGet16(r.body.data()), kTzmErrNoPermit);
}

// The parent's design numbers the session: a child cannot restart the counter
// under the others.
TEST_F(TzmManager, OnlyTheParentRestartsTheElementNumbers) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  Bytes init = Body16(b->permit());
  TzmPut32(init.data() + 2, 0);
  EXPECT_EQ(Ask16(*b, kTzmReqInitElNo, init, kTzmAnsInitElNo), kTzmErrNoPermit);
  Packet r;
  ASSERT_TRUE(a->Ask(kTzmReqElementNo, Body16(a->permit(), 10), kTzmAnsElementNo, &r));
  ASSERT_TRUE(b->Ask(kTzmReqElementNo, Body16(b->permit(), 1), kTzmAnsElementNo, &r));
  EXPECT_EQ(TzmGet32(r.body.data() + 2), 11) << "the child's numbers follow the parent's";
  init = Body16(a->permit());
  TzmPut32(init.data() + 2, 500);
  EXPECT_EQ(Ask16(*a, kTzmReqInitElNo, init, kTzmAnsInitElNo), 0);
  ASSERT_TRUE(b->Ask(kTzmReqElementNo, Body16(b->permit(), 1), kTzmAnsElementNo, &r));
  EXPECT_EQ(TzmGet32(r.body.data() + 2), 501);
}

// A member's name is shown and compared as text: an empty one or one that
// fills its field without an end is refused, and the connection may try again.
TEST_F(TzmManager, AJoinNeedsANameThatEndsInItsField) {
  Start();
  auto p = Connect();
  Bytes unterminated = tzmtest::JoinBody("", 1, kKey);
  std::memset(unterminated.data(), 'x', kTzmNameBytes);
  const struct {
    const char* what;
    Bytes body;
  } cases[] = {{"empty", tzmtest::JoinBody("", 1, kKey)}, {"no end", unterminated}};
  for (const auto& c : cases) EXPECT_EQ(Ask16(*p, kTzmReqJoin, c.body, kTzmAnsJoin), kTzmErrParam) << c.what;
  EXPECT_EQ(p->Join(std::string(kTzmNameBytes - 1, 'y'), 1, kKey), 1) << "the longest name that ends in its field";
}

// The list gives every connection in slot order; one that has not joined
// stands as an entry with an empty name and type 0 (the members count joined
// entries themselves).
TEST_F(TzmManager, MemberListGivesAnUnjoinedConnectionWithoutNameOrType) {
  Start();
  auto a = Member("alpha", 1);
  auto u = Connect();
  // Its answer shows the manager serves the unjoined connection's slot.
  EXPECT_EQ(Ask16(*u, kTzmReqMembers, Body16(1), kTzmAnsMembers), kTzmErrNoPermit);
  EXPECT_EQ(Members(*a), (std::vector<std::pair<std::string, int>>{{"alpha", 1}, {"", 0}}));
  auto b = Member("beta", 2);
  EXPECT_EQ(Members(*a), (std::vector<std::pair<std::string, int>>{{"alpha", 1}, {"", 0}, {"beta", 2}}));
}

// Relays reach every other joined member with header and body as sent;
// 0x1001 comes back to its sender too, with the names filled in.
TEST_F(TzmManager, RelaysReachTheOtherJoinedMembersUnchanged) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto c = Member("gamma", 2);
  auto u = Connect();
  Bytes update(kTzmMaxBody);
  for (size_t i = 0; i < update.size(); ++i) update[i] = static_cast<unsigned char>(i * 7);
  TzmPut16(update.data(), a->permit());
  const Bytes sent = tzmtest::MakePacket(kTzmUpdateData, update, 4242);
  ASSERT_TRUE(a->SendRaw(sent));
  for (Peer* p : {b.get(), c.get()}) {
    Packet got;
    ASSERT_TRUE(p->Receive(&got));
    EXPECT_EQ(std::memcmp(&got.header, sent.data(), kTzmHeaderBytes), 0);
    EXPECT_EQ(got.header.bodyLength, 0xFFFF);
    EXPECT_TRUE(got.body == update) << "the whole 65,535-byte body";
  }
  EXPECT_TRUE(a->Silent());
  EXPECT_TRUE(u->Silent()) << "an unjoined connection reads nobody's updates";

  Bytes error(kTzmUpdateErrBody, 0);
  TzmPut16(error.data(), b->permit());
  std::memcpy(error.data() + 2, "forged", 6);
  TzmPut16(error.data() + 33, c->permit());
  std::memcpy(error.data() + 66, "lock refused", 12);
  ASSERT_TRUE(b->Send(kTzmUpdateErr, error));
  for (Peer* p : {a.get(), b.get(), c.get()}) {
    Packet got;
    ASSERT_TRUE(p->Receive(&got));
    ASSERT_EQ(got.header.command, kTzmUpdateErr);
    EXPECT_STREQ(reinterpret_cast<const char*>(got.body.data() + 2), "beta");
    EXPECT_STREQ(reinterpret_cast<const char*>(got.body.data() + 35), "gamma");
    EXPECT_STREQ(reinterpret_cast<const char*>(got.body.data() + 66), "lock refused");
  }
  TzmPut16(error.data() + 33, 9);  // no such slot: the name stays empty
  ASSERT_TRUE(b->Send(kTzmUpdateErr, error));
  Packet got;
  ASSERT_TRUE(a->Receive(&got));
  EXPECT_EQ(got.body[35], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(got.body.data() + 2), "beta");
}

// What an unjoined connection or a wrong sender sends goes nowhere, and the
// joined members go on.
TEST_F(TzmManager, StrangersAndBrokenPacketsChangeNothing) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto u = Connect();
  Bytes update(60, 1);
  TzmPut16(update.data(), u->permit() ? u->permit() : 3);
  const Bytes cases[] = {
      tzmtest::MakePacket(kTzmUpdateData, update),                   // before joining
      Bytes(24, 0x5A),                                               // garbage: a bad identifier
      // A bad checksum: only the header is dropped, so this one has no body
      // (a body would be read as the next header).
      [] { Bytes p = tzmtest::MakePacket(kTzmHealth, Bytes{}); p[9] ^= 1; return p; }(),
      tzmtest::MakePacket(kTzmReqMembers, Bytes{}),                  // an empty body
      tzmtest::MakePacket(kTzmReqJoin, Body16(0)),                   // shorter than a join
      tzmtest::MakePacket(kTzmSyncStart, Body16(3)),                 // a synchronisation from outside
  };
  for (const Bytes& bad : cases) ASSERT_TRUE(u->SendRaw(bad));
  Bytes forged(60, 1);
  TzmPut16(forged.data(), a->permit());  // b naming a as sender
  ASSERT_TRUE(b->Send(kTzmUpdateData, forged));
  ASSERT_TRUE(b->Send(kTzmSyncStart, Body16(a->permit())));
  EXPECT_TRUE(a->Silent());
  EXPECT_TRUE(b->Silent());
  // Everybody is still served, the stranger too; it is no member.
  EXPECT_EQ(Members(*a).size(), 3u) << "two joined members and the stranger's connection";
  EXPECT_EQ(Members(*u).size(), 0u) << "no permit of its own yet";
  EXPECT_EQ(Ask16(*u, kTzmReqMembers, Body16(3), kTzmAnsMembers), 3) << "three connections";
  const std::string log = ReadFile(TzmLogPath("TZM"));
  for (const char* line : {"CheckHeader: Header Error ID", "CheckHeader: Header Error CheckSUM",
                           "tzm_CMD_REQMEMBERS: Short body 0 bytes", "tzm_CMD_REQJOIN: Short body 8 bytes",
                           "tzm_CMD_UPDATEDATA: Dropped, not joined", "tzm_CMD_UPDATEDATA: Dropped, not its permit"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(TzmManager, OneSynchronisationAtATimeAndItEndsWithItsStarter) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto c = Member("gamma", 2);
  ASSERT_TRUE(b->Send(kTzmSyncStart, Body16(b->permit())));
  for (Peer* p : {a.get(), c.get()}) {
    Packet got;
    ASSERT_TRUE(p->Receive(&got));
    EXPECT_EQ(got.header.command, kTzmSyncStart);
  }
  ASSERT_TRUE(c->Send(kTzmSyncStart, Body16(c->permit())));
  Packet busy;
  ASSERT_TRUE(c->Receive(&busy));
  EXPECT_EQ(busy.header.command, kTzmSyncReady);
  EXPECT_EQ(TzmGet16(busy.body.data()), kTzmErrBusy);
  EXPECT_EQ(TzmGet16(busy.body.data() + 2), c->permit());
  EXPECT_TRUE(a->Silent());
  EXPECT_TRUE(b->Silent());

  // A ready goes to the starter it names, and to nobody else.
  ASSERT_TRUE(a->Send(kTzmSyncReady, Body16(0, b->permit())));
  Packet ready;
  ASSERT_TRUE(b->Receive(&ready));
  EXPECT_EQ(ready.header.command, kTzmSyncReady);
  EXPECT_TRUE(c->Silent());

  ASSERT_TRUE(b->Send(kTzmSyncFinish, Body16(b->permit())));
  for (Peer* p : {a.get(), c.get()}) {
    Packet got;
    ASSERT_TRUE(p->Receive(&got));
    EXPECT_EQ(got.header.command, kTzmSyncFinish);
  }
  // A starter that goes away ends its synchronisation.
  ASSERT_TRUE(c->Send(kTzmSyncStart, Body16(c->permit())));
  Packet started;
  ASSERT_TRUE(a->Receive(&started));
  tolva::test::MsgBoxScript::Expect("子の接続が異常解除されました。");
  c->Close();
  ASSERT_TRUE(WaitForActive(*a, 2));
  ASSERT_TRUE(a->Send(kTzmSyncStart, Body16(a->permit())));
  Packet got;
  ASSERT_TRUE(b->Receive(&got));
  EXPECT_EQ(got.header.command, kTzmSyncStart);
}

TEST_F(TzmManager, ASilentMemberDiesUnlessHealthIsOff) {
  TzmTimings t = Quick();
  t.idleSteps = 5;
  Start("%tzm.port:0\r\n", t);
  auto a = Member("alpha", 1);
  auto b = Connect();
  ASSERT_TRUE(Served(*b));
  bool dropped = false;
  for (int i = 0; i < 100 && !dropped; ++i) {
    ASSERT_TRUE(a->Send(kTzmHealth, Body16(a->permit())));  // a stays alive
    dropped = b->ClosedByManager(30);
  }
  EXPECT_TRUE(dropped) << "silent for more than five steps";
  EXPECT_TRUE(WaitForActive(*a, 1));
  TZM_Close(manager_);
  manager_ = nullptr;

  Start("%tzm.port:0\r\n%TZM.NoHealth:1\r\n", t);
  auto c = Connect();
  EXPECT_FALSE(c->ClosedByManager(500));
}

// Bytes that never make a whole packet prove nothing: a connection fed one
// byte at a time, faster than the manager's step, is closed once its join time
// is out (not joined) or its idle time is (joined), while a joined member that
// sends whole packets stays.
TEST_F(TzmManager, TricklingBytesHoldNoSlot) {
  TzmTimings t = Quick();
  t.stepMs = 200;
  t.idleSteps = 3;
  t.joinWaitMs = 300;
  Start("%tzm.port:0\r\n", t);
  auto alive = Member("alpha", 1);
  auto joined = Member("beta", 2);
  auto stranger = Connect();
  bool joined_closed = false, stranger_closed = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  while (!(joined_closed && stranger_closed) && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(alive->Send(kTzmHealth, Body16(alive->permit())));
    if (!stranger_closed) {
      stranger->SendRaw(Bytes{0});
      stranger_closed = stranger->ClosedByManager(40);
    }
    if (!joined_closed) {
      joined->SendRaw(Bytes{0});
      joined_closed = joined->ClosedByManager(40);
    }
  }
  EXPECT_TRUE(stranger_closed) << "never joined";
  EXPECT_TRUE(joined_closed) << "no whole packet within the idle time";
  EXPECT_TRUE(WaitForActive(*alive, 1));
}

// A connection that left the session gets the join time again, from its leaving.
TEST_F(TzmManager, AConnectionThatLeftMustJoinAgainInTime) {
  TzmTimings t = Quick();
  t.joinWaitMs = 300;
  Start("%tzm.port:0\r\n", t);
  auto a = Member("alpha", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(a->Send(kTzmHealth, Body16(a->permit())));
  EXPECT_TRUE(a->Silent(100)) << "a joined member has no join time";
  EXPECT_EQ(Ask16(*a, kTzmReqDisjoin, Body16(a->permit()), kTzmAnsJoin), 0);
  EXPECT_TRUE(a->ClosedByManager(2000));
}

TEST_F(TzmManager, ANinthConnectionIsClosedAtOnce) {
  Start();
  std::vector<std::unique_ptr<Peer>> peers;
  peers.push_back(Member("alpha", 1));
  for (int i = 1; i < 8; ++i) peers.push_back(Connect());
  for (int i = 1; i < 8; ++i) ASSERT_TRUE(Served(*peers[i])) << i;
  auto ninth = Connect();
  EXPECT_TRUE(ninth->ClosedByManager());
  EXPECT_NE(ReadFile(TzmLogPath("TZM")).find("TZM_MainThread: No free slot, closed 127.0.0.1"), std::string::npos);
  peers[3]->Close();
  // The slot frees a moment after the close: until then a newcomer is closed.
  bool served = false;
  for (int i = 0; i < 100 && !served; ++i) {
    auto again = Connect();
    served = Served(*again);
    if (served) peers[3] = std::move(again);
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(served) << "a freed slot serves again";
}

TEST_F(TzmManager, AMemberKilledMidPacketFreesItsSlotAndTheOthersGoOn) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto c = Member("gamma", 2);
  Bytes half = tzmtest::MakePacket(kTzmUpdateData, Bytes(100, 3));
  half.resize(60);
  tolva::test::MsgBoxScript::Expect("子の接続が異常解除されました。");
  ASSERT_TRUE(b->SendRaw(half));
  b->Close();
  ASSERT_TRUE(WaitForActive(*a, 2));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !tolva::test::MsgBoxScript::Shown().empty(); }));
  tolva::test::PumpEventsUntil([] { return false; }, 100);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "並行設計管理部");
  Bytes update(60, 1);
  TzmPut16(update.data(), c->permit());
  ASSERT_TRUE(c->Send(kTzmUpdateData, update));
  Packet got;
  ASSERT_TRUE(a->Receive(&got));
  EXPECT_EQ(got.header.command, kTzmUpdateData);
  auto d = Connect();
  EXPECT_EQ(d->Join("delta", 2, kKey), 2) << "the freed slot, with the name and count given back";
}

// How far the member that reads has come: the sender keeps at most kWindow
// updates ahead of it, so only the member that reads nothing builds a backlog,
// however slowly a loaded machine lets the reader run.
struct ReadProgress {
  static constexpr int kWindow = 40;  // 2.4 MB: far below any backlog limit used here
  std::atomic<int> received{0};
};

// Updates of 60,000 bytes from 'from', numbered at body offset 4, sent on a
// thread of their own, paced by 'progress': the count sent before the
// connection failed or the reader stopped coming.
std::future<int> SendNumberedUpdates(Peer* from, int count, ReadProgress* progress) {
  return std::async(std::launch::async, [from, count, progress] {
    Bytes update(60000, 7);
    TzmPut16(update.data(), from->permit());
    for (int i = 0; i < count; ++i) {
      for (int waited = 0; i - progress->received.load() >= ReadProgress::kWindow; ++waited) {
        if (waited > 30000) return i;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      TzmPut32(update.data() + 4, i);
      if (!from->Send(kTzmUpdateData, update)) return i;
    }
    return count;
  });
}

// How many of 'count' numbered updates arrive, in order, each within 5 s.
int ReceiveNumberedUpdates(Peer* to, int count, ReadProgress* progress = nullptr) {
  int in_order = 0;
  for (int i = 0; i < count; ++i) {
    Packet p;
    if (!to->Receive(&p, 5000)) break;
    if (p.header.command == kTzmUpdateData && TzmGet32(p.body.data() + 4) == i) ++in_order;
    if (progress) progress->received.store(i + 1);
  }
  return in_order;
}

// A member that stops reading holds up nobody: the sender's slot goes on
// reading, the others get every update as it comes, and the stalled member is
// dropped with the lost-member notice, whether its queue stayed full for the
// stall time or the packets waiting for it passed the limit first.
TEST_F(TzmManager, AMemberThatStopsReadingIsDroppedAndHoldsUpNobody) {
  struct Case {
    const char* what;
    int stallSteps;
    long backlogLimit;
  };
  // The limit lies well below the 36 MB the stalled member is sent and well
  // above what a member that reads, slowed by a loaded machine, falls behind.
  for (const Case& k : {Case{"the queue stays full", 25, 64L << 20}, Case{"the backlog passes its limit", 100000, 12L << 20}}) {
    SCOPED_TRACE(k.what);
    TzmTimings t = Quick();
    t.stallSteps = k.stallSteps;
    t.backlogLimit = k.backlogLimit;
    Start("%tzm.port:0\r\n", t);
    auto a = Member("alpha", 1);
    auto b = Member("beta", 2);  // reads nothing from here on
    auto c = Member("gamma", 2);
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::Expect("子の接続が異常解除されました。");
    constexpr int kUpdates = 600;  // 36 MB: far more than the stalled member's queue and socket hold
    const auto start = std::chrono::steady_clock::now();
    ReadProgress progress;
    auto sent = SendNumberedUpdates(a.get(), kUpdates, &progress);
    EXPECT_EQ(ReceiveNumberedUpdates(c.get(), kUpdates, &progress), kUpdates);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(sent.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "watchdog";
    EXPECT_EQ(sent.get(), kUpdates);
    EXPECT_LT(took, std::chrono::seconds(5)) << "the others waited on the member that reads nothing";
    EXPECT_TRUE(WaitForActive(*a, 2)) << "the stalled member is dropped";
    EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !tolva::test::MsgBoxScript::Shown().empty(); }));
    ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "並行設計管理部");
    EXPECT_EQ(Members(*c), (std::vector<std::pair<std::string, int>>{{"alpha", 1}, {"gamma", 2}}));
    TZM_Close(manager_);  // first: the members go because the manager does, without boxes
    manager_ = nullptr;
  }
}

// A member that pauses for less than the stall time keeps its place and gets
// every update in order once it reads again.
TEST_F(TzmManager, AMemberThatPausesGetsEveryUpdateInOrderAfterwards) {
  TzmTimings t = Quick();
  t.stallSteps = 250;  // 5 s
  Start("%tzm.port:0\r\n", t);
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto c = Member("gamma", 2);
  constexpr int kUpdates = 400;
  ReadProgress progress;
  auto sent = SendNumberedUpdates(a.get(), kUpdates, &progress);
  EXPECT_EQ(ReceiveNumberedUpdates(c.get(), kUpdates, &progress), kUpdates);
  ASSERT_EQ(sent.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "watchdog";
  EXPECT_EQ(sent.get(), kUpdates);
  EXPECT_EQ(ReceiveNumberedUpdates(b.get(), kUpdates), kUpdates) << "the paused member, after everything was sent";
  EXPECT_TRUE(WaitForActive(*a, 3));
  tolva::test::PumpEventsUntil([] { return false; }, 50);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
}

// An update message: the sender's permit, operation, data code, sub-mode,
// level field, value 1 and the payload.
Bytes UpdateBody(int permit, int op, uint32_t code, int sub_mode, int level, int32_t value1, const Bytes& payload = {}) {
  Bytes b(kTzmUpdateHeadBytes, 0);
  TzmPut16(b.data(), permit);
  TzmPut16(b.data() + 2, op);
  TzmPut32(b.data() + 4, static_cast<int32_t>(code));
  TzmPut32(b.data() + 8, sub_mode);
  TzmPut16(b.data() + 12, level);
  TzmPut32(b.data() + 14, value1);
  TzmPut16(b.data() + 50, static_cast<int>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// A record of 'bytes' zeros with its element number at 'elno_at'.
Bytes RecordWithElno(size_t bytes, size_t elno_at, int32_t elno) {
  Bytes r(bytes, 0);
  TzmPut32(r.data() + elno_at, elno);
  return r;
}

// A registered part stream: the part block (page head and part record, the
// element number at record offset 174), its pin page and placement blocks.
Bytes PartStream(int32_t elno) {
  Bytes s;
  auto block = [&s](int type, const Bytes& data) {
    Bytes head(20, 0);
    std::memcpy(head.data(), "MemBlks", 8);
    TzmPut32(head.data() + 8, static_cast<int32_t>(data.size()));
    TzmPut32(head.data() + 12, type);
    s.insert(s.end(), head.begin(), head.end());
    s.insert(s.end(), data.begin(), data.end());
  };
  block(1, RecordWithElno(290, 112 + 174, elno));
  block(2, Bytes(200, 0));
  block(3, Bytes(172, 0));
  return s;
}

// Records a member holds at the others are let go for it when it leaves the
// session without doing so itself, whether its process died or it left: the
// others get the releases it would have sent (unlocks by data code and
// element number, net unlocks), then a redraw; nothing it let go, deleted or
// registered free is named.
TEST_F(TzmManager, RecordsHeldByAMemberThatIsGoneAreLetGoForTheOthers) {
  for (const bool dies : {true, false}) {
    SCOPED_TRACE(dies ? "the member's process dies" : "the member leaves");
    Start();
    auto a = Member("alpha", 1);
    auto b = Member("beta", 2);
    auto c = Member("gamma", 2);
    const int p = b->permit();
    const std::vector<Bytes> updates = {
        UpdateBody(p, 4, 0x24010, 0, 1, 11),                                   // a line held
        UpdateBody(p, 4, 0x34020, 0, 0, 12),                                   // a text held
        UpdateBody(p, 4, 0x24010, 0, 0, 13), UpdateBody(p, 5, 0x24010, 0, 0, 13),  // held and let go
        UpdateBody(p, 4, 0x14000, 0, 0, 14), UpdateBody(p, 2, 0x14000, 0, 0, 14),  // held and deleted
        UpdateBody(p, 3, 0xF00D0, 1, 7, 1),                                    // net 7 locked
        UpdateBody(p, 3, 0xF00D0, 1, 8, 1), UpdateBody(p, 3, 0xF00D0, 0, 8, 1),    // net 8 locked and unlocked
        UpdateBody(p, 1, 0x24010, 1, 2, 0, RecordWithElno(60, 56, 15)),        // a line registered held
        UpdateBody(p, 1, 0x24010, 0, 2, 0, RecordWithElno(60, 56, 16)),        // and one registered free
        UpdateBody(p, 1, 0x34020, 1, 2, 0, RecordWithElno(200, 196, 17)),      // a text registered held
        UpdateBody(p, 1, 0x44030, 1, 2, 0, RecordWithElno(400, 148, 18)),      // a plane registered held
        UpdateBody(p, 1, 0x64090, 0, 0, 0, PartStream(19)),                    // a placed part arrives held
        UpdateBody(p, 4, 0x64090, 0, 0, 20),                                   // a part held
        UpdateBody(p, 3, 0, 0, 0, 0),                                          // the flush holds nothing
    };
    for (const Bytes& u : updates) ASSERT_TRUE(b->Send(kTzmUpdateData, u));
    for (Peer* other : {a.get(), c.get()})
      for (size_t i = 0; i < updates.size(); ++i) {
        Packet relayed;
        ASSERT_TRUE(other->Receive(&relayed));
        ASSERT_TRUE(relayed.body == updates[i]) << i;
      }
    if (dies) {
      tolva::test::MsgBoxScript::Expect("子の接続が異常解除されました。");
      b->Close();
    } else {
      EXPECT_EQ(Ask16(*b, kTzmReqDisjoin, Body16(p), kTzmAnsJoin), 0);
    }
    // {operation, data code, sub-mode, level field, value 1}
    using Release = std::tuple<int, uint32_t, int, int, int32_t>;
    const std::set<Release> wanted = {
        {5, 0x24010, 0, 0, 11}, {5, 0x34020, 0, 0, 12}, {3, 0xF00D0, 0, 7, 1}, {5, 0x24010, 0, 0, 15},
        {5, 0x34020, 0, 0, 17}, {5, 0x44030, 0, 0, 18}, {5, 0x64090, 0, 0, 19}, {5, 0x64090, 0, 0, 20}};
    for (Peer* other : {a.get(), c.get()}) {
      std::set<Release> got;
      Packet u;
      while (other->Receive(&u) && TzmGet32(u.body.data() + 4) != 0) {
        ASSERT_EQ(u.header.command, kTzmUpdateData);
        ASSERT_EQ(u.body.size(), kTzmUpdateHeadBytes);
        EXPECT_EQ(TzmGet16(u.body.data()), p) << "sent as the member's own";
        got.emplace(TzmGet16(u.body.data() + 2), static_cast<uint32_t>(TzmGet32(u.body.data() + 4)),
                    TzmGet32(u.body.data() + 8), TzmGet16(u.body.data() + 12), TzmGet32(u.body.data() + 14));
      }
      EXPECT_EQ(got, wanted);
      EXPECT_EQ(TzmGet16(u.body.data() + 2), 3) << "the redraw ends the releases";
      EXPECT_TRUE(other->Silent());
    }
    if (dies) {
      EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !tolva::test::MsgBoxScript::Shown().empty(); }));
    }
    TZM_Close(manager_);
    manager_ = nullptr;
  }
}

TEST_F(TzmManager, ReleaseEndsEveryThreadWithMembersConnected) {
  Start();
  auto a = Member("alpha", 1);
  auto b = Member("beta", 2);
  auto u = Connect();
  ASSERT_TRUE(Served(*u));
  auto done = std::async(std::launch::async, [this] { TZM_Close(manager_); });
  ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "watchdog";
  manager_ = nullptr;
  EXPECT_TRUE(a->ClosedByManager());
  EXPECT_TRUE(u->ClosedByManager());
  tolva::test::PumpEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty()) << "the manager's own end breaks no member";
}

TEST_F(TzmManager, ASecondManagerOnATakenPortRunsWithoutAcceptThread) {
  Start();
  WriteDozar("%tzm.port:" + std::to_string(port_) + "\r\n");
  TzmServerRec* second = TZM_Open(nullptr, 1, kKey);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(TZM_GetBoundPort(second), 0);
  EXPECT_FALSE(second->acceptThread.joinable());
  auto a = Member("alpha", 1);  // the first one serves on
  TZM_Close(second);
  EXPECT_EQ(Members(*a).size(), 1u);
}

TEST_F(TzmManager, ItListensOnTheLoopbackAddressOnly) {
  Start();
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in other{};
  other.sin_family = AF_INET;
  other.sin_port = htons(port_);
  other.sin_addr.s_addr = inet_addr("127.0.0.2");  // this machine, but not the bound address
  EXPECT_NE(connect(s, reinterpret_cast<sockaddr*>(&other), sizeof other), 0);
  close(s);
}

TEST_F(TzmManager, LogLinesAreWrittenWithTheFixedClock) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 1;
  plat::FixClock(t);
  Start();
  auto a = Member("alpha", 1);
  EXPECT_EQ(Ask16(*a, kTzmReqDisjoin, Body16(a->permit()), kTzmAnsJoin), 0);
  const std::string log = ReadFile(TzmLogPath("TZM"));
  const std::string want[] = {
      "03/07 09:05:01.000 TZM_MainThread: START THREAD\r\n",
      "03/07 09:05:01.000 TZM_MainThread: Success listen():port[" + std::to_string(port_) + "] socket[",
      "03/07 09:05:01.000 TZM_MainThread: Accept from 127.0.0.1:Permit:1\r\n",
      "03/07 09:05:01.000 TZM_ServerThread: START THREAD for 1:\r\n",
      "03/07 09:05:01.000 tzm_CMD_REQJOIN: Welcome alpha. PermitNo=1, Type=1, Now 1 person(s) joind.\r\n",
      "03/07 09:05:01.000 tzm_CMD_REQDISJOIN: Good by alpha. Now 0 person(s) joind.\r\n",
  };
  size_t at = 0;
  for (const std::string& line : want) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

}  // namespace

namespace {

// While the member table stays taken, requests answer -2 after the bounded
// wait instead of hanging, and a synchronisation start is answered to its
// sender the same way.
TEST_F(TzmManager, ATakenMemberTableAnswersNoControl) {
  TzmTimings t = Quick();
  t.tableWaitMs = 50;
  Start("%tzm.port:0\r\n", t);
  auto a = Member("alpha", 1);
  auto b = Connect();
  ASSERT_TRUE(Served(*b));
  {
    std::lock_guard<TzmTimedMutex> hold(manager_->tableMutex);
    EXPECT_EQ(b->Join("beta", 2, kKey), kTzmErrNoControl);
    EXPECT_EQ(Ask16(*a, kTzmReqMembers, Body16(a->permit()), kTzmAnsMembers), kTzmErrNoControl);
    Packet busy;
    ASSERT_TRUE(a->Send(kTzmSyncStart, Body16(a->permit())));
    ASSERT_TRUE(a->Receive(&busy));
    EXPECT_EQ(busy.header.command, kTzmSyncReady);
    EXPECT_EQ(TzmGet16(busy.body.data()), kTzmErrNoControl);
  }
  EXPECT_EQ(b->Join("beta", 2, kKey), 2) << "served again once the table is free";
}

}  // namespace
