// The rule table: the design rules, each a numbered, named list of up to 128
// coded entries (clearances between two kinds of element, routing width, wire
// grid, via grid, direction). Every level names one rule as its routing rule.
// Its handle is the page data. The lookups work on the context's edit copies
// of the level and rule tables, and find levels and rules by number.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/table_rows.h"

constexpr uint32_t kPageCodeRuleTable = 0x20B0;
constexpr int kRuleEntries = 128;
constexpr uint32_t kRuleRowsOffset = 12;
constexpr uint32_t kRuleRowBytes = 1578;
constexpr uint32_t kRuleFixedBytes = 1594;  // data size = n * 1578 + this
constexpr uint32_t kRuleSizeField = 1590;   // the size field: n * 1578 + this
constexpr uint32_t kRuleCopyHeadBytes = 8;

// Entry codes. A clearance code is TRL_MakeClearanceCode(kRuleClearance, b, c).
constexpr int32_t kRuleClearance = 0x02000000;
constexpr int32_t kRuleDirection = 0x11000000;  // in the second value: 1 horizontal, 2 vertical
constexpr int32_t kRuleWidth = 0x15000000;
constexpr int32_t kRuleWireGrid = 0x16000000;
constexpr int32_t kRuleViaGrid = 0x17000000;

#pragma pack(push, 2)
struct RuleEntry {
  int32_t code;  // 0 ends the list
  int32_t second;
  int32_t value;
};

struct RuleRec {
  int32_t number;  // 0: row not in use
  int16_t kind;    // 1 the ordinary check, else part height and keep-out areas
  char name[16];
  RuleEntry entries[kRuleEntries];
  int16_t words[10];
};

// What TRL_GetHaisenRule hands out: the routing settings of a level's rule.
struct RuleHaisen {
  int32_t width;      // -1 not set
  int32_t wireGrid;   // -1 not set
  int32_t viaGrid;    // -1 not set
  int32_t direction;  // 0 not set
};
#pragma pack(pop)

// The size field of the head holds the low 16 bits of n * 1578 + 1590.
using RuleTableHead = TblCountedHead;
using RuleCopyHead = TblCountedCopyHead;

static_assert(sizeof(RuleEntry) == 12);
static_assert(sizeof(RuleRec) == kRuleRowBytes);
static_assert(offsetof(RuleRec, kind) == 4);
static_assert(offsetof(RuleRec, name) == 6);
static_assert(offsetof(RuleRec, entries) == 22);
static_assert(offsetof(RuleRec, words) == 1558);
static_assert(sizeof(RuleTableHead) == kRuleRowsOffset);
static_assert(sizeof(RuleCopyHead) == kRuleCopyHeadBytes);
static_assert(sizeof(RuleHaisen) == 16);

// The page data, cached in the context; null without a rule table.
QNT_API void* DDM_Open_RuleTable(DDMContext* ctx);
// At design initialisation: 1 when the design has a rule table or one could
// be created (n rules numbered 1..n, kind 1, no entries), else 0.
QNT_API int TRL_ModuleInit(DDMContext* ctx, int ignored);
// The context's edit copy (RuleCopyHead, then the used rows sorted by
// number); null without a page or rows. Held until closed or the context is.
QNT_API void* DDM_OpenRuleTable(DDMContext* ctx);
// Writes the copy back: counts, row 0's number cleared, rows 1..count (never
// past the page). 1, also without a page.
QNT_API int DDM_UpdateRuleTable(DDMContext* ctx, const void* copy);
QNT_API int DDM_CloseRuleTable(DDMContext* ctx, void* copy);

QNT_API int32_t TRL_Get_RuleTbl_UseNum(const void* table);
// a | (b << 8) | c.
QNT_API int32_t TRL_MakeClearanceCode(int32_t a, int32_t b, int32_t c);
// The value of the first entry with 'code' in the routing rule of 'level';
// -1 when the tables, the level, the rule or the entry are missing.
QNT_API int32_t TRL_GetClearance(DDMContext* ctx, int16_t level, int32_t code);
// The same in the rule numbered 'rule'.
QNT_API int32_t TRL_GetClearanceFromRule(DDMContext* ctx, int32_t rule, int32_t code);
// The routing settings of the level's rule in a heap block the caller frees
// with MemFree; unset fields stay (-1, -1, -1, 0), as they do for a rule that
// does not exist. Null when the copies cannot be made or no level row holds
// 'level'.
QNT_API RuleHaisen* TRL_GetHaisenRule(DDMContext* ctx, int16_t level);
