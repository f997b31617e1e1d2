// The clearance cache of the net rules in use (see the header).
#include "editor/drc/drc_rule_cache.h"

#include <algorithm>
#include <bitset>

#include "core/base/check/check_strings.h"
#include "core/base/res/string_table.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/tables/check_clearance.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/shell_port.h"
#include "platform/msgbox.h"

namespace {

// Collects the rule numbers set on the checked levels and on the net groups of the root's net list
// in a bit set, then reads the clearance of each listed item pair for those rules into one static
// table, along with the largest value per pair. The build changes nothing while the signal table
// option is off. The two getters only read what the table holds, so a run has to build it first.
// Rows are indexed by check - 1, the maxima by the check number itself.
struct PairSlot {
  int check;     // check number; its slot is check - 1
  int32_t a, b;  // item codes
  bool hasMax;   // checks 19-23 keep no maximum
};

// The pairs a rule row holds, in the order they are read.
constexpr PairSlot kSlots[] = {
    {1, 18, 18, true},   {2, 18, 17, true},   {3, 18, 19, true},   {4, 18, 64, true},   {6, 32, 18, true},
    {7, 32, 32, true},   {8, 32, 17, true},   {9, 32, 19, true},   {10, 32, 64, true},  {12, 48, 18, true},
    {13, 48, 32, true},  {14, 48, 48, true},  {15, 48, 17, true},  {16, 48, 19, true},  {17, 48, 64, true},
    {19, 17, 17, false}, {20, 17, 128, false}, {21, 19, 17, false}, {22, 19, 19, false}, {23, 19, 128, false},
    {24, 17, 144, true}, {25, 19, 80, true},  {27, 19, 144, true},
};

constexpr int kRootNetList = 1;

// Returns the same object on every call; the lambda runs once, at the first. Rows start at 0 and
// only the maxima at -1, so a rule no build has read answers 0.
DrcRuleClearanceCache& Fresh() {
  static DrcRuleClearanceCache cache = [] {
    DrcRuleClearanceCache c{};
    std::fill(std::begin(c.max), std::end(c.max), -1);
    return c;
  }();
  return cache;
}


using RuleSet = std::bitset<kDrcRuleNumberMax + 1>;

// Numbers outside 0..128 are dropped here because bitset::set throws beyond its size.
void Mark(RuleSet* used, int32_t rule) {
  if (rule >= 0 && rule <= kDrcRuleNumberMax) used->set(static_cast<size_t>(rule));
}

void MarkLevelRules(DDMContext* ctx, RuleSet* used) {
  DataPH* levels = TLV_Of(ctx);
  if (!levels) return;
  const int32_t n = TLV_Get_Level_UseNum(levels);
  for (int16_t k = 1; k <= n; ++k) {
    // Only levels with mode 0 contribute their rule.
    if (TLV_Get_DrcMode(levels, k) != 0) continue;
    const int32_t rule = TLV_Get_DrcRule(levels, k);
    if (rule != 0) Mark(used, rule);
  }
}

// Net groups named by the root's net list; page numbers that do not resolve
// to a whole net group are passed over.
void MarkNetGroupRules(DDMContext* ctx, RuleSet* used) {
  const PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return;
  const int32_t count = root->lists[kRootNetList].count;
  for (int32_t i = 0; i < count; ++i) {
    const DataPH* page = dAM_GetPage(DDM_GetDamHandle(ctx), DDM_PCBInf_GetEntry(root, kRootNetList, i));
    // The order matters: the page must exist, carry the net group code and be long enough before
    // ruleNo is read from it.
    if (!page || dAM_GetPageCode(page) != kPageCodeNetGroup || page->pageSize < kDataPHBytes + sizeof(NetGrpData))
      continue;
    Mark(used, static_cast<const NetGrpData*>(DAM_GetPageData(page))->ruleNo);
  }
}

// Starts from -1, so a lookup that writes nothing reports no clearance.
int32_t Lookup(DDMContext* ctx, int32_t rule, const PairSlot& s) {
  int32_t v = -1;
  drcClearanceGetRule(ctx, rule, s.a, s.b, &v);
  return v;
}

}  // namespace

DrcRuleClearanceCache& DrcRule_Cache() { return Fresh(); }

void DrcRule_ResetCache() {
  DrcRuleClearanceCache& c = Fresh();
  c = DrcRuleClearanceCache{};
  std::fill(std::begin(c.max), std::end(c.max), -1);
}

// Check 27 is read from slot 26.
int32_t DrcRule_Clearance(int32_t rule, int check) {
  if (rule < 0 || rule > kDrcRuleNumberMax || check < 1 || check > kDrcCheckSlots) return -1;
  return DrcRule_Cache().rows[rule][check - 1];
}

int32_t DrcRule_ClearanceMax(int check) {
  // The maxima have 51 elements with index 0 unused, so 50 is the last check answered here, while
  // the rows also take 51.
  if (check < 1 || check >= kDrcCheckSlots) return -1;
  return DrcRule_Cache().max[check];
}

int DrcRule_BuildClearanceCache(DDMContext* ctx) {
  if (DrcRun_State().opt.signalTable == 0) return 0;
  RuleSet used;
  MarkLevelRules(ctx, &used);
  MarkNetGroupRules(ctx, &used);
  if (used.none()) {
    SHELL_Port().MessageBox(nullptr, QNT_LoadString(kIdsDrcNoRuleNumbers), QNT_LoadString(kIdsDrcNoRuleNumbersCaption),
                            plat::MB_OK);
    return -1;
  }
  DrcRuleClearanceCache& c = DrcRule_Cache();
  for (int32_t rule = 1; rule <= kDrcRuleNumberMax; ++rule) {
    if (!used.test(static_cast<size_t>(rule))) continue;
    for (const PairSlot& s : kSlots) c.rows[rule][s.check - 1] = Lookup(ctx, rule, s);
  }
  // The maxima must be reset first, or std::max would keep a larger value of an earlier run. With
  // rules 3 and 7 giving 100 and 250 for check 2, max[2] ends at 250.
  std::fill(std::begin(c.max), std::end(c.max), -1);
  for (int32_t rule = 1; rule <= kDrcRuleNumberMax; ++rule) {
    if (!used.test(static_cast<size_t>(rule))) continue;
    for (const PairSlot& s : kSlots)
      if (s.hasMax) c.max[s.check] = std::max(c.max[s.check], Lookup(ctx, rule, s));
  }
  return 1;
}

// Takes the design from the run state instead of a parameter, so it needs a run in progress.
int DrcRule_FillAllClearanceRows() {
  const DrcRunState& run = DrcRun_State();
  if (run.opt.signalTable == 0) return 0;
  DrcRuleClearanceCache& c = DrcRule_Cache();
  for (int32_t rule = 1; rule <= kDrcRuleNumberMax; ++rule)
    for (const PairSlot& s : kSlots) c.rows[rule][s.check - 1] = Lookup(run.ctx, rule, s);
  return 1;
}
