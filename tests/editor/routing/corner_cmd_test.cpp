// Corner add and corner move of signal strings through the command thread:
// the pick with its net notices, the placement with the angle lock, the
// pending corner committed by the next pick, the refusals and their texts,
// the move with its undo question and the via numbers it restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/nets/element_lookup.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sig_strings.h"
#include "editor/routing/corner_cmd_common.h"
#include "editor/shell/din_internal.h"
#include "platform/sjis.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using route_commit_test::Points;
constexpr int kPromptLine = 13, kPromptCorner = 12, kPromptPick = 9, kPromptMoveTo = 10, kPromptBack = 24;

struct CornerCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
    Lock(0);
  }
  void TearDown() override {
    RouteCmdFixture::TearDown();
    tolva::test::MsgBoxScript::Clear();
  }
  void Lock(int on) { ENV_SetLock(env, on); }
  // The net notices among the reports: code, sub-mode, key.
  static std::vector<std::array<int64_t, 3>> Notices(const std::vector<TzmcReport>& r) {
    std::vector<std::array<int64_t, 3>> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == 0xF00B0 || x.dataCode == 0xF00D0) out.push_back({x.dataCode, x.subMode, x.levelOrMode});
    return out;
  }
  static bool Has(const std::vector<TzmcReport>& r, int op, uint32_t code) {
    return std::any_of(r.begin(), r.end(),
                       [&](const TzmcReport& x) { return x.operation == op && x.dataCode == code; });
  }
  bool StripShows(const char* utf8) {
    for (const std::string& t : StripTexts())
      if (t.find(utf8) != std::string::npos) return true;
    return false;
  }
  // The points of the one live string of the net on level 1.
  Points LivePoints() {
    std::vector<SigStringData*> live;
    for (SigStringData* s : Live())
      if (s->level == 1) live.push_back(s);
    return live.size() == 1 ? PointsOf(live[0]) : Points{};
  }
  // A line of another net, on the view board's level 1.
  void OtherNetLine(int32_t net, FmtXY a, FmtXY z) { via_board::ViaBoard::Line(net, 1, a.x, a.y, z.x, z.y); }

  void StartAdd() {
    ui->MenuRaw(40054);
    Wait(DIN_REQ_POINT, kPromptLine);
  }
  void StartMove() {
    ui->MenuRaw(40239);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
};

// ---- corner add ----

TEST_F(CornerCmd, AddPlacesALockedCornerThatTheNextPickCommits) {
  Str({{0, 0}, {100000, 50000}});
  Lock(1);
  StartAdd();
  Reports();
  ui->Points({{50000, 25000}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  const auto picked = Notices(Reports());
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked[0][0], 0xF00B0);
  EXPECT_EQ(picked[1], (std::array<int64_t, 3>{0xF00D0, 1, kNet}));
  EXPECT_EQ(DIN_TopRequest()->baseX, 0);

  // Right of both ends no two locked segments meet: the request stays open.
  const size_t beeps = Beeps().size();
  ui->Points({{200000, 60000}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(Beeps().size(), beeps);
  // Locked: 45 degrees from the start, level into the end.
  ui->Points({{40000, 60000}});
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {100000, 50000}})) << "pending until committed";
  Reports();

  ui->Points({{90000000, 0}});  // the next pick commits, even on nothing
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {50000, 50000}, {100000, 50000}}));
  const auto reports = Reports();
  EXPECT_TRUE(Has(reports, kTzmcRegister, kPageCodeSigString));
  EXPECT_TRUE(Has(reports, kTzmcDelete, kPageCodeSigString));
  ASSERT_FALSE(Notices(reports).empty());
  EXPECT_EQ(Notices(reports).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  ui->Back();
  Ended();
}

TEST_F(CornerCmd, AddFinishCommitsAndBackTakesThePendingCornerOut) {
  Str({{0, 0}, {100000, 0}});
  StartAdd();
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  ui->Points({{50000, 30000}});
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused during the question";
  Reports();
  ui->Click(true);  // "Y": the corner goes
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {100000, 0}}));
  const auto undone = Reports();
  EXPECT_EQ(Notices(undone).front(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  EXPECT_FALSE(Has(undone, kTzmcRegister, kPageCodeSigString));
  EXPECT_EQ(Live()[0]->status & kSigStsHidden, 0u) << "the string is shown again";

  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  ui->Points({{50000, -30000}});
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Space();  // finish commits the pending corner
  Ended();
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {50000, -30000}, {100000, 0}}));
}

TEST_F(CornerCmd, AddRefusalsKeepThePlacementOpen) {
  SigStringData* s = Str({{0, 0}, {100000, 50000}});
  Taper(s, 0, kTaperStsAtFirst, 1, 77);
  OtherNetLine(6, {30000, -20000}, {30000, 40000});
  StartAdd();
  ui->Points({{50000, 25000}});
  Wait(DIN_REQ_POINT, kPromptCorner);

  // On the other net's line's end: beep and the strip's text.
  size_t beeps = Beeps().size();
  ui->Points({{30000, 40000}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  EXPECT_TRUE(StripShows("ネット番号が違います。"));

  // Inside the start taper's pad: its preview cannot be made, the two new
  // segments go without a word.
  stripDc.Clear();
  beeps = Beeps().size();
  ui->Points({{2000, 0}});
  Wait(DIN_REQ_POINT, kPromptCorner);
  EXPECT_EQ(Beeps().size(), beeps);
  EXPECT_FALSE(StripShows("ネット番号が違います。"));
  EXPECT_TRUE(StripTexts().empty());

  ui->Points({{60000, 10000}});  // a good one still goes
  Wait(DIN_REQ_POINT, kPromptLine);
  ui->Space();
  Ended();
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {60000, 10000}, {100000, 50000}}));
}

TEST(CornerErrorTexts, EachCodeHasItsTextOrOnlyBeeps) {
  struct Case {
    int code;
    bool move;
    const char* text;  // empty: a beep only
  };
  const Case cases[] = {
      {-14, false, "ネット番号が違います。"},
      {-17, true, "ネット番号が違います。"},
      {-51, false, "フラッシュのないＶＩＡ又はＰＩＮが存在します。"},
      {-31, false, "最小値より短くなってしまいます。"},
      {-31, true, "ライン長が指定値未満になるものがあります。"},
      {-71, true, "テーパーデータが更新できません。"},
      {-55, true, "同ネットＶＩＡが重複"},
      {-71, false, ""},
      {-53, false, ""},
      {-53, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::FromSjis(CornerErrorText(nullptr, c.code, c.move)), c.text) << c.code << " " << c.move;
}

// ---- corner move ----

TEST_F(CornerCmd, MoveTakesTheCornerAndBackAsksToMoveItBack) {
  Str({{0, 0}, {50000, 0}, {50000, 50000}});
  StartMove();
  Reports();
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  EXPECT_EQ(Notices(Reports()).size(), 3u);
  ui->Points({{60000, 10000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {60000, 10000}, {50000, 50000}}));
  const auto moved = Reports();
  EXPECT_TRUE(Has(moved, kTzmcUpdate, kPageCodeSigString));
  EXPECT_TRUE(Notices(moved).empty()) << "the net stays held for the undo";

  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused during the question";
  ui->Click(false);  // "N": the move stays
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {60000, 10000}, {50000, 50000}}));
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {50000, 0}, {50000, 50000}}));
  EXPECT_EQ(Notices(Reports()).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  ui->Back();  // nothing left to take back: the command ends
  Ended();
}

TEST_F(CornerCmd, MoveRefusedBelowTheMinimumLengthStaysAtTheDestination) {
  Str({{0, 0}, {50000, 0}, {50000, 50000}});
  StartMove();
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  const size_t beeps = Beeps().size();
  ui->Points({{500, 0}});  // 500 from the start: shorter than 1000
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  EXPECT_TRUE(StripShows("ライン長が指定値未満になるものがあります。"));
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {50000, 0}, {50000, 50000}}));
  ui->Back();  // the pick is given up
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(Notices(Reports()).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  ui->Space();
  Ended();
}

// The defined-via mode: a generated via at the corner, a line of the net on
// level 2 where it goes.
struct CornerMoveVias : CornerCmd {
  SigVia* via = nullptr;
  int32_t plain = 0;
  void SetUp() override {
    CornerCmd::SetUp();
    tables2_test::Put<int32_t>(defVias, 4, 1);
    for (int g = 1; g <= 4; ++g)
      for (int k = 0; k < 4; ++k) SetAperture(via_board::Apt(g, k), 6000, 6000, 0, 0);  // round pads
    plain = Plain();
    Str({{0, 0}, {50000, 0}});
    via = Via(kNet, plain, 0, 0);
    via->elementNo = 44;
    via_board::ViaBoard::Line(kNet, 2, 5000, 0, 9000, 0);
  }
};

TEST_F(CornerMoveVias, BackRestoresTheCornerAndTheViaNumber) {
  StartMove();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(via->x, 5000);
  const int32_t movedNo = via->viaNo;
  EXPECT_NE(movedNo, plain);
  Reports();
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(via->x, 0);
  EXPECT_NE(via->viaNo, movedNo);
  const auto r = Reports();
  const auto it = std::find_if(r.begin(), r.end(), [](const TzmcReport& x) {
    return x.operation == kTzmcRegister && x.dataCode == 0x2060 && x.subMode == 1 && x.elementNo == 0;
  });
  ASSERT_NE(it, r.end());
  EXPECT_EQ(it->levelOrMode, kNet);
  EXPECT_EQ((std::array<int32_t, 3>{it->values[0], it->values[1], it->values[2]}), (std::array<int32_t, 3>{0, 1, 0}));
  SigVia sent{};
  ASSERT_EQ(it->payload.size(), sizeof sent);
  std::memcpy(&sent, it->payload.data(), sizeof sent);
  EXPECT_EQ(sent.elementNo, 44);
  EXPECT_EQ(sent.x, 0);
  ui->Space();
  Ended();
}

// A corner moved onto a pin of the net whose part's pin page is gone by the
// time the move is taken back: the undo still releases the pick and closes
// the question, so a second back ends the command instead of moving the
// corner back once more.
TEST_F(CornerMoveVias, AMissingPartPinPageStillEndsTheUndo) {
  Pin({50000, 20000});
  QNFigRec* rec = QNPINSearch_tdm(ctx, pinNo);  // the first record of its page
  ASSERT_NE(rec, nullptr);
  rec->tableNo = plain;
  StartMove();
  ui->Points({{50000, 0}});
  Wait(DIN_REQ_POINT, kPromptMoveTo);
  ui->Points({{50000, 20000}});
  Wait(DIN_REQ_POINT, kPromptPick);
  ASSERT_EQ(LivePoints(), (Points{{0, 0}, {50000, 20000}}));
  const int32_t movedNo = rec->tableNo;
  ASSERT_NE(movedNo, plain) << "the pin is connected now";
  DataPH* pinPage = DAM_GetPageHeader(DDM_GetSymPinPage_QnPinPage(ctx, rec));
  ASSERT_NE(pinPage, nullptr);
  const uint32_t code = pinPage->dataCode;
  pinPage->dataCode = 0;  // the part's pin page no longer found
  ui->Back();
  Wait(DIN_REQ_CLICK, kPromptBack);
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPromptPick);
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {50000, 0}}));
  EXPECT_TRUE(StripShows("部品ピンが見つかりません。"));
  EXPECT_EQ(rec->tableNo, movedNo) << "the pin keeps what its part pin knows";
  const auto r = Reports();
  ASSERT_FALSE(Notices(r).empty());
  EXPECT_EQ(Notices(r).back(), (std::array<int64_t, 3>{0xF00D0, 0, kNet}));
  EXPECT_FALSE(Has(r, kTzmcRegister, 0x2060));
  ui->Back();
  Ended();
  EXPECT_EQ(LivePoints(), (Points{{0, 0}, {50000, 0}}));
  pinPage->dataCode = code;
}

}  // namespace
