// A concurrent session in the running program: the editor started in
// concurrent design makes the design manager on loopback, links its member
// client and joins; a second member joins beside it; a figure line deleted
// in the editor reaches that member as its update message, and the
// editor's commands ran under the data lock while the member was served.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tzm_manager.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/dozar_file.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

struct Received {
  std::mutex m;
  std::vector<std::vector<unsigned char>> messages;
  // The element numbers of the figure-line deletions received.
  std::vector<int32_t> Deleted() {
    std::lock_guard<std::mutex> g(m);
    std::vector<int32_t> out;
    for (const auto& u : messages)
      if (TzmGet16(u.data() + 2) == kTzmcDelete && static_cast<uint32_t>(TzmGet32(u.data() + 4)) == 0x24010u)
        out.push_back(TzmGet32(u.data() + 14));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The operations received on one figure line, in order.
  std::vector<int> Operations(int32_t elementNo) {
    std::lock_guard<std::mutex> g(m);
    std::vector<int> out;
    for (const auto& u : messages)
      if (static_cast<uint32_t>(TzmGet32(u.data() + 4)) == 0x24010u && TzmGet32(u.data() + 14) == elementNo)
        out.push_back(TzmGet16(u.data() + 2));
    return out;
  }
};

struct Session {
  Session() {
    // The manager takes any free port; the editor's client follows it.
    DozarAppendLine(plat::ProgramFolder(), "%tzm.port:0");
    SetConcurrentStart(true);
  }
  ~Session() {
    SetConcurrentStart(false);
    ENGENV_SetConcurrentMode(0);
  }
};

TEST(ProgramConcurrentSession, AnEditReachesTheOtherMemberAsUpdates) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    if (!redraw_board::PadTables(ctx)) return false;
    const FmtXY run[4] = {{0, 0}, {10 * kMm, 0}, {10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}};
    for (int i = 0; i < 3; ++i) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, run[i].x, run[i].y, run[i + 1].x, run[i + 1].y);
      DataPH* page = nullptr;
      if (!PDL_InsertNewData(1, &r, &page)) return false;
    }
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 5 * kMm});
    return true;
  }));
  Session session;
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzcClientRec* mine = TZMC_GetClient();
  ASSERT_EQ(TZMC_Mode(mine), 1);
  EXPECT_EQ(TZMC_PermitNo(mine), 1) << "the editor joined first";
  ASSERT_NE(TZM_GetManager(), nullptr);

  // A second member on the same manager; the editor's client stays the
  // process's current one.
  TzcClientRec* other = TZMC_Open(nullptr, 1);
  ASSERT_NE(other, nullptr);
  TZMC_TestSetCurrent(mine);
  struct Close {
    TzcClientRec* c;
    ~Close() { TZMC_Close(c); }
  } closer{other};
  Received received;
  TZMC_SetApplySink(other, [&](TzcClientRec*, const unsigned char* p, size_t n) {
    std::lock_guard<std::mutex> g(received.m);
    received.messages.emplace_back(p, p + n);
  });
  TZMC_TestSetPort(other, TZM_GetBoundPort(TZM_GetManager()));
  ASSERT_EQ(TZMC_ConnectTo(other, "anyhost"), 0);
  EXPECT_EQ(TZMC_ReqJoinAs(other, 2, TZM_DesignJoinKey(kTzmProductKey), "member2"), 2);
  EXPECT_EQ(TZMC_ReqMemberList(mine, nullptr, 0), 2);
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 1) << "two members: whole-design dialogs are read-only";

  const std::vector<QNFigRec> start = LiveLines();
  ASSERT_EQ(start.size(), 3u);
  ASSERT_TRUE(editor.Menu("単線削除"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 5 * kMm));  // the middle line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(10 * kMm, 5 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(LiveLines().size(), 2u);

  int32_t gone = 0;
  for (const QNFigRec& r : start) {
    const std::vector<QNFigRec> left = LiveLines();
    if (std::none_of(left.begin(), left.end(), [&](const QNFigRec& l) { return l.elementNo == r.elementNo; }))
      gone = r.elementNo;
  }
  ASSERT_NE(gone, 0);
  const std::vector<int32_t> want{gone};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (received.Deleted() != want && std::chrono::steady_clock::now() < until) {
    TZMC_TestWaitApplied(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(received.Deleted(), want);
  // The others held the line while it was picked, before it went.
  const std::vector<int> ops = received.Operations(gone);
  const auto lock = std::find(ops.begin(), ops.end(), kTzmcLock);
  EXPECT_TRUE(lock != ops.end() && std::find(lock, ops.end(), kTzmcDelete) != ops.end()) << testing::PrintToString(ops);
  {
    // Every message names the editor as its sender.
    std::lock_guard<std::mutex> g(received.m);
    ASSERT_FALSE(received.messages.empty());
    for (const auto& u : received.messages) EXPECT_EQ(TzmGet16(u.data()), 1);
  }
  // The command let the data lock go when it finished: the member's thread
  // can take it.
  std::thread probe([mine] {
    EXPECT_EQ(TZMC_ReqLock2(mine, 5000, 0, 0), 0);
    TZMC_ReqUnlock2(mine);
  });
  probe.join();
}

}  // namespace
