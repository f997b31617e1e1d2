// The physical net display: the list of physical net names, the display of
// one net with its question, the name's number and the command's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/nets/physical_net_cmd.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;  // 5, named "GND"
using tolva::test::MsgBoxScript;
constexpr int32_t kOther = 6;   // named "GND" too
constexpr uint16_t kOutside = 0x2, kHighlight = 0x4;  // string point marks

struct PhysicalNet : tolva::test::RouteCmdFixture {
  SigStringData* a = nullptr;  // net 5, physical 5, level 1
  SigStringData* b = nullptr;  // net 5 too, physical 7 (no net has it), level 1
  SigStringData* c = nullptr;  // physical 9 on level 2, where the check is off

  void SetUp() override {
    RouteCmdFixture::SetUp();
    DataPH* lt = DDM_Open_LevelTable(ctx);
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(lt, &rows);
    ASSERT_GE(rows, 3);
    row[1].flags |= kLevFlagDrc;
    row[2].flags &= ~kLevFlagDrc;
    Net(kOther);
    a = Str({{0, 0}, {0, -20000}});
    a->physNet = 5;
    std::strcpy(NetGrpFind(ctx, kNet)->netName, "GND");
    std::strcpy(NetGrpFind(ctx, kOther)->netName, "GND");
  }
  // A string of net 5 (the fixture's net) on the level with that physical net.
  SigStringData* StrOf(int16_t level, int32_t phys, int32_t x) {
    SigStringData* s = Str({{x, 0}, {x, -20000}}, level);
    s->physNet = phys;
    return s;
  }
  static uint16_t Marks(SigStringData* s) { return SigStringPoint(s, 0)->marks; }
  std::vector<std::string> Names() {
    NetNameList l;
    PhysNetNameList(ctx, &l);
    std::vector<std::string> out;
    for (const NetName65& e : l.names) out.push_back(e.data());
    EXPECT_EQ(l.shown.size(), l.names.size());
    return out;
  }
};

TEST_F(PhysicalNet, TheListNamesEachNetOnceAndLeavesUncheckedLevelsLines) {
  b = StrOf(1, 7, 30000);
  StrOf(1, 6, 60000);  // physical 6: the net of that number is called GND as well
  c = StrOf(2, 9, 90000);
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, 1, -1, 0, 50000, 50000, &v);
  v.physNet = 11;
  ASSERT_TRUE(DDM_RegistorSigVia(ctx, &v, kNet, "GND", "", nullptr));
  // The via comes first (vias before lines); 9 lies on a level without check.
  EXPECT_EQ(Names(), (std::vector<std::string>{"11", "GND", "7"}));
}

TEST_F(PhysicalNet, ANameStandsForItsNetOrForTheNumberItSpells) {
  int ask = -1;
  EXPECT_EQ(PhysNetNumberOfName(ctx, "GND", &ask), kNet);
  EXPECT_EQ(ask, 1);
  EXPECT_EQ(PhysNetNumberOfName(ctx, "7", &ask), 7);
  EXPECT_EQ(ask, 0) << "a number no net carries is shown without the question";
}

TEST_F(PhysicalNet, ShowingFlagsTheOthersAwayAndYesHighlightsTheLogicalNet) {
  b = StrOf(1, 7, 30000);
  MsgBoxScript::Expect("同じネット名の論理ネットを表示しますか？", plat::IDNO);
  EXPECT_EQ(PhysNetShow(ctx, 5, 1), 1);
  EXPECT_EQ(Marks(a) & (kOutside | kHighlight), 0);
  EXPECT_EQ(Marks(b) & kOutside, kOutside);
  EXPECT_EQ(ENV_GetDispLevelIgnoreMode(ctx), 1);

  MsgBoxScript::Expect("同じネット名の論理ネットを表示しますか？", plat::IDYES);
  EXPECT_EQ(PhysNetShow(ctx, 5, 1), 1);
  EXPECT_EQ(Marks(a) & (kOutside | kHighlight), kHighlight);
  EXPECT_EQ(Marks(b) & (kOutside | kHighlight), kHighlight) << "of the logical net, though of another physical one";

  EXPECT_EQ(PhysNetShow(ctx, 7, 0), 1) << "no question";
  EXPECT_EQ(Marks(a) & (kOutside | kHighlight), kOutside);
  EXPECT_EQ(Marks(b) & (kOutside | kHighlight), 0);
}

TEST_F(PhysicalNet, ANetWithoutDataTellsSoAndTheEndTakesTheDisplayDown) {
  ui->MenuRaw(40344);
  Wait(DIN_REQ_POINT, 1);
  MsgBoxScript::Expect("指定された物理ネット名をもつデータがありませんでした。");
  EXPECT_EQ(PhysNetShow(ctx, 42, 1), 0);
  EXPECT_EQ(Marks(a) & kOutside, kOutside) << "the flags stay until the display is taken down";
  ui->Space();
  Ended();
  EXPECT_EQ(Marks(a) & (kOutside | kHighlight), 0);
  EXPECT_EQ(ENV_GetDispLevelIgnoreMode(ctx), 0);
}

}  // namespace
