// The figure taper commands in the running program: a taper made from the
// menu by picking a line and the via it ends on, then deleted from the menu
// by picking it and confirming; the view shows the design each time.
#include <gtest/gtest.h>

#include <QImage>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/pds_taper.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/fig_taper_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

using namespace fig_taper_board;

constexpr int kMenuTaperDelete = 40380;

TEST(ProgramFigureTapers, ATaperMadeOnAViaThenDeleted) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext *ctx) { return LineOnAVia(ctx, true); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  const QImage before = editor.ViewImage();

  TaperLineOnVia(editor);
  EXPECT_EQ(TaperHalfWidth(), kMm / 10);
  bool registered = false;
  for (const TzmcReport &r : TZMC_TestTakeReports()) registered |= r.operation == kTzmcRegister;
  EXPECT_TRUE(registered);
  editor.Settle();
  const QImage tapered = editor.ViewImage();
  EXPECT_EQ(DifferentPixelsBesides(tapered, editor.DrawnDesign(), editor.Pixel(0, 0)), 0);
  EXPECT_GT(DifferentPixelsBesides(tapered, before, editor.Pixel(0, 0)), 0) << "the taper is shown";

  ASSERT_TRUE(editor.MenuId(kMenuTaperDelete));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(3 * kMm / 2,
                            0));  // on the taper, halfway from the via's centre to its tip
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(3 * kMm / 2, 0));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(3 * kMm / 2, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(Tapered());
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), editor.Pixel(3 * kMm / 2, 0)), 0);
}

// A row drawn by its own width gives the taper that width at the line, not
// a point.
TEST(ProgramFigureTapers, ARowWithoutAnApertureTapersFromItsOwnWidth) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext *ctx) { return LineOnAVia(ctx, false); }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TaperLineOnVia(editor);
  EXPECT_EQ(TaperHalfWidth(), kMm / 10);
}

// The pin and line commands: the line from the via's place picked, then its
// partner, a part's pin there or a wider line ending there; the line's end
// at the origin then has its taper.
struct PartnerRow {
  int menu;
  const char* partnerPrompt;
  int32_t partnerX, partnerY;  // a click on the partner
  bool pin;                    // a part's pin at the origin, else a wider line
};

void PrintTo(const PartnerRow &r, std::ostream *os) { *os << r.menu; }

const PartnerRow kPartnerRows[] = {
    {.menu = 40382, .partnerPrompt = "テーピングの相手となるＰＩＮを指定して下さい", .partnerX = 0, .partnerY = 0, .pin = true},
    {.menu = 40383, .partnerPrompt = "テーピングの相手となるラインをして下さい", .partnerX = 0, .partnerY = -3 * kMm,
     .pin = false},
};

class ProgramFigureTaperPartners : public ::testing::TestWithParam<PartnerRow> {};

TEST_P(ProgramFigureTaperPartners, TheLineIsTaperedAtItsPartner) {
  const PartnerRow &row = GetParam();
  ASSERT_TRUE(MakeWorkFile([&](DDMContext *ctx) {
    if (!LineOnAVia(ctx, true, false)) return false;
    if (row.pin) return redraw_board::Part(ctx, 1, -9 * kMm, 0);  // its tenth pin at the origin
    // Line row 2 1 mm wide through a round aperture, down from the origin.
    TszTblRec *apt = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 4);
    if (!apt) return false;
    apt->number = 4, apt->shape = 0, apt->outX = apt->outY = kMm;
    auto *wide = reinterpret_cast<ZLinTbl *>(static_cast<char *>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                             2 * sizeof(ZLinTbl));
    wide->aptNo = 4;
    wide->width = kMm;
    QNFigRec line{};
    PDL_MakeNewQNLine(kFigKindLine, &line, 2, -1, -1, -1, 0, 0, 0, -5 * kMm);
    return PDL_InsertNewData(1, &line, nullptr) != nullptr;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_FALSE(Tapered());
  constexpr const char *kBase = "ベースとなるラインを指定して下さい";
  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kBase, 6 * kMm, 0}, {row.partnerPrompt, row.partnerX, row.partnerY}, {kBase, 6 * kMm, 0, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(Tapered());
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramFigureTaperPartners, ::testing::ValuesIn(kPartnerRows));

}  // namespace
