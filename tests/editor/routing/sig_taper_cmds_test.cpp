// The signal taper commands through the command thread: a taper where a
// narrower line meets a wider one, the refusals that ignore a click, the box
// sub-modes' corners and confirmation, a mode switch on the panel, and taper
// deletion with its notice.
#include <gtest/gtest.h>

#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"
#include "editor/routing/sig_taper_panels.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::PortCall;

constexpr int kMenuVia = 40376, kMenuPin = 40377, kMenuLine = 40378, kMenuDelete = 40379;
constexpr int kBase = 52, kPartnerLine = 134, kBox = 55, kDel = 133, kDelBox = 56, kConfirm = 8;

struct TaperCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    Mode(0);
  }
  void Mode(int32_t mode) { Settings().taper = PanelValues{0, 1500, 0, 0, 0, 0, mode}; }
  void Start(int menu, int type, int prompt) {
    ui->MenuRaw(menu);
    Wait(type, prompt);
  }
  void Pick(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  // Taper records of the net (kind 0xA50D0 reports aside) on the string's
  // points.
  size_t TapersOn(const SigStringData* s) {
    size_t n = 0;
    for (int32_t k = 0; k < s->used; ++k) n += TapersAt(s, k).size();
    return n;
  }
  static size_t Count(const std::vector<TzmcReport>& r, int op, uint32_t code) {
    size_t n = 0;
    for (const TzmcReport& x : r) n += x.operation == op && x.dataCode == code;
    return n;
  }
};

TEST_F(TaperCmd, ANarrowerBaseLineMeetingAWiderOneGetsOneTaper) {
  SigStringData* base = Str({{-20000, 0}, {0, 0}}, 1, 2);  // row 2: 600 wide
  Str({{0, 0}, {20000, 0}}, 1, 1);                        // row 1: 1000 wide
  Start(kMenuLine, DIN_REQ_POINT, kBase);
  Reports();
  Pick({-10000, 0}, DIN_REQ_POINT, kPartnerLine);
  EXPECT_GT(Count(Reports(), kTzmcLock, kPageCodeSigString), 0u) << "the base line is locked for the others";
  Pick({10000, 0}, DIN_REQ_POINT, kBase);
  base = Live()[0];
  const auto tapers = TapersAt(base, 1);
  ASSERT_EQ(tapers.size(), 1u) << "a taper at the shared point";
  EXPECT_GE(tapers[0].elementNo, 2000) << "numbered by the member client";
  const auto r = Reports();
  EXPECT_EQ(Count(r, kTzmcRegister, kPageCodeSigTaper), 1u);
  EXPECT_GT(Count(r, kTzmcUnlock, kPageCodeSigString), 0u) << "the base line released";
  ui->Back();
  Ended();
}

// A partner as wide as the base, or one that shares no end with it, is
// ignored without a message; back gives the base line up, back again ends.
TEST_F(TaperCmd, AnEqualOrUnconnectedPartnerIsIgnoredSilently) {
  SigStringData* base = Str({{-20000, 0}, {0, 0}}, 1, 1);
  Str({{0, 0}, {20000, 0}}, 1, 1);
  Str({{-20000, 20000}, {20000, 20000}}, 1, 1);
  Start(kMenuLine, DIN_REQ_POINT, kBase);
  Pick({-10000, 0}, DIN_REQ_POINT, kPartnerLine);
  Pick({10000, 0}, DIN_REQ_POINT, kPartnerLine);
  Pick({0, 20000}, DIN_REQ_POINT, kPartnerLine);
  EXPECT_EQ(TapersOn(base), 0u);
  EXPECT_TRUE(ui->Calls(PortCall::kViewMessageBox).empty());
  ui->Back();
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(base->status & kSigStsHidden, 0u) << "shown again";
  ui->Back();
  Ended();
}

TEST_F(TaperCmd, BackInABoxDropsTheCornerAndWithNoneEnds) {
  Mode(2);
  Start(kMenuLine, DIN_REQ_BOX, kBox);
  DinRequest* req = DIN_TopRequest();
  DIN_AddItem(req, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 4);
  ui->Back();
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(DIN_GetItemCount(DIN_TopRequest()), 0);
  ui->Back();
  Ended();
}

TEST_F(TaperCmd, APanelSwitchRestartsWithTheFirstPrompt) {
  Str({{-20000, 0}, {0, 0}}, 1, 1);
  for (int menu : {kMenuLine, kMenuDelete}) {
    Mode(0);
    Start(menu, DIN_REQ_POINT, menu == kMenuDelete ? kDel : kBase);
    Mode(2);
    ui->Answer(DIN_ANS_PANEL, 2, nullptr);
    Wait(DIN_REQ_BOX, menu == kMenuDelete ? kDelBox : kBox);
    Mode(0);
    ui->Answer(DIN_ANS_PANEL, 0, nullptr);
    Wait(DIN_REQ_POINT, menu == kMenuDelete ? kDel : kBase);
    ui->Answer(DIN_ANS_PANEL, 1, nullptr);  // no sub-mode: ignored
    Wait(DIN_REQ_POINT, menu == kMenuDelete ? kDel : kBase);
    ui->Back();
    Ended();
  }
}

TEST_F(TaperCmd, APinBoxWithLinesButNoPinShowsNothingAndWaits) {
  SigStringData* s = Str({{-20000, 0}, {0, 0}}, 1, 1);
  Mode(2);
  Start(kMenuPin, DIN_REQ_BOX, kBox);
  ui->Box({-30000, -5000}, {5000, 5000});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(DIN_GetItemCount(DIN_TopRequest()), 0);
  for (int32_t k = 0; k < s->used; ++k) EXPECT_EQ(SigStringPoint(s, k)->marks & kSigPtMarkWork, 0) << k;
  ui->Back();
  Ended();
}

TEST_F(TaperCmd, AViaBoxTapersTheLinesIntoTheCaughtVias) {
  SigStringData* s = Str({{-20000, 0}, {0, 0}}, 1, 2);
  ::SigVia v{};
  DDM_MakeFmtSigVia(ctx, 1, 8, 0, 0, 0, &v);
  v.elementNo = 900;
  ASSERT_NE(DDM_RegistorSigVia(ctx, &v, kNet, "N", "", nullptr), nullptr);
  Mode(2);
  Start(kMenuVia, DIN_REQ_BOX, kBox);
  ui->Box({-30000, -5000}, {5000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(TapersAt(Live()[0], 1).size(), 1u);
  ui->Back();
  Ended();
  (void)s;
}

TEST_F(TaperCmd, DeleteRemovesTheCaughtTaperWithOneNotice) {
  SigStringData* s = Str({{-20000, 0}, {0, 0}}, 1, 1);
  Taper(s, 1, kTaperStsAtSecond, 0, 77);
  ASSERT_EQ(TapersAt(s, 1).size(), 1u);
  Start(kMenuDelete, DIN_REQ_POINT, kDel);
  Pick({-1500, 0}, DIN_REQ_CLICK, kConfirm);
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDel);
  EXPECT_TRUE(TapersAt(Live()[0], 1).empty());
  EXPECT_EQ(Count(Reports(), kTzmcDelete, 13), 1u);
  ui->Back();
  Ended();
}

// Finish while the confirmation waits is a "no" and the end: the taper
// stays, unmarked, and the command leaves no request behind.
TEST_F(TaperCmd, FinishAtTheDeleteConfirmationReleasesAndEnds) {
  SigStringData* s = Str({{-20000, 0}, {0, 0}}, 1, 1);
  Taper(s, 1, kTaperStsAtSecond, 0, 77);
  Mode(2);
  Start(kMenuDelete, DIN_REQ_BOX, kDelBox);
  ui->Box({-5000, -5000}, {5000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_NE(TapersAt(s, 1)[0].status & kSigStsInUse, 0u);
  ui->Space();
  Ended();
  const auto t = TapersAt(Live()[0], 1);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].status & kSigStsInUse, 0u);
}

}  // namespace
