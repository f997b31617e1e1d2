// Placing parts without an assign name in the running program: the menu
// opens the part table, each click places a copy, a right click and yes take
// the newest away, a right click and no return to the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

std::vector<const SymbolRec*> LiveParts() {
  std::vector<const SymbolRec*> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (!(PdpSymRecord(p)->head & kPdpDeleted) && std::strcmp(PdpSymRecord(p)->partName, "RESISTOR") == 0)
      out.push_back(PdpSymRecord(p));
  return out;
}

TEST(ProgramPartPlaceNoAssign, ClicksPlaceCopiesAndBackTakesTheNewestAway) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  chi_test::ChiImage img;
  img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
  chi_test::Pad a, b;
  a.x = -kMm / 2, a.viaNo = 5, a.pinNo = 1, a.name = "1";
  b.x = kMm / 2, b.viaNo = 5, b.pinNo = 2, b.name = "2";
  img.pads = {a, b};
  img.lines.push_back(chi_test::Side(-kMm, -kMm, kMm, -kMm));
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "RES.chi", img.Build()));
  std::ofstream(tolva::test::TempDir() + "t.plb", std::ios::binary) << "[RESISTOR/RES/]\r\n";

  Editor editor;
  ASSERT_TRUE(editor.Started());
  EnvPathFile* plb = ENV_GetPLBpathfile(ENV_GetENVClass());
  std::strcpy(plb->folder, plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::strcpy(plb->file, "t.plb");
  const size_t before = LiveParts().size();

  // The part table: its row is picked the first time, cancelled the second.
  int tables = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "166") return;
    if (tables++ == 0) {
      auto* list = d->findChild<QListWidget*>("1116");
      ASSERT_EQ(list->count(), 1);
      list->setCurrentRow(0);
      d->findChild<QPushButton*>("1")->click();
    } else {
      d->findChild<QPushButton*>("2")->click();
    }
  });
  poll.start(10);

  ASSERT_TRUE(editor.MenuId(40374));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint first = editor.Pixel(10 * kMm, 20 * kMm), second = editor.Pixel(30 * kMm, 20 * kMm);
  int32_t x = 0, y = 0;
  editor.Design(first, &x, &y);
  editor.Click(first);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(second);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  ASSERT_EQ(LiveParts().size(), before + 2);
  editor.Click(second, true);  // back: the question
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(second);  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(second, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(second, true);  // no: back to the table, which is cancelled
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  EXPECT_EQ(tables, 2);

  const std::vector<const SymbolRec*> parts = LiveParts();
  ASSERT_EQ(parts.size(), before + 1);
  const SymbolRec& s = *parts.back();
  EXPECT_STREQ(s.assignName, "");
  EXPECT_NEAR(s.x, x, kMm);
  EXPECT_NEAR(s.y, y, kMm);
}

}  // namespace
