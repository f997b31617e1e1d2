// The figure arc tapers at a via in the running program, step by step: what
// picking the line, tapering it singly or by a box tell the other members,
// how the line is marked, what is repainted, and that the view shows the
// design after each step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// A 0.2 mm line on level 1 from the via at (0, 0) to (5, 0) mm; tapers 1 mm
// long.
bool LineAtVia(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  WIN_SetViaDispMode(ctx, 3);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx) || !PDV_ModuleInit(ctx)) return false;
  DataPH* cls = PDL_Get_PdlClass();
  PdlSetArcTaperMode(cls, 0);
  PdlSetArcTaperLength(cls, 1 * kMm);
  auto* row =
      reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + sizeof(ZLinTbl));
  row->aptNo = 0;
  row->width = 20000;
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 0, 0, 5 * kMm, 0);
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
}

struct ProgramArtArcTaperReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(LineAtVia));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    const std::vector<QNFigRec> lines = LiveLines();
    ASSERT_EQ(lines.size(), 1u);
    line = std::to_string(lines[0].elementNo);
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
      via = std::to_string(r.elementNo);
      return true;
    });
    port = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port->Ready());
    TZMC_TestTakeReports();  // the records' registration while the design was made
  }
  void TearDown() override {
    port.reset();
    editor.reset();
  }
  // The arcs of the taper, and the line marked at its start and released.
  std::vector<QNFigRec> Tapered() {
    std::vector<QNFigRec> arcs;
    for (const QNFigRec& r : LiveLines()) {
      if (r.kind == kFigKindLine) {
        EXPECT_EQ(r.status, uint32_t(kFigTaperStart)) << "marked at its start, nothing else left on it";
      }
      if (r.status & kFigAcTaper) arcs.push_back(r);
      EXPECT_EQ(r.status & kMarks, 0u) << r.elementNo;
    }
    EXPECT_GE(arcs.size(), 2u);
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
      EXPECT_EQ(r.status, 0u) << "nothing left on the via";
      return true;
    });
    return arcs;
  }
  std::unique_ptr<Editor> editor;
  std::unique_ptr<CountingPort> port;
  TzmcReportRecorder recorder;
  std::string line, via;
};

TEST_F(ProgramArtArcTaperReports, ASingleTaperHoldsTheLineAndRepaintsTheView) {
  ASSERT_TRUE(editor->MenuId(40189));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(editor->Pixel(3 * kMm, 0));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  // The line held: locked once by its marking, drawn highlighted.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "4:" + line);
  EXPECT_EQ(port->wholes.load() + port->parts.load(), 0);
  EXPECT_NE(LiveLines()[0].status & kMarks, 0u);
  port->Reset();
  const QPoint via = editor->Pixel(0, 0);
  editor->Click(via);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  const std::vector<QNFigRec> arcs = Tapered();
  // The arcs registered as they are stored; the line reported as the
  // members held it and tapered, let go; their redraw request; the view
  // drawn again whole (the paints lay over the via's pad).
  const std::vector<TzmcReport> made = TZMC_TestTakeReports();
  EXPECT_EQ(Joined(Sequence(made)), "1:0 1:0 3:" + line + "/2 3:" + line + "/0 5:" + line + " 3:0/0");
  ASSERT_EQ(made.size(), 6u);
  EXPECT_EQ(Payload(made[2]).status & kFigTaperStart, 0u);
  EXPECT_NE(Payload(made[3]).status & kFigTaperStart, 0u);
  EXPECT_EQ(port->wholes.load(), 1);
  EXPECT_EQ(port->parts.load(), 0);
  ExpectViewShowsDesign(*editor, via);
  editor->Click(via, true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

TEST_F(ProgramArtArcTaperReports, ABoxOfTapersConfirmedRepaintsTheView) {
  tolva::test::MsgBoxScript::Expect("テーパー発生数");
  ASSERT_TRUE(editor->MenuId(40190));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  editor->Click(editor->Pixel(-1 * kMm, -1 * kMm));
  editor->Click(editor->Pixel(6 * kMm, 1 * kMm));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "4:" + line + " 4:" + via + " 3:0/0");
  EXPECT_EQ(port->wholes.load() + port->parts.load(), 0);
  EXPECT_NE(LiveLines()[0].status & kMarks, 0u);
  port->Reset();
  const QPoint at = editor->Pixel(3 * kMm, 2 * kMm);
  editor->Click(at);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  const std::vector<QNFigRec> arcs = Tapered();
  // The arcs registered as they are stored; the line reported as the
  // members held it and tapered, let go; the via let go; one redraw
  // request; the view drawn again whole once for the tapers (once more
  // after the result box).
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())),
            "1:0 1:0 3:" + line + "/2 3:" + line + "/0 5:" + line + " 5:" + via + " 3:0/0");
  EXPECT_EQ(port->wholes.load(), 2);
  EXPECT_EQ(port->parts.load(), 0);
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace

namespace {

TEST_F(ProgramArtArcTaperReports, ABoxDeletesTheTaperHeldUntilTheAnswer) {
  ASSERT_TRUE(editor->MenuId(40189));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(editor->Pixel(3 * kMm, 0));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(editor->Pixel(0, 0));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor->Pixel(3 * kMm, 2 * kMm);
  editor->Click(at, true, true);
  ASSERT_TRUE(editor->WaitIdle());
  const std::vector<QNFigRec> arcs = Tapered();
  ASSERT_EQ(arcs.size(), 2u);
  const std::string a0 = std::to_string(arcs[0].elementNo), a1 = std::to_string(arcs[1].elementNo);
  TZMC_TestTakeReports();
  port->Reset();

  ASSERT_TRUE(editor->MenuId(40193));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  editor->Click(editor->Pixel(-2 * kMm, -2 * kMm));
  editor->Click(editor->Pixel(2 * kMm, 2 * kMm));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Settle();
  // The line whose end the box holds and the taper's arcs: each locked.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "4:" + line + " 4:" + a0 + " 4:" + a1);
  EXPECT_EQ(port->wholes.load() + port->parts.load(), 0);
  for (const QNFigRec& r : LiveLines()) EXPECT_NE(r.status & kFigHeld, 0u) << r.elementNo;
  port->Reset();
  editor->Click(at);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  // The arcs deleted, each reported; the line reported as the members held
  // it and without its taper mark, then let go; the members asked to
  // redraw; the view drawn again whole once.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())),
            "2:" + a0 + " 2:" + a1 + " 3:" + line + "/2 3:" + line + "/0 5:" + line + " 3:0/0");
  EXPECT_EQ(port->wholes.load(), 1);
  EXPECT_EQ(port->parts.load(), 0);
  const std::vector<QNFigRec> left = LiveLines();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].status, 0u) << "the taper's mark and the box's gone";
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
