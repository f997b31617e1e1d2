// The result list without its window, on fixture reports: the numbered lines
// parsed into entries, the lists of dialog 255, the count-line highlight,
// the done marks written back (and only then), the switch that hides marked
// entries, the hatching section and the log, and the report's name.
#include "editor/drc/drc_result_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

// Report bytes are Shift-JIS; literals in this source are UTF-8 and must be converted before they
// are stored or compared with raw lines.
std::string S(const char* utf8) { return plat::ToSjis(utf8); }
// The model takes paths in Windows form, whereas Contents, Put and Inode open the same file by its
// host path.
std::string Stored(const std::string& name) { return plat::WindowsPath(tolva::test::TempDir() + name); }

// Read in binary, so that a changed line end shows up in a comparison.
std::string Contents(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before the model opens the report.
void Put(const std::string& name, const std::string& bytes) {
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << bytes;
}
// Gives 0 when the file cannot be examined. An unchanged number before and after a save shows that
// the name still stands for the same file, which comparing contents alone could not tell.
ino_t Inode(const std::string& name) {
  struct stat st {};
  return ::stat((tolva::test::TempDir() + name).c_str(), &st) == 0 ? st.st_ino : 0;
}

// Reads the entry from the vector and not through Count(), which is still 0 after a single line.
// The at() throws if the line produced no entry.
DrcResultEntry Parse(const std::string& line) {
  DrcResultList list;
  DrcResult_ParseLine(&list, line);
  return list.entries.at(0);
}

// ---- Parsing one numbered line ----------------------------------------------

TEST(DrcResultParse, NumberTextTypeAndPlace) {
  // In the expected values, kind 1 is an entry with a place and kind 2 a message without one,
  // whose four coordinates stay 0.
  struct Case {
    const char* line;
    int32_t lineNo;
    const char* text;
    int16_t kind, done;
    int32_t tag;
    std::vector<int32_t> place;
  };
  // Take "   14 ab;;C-5,6,-7,8": the number is 14, the text ends at the first semicolon, the
  // second semicolon announces the tag letter C, and the rest is the place -5, 6, -7, 8. With a
  // single semicolon the place follows at once and there is no tag.
  const Case cases[] = {
      {"    3 VIAとVIAが接触;;F100,200,300,400", 3, "VIAとVIAが接触", 1, 0, kDrcTagConnect, {100, 200, 300, 400}},
      {"   14 ab;;C-5,6,-7,8", 14, "ab", 1, 0, kDrcTagCross, {-5, 6, -7, 8}},
      {"    2 ab;;T1,2,3,4", 2, "ab", 1, 0, kDrcTagTBranch, {1, 2, 3, 4}},
      {"    7 ab;1,2,3,4", 7, "ab", 1, 0, kDrcTagNone, {1, 2, 3, 4}},
      // Not a tag: the letter stays in the first piece, which then reads as 0.
      {"    9 ab;;X1,2,3,4", 9, "ab", 1, 0, kDrcTagNone, {0, 2, 3, 4}},
      // A line the result list marked: the "*" before the CR sets the mark.
      {"    3 ab;;F100,200,300,400*\r", 3, "ab", 1, 1, kDrcTagConnect, {100, 200, 300, 400}},
      // Message lines have no place.
      {"    1 ドリル径の不一致 VIA 3", 1, "ドリル径の不一致 VIA 3", 2, 0, kDrcTagNone, {0, 0, 0, 0}},
      {"    1 message*\r", 1, "message", 2, 1, kDrcTagNone, {0, 0, 0, 0}},
      {"    1 keeps its last blank ", 1, "keeps its last blank ", 2, 0, kDrcTagNone, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DrcResultEntry e = Parse(S(c.line));
    EXPECT_EQ(e.lineNo, c.lineNo);
    // The parsed text is still Shift-JIS and is converted back for the comparison.
    EXPECT_EQ(plat::FromSjis(e.text), c.text);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.done, c.done);
    EXPECT_EQ(e.typeTag, c.tag);
    EXPECT_EQ(std::vector<int32_t>(e.place, e.place + 4), c.place);
  }
}

TEST(DrcResultParse, TheLastParsedLineIsKeptButNotCountedAndLongTextsAreCut) {
  DrcResultList list;
  EXPECT_EQ(list.Count(), 0);
  // Count() is one less than the number of stored entries, because the last parsed line is taken
  // to be the closing banner. One line gives 0; the three lines here give 3 entries and a count of
  // 2.
  DrcResult_ParseLine(&list, "    1 a;1,2,3,4");
  EXPECT_EQ(list.Count(), 0);
  DrcResult_ParseLine(&list, "    2 " + std::string(300, 'x'));
  DrcResult_ParseLine(&list, "--banner");
  EXPECT_EQ(list.Count(), 2);
  ASSERT_EQ(list.entries.size(), 3u);
  // The 300 characters of text are cut to 255 bytes.
  EXPECT_EQ(list.entries[1].text.size(), 255u);
}

TEST(DrcResultParse, LinesAreTakenUpTo256BytesAndKeepTheirEnds) {
  std::vector<std::string> ends;
  const std::string longLine(300, 'a');
  // The 300-byte line comes out as pieces of 256 and 44 bytes. The first piece has an empty end
  // because no line break followed it, and so has "last". A CR stays with its line and only the LF
  // goes into the ends, so joining each line with its end gives back the input byte for byte.
  const auto lines = DrcResult_SplitLines("one\r\ntwo\n" + longLine + "\nlast", &ends);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "one\r");
  EXPECT_EQ(lines[2], longLine.substr(0, 256));
  EXPECT_EQ(lines[3], longLine.substr(256));
  EXPECT_EQ(lines[4], "last");
  EXPECT_EQ(ends, (std::vector<std::string>{"\n", "\n", "", "\n", ""}));
}

// ---- A report as a run writes it ---------------------------------------------

std::string ErrorSection(const std::vector<std::string>& numbered, int connect = 1, int cross = 1) {
  std::string s = S("\n@E----------------　ＤＲＣエラー（開始）　-------------------------------------\n");
  // A finding may bring its own "*\r"; the LF added here then completes the line end of a marked
  // line.
  for (const std::string& l : numbered) s += S(l.c_str()) + "\n";
  // The totals in the banner are fixed text and do not follow the number of findings passed in.
  s += S("------------------　ＤＲＣエラー（終了）　合計     4(    3) 件  ---------------\n");
  s += "\n@P" + std::string(77, '*') + "\n";
  s += S(("@z1:--\n 接続不良エラー  " + std::to_string(connect) + "件 \n").c_str());
  s += S(("@z2:--\n クロスエラー　  " + std::to_string(cross) + "件 \n").c_str());
  s += S("@z3:--\n T分岐チェックは行っていません \n");
  return s;
}

// One finding of each sort: a message without a place, a place without a tag, a connection failure
// (F) and a cross (C). The tests rely on this order: with everything listed, entry n stands in row
// n - 1, and the banner in row 4.
const std::vector<std::string> kFindings = {
    "    1 ドリル径の不一致",
    "    2 VIAとVIAが接触(ルール1)0.050mm;100,200,300,400",
    "    3 信号ラインと信号ラインが接続不良;;F100,200,300,400",
    "    4 信号ラインと信号ラインがクロス;;C-10,20,30,-40",
};

// The log lines before and after the section are there for the log test; they must not turn up
// among the entries.
std::string Report() {
  return S("[ＤＲＣ開始] (2026/12/15   13:04:05)\n[ネットデータの初期化]\n") + ErrorSection(kFindings) +
         S("[ＤＲＣ終了] (2026/12/15   13:04:05)\n") + std::string(79, '*') + "\n";
}

// The unchecked-only switch is static in the model, so without the resets a test that turns it on
// would hide marked entries in the next one.
struct DrcResultReport : ::testing::Test {
  void SetUp() override { DrcResultModel::ResetForTest(); }
  void TearDown() override { DrcResultModel::ResetForTest(); }
  // Writes the bytes to board.drc and opens that file, so a later SaveMarks goes to the same file
  // that the tests read back.
  DrcResultModel Open(const std::string& bytes) {
    Put("board.drc", bytes);
    DrcResultModel m;
    EXPECT_EQ(m.Open(Stored("board.drc")), DrcResultStatus::kOk);
    return m;
  }
  // Converts list lines to UTF-8 so that they can be compared with literals.
  static std::vector<std::string> Screen(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(plat::FromSjis(l));
    return out;
  }
};

TEST_F(DrcResultReport, OpeningListsEveryEntryThenTheBannerAndSortsTheCountLines) {
  DrcResultModel m = Open(Report());
  const DrcResultView& v = m.View();
  ASSERT_TRUE(v.hasList);
  EXPECT_EQ(v.list.Count(), 4);
  EXPECT_EQ(v.doneCount, 0);
  const std::vector<std::string> lines = Screen(v.errorLines);
  // Four entries and the banner. An unmarked row starts with blanks where a marked one shows "○",
  // so the numbers stay in the same column.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "         1    ドリル径の不一致");
  EXPECT_EQ(lines[2], "         3    信号ラインと信号ラインが接続不良");
  EXPECT_EQ(lines[4].rfind("------------------　ＤＲＣエラー（終了）", 0), 0u);
  const DrcResultEntry& third = v.list.entries[2];
  EXPECT_EQ(third.lineNo, 3);
  EXPECT_EQ(third.typeTag, kDrcTagConnect);
  EXPECT_EQ(std::vector<int32_t>(third.place, third.place + 4), (std::vector<int32_t>{100, 200, 300, 400}));
  // Sorted by their bytes, the count lines stand in the order of the tags.
  EXPECT_EQ(Screen(v.countLines), (std::vector<std::string>{" T分岐チェックは行っていません ", " クロスエラー　  1件 ",
                                                              " 接続不良エラー  1件 "}));
  EXPECT_TRUE(v.countsEnabled);
  // This report has neither a floating-pattern section nor a hatching section, so one line says
  // that the check was not made, and the info list stays disabled.
  EXPECT_EQ(Screen(v.infoLines), std::vector<std::string>{" 浮きパターン・断線チェックは行っていません"});
  EXPECT_FALSE(v.infoEnabled);
  EXPECT_FALSE(v.hatchButton);
}

TEST_F(DrcResultReport, ACountLineHighlightsExactlyItsEntriesAndDropsTheEarlierChoice) {
  DrcResultModel m = Open(Report());
  std::vector<int> off, on;
  // 'off' receives the rows to deselect and 'on' the rows to select. Nothing was chosen before, so
  // 'off' is empty; the only cross is entry 4, in row 3. The next call hands that row back in
  // 'off' and puts entry 3, row 2, in 'on'.
  m.ChooseCountLine(1, &off, &on);  // the cross line
  EXPECT_TRUE(off.empty());
  EXPECT_EQ(on, std::vector<int>{3});
  m.ChooseCountLine(2, &off, &on);  // connection failures
  EXPECT_EQ(off, std::vector<int>{3});
  EXPECT_EQ(on, std::vector<int>{2});
  m.ChooseCountLine(0, &off, &on);  // no T-branch entries
  EXPECT_TRUE(on.empty());
}

TEST_F(DrcResultReport, AMarkIsWrittenAsAStarAndRemovedAgainWithoutTouchingOtherBytes) {
  const std::string original = Report();
  // A file of this name beside the report belongs to the user, so saving must neither overwrite
  // nor remove it.
  Put("board.bak", "a user's file");
  {
    DrcResultModel m = Open(original);
    // Toggle counts entries from 1, so 2 is the one in row 1. It returns the new mark.
    EXPECT_EQ(m.Toggle(2), 1);
    EXPECT_EQ(plat::FromSjis(m.View().errorLines[1]).rfind("  ○     2    VIAとVIAが接触", 0), 0u);
    EXPECT_EQ(m.View().doneCount, 1);
    EXPECT_EQ(m.SaveMarks(), 1);
  }
  const std::string marked = S("    2 VIAとVIAが接触(ルール1)0.050mm;100,200,300,400");
  std::string expected = original;
  // The replaced range is one byte longer than the line's text to take in its LF. The line thus
  // grows by two bytes, the star and a CR, and all other bytes must match.
  expected.replace(expected.find(marked), marked.size() + 1, marked + "*\r\n");
  EXPECT_EQ(Contents("board.drc"), expected);
  EXPECT_EQ(Contents("board.bak"), "a user's file");
  {
    // A second model has only the file to learn the mark from.
    DrcResultModel m;
    ASSERT_EQ(m.Open(Stored("board.drc")), DrcResultStatus::kOk);
    EXPECT_EQ(m.View().doneCount, 1);
    EXPECT_EQ(plat::FromSjis(m.View().errorLines[1]).rfind("  ○  ", 0), 0u);
    // The star directly follows the last coordinate, which must still read as 400.
    EXPECT_EQ(m.View().list.entries[1].place[3], 400);
    m.Toggle(2);
    EXPECT_EQ(m.SaveMarks(), 1);
  }
  expected = original;
  // Removing the mark takes away the star only. The CR stays, so the report does not return to its
  // original bytes.
  expected.replace(expected.find(marked), marked.size() + 1, marked + "\r\n");
  EXPECT_EQ(Contents("board.drc"), expected);
}

TEST_F(DrcResultReport, TheReportIsRewrittenOnlyWhenAMarkChanged) {
  DrcResultModel m = Open(Report());
  const ino_t before = Inode("board.drc");
  // Two toggles bring the mark back to its state at opening. SaveMarks must then find no
  // difference and leave the file alone, yet still report success with 1.
  m.Toggle(3);
  m.Toggle(3);
  EXPECT_EQ(m.SaveMarks(), 1);
  EXPECT_EQ(Inode("board.drc"), before);
  EXPECT_EQ(Contents("board.drc"), Report());
}

TEST_F(DrcResultReport, ALineWhoseNumberChangedMeanwhileIsLeftAsItIs) {
  DrcResultModel m = Open(Report());
  m.Toggle(1);
  m.Toggle(2);
  // Another run replaced the report while the list was open.
  std::vector<std::string> other = kFindings;
  // The second line now carries number 7 where the open list has entry 2. SaveMarks compares the
  // numbers before it writes, so this mark is dropped, while entry 1 still matches and gets its
  // star.
  other[1] = "    7 VIAとVIAが接触(ルール1)0.050mm;100,200,300,400";
  const std::string replaced = ErrorSection(other);
  Put("board.drc", replaced);
  EXPECT_EQ(m.SaveMarks(), 1);
  std::string expected = replaced;
  const std::string first = S(kFindings[0].c_str());
  expected.replace(expected.find(first), first.size() + 1, first + "*\r\n");
  EXPECT_EQ(Contents("board.drc"), expected);
}

TEST_F(DrcResultReport, UncheckedOnlyHidesMarkedEntriesAndTogglesTheListedOnes) {
  std::vector<std::string> findings = kFindings;
  // Entry 1 comes from the file already marked, as a saved report would have it.
  findings[0] += "*\r";
  DrcResultModel m = Open(ErrorSection(findings));
  ASSERT_EQ(m.View().doneCount, 1);
  ASSERT_EQ(m.SetUncheckedOnly(true), DrcResultStatus::kOk);
  EXPECT_TRUE(DrcResultModel::UncheckedOnly());
  // A reference to the model's live view: the checks after ToggleRows see its changes through the
  // same v.
  const DrcResultView& v = m.View();
  ASSERT_EQ(v.errorLines.size(), 4u);  // three entries and the banner
  // listPos counts rows from 1, and 0 means not listed. Entry 1 is hidden and has 0; entry 2 has 1
  // and is therefore found at row 0.
  EXPECT_EQ(v.list.entries[0].listPos, 0);
  EXPECT_EQ(v.list.entries[1].listPos, 1);
  EXPECT_EQ(m.EntryAtRow(0)->lineNo, 2);
  // Row 2 is entry 4 now; marking it keeps it listed, with its mark.
  EXPECT_EQ(m.ToggleRows({2}), std::vector<int>{2});
  EXPECT_TRUE(v.list.entries[3].done);
  EXPECT_EQ(plat::FromSjis(v.errorLines[2]).rfind("  ○     4", 0), 0u);
  EXPECT_EQ(v.doneCount, 2);
  // The cross line's entry is marked: nothing left to highlight.
  std::vector<int> off, on;
  m.ChooseCountLine(1, &off, &on);
  EXPECT_TRUE(on.empty());
  // The banner's row is not an entry.
  EXPECT_TRUE(m.ToggleRows({3}).empty());
}

TEST_F(DrcResultReport, ADoubleClickWithoutAPlaceOrOnTheBannerShowsTheOrigin) {
  DrcResultModel m = Open(Report());
  // Row 0 holds a message. Its entry exists, but its place is all zeros, which is the origin.
  const DrcResultEntry* message = m.EntryAtRow(0);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->kind, 2);
  EXPECT_EQ(std::vector<int32_t>(message->place, message->place + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(m.EntryAtRow(3)->place[3], -40);
  const DrcResultEntry* banner = m.EntryAtRow(4);
  // The banner's row yields the last stored entry, the one Count() leaves out, so the pointer is
  // not null here. ToggleRows, by contrast, ignores that row.
  EXPECT_EQ(banner, &m.View().list.entries.back());
}

TEST_F(DrcResultReport, AnOlderReportWithoutCountLinesSaysSo) {
  std::string old = Report();
  // Cutting at "@z1" keeps the error section whole, so only the count lines are gone. A single
  // notice takes their place and the list is disabled.
  old.resize(old.find("@z1"));
  DrcResultModel m = Open(old);
  EXPECT_EQ(Screen(m.View().countLines), std::vector<std::string>{" このDRCファイルは旧バージョンです"});
  EXPECT_FALSE(m.View().countsEnabled);
}

TEST_F(DrcResultReport, FloatingSectionFigureWarningAndHatchingFillTheInfoList) {
  struct Case {
    int hatchLines;
    const char* hatchText;
    bool button;
  };
  // The section counts 3 lines when it holds no finding, and one finding makes it 4. The warning
  // text and the button go with the fourth line.
  const Case cases[] = {{3, " ハッチングエラーはありませんでした", false}, {4, " ＜＜ハッチングエラーがありました！！＞＞", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hatchLines);
    std::string hatch = S("\n@h----------------　ハッチングＤＲＣエラー（開始）　---\n");
    if (c.hatchLines == 4) hatch += S("    1 ハッチングラインが接触;5,6,7,8\n");
    hatch += S("------------------　ハッチングＤＲＣエラー（終了）　合計     1(    0) 件  ---\n") + "\n@he" +
             std::string(77, '*') + "\n";
    const std::string floating = "\n@UD----------------\n" + S("浮きパターンなし") + "\n@UDE----------------\n\n";
    // The three appended pieces, the floating section, the "@H" line and the hatching section,
    // bring the three info lines expected below.
    DrcResultModel m = Open(Report() + floating + "@H\n" + hatch);
    const DrcResultView& v = m.View();
    EXPECT_EQ(v.hatchLines, c.hatchLines);
    EXPECT_EQ(v.hatchButton, c.button);
    EXPECT_TRUE(v.infoEnabled);
    std::vector<std::string> info = {" 図形線に破線が存在しています", c.hatchText, " 浮きパターンなし"};
    // The texts are converted before sorting because the model orders by Shift-JIS bytes, and
    // UTF-8 bytes may sort differently.
    std::vector<std::string> sorted;
    for (const std::string& i : info) sorted.push_back(S(i.c_str()));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(v.infoLines, sorted);

    DrcResultList list;
    std::vector<std::string> lines;
    // HatchList is static and reads the report by its path, without using the open model m.
    ASSERT_EQ(DrcResultModel::HatchList(Stored("board.drc"), &list, &lines), DrcResultStatus::kOk);
    EXPECT_EQ(list.Count(), c.hatchLines == 4 ? 1 : 0);
    // The banner again takes one row beyond the counted entries, so a section without findings
    // still gives one line.
    ASSERT_EQ(lines.size(), size_t(list.Count()) + 1);
    if (list.Count()) {
      EXPECT_EQ(plat::FromSjis(lines[0]), "         1    ハッチングラインが接触");
    }
  }
}

TEST_F(DrcResultReport, TheLogLeavesOutTheInsidesOfTheSections) {
  DrcResultModel m = Open(Report());
  std::vector<std::string> log;
  ASSERT_EQ(m.LogLines(&log), DrcResultStatus::kOk);
  // Everything from the "@E" line through the closing banner is left out, and of the blank lines
  // before "@E" and before "@P" only one remains. The count lines stay.
  const std::vector<std::string> expected = {"[ＤＲＣ開始] (2026/12/15   13:04:05)",
                                             "[ネットデータの初期化]",
                                             "",
                                             "@P" + std::string(77, '*'),
                                             "@z1:--",
                                             " 接続不良エラー  1件 ",
                                             "@z2:--",
                                             " クロスエラー　  1件 ",
                                             "@z3:--",
                                             " T分岐チェックは行っていません ",
                                             "[ＤＲＣ終了] (2026/12/15   13:04:05)",
                                             std::string(79, '*')};
  EXPECT_EQ(Screen(log), expected);
}

TEST_F(DrcResultReport, AFileWithoutAnErrorSectionIsListedEmptyAndNeverRewritten) {
  // The second line has the form of an entry but no "@E" heading before it, so it must not be
  // parsed as one.
  const std::string text = S("[ＤＲＣ開始]\n    1 looks like an entry;1,2,3,4\n");
  DrcResultModel m = Open(text);
  EXPECT_FALSE(m.View().hasList);
  EXPECT_TRUE(m.View().errorLines.empty());
  // Without a list there is nothing to mark, which Toggle reports as -1; SaveMarks still returns 1
  // and writes nothing.
  EXPECT_EQ(m.Toggle(1), -1);
  EXPECT_EQ(m.SaveMarks(), 1);
  EXPECT_EQ(Contents("board.drc"), text);

  DrcResultModel missing;
  EXPECT_EQ(missing.Open(Stored("none.drc")), DrcResultStatus::kOpenFailed);
  EXPECT_EQ(missing.Open(""), DrcResultStatus::kOpenFailed);
}

TEST(DrcResultPath, TheFolderGetsOneSeparatorAndALongPathIsRefusedWhole) {
  const std::string so = S("c:\\基板ソ");  // "ソ" ends in the byte 0x5C
  // Confirms what the third case depends on. The final 0x5C is the second half of a two-byte
  // character and not a separator, so a test of the last byte alone would wrongly leave out the
  // backslash before "board.drc".
  ASSERT_EQ(so.back(), '\\');
  struct Case {
    std::string folder, name, expected;
  };
  // An empty name gives an empty path. The last case would need 3 + 250 + 1 + 5 + 4 = 263 bytes
  // and is refused with an empty string, not cut short.
  const Case cases[] = {
      {"c:\\pcb\\", "board", "c:\\pcb\\board.drc"},
      {"c:\\pcb", "board", "c:\\pcb\\board.drc"},
      {so, "board", so + "\\board.drc"},
      {"c:\\pcb\\", "", ""},
      {"c:\\" + std::string(250, 'a') + "\\", "board", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DrcResult_DesignFilePath(c.folder.c_str(), c.name.c_str(), ".drc"), c.expected);
  // 259 bytes fit the slot with its terminator; 260 do not.
  const std::string folder = "c:\\" + std::string(259 - 3 - 1 - 5 - 4, 'a') + "\\";
  // The folder has 246 letters, so the path is 3 + 246 + 1 + 5 + 4 = 259 bytes. The one extra
  // letter in "boards" makes it 260, and the result is empty.
  EXPECT_EQ(DrcResult_DesignFilePath(folder.c_str(), "board", ".drc").size(), 259u);
  EXPECT_EQ(DrcResult_DesignFilePath(folder.c_str(), "boards", ".drc"), "");
}

}  // namespace
