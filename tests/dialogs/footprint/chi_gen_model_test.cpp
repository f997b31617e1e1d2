// The generators' dialog frame without its window: value entry and display,
// the lists, the pad modes, "クリア", the parameter file through the model,
// the checks and the two writing actions.
#include "tests/dialogs/footprint/chi_gen_design.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/tables/via_table.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::TempDir;
using namespace zev;

// Owns the one model under test, built over the base fixture's param_ and ctx_. A test fills
// param_, calls Model() to construct and start the generator, then drives it through Enter,
// SelectList, Register and the like, and checks both the record and the displayed text.
class ChiGenModelTest : public tolva::test::ChiGenDesignTest {
 protected:
  void TearDown() override {
    model_.reset();  // its table copies belong to the design
    ChiGenDesignTest::TearDown();
  }
  // Starts a fresh model over param_ as it stands, so record fields a test wants seen at the start
  // must be set before the call. The old model is dropped first because make_unique alone would
  // build the new one while the old still existed on the same record. A later call ends the life
  // of the reference returned here.
  ChiGenModel& Model(ChiGenKind kind = ChiGenKind::Qfp) {
    model_.reset();
    model_ = std::make_unique<ChiGenModel>(kind, &param_, ctx_);
    model_->Start();
    return *model_;
  }
  // Enters 'typed' into field id; true when the field changed.
  bool EnterValue(int id, const std::string& typed) {
    // The text is queued before Enter runs, since Enter asks for its value during the call.
    Type(typed);
    return model_->Enter(id, nullptr);
  }
  // The outcome of the read is not passed on, so callers that compare contents first check the
  // size; otherwise two empty strings could count as equal files.
  std::string Read(const std::string& native) {
    std::string s;
    plat::os::ReadWholeFile(native, &s);
    return s;
  }

  std::unique_ptr<ChiGenModel> model_;
};

TEST_F(ChiGenModelTest, NullRecordIsRefusedWithItsMessage) {
  // The generators word this refusal differently, so each text is expected separately, and both
  // calls return 0.
  MsgBoxScript::Expect("エリア確保できませんが指定されていません。");
  EXPECT_EQ(DLG_CHIQFP(nullptr, nullptr), 0);
  MsgBoxScript::Expect("エリア確保できません");
  EXPECT_EQ(DLG_CHIBGA(nullptr, nullptr), 0);
}

TEST_F(ChiGenModelTest, StartSettlesFolderParameterFileAndLists) {
  // A path left over in the record: Start replaces it with board.amc in the design's folder
  // instead of keeping it.
  std::strcpy(param_.paramFile, "c:\\elsewhere.amc");
  ChiGenModel& m = Model();
  EXPECT_EQ(std::string(param_.folder), PartsFolder());
  EXPECT_EQ(m.Text(kChiFolder), plat::DisplayPath(PartsFolder()));
  EXPECT_EQ(std::string(param_.paramFile), plat::WindowsPath(TempDir()) + "board.amc");
  const auto& levels = m.ListItems(kChiTermLevel);
  // One item more than there are levels, because item 0 stands for "not set". The item index is
  // therefore the level number itself.
  ASSERT_EQ(int(levels.size()), PageLevelCount() + 1);
  EXPECT_EQ(levels[0], "設定なし");
  // rfind with start position 0 is a prefix test: it yields 0 only when the item begins with "1 ".
  EXPECT_EQ(levels[1].rfind("1 ", 0), 0u);
  const auto& lines = m.ListItems(kChiTermLine);
  ASSERT_GE(lines.size(), 5u);
  // The printed number is the item index plus 1, so record fields that hold a row index, such as
  // termLine, are one less than the number shown.
  EXPECT_EQ(lines[0], "    1    0.200  ○");
  EXPECT_EQ(lines[2], "    3    1.000  ■");
  EXPECT_EQ(lines[4], "    5    0.000     ");  // an aperture of no size has no mark
  EXPECT_EQ(m.ListItems(kChiTermFill), lines);
  // Every value field is blank for 0 at the start.
  for (int id : {kChiTermOuter, kChiTermSum, kChiTermLen, kChiSpanX, kChiCountX, kChiOutlineX, kChiDummyVia})
    EXPECT_EQ(m.Text(id), " ") << id;
  // The exception among the fields at the start: the mask shortening shows its zero in digits, not
  // as a blank.
  EXPECT_EQ(m.Text(kChiMaskShorten), "0.000");
}

TEST_F(ChiGenModelTest, FolderFallsBackToTheDesignFolderWhenGone) {
  // A folder that does not exist, so Start has to go through its fallbacks.
  std::strcpy(param_.folder, "c:\\no such folder\\");
  Model();
  // Neither the stored folder nor c:\tolva\parts exists here.
  EXPECT_EQ(std::string(param_.folder), plat::WindowsPath(TempDir()));
}

TEST_F(ChiGenModelTest, TerminalPartsSumToAtMost50) {
  ChiGenModel& m = Model();
  // The three parts build up to exactly the limit, 20 + 20 + 10 = 50, and the last entry is still
  // accepted: the limit itself is allowed.
  EXPECT_TRUE(EnterValue(kChiTermOuter, "20"));
  EXPECT_TRUE(EnterValue(kChiTermLand, "20"));
  EXPECT_TRUE(EnterValue(kChiTermInner, "10"));
  EXPECT_EQ(m.Text(kChiTermSum), "50.000");
  MsgBoxScript::Expect("最大50mmを超えました");
  // 20 + 20.001 + 10 = 50.001 is over the limit. The entry is refused as a whole, so the land part
  // and the displayed sum both keep their former values.
  EXPECT_FALSE(EnterValue(kChiTermLand, "20.001"));
  EXPECT_EQ(param_.termLand, 20.0);
  EXPECT_EQ(m.Text(kChiTermSum), "50.000");
  // The sum reaches the terminal length only through Transfer; entering the parts changes the sum
  // field alone.
  m.Transfer();
  EXPECT_EQ(param_.termLen, 50.0);
  EXPECT_EQ(m.Text(kChiTermLen), "50.000");
}

TEST_F(ChiGenModelTest, SameValueChangesNothingAndEscapeKeepsTheField) {
  ChiGenModel& m = Model();
  // The record already holds 0, so this counts as no change and the blank is not redrawn as
  // "0.000". The next test shows that a real change to 0 can display differently.
  EXPECT_FALSE(EnterValue(kChiSilkX, "0"));
  EXPECT_EQ(m.Text(kChiSilkX), " ");
  quillet::ScriptAnswer({{}, 1102});  // closed without a value
  EXPECT_FALSE(m.Enter(kChiSilkX, nullptr));
  EXPECT_EQ(param_.silkX, 0.0);
}

// What a field shows after an entry of 0 (the field held 1 before).
TEST_F(ChiGenModelTest, DisplayAfterAnEntryOfZeroFollowsEachGenerator) {
  const struct {
    // The same field can differ between generators: the terminal length goes blank for QFP but
    // shows "0.000" for SOP.
    ChiGenKind kind;
    int id;
    const char* shown;
  } cases[] = {
      {ChiGenKind::Qfp, kChiTermLen, " "},     {ChiGenKind::Qfp, kChiOutlineX, "0.000"},
      {ChiGenKind::Qfp, kChiSilkX, " "},       {ChiGenKind::Sop, kChiTermLen, "0.000"},
      {ChiGenKind::Sop, kChiSilkX, "0.000"},   {ChiGenKind::Chip, kChiTermLand, " "},
      {ChiGenKind::Chip, kChiTermInner, "0.000"}, {ChiGenKind::Chip, kChiSilkX, "0.000"},
      {ChiGenKind::Bga, kChiSilkX, "0.000"},   {ChiGenKind::Bga, kChiBgaSilkChamfer, "0.000"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty record, so no value entered for an earlier generator is left.
    // The reset also wipes the context token, which is set again before the model starts.
    param_ = ChiGenParam{};
    param_.contextToken = 1;
    ChiGenModel& m = Model(c.kind);
    // The field must hold 1 first; entering 0 over 0 would be no change and leave the initial
    // display in place.
    ASSERT_TRUE(EnterValue(c.id, "1")) << c.id;
    ASSERT_TRUE(EnterValue(c.id, "0")) << c.id;
    EXPECT_EQ(m.Text(c.id), c.shown) << int(c.kind) << " " << c.id;
  }
}

TEST_F(ChiGenModelTest, BgaCountsShowTheirProduct) {
  ChiGenModel& m = Model(ChiGenKind::Bga);
  EXPECT_EQ(m.Text(kChiBgaPinTotal), " ");
  EXPECT_TRUE(EnterValue(kChiBgaColumns, "3"));
  EXPECT_TRUE(EnterValue(kChiBgaRows, "2"));
  EXPECT_EQ(m.Text(kChiBgaPinTotal), "6");
  // Entering the row count it already has reports no change, and the stored 2 stays.
  EXPECT_FALSE(EnterValue(kChiBgaRows, "2"));
  EXPECT_EQ(param_.bga.rowCount, 2);
}

TEST_F(ChiGenModelTest, ClearResetsValuesAndKeepsFolderAndParameterFile) {
  QfpValues();
  param_.padMode = 1;
  param_.silkLevel = 2;
  param_.silkLine = 3;
  param_.prefixOn = 1;
  std::strcpy(param_.prefix, "AB");
  std::strcpy(param_.partName, "OLD");
  ChiGenModel& m = Model();
  // Taken after Model(), because Start itself settles both paths; values copied earlier would not
  // be what Clear has to preserve.
  const std::string folder = param_.folder, path = param_.paramFile;
  const size_t lines = m.ListItems(kChiSilkLine).size();
  m.Clear();
  EXPECT_EQ(param_.padMode, 0);
  EXPECT_TRUE(m.Checked(kChiLineMode));
  EXPECT_EQ(m.ListSelection(kChiSilkLevel), 0);
  EXPECT_EQ(m.ListSelection(kChiSilkLine), 0);
  EXPECT_EQ(m.ListSelection(kChiTermFill), 0);
  // Clear moves the selections back to the first item but leaves the lists filled, so their
  // lengths must not change.
  EXPECT_EQ(m.ListItems(kChiSilkLine).size(), lines);
  EXPECT_EQ(m.ListItems(kChiSilkLevel).size(), size_t(PageLevelCount() + 1));
  EXPECT_EQ(param_.termLen, 0.0);
  EXPECT_EQ(param_.prefixOn, 0);
  EXPECT_STREQ(param_.prefix, "");
  EXPECT_STREQ(param_.partName, "");
  EXPECT_EQ(param_.folder, folder);
  EXPECT_EQ(param_.paramFile, path);
  EXPECT_EQ(m.Text(kChiTermLen), " ");
}

TEST_F(ChiGenModelTest, PadModeEnablesItsControls) {
  ChiGenModel& m = Model();
  // Mode 0 draws pads as lines: the line lists are open, the width and fill controls are closed.
  m.SetPadMode(0);
  EXPECT_TRUE(m.Enabled(kChiTermLine));
  EXPECT_FALSE(m.Enabled(kChiTermWidth));
  EXPECT_FALSE(m.Enabled(kChiOtherFill));
  EXPECT_TRUE(m.Enabled(kChiSilkLine));
  // Mode 1 turns the pad controls round. The outline's line list stays open, since silk and
  // outline are drawn with lines in either mode.
  m.SetPadMode(1);
  EXPECT_FALSE(m.Enabled(kChiMaskLine));
  EXPECT_TRUE(m.Enabled(kChiMaskWidth));
  EXPECT_TRUE(m.Enabled(kChiOutlineLine));
  EXPECT_FALSE(m.Enabled(kChiPrefix));
  // The prefix field follows its own switch and not the pad mode.
  m.SetSwitch(kChiPrefixOn, true);
  EXPECT_TRUE(m.Enabled(kChiPrefix));

  param_ = ChiGenParam{};
  param_.contextToken = 1;
  // This destroys the model that m refers to; only b may be used from here on.
  ChiGenModel& b = Model(ChiGenKind::Bga);
  EXPECT_TRUE(b.Enabled(kChiBgaViaList));
  EXPECT_FALSE(b.Enabled(kChiTermLevel));
  EXPECT_FALSE(b.Enabled(kChiDummyVia));
  // For BGA the via list belongs to mode 0 and the terminal level to mode 1, so one call swaps
  // them.
  b.SetPadMode(1);
  EXPECT_FALSE(b.Enabled(kChiBgaViaList));
  EXPECT_TRUE(b.Enabled(kChiTermLevel));
  EXPECT_TRUE(b.Enabled(kChiBgaPitchY));  // 1807 is a grid field here
}

TEST_F(ChiGenModelTest, ParameterFileBlocksPerGenerator) {
  QfpValues();
  ChiGenModel& qfp = Model();
  const std::string file = TempDir() + "board.amc";
  // No file exists yet, so no overwrite question is expected. The first save writes the QFP values
  // into all four 2048-byte blocks, 8192 bytes together.
  qfp.SaveParam();
  const std::string first = Read(file);
  ASSERT_EQ(first.size(), 8192u);
  for (int b = 1; b < 4; ++b) EXPECT_EQ(first.substr(b * 2048, 2048), first.substr(0, 2048));

  ChiGenParam sop{};
  sop.contextToken = 1;
  sop.termLen = 1.5;
  // A second model with its own record. Start gives it the same board.amc path, so both generators
  // save into one file.
  ChiGenModel sopModel(ChiGenKind::Sop, &sop, ctx_);
  sopModel.Start();
  MsgBoxScript::Expect("上書きしてもよろしいですか？", plat::IDYES);
  sopModel.SaveParam();
  const std::string second = Read(file);
  for (size_t i = 0; i < second.size(); ++i) {
    // Only bytes 2048 to 4095, the second block, may differ after the SOP save. The inequality
    // check after the loop makes sure that something was in fact written.
    if (second[i] != first[i]) {
      ASSERT_TRUE(i >= 2048 && i < 4096) << i;
    }
  }
  EXPECT_NE(second, first);

  // Loading takes the values and keeps folder, part name and path.
  param_.termLen = 3;
  std::strcpy(param_.partName, "MINE");
  const std::string folder = param_.folder, path = param_.paramFile;
  // The length must come back as the 1.0 saved by QFP. A 3 would mean nothing was loaded, and 1.5
  // that the SOP block was read.
  qfp.LoadParam();
  EXPECT_EQ(param_.termLen, 1.0);
  EXPECT_STREQ(param_.partName, "MINE");
  EXPECT_EQ(param_.folder, folder);
  EXPECT_EQ(param_.paramFile, path);
  EXPECT_EQ(qfp.Text(kChiTermLen), "1.000");
}

TEST_F(ChiGenModelTest, ForeignParameterFileIsRefusedAndChangesNothing) {
  ChiGenModel& m = Model();
  // The temporary stream closes at the end of this statement, so the contents are in the file
  // before LoadParam opens it.
  std::ofstream(TempDir() + "board.amc", std::ios::binary) << "not a parameter file";
  param_.termLen = 2;
  const ChiGenParam before = param_;
  MsgBoxScript::Expect("読込モードでオープンできません。");
  m.LoadParam();
  // Comparing the whole record catches a change in any field, not just in termLen.
  EXPECT_EQ(std::memcmp(&param_, &before, sizeof param_), 0);
}

// The frame's checks as the two buttons meet them: a refusal shows its text
// and writes nothing; a record that passes reaches the confirmation.
TEST_F(ChiGenModelTest, ChecksOfWidthsLinesShorteningAndPrefix) {
  // Line rows (fixture): 0 is 0.2 mm, 1 is 0.4 mm, 2 is 1.0 mm, 3 is 0.5 mm.
  const struct {
    // The base record has L = 1.0 mm and a pitch of 0.5 mm. Row 2, 1.0 mm wide, therefore equals
    // L: refused for terminal, mask and other, but accepted for resist. In fill mode a width equal
    // to the pitch is refused for the terminal alone.
    const char* what;
    // Applied on top of a complete record, so the altered fields are the only reason for a
    // refusal. In the shortened mask case 0.6 - 0.2 leaves 0.4 mm, the width of row 1, and a line
    // of just that size is already refused.
    void (*set)(ChiGenParam&);
    const char* answer;  // the refusal, or "" when the record passes
  } cases[] = {
      {"terminal line as long as L", [](ChiGenParam& p) { p.termLine = 2; },
       "端子長と同じサイズのライン幅が設定されました（端子）"},
      {"resist line as long as L", [](ChiGenParam& p) { p.resistLevel = 2, p.resistLine = 2; }, ""},
      {"mask line as long as L", [](ChiGenParam& p) { p.maskLevel = 2, p.maskLine = 2; },
       "端子長と同じサイズのライン幅が設定されました（マスク）"},
      {"other line as long as L", [](ChiGenParam& p) { p.otherLevel = 2, p.otherLine = 2; },
       "端子長と同じサイズのライン幅が設定されました（その他）"},
      {"terminal width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termFill = 0, p.termWidth = 0.5; },
       "端子幅は端子ピッチより小さい値を設定してください"},
      {"resist width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.resistLevel = 2, p.resistWidth = 0.5; }, ""},
      {"mask width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.maskLevel = 2, p.maskWidth = 0.5; }, ""},
      {"other width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.otherLevel = 2, p.otherWidth = 0.5; }, ""},
      {"mask line = L - d",
       [](ChiGenParam& p) { p.termLen = 0.6, p.maskLevel = 2, p.maskLine = 1, p.maskShortenOn = 1, p.maskShorten = 0.2; },
       "端子長-マスク幅より大きいサイズのライン幅が設定されました（マスク）"},
      {"prefix with a leading blank", [](ChiGenParam& p) { p.prefixOn = 1, std::strcpy(p.prefix, " AB"); },
       "端子先頭文字が設定されていません"},
      {"no terminal line", [](ChiGenParam& p) { p.termLine = -1; }, "未入力の項目があります"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    param_ = ChiGenParam{};
    param_.contextToken = 1;
    QfpValues();
    std::strcpy(param_.partName, "P40");
    c.set(param_);
    ChiGenModel& m = Model();
    // Drops the boxes of the previous case, so the count of one below covers this case alone.
    MsgBoxScript::Clear();
    // A passing record is stopped at the confirmation with No, so it writes no file either.
    // Register returns 0 both ways, and only the caption tells a refusal from the question.
    MsgBoxScript::Expect(*c.answer ? c.answer : "実行します", plat::IDNO);
    EXPECT_EQ(m.Register(nullptr), 0);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, *c.answer ? "ZevDlg" : "チャイルド登録");
    EXPECT_FALSE(std::filesystem::exists(PartFile("P40")));
  }
  EXPECT_STREQ(param_.prefix, "");  // the blank-led prefix was emptied
}

// A value not entered is named by its field's labels, one field at a time,
// in the chip generator as in the others.
TEST_F(ChiGenModelTest, AValueNotEnteredIsNamedByItsField) {
  const struct {
    ChiGenKind kind;
    // Leaves one value unset. For silk and outline the level is switched on and one side given, so
    // that exactly the other side is missing.
    void (*clear)(ChiGenParam&);
    const char* field;
  } cases[] = {
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.termLen = 0; }, "端子長"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.silkLevel = 1, p.silkX = 1, p.silkY = 0; }, "シルクY長"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.silkLevel = 1, p.silkX = 0, p.silkY = 1; }, "シルクX長"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.outlineLevel = 1, p.outlineX = 1, p.outlineY = 0; }, "外形Y長"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.termLevel = 0; }, "端子 レベル"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.dummyViaNo = 0; }, "ダミーＶＩＡ番号"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.termLine = -1; }, "端子 ライン番号、幅、形"},
      {ChiGenKind::Chip, [](ChiGenParam& p) { p.padMode = 1, p.termFill = 0, p.termWidth = 0; },
       "端子 幅、塗込ライン番号、幅、形"},
      {ChiGenKind::Qfp, [](ChiGenParam& p) { p.pinCountY = 0; }, "端子数Y"},
      {ChiGenKind::Sop, [](ChiGenParam& p) { p.pitch = 0; }, "端子ピッチ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    param_ = ChiGenParam{};
    param_.contextToken = 1;
    QfpValues();
    param_.termSpanX = 4;  // the chip's span
    std::strcpy(param_.partName, "C1");
    c.clear(param_);
    ChiGenModel& m = Model(c.kind);
    MsgBoxScript::Clear();
    const std::string text = std::string("未入力の項目があります\n（") + c.field + "）";
    MsgBoxScript::Expect(text);
    EXPECT_EQ(m.Register(nullptr), 0);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    // The text is compared in full, so naming a second field in the same box would fail the test.
    EXPECT_EQ(MsgBoxScript::Shown()[0].text, text);
    EXPECT_FALSE(std::filesystem::exists(PartFile("C1")));
  }
}

TEST_F(ChiGenModelTest, RegisterWritesOnceAndNeverOverwrites) {
  QfpValues();
  ChiGenModel& m = Model();
  // The missing name is reported before the confirmation, so no answer to "実行します" is queued for
  // this call.
  MsgBoxScript::Expect("部品ファイル名を入力してください");
  EXPECT_EQ(m.Register(nullptr), 0);
  Type("QFP40");
  ASSERT_TRUE(m.Enter(kChiPartName, nullptr));
  MsgBoxScript::Expect("実行します", plat::IDYES);
  MsgBoxScript::Expect("終了しました");
  EXPECT_EQ(m.Register(nullptr), 1);
  const std::string written = Read(PartFile("QFP40"));
  // Makes the later comparison meaningful: without contents here, an empty file would match it
  // too.
  ASSERT_GT(written.size(), 30u);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "チャイルド登録");
  // The same name again: refused before any question, the file untouched.
  MsgBoxScript::Expect("同名のＣＨＩファイルが存在します");
  EXPECT_EQ(m.Register(nullptr), 0);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "Error");
  EXPECT_EQ(Read(PartFile("QFP40")), written);
}

TEST_F(ChiGenModelTest, RegisterRefusesAFolderThatIsGoneOrClimbsOut) {
  QfpValues();
  std::strcpy(param_.partName, "P");
  ChiGenModel& m = Model();
  m.SetFolderText(TempDir() + "missing");
  MsgBoxScript::Expect("フォルダを選択しなおしてください");
  EXPECT_EQ(m.Register(nullptr), 0);
  // From parts, the two steps up end above the design's folder. Neither this text nor the missing
  // folder stays in the record, which still holds the parts folder afterwards.
  m.SetFolderText(TempDir() + "parts/../..");
  MsgBoxScript::Expect("");
  EXPECT_EQ(m.Register(nullptr), 0);
  EXPECT_EQ(std::string(param_.folder), PartsFolder());
  // A folder typed without its closing separator gets one.
  m.SetFolderText(TempDir() + "parts");
  MsgBoxScript::Expect("実行します", plat::IDNO);
  // The answer is No, yet the folder has its separator: the typed text is settled before the
  // question is asked.
  EXPECT_EQ(m.Register(nullptr), 0);
  EXPECT_EQ(std::string(param_.folder), PartsFolder());
}

TEST_F(ChiGenModelTest, ExpandReplacesTheDummyPartAndSucceedsOnlyWhenWritten) {
  QfpValues();
  std::strcpy(param_.partName, "MINE");
  ChiGenModel& m = Model();
  // Expand writes under this fixed name and not under the record's part name, which is why "MINE"
  // is lost even when the answer is No.
  const std::string dummy = PartFile("ZEVDummyCHI)(");
  std::ofstream(dummy) << "old";
  // No: nothing written, the name emptied, the dialog stays.
  MsgBoxScript::Expect("実行します", plat::IDNO);
  EXPECT_EQ(m.Expand(nullptr), 0);
  EXPECT_STREQ(param_.partName, "");
  EXPECT_EQ(Read(dummy), "old");
  // Yes: the old dummy part is replaced without a question about it.
  MsgBoxScript::Expect("実行します", plat::IDYES);
  EXPECT_EQ(m.Expand(nullptr), 1);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "作業画面に展開");
  // On success the dummy's name stays in the record, whereas a refusal or a failed write leaves it
  // empty.
  EXPECT_STREQ(param_.partName, "ZEVDummyCHI)(");
  EXPECT_GT(Read(dummy).size(), 30u);

  // A write that fails: its error, no file, no success.
  std::filesystem::remove(dummy);
  MsgBoxScript::Expect("実行します", plat::IDYES);
  MsgBoxScript::Expect("");
  // The switch is global and outlasts the test, so it is turned off right after the call; left on,
  // it would make later writes fail as well.
  plat::os::SetSyncFailsForTests(true);
  EXPECT_EQ(m.Expand(nullptr), 0);
  plat::os::SetSyncFailsForTests(false);
  EXPECT_FALSE(std::filesystem::exists(dummy));
  EXPECT_STREQ(param_.partName, "");
  EXPECT_EQ(MsgBoxScript::Shown().size(), 4u);  // No, Yes, Yes, the error: nothing after it
}

TEST_F(ChiGenModelTest, RegisterWithAFailingWriteShowsNoSuccess) {
  QfpValues();
  std::strcpy(param_.partName, "P40");
  ChiGenModel& m = Model();
  MsgBoxScript::Expect("実行します", plat::IDYES);
  MsgBoxScript::Expect("");
  plat::os::SetSyncFailsForTests(true);
  EXPECT_EQ(m.Register(nullptr), 0);
  plat::os::SetSyncFailsForTests(false);
  // Must stop the test when it fails, since the next line indexes the second box.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].text.find("終了しました"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(PartFile("P40")));
}

TEST_F(ChiGenModelTest, SkippedLettersOfTheBgaField) {
  ChiGenModel& m = Model(ChiGenKind::Bga);
  EXPECT_TRUE(EnterValue(kChiBgaLetters, "q,i,o,i"));
  EXPECT_EQ(m.Text(kChiBgaLetters), "I,O,Q");
  EXPECT_STREQ(param_.bga.skippedLetters, "IIOQ");
  // A blank beeps and changes nothing.
  EXPECT_FALSE(EnterValue(kChiBgaLetters, "q, i"));
  ASSERT_FALSE(tolva::test::Beeps().empty());
  EXPECT_EQ(m.Text(kChiBgaLetters), "I,O,Q");
  EXPECT_STREQ(param_.bga.skippedLetters, "IIOQ");
  // Commas are optional. Of the eight letters only the first seven are stored, so H is dropped.
  EXPECT_TRUE(EnterValue(kChiBgaLetters, "abcdefgh"));
  EXPECT_STREQ(param_.bga.skippedLetters, "ABCDEFG");
  // A new start shows every stored letter.
  param_.bga.skippedLetters[0] = 'I', param_.bga.skippedLetters[1] = 'I', param_.bga.skippedLetters[2] = 'O';
  // The array still holds "ABCDEFG" from the last entry; without this terminator the string would
  // run on into its D.
  param_.bga.skippedLetters[3] = 0;
  ChiGenModel& again = Model(ChiGenKind::Bga);
  EXPECT_EQ(again.Text(kChiBgaLetters), "I,I,O");
  again.ClearLetters();
  EXPECT_STREQ(param_.bga.skippedLetters, "");
  EXPECT_EQ(again.Text(kChiBgaLetters), " ");
}

TEST_F(ChiGenModelTest, BgaViaListShowsTheActiveLevelsSizeAndStartsAtTheFirstVia) {
  void* vias = DDM_Open_ViaTable(ctx_);
  ASSERT_NE(vias, nullptr);
  // The list shows sizes for the active level, so the level is chosen before the model starts and
  // fills it.
  PageHead()->activeLevel = 1;
  // Only the first via is given an aperture on level 1, so item 0 shows a size and item 1 shows
  // dashes.
  ASSERT_GE(TVT_SetAptNo_Level(TVT_Get_TvtViaLayerTbl(vias), TVT_Get_QNViaTblRec(vias, 1), 1, 0, 0, 2), 0);
  // A stored row that must not survive: Start puts it back to 1.
  param_.bga.viaRow = 5;
  ChiGenModel& m = Model(ChiGenKind::Bga);
  const auto& items = m.ListItems(kChiBgaViaList);
  // The list stops at 1023 rows even when the via table has more.
  ASSERT_EQ(int(items.size()), std::min(TVT_Get_ViaTbl_DispNum(vias), 1023));
  EXPECT_EQ(items[0], "    1   0.400 ○");
  EXPECT_EQ(items[1], "    2   ---    ");
  EXPECT_EQ(param_.bga.viaRow, 1);
  EXPECT_EQ(m.ListSelection(kChiBgaViaList), 0);
  m.SelectList(kChiBgaViaList, 3);
  // viaRow counts from 1 and the list from 0, so selecting item 3 stores 4.
  EXPECT_EQ(param_.bga.viaRow, 4);
  m.Clear();
  EXPECT_EQ(param_.bga.viaRow, 1);
}

}  // namespace
