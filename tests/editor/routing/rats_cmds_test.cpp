// The ratsnest commands through the command thread: the regeneration after
// its question, the display of chosen nets with the panel's switches, and
// the move of one rats end with its step back and its notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <map>
#include <set>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/nets/rats_display.h"
#include "core/nets/rats_remake.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_table_internal.h"
#include "editor/routing/rats_cmds.h"
#include "editor/routing/sig_del_panels.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/panel_proc.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::PortCall;
constexpr int32_t kOther = 6;

// The net-name field of a panel as its window would show it.
struct NameField : PanelControls {
  std::string name;
  void SetText(int id, const std::string& t) override {
    if (id == kRouteNetName) name = t;
  }
  void SetCheck(int, bool) override {}
  bool Checked(int) const override { return false; }
  void Enable(int, bool) override {}
  void SetList(int, const std::vector<std::string>&, const std::vector<bool>&) override {}
  std::vector<bool> ListSelection(int) const override { return {}; }
  void FocusTo(int) override {}
  plat::Hwnd Window() override { return nullptr; }
};

using Segment = std::array<int32_t, 4>;

struct RatsCmds : tolva::test::RouteCmdFixture {
  NameField field;
  void SetUp() override {
    RouteCmdFixture::SetUp();
    VT_Head(Vias())->slots[0].level = 1;  // pins are caught on level 1
    SigStore(Settings().autoScale, 0);
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    RouteCmdFixture::TearDown();
  }
  // The rats of a net as {x1, y1, x2, y2} with the smaller end first, with
  // their shown marks.
  std::map<Segment, bool> RatsOf(int32_t net) {
    std::map<Segment, bool> out;
    if (NetGrpData* grp = NetGrpFind(ctx, net))
      ForEachLiveRats(ctx, grp, [&](const ::Rats& r) {
        Segment s{r.x1, r.y1, r.x2, r.y2};
        if (std::make_pair(r.x2, r.y2) < std::make_pair(r.x1, r.y1)) s = {r.x2, r.y2, r.x1, r.y1};
        out[s] = (r.status & kRatsShown) != 0;
      });
    return out;
  }
  bool AnyShown(int32_t net) {
    for (const auto& [s, shown] : RatsOf(net))
      if (shown) return true;
    return false;
  }
  // A pin of the net whose part pin names the net too (the pin picks ask it).
  void NetPin(FmtXY at, int32_t net = kNet) {
    Pin(at, net);
    const DAMPageNo grp = DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, net));
    ForEachPartPage(ctx, SymPartAt(ctx, SymPartCount(ctx) - 1), kPageCodeSymPin,
                    [&](void* page) { SymPinAt(page, 0)->netPages[0] = grp; });
  }
  std::string Name(int panel) {
    SigPanel_ShowFields(field, panel, false);
    return field.name;
  }
  size_t BeepCount() { return Beeps().size(); }
  // Lock and unlock notices of rats lines among the reports.
  static std::vector<int> RatsNotices(const std::vector<TzmcReport>& r) {
    std::vector<int> out;
    for (const TzmcReport& x : r)
      if (x.dataCode == kPageCodeRats && (x.operation == kTzmcLock || x.operation == kTzmcUnlock))
        out.push_back(x.operation);
    return out;
  }
};

// ---- generate ----

TEST_F(RatsCmds, RegenerationAsksAndYesOptimisesOnce) {
  // Three pins on a line, joined the long way round.
  Pin({0, 0});
  Pin({10000, 0});
  Pin({100000, 0});
  auto initial = [&] {
    if (NetGrpData* grp = NetGrpFind(ctx, kNet))
      ForEachLiveRats(ctx, grp, [&](const ::Rats& r) { const_cast<::Rats&>(r).status |= kSigStsDeleted; });
    Rats({0, 0}, {100000, 0});
    Rats({100000, 0}, {10000, 0});
  };
  initial();
  NetGrpFind(ctx, kNet)->ratsLevel = 3;
  NetGrpFind(ctx, kNet)->ratsLineNo = 2;
  const auto before = RatsOf(kNet);

  ui->MenuRaw(40372);
  Wait(DIN_REQ_CLICK, 8);
  ui->Click(false);  // right: no
  Ended();
  EXPECT_EQ(RatsOf(kNet), before);

  ui->MenuRaw(40372);
  Wait(DIN_REQ_CLICK, 8);
  ui->Answer(DIN_ANS_CHAR, 'y', nullptr);  // typed characters are ignored
  Wait(DIN_REQ_CLICK, 8);
  ui->Click(true);
  Ended();
  const auto after = RatsOf(kNet);
  EXPECT_NE(after, before);
  initial();
  DDM_SigRats_ReOpti(ctx, nullptr);
  EXPECT_EQ(RatsOf(kNet), after) << "the same as one optimisation of the same rats";
}

// ---- display ----

struct RatsDisplayCmd : RatsCmds {
  void SetUp() override {
    RatsCmds::SetUp();
    NetPin({0, 0});
    NetPin({40000, 0});
    Rats({0, 0}, {40000, 0});
    NetPin({0, 30000}, kOther);
    NetPin({40000, 30000}, kOther);
    Rats({0, 30000}, {40000, 30000}, kOther);
    Str({{0, 0}, {0, -20000}});  // a trace of the first net
  }
  void Start() {
    ui->MenuRaw(40058);
    Wait(DIN_REQ_POINT, 90);
  }
  void Click(FmtXY p, int prompt = 90) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, prompt);
  }
};

TEST_F(RatsDisplayCmd, APinPickShowsItsNetAndAnEmptyClickBeepsAndClearsTheName) {
  Start();
  Click({0, 0});
  EXPECT_TRUE(AnyShown(kNet));
  EXPECT_FALSE(AnyShown(kOther));
  EXPECT_EQ(Name(kRatsDispPanelNo), "N");
  Click({0, 30000});  // "ADD選択" off: the first net's rats go
  EXPECT_FALSE(AnyShown(kNet));
  EXPECT_TRUE(AnyShown(kOther));
  const size_t beeps = BeepCount();
  Click({20000, -20000});
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Name(kRatsDispPanelNo), "");
  EXPECT_TRUE(AnyShown(kOther)) << "an empty click hides nothing";
  ui->Back();  // "継続" off: the end hides them
  Ended();
  EXPECT_FALSE(AnyShown(kOther));
}

TEST_F(RatsDisplayCmd, AddKeepsTheFirstNetAndKeepLeavesThemShownAfterTheEnd) {
  SigStore(Settings().ratsAdd, 1);
  SigStore(Settings().ratsKeep, 1);
  Start();
  Click({0, -10000});  // on the trace of the first net
  Click({40000, 30000});  // a pin of the second
  EXPECT_TRUE(AnyShown(kNet));
  EXPECT_TRUE(AnyShown(kOther));
  ui->Space();
  Ended();
  EXPECT_TRUE(AnyShown(kNet));
  EXPECT_TRUE(AnyShown(kOther));
}

TEST_F(RatsDisplayCmd, ANetNameFromThePanelShowsThatNetAndAnUnknownNameOnlyHides) {
  Start();
  Click({0, 0});
  NetGrpFind(ctx, kOther)->netName[0] = 'M';  // the second net's name
  char chosen[] = "M";
  ui->Answer(DIN_ANS_PANEL, kRatsDispNetName, chosen);  // the name as the answer's data
  Wait(DIN_REQ_POINT, 90);
  EXPECT_FALSE(AnyShown(kNet));
  EXPECT_TRUE(AnyShown(kOther));
  std::snprintf(Settings().ratsNetName, sizeof Settings().ratsNetName, "%s", "NONE");
  ui->Answer(DIN_ANS_PANEL, kRatsDispNetName, nullptr);  // the panel's copy in the settings
  Wait(DIN_REQ_POINT, 90);
  EXPECT_FALSE(AnyShown(kOther));
  // The part mode asks for a part.
  ui->Answer(DIN_ANS_PANEL, kRatsDispPart, nullptr);
  Wait(DIN_REQ_POINT, 48);
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Ended();
}

// ---- move ----

struct RatsMoveCmd : RatsCmds {
  void SetUp() override {
    RatsCmds::SetUp();
    NetPin({0, 0});
    NetPin({40000, 0});
    Rats({0, 0}, {40000, 0});
    NetPin({40000, 20000});
    TZMC_TestSetMemberList(2);
    Reports();
  }
  void Start() {
    ui->MenuRaw(40290);
    Wait(DIN_REQ_POINT, 92);
  }
  void Pick(FmtXY p) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, 10);
  }
  void To(FmtXY p, int prompt = 92) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, prompt);
  }
};

TEST_F(RatsMoveCmd, TheNearerEndMovesToAPinOfTheNetAndBackPutsItBack) {
  Start();
  Pick({30000, 0});  // nearer the second end
  EXPECT_EQ(RatsNotices(Reports()), std::vector<int>{kTzmcLock});
  EXPECT_EQ(Name(kChainPickPanelNo), "N");
  To({40000, 20000});
  EXPECT_EQ(RatsOf(kNet), (std::map<Segment, bool>{{{0, 0, 40000, 20000}, false}}));
  EXPECT_TRUE(RatsNotices(Reports()).empty()) << "kept locked while it can be taken back";
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(false);  // no: the move stays
  Wait(DIN_REQ_POINT, 92);
  ui->Back();
  Wait(DIN_REQ_CLICK, 24);
  ui->Click(true);
  Wait(DIN_REQ_POINT, 92);
  EXPECT_EQ(RatsOf(kNet), (std::map<Segment, bool>{{{0, 0, 40000, 0}, false}}));
  EXPECT_EQ(RatsNotices(Reports()), std::vector<int>{kTzmcUnlock});
  ui->Back();  // nothing moved since: the end
  Ended();
}

TEST_F(RatsMoveCmd, OnEqualDistancesTheFirstEndMoves) {
  Start();
  Pick({20000, 0});
  To({40000, 20000});
  EXPECT_EQ(RatsOf(kNet), (std::map<Segment, bool>{{{40000, 0, 40000, 20000}, false}}));
  ui->Space();
  Ended();
  EXPECT_EQ(RatsNotices(Reports()), (std::vector<int>{kTzmcLock, kTzmcUnlock})) << "locked at the pick until the end";
}

TEST_F(RatsMoveCmd, ACornerOfATraceOfTheNetTakesTheEnd) {
  Str({{0, 40000}, {20000, 40000}, {20000, 60000}});
  Start();
  Pick({10000, 0});  // nearer the first end
  To({20000, 40000});
  EXPECT_EQ(RatsOf(kNet), (std::map<Segment, bool>{{{20000, 40000, 40000, 0}, false}}));
  ui->Space();
  Ended();
}

TEST_F(RatsMoveCmd, AWrongDestinationBeepsAndBackGivesTheConnectionUp) {
  NetPin({0, 20000}, kOther);
  Start();
  const size_t beeps = BeepCount();
  ui->Points({{20000, 30000}});  // no rats there
  Wait(DIN_REQ_POINT, 92);
  EXPECT_EQ(BeepCount(), beeps + 1);
  Pick({30000, 0});
  for (FmtXY wrong : {FmtXY{0, 20000}, FmtXY{20000, -20000}}) {  // another net's pin, nothing
    To(wrong, 10);
    EXPECT_EQ(BeepCount(), beeps + 2 + (wrong.x == 0 ? 0 : 1));
  }
  EXPECT_EQ(RatsOf(kNet), (std::map<Segment, bool>{{{0, 0, 40000, 0}, false}}));
  Reports();
  ui->Back();
  Wait(DIN_REQ_POINT, 92);
  EXPECT_EQ(RatsNotices(Reports()), std::vector<int>{kTzmcUnlock});
  ui->Back();
  Ended();
}

TEST_F(RatsMoveCmd, TheBandRunsFromTheEndThatStays) {
  RubberList* band = RatsMoveRubber({1, 2}, {3, 4}, 0);
  ASSERT_NE(band, nullptr);
  ASSERT_EQ(band->stepCount, 2);
  EXPECT_EQ(band->colour, RUBBER_COLOUR_WHITE);
  const RubberStep* s = RubberListSteps(band);
  EXPECT_EQ(s[0].kind, RUBBER_MOVE);
  EXPECT_EQ(s[0].x, 3);
  EXPECT_EQ(s[0].y, 4);
  EXPECT_EQ(s[1].kind, RUBBER_REL_LINE);
  EXPECT_EQ(s[1].x, 0);
  RubberListFree(nullptr, band, "");
  band = RatsMoveRubber({1, 2}, {3, 4}, 1);
  EXPECT_EQ(RubberListSteps(band)[0].x, 1);
  RubberListFree(nullptr, band, "");
}

}  // namespace
