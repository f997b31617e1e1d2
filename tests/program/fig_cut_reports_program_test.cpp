// The chamfer and the fillet in the running program, step by step: what they
// report to the other members, how they mark the lines, what they repaint,
// and that the view shows the design after each step; the single fillet
// also taken back after its commit, and both run over a box. The commands do not run in concurrent
// design, so the reports are read as the design would send them.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// Two corners on level 1: at (10, 0) mm, of the lines from (0, 0) and to
// (10, 10), and at (30, 0) mm, of the lines from (20, 0) and to (30, 10).
// Fillets of 2 mm, chamfers of 1 mm; the view on both.
bool Corners(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  PdlSetFilletR(PDL_Get_PdlClass(), 2 * kMm);
  PdlSetChamferLen(PDL_Get_PdlClass(), 1 * kMm);
  for (const int32_t x : {10, 30}) {
    const FmtXY ends[2][2] = {{{(x - 10) * kMm, 0}, {x * kMm, 0}}, {{x * kMm, 0}, {x * kMm, 10 * kMm}}};
    if (!InsertLines(1, ends)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 4 * kMm});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 3.0);
  return true;
}

// The element number of the live line with an end at 'a', running along x
// or along y, or "0".
std::string No(FmtXY a, bool alongX) {
  for (const QNFigRec& r : LiveLines()) {
    const auto& e = r.u.ends;
    const bool atA = (e.x1 == a.x && e.y1 == a.y) || (e.x2 == a.x && e.y2 == a.y);
    if (atA && r.kind == kFigKindLine && ((e.y1 == e.y2) == alongX)) return std::to_string(r.elementNo);
  }
  return "0";
}

int Arcs() {
  int n = 0;
  for (const QNFigRec& r : LiveLines()) n += r.kind != kFigKindLine;
  return n;
}

void ExpectNoMarks() {
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u) << r.elementNo;
}

// The editor started on the corners, the reports recorded, the view's
// repaints counted.
struct ProgramFigCutReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Corners));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(started->Started());
    ASSERT_TRUE(started->WaitIdle());
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(counting->Ready());
  }
  void TearDown() override {
    counting.reset();
    started.reset();
  }
  std::unique_ptr<Editor> started;
  std::unique_ptr<CountingPort> counting;
  TzmcReportRecorder recorder;
};

TEST_F(ProgramFigCutReports, ASingleFilletReportsMarksRepaintsAndIsTakenBackAfterItsCommit) {
  Editor& editor = *started;
  CountingPort& port = *counting;
  const std::string a = No({0, 0}, true), b = No({10 * kMm, 10 * kMm}, false);
  ASSERT_NE(a, "0");
  ASSERT_NE(b, "0");
  ASSERT_TRUE(editor.MenuId(40167));  // Ｒ付け
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The pick: both lines highlighted and locked.
  const QPoint at = editor.Pixel(10 * kMm, 0);
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + a, "4:" + b}));
  for (const QNFigRec& r : LiveLines()) {
    const std::string n = std::to_string(r.elementNo);
    EXPECT_EQ((r.status & kMarks) != 0, n == a || n == b) << n;
  }
  EXPECT_EQ(port.wholes.load(), 0);

  // Confirmed: the two lines reported deleted, the trimmed lines and the arc
  // registered, the members asked to redraw; nothing keeps a mark.
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const std::vector<TzmcReport> made = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(made), (std::vector<std::string>{"2:" + a, "2:" + b, "1:0", "1:0", "1:0", "3:0/0"}));
  EXPECT_EQ(Arcs(), 1);
  EXPECT_EQ(LiveLines().size(), 5u);
  ExpectNoMarks();
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1) << "one repaint of what the fillet changed";
  ExpectViewShowsDesign(editor, at);

  // Back at the pick prompt asks to take the fillet back; a click does, in
  // the reverse order of the edit: the made records reported deleted, the
  // two lines updated with their records, the members asked to redraw.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const std::vector<TzmcReport> back = TZMC_TestTakeReports();
  ASSERT_EQ(back.size(), 6u) << testing::PrintToString(Sequence(back));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i].operation, kTzmcDelete);
  EXPECT_EQ(Sequence({back.begin() + 3, back.end()}),
            (std::vector<std::string>{"3:" + b + "/0", "3:" + a + "/0", "3:0/0"}));
  EXPECT_EQ(Arcs(), 0);
  EXPECT_EQ(LiveLines().size(), 4u);
  EXPECT_EQ(No({10 * kMm, 0}, true), a);
  EXPECT_EQ(No({10 * kMm, 0}, false), b);
  ExpectNoMarks();
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1) << "one repaint of what the fillet changed";
  ExpectViewShowsDesign(editor, at);

  // Only once.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(LiveLines().size(), 4u);
}

TEST_F(ProgramFigCutReports, ASingleChamferAndOneLetGoReportMarkAndRepaint) {
  Editor& editor = *started;
  CountingPort& port = *counting;
  const std::string a = No({20 * kMm, 0}, true), b = No({30 * kMm, 10 * kMm}, false);
  ASSERT_TRUE(editor.MenuId(40166));  // 面取り
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // Picked and let go with a right click: locked, then unlocked; unmarked.
  const QPoint at = editor.Pixel(30 * kMm, 0);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + a, "4:" + b}));
  for (const QNFigRec& r : LiveLines()) {
    const std::string n = std::to_string(r.elementNo);
    EXPECT_EQ((r.status & kMarks) != 0, n == a || n == b) << n;
  }
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + a, "5:" + b}));
  ExpectNoMarks();
  ExpectViewShowsDesign(editor, at);

  // Picked and confirmed: the chamfer in place of the corner.
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"2:" + a, "2:" + b, "1:0", "1:0", "1:0", "3:0/0"}));
  EXPECT_EQ(LiveLines().size(), 5u);
  ExpectNoMarks();
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1) << "one repaint of what the chamfer changed";
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

// A box run over one corner: the fillet on the corner at (10, 0) mm, the
// chamfer on the one at (30, 0) mm.
struct BoxRun {
  const char* what;
  int menu;
  const char* boxRadio;  // the panel's box mode
  int32_t x;             // the corner, mm
  int arcs;              // arcs after the run
};

void PrintTo(const BoxRun& r, std::ostream* os) { *os << r.what; }

const BoxRun kBoxRuns[] = {
    {"fillet", 40167, "1649", 10, 1},  // Ｒ付け
    {"chamfer", 40166, "1652", 30, 0},  // 面取り
};

struct ProgramFigCutBoxReports : ProgramFigCutReports, ::testing::WithParamInterface<BoxRun> {};

TEST_P(ProgramFigCutBoxReports, TheBoxHoldsItsLinesOnceAndTheRunReportsEachChangeAndOneRedrawRequest) {
  const BoxRun& run = GetParam();
  Editor& editor = *started;
  CountingPort& port = *counting;
  const int32_t x = run.x;
  const std::string a = No({(x - 10) * kMm, 0}, true), b = No({x * kMm, 10 * kMm}, false);
  ASSERT_NE(a, "0");
  ASSERT_NE(b, "0");
  ASSERT_TRUE(editor.MenuId(run.menu));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  QRadioButton* box = nullptr;
  for (QRadioButton* r : editor.MainWindow()->findChildren<QRadioButton*>(run.boxRadio))
    if (r->isVisible()) box = r;
  ASSERT_NE(box, nullptr);
  box->click();
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  TZMC_TestTakeReports();

  // The box catches the corner's two lines: each marked and locked once, in
  // the catch's order. A right click lets them go; the box again.
  const QPoint corner = editor.Pixel(x * kMm, 5 * kMm);
  std::string first, second;
  for (bool declined : {true, false}) {
    editor.Click(editor.Pixel((x - 11) * kMm, -1 * kMm));
    editor.Click(editor.Pixel((x + 1) * kMm, 11 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
    const std::vector<std::string> held = Sequence(TZMC_TestTakeReports());
    ASSERT_EQ(held.size(), 2u);
    first = held[0].substr(2), second = held[1].substr(2);
    EXPECT_EQ(held[0][0], '4');
    EXPECT_EQ(held[1][0], '4');
    EXPECT_TRUE((first == a && second == b) || (first == b && second == a)) << testing::PrintToString(held);
    for (const QNFigRec& r : LiveLines()) {
      const std::string n = std::to_string(r.elementNo);
      EXPECT_EQ((r.status & kMarks) != 0, n == a || n == b) << n;
    }
    if (!declined) break;
    editor.Click(corner, true);
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + first, "5:" + second}));
    ExpectNoMarks();
    ExpectViewShowsDesign(editor, corner);
  }

  // Confirmed: the lines let go (once: they were locked once), the cut
  // registered, the lines (kept under their numbers) reported with their
  // new ends, the members asked to redraw; nothing is let go after that.
  port.Reset();
  const QPoint at = corner;
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{"5:" + first, "5:" + second, "1:0", "3:" + first + "/0", "3:" + second + "/0",
                                      "3:0/0"}));
  EXPECT_EQ(Arcs(), run.arcs);
  EXPECT_EQ(LiveLines().size(), 5u);
  EXPECT_EQ(No({(x - 10) * kMm, 0}, true), a);
  EXPECT_EQ(No({x * kMm, 10 * kMm}, false), b);
  ExpectNoMarks();
  EXPECT_EQ(port.wholes.load(), 1) << "one repaint of the view";
  EXPECT_EQ(port.parts.load(), 0);
  ExpectViewShowsDesign(editor, at);
  editor.Click(at, true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramFigCutBoxReports, ::testing::ValuesIn(kBoxRuns));

}  // namespace
