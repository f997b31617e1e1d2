// Conversion of the rule rows of older design files.
#include "core/tables/rule_table_convert.h"

#include "core/tables/rule_table.h"
#include "core/tables/table_rows.h"

namespace {

struct Pair {
  int32_t source[2];
  int32_t target[2];
};
// No target here is also a source, so a value written for one pair is never read as the source of
// another.
constexpr Pair kPairs[] = {{{17, 17}, {17, 144}}, {{19, 17}, {19, 80}}, {{19, 19}, {19, 144}}};

// For (17,144) this gives 0x02001190: the first kind in bits 8 to 15, the second in the low byte.
int32_t Code(const int32_t kinds[2]) { return TRL_MakeClearanceCode(kRuleClearance, kinds[0], kinds[1]); }

// Searches all entries without stopping at code 0, which lets ConvertRow ask for code 0 to get the
// first empty entry.
RuleEntry* Find(RuleRec& row, int32_t code) {
  for (RuleEntry& e : row.entries)
    if (e.code == code) return &e;
  return nullptr;
}

void ConvertRow(RuleRec& row) {
  for (const Pair& p : kPairs) {
    RuleEntry* source = Find(row, Code(p.source));
    RuleEntry* target = Find(row, Code(p.target));
    if (source && target) {
      target->value = source->value;
    } else if (target) {
      target->value = -1;
    } else if (source) {
      if (RuleEntry* empty = Find(row, 0)) *empty = {Code(p.target), 0, source->value};
    }
  }
}

}  // namespace

int RuleTableOldConvert(DDMContext* ctx, int32_t version) {
  if (version > kRuleOldVersionLast) return 0;
  void* page = ctx ? DDM_Open_RuleTable(ctx) : nullptr;
  if (!page) return 1;
  const TblEditCopyLayout& def = TblCountedTable<kDdmCopyRule, kPageCodeRuleTable, kRuleRowBytes>::kLayout;
  const int32_t rows = TblPageCount(page, def, static_cast<const TblCountedHead*>(page)->useNum);
  auto* row = reinterpret_cast<RuleRec*>(static_cast<char*>(page) + kRuleRowsOffset);
  // Changes the page itself, not an edit copy, so a rule copy the context opened earlier still
  // shows the old values. Row 0 is passed over.
  for (int32_t i = 1; i <= rows; ++i) ConvertRow(row[i]);
  return 1;
}
