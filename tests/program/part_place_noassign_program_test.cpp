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
#include "tests/editor/parts/resistor_library.h"
#include "tests/program/board_fixture.h"
#include "tests/program/library_parts.h"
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
  ASSERT_TRUE(resistor_library::Write());

  Editor editor;
  ASSERT_TRUE(editor.Started());
  resistor_library::Use();
  const size_t before = LiveParts().size();

  // The part table: its row is picked the first time, cancelled the second.
  PartTableAnswers tables;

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
  EXPECT_EQ(tables.Shown(), 2);

  const std::vector<const SymbolRec*> parts = LiveParts();
  ASSERT_EQ(parts.size(), before + 1);
  const SymbolRec& s = *parts.back();
  EXPECT_STREQ(s.assignName, "");
  EXPECT_NEAR(s.x, x, kMm);
  EXPECT_NEAR(s.y, y, kMm);
}

}  // namespace
