// The arc tapers in the running program: a figure line and the via it runs
// into picked from the menu's single via command; the taper's arcs are
// stored, the line's end is marked, and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

// Builds a work file with one line starting on a via, then drives the running editor through menu
// and mouse clicks. Each click waits for the editor's next input request, so the steps must keep
// their order. Afterwards the stored records, the recorded reports and the drawn image are checked
// against each other.
constexpr int32_t kMm = 100000;

TEST(ProgramArcTaper, ALineTaperedAtItsViaFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    WIN_SetViaDispMode(ctx, 3);
    if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx) || !PDV_ModuleInit(ctx)) return false;
    DataPH* cls = PDL_Get_PdlClass();
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, 1 * kMm);
    // Line row 1 0.2 mm wide.
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           sizeof(ZLinTbl));
    row->aptNo = 0;
    row->width = 20000;
    const int32_t thin = 1;
    QNFigRec line{};
    // The line runs from (0, 0) to (5, 0) mm. The via below is zero-initialised and gets no
    // position, so it sits at the origin, under the line's start.
    PDL_MakeNewQNLine(kFigKindLine, &line, thin, -1, -1, -1, 0, 0, 5 * kMm, 0);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &line, &page)) return false;
    QNFigRec via{};
    via.kind = kFigKindVia;
    via.tableNo = redraw_board::kViaRow;
    if (!PDV_InsertNewData(&via, &page)) return false;
    DataPH* lt = DDM_Open_LevelTable(ctx);
    for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
    TLV_SetActiveLevel(lt, 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{2 * kMm, 0});
    ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;

  ASSERT_TRUE(editor.MenuId(40189));  // ＶＩＡ（単）
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(3 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // This click ends the command, as the wait for idle shows; it lies 2 mm off the line.
  editor.Click(editor.Pixel(3 * kMm, 2 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());

  int pieces = 0;
  for (const QNFigRec& r : LiveLines()) {
    if (r.kind == kFigKindLine) {
      // Compares the whole status word, so an in-use or held bit left behind fails as well as a
      // missing start mark.
      EXPECT_EQ(r.status, uint32_t(kFigTaperStart)) << "marked and released";
    }
    // The comparison adds 1 for each arc record, whichever bits the flag uses.
    pieces += (r.status & kFigAcTaper) != 0;
  }
  EXPECT_GE(pieces, 2);
  int registered = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    registered += r.operation == kTzmcRegister && r.dataCode == kPageCodeFigLinePage;
  // Ties reports to storage: two stored arcs need exactly two registrations on the line page.
  EXPECT_EQ(registered, pieces);

  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  // The pixel passed here is that of the finishing click, so change both together.
  EXPECT_EQ(DifferentPixelsBesides(shown, design, editor.Pixel(3 * kMm, 2 * kMm)), 0)
      << "the view shows the taper as the design draws it";
}

}  // namespace
