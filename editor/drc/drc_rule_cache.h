// The clearances of the net rules in use, read once per run of the design
// rule check when per-net rules ("信号線設定表") are on: one row per rule
// number with the clearance of every pair a check compares, and the largest
// of each pair over those rules, which the pair checks grow their search
// areas by.
//
// The rows are static data of the check: a run writes only the rows of the
// rules it finds in use and leaves the others as they were.
#pragma once
#include <cstdint>

struct DDMContext;

inline constexpr int32_t kDrcRuleNumberMax = 128;  // rule numbers 1..128, 0 none
inline constexpr int kDrcCheckSlots = 51;          // check numbers 1..51

// Row r, slot (check number - 1): the clearance of that pair in rule r, -1
// when the rule has none. max[check number] (index 0 unused): the largest
// over the rules in use, -1 when none has the pair.
struct DrcRuleClearanceCache {
  int32_t rows[kDrcRuleNumberMax + 1][kDrcCheckSlots];
  int32_t max[kDrcCheckSlots];
};

// The run-wide cache (DrcRuleClearance and DrcRuleClearanceMax).
DrcRuleClearanceCache& DrcRule_Cache();
// Back to the program's start: no rows, every largest clearance -1.
void DrcRule_ResetCache();
// The clearance of check number 'check' in rule 'rule'; -1 outside the table.
int32_t DrcRule_Clearance(int32_t rule, int check);
// The largest clearance of check number 'check' over the rules in use; -1
// outside the table.
int32_t DrcRule_ClearanceMax(int check);

// Builds the cache: 0 when per-net rules are off (nothing read or changed),
// -1 when no rule number is set on any checked level or net group (after the
// "ルール番号エラー" box), 1 when built.
int DrcRule_BuildClearanceCache(DDMContext* ctx);
// With per-net rules on, the rows of every rule number 1..128 (the maxima
// stay as they are), read from the run's design: 1; 0 with the rules off.
// No run calls it.
int DrcRule_FillAllClearanceRows();
