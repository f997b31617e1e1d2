// Corner delete of signal strings through the command thread: the single
// corner with its question, pending deletion and undo; the chain between two
// picks with its refusals, its commit and a commit whose taper fails; the
// change of sub-mode on the panel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using route_commit_test::Points;
constexpr int kPromptCorner = 9, kPromptSure = 8, kPromptBack = 24, kPromptFrom = 154, kPromptTo = 155;

struct CornerDelete : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    ENGENV_SetConcurrentMode(0);
    RouteCmdFixture::TearDown();
    tolva::test::MsgBoxScript::Clear();
  }
  int32_t& ModeWord() { return PANEL_Record(main.get(), kChainPickPanelNo)->words[0]; }
  void Start(int prompt) {
    ui->MenuRaw(40240);
    Wait(DIN_REQ_POINT, prompt);
  }
  void Pick(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  void Yes(int type, int prompt) {
    ui->Click(true);
    Wait(type, prompt);
  }
  // The live strings of the net on a level.
  std::vector<Points> OnLevel(int16_t level) {
    std::vector<Points> out;
    for (const SigStringData* s : Live())
      if (s->level == level) out.push_back(PointsOf(s));
    return out;
  }
  bool StripShows(const char* utf8) {
    for (const std::string& t : StripTexts())
      if (t.find(utf8) != std::string::npos) return true;
    return false;
  }
  static std::vector<std::array<int64_t, 3>> Notices(const std::vector<TzmcReport>& r) {
    std::vector<std::array<int64_t, 3>> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == 0xF00B0 || x.dataCode == 0xF00D0) out.push_back({x.dataCode, x.subMode, x.levelOrMode});
    return out;
  }
};

const Points kBent{{0, 0}, {50000, 0}, {50000, 50000}};

TEST_F(CornerDelete, ASingleCornerIsAskedForPendingAndTakenBackOrCommitted) {
  Str(kBent);
  Start(kPromptCorner);
  Reports();
  Pick({50000, 0}, DIN_REQ_CLICK, kPromptSure);
  EXPECT_EQ(Notices(Reports()).size(), 3u) << "the net is held";
  Yes(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(OnLevel(1), std::vector<Points>{kBent}) << "pending until committed";

  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused during the question";
  Yes(DIN_REQ_POINT, kPromptCorner);  // the deletion goes
  EXPECT_EQ(Notices(Reports()).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  EXPECT_EQ(Live()[0]->status & kSigStsHidden, 0u);

  Pick({50000, 0}, DIN_REQ_CLICK, kPromptSure);
  ui->Click(false);  // "N"
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(OnLevel(1), std::vector<Points>{kBent});

  Pick({50000, 0}, DIN_REQ_CLICK, kPromptSure);
  Yes(DIN_REQ_POINT, kPromptCorner);
  ui->Space();  // finish commits
  Ended();
  EXPECT_EQ(OnLevel(1), (std::vector<Points>{{{0, 0}, {50000, 50000}}}));
}

TEST_F(CornerDelete, ARadioSwitchCommitsThePendingDeletionFirst) {
  Str(kBent);
  Start(kPromptCorner);
  Pick({50000, 0}, DIN_REQ_CLICK, kPromptSure);
  Yes(DIN_REQ_POINT, kPromptCorner);
  ui->Answer(DIN_ANS_PANEL, 2, nullptr);  // "チェイン"
  Wait(DIN_REQ_POINT, kPromptFrom);
  EXPECT_EQ(OnLevel(1), (std::vector<Points>{{{0, 0}, {50000, 50000}}}));
  EXPECT_EQ(ModeWord(), 1);
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);  // "単体"
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(ModeWord(), 0);
  ui->Back();
  Ended();
}

TEST_F(CornerDelete, InConcurrentDesignTheChainModeIsNotRun) {
  Str(kBent);
  ModeWord() = 1;
  ENGENV_SetConcurrentMode(1);
  Start(kPromptCorner);
  ui->Back();
  Ended();
}

// A chain of net 5 on level 1 from (0, 0) to (40000, 40000) in four
// segments, a taper at each end.
struct ChainDelete : CornerDelete {
  SigStringData* s = nullptr;
  void SetUp() override {
    CornerDelete::SetUp();
    ModeWord() = 1;
    s = Str({{0, 0}, {20000, 0}, {20000, 20000}, {40000, 20000}, {40000, 40000}});
    Taper(s, 0, kTaperStsAtFirst, 1, 71);
    Taper(s, 4, kTaperStsAtSecond, 3, 72);
  }
};

TEST_F(ChainDelete, TwoPicksOnOneNetAndLevelBecomeOneSegment) {
  Str({{60000, 0}, {60000, 40000}}, 2);            // the net on level 2
  via_board::ViaBoard::Line(6, 1, 80000, 0, 80000, 40000);  // another net
  Start(kPromptFrom);
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);
  const size_t beeps = Beeps().size();
  Pick({60000, 20000}, DIN_REQ_POINT, kPromptTo);  // other level
  Pick({80000, 20000}, DIN_REQ_POINT, kPromptTo);  // other net
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);      // the same segment: no chain
  EXPECT_EQ(Beeps().size(), beeps + 3);
  Pick({40000, 30000}, DIN_REQ_CLICK, kPromptSure);
  Reports();
  Yes(DIN_REQ_POINT, kPromptFrom);
  EXPECT_EQ(OnLevel(1).size(), 1u) << "pending until committed";
  ui->Space();
  Ended();
  const auto level1 = OnLevel(1);
  ASSERT_EQ(level1, (std::vector<Points>{{{0, 0}, {40000, 40000}}}));
  const SigStringData* made = nullptr;
  for (const SigStringData* x : Live())
    if (x->level == 1) made = x;
  ASSERT_NE(made, nullptr);
  EXPECT_GE(made->elementNo, 2000);
  EXPECT_GE(SigStringPoint(made, 0)->elementNo, 2000);
  EXPECT_GE(SigStringPoint(made, 1)->elementNo, 2000);
  const auto start = TapersAt(made, 0), end = TapersAt(made, 1);
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(std::make_pair(start[0].farX, start[0].farY), std::make_pair(40000, 40000));
  EXPECT_EQ(std::make_pair(end[0].farX, end[0].farY), std::make_pair(0, 0));
}

TEST_F(ChainDelete, BackTakesThePendingChainBack) {
  Start(kPromptFrom);
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);
  Pick({40000, 30000}, DIN_REQ_CLICK, kPromptSure);
  Yes(DIN_REQ_POINT, kPromptFrom);
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  Yes(DIN_REQ_POINT, kPromptFrom);
  ui->Back();  // nothing pending: the command ends
  Ended();
  EXPECT_EQ(OnLevel(1).size(), 1u);
  EXPECT_EQ(OnLevel(1)[0].size(), 5u);
}

// A taper that fails its check: the new string cannot be made, so the old
// chain must stay, with its tapers.
TEST_F(ChainDelete, ACommitWhoseTaperFailsKeepsTheOldChain) {
  DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 4), kTaperStsAtSecond)->halfPadWidth = 400;
  Start(kPromptFrom);
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);
  Pick({40000, 30000}, DIN_REQ_CLICK, kPromptSure);
  Yes(DIN_REQ_POINT, kPromptFrom);
  const size_t beeps = Beeps().size();
  ui->Space();
  Ended();
  EXPECT_EQ(Beeps().size(), beeps + 1);
  EXPECT_TRUE(StripShows("テーパーデータが更新できません。"));
  ASSERT_EQ(OnLevel(1).size(), 1u);
  EXPECT_EQ(OnLevel(1)[0].size(), 5u);
  const SigStringData* kept = Live()[0];
  EXPECT_EQ(TapersAt(kept, 0).size(), 1u);
  EXPECT_EQ(TapersAt(kept, 4).size(), 1u);
}

// What the chain's steps tell the other members and how they mark it: the
// first pick and the chain highlighted, in use while it is deleted; every
// way out leaves nothing marked.
TEST_F(ChainDelete, TheChainsMarksAndReportsStepByStep) {
  const auto marks = [&] {
    std::vector<uint16_t> out;
    for (const SigStringData* x : Live())
      if (x->level == 1)
        for (int32_t j = 0; j + 1 < x->used; ++j) out.push_back(SigStringPoint(x, j)->marks & 0x6);
    return out;
  };
  const auto seq = [&] {
    std::vector<std::string> out;
    for (const TzmcReport& r : Reports())
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                    (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  };
  Start(kPromptFrom);
  Reports();
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);
  EXPECT_EQ(seq(), std::vector<std::string>{});
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0x4, 0, 0, 0}));
  Pick({40000, 30000}, DIN_REQ_CLICK, kPromptSure);
  EXPECT_EQ(seq(), std::vector<std::string>{});
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0x4, 0x4, 0x4, 0x4}));
  ui->Click(false);  // "no"
  Wait(DIN_REQ_POINT, kPromptFrom);
  EXPECT_EQ(seq(), std::vector<std::string>{});
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0, 0, 0, 0}));
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);
  Pick({40000, 30000}, DIN_REQ_CLICK, kPromptSure);
  Reports();
  Yes(DIN_REQ_POINT, kPromptFrom);
  EXPECT_EQ(seq(), std::vector<std::string>{});
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0x2, 0x2, 0x2, 0x2}));
  ui->Space();
  Ended();
  // The new string, the old chain deleted with its tapers (their own
  // reports).
  EXPECT_EQ(seq(), (std::vector<std::string>{"1:2001", "1:2001", "1:0", "3:0/5", "2:71", "2:72", "3:1/0"}));
  EXPECT_EQ(marks(), (std::vector<uint16_t>{0}));
}

// Ended from outside while the second pick is awaited: the first pick is
// unmarked and the members asked to redraw; it is not released, as it was
// never locked.
TEST_F(ChainDelete, ATerminatedSecondPickRedrawsWithoutARelease) {
  Start(kPromptFrom);
  Pick({10000, 0}, DIN_REQ_POINT, kPromptTo);
  Reports();
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Ended();
  std::vector<std::string> seq;
  for (const TzmcReport& r : Reports())
    seq.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) +
                  (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
  EXPECT_EQ(seq, (std::vector<std::string>{"3:0/0"}));
  for (const SigStringData* x : Live())
    for (int32_t j = 0; j + 1 < x->used; ++j) EXPECT_EQ(SigStringPoint(x, j)->marks & 0x6, 0);
}

}  // namespace
