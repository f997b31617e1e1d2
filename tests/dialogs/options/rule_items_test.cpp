// The rule item descriptors and the working matrix: a row's items through
// Load and Pack, every descriptor kind, and what is dropped on the way.
#include "dialogs/options/rule_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using zev::RuleCode;
using zev::RuleMatrix;

// These tests push rule rows through a RuleMatrix and compare what comes back. RowOf builds a
// zeroed row from a list of entries, which must fit the row's slots, and ItemsOf reads back the
// slots whose code is not 0. RoundTrip joins the two through Load and Pack, and Same compares the
// lists entry by entry, order included. The remaining tests call the descriptor lookup, the value
// conversions and the matrix's copy and reset directly.
RuleRec RowOf(const std::vector<RuleEntry>& items) {
  RuleRec r;
  std::memset(&r, 0, sizeof r);
  r.number = 1;
  r.kind = 1;
  for (size_t k = 0; k < items.size(); ++k) r.entries[k] = items[k];
  return r;
}

std::vector<RuleEntry> ItemsOf(const RuleRec& r) {
  std::vector<RuleEntry> out;
  for (const RuleEntry& e : r.entries)
    if (e.code != 0) out.push_back(e);
  return out;
}

bool Same(const std::vector<RuleEntry>& a, const std::vector<RuleEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].code != b[k].code || a[k].second != b[k].second || a[k].value != b[k].value) return false;
  return true;
}

// Rule index 1 of a two-rule matrix is used, so a Load or Pack that ignored its index would not
// pass by working on rule 0.
std::vector<RuleEntry> RoundTrip(const std::vector<RuleEntry>& items) {
  RuleMatrix m(2);
  m.Load(1, RowOf(items));
  RuleRec out = RowOf({{0x7F000000, 1, 2}});  // stale slots must be cleared
  m.Pack(1, out);
  return ItemsOf(out);
}

TEST(RuleItems, TableKeepsItsOrderAndDefaults) {
  EXPECT_EQ(zev::kRuleItems[0].code, 0x15000000);
  EXPECT_EQ(zev::RuleItemIndex(RuleCode(0x12, 0x12)), 8);
  EXPECT_EQ(zev::RuleItemIndex(RuleCode(0x51, 0x51)), zev::kRuleItemCount - 1);
  // The default decides what Pack leaves out, so it matters that a flags item may default to -1 or
  // to 0.
  EXPECT_EQ(zev::kRuleItems[zev::RuleItemIndex(0x33000000)].def, -1);
  EXPECT_EQ(zev::kRuleItems[zev::RuleItemIndex(0x33000000)].kind, zev::kRuleItemFlags);
  EXPECT_EQ(zev::kRuleItems[zev::RuleItemIndex(0x11000000)].def, 0);
  // Every coded entry is unique, so the first match is the only exact one.
  for (int d = 0; d < zev::kRuleItemCount; ++d)
    if (zev::kRuleItems[d].code) {
      EXPECT_EQ(zev::RuleItemIndex(zev::kRuleItems[d].code), d) << d;
    }
}

// Every kind of descriptor, written in table order, comes back unchanged.
TEST(RuleItems, EveryKindRoundTrips) {
  // Pack writes in table order, so each list must already be in that order to compare equal. The
  // value 0 under RuleCode(0x30, 0x80) must survive as well: it is a real value, unlike -1.
  const std::vector<RuleEntry> rows[] = {
      {{0x15000000, 0, 25000}, {0x16000000, 0, 5000}, {0x17000000, 0, 10000}, {0x11000000, 2, 0}},
      {{0x13000000, 3, 400}, {0x14000000, 0, -7}},                               // pairs
      {{RuleCode(0x12, 0x12), 0, 20000}, {RuleCode(0x30, 0x80), 0, 0}},           // clearances
      {{0x21000000, 0x12, 0}},                                                    // angle 2, mirror
      {{0x22030000, 0, 150000}, {0x15050000, 0, 20000}},                          // text height, width
      {{0x23000000, 0x10 | 0x5, 0}},                                              // mirror, 0 and 180 degrees
      {{0x23000000, 0x10, 0}},                                                    // mirror only
      {{0x31000000, 100, 200}, {0x33000000, 4, 0}, {0x36000000, 7, 9}},
      {{RuleCode(0xA3, 0xA5), 0, 30000}},                                         // terminals 3 and 5
      {{RuleCode(0xA2, 0x11), 0, 40000}, {RuleCode(0xA1, 0x12), 12, 50000}},
      {{0x34000000, 2, 15000}, {0x35000000, -1, 8000}, {RuleCode(0x51, 0x51), 0, 100000}},
  };
  for (const auto& items : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << items[0].code);
    EXPECT_TRUE(Same(RoundTrip(items), items));
  }
}

TEST(RuleItems, WhatLoadAndPackDrop) {
  struct Case {
    const char* what;
    std::vector<RuleEntry> in, out;
  };
  // Each case gives the entries loaded and the entries expected after Pack. An empty second list
  // means that the row comes back with no coded slot.
  const Case cases[] = {
      {"unknown code", {{0x7E000000, 1, 1}, {RuleCode(0x12, 0x12), 0, 5}}, {{RuleCode(0x12, 0x12), 0, 5}}},
      {"items come out in table order", {{RuleCode(0x51, 0x51), 0, 1}, {0x15000000, 0, 2}},
       {{0x15000000, 0, 2}, {RuleCode(0x51, 0x51), 0, 1}}},
      {"value at its default", {{RuleCode(0x12, 0x12), 0, -1}}, {}},
      {"a value item's flags word is written 0", {{RuleCode(0x12, 0x12), 9, 5}}, {{RuleCode(0x12, 0x12), 0, 5}}},
      {"a flags item's value word is written 0", {{0x11000000, 1, 99}}, {{0x11000000, 1, 0}}},
      {"angle bits without mirroring", {{0x23000000, 0x6, 0}}, {{0x23000000, 0x6, 0}}},
      {"test terminal at its defaults", {{RuleCode(0xA0, 0xA0), 0, -1}}, {}},
      {"the later of two equal codes", {{RuleCode(0x20, 0x20), 0, 1}, {RuleCode(0x20, 0x20), 0, 2}},
       {{RuleCode(0x20, 0x20), 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Same(RoundTrip(c.in), c.out));
  }
}

TEST(RuleItems, ValueTextsAndMillimetres) {
  EXPECT_EQ(zev::RuleValueText(-1), "-1");
  // The text is rounded to four decimals, so 28999 (0.28999 mm) reads as 0.2900.
  EXPECT_EQ(zev::RuleValueText(28999), "0.2900");
  EXPECT_EQ(zev::RuleValueText(0), "0.0000");
  // In binary, 0.29 * 100000 falls just below 29000, so dropping the fraction gives 28999.
  EXPECT_EQ(zev::RuleValueFromMm(0.29), 28999);  // truncated, as stored rules expect
  // Exactly -1 stays the mark -1 and is not scaled to -100000; other negative lengths are scaled,
  // as -0.5 shows.
  EXPECT_EQ(zev::RuleValueFromMm(-1.0), -1);
  EXPECT_EQ(zev::RuleValueFromMm(-0.5), -50000);
  EXPECT_EQ(zev::RuleValueFromMm(999), 99900000);
}

TEST(RuleItems, MatrixCopyResetAndSize) {
  RuleMatrix m(200);
  // A request for 200 rules is cut to the matrix's capacity.
  EXPECT_EQ(m.Rules(), zev::kRuleMatrixRules);
  m.SetCode(0x15000000, 3, 1234);
  EXPECT_FALSE(m.IsDefault(3));
  // Rule indexes start at 0 here and the source comes first: index 3 is copied onto 127, the last
  // of 128.
  m.CopyRule(3, 127);
  EXPECT_EQ(m.GetCode(0x15000000, 127), 1234);
  m.ResetRule(3);
  EXPECT_TRUE(m.IsDefault(3));
}

}  // namespace
