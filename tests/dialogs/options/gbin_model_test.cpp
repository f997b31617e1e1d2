// The Gerber input dialog without its window: the file list and the
// registration into the record's block, the working setting and its boxes,
// the .gip file and the folder listing.
#include "dialogs/options/gbin_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/options/gbin_files.h"
#include "dialogs/tools/sel_folder_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/options/gbin_fixture.h"
#include "tests/dialogs/options/home_paths.h"
#include "tests/support/test_env.h"

namespace {

using gbin_test::Record;
using gbin_test::Touch;
using tolva::test::MsgBoxScript;
using zev::GbInModel;

// Writes the bytes unchanged, which matters because the .gip files built here use CR LF.
void Put(const std::string& name, const std::string& bytes) {
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << bytes;
}

// Drives the model on a Record without any window. Where the dialog would open the keyboard box,
// Enter takes the next answer queued by Type. model_ is built from rec_'s parameter block and so
// must be declared after it.
class GbInModelTest : public ::testing::Test {
 protected:
  void SetUp() override { QuilletInitialize(nullptr, &param_, nullptr); }
  // Discards unused answers and detaches the keyboard input from param_, which is about to be
  // destroyed.
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  // Files in the folder, then the dialog's start.
  void Start(std::initializer_list<const char*> files) {
    // The files must exist before Start, because Start is what lists the folder.
    for (const char* f : files) Touch(f);
    model_.Start();
  }
  // Gives the list row, which differs from the position in the block as soon as an unregistered
  // file stands above it.
  int IndexOf(const std::string& name) const {
    for (size_t i = 0; i < model_.Items().size(); ++i)
      if (model_.Items()[i].name == name) return static_cast<int>(i);
    return -1;
  }
  // Registers a file with the working setting's X offset set to 'tag'.
  void RegisterWith(const std::string& name, int32_t tag, int levelIndex = 0) {
    // The file is selected first: selecting a registered file loads its entry into the working
    // setting, which would overwrite an offset entered earlier.
    model_.Select(IndexOf(name));
    // Offsets are stored in 1/100000 mm, so a tag of 400000 is typed as 4.000000 and comes back as
    // 400000.
    Type(std::to_string(tag / 100000.0));
    // The offset boxes are disabled while the "off" box is ticked, so it is cleared before the
    // entry.
    model_.Click(zev::kGbInOffsetOff, false);
    ASSERT_TRUE(model_.Enter(zev::kGbInOffsetX, nullptr));
    model_.SetLevelIndex(levelIndex);
    model_.Register();
  }
  void Type(const std::string& line) { quillet::ScriptAnswer({{line}}); }
  // Lists the names in the entries that count covers; entries beyond it may still hold old data.
  std::vector<std::string> Block() const {
    std::vector<std::string> out;
    for (int i = 0; i < rec_.block->count; ++i) out.push_back(rec_.block->sets[i].fileName);
    return out;
  }

  QuilletParam param_{};
  Record rec_;
  GbInModel model_{rec_.p.get()};
};

TEST_F(GbInModelTest, RegisteringEnablesTheRunAndFixesTheFolder) {
  Start({"a.g01", "b.g02"});
  EXPECT_FALSE(model_.Enabled(zev::kGbInRun));
  EXPECT_FALSE(model_.Enabled(zev::kGbInClear));
  // The record arrives with a count of 1 for its entry of defaults. Start takes those values over
  // and leaves the block empty.
  EXPECT_EQ(rec_.block->count, 0);
  model_.Select(1);
  // The index is zero-based, so 2 stands for level 3.
  model_.SetLevelIndex(2);
  model_.Register();
  EXPECT_TRUE(model_.Enabled(zev::kGbInRun));
  EXPECT_TRUE(model_.Enabled(zev::kGbInClear));
  // The entries hold bare file names, so the folder and the filter may not change while one of
  // them is registered.
  for (int id : {zev::kGbInFolder, zev::kGbInFolderBrowse, zev::kGbInFilter}) EXPECT_FALSE(model_.Enabled(id)) << id;
  EXPECT_EQ(model_.Items()[1].Text(), "b.g02\t3: L3");
  EXPECT_EQ(rec_.p->fileCount, 1);
  EXPECT_EQ(rec_.Entry(0).level, 3);
  EXPECT_STREQ(rec_.Entry(0).fileName, "b.g02");
  // The three numbers are the position in the block, the number of entries and the row in the
  // list.
  EXPECT_EQ(model_.Status(), "cur=0 max=1 sel=1");
  model_.Unregister();
  EXPECT_EQ(model_.Items()[1].Text(), "b.g02");
  EXPECT_FALSE(model_.Enabled(zev::kGbInRun));
  EXPECT_FALSE(model_.Enabled(zev::kGbInClear));
  // With the last registration gone, the folder and the filter can be changed again.
  for (int id : {zev::kGbInFolder, zev::kGbInFolderBrowse, zev::kGbInFilter}) EXPECT_TRUE(model_.Enabled(id)) << id;
  EXPECT_EQ(rec_.block->count, 0);
}

// The block is kept in list order whatever the order of registration, so a file's position is the
// number of registered files above it.
TEST_F(GbInModelTest, TheBlockFollowsTheListOrder) {
  Start({"a.g01", "b.g01", "c.g01", "d.g01"});
  RegisterWith("b.g01", 100000);
  RegisterWith("c.g01", 200000);
  RegisterWith("d.g01", 300000);  // below two: the third entry
  EXPECT_EQ(Block(), (std::vector<std::string>{"b.g01", "c.g01", "d.g01"}));
  RegisterWith("a.g01", 400000);  // above them: theirs move down
  EXPECT_EQ(Block(), (std::vector<std::string>{"a.g01", "b.g01", "c.g01", "d.g01"}));
  // The offsets serve as tags here: they show that whole settings moved with the names, not the
  // names alone.
  EXPECT_EQ(rec_.Entry(0).offsetX, 400000);
  EXPECT_EQ(rec_.Entry(1).offsetX, 100000);
  EXPECT_EQ(rec_.Entry(3).offsetX, 300000);
  // Registering again replaces the file's settings and level in place.
  RegisterWith("c.g01", 500000, 4);
  EXPECT_EQ(Block(), (std::vector<std::string>{"a.g01", "b.g01", "c.g01", "d.g01"}));
  EXPECT_EQ(rec_.Entry(2).offsetX, 500000);
  // Level index 4 is level 5, and the list text must change along with the entry.
  EXPECT_EQ(rec_.Entry(2).level, 5);
  EXPECT_EQ(model_.Items()[2].level, "5: L5");
  // Unregistering the second moves the later ones up.
  model_.Select(1);
  model_.Unregister();
  EXPECT_EQ(Block(), (std::vector<std::string>{"a.g01", "c.g01", "d.g01"}));
  // c.g01 has moved from the third entry to the second and still carries its 500000.
  EXPECT_EQ(rec_.Entry(1).offsetX, 500000);
}

TEST_F(GbInModelTest, TheHundredthRegistrationIsRefused) {
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.gbr", i);
    Touch(name);
  }
  model_.Start();
  ASSERT_EQ(model_.Items().size(), 100u);
  // Registers rows 0 to 98, which fills the block to its limit of 99 and leaves the last file
  // over.
  for (int i = 0; i < 99; ++i) {
    model_.Select(i);
    model_.Register();
  }
  EXPECT_EQ(rec_.p->fileCount, 99);
  EXPECT_FALSE(model_.Enabled(zev::kGbInRegister));
  model_.Select(99);
  MsgBoxScript::Expect("これ以上登録できません。");
  // The button is already disabled, yet Register checks the limit itself, so a direct call is
  // refused with the message too.
  model_.Register();
  EXPECT_EQ(rec_.p->fileCount, 99);
  EXPECT_FALSE(model_.Items()[99].registered);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

// Start selects nothing, and both calls must then leave the list and the count alone.
TEST_F(GbInModelTest, RegisteringWithoutASelectionDoesNothing) {
  Start({"a.g01"});
  model_.Register();
  EXPECT_EQ(rec_.p->fileCount, 0);
  EXPECT_FALSE(model_.Items()[0].registered);
  model_.Unregister();  // nothing registered is selected either
  EXPECT_EQ(rec_.p->fileCount, 0);
}

TEST_F(GbInModelTest, ChangesGoIntoTheSelectedRegisteredFileOnly) {
  Start({"a.g01", "b.g01"});
  model_.Select(0);
  model_.Register();
  model_.Select(1);  // not registered: only the working setting changes
  // The radio buttons' numbers follow one another in the order of the stored values, so "off" plus
  // 2 stores mirror 2.
  model_.Click(zev::kGbInMirrorOff + 2, true);
  EXPECT_EQ(model_.Working().mirror, 2);
  EXPECT_EQ(rec_.Entry(0).mirror, 0);
  model_.Select(0);  // registered: its entry is shown and edited
  // Selecting a.g01 replaces the working setting with its entry, so the mirror 2 set for b.g01 is
  // no longer shown.
  EXPECT_EQ(model_.Working().mirror, 0);
  EXPECT_TRUE(model_.Enabled(zev::kGbInClear));
  model_.Click(zev::kGbInRot0 + 3, true);
  // The digit list begins at 1, so index 4 means five digits.
  model_.SelectCombo(zev::kGbInDecDigits, 4);
  EXPECT_EQ(rec_.Entry(0).rotation, 3);
  EXPECT_EQ(rec_.Entry(0).decDigits, 5);
  // An edit copies the settings into the entry but must keep the name it is registered under.
  EXPECT_STREQ(rec_.Entry(0).fileName, "a.g01");
}

TEST_F(GbInModelTest, OffsetsInInchesAndTheirOffBox) {
  Start({"a.g01"});
  // The unit is changed before anything is typed, so the offsets that follow are read as inches.
  model_.Click(zev::kGbInMm + 1, true);
  EXPECT_EQ(model_.Text(zev::kGbInUnitLabelX), "ｲﾝﾁ");
  Type("0.5");
  model_.Click(zev::kGbInOffsetOff, false);
  ASSERT_TRUE(model_.Enter(zev::kGbInOffsetX, nullptr));
  Type("-0.5");
  ASSERT_TRUE(model_.Enter(zev::kGbInOffsetY, nullptr));
  // 0.5 inch is 12.7 mm, and at 100000 units to the millimetre that makes 1270000.
  EXPECT_EQ(model_.Working().offsetX, 1270000);
  EXPECT_EQ(model_.Working().offsetY, -1270000);
  model_.Show();
  EXPECT_EQ(model_.Text(zev::kGbInOffsetX), "0.500");
  // Ticking the box sets the working offsets to 0 but leaves the boxes' values in place, so
  // clearing it brings both offsets back.
  model_.Click(zev::kGbInOffsetOff, true);
  EXPECT_EQ(model_.Working().offsetX, 0);
  EXPECT_EQ(model_.Working().offsetY, 0);
  EXPECT_EQ(model_.Text(zev::kGbInOffsetX), "0.500");
  EXPECT_FALSE(model_.Enabled(zev::kGbInOffsetX));
  model_.Click(zev::kGbInOffsetOff, false);
  EXPECT_EQ(model_.Working().offsetX, 1270000);
  EXPECT_EQ(model_.Working().offsetY, -1270000);
  // Back in millimetres the same offset shows 12.700.
  model_.Click(zev::kGbInMm, true);
  // The stored 1270000 does not change with the unit; only its display does, from 0.500 to 12.700.
  EXPECT_EQ(model_.Text(zev::kGbInOffsetX), "12.700");
}

TEST_F(GbInModelTest, ScaleAndTheShortTexts) {
  Start({});
  // The scale is stored in units of 1/100000, so the default of 100000 is 1 and ticks the "one"
  // box.
  EXPECT_TRUE(model_.Checked(zev::kGbInScaleOne));
  EXPECT_FALSE(model_.Enabled(zev::kGbInScale));
  model_.Click(zev::kGbInScaleOne, false);
  Type("1.5");
  ASSERT_TRUE(model_.Enter(zev::kGbInScale, nullptr));
  // 1.5 times 100000 is 150000.
  EXPECT_EQ(model_.Working().scale, 150000);
  EXPECT_EQ(model_.Text(zev::kGbInScale), "1.500");
  model_.Click(zev::kGbInScaleOne, true);
  EXPECT_EQ(model_.Working().scale, 100000);
  model_.Click(zev::kGbInScaleOne, false);
  // The typed scale was kept while the box was ticked and applies again once it is cleared.
  EXPECT_EQ(model_.Working().scale, 150000);
  // 'X', 'Y' and 'D' are taken out of the other EOB text.
  EXPECT_FALSE(model_.Enabled(zev::kGbInEobOtherText));
  model_.Click(zev::kGbInEobOther, true);
  EXPECT_TRUE(model_.Enabled(zev::kGbInEobOtherText));
  Type("XD%");
  MsgBoxScript::Expect("'X', 'Y', 'D'は入力できません");
  // Enter still succeeds: the forbidden letters are reported and dropped, and "XD%" leaves "%".
  ASSERT_TRUE(model_.Enter(zev::kGbInEobOtherText, nullptr));
  EXPECT_STREQ(model_.Working().eobOtherText, "%");
}

TEST_F(GbInModelTest, LevelItemsNameTheirLevels) {
  Start({});
  // Level 4's name begins with two blanks and is shown as no name at all, though the item keeps
  // its number.
  EXPECT_EQ(model_.LevelItems(), (std::vector<std::string>{"1: L1", "2: L2", "3: L3", "4: ", "5: L5"}));
  model_.SetLevelIndex(7);  // no such item
  EXPECT_EQ(model_.LevelIndex(), 0);
}

// Builds a .gip file: a comment line with a time, one value to a line, then the end marker unless
// the caller leaves it out.
std::string Gip(const std::vector<std::string>& values, bool end = true) {
  std::string s = "// 2026/12/16 00:10\r\n";
  for (const std::string& v : values) s += v + "\r\n";
  return end ? s + "//END\r\n" : s;
}

TEST_F(GbInModelTest, AGipWrittenThenReadRestoresAllValues) {
  Start({});
  GbInSet s{};
  gbin_test::Defaults(&s);
  int16_t* shorts[] = {&s.charCode, &s.coordMode, &s.unit, &s.intDigits, &s.decDigits, &s.zeroSuppress, &s.mirror,
                       &s.viaOmit,  &s.eobStar,   &s.eobDollar, &s.eobCR, &s.eobLF, &s.eobOther, &s.lineCodeSel};
  int16_t v = 1;
  // The fourteen fields get the values 1 to 14, so two fields exchanged between writing and
  // reading would show up.
  for (int16_t* f : shorts) *f = v++;
  s.rotation = -3;
  s.scale = 250000;
  s.offsetX = -1270000;
  s.offsetY = 2540000;
  std::strcpy(s.eobOtherText, "%$");
  std::strcpy(s.lineCodeText, "G1");
  std::strcpy(s.apertureCode, "G54D");
  std::strcpy(s.flashCode, "G01XYD03*");
  std::strcpy(s.lineOpenCode, "XYD01");
  std::strcpy(s.lineCloseCode, "XYD02");
  const std::string path = rec_.p->paramFilePath;
  ASSERT_TRUE(zev::GbInSaveParamFile(s, path));
  GbInSet back{};
  // The name and the level are not part of the file, so loading must leave these two as they
  // stand.
  std::strcpy(back.fileName, "kept.g01");
  back.level = 4;
  ASSERT_EQ(zev::GbInLoadParamFile(&back, path), zev::kGbInLoaded);
  // Given to s after it was saved, so that the comparison below can cover the whole structure.
  std::strcpy(s.fileName, "kept.g01");
  s.level = 4;
  // Compares every byte, including those behind the texts' terminators. This works because both
  // structures started out zeroed.
  EXPECT_EQ(std::memcmp(&s, &back, sizeof s), 0);
  // The dialog's own load shows it.
  model_.LoadParam();
  EXPECT_EQ(model_.Working().scale, 250000);
  EXPECT_EQ(model_.Text(zev::kGbInScale), "2.500");
}

TEST_F(GbInModelTest, MalformedGipFilesChangeNothing) {
  Start({});
  // The 24 values of a well-formed file, in file order. The odd file further down changes them by
  // index.
  const std::vector<std::string> values = {"1", "0", "0", "3", "4", "1", "0", "0", "100000", "0", "0", "0",
                                           "1", "0", "0", "0",  "0", "*", "0", "",  "",       "",  "",  ""};
  // A copy, not a reference, because Working follows later changes.
  const GbInSet before = model_.Working();
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"no end marker", Gip(values, false), "ファイルの書式が違います"},
      {"a value too many", Gip([&] { auto v = values; v.push_back("9"); return v; }()), "ファイルの書式が違います"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("board.gip", c.bytes);
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(c.message);
    model_.LoadParam();
    EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
    // Although values were read before the fault was met, none of them may reach the working
    // setting.
    EXPECT_EQ(std::memcmp(&before, &model_.Working(), sizeof before), 0);
  }
  // Comment lines anywhere are passed over; values beyond the offered ones select nothing.
  auto odd = values;
  odd[3] = "9";   // integer digits
  odd[6] = "7";   // mirror
  // The field holds eight bytes with the terminator, so seven of the ten characters remain.
  odd[17] = "ABCDEFGHIJ";  // cut to its field
  std::string text = Gip(odd);
  // Puts a second comment line right behind the first line's CR LF.
  text.insert(text.find("\r\n") + 2, "// note\r\n");
  Put("board.gip", text);
  model_.LoadParam();
  EXPECT_EQ(model_.Working().intDigits, 9);
  // The 9 is kept in the setting, but no item of the list matches it, so the list shows no choice.
  EXPECT_EQ(model_.ComboIndex(zev::kGbInIntDigits), -1);
  for (int id = zev::kGbInMirrorOff; id < zev::kGbInMirrorOff + 3; ++id) EXPECT_FALSE(model_.Checked(id));
  EXPECT_STREQ(model_.Working().eobOtherText, "ABCDEFG");
}

TEST_F(GbInModelTest, TheStartReadsGbinGipBesideTheParameterFile) {
  std::vector<std::string> values(24, "0");
  // Value 8 is the scale; 300000 is 3, so the "one" box is not ticked.
  values[8] = "300000";
  // gbin.gip must be there before Start, which reads it from the folder of the parameter file.
  Put("gbin.gip", Gip(values));
  Start({});
  EXPECT_EQ(model_.Working().scale, 300000);
  EXPECT_FALSE(model_.Checked(zev::kGbInScaleOne));
  // Missing: silent.
  std::filesystem::remove(tolva::test::TempDir() + "gbin.gip");
  // A second model on the same record starts with the file gone and must show no message.
  GbInModel other(rec_.p.get());
  other.Start();
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(GbInModelTest, TheListingMatchesNamesInEitherCase) {
  Touch("BOARD.G01");
  Touch("board.g02");
  Touch("a.gbr");
  Touch("notes.txt");
  Touch("z.GTL");
  // The directory's name matches the filter, but directories are not listed.
  std::filesystem::create_directory(tolva::test::TempDir() + "sub.g99");
  Touch("ro.g03");
  // Without the owner's write permission the file is read-only, and the listing leaves it out
  // although its name matches.
  std::filesystem::permissions(tolva::test::TempDir() + "ro.g03", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  Touch("\xF0\x9F\x98\x80.g04");  // a name Shift-JIS cannot hold
  const auto names = zev::GbInListFolder(rec_.p->boardFolder, "*.g*");
  // The order ignores case as well: BOARD.G01 stands between a.gbr and board.g02.
  EXPECT_EQ(names, (std::vector<std::string>{"a.gbr", "BOARD.G01", "board.g02", "z.GTL"}));
  // A "?" takes exactly one character, so "X" fits the first one and "XY" does not.
  EXPECT_TRUE(zev::GbInNameMatches("X.G01", "?.g0?"));
  EXPECT_FALSE(zev::GbInNameMatches("XY.G01", "?.g0?"));
  // The folder box without its backslash lists the same.
  std::string folder = rec_.p->boardFolder;
  // Takes off the closing backslash; the model has to supply it when it joins folder and filter.
  folder.pop_back();
  std::snprintf(rec_.p->boardFolder, sizeof rec_.p->boardFolder, "%s", folder.c_str());
  model_.Start();
  EXPECT_EQ(model_.Items().size(), 4u);
}

TEST_F(GbInModelTest, TheFolderButtonListsThePickedFolder) {
  std::filesystem::create_directory(tolva::test::TempDir() + "gb");
  std::filesystem::create_directory(tolva::test::TempDir() + "other");
  Touch("gb/x.g01");
  Start({"top.g01"});
  ASSERT_EQ(model_.Items().size(), 1u);
  // The picker opens at the folder; a double-click there goes into its first subfolder.
  DLG_SelFolderSetTestHook([](zev::SelFolderModel& m) {
    // Does what a double-click would: opens the selected subfolder, here gb, before the picker is
    // accepted with 1.
    m.Open(m.Selected());
    return 1;
  });
  model_.PickFolder();
  DLG_SelFolderSetTestHook(nullptr);
  // The folder is stored in Windows form with a closing backslash.
  EXPECT_EQ(model_.Name(zev::kGbInFolder), plat::WindowsPath(tolva::test::TempDir()) + "gb\\");
  ASSERT_EQ(model_.Items().size(), 1u);
  EXPECT_EQ(model_.Items()[0].name, "x.g01");
  // Cancelled: the folder stays, the list is filled again.
  DLG_SelFolderSetTestHook([](zev::SelFolderModel&) { return 0; });
  model_.PickFolder();
  DLG_SelFolderSetTestHook(nullptr);
  EXPECT_EQ(model_.Items().size(), 1u);
}

TEST_F(GbInModelTest, PathBoxesShowNativePathsAndKeepTheStoredForm) {
  using options_test::HomePath;
  // The home folder is stored as drive c:, so c:\tpl is shown as tpl below the home folder.
  std::strcpy(rec_.p->paramFilePath, "c:\\tpl\\board.gip");
  EXPECT_EQ(model_.Text(zev::kGbInParamFile), HomePath("tpl/board.gip"));
  EXPECT_EQ(model_.Text(zev::kGbInFilter), "*.g*");
  struct Case {
    int box;
    std::string typed, stored;
  };
  // Paths below the home folder are stored under c: and others under z:, so /srv/b.gis becomes
  // z:\srv\b.gis. A folder keeps its closing separator in both forms.
  const Case cases[] = {
      {zev::kGbInParamFile, HomePath("new/b.gip"), "c:\\new\\b.gip"},
      {zev::kGbInSummaryFile, "/srv/b.gis", "z:\\srv\\b.gis"},
      {zev::kGbInFolder, HomePath("gb/"), "c:\\gb\\"},
      // The filter is a pattern, not a path: kept as typed.
      {zev::kGbInFilter, "*.G0?", "*.G0?"},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    ASSERT_TRUE(model_.Enter(c.box, nullptr)) << c.typed;
    // Name gives the stored form and Text the displayed one, which must match what was typed after
    // the conversion there and back.
    EXPECT_EQ(model_.Name(c.box), c.stored) << c.typed;
    EXPECT_EQ(model_.Text(c.box), c.typed) << c.typed;
  }
}

}  // namespace

namespace {

// The hidden code groups compose their strings as the output dialog's code
// page does: words, "補間" after the interpolation code, "EOB", "▲" with the
// edit box's text, nothing while the group's "OFF" box is ticked, and no
// word that would make the string 30 bytes long.
TEST_F(GbInModelTest, TheHiddenCodeGroupsComposeTheirStringsFromWords) {
  Touch("a.g01");
  // Start sets the block's count to 0 but still reads this entry, so each case can write its
  // values here and start again.
  GbInSet& caller = rec_.block->sets[0];  // what the dialog starts from
  // A reference, so it shows the working setting after each Start and each press.
  const GbInSet& w = model_.Working();
  struct Case {
    const char* what;
    const char* before;  // the flash code
    int16_t lineCodeSel;
    const char* lineText;
    std::vector<int> presses;
    const char* after;
  } cases[] = {
      {"words append their captions", "G01", 0, "", {1580, 1581, 1585}, "G01D03XY"},
      {"補間 with G01", "X", 0, "", {1586}, "XG01"},
      {"補間 with the other text", "X", 2, "G1", {1586}, "XG1"},
      {"補間 with none adds nothing", "X", 1, "", {1586}, "X"},
      {"an empty string is the OFF box: nothing appends", "", 0, "", {1580, 1586}, ""},
      {"the word that would reach 30 bytes is refused", "1234567890123456789012345678", 0, "", {1580}, "1234567890123456789012345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::strcpy(caller.flashCode, c.before);
    caller.lineCodeSel = c.lineCodeSel;
    std::strcpy(caller.lineCodeText, c.lineText);
    model_.Start();
    MsgBoxScript::Clear();
    // Picks out the one case that expects a message: the string is unchanged, it was not empty and
    // the line code is not set to none. There, 28 characters and the 3 of "D03" would make 31.
    const bool refused = std::string(c.after) == c.before && !std::string(c.before).empty() && c.lineCodeSel != 1;
    if (refused) MsgBoxScript::Expect("これ以上入力できません。(D03)");
    for (int id : c.presses) model_.PressCode(id);
    EXPECT_STREQ(w.flashCode, c.after);
    EXPECT_EQ(MsgBoxScript::Shown().size(), refused ? 1u : 0u);
    EXPECT_EQ(model_.Text(zev::kGbInCodeFlashText), c.after) << "the hidden display";
    // The OFF box has no state of its own to set up: it is ticked exactly when the string is
    // empty.
    EXPECT_EQ(model_.Checked(zev::kGbInCodeApertureOff + 1), c.after[0] == '\0') << "the OFF box";
  }
  // "EOB" appends the end-of-block word; "▲" the edit box's text, which
  // refuses 'X', 'Y' and 'D'.
  std::strcpy(caller.lineCloseCode, "G01");
  // With "*" and CR chosen, the end-of-block word is "*CR", which the press below appends to
  // "G01".
  caller.eobStar = 1, caller.eobDollar = 0, caller.eobCR = 1, caller.eobLF = 0, caller.eobOther = 0;
  model_.Start();
  model_.PressCode(1597);
  EXPECT_STREQ(w.lineCloseCode, "G01*CR");
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("'X', 'Y', 'D'は入力できません。");
  Type("XD1");
  // The letters are taken out and the entry still succeeds, so "XD1" leaves "1" for the button to
  // append.
  ASSERT_TRUE(model_.Enter(1599, nullptr));
  EXPECT_EQ(model_.Text(1599), "1");
  model_.PressCode(1598);
  EXPECT_STREQ(w.lineCloseCode, "G01*CR1");
  // Ticking the OFF box empties the string; the buttons then do nothing.
  model_.Click(zev::kGbInCodeApertureOff + 3, true);
  EXPECT_STREQ(w.lineCloseCode, "");
  // An empty string counts as switched off, so a press appends nothing until the box is cleared.
  model_.PressCode(1594);
  EXPECT_STREQ(w.lineCloseCode, "");
  // Every button and edit box of the groups is disabled in the dialog.
  for (const zev::GbInCodeButton& b : zev::GbInCodeButtons()) EXPECT_FALSE(model_.Enabled(b.id)) << b.id;
  EXPECT_EQ(zev::GbInCodeButtons().size(), 27u);
}

// A change made through a hidden group while a registered file is selected
// goes into that file's entry, as every other setting does.
TEST_F(GbInModelTest, AHiddenGroupsChangeGoesIntoTheSelectedRegisteredFile) {
  // Must be written before Start, which carries it into the working setting; Register then copies
  // it back into the entry.
  std::strcpy(rec_.block->sets[0].apertureCode, "G54");
  Start({"a.g01", "b.g01"});
  model_.Select(IndexOf("a.g01"));
  model_.Register();
  // The position must be 0, because the check below reads the block's first entry.
  ASSERT_EQ(model_.Position(), 0);
  // Appends "D" to "G54" in the working setting, and the change must arrive in the entry without a
  // second Register.
  model_.PressCode(1574);
  EXPECT_STREQ(rec_.block->sets[0].apertureCode, "G54D");
}

}  // namespace
