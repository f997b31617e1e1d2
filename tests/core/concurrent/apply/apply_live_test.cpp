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
#include "platform/paths.h"
#include "tests/core/concurrent/apply/apply_fixture.h"

namespace {

constexpr uint32_t kKey = 0x12345678;

struct ApplyLive : apply_test::ApplyFixture {
  TzmServerRec* manager = nullptr;
  std::vector<TzcClientRec*> members;

  void SetUp() override {
    ApplyFixture::SetUp();
    std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
    TzmTimings t;
    t.stepMs = 20;
    manager = TZM_Open(nullptr, 1, kKey, &t);
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    for (TzcClientRec* c : members) TZMC_Close(c);
    TZM_Close(manager);
    ApplyFixture::TearDown();
  }
  TzcClientRec* Joined(const std::string& name, int type) {
    TzcClientRec* c = TZMC_Open(mainWindow, 1);
    EXPECT_NE(c, nullptr);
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

int CountLines(const std::string& log, const std::string& tag) {
  int n = 0;
  for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) ++n;
  return n;
}

TEST_F(ApplyLive, AnotherMembersLockRegisterAndUnlockReachThisDesign) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, 5, 6, -1, 0, 0, 10, 10);
  DataPH* page = nullptr;
  QNFigRec* line = PDL_InsertNewData_NoENo(2, &r, &page, 7);
  TzcClientRec* sender = Joined("m1", 1);
  TzcClientRec* receiver = Joined("m2", 2);
  TZMC_SetApplySink(receiver, tzc_ApplyUpdate);

  ASSERT_EQ(TZMC_UpdateData(sender, 4, 0x24010, 0, 1, 7, 0, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(WaitFor(receiver, [&] { return line->status == 0xC0000800u; }));

  QNFigRec in{};
  PDL_MakeNewQNLine(kFigKindLine, &in, 1, 5, 6, -1, 0, 0, 40, 40);
  in.elementNo = 8;
  ASSERT_EQ(TZMC_UpdateData(sender, 1, 0x24010, 0, 3, 0, 0, 0, 0, sizeof in, &in), 0);
  EXPECT_TRUE(WaitFor(receiver, [&] {
    DataPH* p = dam_NextPage(nullptr, kKindFigLines, 1, 3);
    return p && p->cnt == 1 && reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)->elementNo == 8;
  }));

  ASSERT_EQ(TZMC_UpdateData(sender, 5, 0x24010, 0, 0, 7, 0, 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(WaitFor(receiver, [&] { return line->status == 0u; }));
  TZMC_TestWaitApplied(receiver);

  const std::string log = ReadLog();
  EXPECT_EQ(CountLines(log, "  sd "), 3);
  EXPECT_EQ(CountLines(log, "   in "), 3);
  EXPECT_EQ(CountLines(log, "   ot "), 3) << "every update sent was applied once";
}

}  // namespace
