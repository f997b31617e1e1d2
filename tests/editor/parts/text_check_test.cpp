// The text check log and the text list file: their findings, lines and
// bytes, sorting keys and messages.
#include "editor/parts/text_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_list.h"
#include "platform/paths.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

using tolva::test::MsgBoxScript;

// Tests put texts and parts into an empty design, adjust the settings and run the check, then read
// the log back from the test folder. The settings are kept in the fixture, so a second run in one
// test starts from the first run's values and meets its log file.
struct TextCheck : tolva::test::TextFixture {
  TextCheckSettings s;
  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    static_cast<PdpClass*>(DAM_GetPageData(PDP_Get_PdpClass()))->nextPartKey = 1;
    // Levels count from 1, so index 0 is unused and the upper bound is included. A nonzero flag
    // leaves a level out; levels 1 to 8 stay chosen unless a test excludes them.
    for (int k = 9; k <= kTextLevelFlags; ++k) s.excluded[k] = 1;
    s.logName = Stored("check.log");
  }
  // The code under test is given a Windows path, while Read opens the same file by its host path.
  static std::string Stored(const char* name) { return plat::WindowsPath(tolva::test::TempDir() + name); }
  static std::string Read(const char* name) {
    // Binary mode keeps the line ends as written, which the comparisons of whole files rely on.
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void PartAt(int32_t x, int32_t y, const char* assign, uint32_t placement = 0) {
    DataPH* page = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(page, nullptr);
    // The count is set by hand, as the page is filled directly with a single record.
    dam_Set_cnt_of_DataPH(page, 1);
    SymbolRec& p = *PdpSymRecord(page);
    p.x = x, p.y = y, p.placement = placement;
    std::memcpy(p.assignName, assign, std::strlen(assign));
  }
  // The log's lines that start with the label.
  static int Lines(const std::string& log, const std::string& label) {
    int n = 0;
    std::istringstream in(log);
    // Searching backwards from position 0 can match only at the start of the line; the comparison
    // adds 1 or 0.
    for (std::string line; std::getline(in, line);) n += line.rfind(label, 0) == 0;
    return n;
  }
  void Run() {
    // This is just the beginning of the closing message; the shown text goes on with the error
    // count.
    MsgBoxScript::Expect("処理が終了しました。");
    TextCheck_Run(s);
  }
};

TEST_F(TextCheck, NoLevelChosenWritesNoFile) {
  for (int k = 1; k <= kTextLevelFlags; ++k) s.excluded[k] = 1;
  MsgBoxScript::Expect("層指定がありません。");
  TextCheck_Run(s);
  EXPECT_FALSE(TextReport_Exists(s.logName));
  s.excluded[1] = 0;
  s.logName.clear();
  MsgBoxScript::Expect("ログファイル名が設定されていません。");
  TextCheck_Run(s);
}

TEST_F(TextCheck, DuplicatesAreWrittenOncePerMemberOfChosenLevels) {
  s.duplicatesOn = 1;
  s.excluded[4] = 1;
  Put(1, "C1", 0, 0);
  Put(2, "C1", 100000, 0);
  Put(4, "C1", 0, 0);  // excluded
  Put(1, "C2", 0, 0);
  // Parts for both names keep other findings out of the count. C1 on levels 1 and 2 gives two
  // lines, one for each text, the copy on level 4 is left out and C2 stands alone, so the total is
  // 2.
  PartAt(0, 0, "C1");
  PartAt(0, 0, "C2");
  Run();
  const std::string log = Read("check.log");
  EXPECT_EQ(Lines(log, "$D   "), 2) << log;
  EXPECT_EQ(MsgBoxScript::Shown().back().text, "処理が終了しました。\n(エラー個数 = 2)");
  s.duplicatesOn = 0;
  // The log of the first run exists by now, so the question about overwriting comes before the
  // closing message.
  MsgBoxScript::Expect("上書きしてもよろしいですか？");
  Run();
  EXPECT_EQ(Lines(Read("check.log"), "$D   "), 0);
}

TEST_F(TextCheck, DistanceFromThePartOnlyWithItsSwitch) {
  s.distance = 1.0;
  // At 100000 units to 1.0 the text is 1.5 away from its part, beyond the limit of 1.0.
  Put(1, "R5", 150000, 0);
  PartAt(0, 0, "R5");
  for (int on : {1, 0}) {
    s.distanceOn = on;
    if (TextReport_Exists(s.logName)) MsgBoxScript::Expect("上書きしてもよろしいですか？");
    Run();
    // The switch value doubles as the expected number of lines: one when on, none when off.
    EXPECT_EQ(Lines(Read("check.log"), "$O   "), on);
  }
  MsgBoxScript::Expect("上書きしてもよろしいですか？", plat::IDCANCEL);
  TextCheck_Run(s);  // cancelled: nothing more
}

TEST_F(TextCheck, TheLogHasItsFormAndLineEnds) {
  // In the log 123456 is rounded to 1.235, -200000 becomes -2.000 and the last argument, 100000,
  // is printed as 1.000.
  Put(1, "IB", 123456, -200000, 100000);  // no part: $S
  Put(2, "U1", 0, 0);
  PartAt(0, 0, "U1", 1);   // mirrored, the text not: $M
  PartAt(0, 0, "");        // never written
  PartAt(500, 0, "R7");    // no text: $I
  Run();
  EXPECT_EQ(Read("check.log"),
            "$S   :   IB               :    1.235 :   -2.000 :   0.0 :   0 :     1 :  1.000 :     1\n"
            "$M   :   U1 \n"
            "$I   :   R7 \n");
  // The part without a name adds neither a line nor an error, which leaves one each of $S, $M and
  // $I.
  EXPECT_EQ(MsgBoxScript::Shown().back().text, "処理が終了しました。\n(エラー個数 = 3)");
}

// A log that cannot be created is said so (it used to end the run silently).
TEST_F(TextCheck, ALogThatCannotBeCreatedIsReported) {
  Put(1, "C1", 0, 0);
  // The folder does not exist, so the file cannot be created in it.
  s.logName = Stored("no-such-folder/check.log");
  MsgBoxScript::Expect("");
  TextCheck_Run(s);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "文字チェック出力");
}

TEST_F(TextCheck, KeysPutNumbersInOrderOfSize) {
  // A key has 61 bytes, with the leading text at the left, the number at the right and blanks
  // between. R2 has a blank where R10 has its 1, and a blank sorts lower, so R2 comes before R10
  // in a plain comparison. A two-byte letter keeps both bytes and leaves room for 58 blanks before
  // a single digit.
  struct Case {
    const char* text;
    std::string key;
  } cases[] = {
      {"R2", "R" + std::string(59, ' ') + "2"},
      {"C", "C" + std::string(60, ' ')},
      {"12", std::string(59, ' ') + "12"},
      {"\x82\x60" "1", "\x82\x60" + std::string(58, ' ') + "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextList_PadKey(c.text), c.key) << c.text;
  // Longer text is cut to the key length, here from 70 bytes to 61.
  EXPECT_EQ(TextList_PadKey(std::string(70, 'A')).size(), 61u);
}

TEST_F(TextCheck, TheListSortsAndWritesCrLfLines) {
  int32_t excluded[kTextLevelFlags + 1] = {};
  Put(1, "R10", 0, 0);
  Put(2, "R2", 100000, 0);
  Put(1, "C1", 0, 100000);
  const std::string file = Stored("list.tes");
  struct Case {
    int sort;
    std::string order;
  } cases[] = {{kTextListAscending, "C1R2R10"}, {kTextListDescending, "R10R2C1"}, {kTextListUnsorted, "R10C1R2"}};
  // Unsorted means level by level: R10 and C1 from level 1 in the order they were put, then R2
  // from level 2, although R2 was put before C1.
  for (const Case& c : cases) {
    if (TextReport_Exists(file)) MsgBoxScript::Expect("上書きしてもよろしいですか？");
    MsgBoxScript::Expect("ファイル出力処理が終了しました。");
    EXPECT_EQ(pDT_TextListofile(nullptr, file, excluded, c.sort), 1);
    std::string order;
    std::istringstream in(Read("list.tes"));
    // A line begins with a blank, so the text runs from position 1 to the next blank: in " R10 :"
    // that blank is at 4, which gives three characters.
    for (std::string line; std::getline(in, line);) order += line.substr(1, line.find(' ', 1) - 1);
    EXPECT_EQ(order, c.order);
  }
  // The file still holds the last case, the unsorted one, as each round overwrites it.
  EXPECT_EQ(Read("list.tes"),
            " R10 :    0.000 :    0.000 :   0.0 :   0 :     1 :  0.000 :     1\r\n"
            " C1 :    0.000 :    1.000 :   0.0 :   0 :     1 :  0.000 :     1\r\n"
            " R2 :    1.000 :    0.000 :   0.0 :   0 :     2 :  0.000 :     1\r\n");
}

TEST_F(TextCheck, TheListSaysWhatStopsIt) {
  int32_t excluded[kTextLevelFlags + 1] = {};
  MsgBoxScript::Expect("ファイル名が空白です。処理を中止します。");
  EXPECT_EQ(pDT_TextListofile(nullptr, "", excluded, kTextListAscending), 0);
  MsgBoxScript::Expect("対象となる文字がありません。");
  // With no text to list the call shows a message but still returns 1, unlike the empty name and
  // the failed open, which return 0.
  EXPECT_EQ(pDT_TextListofile(nullptr, Stored("none.tes"), excluded, kTextListAscending), 1);
  Put(1, "C1", 0, 0);
  MsgBoxScript::Expect("CreateFileエラー");
  MsgBoxScript::Expect("出力ファイルのオープンに失敗しました。");
  EXPECT_EQ(pDT_TextListofile(nullptr, Stored("no-such-folder/x.tes"), excluded, kTextListAscending), 0);
}

TEST_F(TextCheck, ADesignWithoutAFileNameProposesItsFolderAndAStar) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  ENV_SetPCBpathname(env, "c:\\boards\\");
  ENV_SetPCBfilename(env, "");
  EXPECT_EQ(TextReport_ProposedName(".log"), "c:\\boards\\*.log");
  ENV_SetPCBfilename(env, "main.tpw");
  // The extension is added to the whole file name and does not replace the one it has.
  EXPECT_EQ(TextReport_ProposedName(".tes"), "c:\\boards\\main.tpw.tes");
}

}  // namespace
