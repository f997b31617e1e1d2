// Net colouring of the tables' display colours: the net's colour replaces the
// row's or slot's while the environment's switches say so.
#include "core/nets/net_colour.h"

#include <gtest/gtest.h>

#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct NetColour : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    Net(5)->colour = 9;
    Net(6)->colour = 0;  // a net without a colour of its own
    VT_Head(Vias())->slots[0].colour = 3;
  }
  int32_t Line(int32_t net) { return TLL_Get_ZLinTbl_color_withLgnet(DDM_Open_LineLineTable(ctx), 1, 1, net); }
  int32_t RowColour() { return TLL_Get_ZLinTbl_color(DDM_Open_LineLineTable(ctx), 1, 1); }
  int16_t Via(int32_t net) { return TVT_Get_QNVia_DspCol_withLgnet(Vias(), 0, net); }
  int16_t Pin(int32_t net) { return TVT_Get_QNPin_DspCol_withLgnet(Vias(), 0, net); }
};

TEST_F(NetColour, TheNetsColourReplacesTheTablesWhileTheSwitchesSaySo) {
  struct Case {
    uint32_t bits;
    int32_t net;
    bool line, via, pin;  // whether each shows the net's colour (9)
  } cases[] = {
      {0x0, 5, false, false, false},   // colouring off
      {0x1, 5, true, true, true},      // on
      {0x11, 5, true, false, true},    // on, but not for vias
      {0x1, 6, false, false, false},   // a net without a colour
      {0x1, -1, false, false, false},  // no net
      {0x1, 0, false, false, false},
      {0x1, 77, false, false, false},  // a number no net group has
  };
  for (const Case& c : cases) {
    env->netColourBits = c.bits;
    EXPECT_EQ(Line(c.net), c.line ? 9 : RowColour()) << c.bits << " net " << c.net;
    EXPECT_EQ(Via(c.net), c.via ? 9 : 3) << c.bits << " net " << c.net;
    EXPECT_EQ(Pin(c.net), c.pin ? 9 : 3) << c.bits << " net " << c.net;
  }
}

}  // namespace
