// The rule table editor's vocabulary: the fixed list of rule item descriptors
// and the working matrix that holds one value per descriptor and rule, loaded
// from the rows' coded items and packed back into them. Pure: no window, no
// design context.
//
// A descriptor is {kind, default, code}. Kind 2 is a value item (its setting
// travels in the item's value word), kind 1 a flags item (in its flags word),
// kind 0 a special item or, with code 0, a companion or marker that holds a
// further part of the item before it and is never matched or written alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/rule_table.h"

namespace zev {

struct RuleItemDesc {
  int32_t kind;
  int32_t def;
  int32_t code;
};

inline constexpr int32_t kRuleItemValue = 2;
inline constexpr int32_t kRuleItemFlags = 1;
inline constexpr int32_t kRuleItemSpecial = 0;

inline constexpr int kRuleItemCount = 126;
// Rules the matrix holds at most.
inline constexpr int kRuleMatrixRules = 128;

// a/b as two hexadecimal digits each: RuleCode(0x12, 0x11) == 0x2001211.
constexpr int32_t RuleCode(int a, int b) { return 0x2000000 | (a << 8) | b; }

// Codes the editor's controls name, and the special items.
inline constexpr int32_t kRuleCodeWidth = 0x15000000;
inline constexpr int32_t kRuleCodeWireGrid = 0x16000000;
inline constexpr int32_t kRuleCodeViaGrid = 0x17000000;
inline constexpr int32_t kRuleCodeDirection = 0x11000000;
inline constexpr int32_t kRuleCodePartPlacement = 0x21000000;
inline constexpr int32_t kRuleCodeTextMirror = 0x23000000;
inline constexpr int32_t kRuleCodePartHeight = RuleCode(0x61, 0x90);
inline constexpr int32_t kRuleCodeTestTerminals = RuleCode(0xA0, 0xA0);
inline constexpr int32_t kRuleCodeTestPin = RuleCode(0xA0, 0x11);
inline constexpr int32_t kRuleCodeTestVia = RuleCode(0xA0, 0x12);

extern const RuleItemDesc kRuleItems[kRuleItemCount];

// The descriptor index of a code (exact, companions excluded), or -1.
int RuleItemIndex(int32_t code);
// The first descriptor an item with this code is stored under (test-terminal
// codes match whatever their terminal numbers), or -1: such an item is dropped.
int RuleItemMatch(int32_t itemCode);

// "-1" for -1, else "%.4f" of value / 100000.
std::string RuleValueText(int32_t value);
// Millimetres to stored units: truncated toward zero; exactly -1 mm is -1.
int32_t RuleValueFromMm(double mm);

class RuleMatrix {
 public:
  // Room for 'rules' rules (at most kRuleMatrixRules), every value at its default.
  explicit RuleMatrix(int rules);

  int Rules() const { return rules_; }
  int32_t Get(int desc, int rule) const { return values_[Index(desc, rule)]; }
  void Set(int desc, int rule, int32_t v) { values_[Index(desc, rule)] = v; }
  // The value of the descriptor of 'code' (exact).
  int32_t GetCode(int32_t code, int rule) const { return Get(RuleItemIndex(code), rule); }
  void SetCode(int32_t code, int rule, int32_t v) { Set(RuleItemIndex(code), rule, v); }

  // Every value of the rule back to its default.
  void ResetRule(int rule);
  // Whether every value of the rule is its default.
  bool IsDefault(int rule) const;
  // Every value of 'to' from 'from'.
  void CopyRule(int from, int to);

  // The rule's values from the row's items (the rule starts from defaults;
  // items no descriptor matches are ignored).
  void Load(int rule, const RuleRec& row);
  // The row's items rebuilt from the rule's values, in descriptor order; the
  // slots after the last written item are cleared.
  void Pack(int rule, RuleRec& row) const;

 private:
  size_t Index(int desc, int rule) const { return size_t(desc) * size_t(rules_) + size_t(rule); }
  int rules_;
  std::vector<int32_t> values_;
};

}  // namespace zev
