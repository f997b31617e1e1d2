// The assign edit's rules: the split of names, the prefix list of each mode,
// the new name of a part, the cell edits, the mark and its removal, the
// name-specified update with its log, and the count-up list.
#include "editor/nets/assign_edit_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "keyin/quillet_test_hook.h"
#include "platform/clock.h"
#include "tests/editor/nets/assign_edit_fixture.h"

namespace {

using tolva::test::MsgBoxScript;
using S = std::string;

// Keeps one settings record that the helpers fill and read and the tests hand to the edit's
// functions. Setting a mode rebuilds the prefix lines from the parts placed so far, so a test
// places its parts first, then sets the mode, and only then switches lines on or types into them.
struct AssignEdit : assign_test::WithParts<tolva::test::SelEngineFixture> {
  AssignEditSettings s;
  void SetUp() override {
    WithParts::SetUp();
    MsgBoxScript::Clear();
    // The edit takes the log's name in Windows form, while the tests read the same file back
    // through the native path TempDir() + "edit.ACL".
    s.logName = plat::WindowsPath(tolva::test::TempDir()) + "edit.ACL";
  }
  // The answer script and the clock outlive a single test, so both are put back here even for
  // tests that never touched them. Otherwise a leftover answer or the fixed time would reach the
  // next test.
  void TearDown() override {
    quillet::ClearScript();
    plat::ReleaseClock();
    WithParts::TearDown();
  }
  void Mode(int mode) { AssignEdit_SetMode(&s, ctx, mode); }
  // Renders each line as prefix|new prefix|number|state, for example "R|RES||ON", so that a whole
  // list compares in one step. Only the prefix is turned from Shift-JIS into UTF-8; the other two
  // fields are compared as stored.
  std::vector<S> Lines() {
    std::vector<S> out;
    for (const AssignPrefixEntry& e : s.prefixes)
      out.push_back(plat::FromSjis(e.prefix) + "|" + e.newPrefix + "|" + e.number + "|" + (e.on ? "ON" : "OFF"));
    return out;
  }
  void On(int line, bool on = true) { s.prefixes[size_t(line)].on = on; }
  // A refusal comes out as the word "refused", which keeps it apart from a name that is accepted
  // but stays as it was.
  S New(const char* old) {
    S out;
    return AssignEditNewName(s, old, &out) ? out : "refused";
  }
  std::vector<S> Texts() {
    std::vector<S> out;
    for (const auto& b : MsgBoxScript::Shown()) out.push_back(b.text);
    return out;
  }
};

TEST(AssignNames, PrefixAndNumberPart) {
  // The number part joins all digits behind the prefix: R12A3 gives 123 and the A is dropped. A
  // name that starts with digits is not split there: 12 is all prefix, and in 12# only the mark
  // becomes the number part, with or without a trailing blank.
  struct Case {
    const char* name;
    const char* prefix;
    const char* number;
  } cases[] = {
      {"R12", "R", "12"}, {"R12A3", "R", "123"}, {"IC 3", "IC ", "3"}, {"R", "R", ""},
      {"12#", "12", "#"}, {"12# ", "12", "#"}, {"12", "12", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssignPrefixOf(c.name, "#"), c.prefix) << c.name;
    EXPECT_EQ(AssignNumberPart(c.name, "#"), c.number) << c.name;
  }
}

TEST(AssignNames, TheListColumnsFollowTheCharacterWidths) {
  // With 8 pixels a character the columns end at 120, 240, 312 and 352. The end itself still
  // belongs to the column on its left, so 120 is column 0 and 121 is column 1; 353 lies behind the
  // last column and gives -1.
  const std::pair<int, int> cases[] = {{0, 0}, {15 * 8, 0}, {15 * 8 + 1, 1}, {30 * 8 + 1, 2},
                                       {39 * 8 + 1, 3}, {44 * 8, 3}, {44 * 8 + 1, -1}};
  for (const auto& [x, column] : cases) EXPECT_EQ(AssignEdit_ColumnAt(x, 8), column) << x;
}

TEST_F(AssignEdit, LinesFollowFirstAppearanceAndLookupsIgnoreCase) {
  // R and r get lines of their own although lookups ignore case, and the part without assign gets
  // none in this mode.
  for (const char* a : {"R1", "R2", "C1", "r5", ""}) Place(a);
  Mode(kAssignModeMark);
  EXPECT_EQ(Lines(), (std::vector<S>{"R|||OFF", "C|||OFF", "r|||OFF"}));
  // The first line whose prefix matches without regard to case decides: R's.
  On(0);
  EXPECT_EQ(New("r5"), "r5#");
  // Line r is on now, but R's line comes first and is off, so r5 comes back unchanged. That
  // differs from U1, which has no line at all and is refused.
  On(0, false), On(2);
  EXPECT_EQ(New("r5"), "r5");
  EXPECT_EQ(New("U1"), "refused");

  Mode(kAssignModeCountUp);  // parts without assign have a line of their own
  // Count-up starts each line with its own prefix as the new one and with number 1; only the line
  // for parts without assign starts with no new prefix.
  EXPECT_EQ(Lines(), (std::vector<S>{"R|R|1|OFF", "C|C|1|OFF", "r|r|1|OFF", "ｱｻｲﾝ無し||1|OFF"}));
  Mode(kAssignModeUnmark);
  EXPECT_EQ(Lines(), (std::vector<S>{"R|||ON", "C|||ON", "r|||ON"}));
}

TEST_F(AssignEdit, NewNamesOfEachMode) {
  Place("R1"), Place("C1");
  // The length limits differ by mode: a name of 16 characters still takes the mark and becomes 17
  // long, while a named change that would give 17 (RESISTOR and nine digits) is refused. An empty
  // new prefix, or one that starts with a blank, leaves the name alone, and so does the count-up
  // mode.
  struct Case {
    int mode;
    const char* newPrefix;
    const char* old;
    const char* result;
  } cases[] = {
      {kAssignModeMark, "", "R1", "R1#"},
      {kAssignModeMark, "", "R1   ", "R1#"},                // trailing blanks only
      {kAssignModeMark, "", "R 1", "R 1#"},                 // the inner blank stays
      {kAssignModeMark, "", "R1234567890123456", "refused"},  // 17 characters take no mark
      {kAssignModeMark, "", "R123456789012345", "R123456789012345#"},
      {kAssignModeUnmark, "", "R1#", "R1"},
      {kAssignModeUnmark, "", "R1", "R1"},
      {kAssignModeNamed, "RES", "R12", "RES12"},
      {kAssignModeNamed, "RES", "R1A2", "RES12"},
      {kAssignModeNamed, "", "R12", "R12"},
      {kAssignModeNamed, " X", "R12", "R12"},
      {kAssignModeNamed, "RESISTOR", "R123456789", "refused"},  // 17 characters
      {kAssignModeCountUp, "Q", "R12", "R12"},
  };
  for (const Case& c : cases) {
    Mode(c.mode);
    s.prefixes[0].on = true;
    s.prefixes[0].newPrefix = c.newPrefix;
    EXPECT_EQ(New(c.old), c.result) << c.mode << " " << c.old;
  }
}

TEST_F(AssignEdit, CellsAreEditedWhereTheModeAllows) {
  Place("R1");
  Mode(kAssignModeNamed);
  quillet::ScriptAnswer({{"RES"}});
  AssignEdit_ClickCell(&s, nullptr, 0, 1);
  EXPECT_EQ(Lines()[0], "R|RES||ON") << "a typed new prefix switches the line on";
  // Text that is too long costs one beep and leaves both the old RES and the switch as they were.
  quillet::ScriptAnswer({{"ABCDEFGHIJKLMNOP"}});  // 16 characters
  AssignEdit_ClickCell(&s, nullptr, 0, 1);
  EXPECT_EQ(Lines()[0], "R|RES||ON");
  EXPECT_EQ(tolva::test::Beeps().size(), 1u);
  // Closing the box with this key empties the new prefix but does not switch the line off.
  quillet::ScriptAnswer({{}, 1101});  // the close key
  AssignEdit_ClickCell(&s, nullptr, 0, 1);
  EXPECT_EQ(Lines()[0], "R|||ON");
  AssignEdit_ClickCell(&s, nullptr, 0, 2);  // the number is not for mode 2
  AssignEdit_ClickCell(&s, nullptr, 0, 3);
  EXPECT_EQ(Lines()[0], "R|||OFF");

  Mode(kAssignModeCountUp);
  // Unlike a new prefix, a typed number does not switch the line on.
  quillet::ScriptAnswer({{"42"}});
  AssignEdit_ClickCell(&s, nullptr, 0, 2);
  EXPECT_EQ(Lines()[0], "R|R|42|OFF");
  Mode(kAssignModeMark);
  AssignEdit_ClickCell(&s, nullptr, 0, 1);  // no box in mode 1
  // The four prompts are RES, the long text, the close key and 42. The clicks on a cell the mode
  // does not edit, and on the ON/OFF cell, asked nothing.
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 4u);
}

TEST_F(AssignEdit, TheMarkIsAddedAndTakenOffAgain) {
  Place("R1"), Place("R2"), Place("C1");
  Mode(kAssignModeMark);
  for (auto& e : s.prefixes) e.on = false;
  MsgBoxScript::Expect("設定がすべてＯＦＦになっています。");
  // -1 means that the run ended before any change, here with no line on and below with the
  // question cancelled. A run that goes ahead returns the number of parts renamed.
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), -1);

  On(0);
  MsgBoxScript::Expect("変更を行ってもよろしいですか？", plat::IDCANCEL);
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), -1);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "R2", "C1"}));
  MsgBoxScript::Expect("変更を行ってもよろしいですか？");
  // Empties the reports left by placing the parts, so that the check below sees only those of this
  // run.
  TZMC_TestTakeReports();
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), 2);
  EXPECT_EQ(Names(), (std::vector<S>{"R1#", "R2#", "C1"}));
  EXPECT_FALSE(TZMC_TestTakeReports().empty()) << "renames are reported";

  Mode(kAssignModeUnmark);  // every line on
  MsgBoxScript::Expect("削除を行ってもよろしいですか？");
  // C1's line is on too, but C1 carries no mark and is not counted.
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), 2);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "R2", "C1"}));
  MsgBoxScript::Expect("削除対象のアサインがありません。");
  // With no marked part left the run stops before its question, so only the one message is
  // expected.
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), -1);
  EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "edit.ACL").good()) << "these modes write no log";
}

TEST_F(AssignEdit, MarksThatWouldMeetAnotherNameAreRefused) {
  Place("R1"), Place("r1"), Place("C1#"), Place("C1");
  Mode(kAssignModeMark);
  On(0);
  // R1# and r1# are one name: nothing changes.
  MsgBoxScript::Expect("アサインが重複するため処理を中止します。 R1#");
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), -1);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "r1", "C1#", "C1"}));
  // Taking the mark off C1# meets C1: that part is left and reported.
  Mode(kAssignModeUnmark);
  MsgBoxScript::Expect("削除を行ってもよろしいですか？");
  MsgBoxScript::Expect("アサインが重複するため処理できません。 C1#");
  // 0 and not -1: adding marks checks for clashes before the question and gives up as a whole,
  // while removal starts after the question and skips just the part that clashes.
  EXPECT_EQ(AssignEdit_RunMarks(&s, ctx, nullptr), 0);
  EXPECT_EQ(Names(), (std::vector<S>{"R1", "r1", "C1#", "C1"}));
}

TEST_F(AssignEdit, TheNamedUpdateChecksAllNamesThenRenamesAndLogs) {
  Place("R12"), Place("R1A2"), Place("R3"), Place("C1");
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are December 2026, as the log's head
  // shows it.
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
  plat::FixClock(t);
  Mode(kAssignModeNamed);
  s.prefixes[0].newPrefix = "RES", s.prefixes[0].on = true;
  // The list is built from the lines that are on, so C1 does not appear in it.
  AssignUpdateDlgInit(&s, ctx);
  std::vector<S> lines;
  for (const AssignUpdateEntry& e : s.updates) lines.push_back(AssignUpdate_Line(e));
  EXPECT_EQ(lines, (std::vector<S>{"R12              RES12              ON", "R1A2             RES12              ON",
                                   "R3               RES3               ON"}));
  MsgBoxScript::Expect("アサインが重複するため処理を中止します。 RES12");
  // R12 and R1A2 would both become RES12. The clash is found before the question is asked and
  // before the first rename, so even R3 keeps its name.
  EXPECT_EQ(AssignUpdate_Continue(&s, ctx, nullptr), 0);
  EXPECT_EQ(Names(), (std::vector<S>{"R12", "R1A2", "R3", "C1"}));

  AssignUpdate_Toggle(&s, 1);  // R1A2 keeps its name
  MsgBoxScript::Expect("更新を行ってもよろしいですか？");
  MsgBoxScript::Expect("の新規作成を行いますか？");
  MsgBoxScript::Expect("更新個数 = 2");
  EXPECT_EQ(AssignUpdate_Continue(&s, ctx, nullptr), 1);
  EXPECT_EQ(Names(), (std::vector<S>{"RES12", "R1A2", "RES3", "C1"}));
  std::ifstream in(tolva::test::TempDir() + "edit.ACL", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  // The log lists just the parts renamed, so R1A2 is absent. The head's second line is a bare #
  // here; it carries the design's file name where one is set.
  EXPECT_EQ(log.str(), "#" + plat::ToSjis("アサイン変更") + "\r\n#\r\n#2026/12/15   09:05:07\r\nR12,RES12\r\nR3,RES3\r\n");

  // All lines off; a refused log changes nothing.
  Mode(kAssignModeNamed);
  s.prefixes[0].newPrefix = "Q", s.prefixes[0].on = true;
  AssignUpdateDlgInit(&s, ctx);
  ASSERT_EQ(s.updates.size(), 2u);
  AssignUpdate_Toggle(&s, 0), AssignUpdate_Toggle(&s, 1);
  MsgBoxScript::Expect("設定がすべてＯＦＦになっています。");
  EXPECT_EQ(AssignUpdate_Continue(&s, ctx, nullptr), 0);
  AssignUpdate_Toggle(&s, 0);
  // edit.ACL exists by now and would be opened without asking; a fresh name brings the creation
  // question back. Cancelling it leaves all names as they were, so the log has to be opened before
  // the first rename.
  s.logName = plat::WindowsPath(tolva::test::TempDir()) + "other.ACL";
  MsgBoxScript::Expect("更新を行ってもよろしいですか？");
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDCANCEL);
  EXPECT_EQ(AssignUpdate_Continue(&s, ctx, nullptr), 0);
  EXPECT_EQ(Names(), (std::vector<S>{"RES12", "R1A2", "RES3", "C1"}));
}

TEST_F(AssignEdit, TheCountUpListTakesTheLinesSwitchedOnWithANewPrefix) {
  Place("R7"), Place("C1"), Place("");
  Mode(kAssignModeCountUp);
  MsgBoxScript::Expect("設定がすべてＯＦＦになっています。");
  EXPECT_FALSE(AssignEdit_BuildCountUp(&s, nullptr));
  // The line of parts without assign has no new prefix until one is typed.
  On(2);
  MsgBoxScript::Expect("更新対象のアサインがありません。");
  EXPECT_FALSE(AssignEdit_BuildCountUp(&s, nullptr));
  On(0);
  s.prefixes[0].number = "5";
  ASSERT_TRUE(AssignEdit_BuildCountUp(&s, nullptr));
  ASSERT_EQ(s.countUp.size(), 1u);
  EXPECT_EQ(AssignCountUp_Next(s.countUp[0]), "R5");
}

}  // namespace
