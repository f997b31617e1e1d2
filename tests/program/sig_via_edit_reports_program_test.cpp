// The signal via delete and move in the running program, step by step: what
// they report to the other members, how they mark the via, and that the
// view shows the design after each step; a via let go or put back leaves
// the design as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_via.h"
#include "editor/info/elem_frame_dialog.h"
#include "tests/program/cmd_window_watch.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

constexpr int32_t kViaNo = 900;
constexpr uint32_t kViaMarks = 0x2 | 0x4;

// Pins at 10 and 20 mm, a via at 30 mm with a rats line to the pin at 20 mm
// (and one between the pins), all along y = 10 mm.
bool Board(DDMContext* ctx) {
  if (!route_program::RatsNetWithPins(ctx, {{10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}})) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 30 * kMm, 10 * kMm, &v);
  v.elementNo = kViaNo;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 10 * kMm});
  int32_t no = 800;
  for (const auto& [a, z] : {std::pair{10, 20}, std::pair{20, 30}}) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 3, 1, a * kMm, 10 * kMm, z * kMm, 10 * kMm, 0, 0, &r);
    r.elementNo = ++no;
    if (DDM_RegistorRats(ctx, &r, kNetNo, "N", "") <= 0) return false;
  }
  return true;
}

// The net's vias (live or not) and its live rats as the work store holds
// them.
struct NetNow {
  std::vector<SigVia> vias;
  std::vector<Rats> rats;
};
NetNow Net() {
  NetNow n;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return n;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo)) {
    ForEachLiveRats(ctx, grp, [&](const Rats& r) { n.rats.push_back(r); });
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia))
        for (int32_t k = 0; k < DAM_GetCount(ctx->dam, page); ++k)
          n.vias.push_back(*reinterpret_cast<const SigVia*>(static_cast<const char*>(page) + kSigPageFirstRecord +
                                                            int64_t{kSigViaBytes} * k));
  }
  DDM_Close(ctx);
  return n;
}

SigVia Via() {
  for (const SigVia& v : Net().vias)
    if (v.elementNo == kViaNo) return v;
  return SigVia{};
}
bool ViaLive() { return !(Via().status & kSigStsDeleted); }

std::vector<std::string> Seq() { return Sequence(TZMC_TestTakeReports()); }

struct SigViaSteps : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Board));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    ASSERT_EQ(Via().elementNo, kViaNo);
    recorder = std::make_unique<TzmcReportRecorder>();
    at = ed().Pixel(30 * kMm, 10 * kMm);
  }
  Editor& ed() { return *started; }
  void Start(int menu, int request) {
    ASSERT_TRUE(ed().MenuId(menu));
    ASSERT_TRUE(ed().WaitRequest(request));
    TZMC_TestTakeReports();
  }
  void ClickAndWait(QPoint p, int request, bool right = false, bool shift = false) {
    ed().Click(p, right, shift);
    ASSERT_TRUE(ed().WaitRequest(request));
  }
  void Finish() {
    ed().Click(at, true, true);
    ASSERT_TRUE(ed().WaitIdle());
  }

  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  QPoint at;
};

using ProgramSigViaEditReports = SigViaSteps;

TEST_F(ProgramSigViaEditReports, DeletePickNoYesBackAndFinish) {
  const std::string v = std::to_string(kViaNo);
  Start(40336, DIN_REQ_POINT);
  const size_t rats = Net().rats.size();

  // The pick: marked in use and highlighted, locked.
  ClickAndWait(at, DIN_REQ_CLICK);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"4:" + v}));
  EXPECT_EQ(Via().status & kViaMarks, kViaMarks);

  // "No": unmarked, sent with its release, the members asked to redraw.
  ClickAndWait(at, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:" + v + "/0", "5:" + v, "3:0/0"}));
  EXPECT_EQ(Via().status & kViaMarks, 0u);
  EXPECT_TRUE(ViaLive());
  ExpectViewShowsDesign(ed(), at);

  // Picked again, "yes": deleted (the delete reports itself), its rats made
  // again between their far ends.
  ClickAndWait(at, DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  ClickAndWait(at, DIN_REQ_POINT);
  const std::vector<std::string> deleted = Seq();
  EXPECT_FALSE(ViaLive());
  EXPECT_EQ(Via().status & kViaMarks, 0u);
  EXPECT_EQ(Net().rats.size(), rats - 1);
  ExpectViewShowsDesign(ed(), at);
  for (const std::string& r : deleted) EXPECT_NE(r, "5:" + v) << "a deleted via is not released";

  // Back: the via and its rats again, sent with its release.
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  const std::vector<std::string> back = Seq();
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(back.end() - 3, back.end()),
            (std::vector<std::string>{"3:" + v + "/0", "5:" + v, "3:0/0"}));
  EXPECT_TRUE(ViaLive());
  EXPECT_EQ(Via().status & kViaMarks, 0u);
  EXPECT_EQ(Net().rats.size(), rats);
  ExpectViewShowsDesign(ed(), at);

  Finish();
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0"}));
}

TEST_F(ProgramSigViaEditReports, MovePickCancelMoveBackAndFinish) {
  const std::string v = std::to_string(kViaNo);
  Start(40428, DIN_REQ_POINT);
  const QPoint to = ed().Pixel(40 * kMm, 10 * kMm);

  // The pick: the via and the rats end on it locked, the via highlighted.
  ClickAndWait(at, DIN_REQ_POINT);
  const std::vector<std::string> picked = Seq();
  EXPECT_EQ(picked, (std::vector<std::string>{"4:" + v, "4:802"}));
  EXPECT_EQ(Via().status & kViaMarks, 0x4u);

  // Back before a target: unmarked, both sent with their release.
  ClickAndWait(at, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:" + v + "/0", "5:" + v, "3:802/0", "5:802", "3:0/0"}));
  EXPECT_EQ(Via().status & kViaMarks, 0u);

  // Picked again and moved to 40 mm.
  ClickAndWait(at, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  ClickAndWait(to, DIN_REQ_POINT);
  const std::vector<std::string> moved = Seq();
  ASSERT_GE(moved.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(moved.end() - 5, moved.end()),
            (std::vector<std::string>{"3:" + v + "/0", "5:" + v, "3:802/0", "5:802", "3:0/0"}));
  EXPECT_EQ(Via().x, 40 * kMm);
  EXPECT_EQ(Via().status & kViaMarks, 0u);
  ExpectViewShowsDesign(ed(), to);

  // Back: put where it was (the move reports itself), the via and the rats
  // end sent with their records; they were released when the move ended,
  // so no second release goes out.
  ed().Click(to, true);
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:" + v + "/2", "3:" + v + "/0", "3:802/2", "3:802/1", "3:" + v + "/0",
                                             "3:802/0", "3:0/0"}));
  EXPECT_EQ(Via().x, 30 * kMm);
  EXPECT_EQ(Via().status & kViaMarks, 0u);
  ExpectViewShowsDesign(ed(), to);

  Finish();
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

// The signal via change dialog, from both menus, closed unchanged: the via
// held and locked while it is up, then unmarked, sent with its release and
// the members' redraw request; the whole view drawn again once.
TEST_F(ProgramSigViaEditReports, ChangeDialogClosedUnchanged) {
  const std::string v = std::to_string(kViaNo);
  for (int menu : {40312, 40394}) {
    SCOPED_TRACE(menu);
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    uint32_t shownMarks = 0;
    int opened = 0;
    ElemDlg_SetScript([&](ElemFrameDialog& d) {
      ++opened;
      shownMarks = Via().status & kViaMarks;
      d.CloseWith(2);
    });
    WindowWatch watch;
    Start(menu, DIN_REQ_POINT);
    port.Reset();
    ed().Click(at);
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return opened + watch.Opened().size() > 0; }));
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Settle();
    ElemDlg_SetScript({});
    EXPECT_EQ(Seq(), (std::vector<std::string>{"4:" + v, "3:" + v + "/0", "5:" + v, "3:0/0"}));
    if (opened) {
      EXPECT_EQ(shownMarks, 0x2u) << "in use while the dialog is up";
    }
    EXPECT_EQ(Via().status & kViaMarks, 0u);
    EXPECT_EQ(port.wholes.load(), 1);
    ExpectViewShowsDesign(ed(), at);
    Finish();
    TZMC_TestTakeReports();
  }
}

}  // namespace
