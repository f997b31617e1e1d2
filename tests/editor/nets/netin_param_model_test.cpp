// The net-input parameter dialog's model: opening, the lists, the ratsnest
// box, the checks of OK and the writing back of the rows in use.
#include "editor/nets/netin_param_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "platform/paths.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

// A design in which the dialog can open without a message: two ratsnest levels, a usable flash and
// a file name. Each test then takes away or breaks the one thing it is about. A fresh model and
// message list come with every test.
struct NetInParam : select_test::SelectDesign {
  std::string folder;
  NetInParamModel m;
  std::vector<NetInParamMsg> shown;
  void SetUp() override {
    SelectDesign::SetUp();
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    // The third value makes this a ratsnest level; the test without such levels sets it to 2
    // instead of 14.
    SetLevel(3, 3, 14);  // the ratsnest levels
    SetLevelName(3, "RATS");
    SetLevel(4, 4, 14);
    SetAperture(3, 1000, 1000, 0, 1);  // a flash of class none
    folder = plat::WindowsPath(tolva::test::TempDir());
    Design("board.tpw");
  }
  // An empty name leaves the folder set but the design without a file name, which the opening has
  // to report.
  void Design(const char* name) {
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", folder.c_str());
    std::snprintf(design.file, sizeof design.file, "%s", name);
    ENV_SetPCBpathfile(env, &design);
  }
  // A row naming a file of the test folder, made when 'exists'.
  std::string File(const std::string& name, bool exists = true) {
    // The temporary stream is closed at the end of the statement, so the file exists before its
    // path is handed to the model.
    if (exists) std::ofstream(tolva::test::TempDir() + name) << "";
    return folder + name;
  }
  // Reads the settings back from the design, not from the model, so the checks see only what OK
  // really wrote.
  NetInSettings Stored() { return NetInSettingsGet(DDM_Open_PDSCommon(ctx)); }
};

TEST_F(NetInParam, OpeningListsTheRatsLevelsAndTurnsTheRatsBoxOffWithoutARow) {
  // Turned off first, so that the true seen after the opening can only come from the opening
  // itself.
  NetInParam_SetDefViaPinInit(false);
  ASSERT_TRUE(NetInParam_Open(ctx, &m, &shown));
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(m.levelItems.size(), 2u);
  EXPECT_EQ(m.levelItems[0].text, "    3  RATS ");
  EXPECT_EQ(m.levelItems[1].value, 4);
  EXPECT_EQ(m.s.makeRats, 0);
  EXPECT_FALSE(m.makeRatsEnabled);
  EXPECT_TRUE(NetInParam_DefViaPinInit());  // every opening turns it on again
  // The second argument picks the list: true for the netlists, false for the inner layer files.
  // One netlist in any row, here the third, is enough to enable the ratsnest box.
  NetInParam_SetRowText(&m, true, 2, File("x.net"));
  EXPECT_TRUE(m.makeRatsEnabled);
  EXPECT_EQ(m.s.makeRats, 1);  // switched on as it becomes enabled
  NetInParam_SetRowText(&m, true, 2, "");
  EXPECT_FALSE(m.makeRatsEnabled);
  EXPECT_EQ(m.s.makeRats, 0);
}

// Both faults are reported in one opening, the missing ratsnest level first. Clicking the box on
// afterwards returns a message and leaves makeRats at 0.
TEST_F(NetInParam, ADesignWithoutNameOrRatsLevelIsToldSo) {
  SetLevel(3, 3, 2);
  SetLevel(4, 4, 2);
  Design("");
  EXPECT_FALSE(NetInParam_Open(ctx, &m, &shown));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "ラッツ層の設定が無い為、ラッツ作成をＯＦＦにします。");
  EXPECT_EQ(shown[1].text, "PCBファイル名が指定されていません。");
  EXPECT_EQ(NetInParam_MakeRatsClicked(&m, true)->text, "ラッツ層の設定が無い為、ラッツを作成できません。");
  EXPECT_EQ(m.s.makeRats, 0);
}

// Rows 1 and 3 are in use and must land in rows 0 and 1, each level moving with its file: level 3
// to row 0, level 4 to row 1. Row 3 must end up empty, or the second file would be stored twice.
TEST_F(NetInParam, OkWritesTheRowsInUseToTheFrontWithTheirLevels) {
  ASSERT_TRUE(NetInParam_Open(ctx, &m, &shown));
  NetInParam_SetRowText(&m, true, 1, File("b.net"));
  NetInParam_SetRowText(&m, true, 3, File("d.net"));
  m.s.netFileLevel[1] = 3;
  m.s.netFileLevel[3] = 4;
  m.s.ratsLine = 2;
  const NetInParamOk ok = NetInParam_Ok(ctx, &m);
  ASSERT_TRUE(ok.accepted);
  const NetInSettings s = Stored();
  EXPECT_EQ(s.netFileCount, 2);
  EXPECT_STREQ(s.netFiles[0].file, "b.net");
  EXPECT_STREQ(s.netFiles[1].file, "d.net");
  EXPECT_STREQ(s.netFiles[3].file, "");
  EXPECT_EQ(s.netFileLevel[0], 3);
  EXPECT_EQ(s.netFileLevel[1], 4);
  EXPECT_EQ(s.clearNets, 1);
  // The flash is aperture row 3, set up in the fixture.
  EXPECT_EQ(s.ratsFlash, 3);
}

// Missing files come back as row indexes for each list, without a message; the later refusals
// carry a message instead. The test repairs one fault at a time to show the order of the checks.
TEST_F(NetInParam, OkStaysForMissingFilesLevelsAndLineNumbers) {
  ASSERT_TRUE(NetInParam_Open(ctx, &m, &shown));
  NetInParam_SetRowText(&m, true, 0, File("gone.net", false));
  NetInParam_SetRowText(&m, false, 1, File("gone.inn", false));
  NetInParamOk ok = NetInParam_Ok(ctx, &m);
  EXPECT_FALSE(ok.accepted);
  EXPECT_EQ(ok.missingNet, std::vector<int>{0});
  EXPECT_EQ(ok.missingInn, std::vector<int>{1});
  EXPECT_FALSE(ok.msg);

  NetInParam_SetRowText(&m, true, 0, File("a.net"));
  NetInParam_SetRowText(&m, false, 1, "");
  m.s.netFileLevel[0] = 2;  // not a ratsnest level
  // The lookup also changes the model: a level that is not in the list is reset to -1.
  EXPECT_EQ(NetInParam_LevelIndex(&m, 0), -1);
  EXPECT_EQ(m.s.netFileLevel[0], -1);
  // The line number and the level are both wrong now, and the line number is reported first.
  m.s.ratsLine = 0;
  EXPECT_EQ(NetInParam_Ok(ctx, &m).msg->text, "ライン番号が設定されていません。");
  m.s.ratsLine = 1;
  EXPECT_EQ(NetInParam_Ok(ctx, &m).msg->text, "レベルの設定がされていません。");
  m.s.makeRats = 0;  // the level is checked only for the ratsnest
  EXPECT_TRUE(NetInParam_Ok(ctx, &m).accepted);
  EXPECT_EQ(Stored().netFileCount, 1);
}

TEST_F(NetInParam, OnlyInnerLayerRowsKeepTheNetsAndCompactTheRows) {
  ASSERT_TRUE(NetInParam_Open(ctx, &m, &shown));
  NetInParam_SetRowText(&m, false, 2, File("c.inn"));
  EXPECT_FALSE(m.makeRatsEnabled);
  // Accepted although no line number or level was set here, since an inner layer file alone leaves
  // the ratsnest off.
  ASSERT_TRUE(NetInParam_Ok(ctx, &m).accepted);
  const NetInSettings s = Stored();
  EXPECT_EQ(s.clearNets, 0);
  EXPECT_EQ(s.innFileCount, 1);
  EXPECT_STREQ(s.innFiles[0].file, "c.inn");
  EXPECT_STREQ(s.innFiles[2].file, "");
  EXPECT_EQ(s.makeRats, 0);
}

// A design without a flash still opens; only OK refuses it. The file, level and line number are
// made valid first so that no earlier check can answer instead.
TEST_F(NetInParam, TheFlashIsTheFirstUsableRowAndItsAbsenceStopsOk) {
  SetAperture(3, 1000, 1000, 0, 0);  // no use: no flash left
  ASSERT_TRUE(NetInParam_Open(ctx, &m, &shown));
  NetInParam_SetRowText(&m, true, 0, File("a.net"));
  m.s.netFileLevel[0] = 3;
  m.s.ratsLine = 1;
  EXPECT_EQ(NetInParam_Ok(ctx, &m).msg->text, "基準サイズ表にフラッシュの設定されていません。");
}

}  // namespace
