// Signal corner fillets in the running program: a routed corner rounded
// from the menu with a view click (the fillet panel gives its 1 mm
// default); the design and the view checked afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_strings.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;

// Coordinates are whole numbers, 100000 to the millimetre, so the corner at 30 mm, 10 mm is stored
// as 3000000, 1000000.
constexpr int32_t kNetNo = 5, kMm = 100000;

// The kind and value of corner point 1 of the net's one live string.
std::pair<uint16_t, int32_t> Corner() {
  // The pair stays 0, 0 when the store does not open, the net is missing or no string qualifies.
  // The value 0 never equals kMm, so each of these fails the test's first comparison.
  std::pair<uint16_t, int32_t> out{0, 0};
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  // Strings with two points or fewer are passed over, because their point 1 is an end and not a
  // corner. The walk does not stop at a match, so a later one would replace an earlier one; the
  // result is definite only while the net has one live string.
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted) && s->used > 2)
            out = {SigStringPoint(s, 1)->kind, SigStringPoint(s, 1)->value};
  DDM_Close(ctx);
  return out;
}

TEST(ProgramFillet, ARoutedCornerIsRoundedFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    if (!redraw_board::PadTables(ctx)) return false;
    if (!route_program::RouteLevelOne(ctx)) return false;
    NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
    if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
    // Three points make an L: 20 mm along x, then 15 mm along y, with the right angle at point 1,
    // the one that Corner reads.
    tolva::test::StringBuf s(3);
    s.head()->level = 1;
    s.head()->lineNo = 1;
    s.Add(kSigPointFirst, 10 * kMm, 10 * kMm).Add(kSigPointLine, 30 * kMm, 10 * kMm).Add(kSigPointLine, 30 * kMm, 25 * kMm);
    if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const QImage before = editor.ViewImage();

  ASSERT_TRUE(editor.MenuId(40314));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm));
  // A second point request shows that the first click has been handled, so the store can be read
  // while the command is still running.
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Corner(), (std::pair<uint16_t, int32_t>{kSigPointFillet, kMm})) << "the panel's 1.000 mm";
  editor.Click(editor.Pixel(30 * kMm, 10 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  // The loop below reads both images at the same position, so unequal sizes must end the test
  // here.
  ASSERT_EQ(shown.size(), design.size());
  // The whole pixel column and row through the clicked point are left out of the count, not just
  // the pixel where they meet.
  const QPoint cross = editor.Pixel(30 * kMm, 10 * kMm);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0) << "the view shows the rounded corner as the design draws it";
  // A view and a design that had both stayed unchanged would match too, so the view must also
  // differ from the picture taken before the command.
  EXPECT_GT(DifferentPixels(before, shown), 0);
  // Read again after the command has ended, to show that finishing it kept the fillet.
  EXPECT_EQ(Corner().first, kSigPointFillet);
}

}  // namespace
