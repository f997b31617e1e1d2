// A design for the check options and the tolerances: the level fixture's
// tables with the rule and line tables and the check parameter page; every
// level starts unused by the check (usage 0, switch off), so each test sets
// up exactly the levels it needs.
#pragma once
#include "core/db/pages/drc_param.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/rule_table.h"
#include "tests/dialogs/tables/level_fixture.h"

namespace tolva::test {

class DrcDesignTest : public LevelDesignTest {
 protected:
  void SetUp() override {
    LevelDesignTest::SetUp();
    ASSERT_EQ(TRL_ModuleInit(ctx_, 0), 1);
    ASSERT_EQ(TLL_ModuleInit(ctx_, 0), 1);
    ASSERT_EQ(DDM_Init_DRCParam(ctx_), 1);
    for (int k = 1; k <= PageLevelCount(); ++k) {
      LevelRec* r = PageLevel(k);
      r->levelCode = 0;
      r->flags &= ~kLevFlagDrc;
      r->layer = 0;
      r->rule = 1;
    }
    // Rule 1 is an ordinary rule, rule 2 one for keep-out areas and part heights.
    PageRule(1).kind = 1;
    PageRule(2).kind = 0;
    Page()->flags = 0;
    Page()->entryCount = 0;
  }

  DRCParam* Page() { return DDM_Open_DRCParam(ctx_); }
  RuleRec& PageRule(int k) {
    return reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx_)) + kRuleRowsOffset)[k];
  }
  void AddRuleItem(int k, int a, int b, int32_t value) {
    for (RuleEntry& e : PageRule(k).entries)
      if (e.code == 0) {
        e = {TRL_MakeClearanceCode(kRuleClearance, a, b), 0, value};
        return;
      }
  }
  // Level k: usage, layer, rule, check switch.
  void SetLevel(int k, uint32_t usage, int16_t layer, int32_t rule, bool drc) {
    LevelRec* r = PageLevel(k);
    r->levelCode = usage;
    r->layer = layer;
    r->rule = rule;
    if (drc) r->flags |= kLevFlagDrc;
    else r->flags &= ~kLevFlagDrc;
  }
  // The page's per-level list: error level of level k.
  void SetErrorLevel(int k, int16_t errorLevel) {
    DRCParam* p = Page();
    p->entries[p->entryCount++] = {k, errorLevel};
  }
  // A net with a pin reference: net comparison becomes possible.
  void AddExternalPin() {
    char ref[256] = {};
    DDM_MakeFmtPinRef(ref, ctx_, 0, 0, -1);
    ASSERT_GE(DDM_RegistorPinRef(ctx_, ref, 7, "N", ""), 0);
  }
};

}  // namespace tolva::test
