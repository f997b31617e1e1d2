// The part-file choosers: a selection fills or clears the facts panel, the
// read-HD chooser takes a part file into the two halves of its result and
// refuses a path with a blank, the preview chooser shows such files normally.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/info/chi_preview_draw.h"
#include "editor/info/chi_preview_dialog.h"
#include "editor/info/chi_preview_model.h"
#include "platform/paths.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

struct ChiChoosers : ::testing::Test {
  std::string dir;
  std::vector<plat::MessageBoxCall> boxes;
  int beeps = 0;
  void SetUp() override {
    dir = tolva::test::TempDir() + "choosers/";
    fs::remove_all(dir);
    fs::create_directories(dir + "with blank");
    fs::create_directories(dir + "sub");
    chi_test::ChiImage img;
    img.height = 80000;
    chi_test::Pad one, two;
    two.x = 300000, two.y = 400000, two.name = "2";
    img.pads = {one, two};
    for (const char* f : {"P.CHI", "with blank/Q.chi", "note.txt"})
      std::ofstream(dir + f, std::ios::binary) << img.Build();
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    plat::SetBeepHook([this](unsigned) { ++beeps; });
    ReadHd_Reset();
  }
  void TearDown() override {
    ChiChooser_SetScript({});
    plat::SetBeepHook({});
    tolva::test::RestoreScriptedHooks();
    ReadHd_Reset();
  }
};

TEST_F(ChiChoosers, ASelectionFillsTheSixFieldsAndAFolderOrOtherFileClearsThem) {
  ChiPanel p = ChiPreview_Select(plat::WindowsPath(dir + "P.CHI"), {});
  ASSERT_TRUE(p.shown) << p.message;
  EXPECT_EQ(p.name, "P");
  EXPECT_EQ(p.folder, plat::WindowsPath(dir));
  EXPECT_EQ(p.fields[3], "0.800");
  EXPECT_EQ(p.fields[5], "5.000");
  for (const std::string& other : {dir + "note.txt", dir + "sub", dir}) {
    p = ChiPreview_Select(plat::WindowsPath(other), {});
    EXPECT_FALSE(p.shown) << other;
    EXPECT_EQ(p.fields, std::vector<std::string>(6, " ")) << other;
  }
  // A short file: the read error in the message text, nothing shown.
  std::ofstream(dir + "short.chi", std::ios::binary) << "abc";
  p = ChiPreview_Select(plat::WindowsPath(dir + "short.chi"), {});
  EXPECT_FALSE(p.shown);
  EXPECT_EQ(p.message, "CHIfile Read Error.");
}

TEST_F(ChiChoosers, ReadHdTakesFolderAndNameAndRefusesABlankOrAnotherType) {
  ReadHdResult r{};
  ASSERT_EQ(ReadHd_Accept(nullptr, plat::WindowsPath(dir + "P.CHI"), &r), 1);
  EXPECT_EQ(std::string(r.folder), plat::WindowsPath(dir));
  EXPECT_EQ(std::string(r.name), "P");
  EXPECT_EQ(beeps, 0);
  // A blank: beep and the message, result 0.
  ReadHdResult b{};
  EXPECT_EQ(ReadHd_Accept(nullptr, plat::WindowsPath(dir + "with blank/Q.chi"), &b), 0);
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイル名エラー ：半角スペース");
  EXPECT_EQ(boxes[0].caption, "読込HD");
  EXPECT_EQ(b.folder[0], '\0');
  // Another type: only a beep.
  EXPECT_EQ(ReadHd_Accept(nullptr, plat::WindowsPath(dir + "note.txt"), &b), 0);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(boxes.size(), 1u);
  // No extension: the previous choice of the run; none left: refused.
  ASSERT_EQ(ReadHd_Accept(nullptr, plat::WindowsPath(dir + "sub"), &b), 1);
  EXPECT_EQ(std::string(b.name), "P");
  ReadHd_Reset();
  EXPECT_EQ(ReadHd_Accept(nullptr, plat::WindowsPath(dir + "sub"), &b), 0);
}

TEST_F(ChiChoosers, TheReadHdChooserAnswersTheViewAndThePreviewShowsFilesWithBlanks) {
  char result[2 * kChiFolderBytes] = {};
  ChiChooser_SetScript([&](ChiChooserDialog& d) {
    d.SetFolder(dir);
    EXPECT_FALSE(d.List()->findItems("note.txt", Qt::MatchExactly).size());  // part files only
    ASSERT_TRUE(d.Select("P.CHI"));
    EXPECT_EQ(d.FieldText(kChiFactFirst + 4), "2");
    d.Activate("P.CHI");
  });
  ASSERT_EQ(ReadHd_FileDialog(nullptr, result), 1);
  EXPECT_EQ(std::string(result), plat::WindowsPath(dir));
  EXPECT_EQ(std::string(result + kChiFolderBytes), "P");
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
    EXPECT_EQ(std::string(ENV_GetPLBpathname(env)), plat::WindowsPath(dir));
  }
  // The preview chooser shows a file under a folder with a blank; a folder
  // selected afterwards clears the fields.
  ChiChooser_SetScript([&](ChiChooserDialog& d) {
    d.SetFolder(dir);
    d.Activate("[with blank]");
    ASSERT_TRUE(d.Select("Q.chi"));
    EXPECT_TRUE(d.Panel().shown);
    EXPECT_EQ(d.FieldText(kChiFactFirst + 5), "5.000");
    d.Activate("[..]");
    ASSERT_TRUE(d.Select("[sub]"));
    EXPECT_FALSE(d.Panel().shown);
    EXPECT_EQ(d.FieldText(kChiFactFirst + 5), " ");
    d.Command(kChiClose);
  });
  EXPECT_EQ(ChiPreview_Open(nullptr), 0);
  EXPECT_TRUE(boxes.empty());
}

// "ピン名" shows what the design's pin-name display says when a chooser
// opens, and a click turns both over, so the next chooser opens as the last
// one was left.
TEST_F(ChiChoosers, ThePinNameSwitchIsTakenFromTheDesignAndWrittenBackOnEachToggle) {
  WPSHandle store = WPS_OpenInMemory(8 * 1048576);
  DDMContext* ctx = DDM_Open(store);
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  ASSERT_NE(env, nullptr);
  ChiPreview_SetPinNames(false);
  for (bool readHd : {false, true}) {
    SCOPED_TRACE(readHd);
    ENV_SetPinNameDisp(env, 1);
    {
      ChiChooserDialog d(nullptr, readHd);
      EXPECT_TRUE(ChiPreview_PinNames()) << "taken at the opening";
      auto* button = d.findChild<QPushButton*>(QString::number(kChiPinNames));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
      EXPECT_FALSE(ChiPreview_PinNames());
      EXPECT_EQ(ENV_GetPinNameDisp(env), 0) << "written back";
    }
    {
      ChiChooserDialog d(nullptr, readHd);
      EXPECT_FALSE(ChiPreview_PinNames()) << "the next opening as it was left";
      QTest::mouseClick(d.findChild<QPushButton*>(QString::number(kChiPinNames)), Qt::LeftButton);
      EXPECT_TRUE(ChiPreview_PinNames());
      EXPECT_EQ(ENV_GetPinNameDisp(env), 1);
    }
  }
  ChiPreview_SetPinNames(false);
  DDM_Close(ctx);
  WPS_Close(store);
}

TEST_F(ChiChoosers, WindowsLayout) {
  for (bool readHd : {false, true}) {
    ChiChooserDialog d(nullptr, readHd);
    tolva::test::ExpectCleanLayout(&d);
  }
}

}  // namespace
