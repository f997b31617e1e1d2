// Menu items do what they say for a newcomer: 表示 → ヘルプ says so in a box
// when no manual is installed and opens the one that is; 部品配置(ｱｻｲﾝなし)
// offers the part library shipped with the sample, in a folder that exists,
// and places its parts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "platform/instances.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;
namespace fs = std::filesystem;

// Last path handed to the open-document hook. It is a global because the hook lambda captures
// nothing; empty means no document has been opened since the last clear.
std::string g_opened;

TEST(ProgramHelp, WithoutAManualABoxSaysSoAndAnInstalledOneOpens) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  // The manual's place: "Help" beside the program folder.
  const fs::path manual = fs::path(plat::ProgramFolder()).parent_path().parent_path() / "Help" / "ZU-VOREVﾏﾆｭｱﾙ.pdf";
  // Removing a file that is not there is no error, so the first half starts without a manual
  // whatever an earlier run left behind.
  fs::remove(manual);
  g_opened.clear();
  // The comma expression stores the path, then returns true to the caller.
  plat::SetOpenDocumentHook([](const std::string& path) { return g_opened = path, true; });
  Editor editor;
  ASSERT_TRUE(editor.Started());
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("マニュアルがインストールされていません");
  ASSERT_TRUE(editor.MenuId(40285));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !MsgBoxScript::Shown().empty(); }, 3000))
      << "nothing visible happened";
  // Must stop the test on failure, since the next check indexes the first box.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find(manual.string()), std::string::npos)
      << "says where the manual goes: " << MsgBoxScript::Shown()[0].text;
  EXPECT_EQ(g_opened, "") << "a missing file was handed to the viewer";

  fs::create_directories(manual.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // menu item runs again.
  std::ofstream(manual) << "%PDF-1.4\n";
  // Drops the first box, so the emptiness check below speaks for the second run alone.
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40285));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !g_opened.empty(); }, 3000));
  EXPECT_EQ(g_opened, manual.string());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  plat::SetOpenDocumentHook(nullptr);
  fs::remove_all(manual.parent_path());
}

// Walks the symbol pages from the null start until none follows, skipping records flagged deleted.
// The whole name must match: "SHP20" would not count as "SHP2".
int PlacedShapes(const char* partName) {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (!(PdpSymRecord(p)->head & kPdpDeleted) && std::strcmp(PdpSymRecord(p)->partName, partName) == 0) ++n;
  return n;
}

TEST(ProgramPartLibrary, PlacingWithoutAssignOffersTheShippedLibraryAndPlacesItsPart) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  const std::string shipped = plat::ProgramFolder() + "parts/";
  ASSERT_TRUE(fs::exists(shipped + "sample.plb")) << "the part library is seeded with the program's data";
  Editor editor;
  ASSERT_TRUE(editor.Started());
  // Baseline for the final count: with two such parts already on the board, three are expected.
  const int before = PlacedShapes("SHP2");

  // Without a table the file dialog asks for one first; a row of it is
  // then picked.
  std::string title;
  // -1 means the chooser has not been answered. The poll sets the row count before clicking, so
  // later ticks return early and the dialog is answered once, even with an empty list.
  int rows = -1;
  FileDialogScript::Answer(plat::ProgramFolderWindows() + "parts\\sample.plb");
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "166" || rows >= 0) return;
    title = d->windowTitle().toStdString();
    auto* list = d->findChild<QListWidget*>("1116");
    rows = list->count();
    // No break: if several rows start with the name, the last one stays selected.
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->text().startsWith("SHP2")) list->setCurrentRow(r);
    d->findChild<QPushButton*>("1")->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40374));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  poll.stop();
  EXPECT_NE(title.find(shipped + "sample.plb"), std::string::npos) << "the chooser names the shipped table: " << title;
  ASSERT_EQ(FileDialogScript::Shown().size(), 1u);
  EXPECT_EQ(FileDialogScript::Shown().back().folder, plat::ProgramFolderWindows() + "parts\\");
  EXPECT_EQ(rows, 3) << "the sample's three shapes";

  editor.Click(editor.Pixel(10 * kMm, 20 * kMm));
  // The renewed point request shows the click was taken, so the parts are counted after it.
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(PlacedShapes("SHP2"), before + 1);
}

}  // namespace
