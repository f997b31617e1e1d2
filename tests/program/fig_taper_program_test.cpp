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
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr int kMenuViaTaper = 40381, kMenuTaperDelete = 40380;

// The half line width of the taper at the first point of the design's one
// live line; -1 without one.
int32_t TaperHalfWidth() {
  DDMContext *ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return -1;
  int32_t half = -1;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH *, int16_t, QNFigRec &r) {
    if (FigIsDeleted(r)) return true;
    if (const FigTaperRec *t = DDM_FigTaper_GetTaperData(ctx, &r, kFigTaperAtFirst)) half = t->halfLineWidth;
    return true;
  });
  DDM_Close(ctx);
  return half;
}
bool Tapered() { return TaperHalfWidth() >= 0; }

// A via at the origin and a 10 mm line from it on line row 1, 0.2 mm wide
// (narrower than the vias' 0.8 mm pads): through a round aperture, or by the
// row's own width when withAperture is false; without the via when withVia
// is false.
bool LineOnAVia(DDMContext *ctx, bool withAperture, bool withVia = true) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx)) return false;
  TszTblRec *apt = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  if (!apt) return false;
  apt->number = 3, apt->shape = 0, apt->outX = apt->outY = kMm / 5;
  auto *row = reinterpret_cast<ZLinTbl *>(static_cast<char *>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + 72);
  row->aptNo = withAperture ? 3 : 0;
  row->width = kMm / 5;
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  if (withVia && !PDV_InsertNewData(&via, nullptr)) return false;
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 10 * kMm, 0);
  if (!PDL_InsertNewData(1, &line, nullptr)) return false;
  // Levels 1 and 2 on copper layers 1 and 2, where the vias have their pads.
  DataPH *lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec *level = TLV_LevelRows(lt, &rows);
  if (rows < 2) return false;
  level[1].layer = 1, level[2].layer = 2;
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
  TLV_SetActiveLevel(lt, 1);
  // Tapers 3 mm long, so that they show clearly beyond the pad.
  if (!PDS_ModuleInit(ctx)) return false;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), PdsTaper{0, 3 * kMm, 0, 0, 0, 0, 0});
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
  return true;
}

// The taper command: the line, the via, then the finishing click.
void TaperLineOnVia(Editor &editor) {
  ASSERT_TRUE(editor.MenuId(kMenuViaTaper));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(6 * kMm, 0));  // the line
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0));  // the via
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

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
