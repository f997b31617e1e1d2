// The Gerber output dialog's parameter (.gbp) and level (.gbl) files: what is
// written, what reading them back restores, how a level file adds settings,
// and what a malformed file leaves.
#include "dialogs/options/gbout_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/options/gbout_model.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/dialogs/options/gbout_fixture.h"
#include "tests/support/test_env.h"

namespace {

using gbout_test::Record;
using tolva::test::MsgBoxScript;

// The functions under test take paths in Windows form, while Slurp and Put open the same file
// through the host's form of the path.
std::string Stored(const std::string& name) { return plat::WindowsPath(tolva::test::TempDir() + name); }

std::string Slurp(const std::string& name) {
  // Binary mode keeps each "\r\n" as it stands in the file, which the tests compare byte for byte.
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& name, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be loaded by the next one.
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << text;
}

// Setting i with every field away from the defaults and from the other settings.
void Distinct(GbOutSet* s, int i) {
  // Settings are later compared with memcmp, so padding and the bytes behind each string's
  // terminator must be zero as well, not just the named fields.
  std::memset(s, 0, sizeof *s);
  s->coordMode = 1;
  // The record length tells the settings apart: 100, 101 and 102 for i of 0, 1 and 2. Several
  // tests look at this field alone to see which section was read into which setting.
  s->recordLen = static_cast<int16_t>(100 + i);
  s->xyOmit = 1;
  s->unit = 1;
  s->intDigits = static_cast<int16_t>(1 + i);
  s->decDigits = 5;
  s->zeroSuppress = 2;
  s->mirror = 2;
  s->rotation = 3;
  s->scale = 250000 + i;
  s->parity = 2;
  s->sortAxis = 1;
  s->sortWidth = -7 - i;
  s->viaOverlapCheck = 0;
  s->offsetX = -1270000;
  s->offsetY = 5 + i;
  s->planeOutlineDcode = -1;
  s->autoDcode = static_cast<int16_t>(10 + i);
  s->repeatPitchX = 300000;
  s->repeatPitchY = -1;
  s->repeatCountX = 99;
  s->repeatCountY = static_cast<int16_t>(i);
  s->eobStar = 0;
  s->eobDollar = s->eobCR = s->eobLF = s->eobOther = 1;
  // Setting 0 has an empty text and the others "#", so a round trip covers both an empty and a
  // filled line for this field.
  std::strcpy(s->eobOtherText, i ? "#" : "");
  s->arcMode = 2;
  std::snprintf(s->controlCode, sizeof s->controlCode, "G17*G90*%d", i);
  std::strcpy(s->apertureCode, "");
  std::strcpy(s->stopCode, "M02M30");
  std::strcpy(s->flashCode, "G55XYD03");
  std::strcpy(s->lineOpenCode, "G01XY\x95\x5c");  // a double-byte character
  // With its terminator this makes 30 bytes, the longest code the files accept; the range test
  // below shows that 30 characters are refused.
  std::strcpy(s->lineCloseCode, "D02D02D02D02D02D02D02D02D02D0");  // 29 bytes
  s->fileFormat = 1;
}

TEST(GbOutFiles, BothFilesWrittenThenReadRestoreThreeSettings) {
  std::tm t{};
  // The year counts from 1900 and the month from 0, so 126, 0 and 2 give 2026/01/02. The clock is
  // fixed because both files begin with the time of writing, and it is released once they are
  // saved.
  t.tm_year = 126;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  plat::FixClock(t);
  Record a;
  a.Settings(3);
  for (int i = 0; i < 3; ++i) {
    Distinct(&a.block->sets[i], i);
    a.block->sets[i].englishSummary = 0;
    GbOutFile& f = a.p->files[i];
    if (i == 1)
      f.gbName[0] = '\0';  // the second file has no name
    else
      std::snprintf(f.gbName, sizeof f.gbName, "面%d%%", i);
    f.viaLevel = static_cast<int16_t>(i);
    f.levels[0] = 2;
    f.levels[1] = static_cast<int16_t>(30 + i);
  }
  ASSERT_TRUE(zev::GbSaveParamFile(*a.p, Stored("s.gbp")));
  ASSERT_TRUE(zev::GbSaveLevelFile(*a.p, Stored("s.gbl")));
  plat::ReleaseClock();
  const std::string gbp = Slurp("s.gbp");
  // The section opens with one value to a line; the 100 in its third line is the record length
  // that Distinct gave setting 0.
  EXPECT_EQ(gbp.rfind("// 2026/01/02 03:04\r\n//FILE1\r\n0\r\n1\r\n100\r\n", 0), 0u) << gbp;
  EXPECT_EQ(gbp.substr(gbp.size() - 7), "//END\r\n");
  const std::string gbl = Slurp("s.gbl");
  EXPECT_EQ(gbl.rfind("%Ver3010\r\n% 2026/01/02 03:04\r\n%FILE1\r\n", 0), 0u) << gbl;
  // An empty name is written as "00". After it come the via level 1 and the two levels in use, 2
  // and 31; the next section follows at once, so unused slots leave no lines.
  EXPECT_NE(gbl.find("%FILE2\r\n00\r\n1\r\n2\r\n31\r\n%FILE3"), std::string::npos) << gbl;
  EXPECT_EQ(gbl.substr(gbl.size() - 6), "%END\r\n");

  Record b;
  b.p->files[0].levels[5] = 9;  // cleared by the load
  // The level file must be loaded first: it raises the new record from one setting to three,
  // whereas the parameter file fills just the settings that exist. In the other order, settings 2
  // and 3 would miss their parameters.
  ASSERT_EQ(zev::GbLoadLevelFile(b.p.get(), Stored("s.gbl")), zev::kGbLoaded);
  ASSERT_EQ(zev::GbLoadParamFile(b.p.get(), Stored("s.gbp")), zev::kGbLoaded);
  EXPECT_EQ(b.p->setCapacity, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(&b.block->sets[i], &a.block->sets[i], sizeof(GbOutSet)), 0) << i;
    EXPECT_STREQ(b.p->files[i].gbName, a.p->files[i].gbName) << i;
    EXPECT_EQ(b.p->files[i].viaLevel, a.p->files[i].viaLevel) << i;
    EXPECT_EQ(std::memcmp(b.p->files[i].levels, a.p->files[i].levels, sizeof a.p->files[i].levels), 0) << i;
  }
}

TEST(GbOutFiles, TheLevelFileAddsSettingsTheParameterFileOnlyFillsThem) {
  Record a;
  a.Settings(3);
  for (int i = 0; i < 3; ++i) {
    Distinct(&a.block->sets[i], i);
    a.p->files[i].levels[0] = static_cast<int16_t>(i + 1);
  }
  ASSERT_TRUE(zev::GbSaveParamFile(*a.p, Stored("s.gbp")));
  ASSERT_TRUE(zev::GbSaveLevelFile(*a.p, Stored("s.gbl")));

  Record b;
  // The file has three sections but this record has one setting, so the first section is read and
  // the others are left, without an error.
  ASSERT_EQ(zev::GbLoadParamFile(b.p.get(), Stored("s.gbp")), zev::kGbLoaded);
  EXPECT_EQ(b.p->setCapacity, 1);
  EXPECT_EQ(b.block->sets[0].recordLen, 100);
  Record c;
  // A mark on the first setting makes the copying visible: it reaches the third setting through
  // the second, as the level file carries no mirror value itself.
  c.block->sets[0].mirror = 1;
  ASSERT_EQ(zev::GbLoadLevelFile(c.p.get(), Stored("s.gbl")), zev::kGbLoaded);
  EXPECT_EQ(c.p->setCapacity, 3);
  EXPECT_EQ(c.block->count, 1);  // the entry count follows the shown setting, not the load
  EXPECT_EQ(c.block->sets[2].mirror, 1);  // a copy of the previous setting
  EXPECT_EQ(c.p->files[2].levels[0], 3);
  // Now that the level file has made three settings, the same parameter file fills all of them,
  // with lengths 100, 101 and 102.
  ASSERT_EQ(zev::GbLoadParamFile(c.p.get(), Stored("s.gbp")), zev::kGbLoaded);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.block->sets[i].recordLen, 100 + i);
}

TEST(GbOutFiles, LevelSectionsOfAllSlotsNamesAndVersionlessFiles) {
  // Without the version line; 128 levels in the first section; "00" is no name.
  std::string text = "% 2026/01/02 03:04\r\n%FILE1\r\n00\r\n0\r\n";
  for (int l = 1; l <= 128; ++l) text += std::to_string(l) + "\r\n";
  // The name line is taken by its position, so "%name" is a name although it begins like a section
  // mark. The section's single level ends at "%END", and its remaining slots stay 0.
  text += "%FILE2\r\n%name\r\n7\r\n4\r\n%END\r\n";
  Put("a.gbl", text);
  Record r;
  // An old name shows that "00" clears the field instead of leaving it as it was.
  std::strcpy(r.p->files[0].gbName, "old");
  ASSERT_EQ(zev::GbLoadLevelFile(r.p.get(), Stored("a.gbl")), zev::kGbLoaded);
  EXPECT_STREQ(r.p->files[0].gbName, "");
  EXPECT_EQ(r.p->files[0].levels[127], 128);
  EXPECT_STREQ(r.p->files[1].gbName, "%name");
  EXPECT_EQ(r.p->files[1].viaLevel, 7);
  EXPECT_EQ(r.p->files[1].levels[0], 4);
  EXPECT_EQ(r.p->files[1].levels[1], 0);
  EXPECT_EQ(r.p->setCapacity, 2);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(GbOutFiles, MoreThanNinetyNineSectionsReadNinetyNine) {
  std::string text = "%Ver3010\r\n% 2026/01/02 03:04\r\n";
  // The 101 sections are two more than a record can hold. The surplus is dropped without a message
  // and the load counts as successful, with "n99" as the last name.
  for (int i = 1; i <= 101; ++i) text += "%FILE" + std::to_string(i) + "\r\nn" + std::to_string(i) + "\r\n0\r\n1\r\n";
  text += "%END\r\n";
  Put("a.gbl", text);
  Record r;
  EXPECT_EQ(zev::GbLoadLevelFile(r.p.get(), Stored("a.gbl")), zev::kGbLoaded);
  EXPECT_EQ(r.p->setCapacity, 99);
  EXPECT_STREQ(r.p->files[98].gbName, "n99");
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(GbOutFiles, ALevelFileEndingEarlyKeepsTheSectionsBefore) {
  Put("a.gbl", "%Ver3010\r\n% t\r\n%FILE1\r\nA\r\n0\r\n1\r\n%FILE2\r\nB\r\n0\r\n2\r\n");
  Record r;
  // The text stops without "%END", so the second section counts as malformed. The load fails as a
  // whole, yet what the first section stored is not rolled back.
  MsgBoxScript::Expect("ファイルの書式が違います");
  EXPECT_EQ(zev::GbLoadLevelFile(r.p.get(), Stored("a.gbl")), zev::kGbLoadFailed);
  EXPECT_STREQ(r.p->files[0].gbName, "A");
  EXPECT_EQ(r.p->setCapacity, 2);  // the setting was added before its section broke off
}

TEST(GbOutFiles, ASettingThatCannotBeAddedEndsTheLoadWithTheHeapMessage) {
  Put("a.gbl", "%Ver3010\r\n% t\r\n%FILE1\r\nA\r\n0\r\n1\r\n%FILE2\r\nB\r\n0\r\n2\r\n%END\r\n");
  Record r;
  // The first section fits the setting that exists and is stored as usual. The second needs a new
  // one, which fails without a block, so the capacity stays 1 and the second name stays empty.
  r.p->sets = nullptr;  // no block to grow
  MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました");
  EXPECT_EQ(zev::GbLoadLevelFile(r.p.get(), Stored("a.gbl")), zev::kGbLoadFailed);
  EXPECT_EQ(r.p->setCapacity, 1);
  EXPECT_STREQ(r.p->files[0].gbName, "A");
  EXPECT_STREQ(r.p->files[1].gbName, "");
}

// One field of the second section replaced by a value outside its page's range.
TEST(GbOutFiles, AValueOutsideItsRangeIsMalformedAndLeavesTheSetting) {
  Record a;
  a.Settings(2);
  ASSERT_TRUE(zev::GbSaveParamFile(*a.p, Stored("good.gbp")));
  const std::string good = Slurp("good.gbp");
  // The 9 skips "//FILE2" and its line end, leaving the offset at the first value of the second
  // section.
  const size_t second = good.find("//FILE2\r\n") + 9;
  const std::string longCode(30, 'G');
  struct Case {
    int line;  // 1-based within the section
    // Values just past a limit stand beside ones too large for 16 bits: 65536 cut to 16 bits would
    // be 0 and could pass as valid. The long code has 30 characters, one more than fits with its
    // terminator.
    const char* value;
  } cases[] = {{6, "0"},     {7, "6"},       {9, "3"},           {10, "4"},  {10, "65536"}, {19, "5"},
               {24, "2"},    {29, "X"},      {29, "abcd"},       {30, "3"},  {31, longCode.c_str()},
               {37, "2"},    {3, "70000"},   {22, "100"}};
  for (const Case& c : cases) {
    std::string text = good;
    size_t at = second;
    for (int l = 1; l < c.line; ++l) at = text.find("\r\n", at) + 2;
    text.replace(at, text.find("\r\n", at) - at, c.value);
    Put("bad.gbp", text);
    Record r;
    r.Settings(2);
    // The file holds mirror 0, so a 1 beforehand shows which settings were written: the first
    // returns to 0, while the second must keep every byte, including values that came before the
    // bad line in its section.
    r.block->sets[0].mirror = r.block->sets[1].mirror = 1;
    const GbOutSet before = r.block->sets[1];
    MsgBoxScript::Expect("ファイルの書式が違います");
    EXPECT_EQ(zev::GbLoadParamFile(r.p.get(), Stored("bad.gbp")), zev::kGbLoadFailed) << c.line << " " << c.value;
    EXPECT_EQ(r.block->sets[0].mirror, 0) << "the first section is read";
    EXPECT_EQ(std::memcmp(&r.block->sets[1], &before, sizeof before), 0) << c.line << " " << c.value;
  }
}

TEST(GbOutFiles, AFileOfFewerSectionsLeavesTheRestAndNeedsNoEndAfterThem) {
  Record a;
  Distinct(&a.block->sets[0], 0);
  ASSERT_TRUE(zev::GbSaveParamFile(*a.p, Stored("one.gbp")));
  Record r;
  // The record has two settings and the file one section. The second setting keeps the default
  // length of 512, and the load still counts as complete.
  r.Settings(2);
  ASSERT_EQ(zev::GbLoadParamFile(r.p.get(), Stored("one.gbp")), zev::kGbLoaded);
  EXPECT_EQ(r.block->sets[0].recordLen, 100);
  EXPECT_EQ(r.block->sets[1].recordLen, 512);
}

// The host's buttons over the files.
TEST(GbOutFiles, ALoadDisablesItsButtonUntilAnotherFileIsChosen) {
  Record r;
  r.Settings(1);
  std::strcpy(r.p->paramFilePath, Stored("p.gbp").c_str());
  std::strcpy(r.p->levelFilePath, Stored("l.gbl").c_str());
  zev::GbOutModel m(r.p.get());
  m.Start();
  EXPECT_TRUE(m.ParamLoadEnabled());
  // Both files are written first so that the loads below succeed; each load then disables its own
  // button and leaves the other alone.
  m.SaveParam();
  m.SaveLevel();
  EXPECT_TRUE(m.LoadParam());
  EXPECT_FALSE(m.ParamLoadEnabled());
  EXPECT_TRUE(m.LevelLoadEnabled());
  EXPECT_TRUE(m.LoadLevel());
  EXPECT_FALSE(m.LevelLoadEnabled());
  m.SetName(zev::kGbParamFile, Stored("q.gbp"));  // as the keyboard box stores it
  EXPECT_FALSE(m.ParamLoadEnabled());
  // Choosing counts even for the file that was loaded before, whereas a name that is merely stored
  // leaves the button disabled.
  m.ChooseFile(zev::kGbParamFile, Stored("p.gbp"));
  EXPECT_TRUE(m.ParamLoadEnabled());
  // An empty name box reads and writes nothing.
  m.SetName(zev::kGbLevelFile, "");
  MsgBoxScript::Expect("レベル設定ファイルが指定されていません");
  EXPECT_FALSE(m.LoadLevel());
  MsgBoxScript::Expect("パラメータファイルが指定されていません");
  m.SetName(zev::kGbParamFile, "");
  m.SaveParam();
}

TEST(GbOutFiles, TheStartLoadsTheFolderParameterFileSilently) {
  Record a;
  Distinct(&a.block->sets[0], 0);
  ASSERT_TRUE(zev::GbSaveParamFile(*a.p, Stored("gbout.gbp")));
  Record r;
  // Start looks for "gbout.gbp" in the folder of the record's parameter file, not for the named
  // file, which isn't written here. A length of 100 instead of the default 512 shows that it was
  // read.
  std::strcpy(r.p->paramFilePath, Stored("board.gbp").c_str());
  zev::GbOutModel m(r.p.get());
  m.Start();
  EXPECT_EQ(r.block->sets[0].recordLen, 100);
  Record none;
  // This folder holds no "gbout.gbp", and its absence must not raise a message when the dialog
  // starts.
  std::strcpy(none.p->paramFilePath, Stored("sub\\board.gbp").c_str());
  zev::GbOutModel quiet(none.p.get());
  quiet.Start();
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

}  // namespace
