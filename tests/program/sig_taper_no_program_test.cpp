// Signal tapers and number updates in the running program: a taper made
// from the menu where a narrower line meets a wider one, and a chain of line
// sections given the line-number panel's number; the design afterwards holds
// the change and the view shows it.
#include <gtest/gtest.h>

#include <QImage>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_data.h"
#include "core/tables/aperture_table.h"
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

constexpr int32_t kNetNo = 5, kMm = 100000;

// Net 5 on level 1 with line rows 1 (0.8 mm) and 2 (0.3 mm) and the strings
// given as {line row, points in mm}.
bool Board(DDMContext* ctx, const std::vector<std::pair<int32_t, std::vector<FmtXY>>>& strings) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  TszTblRec* narrow = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  if (!narrow) return false;
  narrow->number = 3, narrow->shape = 0, narrow->outX = narrow->outY = 30000;
  if (!route_program::RouteLevelOne(ctx)) return false;
  tolva::test::SetLineAperture(ctx, 2, 3);
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  int32_t element = 100;
  for (const auto& [lineNo, pts] : strings) {
    tolva::test::StringBuf b(int32_t(pts.size()));
    b.head()->level = 1;
    b.head()->lineNo = lineNo;
    b.head()->elementNo = ++element;
    for (size_t k = 0; k < pts.size(); ++k) b.Add(k ? kSigPointLine : kSigPointFirst, pts[k].x * kMm, pts[k].y * kMm);
    if (DDM_RegistorSigLine(ctx, b.data(), kNetNo, "N", "") <= 0) return false;
  }
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 10 * kMm});
  return true;
}

// The live strings' line numbers and their tapers.
struct Strings {
  std::vector<int32_t> lineNos;
  int tapers = 0;
};
Strings Live() {
  Strings out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          out.lineNos.push_back(s->lineNo);
          for (int32_t p = 0; p < s->used; ++p) {
            unsigned char two[2 * kSigTaperBytes] = {};
            const int32_t n = DDM_SigTaper_GetTaperData2(ctx, SigStringPoint(s, p), two);
            out.tapers += n > 0 ? n : 0;
          }
        }
  DDM_Close(ctx);
  return out;
}

// The view shows the design alone (the cross-hair at the last click aside).
void ExpectViewShowsDesign(Editor& editor, QPoint cross) {
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
}

TEST(ProgramSigTaper, ALineTaperIsMadeFromTheMenuWithTwoPicks) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    return Board(ctx, {{2, {{10, 10}, {20, 10}}}, {1, {{20, 10}, {30, 10}}}});
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(Live().tapers, 0);

  ASSERT_TRUE(editor.MenuId(40378));  // "テーパー作成（ライン）"
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));  // the narrow base line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));  // the wide partner
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm), true);  // back: the command ends
  ASSERT_TRUE(editor.WaitIdle());

  EXPECT_EQ(Live().tapers, 1);
  ExpectViewShowsDesign(editor, editor.Pixel(25 * kMm, 10 * kMm));
}

TEST(ProgramSigNumberUpdate, AChainOfSectionsTakesThePanelsLineNumber) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) { return Board(ctx, {{2, {{10, 10}, {20, 10}, {30, 10}}}}); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));

  // The line-number panel starts in chain mode with the number 1 after.
  ASSERT_TRUE(editor.MenuId(40356));  // "ライン"
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm), true);  // back: the command ends
  ASSERT_TRUE(editor.WaitIdle());

  const Strings s = Live();
  ASSERT_FALSE(s.lineNos.empty());
  for (int32_t no : s.lineNos) EXPECT_EQ(no, 1);
  ExpectViewShowsDesign(editor, editor.Pixel(25 * kMm, 10 * kMm));
}

}  // namespace
