// Updates sent by one member over a real design manager on loopback and
// applied by another member's apply thread to the design of this process.
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/tzm_manager.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/sig_string.h"
#include "core/nets/string_record_walk_internal.h"
#include "platform/paths.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/concurrent/tzm_peer.h"

namespace {

// Given to the manager and to every join, the raw peer's included.
constexpr uint32_t kKey = 0x12345678;

// Runs a real manager and its members inside the test process. All of them share the fixture's
// single design, and only the receiver is given an apply sink, so an update changes that design
// only after going from the sender through the manager to the receiver's apply thread. Tests
// therefore poll with WaitFor instead of checking straight after a send.
struct ApplyLive : apply_test::ApplyFixture {
  TzmServerRec* manager = nullptr;
  std::vector<TzcClientRec*> members;

  void SetUp() override {
    ApplyFixture::SetUp();
    // Must be written before the manager opens. Port 0 lets the system pick a free one, which
    // Joined then asks the manager for.
    std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
    TzmTimings t;
    t.stepMs = 20;
    manager = TZM_Open(nullptr, 1, kKey, &t);
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    // Members close first, while the manager and the design that their threads use still exist.
    for (TzcClientRec* c : members) TZMC_Close(c);
    tzmtest::CloseManager(manager);
    ApplyFixture::TearDown();
  }
  TzcClientRec* Joined(const std::string& name, int type) {
    TzcClientRec* c = TZMC_Open(mainWindow, 1);
    EXPECT_NE(c, nullptr);
    // Listed before the connection is tried, so TearDown closes the member even if joining fails.
    members.push_back(c);
    TZMC_TestSetPort(c, TZM_GetBoundPort(manager));
    TZMC_SetNoticeSink(c, [](const TzcNotice&) {});
    EXPECT_EQ(TZMC_ConnectTo(c, "anyhost"), 0);
    EXPECT_GT(TZMC_ReqJoinAs(c, type, kKey, name), 0) << name;
    return c;
  }
  // Waits (at most 20 s, generous for a loaded machine) until 'done' holds,
  // read under the receiver's data-control lock.
  bool WaitFor(TzcClientRec* receiver, const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      TZMC_ReqLock(receiver, 0);
      const bool ok = done();
      TZMC_ReqUnlock(receiver);
      if (ok) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

std::string ReadLog() {
  std::ifstream in(TzcUpdateLogPath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts occurrences of the tag, which equals lines as long as a log line holds its tag once.
int CountLines(const std::string& log, const std::string& tag) {
  int n = 0;
  for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) ++n;
  return n;
}

TEST_F(ApplyLive, AnotherMembersLockRegisterAndUnlockReachThisDesign) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, 5, 6, -1, 0, 0, 10, 10);
  DataPH* page = nullptr;
  // Puts element 7 straight into the design. The returned pointer is kept, so the lock and unlock
  // below can be watched on the record itself.
  QNFigRec* line = PDL_InsertNewData_NoENo(2, &r, &page, 7);
  TzcClientRec* sender = Joined("m1", 1);
  TzcClientRec* receiver = Joined("m2", 2);
  TZMC_SetApplySink(receiver, tzc_ApplyUpdate);

  // Operation 4 locks element 7, seen as a changed status; operation 5 further down sets the
  // status back to 0.
  ASSERT_EQ(TZMC_UpdateData(sender, 4, 0x24010, 0, 1, 7, 0, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(WaitFor(receiver, [&] { return line->status == 0xC0000800u; }));

  QNFigRec in{};
  PDL_MakeNewQNLine(kFigKindLine, &in, 1, 5, 6, -1, 0, 0, 40, 40);
  // A number other than 7 tells the sent line from the one already there.
  in.elementNo = 8;
  ASSERT_EQ(TZMC_UpdateData(sender, 1, 0x24010, 0, 3, 0, 0, 0, 0, sizeof in, &in), 0);
  EXPECT_TRUE(WaitFor(receiver, [&] {
    DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, 3);
    // The page and its count are tested before the first record, which starts right behind the
    // page head.
    return p && p->cnt == 1 && reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)->elementNo == 8;
  }));

  ASSERT_EQ(TZMC_UpdateData(sender, 5, 0x24010, 0, 0, 7, 0, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(WaitFor(receiver, [&] { return line->status == 0u; }));
  // The new status can be visible before the apply thread has finished with the update, so the log
  // is read only after this wait.
  TZMC_TestWaitApplied(receiver);

  const std::string log = ReadLog();
  EXPECT_EQ(CountLines(log, "  sd "), 3);
  EXPECT_EQ(CountLines(log, "   in "), 3);
  EXPECT_EQ(CountLines(log, "   ot "), 3) << "every update sent was applied once";
}

// A member that joined writes malformed and oversized updates on its socket:
// each is refused whole with a log line, and the update after them is
// applied as usual.
TEST_F(ApplyLive, MalformedUpdatesFromARawMemberAreRefusedWhole) {
  TzcClientRec* receiver = Joined("m2", 1);
  TZMC_SetApplySink(receiver, tzc_ApplyUpdate);
  tzmtest::Peer peer(TZM_GetBoundPort(manager));
  ASSERT_TRUE(peer.Connected());
  const int permit = peer.Join("m9", 2, kKey);
  ASSERT_GT(permit, 0);
  ASSERT_LT(permit, 999);
  // The update head stores the member number in 16 bits.
  const auto permitNo = static_cast<int16_t>(permit);
  using apply_test::Update;

  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, 5, 6, -1, 0, 0, 10, 10);
  line.elementNo = 31;
  // The builder writes the full payload length into the head; cutting the vector afterwards leaves
  // that length as it was.
  std::vector<unsigned char> cut = Update(1, 0x24010, 0, 3, {}, &line, sizeof line, permitNo);
  cut.resize(cut.size() - 10);  // the payload length runs past the body

  apply_test::Stream parts;
  std::vector<char> partPage(290, 0);
  parts.Add(partPage.data(), 290, 1);
  // Copied out, because the stream owns its memory and has to stay whole while the copy is cut.
  std::vector<unsigned char> stream(static_cast<const unsigned char*>(parts.data()),
                                    static_cast<const unsigned char*>(parts.data()) + parts.size());
  stream.resize(stream.size() - 5);  // a block runs past the payload
  // The length passed is that of the cut stream, so the message itself is consistent and only the
  // block inside it runs over.
  const std::vector<unsigned char> pastBlock =
      Update(1, 0x64090, 100, 0, {}, stream.data(), int32_t(stream.size()), permitNo);

  // Room for four outlines, against the 5000 that the head claims.
  std::vector<char> plane(kDataPHBytes + 4 * sizeof(PzbRec), 0);
  auto* head = reinterpret_cast<DataPH*>(plane.data());
  head->dataCode = kPageCodePlanePage;
  head->cnt = 5000;  // outlines beyond the payload
  const std::vector<unsigned char> bigPlane = Update(1, 0x44030, 0, 0, {}, plane.data(), int32_t(plane.size()), permitNo);

  // The buffer fits four points, while capacity, used and length agree on 100. The record is
  // consistent in itself and can be caught only by comparing it with the payload size.
  std::vector<char> str(size_t(SigStringBytes(4)), 0);
  auto* s = reinterpret_cast<SigStringData*>(str.data());
  s->kind = kSigKindString;
  s->capacity = 100;  // more points than the payload holds
  s->used = 100;
  s->length = uint16_t(SigStringBytes(100));
  s->elementNo = 41;
  const std::vector<unsigned char> bigString = Update(1, 0xA5030, 1, 7, {}, str.data(), int32_t(str.size()), permitNo);

  const std::vector<const std::vector<unsigned char>*> bad = {&cut, &pastBlock, &bigPlane, &bigString};
  // Success means only that the bytes were sent; the refusals show up later, in the receiver's
  // log.
  for (const auto* body : bad) ASSERT_TRUE(peer.Send(kTzmUpdateData, *body));
  line.elementNo = 32;
  // Sent last on the same connection, so once this line appears the four bad updates have been
  // dealt with.
  ASSERT_TRUE(peer.Send(kTzmUpdateData, Update(1, 0x24010, 0, 3, {}, &line, sizeof line, permitNo)));

  auto lineOnLevel3 = [&] {
    DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, 3);
    // The cut update carried element 31 for the same level. A count of 1 with element 32 shows
    // that nothing of it was stored.
    return p && p->cnt == 1 && reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)->elementNo == 32;
  };
  EXPECT_TRUE(WaitFor(receiver, lineOnLevel3)) << "the good update after them is applied";
  TZMC_TestWaitApplied(receiver);
  // No page at all may exist for parts or planes, so the refused updates did not even leave an
  // empty one.
  EXPECT_EQ(dam_NextPage(nullptr, kKindParts, 0, 0), nullptr);
  EXPECT_EQ(dam_NextPage(nullptr, kKindPlanes, 0, 0), nullptr);
  int strings = 0;
  ForEachNetString(ctx, [&](NetGrpData&, SigStringData*) { return ++strings, false; });
  EXPECT_EQ(strings, 0);
  const std::string log = ReadLog();
  // One refusal for each of the four bad bodies and none for the good line.
  EXPECT_EQ(CountLines(log, "   rf "), 4) << log;
}

}  // namespace
