// Partial figure lines through the command thread: a net picked on the
// board or chosen in the net-name panel, "N" keeps it, "Y" turns its signal
// data into figure data; a locked net only beeps.
#include <gtest/gtest.h>

#include <map>

#include "core/db/figures/figure_slots.h"
#include "core/db/store/page_lists.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "editor/routing/net_name_panel.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
constexpr int kPick = 153, kSure = 8;
constexpr int32_t kOther = 6;

// Net 5: two lines on level 1 and one on level 2 with a via between; net 6
// ("M") one line at y = 20000.
struct PartToFigCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    NetGrpData* g = DDM_NetGrpCreate(ctx, kOther, "M", "", 0);
    ASSERT_NE(g, nullptr);
    DDM_PCBInf_AddNetPage(ctx, g);
    via_board::ViaBoard::Line(kOther, 1, 0, 20000, 10000, 20000);
    Str({{0, 0}, {10000, 0}});
    Str({{10000, 0}, {20000, 0}});
    Via(kNet, 1, 20000, 0);
    Str({{20000, 0}, {30000, 0}}, 2);
    Reports();
  }
  void Start() {
    ui->MenuRaw(40444);
    Wait(DIN_REQ_POINT, kPick);
  }
  // Figure lines by level, and figure vias.
  std::map<int16_t, int> FigLines() {
    std::map<int16_t, int> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i) {
        const QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
        if (r.kind == kFigKindLine && !(r.status & 0x80000000u)) ++out[int16_t(p->key[0].value)];
      }
    return out;
  }
  int FigVias() {
    int n = 0;
    for (DataPH* p = dam_NextPage(nullptr, kKindFigVias, 0, 0); p; p = dam_NextPage(p, kKindFigVias, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i) n += static_cast<QNFigRec*>(DAM_GetPageData(p))[i].kind == kFigKindVia;
    return n;
  }
};

TEST_F(PartToFigCmd, APickedNetBecomesFigureDataOnYesAndStaysOnNo) {
  Start();
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  EXPECT_EQ(SigPartFigPanel_NetName(), "N");
  EXPECT_NE(SigStringPoint(Live()[0], 0)->marks & kLgDispPointBit, 0) << "the net is highlighted";
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Live().size(), 3u);
  EXPECT_EQ(SigStringPoint(Live()[0], 0)->marks & kLgDispPointBit, 0);
  EXPECT_EQ(SigPartFigPanel_NetName(), "");
  EXPECT_TRUE(FigLines().empty());

  ui->Points({{15000, 0}});
  Wait(DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_TRUE(Live().empty()) << "the net's strings are gone";
  EXPECT_TRUE(LiveVias(kNet).empty());
  EXPECT_EQ(FigLines(), (std::map<int16_t, int>{{1, 2}, {2, 1}}));
  EXPECT_EQ(FigVias(), 1);
  EXPECT_EQ(SigPartFigPanel_NetName(), "");
  ui->Back();
  Ended();
}

TEST_F(PartToFigCmd, ThePanelsNetIsTakenUnlessItIsLocked) {
  Start();
  int32_t chosen = kOther;
  ui->Answer(DIN_ANS_PANEL, kNetNameChoose, &chosen);
  Wait(DIN_REQ_CLICK, kSure);
  EXPECT_EQ(SigPartFigPanel_NetName(), "M");
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(FigLines(), (std::map<int16_t, int>{{1, 1}}));
  EXPECT_EQ(Live().size(), 3u) << "net 5 untouched";

  NetGrpFind(ctx, kNet)->status |= kNetGrpLocked;
  ASSERT_EQ(DDM_GetNetLock_lgnet(ctx, kNet), 1);
  const size_t beeps = Beeps().size();
  chosen = kNet;
  ui->Answer(DIN_ANS_PANEL, kNetNameChoose, &chosen);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Beeps().size(), beeps + 1);
  // A pick on the locked net finds nothing.
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kPick);
  ui->Space();
  Ended();
  EXPECT_EQ(Live().size(), 3u);
}

}  // namespace
