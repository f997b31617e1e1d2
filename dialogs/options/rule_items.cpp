// The rule item descriptors and the working matrix of the rule table editor.
//
// NOTES ON THE DESIGN
//
// (1) The table is kept exactly as the editor has always listed it, companions
//     and markers included (126 entries); the descriptor order is the order in
//     which Pack writes a row's items.
// (2) Pairs (0x13000000, 0x14000000, 0x31000000, 0x32000000, 0x36000000,
//     0x34000000, 0x35000000) hold the item's flags word in the item and its
//     value word in the companion after it.
// (3) The five text heights and the five text line widths are written only
//     when their group's marker is 0; Load clears the marker of a rule that
//     holds any of them, so a row survives Load then Pack unchanged.
#include "dialogs/options/rule_items.h"

#include <algorithm>
#include <cstdio>

#include "core/base/geometry/geometry_types.h"

namespace zev {
namespace {

constexpr int32_t V = kRuleItemValue;
constexpr int32_t F = kRuleItemFlags;
constexpr int32_t S = kRuleItemCompound;

constexpr RuleItemDesc Val(int32_t code) { return {V, -1, code}; }
constexpr RuleItemDesc Clr(int a, int b) { return {V, -1, RuleCode(a, b)}; }
constexpr RuleItemDesc Part(int32_t def) { return {S, def, 0}; }  // companion or marker

constexpr int32_t kTextHeight1 = 0x22010000;
constexpr int32_t kTextLineWidth1 = 0x15010000;
constexpr int32_t kPairs[] = {0x13000000, 0x14000000, 0x31000000, 0x32000000, 0x36000000, 0x34000000, 0x35000000};

bool IsPair(int32_t code) { return std::find(std::begin(kPairs), std::end(kPairs), code) != std::end(kPairs); }

int Hi(int32_t code) { return (code >> 8) & 0xFF; }
int Lo(int32_t code) { return code & 0xFF; }
bool IsClearance(int32_t code) { return (code & ~0xFFFF) == 0x2000000; }
bool IsTerminal(int byte) { return (byte & 0xF0) == 0xA0; }

}  // namespace

const RuleItemDesc kRuleItems[kRuleItemCount] = {
    Val(kRuleCodeWidth), Val(kRuleCodeWireGrid), Val(kRuleCodeViaGrid),
    {F, 0, kRuleCodeDirection},
    {F, 0, 0x13000000}, Part(-1), {F, 0, 0x14000000}, Part(-1),
    // Page 150.
    Clr(0x12, 0x12), Clr(0x12, 0x11), Clr(0x12, 0x13), Clr(0x12, 0x40), Clr(0x12, 0x60), Clr(0x12, 0x80),
    Clr(0x20, 0x12), Clr(0x20, 0x20), Clr(0x20, 0x11), Clr(0x20, 0x13), Clr(0x20, 0x40), Clr(0x20, 0x60),
    Clr(0x20, 0x80), Clr(0x30, 0x12), Clr(0x30, 0x20), Clr(0x30, 0x30), Clr(0x30, 0x11), Clr(0x30, 0x13),
    Clr(0x30, 0x40), Clr(0x30, 0x60), Clr(0x30, 0x80),
    // Part placement angle, then mirroring.
    {S, 0, kRuleCodePartPlacement}, Part(0),
    // Page 151.
    Clr(0x11, 0x11), Clr(0x11, 0x50), Clr(0x11, 0x90), Clr(0x11, 0x61), Clr(0x11, 0x80), Clr(0x13, 0x11),
    Clr(0x13, 0x13), Clr(0x13, 0x50), Clr(0x13, 0x90), Clr(0x13, 0x61), Clr(0x13, 0x80),
    // Parts and keep-out areas; 61/90 is the part height.
    Clr(0x60, 0x11), Clr(0x60, 0x13), Clr(0x60, 0x60), Clr(0x60, 0x50), Clr(0x60, 0x90), Clr(0x60, 0x61),
    Clr(0x60, 0x80), Clr(0x61, 0x11), Clr(0x61, 0x13), Clr(0x61, 0x60), Clr(0x61, 0x50), Clr(0x61, 0x90),
    Clr(0x61, 0x61), Clr(0x90, 0x11), Clr(0x90, 0x13), Clr(0x90, 0x60), Clr(0x90, 0x50), Clr(0x90, 0x90),
    Clr(0x90, 0x80),
    // Text heights 1 to 5 after their free marker, then the text line widths.
    Part(1), Val(kTextHeight1), Val(0x22020000), Val(0x22030000), Val(0x22040000), Val(0x22050000),
    Part(1), Val(kTextLineWidth1), Val(0x15020000), Val(0x15030000), Val(0x15040000), Val(0x15050000),
    // Text mirroring, then angles given, 0, 90, 180 and 270 degrees.
    {S, 0, kRuleCodeTextMirror}, Part(0), Part(0), Part(0), Part(0), Part(0),
    // Page 152.
    Clr(0x41, 0x41), Clr(0x41, 0x71), Clr(0x41, 0x72), Clr(0x41, 0x73), Clr(0x41, 0x74), Clr(0x41, 0x75),
    Clr(0x41, 0x76), Clr(0x21, 0x41), Clr(0x21, 0x21), Clr(0x21, 0x71), Clr(0x21, 0x72), Clr(0x21, 0x73),
    Clr(0x21, 0x74), Clr(0x21, 0x75), Clr(0x21, 0x76), Clr(0x33, 0x41), Clr(0x33, 0x21), Clr(0x33, 0x33),
    Clr(0x33, 0x71), Clr(0x33, 0x72), Clr(0x33, 0x73), Clr(0x33, 0x74), Clr(0x33, 0x75), Clr(0x33, 0x76),
    // Wiring lengths, parallel lengths, vias per net, single-stroke pins.
    {F, -1, 0x31000000}, Part(-1), {F, -1, 0x32000000}, Part(-1),
    {F, -1, 0x33000000},
    {F, -1, 0x36000000}, Part(-1),
    // Test terminals: terminal, second terminal or flags, value.
    {S, 0, kRuleCodeTestTerminals}, Part(0), Part(-1),
    {S, 0, kRuleCodeTestPin}, Part(-1),
    {S, 0, kRuleCodeTestVia}, Part(-1), Part(-1),
    // Thermal connections and conductor width; land ring and slit width.
    {F, -1, 0x34000000}, Part(-1), {F, -1, 0x35000000}, Part(-1),
    Clr(0x16, 0x14), Clr(0x16, 0x15), Clr(0x31, 0x32), Clr(0x51, 0x51),
};

int RuleItemIndex(int32_t code) {
  if (code == 0) return -1;
  for (int d = 0; d < kRuleItemCount; ++d)
    if (kRuleItems[d].code == code) return d;
  return -1;
}

int RuleItemMatch(int32_t itemCode) {
  if (itemCode == 0) return -1;
  for (int d = 0; d < kRuleItemCount; ++d) {
    const int32_t c = kRuleItems[d].code;
    if (c == 0) continue;
    if (c == itemCode) return d;
    if (!IsClearance(itemCode) || !IsTerminal(Hi(itemCode))) continue;
    if (c == kRuleCodeTestTerminals && IsTerminal(Lo(itemCode))) return d;
    if ((c == kRuleCodeTestPin || c == kRuleCodeTestVia) && Lo(itemCode) == Lo(c)) return d;
  }
  return -1;
}

std::string RuleValueText(int32_t value) {
  if (value == -1) return "-1";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", value / kUnitsPerMm);
  return buf;
}

int32_t RuleValueFromMm(double mm) {
  const int32_t v = static_cast<int32_t>(mm * kUnitsPerMm);  // truncation toward zero, as stored rules expect
  return v == -100000 ? -1 : v;
}

RuleMatrix::RuleMatrix(int rules)
    : rules_(std::clamp(rules, 0, kRuleMatrixRules)), values_(size_t(kRuleItemCount) * size_t(rules_)) {
  for (int r = 0; r < rules_; ++r) ResetRule(r);
}

void RuleMatrix::ResetRule(int rule) {
  for (int d = 0; d < kRuleItemCount; ++d) Set(d, rule, kRuleItems[d].def);
}

bool RuleMatrix::IsDefault(int rule) const {
  for (int d = 0; d < kRuleItemCount; ++d)
    if (Get(d, rule) != kRuleItems[d].def) return false;
  return true;
}

void RuleMatrix::CopyRule(int from, int to) {
  for (int d = 0; d < kRuleItemCount; ++d) Set(d, to, Get(d, from));
}

void RuleMatrix::Load(int rule, const RuleRec& row) {
  ResetRule(rule);
  for (const RuleEntry& e : row.entries) {
    const int32_t code = e.code, flags = e.second, value = e.value;
    const int d = RuleItemMatch(code);
    if (d < 0) continue;
    const int32_t c = kRuleItems[d].code;
    if (IsPair(c)) {
      Set(d, rule, flags);
      Set(d + 1, rule, value);
    } else if (c == kRuleCodePartPlacement) {
      Set(d, rule, flags & 0xF);
      Set(d + 1, rule, flags & 0xF0);
    } else if (c == kRuleCodeTextMirror) {
      Set(d, rule, flags & 0xF0);
      Set(d + 1, rule, (flags & 0xF) != 0 ? 1 : 0);
      for (int k = 0; k < 4; ++k) Set(d + 2 + k, rule, flags & (1 << k));
    } else if (c == kRuleCodeTestTerminals) {
      Set(d, rule, Hi(code) & 0xF);
      Set(d + 1, rule, Lo(code) & 0xF);
      Set(d + 2, rule, value);
    } else if (c == kRuleCodeTestPin) {
      Set(d, rule, Hi(code) & 0xF);
      Set(d + 1, rule, value);
    } else if (c == kRuleCodeTestVia) {
      Set(d, rule, Hi(code) & 0xF);
      Set(d + 1, rule, flags);
      Set(d + 2, rule, value);
    } else {
      Set(d, rule, kRuleItems[d].kind == kRuleItemFlags ? flags : value);
    }
  }
  for (int32_t first : {kTextHeight1, kTextLineWidth1}) {
    const int d = RuleItemIndex(first);
    for (int k = 0; k < 5; ++k)
      if (Get(d + k, rule) != kRuleItems[d + k].def) Set(d - 1, rule, 0);
  }
}

void RuleMatrix::Pack(int rule, RuleRec& row) const {
  int slot = 0;
  auto put = [&](int32_t code, int32_t flags, int32_t value) {
    if (slot < kRuleEntries) row.entries[slot++] = RuleEntry{code, flags, value};
  };
  auto differs = [&](int d, int parts) {
    for (int k = 0; k < parts; ++k)
      if (Get(d + k, rule) != kRuleItems[d + k].def) return true;
    return false;
  };
  const int heights = RuleItemIndex(kTextHeight1), widths = RuleItemIndex(kTextLineWidth1);
  for (int d = 0; d < kRuleItemCount; ++d) {
    const RuleItemDesc& desc = kRuleItems[d];
    const int32_t c = desc.code, v = Get(d, rule);
    if (c == 0) continue;
    if (IsPair(c)) {
      if (differs(d, 2)) put(c, v, Get(d + 1, rule));
    } else if (c == kRuleCodePartPlacement) {
      if (differs(d, 2)) put(c, v | Get(d + 1, rule), 0);
    } else if (c == kRuleCodeTextMirror) {
      if (differs(d, 2)) {
        const int32_t angles = Get(d + 2, rule) | Get(d + 3, rule) | Get(d + 4, rule) | Get(d + 5, rule);
        put(c, Get(d + 1, rule) != 0 ? v | angles : v, 0);
      }
    } else if (c == kRuleCodeTestTerminals) {
      if (differs(d, 3)) put(RuleCode(0xA0 | (v & 0xF), 0xA0 | (Get(d + 1, rule) & 0xF)), 0, Get(d + 2, rule));
    } else if (c == kRuleCodeTestPin) {
      if (differs(d, 2)) put(RuleCode(0xA0 | (v & 0xF), 0x11), 0, Get(d + 1, rule));
    } else if (c == kRuleCodeTestVia) {
      if (differs(d, 3)) put(RuleCode(0xA0 | (v & 0xF), 0x12), Get(d + 1, rule), Get(d + 2, rule));
    } else if (v != desc.def) {
      if ((d >= heights && d < heights + 5 && Get(heights - 1, rule) != 0) ||
          (d >= widths && d < widths + 5 && Get(widths - 1, rule) != 0))
        continue;
      if (desc.kind == kRuleItemFlags) put(c, v, 0);
      else put(c, 0, v);
    }
  }
  for (int k = slot; k < kRuleEntries; ++k) row.entries[k] = RuleEntry{0, 0, 0};
}

}  // namespace zev
