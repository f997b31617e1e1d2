// The rule table editor's model on a real design: what the dialog shows, what
// entries, "オール", copy, clear, the mode switch, Cancel and OK do to the
// design's rule table, with the keyboard boxes and message boxes scripted.
#include "dialogs/options/rule_table_model.h"

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/rule_table.h"
#include "core/tables/system_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using zev::RuleCode;
using zev::RuleTableModel;

constexpr int32_t kViaVia = RuleCode(0x12, 0x12);
constexpr int32_t kViaHole = RuleCode(0x12, 0x13);
constexpr int32_t kViaKeepOut = RuleCode(0x12, 0x80);
constexpr int32_t kPinPin = RuleCode(0x11, 0x11);

class RuleModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuilletInitialize(nullptr, &param_, nullptr);
    store_ = WPS_OpenInMemory(32 * 1048576);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    ASSERT_EQ(SYS_ModuleInit(ctx_, 0), 1);
    ASSERT_EQ(TRL_ModuleInit(ctx_, 0), 1);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      log_.push_back(c.text);
      return answer_;
    });
    plat::SetBeepHook([this](unsigned) { log_.push_back("beep"); });
  }
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    tolva::test::RestoreScriptedHooks();
    DDM_Close(ctx_);
    WPS_Close(store_);
  }
  // Row k (1-based) of the design's rule page.
  RuleRec& PageRule(int k) {
    return reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx_)) + kRuleRowsOffset)[k];
  }
  void SetItems(int k, int16_t mode, const std::vector<RuleEntry>& items) {
    RuleRec& r = PageRule(k);
    r.kind = mode;
    std::memset(r.entries, 0, sizeof r.entries);
    for (size_t i = 0; i < items.size(); ++i) r.entries[i] = items[i];
  }
  std::vector<RuleEntry> Items(int k) {
    std::vector<RuleEntry> out;
    for (const RuleEntry& e : PageRule(k).entries)
      if (e.code) out.push_back(e);
    return out;
  }
  std::vector<int32_t> Codes(int k) {
    std::vector<int32_t> out;
    for (const RuleEntry& e : Items(k)) out.push_back(e.code);
    return out;
  }
  static std::string Text(int id) { return zev::ZevMessageText(id); }

  QuilletParam param_{};
  WPSHandle store_ = nullptr;
  DDMContext* ctx_ = nullptr;
  std::vector<std::string> log_;
  int answer_ = plat::IDYES;
};

// Unknown codes vanish on OK; every listed code survives unchanged, and the
// values the rule's mode does not use are dropped once the rule was shown.
TEST_F(RuleModelTest, OkKeepsListedItemsAndDropsUnknownAndUnusedOnes) {
  const std::vector<RuleEntry> kept = {{0x15000000, 0, 20000}, {0x13000000, 1, 2}, {kViaVia, 0, 30000},
                                       {0x21000000, 0x11, 0},  {kPinPin, 0, 5000}, {0x33000000, 3, 0},
                                       {RuleCode(0xA2, 0x12), 4, 700}};
  std::vector<RuleEntry> rule1 = kept;
  rule1.insert(rule1.begin() + 2, {0x7E000000, 9, 9});                    // unknown
  rule1.push_back({kViaKeepOut, 0, 100});                                 // keep-out in mode 1
  rule1.push_back({zev::kRuleCodePartHeight, 0, 500000});                 // part height in mode 1
  SetItems(1, 1, rule1);
  SetItems(2, 1, {{kViaKeepOut, 0, 100}});                                // never shown: kept
  SetItems(3, 0, {{kViaVia, 0, 1}, {kPinPin, 0, 2}, {kViaKeepOut, 0, 3}});  // shown in mode 0
  RuleTableModel m(ctx_, 0);
  ASSERT_TRUE(m.HasTable());
  m.Init();
  m.SelectRule(3);
  EXPECT_FALSE(m.Modified());
  m.Ok();
  const std::vector<int32_t> want1 = {0x15000000, 0x13000000, kViaVia, 0x21000000, kPinPin, 0x33000000,
                                      RuleCode(0xA2, 0x12)};
  EXPECT_EQ(Codes(1), want1);
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(Items(1)[i].second, kept[i].second) << i;
    EXPECT_EQ(Items(1)[i].value, kept[i].value) << i;
  }
  EXPECT_EQ(Codes(2), std::vector<int32_t>{kViaKeepOut});
  EXPECT_EQ(Codes(3), std::vector<int32_t>{kViaKeepOut});
  EXPECT_TRUE(log_.empty());
}

TEST_F(RuleModelTest, CellsShowTheRuleAndFollowTheMode) {
  SetItems(1, 1, {{kViaVia, 0, 28999}, {0x11000000, 2, 0}});
  SetItems(2, 0, {{zev::kRuleCodePartHeight, 0, 150000}});
  RuleTableModel m(ctx_, 0);
  m.Init();
  EXPECT_EQ(m.Rules(), 10);
  EXPECT_EQ(m.CellText(0, 1385), "0.2900");
  EXPECT_EQ(m.CellText(0, 1389), "-1");
  EXPECT_EQ(m.CellText(0, 1396), "");  // disabled in the template: shows nothing
  EXPECT_EQ(m.CellText(2, 1300), "-1");  // ids repeat across pages
  EXPECT_EQ(m.DirectionButton(), zev::kRuleDirY);
  EXPECT_TRUE(m.CellEnabled(0, 1385));
  EXPECT_FALSE(m.CellEnabled(0, 1393));
  EXPECT_FALSE(m.CellEnabled(0, 1386));
  EXPECT_TRUE(m.CellEnabled(1, 1406));
  EXPECT_FALSE(m.KeepOutHeaderEnabled());
  EXPECT_FALSE(m.PartHeightEnabled());
  m.SelectRule(2);
  EXPECT_EQ(m.ValueText(zev::kRuleCodePartHeight), "1.5000");
  EXPECT_FALSE(m.CellEnabled(0, 1385));
  EXPECT_TRUE(m.CellEnabled(0, 1393));
  EXPECT_FALSE(m.CellEnabled(2, 1300));
  EXPECT_TRUE(m.KeepOutHeaderEnabled());
  EXPECT_TRUE(m.PartHeightEnabled());
  EXPECT_EQ(m.Entry(2), "2 ");
}

// Typed millimetres are truncated toward zero; the warnings come before the
// value is stored and never refuse it.
TEST_F(RuleModelTest, ValueEntryWarningsAndTruncation) {
  RuleTableModel m(ctx_, 0);
  m.Init();
  quillet::ScriptAnswer({{"-1"}});
  ASSERT_TRUE(m.EnterCell(nullptr, 0, 1385));
  EXPECT_EQ(log_, (std::vector<std::string>{"beep", Text(2113)}));
  EXPECT_EQ(m.CellText(0, 1385), "-1");
  EXPECT_FALSE(m.Modified());  // -1 was already there
  log_.clear();
  quillet::ScriptAnswer({{"0.1"}});
  ASSERT_TRUE(m.EnterCell(nullptr, 0, 1374));  // VIA-ホール while VIA-VIA shows -1
  EXPECT_EQ(log_, (std::vector<std::string>{"beep", Text(2114)}));
  EXPECT_EQ(m.Matrix().GetCode(kViaHole, 0), 10000);
  EXPECT_TRUE(m.Modified());
  log_.clear();
  quillet::ScriptAnswer({{"0.29"}});
  ASSERT_TRUE(m.EnterCell(nullptr, 0, 1385));
  EXPECT_EQ(m.Matrix().GetCode(kViaVia, 0), 28999);
  EXPECT_EQ(m.CellText(0, 1385), "0.2900");
  quillet::ScriptAnswer({{"0.3"}});
  ASSERT_TRUE(m.EnterCell(nullptr, 0, 1374));  // VIA-ピン still -1
  EXPECT_EQ(log_, (std::vector<std::string>{"beep", Text(2114)}));
  log_.clear();
  // Page 151's hole cell depends on page 150's cells too; page 152's ids are its own.
  quillet::ScriptAnswer({{"0.2"}});
  ASSERT_TRUE(m.EnterCell(nullptr, 1, 1409));
  EXPECT_EQ(log_, (std::vector<std::string>{"beep", Text(2114)}));
  log_.clear();
  quillet::ScriptAnswer({{"0.2"}});
  ASSERT_TRUE(m.EnterCell(nullptr, 2, 1300));  // ｼﾙｸ文字-ｼﾙｸ文字, not a hole cell
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(m.CellText(2, 1300), "0.2000");
  // Routing values and the part height: no warnings; an escaped box changes nothing.
  quillet::ScriptAnswer({{"0.15"}});
  ASSERT_TRUE(m.EnterRouting(nullptr, zev::kRuleWidth));
  EXPECT_EQ(m.ValueText(0x15000000), "0.1500");
  quillet::ScriptAnswer({{}});
  EXPECT_FALSE(m.EnterRouting(nullptr, zev::kRuleWireGrid));
  EXPECT_EQ(m.ValueText(0x16000000), "-1");
  EXPECT_TRUE(log_.empty());
}

TEST_F(RuleModelTest, AllButton) {
  RuleTableModel m(ctx_, 0);
  m.Init();
  m.ApplyAll(0);  // empty field: nothing
  EXPECT_FALSE(m.Modified());
  quillet::ScriptAnswer({{"0.5"}});
  ASSERT_TRUE(m.EnterAll(nullptr, 0));
  EXPECT_EQ(m.AllText(0), "0.5000");
  EXPECT_FALSE(m.Modified());  // only shown in the field
  m.ApplyAll(0);
  EXPECT_EQ(m.AllText(0), "");
  EXPECT_EQ(m.CellText(0, 1385), "0.5000");
  EXPECT_EQ(m.CellText(0, 1392), "0.5000");
  EXPECT_EQ(m.CellText(0, 1393), "-1");  // mode 1: the keep-out column back to -1
  EXPECT_EQ(m.CellText(1, 1406), "-1");  // other pages untouched
  EXPECT_TRUE(log_.empty());            // no warnings from "オール"
  quillet::ScriptAnswer({{"-1"}});
  ASSERT_TRUE(m.EnterAll(nullptr, 0));
  m.ApplyAll(0);
  for (const zev::RuleCell& c : zev::kRuleCells)
    if (c.page == 0 && zev::IsItemCell(c)) {
      EXPECT_EQ(m.CellText(0, c.id), "-1") << c.id;
    }
}

// Switching the mode asks, is not a change for Cancel, and stays in the
// context's copy although the design's table is not written.
TEST_F(RuleModelTest, ModeSwitchThenCancel) {
  SetItems(1, 1, {{kViaVia, 0, 100}});
  RuleTableModel m(ctx_, 0);
  m.Init();
  answer_ = plat::IDNO;
  EXPECT_FALSE(m.SwitchMode(0));
  EXPECT_EQ(m.Mode(), 1);
  EXPECT_EQ(log_, std::vector<std::string>{Text(2120)});
  EXPECT_FALSE(m.SwitchMode(1));  // the mode it has: nothing asked
  EXPECT_EQ(log_.size(), 1u);
  answer_ = plat::IDYES;
  EXPECT_TRUE(m.SwitchMode(0));
  EXPECT_EQ(m.Mode(), 0);
  EXPECT_EQ(m.CellText(0, 1385), "-1");
  EXPECT_FALSE(m.Modified());
  log_.clear();
  EXPECT_TRUE(m.Cancel());
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(PageRule(1).kind, 1);
  EXPECT_EQ(Codes(1), std::vector<int32_t>{kViaVia});
  RuleTableModel again(ctx_, 0);  // a second run on the same context
  again.Init();
  EXPECT_EQ(again.Mode(), 0);
  EXPECT_TRUE(again.SwitchMode(1));
  EXPECT_EQ(log_, std::vector<std::string>{Text(2121)});
}

TEST_F(RuleModelTest, CancelAfterAChangeAsks) {
  RuleTableModel m(ctx_, 0);
  m.Init();
  m.SetDirection(0);  // already free: no change
  EXPECT_TRUE(m.Cancel());
  m.SetDirection(1);
  answer_ = plat::IDNO;
  EXPECT_FALSE(m.Cancel());
  EXPECT_EQ(log_, std::vector<std::string>{Text(2002)});
  EXPECT_EQ(m.DirectionButton(), zev::kRuleDirX);  // No keeps the change
  answer_ = plat::IDYES;
  EXPECT_TRUE(m.Cancel());
  EXPECT_TRUE(Items(1).empty());
}

TEST_F(RuleModelTest, ClearAndCopy) {
  RuleTableModel m(ctx_, 0);
  m.Init();
  m.Clear();  // empty name, mode 1, defaults: nothing changes
  EXPECT_EQ(log_, std::vector<std::string>{Text(2003)});
  EXPECT_FALSE(m.Modified());
  // A named rule 2 with values, copied onto rule 4.
  m.SelectRule(2);
  m.StoreName("電源");
  m.StoreCell(0, 1385, 20000);
  m.SwitchMode(0);
  EXPECT_EQ(m.Entry(2), "2 電源");
  m.SelectRule(4);
  m.SetCopySource(3);  // itself: copy stays disabled
  EXPECT_FALSE(m.CopyEnabled());
  m.SetCopySource(1);
  ASSERT_TRUE(m.CopyEnabled());
  m.Copy();
  EXPECT_EQ(m.Entry(4), "4 電源");
  EXPECT_EQ(m.Mode(), 0);
  EXPECT_EQ(m.Matrix().GetCode(kViaVia, 3), -1);  // mode 0 drops it on showing
  // Clear answered No keeps the rule; Yes empties it.
  answer_ = plat::IDNO;
  m.Clear();
  EXPECT_EQ(m.Entry(4), "4 電源");
  answer_ = plat::IDYES;
  m.Clear();
  EXPECT_EQ(m.Entry(4), "4 ");
  EXPECT_EQ(m.Mode(), 1);
  m.Ok();
  EXPECT_STREQ(PageRule(4).name, "");
  EXPECT_EQ(PageRule(2).kind, 0);
  EXPECT_EQ(std::string(PageRule(2).name), plat::ToSjis("電源"));
}

TEST_F(RuleModelTest, NameEntryThroughTheKeyboardBox) {
  RuleTableModel m(ctx_, 0);
  m.Init();
  quillet::ScriptAnswer({{"GND"}});
  ASSERT_TRUE(m.EnterName(nullptr));
  EXPECT_EQ(m.Name(), "GND");
  EXPECT_TRUE(m.Modified());
  m.StoreName(std::string(16, 'A'));  // longer than the row holds: refused
  EXPECT_EQ(m.Name(), "GND");
}

// A copy of more rows than the matrix holds: the dialog offers 128 of them
// and leaves the others as they are.
TEST_F(RuleModelTest, MoreThan128RulesStopAt128) {
  const int rows = 130;
  auto* copy = static_cast<char*>(MemAlloc(nullptr, kRuleCopyHeadBytes + size_t(rows + 1) * kRuleRowBytes, nullptr));
  ASSERT_NE(copy, nullptr);
  *reinterpret_cast<RuleCopyHead*>(copy) = {rows, 1000};  // a table maximum past the rows
  auto* r = reinterpret_cast<RuleRec*>(copy + kRuleCopyHeadBytes);
  for (int k = 0; k < rows; ++k) {
    r[k].number = k + 1;
    r[k].kind = 1;
    r[k].entries[0] = {0x7E000000, 0, 1};  // unknown: dropped wherever OK rebuilds the row
  }
  DDM_CloseRuleTable(ctx_, ctx_->copies[kDdmCopyRule]);
  ctx_->copies[kDdmCopyRule] = copy;
  RuleTableModel m(ctx_, 0);
  m.Init(500);
  EXPECT_EQ(m.Rules(), 128);
  EXPECT_EQ(m.Current(), 128);
  m.SelectRule(129);
  EXPECT_EQ(m.Current(), 128);
  m.Ok();
  EXPECT_EQ(r[127].entries[0].code, 0);
  EXPECT_EQ(r[128].entries[0].code, 0x7E000000);
}

}  // namespace
