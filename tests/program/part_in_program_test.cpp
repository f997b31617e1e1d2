// Part-in in the running program: the menu opens the part-in dialog, the
// list file of the test folder is typed in and OK places its parts from the
// part files there; the design and the view show them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstring>
#include <string>

#include "core/base/grid/grid.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/system_table.h"
#include "editor/parts/part_marked.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Writes a part file and a two-row list file into the test folder, lets the running editor place
// the listed parts and compares the resulting records with the rows. The editor has to be started
// before its session's folder and column settings are changed, and both have to be set before the
// menu is chosen. A timer fills in the modal dialog while the test pumps events. Once the closing
// message has been shown and no dialog is left, the parts are looked up by name in the symbol
// pages, where a null result means that the part was not placed.
DataPH* PartNamed(const char* partName) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (std::strcmp(PdpSymRecord(p)->partName, partName) == 0) return p;
  return nullptr;
}

TEST(ProgramPartIn, TheMenuReadsTheListAndPlacesItsParts) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  chi_test::ChiImage img;
  img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
  chi_test::Pad a, b;
  // The pads sit half a millimetre left and right of the part's origin, inside the square body of
  // one millimetre to each side.
  a.x = -kMm / 2, a.viaNo = 5, a.pinNo = 1, a.name = "1";
  b.x = kMm / 2, b.viaNo = 5, b.pinNo = 2, b.name = "2";
  img.pads = {a, b};
  img.lines.push_back(chi_test::Side(-kMm, -kMm, kMm, -kMm));
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "DIP14.chi", img.Build()));
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "board.cmp",
                                           "U1 : DIP14 : 10.5 : 20\r\nU2 : DIP14 : 40 : 20\r\n"));

  Editor editor;
  ASSERT_TRUE(editor.Started());
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  std::strcpy(ENV_GetPLBpathfile(ENV_Of(DDM_SessionContext()))->folder, folder.c_str());
  PdpClass* cls = PdpRecords<PdpClass>(PDP_Get_PdpClass());
  // All eight column bytes are cleared first, so that nothing left from before follows the three
  // letters.
  std::memset(cls->partListColumns, 0, 8);
  std::memcpy(cls->partListColumns, "BSZ", 3);

  MsgBoxScript::Clear();
  MsgBoxScript::Expect("正常終了しました");
  bool answered = false;
  QString shownFolder;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (answered || !d || d->windowTitle() != QStringLiteral("部品イン")) return;
    // Set before the click, because the click can open a message box whose event loop lets this
    // timer fire again; the dialog would otherwise be answered twice.
    answered = true;
    shownFolder = d->findChild<QLabel*>("1610")->text();
    d->findChild<QLineEdit*>("1467")->setText(QString::fromStdString(plat::FromSjis(folder + "board.cmp")));
    d->findChild<QAbstractButton*>("1473")->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40128));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return !MsgBoxScript::Shown().empty(); }));
  // The message is counted as shown while dialogs may still be up, so the design is read only
  // after the last one has closed.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
  poll.stop();
  EXPECT_EQ(shownFolder.toStdString(), plat::NativePath(folder));

  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  DataPH* u1 = PartNamed("U1");
  DataPH* u2 = PartNamed("U2");
  ASSERT_NE(u1, nullptr);
  ASSERT_NE(u2, nullptr);
  // List coordinates count from the grid origin: 10.5 becomes 10.5 * 100000 = 1050000, and the
  // origin's x is added to it.
  EXPECT_EQ(PdpSymRecord(u1)->x, 1050000 + origin.x);
  EXPECT_EQ(PdpSymRecord(u1)->y, 2000000 + origin.y);
  EXPECT_EQ(PdpSymRecord(u1)->side, 1536);
  EXPECT_EQ(PdpSymRecord(u2)->x, 4000000 + origin.x);
  ASSERT_NE(PDP_GetCripSymUsePinData(u1), nullptr);
  // Two pins come from the two pads written to the part file above; the name DIP14 has no say in
  // it.
  EXPECT_EQ(dam_Get_cnt_of_DataPH(PDP_GetCripSymUsePinData(u1)), 2);
  EXPECT_TRUE(editor.WaitIdle());
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

}  // namespace
