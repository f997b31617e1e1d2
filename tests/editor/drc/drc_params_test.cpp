// The check parameters: hole clearances that start unset and keep their
// value across runs, the same-net flags that change only through their
// setters, and what a run's reset and the full reset clear.
#include <gtest/gtest.h>

#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_state.h"

namespace {

struct Clearance {
  const char* name;
  void (*set)(int32_t);
  int32_t (*get)();
};

const Clearance kClearances[] = {
    {"HoleHoleSamePin", DrcHoleClr_SetHoleHoleSamePin, DrcHoleClr_GetHoleHoleSamePin},
    {"HolePin", DrcHoleClr_SetHolePin, DrcHoleClr_GetHolePin},
    {"ViaHole", DrcHoleClr_SetViaHole, DrcHoleClr_GetViaHole},
    {"LineHole", DrcHoleClr_SetLineHole, DrcHoleClr_GetLineHole},
    {"FillHole", DrcHoleClr_SetFillHole, DrcHoleClr_GetFillHole},
    {"HoleText", DrcHoleClr_SetHoleText, DrcHoleClr_GetHoleText},
    {"HoleOtherPin", DrcHoleClr_SetHoleOtherPin, DrcHoleClr_GetHoleOtherPin},
    {"HoleHoleOther", DrcHoleClr_SetHoleHoleOther, DrcHoleClr_GetHoleHoleOther},
};

struct DrcParams : ::testing::Test {
  void SetUp() override { DrcState_Reset(); }
  void TearDown() override { DrcState_Reset(); }
};

TEST_F(DrcParams, HoleClearancesStartUnsetAndKeepTheirValueAcrossRuns) {
  for (const Clearance& c : kClearances) EXPECT_EQ(c.get(), -1) << c.name;
  int32_t v = 1000;
  for (const Clearance& c : kClearances) c.set(v++);
  DrcState_ResetRun();
  v = 1000;
  for (const Clearance& c : kClearances) EXPECT_EQ(c.get(), v++) << c.name;
  DrcState_Reset();
  for (const Clearance& c : kClearances) EXPECT_EQ(c.get(), -1) << c.name;
}

TEST_F(DrcParams, SameNetFlagsChangeOnlyThroughTheirSetters) {
  EXPECT_EQ(DrcOpt_SameNetPinVia(), 0);
  EXPECT_EQ(DrcOpt_SameNetFill(), 0);
  DRCParam param{};
  param.flags = kDrcSameNetPinVia;
  DrcOpt_SetSameNetPinVia(&param);
  DrcOpt_SetSameNetFill(&param);
  EXPECT_EQ(DrcOpt_SameNetPinVia(), 1);
  EXPECT_EQ(DrcOpt_SameNetFill(), 0);

  // A run's start and its option load leave them as the last save set them.
  param.flags = kDrcSameNetFill;
  DrcState_ResetRun();
  DrcOpt_Load(&param);
  EXPECT_EQ(DrcOpt_SameNetPinVia(), 1);
  EXPECT_EQ(DrcOpt_SameNetFill(), 0);

  DrcOpt_SetSameNetFill(&param);
  DrcOpt_SetSameNetPinVia(&param);
  EXPECT_EQ(DrcOpt_SameNetPinVia(), 0);
  EXPECT_EQ(DrcOpt_SameNetFill(), 1);
}

int g_hookRuns = 0;
DrcResetScope g_hookScope = kDrcResetRun;
void Hook(DrcResetScope scope) {
  ++g_hookRuns;
  g_hookScope = scope;
}

TEST_F(DrcParams, ResetsClearRunDataAndCallTheModulesHooks) {
  DrcState& s = DrcState_Get();
  s.area = {1, 2, 3, 4};
  s.opt.flags = kDrcOptDrill;
  s.shapes.largestPad = 7;
  s.indexLiteral = 1;
  s.progressText[0] = 'x';
  EXPECT_EQ(DrcState_AddResetHook(Hook), 1);
  EXPECT_EQ(DrcState_AddResetHook(Hook), 1);
  g_hookRuns = 0;
  DrcState_ResetRun();
  EXPECT_EQ(g_hookRuns, 1);
  EXPECT_EQ(g_hookScope, kDrcResetRun);
  EXPECT_EQ(s.area.maxY, 0);
  EXPECT_EQ(s.opt.flags, 0);
  EXPECT_EQ(s.shapes.largestPad, 0);
  EXPECT_EQ(s.progressText[0], '\0');
  EXPECT_EQ(s.indexLiteral, 1);
  DrcState_Reset();
  EXPECT_EQ(g_hookRuns, 2);
  EXPECT_EQ(g_hookScope, kDrcResetAll);
  EXPECT_EQ(s.indexLiteral, 0);
}

}  // namespace
