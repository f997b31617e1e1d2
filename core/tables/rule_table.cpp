// The rule table: its page with defaults, the rule dialog's edit copy and its
// write-back, and the lookups of clearances and routing settings by level or
// rule.
//
// NOTES ON THE DESIGN
//
// (1) The lookups read the context's edit copies of the level and rule
//     tables, so a context keeps seeing the rules as they were when it first
//     looked, until the copies or the context are closed.
// (2) A level's row and a rule's row are found by the number they hold (the
//     copies are sorted, so position number - 1 answers first); a number no
//     row holds is missing, wherever the dialogs have left the rows.
// (3) An entry list ends at the first code 0 or after 128 entries.
#include "core/tables/rule_table.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/tables/level_table.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/tables/table_rows.h"

namespace {

RuleTableHead* Head(void* data) { return static_cast<RuleTableHead*>(data); }
const RuleTableHead* Head(const void* data) { return static_cast<const RuleTableHead*>(data); }
const RuleCopyHead* CopyHead(const void* copy) { return static_cast<const RuleCopyHead*>(copy); }

const TblEditCopyLayout& kRuleLayout = TblCountedTable<kDdmCopyRule, kPageCodeRuleTable, kRuleRowBytes>::kLayout;

// The level copy's layout, for finding a level's row in it.
const TblEditCopyLayout kLevelCopyRows{kDdmCopyLevel, kPageCodeLevelTable, kLevelRowsOffset, kLevelRowBytes, 2,
                                     kLevelCopyHeadBytes, nullptr, nullptr, nullptr, nullptr};

RuleRec* Rows(void* data) { return reinterpret_cast<RuleRec*>(static_cast<char*>(data) + kRuleRowsOffset); }

void InitRow(RuleRec& r, int32_t number) {
  std::memset(&r, 0, sizeof r);
  r.number = number;
  r.kind = 1;
}

void* Create(DDMContext* ctx) {
  int32_t n = 0;
  void* d = TblCreateTablePage(ctx, kPageCodeRuleTable, kRuleRowBytes, kRuleFixedBytes, INT32_MAX, &n);
  if (!d) return nullptr;
  RuleTableHead* h = Head(d);
  h->size = static_cast<uint16_t>(n * kRuleRowBytes + kRuleSizeField);
  h->useNum = h->dispNum = n;
  for (int32_t k = 0; k <= n; ++k) InitRow(Rows(d)[k], k);
  DDM_TablePageList_Add(ctx, d);
  return d;
}

// The rule row of number 'rule' in the context's rule copy, or null.
const RuleRec* RuleOf(void* rules, int32_t rule) {
  return reinterpret_cast<const RuleRec*>(TblCopyRowOf(rules, kRuleLayout, CopyHead(rules)->useNum, rule));
}

// The rule number of 'level' in the context's level copy; false when no row holds it.
bool LevelRule(void* levels, int16_t level, int32_t* rule) {
  auto* head = static_cast<const LevelCopyHead*>(levels);
  const char* row = TblCopyRowOf(levels, kLevelCopyRows, head->levelUseNum, level);
  if (!row) return false;
  *rule = reinterpret_cast<const LevelRec*>(row)->rule;
  return true;
}

int32_t FindValue(const RuleRec* r, int32_t code) {
  if (!r) return -1;
  for (const RuleEntry& e : r->entries) {
    if (e.code == 0) break;
    if (e.code == code) return e.value;
  }
  return -1;
}

}  // namespace

void* DDM_Open_RuleTable(DDMContext* ctx) { return TBL_OpenTable(ctx, kDdmRuleTable, kPageCodeRuleTable, false); }

int TRL_ModuleInit(DDMContext* ctx, int) { return DDM_Open_RuleTable(ctx) || Create(ctx) ? 1 : 0; }

void* DDM_OpenRuleTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kRuleLayout); }
int DDM_UpdateRuleTable(DDMContext* ctx, const void* copy) { return TBL_UpdateFromCopy(ctx, kRuleLayout, copy); }
int DDM_CloseRuleTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kRuleLayout, copy); }

int32_t TRL_Get_RuleTbl_UseNum(const void* table) { return Head(table)->useNum; }

int32_t TRL_MakeClearanceCode(int32_t a, int32_t b, int32_t c) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) | (static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(c));
}

int32_t TRL_GetClearance(DDMContext* ctx, int16_t level, int32_t code) {
  void* levels = DDM_OpenLevelTable(ctx);
  void* rules = DDM_OpenRuleTable(ctx);
  int32_t rule = 0;
  if (!levels || !rules || !LevelRule(levels, level, &rule)) return -1;
  return FindValue(RuleOf(rules, rule), code);
}

int32_t TRL_GetClearanceFromRule(DDMContext* ctx, int32_t rule, int32_t code) {
  void* rules = DDM_OpenRuleTable(ctx);
  return rules ? FindValue(RuleOf(rules, rule), code) : -1;
}

RuleHaisen* TRL_GetHaisenRule(DDMContext* ctx, int16_t level) {
  void* levels = DDM_OpenLevelTable(ctx);
  void* rules = DDM_OpenRuleTable(ctx);
  int32_t rule = 0;
  if (!levels || !rules || !LevelRule(levels, level, &rule)) return nullptr;
  auto* h = static_cast<RuleHaisen*>(MemAlloc(ctx->owner, sizeof(RuleHaisen), "TRL_GetHaisenRule"));
  if (!h) return nullptr;
  *h = RuleHaisen{-1, -1, -1, 0};
  if (const RuleRec* r = RuleOf(rules, rule)) {
    for (const RuleEntry& e : r->entries) {
      if (e.code == 0) break;
      if (e.code == kRuleWidth) h->width = e.value;
      else if (e.code == kRuleWireGrid) h->wireGrid = e.value;
      else if (e.code == kRuleViaGrid) h->viaGrid = e.value;
      else if (e.code == kRuleDirection) h->direction = e.second;
    }
  }
  return h;
}
