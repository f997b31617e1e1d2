// The check parameters: hole clearances that start unset and keep their
// value across runs, the same-net flags that change only through their
// setters, and a run's own state that no other run sees.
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
  void SetUp() override { DrcKept_Reset(); }
  void TearDown() override { DrcKept_Reset(); }
};

TEST_F(DrcParams, HoleClearancesStartUnsetAndKeepTheirValueAcrossRuns) {
  for (const Clearance& c : kClearances) EXPECT_EQ(c.get(), -1) << c.name;
  int32_t v = 1000;
  {
    const DrcRunScope run;
    for (const Clearance& c : kClearances) c.set(v++);
  }
  const DrcRunScope next;
  v = 1000;
  for (const Clearance& c : kClearances) EXPECT_EQ(c.get(), v++) << c.name;
  DrcKept_Reset();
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
  {
    const DrcRunScope run;
    DrcOpt_Load(&param);
    EXPECT_EQ(DrcOpt_SameNetPinVia(), 1);
    EXPECT_EQ(DrcOpt_SameNetFill(), 0);
  }

  DrcOpt_SetSameNetFill(&param);
  DrcOpt_SetSameNetPinVia(&param);
  EXPECT_EQ(DrcOpt_SameNetPinVia(), 0);
  EXPECT_EQ(DrcOpt_SameNetFill(), 1);
}

// Leaves a mark in every part of the run's state.
void Dirty(DrcRunState& s) {
  s.area = {1, 2, 3, 4};
  s.opt.flags = kDrcOptDrill;
  s.shapes.largestPad = 7;
  s.progressText[0] = 'x';
  s.errors.recs.resize(3);
  s.levelErrors.recs.resize(2);
  s.conv.currentLevel = 5;
  s.silkLevels.silk = {4};
  s.widestText = 9;
}

bool Fresh(const DrcRunState& s) {
  return s.area.maxY == 0 && s.opt.flags == 0 && s.shapes.largestPad == 0 && s.progressText[0] == '\0' &&
         s.errors.recs.empty() && s.levelErrors.recs.empty() && s.conv.currentLevel == 0 &&
         s.silkLevels.silk.empty() && s.widestText == 0;
}

TEST_F(DrcParams, EachRunStartsFromItsOwnStateAndOnlyTheKeptValuesOutliveIt) {
  EXPECT_FALSE(DrcRun_InProgress());
  {
    DrcRunScope first;
    ASSERT_TRUE(DrcRun_InProgress());
    EXPECT_EQ(&DrcRun_State(), &first.State());
    Dirty(DrcRun_State());
    DrcKept_Get().indexLiteral = 1;
    {
      // A run inside the run: its own state while it lasts, then the outer's again.
      DrcRunScope inner;
      EXPECT_TRUE(Fresh(DrcRun_State()));
      Dirty(DrcRun_State());
    }
    EXPECT_EQ(&DrcRun_State(), &first.State());
    EXPECT_EQ(DrcRun_State().widestText, 9);
  }
  EXPECT_FALSE(DrcRun_InProgress());
  {
    const DrcRunScope second;
    EXPECT_TRUE(Fresh(DrcRun_State()));
    EXPECT_EQ(DrcKept_Get().indexLiteral, 1);
  }
  DrcKept_Reset();
  EXPECT_EQ(DrcKept_Get().indexLiteral, 0);
}

}  // namespace
