/*
 * Moves the ends of a rats line against the minimum line length and, apart from that, sets and
 * reads the signal line settings of a net by its name. A refused move returns 0 and must leave
 * both the end and the stored length as they were.
 */
#include "core/nets/rats_corner_move.h"

#include <gtest/gtest.h>

#include "core/nets/net_group_siglin.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct RatsCornerMove : select_test::SelectDesign {
  Rats* RatsOf(SelectObj* sel) { return static_cast<Rats*>(Record(sel)); }
};

TEST_F(RatsCornerMove, AnEndMovesDownToTheMinimumLengthAndNoFurther) {
  ENV_SetLineLenMin(env, 100);
  AddRats(3, 1, 1, {0, 0}, {500, 0});
  SelectObj* sel = Sel(3, kPageCodeRats, 0);
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, sel, 0, 0, 99, 0, 1), 0);  // 99 long
  EXPECT_EQ(RatsOf(sel)->x2, 500);
  EXPECT_EQ(RatsOf(sel)->len, 500);
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, sel, 0, 0, 100, 0, 1), 1);  // exactly 100
  EXPECT_EQ(RatsOf(sel)->x2, 100);
  EXPECT_EQ(RatsOf(sel)->len, 100);
  // The last argument picks the end, 0 for the first. Moving it to 1 leaves 100 - 1 = 99, below
  // the minimum of 100; moving it to -50 gives 150.
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, sel, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(RatsOf(sel)->x1, 0);
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, sel, 0, 0, -50, 0, 0), 1);
  EXPECT_EQ(RatsOf(sel)->x1, -50);
  EXPECT_EQ(RatsOf(sel)->x2, 100);
  EXPECT_EQ(RatsOf(sel)->len, 150);
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, sel, 0, 1, 0, 0, 0), 0);
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, sel, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(DDM_SigRatsCornerMove(ctx, nullptr, 0, 0, 0, 0, 0), 0);
}

TEST_F(RatsCornerMove, SignalLineSettingsByNetName) {
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 4, "VCC", "", 4));
  // Case and trailing blanks do not matter in the name, but a leading blank does, as the failed
  // read below shows.
  EXPECT_EQ(DDM_SetNetGrpSigLinData(ctx, "vcc   ", 2, 3, 4, 5), 1);
  int16_t level = -1;
  int32_t rats = -1, route = -1, rule = -1;
  EXPECT_EQ(DDM_GetNetGrpSigLinData(ctx, "VCC", &level, &rats, &route, &rule), 1);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(rats, 3);
  EXPECT_EQ(route, 4);
  EXPECT_EQ(rule, 5);
  EXPECT_EQ(DDM_GetNetGrpSigLinData(ctx, " VCC", &level, &rats, &route, &rule), 0);
  // The OR is 0 only if all four are 0: a failed read clears the outputs instead of leaving the
  // old values.
  EXPECT_EQ(level | rats | route | rule, 0);
  EXPECT_EQ(DDM_SetNetGrpSigLinData(ctx, "GND", 1, 1, 1, 1), 0);
}

}  // namespace
