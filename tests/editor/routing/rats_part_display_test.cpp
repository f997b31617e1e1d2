// The rats display's part mode on a placed part: the rats on its pins shown
// and the part marked, both taken back by the next pick with "ADD選択" off.
#include <gtest/gtest.h>

#include "core/nets/rats.h"
#include "core/nets/rats_display.h"
#include "core/nets/rats_walk_internal.h"
#include "editor/routing/rats_cmds.h"
#include "editor/routing/sig_del_panels.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace {

using parts_test::kMm;
constexpr int32_t kNet = 5;

struct RatsPartDisplay : parts_test::PlacedParts {
  DataPH* part = nullptr;
  void SetUp() override {
    PlacedParts::SetUp();
    part = Place(Shape("RATSPART"), "R1", 0, 0);
    OnNet(part, 0, kNet);
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, -kMm / 2, 0, -kMm / 2, 5 * kMm, 0, 0, &r);
    ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
  }
  bool Shown() {
    bool any = false;
    ForEachLiveRats(ctx, NetGrpFind(ctx, kNet), [&](const Rats& r) { any = any || (r.status & kRatsShown); });
    return any;
  }
  bool Marked() { return (Rec(part).head & kPartRatsShown) != 0; }
};

TEST_F(RatsPartDisplay, ThePartsRatsAreShownAndTheNextPickTakesThemBack) {
  ui->MenuRaw(40058);
  Wait(DIN_REQ_POINT, 90);
  ui->Answer(DIN_ANS_PANEL, kRatsDispPart, nullptr);
  Wait(DIN_REQ_POINT, 48);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, 48);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(Marked());
  ui->Points({{20 * kMm, 20 * kMm}});  // nothing there
  Wait(DIN_REQ_POINT, 48);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Marked());
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
