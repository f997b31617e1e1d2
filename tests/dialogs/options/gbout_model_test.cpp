// The Gerber output dialog's host without its window: the check before a move
// or a run, the moves between settings, the run through the record's writer
// after the confirmation, and what the confirmation lists.
#include "dialogs/options/gbout_model.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogs/options/gbout_confirm.h"
#include "dialogs/options/gbout_files.h"
#include "platform/paths.h"
#include "tests/dialogs/options/gbout_fixture.h"
#include "tests/support/test_env.h"

namespace {

using gbout_test::Record;
using tolva::test::MsgBoxScript;
using zev::GbOutModel;

int g_runs = 0;
GbOutParam* g_runRecord = nullptr;
plat::Hwnd g_runOwner = nullptr;
// Keeps the record and owner it was handed, so a test can check that Output passes both on
// unchanged.
int RecordRun(plat::Hwnd owner, GbOutParam* p) {
  ++g_runs;
  g_runRecord = p;
  g_runOwner = owner;
  return 1;
}

class GbOutModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runs = 0;
    rec_.p->runProc = RecordRun;
  }
  Record rec_;
  // The model is built from rec_'s pointer, so rec_ must stay declared above it: members are
  // initialized in the order of their declaration.
  GbOutModel model_{rec_.p.get()};
};

TEST_F(GbOutModelTest, ASettingWithoutLevelsIsRefusedAVialevelAloneSuffices) {
  model_.Start();
  int confirms = 0;
  auto confirm = [&] {
    ++confirms;
    return 1;
  };
  // Output and Next share the same check, and it comes before the confirmation, so a refused
  // setting asks nothing and moves nowhere.
  MsgBoxScript::Expect("出力レベルが指定されていません");
  EXPECT_FALSE(model_.Output(confirm, nullptr));
  MsgBoxScript::Expect("出力レベルが指定されていません");
  EXPECT_FALSE(model_.Next());
  EXPECT_EQ(model_.Index(), 0);
  EXPECT_EQ(confirms, 0);
  // With all output levels still 0, a via level is enough to pass the check.
  rec_.p->files[0].viaLevel = 2;
  EXPECT_TRUE(model_.Output(confirm, nullptr));
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(g_runs, 1);
}

TEST_F(GbOutModelTest, RunCoversTheSettingsUpToTheShownOne) {
  rec_.Settings(3);
  for (int i = 0; i < 3; ++i) rec_.p->files[i].levels[0] = static_cast<int16_t>(i + 1);
  model_.Start();
  // Three settings exist, so this moves to the second without adding one. The block's count
  // follows to 2, which is why the confirmation lists two files while the status still names three
  // settings.
  ASSERT_TRUE(model_.Next());
  EXPECT_EQ(model_.Status(), " 2／3");
  std::vector<zev::GbConfirmRow> listed;
  std::string count;
  // An arbitrary non-null value, used just for comparison, shows that the owner reaches the
  // writer.
  plat::Hwnd owner = reinterpret_cast<plat::Hwnd>(0x131);
  EXPECT_TRUE(model_.Output(
      [&] {
        // The rows are taken inside the callback to capture what the confirmation would show at
        // the moment it is asked.
        listed = zev::GbConfirmRows(*rec_.p);
        count = zev::GbConfirmCountText(*rec_.p);
        return 1;
      },
      owner));
  EXPECT_EQ(count, "2");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].file, " board.G01");
  EXPECT_EQ(listed[1].file, " board.G02");
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_runRecord, rec_.p.get());
  EXPECT_EQ(g_runOwner, owner);
  // The parameter file still covers every setting.
  const std::string path = plat::WindowsPath(tolva::test::TempDir() + "three.gbp");
  ASSERT_TRUE(zev::GbSaveParamFile(*rec_.p, path));
  std::string text;
  std::FILE* f = std::fopen((tolva::test::TempDir() + "three.gbp").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The character is held in an int so that a byte of 0xFF isn't taken for the end of the file.
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(f);
  EXPECT_NE(text.find("//FILE3\r\n"), std::string::npos);
  EXPECT_EQ(text.find("//FILE4"), std::string::npos);
}

TEST_F(GbOutModelTest, GoingBackDoesNotRunTheWriter) {
  rec_.p->files[0].levels[0] = 1;
  model_.Start();
  // An answer of 2 means going back. The setting has a level, so the false result comes from this
  // answer and not from the check.
  EXPECT_FALSE(model_.Output([] { return 2; }, nullptr));
  EXPECT_EQ(g_runs, 0);
}

TEST_F(GbOutModelTest, ANewSettingCopiesTheFormatWithItsOwnFileAndNoLevels) {
  GbOutSet& first = rec_.block->sets[0];
  first.unit = 1;
  first.mirror = 2;
  std::strcpy(first.flashCode, "G55D03");
  rec_.p->files[0].levels[0] = 4;
  rec_.p->files[0].viaLevel = 1;
  model_.Start();
  ASSERT_TRUE(model_.Next());
  EXPECT_EQ(rec_.p->setCapacity, 2);
  EXPECT_EQ(rec_.block->count, 2);
  // The whole setting is copied, but its file row is not: the path is the row's own, and the via
  // level and output levels start at 0.
  EXPECT_EQ(std::memcmp(&rec_.block->sets[1], &first, sizeof first), 0);
  EXPECT_STREQ(model_.Row().path, "c:\\pcb\\board.G02");
  EXPECT_EQ(model_.Row().viaLevel, 0);
  EXPECT_EQ(model_.Row().levels[0], 0);
  EXPECT_EQ(&model_.Shown(), &rec_.block->sets[1]);
  model_.Prev();
  // Going back lowers the count to the shown setting, while the setting that was added stays in
  // the capacity and can be reached again.
  EXPECT_EQ(rec_.block->count, 1);
  EXPECT_EQ(rec_.p->setCapacity, 2);
}

TEST_F(GbOutModelTest, MovesStopAtTheFirstAndTheNinetyNinthSetting) {
  model_.Start();
  EXPECT_FALSE(model_.PrevEnabled());
  // Moving from setting 1 to 99 takes 98 steps. A new setting starts without levels and Next would
  // refuse to leave it, so a via level is set before each move.
  for (int i = 0; i < 98; ++i) {
    model_.Row().viaLevel = 1;
    ASSERT_TRUE(model_.Next()) << i;
  }
  EXPECT_FALSE(model_.NextEnabled());
  EXPECT_TRUE(model_.PrevEnabled());
  EXPECT_EQ(model_.Status(), " 99／99");
  // With a level in place, the refusal that follows can come only from the limit of 99.
  model_.Row().viaLevel = 1;
  EXPECT_FALSE(model_.Next());
  EXPECT_EQ(rec_.p->setCapacity, 99);
}

TEST_F(GbOutModelTest, AutomaticCodeFromAnEmptyNumberStoresZeroAndIsRefused) {
  rec_.Settings(2);
  rec_.block->sets[1].autoDcode = 1;
  rec_.p->files[0].levels[0] = 1;
  model_.Start();
  // The number box is empty, so the click stores 0, and it does so in both settings; the second
  // began with 1 to make that visible.
  model_.Basic().Click(zev::kGbAutoFrom);
  EXPECT_EQ(rec_.block->sets[0].autoDcode, 0);
  EXPECT_EQ(rec_.block->sets[1].autoDcode, 0);
  MsgBoxScript::Expect("自動Ｄコードが指定されていません");
  EXPECT_FALSE(model_.Output([] { return 1; }, nullptr));
  // The fill outline's "ON" without a D-code is refused first.
  model_.Basic().Click(zev::kGbFillOn);
  MsgBoxScript::Expect("Ｄコードが指定されていません");
  EXPECT_FALSE(model_.Next());
  EXPECT_EQ(g_runs, 0);
}

TEST_F(GbOutModelTest, TheShownAutomaticCodeGoesToEveryEntryBeforeARun) {
  rec_.Settings(2);
  rec_.p->files[0].levels[0] = rec_.p->files[1].levels[0] = 1;
  model_.Start();
  ASSERT_TRUE(model_.Next());
  // Only the second, shown setting gets the code here; the first still has 0 until Output copies
  // the value across and runs.
  model_.Shown().autoDcode = 1;
  EXPECT_TRUE(model_.Output([] { return 1; }, nullptr));
  EXPECT_EQ(rec_.block->sets[0].autoDcode, 1);
}

TEST(GbConfirm, RowsShowTheViaLevelAndTheOutputLevels) {
  Record rec;
  rec.p->files[0].viaLevel = 3;
  rec.p->files[0].levels[0] = 1;
  rec.p->files[0].levels[1] = 2;
  rec.p->files[0].levels[2] = 5;
  auto rows = zev::GbConfirmRows(*rec.p);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].via, "3 ");
  EXPECT_EQ(rows[0].levels, " 1,2,5");
  // A via level of 0 means none and is listed as empty text, not as "0".
  rec.p->files[0].viaLevel = 0;
  std::strcpy(rec.p->files[0].path, "z:\\out\\\x95\x5c.G01");  // "表" ends in 0x5C, no separator
  // A search for the last backslash by single bytes would stop inside the character and give "
  // .G01"; the expected name keeps it whole.
  rows = zev::GbConfirmRows(*rec.p);
  EXPECT_EQ(rows[0].via, "");
  EXPECT_EQ(rows[0].file, " 表.G01");
}

}  // namespace
