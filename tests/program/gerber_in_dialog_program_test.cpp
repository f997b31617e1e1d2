// The Gerber input dialog in the running program: ガーバーデータＩＮ opens
// the real dialog over the main window listing the design's folder; the
// Gerber file is registered on level 3, "実　　行" reads it (the summary names
// the file and its level) and the dialog stays open until "ｷｬﾝｾﾙ".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "dialogs/options/gbin_dialog.h"
#include "dialogs/options/options_dialogs.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// D10 is the aperture of line row 1.
bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 1)->dCode = 10;
  // This completes the chain the Gerber file relies on: G54D10 selects D-code 10, held by aperture
  // row 1, which line row 1 uses.
  tolva::test::SetLineAperture(ctx, 1, 1);
  EnvPathFile design{};
  // The folder is stored in Windows form, while the first test expects the dialog to show
  // TempDir() itself, so the conversion back is checked as well.
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  // The name has no extension; the summary beside the design is then board.gis.
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

TEST(ProgramGerberInDialog, TheDialogReadsARegisteredFileAndStaysOpen) {
  ASSERT_TRUE(MakeWorkFile(Board));
  // The format is absolute with leading zeros dropped, 3 whole and 4 decimal digits, so X100000
  // reads as 10.0000. D02 moves to the origin and D01 draws one line from there.
  std::ofstream(tolva::test::TempDir() + "BOARD.G01", std::ios::binary)
      << "%FSLAX34Y34*%\nG54D10*\nX0Y0D02*\nX100000Y0D01*\nM02*\n";
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::AllowAll();
  // The timer's callback writes to these by reference, so they are declared before the timer and
  // outlive it.
  bool listed = false, stayedOpen = false, closed = false;
  std::string folderShown, summaryShown;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::GbInDialog>();
    if (!dlg || closed) return;
    // Stopped and marked before any button is pressed: a run that pumps events could otherwise let
    // another tick enter this handler again.
    player.stop();
    closed = true;
    auto text = [dlg](int id) { return static_cast<QLineEdit*>(dlg->Control(id))->text().toStdString(); };
    folderShown = text(zev::kGbInFolder);
    summaryShown = text(zev::kGbInSummaryFile);
    QListWidget* files = dlg->FileList();
    const auto found = files->findItems("BOARD.G01", Qt::MatchExactly);
    listed = found.size() == 1;
    if (listed) {
      files->setCurrentItem(found[0]);
      auto* levels = static_cast<QComboBox*>(dlg->Control(zev::kGbInLevelCombo));
      levels->setCurrentIndex(2);
      // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
      // sent by hand. Index 2 counts from 0 and stands for level 3, as the summary check below
      // expects.
      Q_EMIT levels->activated(2);
      tolva::test::Click(dlg, zev::kGbInRegister);
      tolva::test::Click(dlg, zev::kGbInRun);
      // Read after the run and before cancel, the only moment that tells whether the run left the
      // dialog open.
      stayedOpen = dlg->isVisible();
    }
    // Pressed even when the file was not listed, so that the command can end and the failure shows
    // in the checks below.
    tolva::test::Click(dlg, zev::kGbInCancel);
  });
  // Started before the menu command, so it is already ticking when the dialog opens.
  player.start();
  ASSERT_TRUE(editor.MenuId(40291));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(listed);
  // The design's folder and files are shown as native paths.
  EXPECT_EQ(folderShown, tolva::test::TempDir());
  EXPECT_EQ(summaryShown, tolva::test::TempDir() + "board.gis");
  EXPECT_TRUE(stayedOpen);
  // Binary mode keeps the CR LF pairs that the search text contains, and the Shift-JIS bytes are
  // converted before the comparison.
  std::ifstream in(tolva::test::TempDir() + "board.gis", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string gis = plat::FromSjis(s.str());
  EXPECT_NE(gis.find("ガーバーファイル名 [ BOARD.G01 ]\r\n読み込みレベル     [ 3 : "), std::string::npos) << gis;
}

GbOutDialogAnswer WriteLevelOne(GbOutParam* param) {
  // Level 1 goes into the first output file; the run has to leave board.G01, which the input run
  // then reads.
  param->files[0].levels[0] = 1;
  param->sets->sets[0].recordLen = 0;
  return {1, 0};
}

GbOutDialogAnswer ReadTheGerberFile(GbInParam* param) {
  GbInSet& s = param->sets->sets[0];
  std::snprintf(s.fileName, sizeof s.fileName, "board.G01");
  s.level = 1;
  // The set count and the file count both have to agree with the one set filled in above.
  param->sets->count = 1;
  param->fileCount = 1;
  return {1, 0};
}

// After a Gerber output and a Gerber input have left their summaries beside
// the design (their names match "*.g*"), the dialog lists the Gerber file
// only; its digit boxes offer up to six digits, so 4.6 data can be read.
TEST(ProgramGerberInDialog, TheListLeavesOutTheRunsSummariesAndSixDigitsCanBeChosen) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::AllowAll();
  // The output runs first because the input needs the file it writes.
  DLG_GBOutSetTestHook(WriteLevelOne);
  ASSERT_TRUE(editor.MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  DLG_GBOutSetTestHook(nullptr);
  DLG_GBInSetTestHook(ReadTheGerberFile);
  ASSERT_TRUE(editor.MenuId(40291));
  // A result of -1 means that no run has finished yet. Setting the hook put it back to -1, so the
  // wait cannot end on an older result.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBInLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  // With the hook removed, the same menu command opens the real dialog next, which the timer below
  // looks for.
  DLG_GBInSetTestHook(nullptr);
  // All three files must exist first; otherwise a summary absent from the list could simply mean
  // that it was never written.
  for (const char* name : {"board.G01", "board.gbs", "board.gis"})
    ASSERT_TRUE(std::ifstream(tolva::test::TempDir() + name).good()) << name;

  std::vector<std::string> listed;
  QStringList digits;
  bool closed = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::GbInDialog>();
    if (!dlg || closed) return;
    player.stop();
    closed = true;
    QListWidget* files = dlg->FileList();
    for (int i = 0; i < files->count(); ++i) listed.push_back(files->item(i)->text().toStdString());
    auto* decimals = static_cast<QComboBox*>(dlg->Control(zev::kGbInDecDigits));
    for (int i = 0; i < decimals->count(); ++i) digits << decimals->itemText(i);
    tolva::test::Click(dlg, zev::kGbInCancel);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40291));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  // Comparing the whole vector rejects extra entries as well as a missing Gerber file.
  EXPECT_EQ(listed, std::vector<std::string>{"board.G01"});
  EXPECT_EQ(digits, (QStringList{"1", "2", "3", "4", "5", "6"}));
}

}  // namespace
