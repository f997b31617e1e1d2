// The part move's band in the running program, on the sample board: while
// the destination is asked the band shows the part where a click there puts
// it: at the cursor rounded to the input grid, not under the bare cursor,
// and with the picked point, not the part's origin, at the cursor.
#include <gtest/gtest.h>

#include <QWidget>

#include <cstring>

#include "core/base/grid/grid.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/system_table.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "editor/shell/main_ops.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

const SymbolRec* PartNamed(const char* assign) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec* r = PdpSymRecord(p);
    if (r && !(r->head & kPdpDeleted) && std::strncmp(r->assignName, assign, std::strlen(assign)) == 0 &&
        r->assignName[std::strlen(assign)] <= ' ')
      return r;
  }
  return nullptr;
}

// Where the top request's band draws the part's origin: the band's cursor
// plus the list's offset of its relative steps; and the cursor itself.
struct Band {
  FmtXY cursor{0, 0}, origin{0, 0};
};

Band ShownBand() {
  DIN_LockStack();
  const DinRequest* top = DIN_TopRequest();
  Band b;
  if (top) {
    b.cursor = FmtXY{top->rubberCursorX, top->rubberCursorY};
    const int32_t dx = top->rubber ? top->rubber->baseDx : 0, dy = top->rubber ? top->rubber->baseDy : 0;
    b.origin = FmtXY{b.cursor.x + dx, b.cursor.y + dy};
  }
  DIN_UnlockStack();
  return b;
}

constexpr const char* kPickPrompt = "移動する部品を指定して下さい";
constexpr const char* kDestinationPrompt = "移動部品は[部品名：SHP2 ｱｻｲﾝ：C1]";

TEST(ProgramPartMoveBand, TheBandShowsThePartWhereTheClickPutsIt) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_TRUE(editor.Button(117));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(sample_board::kPitch));
  // The file dialog of the open took the activation: the user comes back to
  // the main window (an inactive one lets the view ignore the pointer).
  editor.MainWindow()->activateWindow();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return MAIN_GetState()->active != 0; }));

  ASSERT_TRUE(editor.Menu("部品移動(シングル)"));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt)) << editor.Prompt();
  const SymbolRec* c1 = PartNamed("C1");
  ASSERT_NE(c1, nullptr);
  const FmtXY pad = sample_board::PinPosition(sample_board::kParts[3], 1);  // picked by its second pad
  editor.MouseMove(editor.Pixel(pad.x, pad.y));
  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitPrompt(kDestinationPrompt)) << editor.Prompt();

  // Off the grid: a third and a quarter of a pitch beside a grid point.
  const QPoint to = editor.Pixel(pad.x + 3 * sample_board::kPitch + sample_board::kPitch / 3,
                                 pad.y + 2 * sample_board::kPitch + sample_board::kPitch / 4);
  editor.MouseMove(to);
  editor.Settle();
  int32_t x = 0, y = 0;
  editor.Design(to, &x, &y);
  const FmtXY snapped = GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), x, y);
  ASSERT_NE(x, snapped.x) << "the cursor lies off the grid";
  const Band band = ShownBand();
  EXPECT_EQ(band.cursor.x, snapped.x);
  EXPECT_EQ(band.cursor.y, snapped.y);

  // The click puts the part's origin where the band drew it: the picked pad
  // goes to the snapped point.
  editor.Click(to);
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt)) << editor.Prompt();
  c1 = PartNamed("C1");
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->x, band.origin.x);
  EXPECT_EQ(c1->y, band.origin.y);
  EXPECT_EQ(c1->x, sample_board::kParts[3].x + snapped.x - pad.x);
  EXPECT_EQ(c1->y, sample_board::kParts[3].y + snapped.y - pad.y);
  editor.Click(to, true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
