// The net check through the command thread on the trace-editing board: the
// pick, the confirming click, the highlight of what touches the start (read
// back from the design), the total length in the panel, the refusals and the
// take-down at the next pick and at the end.
#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/pin_net_records.h"
#include "editor/common/net_check_pads.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kPick = 103, kConfirm = 8;
constexpr uint32_t kHighlight = 0x4;

struct NetCheckCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    DataPH* levels = DDM_Open_LevelTable(ctx);
    int32_t n = 0;
    LevelRec* rows = TLV_LevelRows(levels, &n);
    for (int32_t i = 0; i < n; ++i)
      if (rows[i].number == 1 || rows[i].number == 2) {
        rows[i].flags |= kLevFlagDrc;
        rows[i].levelCode = (rows[i].levelCode & ~0xFu) | 2;
      }
    tolva::test::MsgBoxScript::AllowAll();
  }
  void Start() {
    ui->MenuRaw(40343);
    Wait(DIN_REQ_POINT, kPick);
  }
  void Check(FmtXY at) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPick);
  }
  int32_t Total() {
    return pin_net::Get(PANEL_Record(main.get(), kNetCheckPanelNo), &NetCheckPanelRec::totalLength);
  }
  static bool Lit(const SigStringData* s) { return (s->status & kHighlight) != 0; }
};

TEST_F(NetCheckCmd, GathersTheTouchingStringsAndTakesThemDownAtTheEnd) {
  SigStringData* a = Str({{0, 0}, {20000, 0}});
  SigStringData* b = Str({{20000, 0}, {20000, 30000}});
  SigStringData* far = Str({{-50000, 40000}, {-30000, 40000}});
  SigStringData* other = Str({{0, 2000}, {20000, 2000}}, 2);  // on level 2 over a
  Start();
  Check({10000, 0});
  EXPECT_TRUE(Lit(a));
  EXPECT_TRUE(Lit(b));
  EXPECT_FALSE(Lit(far));
  EXPECT_FALSE(Lit(other));
  EXPECT_EQ(Total(), 50000);
  EXPECT_TRUE(Beeps().empty());

  // The next pick takes the old result down before it catches.
  Check({-40000, 40000});
  EXPECT_FALSE(Lit(a));
  EXPECT_FALSE(Lit(b));
  EXPECT_TRUE(Lit(far));
  EXPECT_EQ(Total(), 20000);

  ui->Back();
  Ended();
  EXPECT_FALSE(Lit(far));
}

TEST_F(NetCheckCmd, NothingCaughtOrAnUncheckedLevelBeepsAndAsksAgain) {
  SigStringData* a = Str({{0, 0}, {20000, 0}}, 2);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  int32_t n = 0;
  LevelRec* rows = TLV_LevelRows(levels, &n);
  for (int32_t i = 0; i < n; ++i)
    if (rows[i].number == 2) rows[i].flags &= ~kLevFlagDrc;
  Start();
  ui->Points({{-90000, -40000}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Points({{10000, 0}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Beeps().size(), 2u);
  EXPECT_FALSE(Lit(a));
  EXPECT_EQ(a->status & kSigStsInUse, 0u);  // the refused start is given back
  ui->Back();
  Ended();
}

TEST_F(NetCheckCmd, DeclinedConfirmationGathersNothing) {
  SigStringData* a = Str({{0, 0}, {20000, 0}});
  Start();
  ui->Points({{10000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_FALSE(Lit(a));
  EXPECT_EQ(NetCheckConnList().count, 0);
  ui->Back();
  Ended();
}

}  // namespace
