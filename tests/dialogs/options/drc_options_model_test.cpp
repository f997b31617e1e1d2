// The check options' model on a real design: what opening repairs, what the
// boxes switch, the value entries, the error-level buttons, clearing the
// errors, the level row editor's result, and the checks of "DRC実行", each
// tripped by a small fixture; the per-level list expanded and compacted.
// The core's headers first: their records have fields named as Qt's keywords.
#include "tests/dialogs/options/drc_options_fixture.h"

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/options/drc_options_model.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::DrcOptionsModel;

// Holds one model at a time over the context's copies. A test sets up the page, calls Open() and
// then works on the model, because later changes to the page do not reach a copy already taken. To
// open again on new page values it must first drop the model and close the parameter copy.
class DrcOptionsModelTest : public tolva::test::DrcDesignTest {
 protected:
  void TearDown() override {
    // The model works on the context's copies, so it goes before the base class takes the context
    // down. The hook outlives a test and is cleared here, or the next DLG_Drc would still run it.
    model_.reset();
    DLG_DrcSetTestHook(nullptr);
    DrcDesignTest::TearDown();
  }
  // The model over the context's copies, initialised (the page set up first).
  DrcOptionsModel& Open() {
    DRCParam* p = DDM_OpenDRCParam(ctx_);
    EXPECT_NE(p, nullptr);
    // The list is expanded first because the model's rows rely on one entry per level. Expanding
    // may replace the copy by a larger one, so the model takes it from the context and not from an
    // older pointer.
    zev::DrcExpandLevelList(ctx_, &p, static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx_)));
    model_ = std::make_unique<DrcOptionsModel>(ctx_, 0);
    model_->Init();
    // The reference is good until model_ is reset or Open() is called again.
    return *model_;
  }
  uint32_t Flags() { return model_->Param()->flags; }
  static std::string Msg(int n) { return zev::ZevLoadString(zev::kStrDrcMsgFirst + n); }

  std::unique_ptr<DrcOptionsModel> model_;
};

// The sub-checks that hang on the wiring check: without kDrcRoutingParts opening clears them,
// while a click on the box keeps them.
constexpr uint32_t kSubBits = kDrcCross | kDrcTBranch | kDrcOverlapCheck | kDrcNetRulesFirst | kDrcFloating | kDrcBroken;

TEST_F(DrcOptionsModelTest, WiringOffAtOpeningClearsTheSubChecksAndOffInTheDialogOnlyDisablesThem) {
  // Sets every sub-check without kDrcRoutingParts, a state that opening has to repair.
  Page()->flags = kSubBits | kDrcSilkResist;
  DrcOptionsModel& m = Open();
  EXPECT_EQ(Flags() & kSubBits, 0u);
  EXPECT_FALSE(m.Checked(zev::kDrcBrokenBox));
  EXPECT_FALSE(m.Enabled(zev::kDrcBrokenBox));
  EXPECT_FALSE(m.Enabled(zev::kDrcClearance));
  EXPECT_TRUE(Flags() & kDrcDrill);  // set at every opening
  EXPECT_EQ(m.Close(), 1);
  EXPECT_EQ(Flags() & kSubBits, 0u);

  model_.reset();
  Page()->flags = kDrcRoutingParts | kSubBits;
  // While the copy stays open DDM_OpenDRCParam hands out the same one, with the sub-checks already
  // cleared. Closing it makes the next Open() start from the page's flags set above.
  DDM_CloseDRCParam(ctx_, DDM_OpenDRCParam(ctx_));
  DrcOptionsModel& again = Open();
  EXPECT_TRUE(again.Enabled(zev::kDrcBrokenBox));
  // Unlike at opening, the bits survive here, so switching the box on again brings the user's
  // choice back.
  again.Click(zev::kDrcWiring, false);
  EXPECT_EQ(Flags() & kSubBits, kSubBits);
  EXPECT_TRUE(again.Checked(zev::kDrcBrokenBox));
  EXPECT_FALSE(again.Enabled(zev::kDrcBrokenBox));
  EXPECT_TRUE(again.Modified());
  again.Click(zev::kDrcWiring, true);
  EXPECT_TRUE(again.Enabled(zev::kDrcBrokenBox));
  EXPECT_FALSE(again.Enabled(zev::kDrcNetCompareBox));  // still no external pins
}

TEST_F(DrcOptionsModelTest, NetComparisonFollowsTheExternalPins) {
  const uint32_t netBits = kDrcNetCompare | kDrcNoUnroutedPins | kDrcDeleteRats | kDrcDefinedVias |
                           kDrcNoDefinedViaCorrection;
  // The fixture's design has no pin reference, so all five bits must be gone after opening
  // although the wiring check is on.
  Page()->flags = kDrcRoutingParts | netBits;
  DrcOptionsModel& m = Open();
  EXPECT_EQ(Flags() & netBits, 0u);
  EXPECT_FALSE(m.Enabled(zev::kDrcNetCompareBox));
  EXPECT_FALSE(m.Checked(zev::kDrcNetCompareBox));
  EXPECT_FALSE(m.Enabled(zev::kDrcNoUnrouted));

  // With a pin reference the bits stay; switching comparison off clears its followers.
  model_.reset();
  DDM_CloseDRCParam(ctx_, DDM_OpenDRCParam(ctx_));
  AddExternalPin();
  Page()->flags = kDrcRoutingParts | kDrcNetCompare | kDrcNoUnroutedPins | kDrcDeleteRats;
  DrcOptionsModel& with = Open();
  EXPECT_TRUE(with.Checked(zev::kDrcNetCompareBox));
  EXPECT_TRUE(with.Enabled(zev::kDrcNoUnrouted));
  EXPECT_TRUE(with.Enabled(zev::kDrcNetCombo));
  EXPECT_FALSE(with.Enabled(zev::kDrcDefViaBox));  // no defined vias in use
  // Differs from the wiring box: its sub-checks keep their bits when it goes off, whereas these
  // two are really cleared.
  with.Click(zev::kDrcNetCompareBox, false);
  EXPECT_EQ(Flags() & (kDrcNoUnroutedPins | kDrcDeleteRats), 0u);
  EXPECT_FALSE(with.Enabled(zev::kDrcNoUnrouted));
  EXPECT_FALSE(with.Enabled(zev::kDrcNetCombo));
}

TEST_F(DrcOptionsModelTest, BoxesEnableWhatDependsOnThem) {
  Page()->flags = kDrcRoutingParts;
  Page()->outputs[kDrcOutIndex].on = 0;
  DrcOptionsModel& m = Open();
  struct Case {
    int box;
    bool on;
    std::vector<int> enabled, disabled;
  };
  // The cases run in this order on one model, each box on and then off again. kDrcNetCombo stays
  // disabled in both common-level cases since the design has no external pins, and the index box
  // must not enable the browse button of the error file.
  const Case cases[] = {
      {zev::kDrcCommonBox, true, {}, {zev::kDrcRowsClear, zev::kDrcRowsSet, zev::kDrcRows, zev::kDrcNetCombo}},
      {zev::kDrcCommonBox, false, {zev::kDrcRowsClear, zev::kDrcRowsSet, zev::kDrcRows}, {zev::kDrcNetCombo}},
      {zev::kDrcSameNetFillBox, true, {zev::kDrcClearance}, {}},
      {zev::kDrcSameNetFillBox, false, {}, {zev::kDrcClearance}},
      {zev::kDrcIndexFile, true, {zev::kDrcIndexPath, zev::kDrcIndexBrowse}, {zev::kDrcErrorBrowse}},
      {zev::kDrcIndexFile, false, {}, {zev::kDrcIndexPath, zev::kDrcIndexBrowse}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box << (c.on ? " on" : " off"));
    m.Click(c.box, c.on);
    EXPECT_EQ(m.Checked(c.box), c.on);
    for (int id : c.enabled) EXPECT_TRUE(m.Enabled(id)) << id;
    for (int id : c.disabled) EXPECT_FALSE(m.Enabled(id)) << id;
  }
  // The last case switched the index file off, and that must have reached the parameter copy and
  // not just the display.
  EXPECT_EQ(m.Param()->outputs[kDrcOutIndex].on, 0);
}

TEST_F(DrcOptionsModelTest, NetListDigitsBelowFiftyBecomeFifty) {
  Page()->netListDigits = 20;
  DrcOptionsModel& m = Open();
  EXPECT_EQ(m.Text(zev::kDrcDigits), "50");
  EXPECT_EQ(m.Param()->netListDigits, 50);
  // A value repaired at opening does not count as a change by the user, so closing the dialog
  // would not ask about it.
  EXPECT_FALSE(m.Modified());
  struct Case {
    const char* typed;
    int32_t stored;
    size_t beeps;
  };
  // 30 is raised to 50 with one beep, while 1200 is stored as typed. 0 is the exception below
  // fifty: it is kept, without a beep.
  for (const Case& c : {Case{"30", 50, 1}, Case{"0", 0, 0}, Case{"1200", 1200, 0}}) {
    SCOPED_TRACE(c.typed);
    // The recorded beeps add up over the cases, so each case looks only at the difference.
    const size_t before = tolva::test::Beeps().size();
    quillet::ScriptAnswer({{c.typed}});
    EXPECT_TRUE(m.EnterDigits(nullptr));
    EXPECT_EQ(m.Param()->netListDigits, c.stored);
    EXPECT_EQ(tolva::test::Beeps().size() - before, c.beeps);
  }
}

TEST_F(DrcOptionsModelTest, ErrorLevelButtonsChangeOnlyWhatTheyMayChange) {
  // Levels 1 and 2 are switched on for the check and become the two rows. Level 3 is not checked
  // and is offered as the place for errors instead.
  SetLevel(1, 2, 1, 1, true);
  SetLevel(2, 2, 2, 1, true);
  SetLevel(3, 1, 0, 1, false);  // a figure level: offered as error level
  DrcOptionsModel& m = Open();
  ASSERT_EQ(m.Rows().size(), 2u);
  ASSERT_EQ(m.ErrorLevels().size(), 1u);
  EXPECT_EQ(m.ErrorLevels()[0].level, 3);
  // "▼" without a chosen level, "クリア" on rows without error level: nothing.
  m.SetRows({0, 1});
  m.ClearRows({0, 1});
  EXPECT_FALSE(m.Modified());
  EXPECT_EQ(m.RowTexts(0)[3], "");
  // Index 0 of the combo is the only offered level, 3. Setting row 1 must then write "3" there and
  // leave row 0 empty.
  m.SelectLevel(zev::kDrcCommonCombo, 0);
  m.SetRows({1});
  EXPECT_EQ(m.RowTexts(1)[3], "3");
  EXPECT_EQ(m.RowTexts(0)[3], "");
  EXPECT_TRUE(m.Modified());
}

TEST_F(DrcOptionsModelTest, ABrowsedPathIsTakenOnlyWhenItFitsItsSlot) {
  std::strcpy(Page()->outputs[kDrcOutIndex].path, "c:\\b\\old.idx");
  Page()->outputs[kDrcOutIndex].on = 1;
  DrcOptionsModel& m = Open();
  // 3 + 300 + 4 = 307 characters, more than the path's slot holds.
  const std::string tooLong = "c:\\" + std::string(300, 'a') + ".idx";
  // Three answers that must change nothing: a path too long, the path already set, and an empty
  // one. They are queued here and used up one for each Browse call.
  for (const std::string& answer : {tooLong, std::string("c:\\b\\old.idx"), std::string()})
    tolva::test::FileDialogScript::Answer(answer);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.Browse(nullptr, zev::kDrcIndexBrowse)) << i;
  EXPECT_STREQ(m.Param()->outputs[kDrcOutIndex].path, "c:\\b\\old.idx");
  EXPECT_FALSE(m.Modified());
  // The file dialog starts in the folder of the present path, cut off after the last backslash.
  EXPECT_EQ(tolva::test::FileDialogScript::Shown()[0].folder, "c:\\b\\");
  tolva::test::FileDialogScript::Answer("c:\\b\\new.idx");
  EXPECT_TRUE(m.Browse(nullptr, zev::kDrcIndexBrowse));
  EXPECT_STREQ(m.Param()->outputs[kDrcOutIndex].path, "c:\\b\\new.idx");
  EXPECT_TRUE(m.Modified());
}

TEST_F(DrcOptionsModelTest, ClearingTheErrorsAsksOnlyWhenThereAreSome) {
  // Every question would be answered Yes, so an empty list of shown boxes proves that nothing was
  // asked.
  MsgBoxScript::AllowAll(plat::IDYES);
  DrcOptionsModel& m = Open();
  m.ClearErrors();
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_FALSE(m.Modified());

  model_.reset();
  DDM_CloseDRCParam(ctx_, DDM_OpenDRCParam(ctx_));
  // Written after the old copy is closed and before Open(), so the new copy carries the 12 errors.
  Page()->errorCount = 12;
  DrcOptionsModel& some = Open();
  some.ClearErrors();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, zev::ZevMessageText(zev::kMsgClearDrcErrors));
  EXPECT_EQ(some.Param()->errorCount, 0);
  EXPECT_EQ(some.Text(zev::kDrcErrorCount), "0");
}

TEST_F(DrcOptionsModelTest, TheLevelRowEditorsResultAsksForARedrawAndTheLevelsAreWritten) {
  struct Case {
    int editorResult;
    int closed, cancelled;
  };
  // Result 0 leaves the codes at 1 and 2. Results 1 and 2 both add 10 for the redraw, even though
  // 2 is how the editor ends on Escape.
  for (const Case& c : {Case{0, 1, 2}, Case{1, 11, 12}, Case{2, 11, 12}}) {
    SCOPED_TRACE(c.editorResult);
    DrcOptionsModel& m = Open();
    // The level records follow directly behind the head of the copy, so head + 1 is the first
    // record, and rows[0] is level 1.
    auto* rows = reinterpret_cast<LevelRec*>(static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx_)) + 1);
    // Gives 7, 8 and 9 in turn, so a value left on the page by the case before cannot pass the
    // check below.
    rows[0].rule = 7 + c.editorResult;  // what the editor changed in the shared copy
    m.LevelEditorEnded(c.editorResult);
    // The levels are on the page as soon as the editor has ended, before the options themselves
    // are closed or cancelled.
    EXPECT_EQ(PageLevel(1)->rule, 7 + c.editorResult);
    EXPECT_TRUE(m.Cancel());  // nothing the options asked about changed
    // Redraw() gives 0 or 10, and the dialog's cancel code is 2 on top of it: 10 + 2 = 12.
    EXPECT_EQ(m.Redraw() + 2, c.cancelled);
    EXPECT_EQ(m.Close(), c.closed);
    model_.reset();
  }
}

TEST_F(DrcOptionsModelTest, TheClearanceReachesTheEnvironmentOnlyThroughCloseAndRun) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  // The limit is stored in units of 1/100000 of the displayed value: 10000 shows as "0.100", and
  // the "0.25" typed below becomes 25000.
  env->drcCheckLimit = 10000;
  Page()->flags = kDrcRoutingParts | kDrcSameNetFill;
  // A checked level with an error level, and the figure level it names, so that Run() at the end
  // passes its checks.
  SetLevel(1, 2, 1, 1, true);
  SetErrorLevel(1, 3);
  SetLevel(3, 1, 0, 1, false);
  DrcOptionsModel& m = Open();
  EXPECT_EQ(m.Text(zev::kDrcClearance), "0.100");
  EXPECT_TRUE(m.Enabled(zev::kDrcClearance));
  quillet::ScriptAnswer({{"0.25"}});
  EXPECT_TRUE(m.EnterClearance(nullptr));
  EXPECT_EQ(m.Text(zev::kDrcClearance), "0.250");
  // The typed value is held by the model for now. Refusing to discard the changes must not write
  // it either; only the run does.
  EXPECT_EQ(env->drcCheckLimit, 10000);
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDNO);
  EXPECT_FALSE(m.Cancel());
  EXPECT_EQ(env->drcCheckLimit, 10000);
  EXPECT_EQ(m.Run(nullptr), 3);
  EXPECT_EQ(env->drcCheckLimit, 25000);
}

// ---- "DRC実行" ------------------------------------------------------------------------

class DrcRunTest : public DrcOptionsModelTest {
 public:
  using DrcDesignTest::AddExternalPin;
  using DrcDesignTest::AddRuleItem;
  using DrcDesignTest::SetErrorLevel;
  using DrcDesignTest::SetLevel;
  // The set-up functions of the cases are not members of the fixture, so these and the using lines
  // above open its protected parts to them.
  RuleRec& Rule(int k) { return PageRule(k); }
  ViaTableHead* Vias() { return ViaPage(); }
  DDMContext* Ctx() { return ctx_; }
};

// One check's fixture: the flags, the levels, what is expected.
struct RunCase {
  const char* name;
  uint32_t flags;
  // Called after the flags are set and before Open(), so it writes to the page and not to a copy.
  std::function<void(DrcRunTest&)> setup;
  // Left empty in the cases that must pass without a message.
  std::string text;     // the message shown (exact)
  std::string caption;  // "" : the library's
  int answer = plat::IDOK;
};

std::string Fmt(int n, int a, int b = 0) {
  char buf[1024];
  // Messages that take one number are given b as well; snprintf ignores arguments the format does
  // not use.
  std::snprintf(buf, sizeof buf, zev::ZevLoadString(zev::kStrDrcMsgFirst + n), a, b);
  return buf;
}
std::string M(int n) { return zev::ZevLoadString(zev::kStrDrcMsgFirst + n); }

// A wiring level 1 on layer 1 with rule 1 and error level 3 (a figure level).
void Wiring(DrcRunTest& t) {
  t.SetLevel(1, 2, 1, 1, true);
  t.SetErrorLevel(1, 3);
  t.SetLevel(3, 1, 0, 1, false);
}

TEST_F(DrcRunTest, EachCheckStopsTheRunWithItsMessage) {
  const uint32_t W = kDrcRoutingParts, S = kDrcSilkResist, A = kDrcProhibited;
  // Each case has to satisfy the checks that come before its own, which is why many contain
  // settings that seem unrelated. The loop below expects exactly one message, so a case that trips
  // an earlier check fails on the text.
  const RunCase cases[] = {
      {"solid conduction alone is no selection", kDrcSolidConduction, Wiring, M(0), ""},
      {"resist without silk", S,
       [](DrcRunTest& t) {
         Wiring(t);
         t.SetLevel(2, 3, 1, 1, true);
         t.SetErrorLevel(2, 3);
       },
       M(1), ""},
      {"silk without resist", S,
       [](DrcRunTest& t) {
         Wiring(t);
         t.SetLevel(2, 5, 1, 1, true);
         t.SetErrorLevel(2, 3);
       },
       M(2), ""},
      {"two rules on one wiring layer", W,
       [](DrcRunTest& t) {
         Wiring(t);
         // Level 1 uses rule 1 and level 2 uses rule 2, both on layer 1. The message names the
         // layer, hence Fmt(4, 1).
         t.SetLevel(2, 2, 1, 2, true);
         t.SetErrorLevel(2, 3);
       },
       Fmt(4, 1), M(3)},
      {"two rules on one silk layer", S,
       [](DrcRunTest& t) {
         Wiring(t);
         t.SetLevel(2, 5, 2, 1, true);
         t.SetLevel(4, 3, 2, 3, true);
       },
       Fmt(5, 2), M(3)},
      {"an area level with an ordinary rule", A,
       [](DrcRunTest& t) {
         Wiring(t);
         // Rule 1 has kind 1, an ordinary rule, while an area level needs one like rule 2. The
         // message names level 2.
         t.SetLevel(2, 8, 1, 1, true);
       },
       Fmt(6, 2), ""},
      {"an area level with nothing set, answered Yes", A,
       [](DrcRunTest& t) {
         Wiring(t);
         // Rule 2 is of the right kind but has no items yet. This message is a question: Yes stops
         // the run, while No lets it go on, as the passing cases show.
         t.SetLevel(2, 8, 1, 2, true);
       },
       Fmt(7, 2), "", plat::IDYES},
      {"a parts level without layer", A,
       [](DrcRunTest& t) {
         Wiring(t);
         t.SetLevel(2, 8, 1, 2, true);
         // The item keeps the question about an empty rule away, so the run gets as far as the
         // parts level 4 on layer 0.
         t.AddRuleItem(2, 0x61, 0x90, 500000);
         t.SetLevel(4, 10, 0, 2, true);
       },
       Fmt(8, 4), ""},
      {"neither a parts nor a wiring level", A,
       [](DrcRunTest& t) {
         t.SetLevel(2, 8, 5, 2, true);
         t.AddRuleItem(2, 0x61, 0x90, 500000);
         t.AddRuleItem(2, 0x20, 0x80, 20000);
       },
       M(9), ""},
      {"no parts level", A,
       [](DrcRunTest& t) {
         Wiring(t);
         // Same rule item as in the case before last, but now there is a wiring level, so only the
         // parts level is missing.
         t.SetLevel(2, 8, 1, 2, true);
         t.AddRuleItem(2, 0x61, 0x90, 500000);
       },
       M(10), ""},
      {"no wiring level for the keep-out", A,
       [](DrcRunTest& t) {
         Wiring(t);
         // The area lies on layer 4 and the only wiring level on layer 1, so the keep-out finds no
         // wiring to act on.
         t.SetLevel(2, 8, 4, 2, true);
         t.AddRuleItem(2, 0x12, 0x80, 20000);
       },
       Fmt(11, 2), ""},
      {"a parts level without area level", A,
       [](DrcRunTest& t) { t.SetLevel(2, 10, 1, 2, true); }, M(12), ""},
      {"a wiring level with a keep-out rule", A,
       [](DrcRunTest& t) {
         t.SetLevel(1, 2, 1, 2, true);
         t.SetLevel(2, 8, 1, 2, true);
         t.AddRuleItem(2, 0x12, 0x80, 20000);
       },
       Fmt(13, 1), ""},
      {"no area level at all", A, Wiring, M(14), ""},
      {"a checked wiring level with a keep-out rule", W, [](DrcRunTest& t) { t.SetLevel(1, 2, 1, 2, true); },
       Fmt(13, 1), ""},
      {"a checked level without error level", W, [](DrcRunTest& t) { t.SetLevel(1, 2, 1, 1, true); },
       zev::ZevMessageText(zev::kMsgNotGiven, M(15)), ""},
      {"the common level without choice", W | kDrcCommonLevel, [](DrcRunTest& t) { t.SetLevel(1, 2, 1, 1, true); },
       zev::ZevMessageText(zev::kMsgNotGiven, M(15)), ""},
      {"rule number 0", W,
       [](DrcRunTest& t) {
         Wiring(t);
         // Overrides what Wiring set for level 1; the error level given there stays valid, so only
         // the rule number is at fault.
         t.SetLevel(1, 2, 1, 0, true);
       },
       zev::ZevMessageText(zev::kMsgNotGiven, M(16)), ""},
      {"a rule number past the table", W,
       [](DrcRunTest& t) {
         Wiring(t);
         t.SetLevel(1, 2, 1, 999, true);
       },
       zev::ZevMessageText(zev::kMsgNotGiven, M(16)), ""},
      {"net comparison without its level", W | kDrcNetCompare,
       [](DrcRunTest& t) {
         Wiring(t);
         // Without the pin opening would clear kDrcNetCompare, and the check for its level would
         // never be reached.
         t.AddExternalPin();
       },
       M(17), ""},
      {"hatching without its level", W | kDrcHatching, Wiring, M(18), ""},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes down the design of the case before and builds a new one. The framework's own SetUp and
    // TearDown stand around the loop, so the calls stay paired.
    TearDown();
    SetUp();
    Page()->flags = c.flags;
    c.setup(*this);
    DrcOptionsModel& m = Open();
    // Forgets what opening may have shown, so that only the messages of the run are counted.
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(c.answer);
    // 0 keeps the dialog open; a run that may start returns 3.
    EXPECT_EQ(m.Run(nullptr), 0);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.text);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, c.caption.empty() ? std::string(zev::kZevCaption) : c.caption);
  }
}

TEST_F(DrcRunTest, TheChecksPassForSoundSettings) {
  const RunCase cases[] = {
      {"wiring", kDrcRoutingParts, Wiring, "", ""},
      {"common level chosen", kDrcRoutingParts | kDrcCommonLevel,
       [](DrcRunTest& t) {
         t.SetLevel(1, 2, 1, 1, true);
         t.SetLevel(3, 1, 0, 1, false);
         // With the common level in use level 1 needs no error level of its own. Level 3 must
         // still be there as a figure level.
         DDM_Open_DRCParam(t.Ctx())->commonErrorLevel = 3;
       },
       "", ""},
      {"keep-out area over its wiring and parts levels", kDrcProhibited,
       [](DrcRunTest& t) {
         Wiring(t);
         // An area level on layer 0 passes here with wiring and parts on layer 1, where layer 4 in
         // the failing case did not.
         t.SetLevel(2, 8, 0, 2, true);
         t.AddRuleItem(2, 0x61, 0x90, 500000);
         t.AddRuleItem(2, 0x30, 0x80, 20000);
         t.SetLevel(4, 10, 1, 2, true);
         t.SetErrorLevel(4, 3);
       },
       "", ""},
      {"an area level with nothing set, answered No", kDrcProhibited,
       [](DrcRunTest& t) {
         t.SetLevel(2, 8, 1, 2, true);
         t.SetLevel(3, 1, 0, 1, false);
       },
       Fmt(7, 2), "", plat::IDNO},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Page()->flags = c.flags;
    c.setup(*this);
    DrcOptionsModel& m = Open();
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(c.answer);
    EXPECT_EQ(m.Run(nullptr), 3);
    if (c.text.empty()) {
      EXPECT_TRUE(MsgBoxScript::Shown().empty());
    } else {
      ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
      EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.text);
    }
  }
}

TEST_F(DrcRunTest, AConvertedViaWithoutLandsAsksAndCancelStays) {
  // Needed first: without external pins opening would clear the comparison and with it the defined
  // vias.
  AddExternalPin();
  Page()->flags = kDrcRoutingParts | kDrcNetCompare | kDrcDefinedVias | kDrcCommonLevel;
  SetLevel(1, 2, 1, 1, true);
  SetLevel(3, 1, 0, 1, false);
  Page()->commonErrorLevel = 3;
  QNViaTblRec* via = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx_), 1);
  ASSERT_NE(via, nullptr);
  via->convTarget = 5;  // defined via 5 has no lands
  DrcOptionsModel& m = Open();
  // Makes sure of the premise: opening keeps this bit only while defined vias are in use, which
  // the conversion set above provides.
  ASSERT_TRUE(m.Param()->flags & kDrcDefinedVias);
  // Cancel comes first because it leaves the model as it was, so the same model can run again with
  // OK. The text is the same both times: defined via 5, converted from via 1.
  for (int answer : {plat::IDCANCEL, plat::IDOK}) {
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(answer);
    EXPECT_EQ(m.Run(nullptr), answer == plat::IDOK ? 3 : 0);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].text, Fmt(19, 5, 1));
  }
}

// ---- The per-level list --------------------------------------------------------------

TEST_F(DrcOptionsModelTest, TheListIsExpandedPerLevelAndCompactedToTheCheckedLevels) {
  const int n = PageLevelCount();
  ASSERT_GE(n, 4);
  SetLevel(2, 2, 1, 1, true);
  SetLevel(4, 2, 2, 1, true);
  SetErrorLevel(4, 9);
  // The list now has two entries, for levels 4 and 7, and level 2 has none although it is checked.
  SetErrorLevel(7, 8);  // a level no longer checked
  DRCParam* p = DDM_OpenDRCParam(ctx_);
  auto* levels = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx_));
  ASSERT_TRUE(zev::DrcExpandLevelList(ctx_, &p, levels));
  ASSERT_EQ(p->entryCount, n);
  // After expanding, entry i belongs to level i + 1: level 4's error level 9 moves to index 3 and
  // level 7's 8 to index 6. Levels without an entry get 0.
  for (int i = 0; i < n; ++i) EXPECT_EQ(p->entries[i].level, i + 1);
  EXPECT_EQ(p->entries[3].errorLevel, 9);
  EXPECT_EQ(p->entries[6].errorLevel, 8);
  EXPECT_EQ(p->entries[1].errorLevel, 0);
  // Keeps the levels whose check switch is on: 2 and 4 remain, in order, and level 7 is dropped
  // together with its 8. Level 2 stays even without an error level.
  zev::DrcCompactLevelList(p, levels);
  ASSERT_EQ(p->entryCount, 2);
  EXPECT_EQ(p->entries[0].level, 2);
  EXPECT_EQ(p->entries[0].errorLevel, 0);
  EXPECT_EQ(p->entries[1].level, 4);
  EXPECT_EQ(p->entries[1].errorLevel, 9);
}

TEST_F(DrcOptionsModelTest, ALevelCountAboveTheCapacityGrowsTheCopyFirst) {
  const int n = PageLevelCount();
  // A copy with room for two entries, as a page made for fewer levels gives.
  DRCParam* p = DDM_OpenDRCParam(ctx_);
  // Taken from the same heap as the library's copies, since the context will own it and MemSize is
  // asked about it below.
  auto* small = static_cast<DRCParam*>(MemAlloc(nullptr, DrcParamBytes(2), "test"));
  std::memcpy(small, p, DrcParamBytes(2));
  small->capacity = 2;
  small->entryCount = 1;
  small->entries[0] = {2, 6};
  DDM_CloseDRCParam(ctx_, p);
  // Puts the small copy into the context's slot, where DDM_OpenDRCParam finds it as if it had been
  // opened normally.
  ctx_->copies[kDdmCopyDRCParam] = small;
  // Expanding may move the copy, so from here on only q is used and small must be taken as no
  // longer valid.
  DRCParam* q = small;
  ASSERT_TRUE(zev::DrcExpandLevelList(ctx_, &q, static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx_))));
  EXPECT_EQ(q->capacity, n);
  EXPECT_EQ(q->entryCount, n);
  EXPECT_GE(MemSize(q), DrcParamBytes(n));
  EXPECT_EQ(DDM_OpenDRCParam(ctx_), q);  // the context keeps the grown copy
  EXPECT_EQ(q->entries[1].level, 2);
  // The entry stood at index 0 in the small copy; its error level 6 must follow level 2 to index
  // 1.
  EXPECT_EQ(q->entries[1].errorLevel, 6);
  EXPECT_EQ(q->entries[n - 1].level, n);
}

// ---- The export -------------------------------------------------------------------------

TEST_F(DrcOptionsModelTest, TheExportRefusesANullContextAndTurnsAnExceptionIntoZero) {
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgNotGiven, "DRCパラメータ"));
  EXPECT_EQ(DLG_Drc(nullptr), 0);
  // A null context is refused before the dialog is announced, so there is no notice to match with
  // an end.
  EXPECT_TRUE(TZMC_TestTakeDialogNotices().empty());

  SetLevel(2, 2, 1, 1, true);
  SetErrorLevel(2, 4);
  // The hook takes the place of the dialog, so the exception comes from inside the announced run
  // with the list expanded.
  DLG_DrcSetTestHook([](DDMContext*) -> int { throw std::runtime_error("inside"); });
  EXPECT_EQ(DLG_Drc(ctx_), 0);
  // The run was announced and its end too; the list is compact again.
  const auto notices = TZMC_TestTakeDialogNotices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].dialogId, 158);
  EXPECT_EQ(notices[1].entering, 0);
  // Only level 2 is checked, so one entry is left: the list was compacted although the run ended
  // by an exception.
  EXPECT_EQ(DDM_OpenDRCParam(ctx_)->entryCount, 1);
  EXPECT_EQ(DDM_OpenDRCParam(ctx_)->entries[0].errorLevel, 4);

  // Outside the run the list has one entry, so a count above 1 proves that it was expanded. The 13
  // coming back also shows that the export passes the result on unchanged.
  DLG_DrcSetTestHook([](DDMContext* c) {
    // Inside the run the list holds every level.
    return DDM_OpenDRCParam(c)->entryCount > 1 ? 13 : 0;
  });
  EXPECT_EQ(DLG_Drc(ctx_), 13);
}

}  // namespace
