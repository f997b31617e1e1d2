// The corner commands of signal lines in the running program, one table row
// each: a routed corner (a plain one, or one already rounded) is clicked
// after the command from its menu item; the string then has the row's points
// (a cut corner is two), the finish ends the command and the view shows the
// design.
#include <gtest/gtest.h>

#include <QImage>

#include <utility>

#include "core/base/records/sig_point.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/tables/display_mode.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kNetNo = 5, kMm = 100000;

struct CornerRow {
  int menu;
  uint16_t before;  // the corner's kind as built (its value 1 mm)
  uint16_t after;   // the kind of the string's point 1 as the command leaves it
  int32_t points;   // and the string's point count
};

void PrintTo(const CornerRow& r, std::ostream* os) { *os << r.menu; }

const CornerRow kCornerRows[] = {
    {.menu = 40315, .before = kSigPointLine, .after = kSigPointLine, .points = 4},   // 面取り: the corner cut in two
    {.menu = 40316, .before = kSigPointFillet, .after = kSigPointLine, .points = 3},  // Ｒ付け解除
};

// The kind of point 1 of the net's one live string, and its point count.
std::pair<uint16_t, int32_t> Corner() {
  std::pair<uint16_t, int32_t> out{0, 0};
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString && !(s->status & kSigStsDeleted) && s->used > 2)
            out = {SigStringPoint(s, 1)->kind, s->used};
  DDM_Close(ctx);
  return out;
}

class ProgramSigCorner : public ::testing::TestWithParam<CornerRow> {};

TEST_P(ProgramSigCorner, TheClickedCornerTakesTheCommandsKind) {
  const CornerRow& row = GetParam();
  static uint16_t g_before;
  g_before = row.before;
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    if (!redraw_board::PadTables(ctx)) return false;
    if (!route_program::RouteLevelOne(ctx)) return false;
    NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
    if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
    tolva::test::StringBuf s(3);
    s.head()->level = 1;
    s.head()->lineNo = 1;
    s.Add(kSigPointFirst, 10 * kMm, 10 * kMm)
        .Add(g_before, 30 * kMm, 10 * kMm, g_before == kSigPointLine ? 0 : kMm)
        .Add(kSigPointLine, 30 * kMm, 25 * kMm);
    if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 15 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(Corner(), (std::pair<uint16_t, int32_t>{row.before, 3}));

  ASSERT_TRUE(editor.MenuId(row.menu));
  ASSERT_TRUE(editor.WaitPrompt("コーナーを指定して下さい")) << editor.Prompt();
  const QPoint corner = editor.Pixel(30 * kMm, 10 * kMm);
  editor.MouseMove(corner);
  editor.Click(corner);
  editor.Settle();
  ASSERT_TRUE(editor.WaitPrompt("コーナーを指定して下さい")) << editor.Prompt();
  EXPECT_EQ(Corner(), (std::pair<uint16_t, int32_t>{row.after, row.points})) << "while the command still runs";
  editor.Click(corner, true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Corner(), (std::pair<uint16_t, int32_t>{row.after, row.points}));
  editor.MouseMove(QPoint(-5, -5));
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), corner), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramSigCorner, ::testing::ValuesIn(kCornerRows));

}  // namespace
