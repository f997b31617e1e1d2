// Placing a part in the running program: the menu opens the part table, a
// row of a part file in the test folder is picked, the assign name typed in
// the keyboard box, and a click in the view places the part there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/parts/resistor_library.h"
#include "tests/program/board_fixture.h"
#include "tests/program/library_parts.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

DataPH* PartNamed(const char* assign) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (std::strcmp(PdpSymRecord(p)->assignName, assign) == 0) return p;
  return nullptr;
}

TEST(ProgramPartPlace, TheMenuTheTableTheNameAndAClickPlaceThePart) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  ASSERT_TRUE(resistor_library::Write());

  Editor editor;
  ASSERT_TRUE(editor.Started());
  resistor_library::Use();

  // The part table: the first time its row is picked, the second time (after
  // the name box is finished) it is cancelled, which ends the command.
  PartTableAnswers tables;
  quillet::ScriptAnswer({{"R1"}});
  quillet::ScriptAnswer({{}, quillet::kIdClose});

  ASSERT_TRUE(editor.Menu("部品配置"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(10 * kMm, 20 * kMm);
  int32_t x = 0, y = 0;
  editor.Design(at, &x, &y);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();
  EXPECT_EQ(tables.Shown(), 2);

  DataPH* part = PartNamed("R1");
  ASSERT_NE(part, nullptr);
  const SymbolRec& s = *PdpSymRecord(part);
  EXPECT_EQ(s.side, 1536);
  EXPECT_STREQ(s.partName, "RESISTOR");
  EXPECT_NEAR(s.x, x, kMm);
  EXPECT_NEAR(s.y, y, kMm);
  EXPECT_GT(s.elementNo, 0);
  ASSERT_NE(PDP_GetCripSymUsePinData(part), nullptr);
  EXPECT_EQ(dam_Get_cnt_of_DataPH(PDP_GetCripSymUsePinData(part)), 2);
  // The view shows what the design draws.
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

}  // namespace
