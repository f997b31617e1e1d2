// The three pages of the Gerber output dialog without their windows: the
// basic page's units and boxes, the level page's picks and deletions, the
// code page's composition of code strings.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/options/gbout_model.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/options/gbout_fixture.h"
#include "tests/support/test_env.h"

namespace {

using gbout_test::Record;
using tolva::test::MsgBoxScript;

// The three page references point into model_, so they must stay declared after it. SetUp has
// already started the model, so tests that then change a setting directly call Start again to make
// the pages show it.
class GbPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuilletInitialize(nullptr, &param_, nullptr);
    model_.Start();
  }
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
  }
  // Queues one line as the answer to the next keyboard box, so it has to come before the Enter
  // call that opens the box.
  void Type(const std::string& line) { quillet::ScriptAnswer({{line}}); }

  QuilletParam param_{};
  Record rec_;
  zev::GbOutModel model_{rec_.p.get()};
  zev::GbBasicModel& basic_ = model_.Basic();
  zev::GbLevelsModel& levels_ = model_.Levels();
  zev::GbCodesModel& codes_ = model_.Codes();
};

TEST_F(GbPagesTest, TheUnitChangesHowLengthsShowNotWhatIsStored) {
  rec_.block->sets[0].offsetX = 1270000;
  model_.Start();
  EXPECT_EQ(basic_.Text(zev::kGbOffsetX), "12.7000");
  // An offset of 0 is shown as an empty box, not as "0.0000".
  EXPECT_EQ(basic_.Text(zev::kGbOffsetY), "");
  EXPECT_FALSE(basic_.Checked(zev::kGbOffsetOff));
  EXPECT_EQ(codes_.Caption(zev::kGbUnitButton), "G71");
  basic_.Click(zev::kGbInch);
  EXPECT_EQ(basic_.Text(zev::kGbOffsetX), "0.5000");
  EXPECT_EQ(basic_.Text(zev::kGbUnitLabelFirst), "ｲﾝﾁ");
  EXPECT_EQ(codes_.Caption(zev::kGbUnitButton), "G70");
  EXPECT_EQ(rec_.block->sets[0].offsetX, 1270000);
  basic_.Click(zev::kGbMm);
  EXPECT_EQ(basic_.Text(zev::kGbOffsetX), "12.7000");
  EXPECT_EQ(codes_.Caption(zev::kGbUnitButton), "G71");
  // A value typed in inches is stored in design units.
  basic_.Click(zev::kGbInch);
  Type("0.25");
  ASSERT_TRUE(basic_.Enter(zev::kGbOffsetY, nullptr));
  // An inch is 2540000 design units, so 0.25 inch is stored as 635000.
  EXPECT_EQ(rec_.block->sets[0].offsetY, 635000);
  EXPECT_EQ(basic_.Text(zev::kGbOffsetY), "0.2500");
  // "OFF" zeroes both; clearing it reads the boxes back.
  basic_.Click(zev::kGbOffsetOff, true);
  EXPECT_EQ(rec_.block->sets[0].offsetX, 0);
  EXPECT_FALSE(basic_.Enabled(zev::kGbOffsetX));
  basic_.Click(zev::kGbOffsetOff, false);
  // The boxes keep their texts while "OFF" is set. In inches, "0.5000" and "0.2500" turn back into
  // 1270000 and 635000.
  EXPECT_EQ(rec_.block->sets[0].offsetX, 1270000);
  EXPECT_EQ(rec_.block->sets[0].offsetY, 635000);
}

TEST_F(GbPagesTest, BoxesAndSwitchesOfTheBasicPage) {
  EXPECT_TRUE(basic_.Checked(zev::kGbScaleOne));
  EXPECT_FALSE(basic_.Enabled(zev::kGbScale));
  basic_.Click(zev::kGbScaleOne, false);
  // A scale of 1 is stored as 100000, so 2.5 becomes 250000. The box can be used only after "1:1"
  // is cleared.
  Type("2.5");
  ASSERT_TRUE(basic_.Enter(zev::kGbScale, nullptr));
  EXPECT_EQ(rec_.block->sets[0].scale, 250000);
  EXPECT_EQ(basic_.Text(zev::kGbScale), "2.500");
  basic_.Click(zev::kGbRepeatOff, false);
  Type("2");
  ASSERT_TRUE(basic_.Enter(zev::kGbCountX, nullptr));
  Type("1");
  ASSERT_TRUE(basic_.Enter(zev::kGbCountY, nullptr));
  // The counts are repeats beyond the first image, so 2 and 1 give (2+1) × (1+1) = 6 images.
  EXPECT_EQ(basic_.Text(zev::kGbRepeatLabel), "6面付け");
  basic_.Click(zev::kGbRepeatOff, true);
  EXPECT_EQ(basic_.Text(zev::kGbRepeatLabel), "面付けなし");
  EXPECT_EQ(rec_.block->sets[0].repeatCountX, 0);
  basic_.Click(zev::kGbVarLen, true);
  // A record length of 0 stands for variable length; clearing the box brings back 512.
  EXPECT_EQ(rec_.block->sets[0].recordLen, 0);
  basic_.Click(zev::kGbVarLen, false);
  EXPECT_EQ(rec_.block->sets[0].recordLen, 512);
  // The list starts at one digit, so index 4 selects 5.
  basic_.SelectCombo(zev::kGbDecDigits, 4);
  EXPECT_EQ(rec_.block->sets[0].decDigits, 5);
  // The rotation buttons have consecutive ids, and the distance from the first is the value
  // stored.
  basic_.Click(zev::kGbRot0 + 2);
  EXPECT_EQ(rec_.block->sets[0].rotation, 2);
  basic_.Click(zev::kGbRelative);
  EXPECT_EQ(codes_.Caption(zev::kGbCoordButton), "G91");
  basic_.Click(zev::kGbAbsolute);
  EXPECT_EQ(codes_.Caption(zev::kGbCoordButton), "G90");
  EXPECT_FALSE(basic_.Enabled(zev::kGbZeroOff + 3));
}

TEST_F(GbPagesTest, RefusedLettersAreDroppedFromTheCodeBoxes) {
  Type("XD1");
  MsgBoxScript::Expect("'D'は入力できません");
  // A refused letter doesn't fail the entry: the D is dropped with a message and "X1" stays in the
  // box.
  ASSERT_TRUE(codes_.EnterEdit(1093, nullptr));
  EXPECT_EQ(codes_.EditText(1), "X1");
  codes_.SetOff(1, true);
  // Switching a code off empties the stored string but not its edit box, so "▲" can still append
  // "X1" afterwards. The D button adds the number selected in the list, where index 2 is D3.
  EXPECT_STREQ(rec_.block->sets[0].apertureCode, "");
  codes_.SetOff(1, false);
  codes_.Press(1003);  // "▲"
  codes_.SetApertureIndex(2);
  codes_.Press(zev::kGbApertureD);
  EXPECT_STREQ(rec_.block->sets[0].apertureCode, "X1D3");
  // The other EOB text refuses X, Y and D.
  codes_.Click(zev::kGbEobOther, true);
  EXPECT_TRUE(codes_.Enabled(zev::kGbEobOtherText));
  Type("#Y");
  MsgBoxScript::Expect("'X', 'Y', 'D'は入力できません");
  ASSERT_TRUE(codes_.EnterEdit(zev::kGbEobOtherText, nullptr));
  EXPECT_EQ(codes_.OtherEob(), "#");
  codes_.Click(zev::kGbEobCr, true);
  // Switching the open line code off and on again empties its default, so the result shows just
  // what the next button adds. That button appends the active end marks in order: "*" from the
  // defaults, the other text "#", and "CR".
  codes_.SetOff(4, true);
  codes_.SetOff(4, false);
  codes_.Press(1041);  // "EOB" of the open line code
  EXPECT_STREQ(rec_.block->sets[0].lineOpenCode, "*#CR");
}

TEST_F(GbPagesTest, ACodeStringStaysShorterThanThirtyBytes) {
  std::strcpy(rec_.block->sets[0].controlCode, "G17*G91*G71*G75*G17*G91*G71*");  // 28 bytes
  model_.Start();
  // The 28 bytes plus "G17" would make 31, past the 29 that fit, so the whole piece is refused
  // instead of being cut.
  MsgBoxScript::Expect("これ以上入力できません。(G17)");
  codes_.Press(1014);
  EXPECT_STREQ(rec_.block->sets[0].controlCode, "G17*G91*G71*G75*G17*G91*G71*");
  codes_.Press(1025);  // a flash-code button does not reach the control code
  codes_.SetOff(0, true);
  EXPECT_FALSE(codes_.Enabled(1014));
  // While the code is off its buttons are disabled, and a press that arrives anyway must leave the
  // string empty.
  codes_.Press(1014);
  EXPECT_STREQ(rec_.block->sets[0].controlCode, "");
  codes_.SetOff(0, false);
  codes_.Press(1014);
  // The unit button appends its current caption, which is G71 because the unit is still
  // millimetres.
  codes_.Press(zev::kGbUnitButton);
  EXPECT_STREQ(rec_.block->sets[0].controlCode, "G17G71");
}

TEST_F(GbPagesTest, LevelsArePickedOnceAndDeletedToEmptySlots) {
  levels_.Pick(2);
  levels_.Pick(5);
  // A second pick of the same level is ignored, and the slots are kept in ascending order: picking
  // 2, 5, 2, 1 leaves 1, 2, 5 and then zeros.
  levels_.Pick(2);
  levels_.Pick(1);
  ASSERT_EQ(levels_.Outputs().size(), 3u);
  EXPECT_EQ(levels_.Outputs()[0], "   1   1 L1");
  EXPECT_EQ(rec_.p->files[0].levels[0], 1);
  EXPECT_EQ(rec_.p->files[0].levels[1], 2);
  EXPECT_EQ(rec_.p->files[0].levels[2], 5);
  EXPECT_EQ(rec_.p->files[0].levels[3], 0);
  // The numbers are positions in the output list, not levels. Deleting all three leaves 0 in every
  // slot, which the check then refuses.
  levels_.DeleteOutputs({0, 1, 2});
  for (int16_t l : rec_.p->files[0].levels) ASSERT_EQ(l, 0);
  MsgBoxScript::Expect("出力レベルが指定されていません");
  EXPECT_FALSE(model_.Check());
  // The VIA operation sets the VIA level once, then picks add output levels again.
  levels_.SetOperation(true);
  EXPECT_FALSE(levels_.NoVia());
  // In VIA operation a pick goes to the via level instead of the output list, and the operation
  // then switches itself back.
  levels_.Pick(3);
  EXPECT_EQ(rec_.p->files[0].viaLevel, 3);
  EXPECT_EQ(levels_.ViaText(zev::kGbViaName), "L3");
  EXPECT_FALSE(levels_.ViaOperation());
  EXPECT_TRUE(model_.Check());
  levels_.SetNoVia(true);
  EXPECT_EQ(rec_.p->files[0].viaLevel, 0);
  EXPECT_EQ(levels_.ViaText(zev::kGbViaNumber), "");
}

TEST_F(GbPagesTest, LevelColumnsAndTheGbName) {
  // The level table is read when the columns are asked for, so these changes show without another
  // Start.
  rec_.Level(2).modeWord = 3;
  rec_.Level(3).modeWord = 1;
  rec_.Level(3).levelCode = 0x25;
  // The fixture fills rows 0 to 5, but row 0 isn't counted as a level.
  EXPECT_EQ(levels_.LevelCount(), 5);
  EXPECT_EQ(levels_.Columns(2)[4], "ポジ");
  EXPECT_EQ(levels_.Columns(3)[4], "ネガ");
  EXPECT_EQ(levels_.Columns(3)[3], "シルク層");
  quillet::ScriptAnswer({{"外形"}});
  ASSERT_TRUE(levels_.EnterGbName(nullptr));
  EXPECT_EQ(levels_.GbName(), "外形");
  levels_.ClearGbName();
  EXPECT_STREQ(rec_.p->files[0].gbName, "");
}

}  // namespace
