// The analog fillet in the running program, step by step: what picking the
// two bundles, joining them and answering the confirmation tell the other
// members, how the lines are marked, what is repainted, and that the view
// shows the design after each step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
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

// Bundle one: two lines along x, ending at x = 5 mm (y = 0 and 2 mm).
// Bundle two: two lines along y, from y = 6 mm (x = 10 and 12 mm). Their
// joins are the corners at (10, 0) and (12, 2) mm.
bool Bundles(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx)) return false;
  const FmtXY ends[][2] = {{{0, 0}, {5 * kMm, 0}},
                           {{0, 2 * kMm}, {5 * kMm, 2 * kMm}},
                           {{10 * kMm, 6 * kMm}, {10 * kMm, 10 * kMm}},
                           {{12 * kMm, 6 * kMm}, {12 * kMm, 10 * kMm}}};
  if (!InsertLines(1, ends)) return false;
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{6 * kMm, 5 * kMm});
  return true;
}

struct ProgramArtFilletReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Bundles));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
    lines = LiveLines();
    ASSERT_EQ(lines.size(), 4u);
    port = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port->Ready());
    TZMC_TestTakeReports();  // the lines' registration while the design was made
  }
  void TearDown() override {
    port.reset();
    editor.reset();
  }
  // The operation's report of each line given, in order.
  std::string Each(const char* op, std::vector<size_t> which) const {
    std::string out;
    for (size_t i : which) out += std::string(out.empty() ? "" : " ") + op + ":" + std::to_string(lines[i].elementNo);
    return out;
  }
  // Each line given reported updated, as the members held it and as it is
  // now, then unlocked.
  std::string Updated(std::vector<size_t> which) const {
    std::string out;
    for (size_t i : which) {
      const std::string n = std::to_string(lines[i].elementNo);
      out += std::string(out.empty() ? "" : " ") + "3:" + n + "/2 3:" + n + "/0 5:" + n;
    }
    return out;
  }
  void Stroke(FmtXY a, FmtXY b) {
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(a.x, a.y));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(b.x, b.y));
  }
  // Both bundles picked: the joins made, the confirmation asked.
  void Join() {
    ASSERT_TRUE(editor->MenuId(40082));
    Stroke({3 * kMm, -1 * kMm}, {3 * kMm, 3 * kMm});
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
    // Bundle one held: each line locked once (its marking), marked and
    // drawn highlighted.
    EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), Each("4", {0, 1}));
    for (size_t i = 0; i < 2; ++i) EXPECT_NE(LiveLines()[i].status & kMarks, 0u) << i;
    EXPECT_EQ(port->wholes.load(), 0);
    port->Reset();
    Stroke({9 * kMm, 8 * kMm}, {13 * kMm, 8 * kMm});
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
    editor->Settle();
    const std::vector<QNFigRec> now = LiveLines();
    EXPECT_EQ(now[0].u.ends.x2, 10 * kMm);
    EXPECT_EQ(now[2].u.ends.y1, 0);
    for (const QNFigRec& r : now) EXPECT_NE(r.status & kMarks, 0u) << r.elementNo;
    // The joins shown highlighted while the answer is asked.
    ExpectViewShowsDesign(*editor, editor->Pixel(13 * kMm, 8 * kMm));
  }
  std::unique_ptr<Editor> editor;
  std::unique_ptr<CountingPort> port;
  TzmcReportRecorder recorder;
  std::vector<QNFigRec> lines;
};

TEST_F(ProgramArtFilletReports, YesKeepsTheJoinsReportedAndReleased) {
  Join();
  // Bundle two held as well; nothing is reported of the joins before the
  // answer, and nothing repainted: the lines were drawn erased and again.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), Each("4", {2, 3}));
  EXPECT_EQ(port->wholes.load() + port->parts.load(), 0);
  port->Reset();
  const QPoint at = editor->Pixel(6 * kMm, 5 * kMm);
  editor->Click(at);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  // Each joined line reported updated and let go, in the order of the
  // picks; one repaint of where the lines were and are.
  const std::vector<TzmcReport> yes = TZMC_TestTakeReports();
  EXPECT_EQ(Joined(Sequence(yes)), Updated({0, 1, 2, 3}));
  ASSERT_EQ(yes.size(), 12u);
  EXPECT_EQ(Payload(yes[0]).u.ends.x2, 5 * kMm) << "as the members held it";
  EXPECT_EQ(Payload(yes[1]).u.ends.x2, 10 * kMm) << "joined";
  EXPECT_EQ(port->wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port->parts.load(), 1);
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u) << r.elementNo;
  EXPECT_EQ(LiveLines()[0].u.ends.x2, 10 * kMm);
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitIdle());
}

TEST_F(ProgramArtFilletReports, NoPutsTheLinesBackReportedAndReleased) {
  Join();
  TZMC_TestTakeReports();
  port->Reset();
  const QPoint at = editor->Pixel(6 * kMm, 5 * kMm);
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  // Each line given back, reported updated with its ends from before and
  // let go, in the reverse order; one repaint.
  const std::vector<TzmcReport> no = TZMC_TestTakeReports();
  EXPECT_EQ(Joined(Sequence(no)), Updated({3, 2, 1, 0}));
  ASSERT_EQ(no.size(), 12u);
  EXPECT_EQ(Payload(no[9]).u.ends.x2, 10 * kMm) << "as it stood joined";
  EXPECT_EQ(Payload(no[10]).u.ends.x2, 5 * kMm) << "given back";
  EXPECT_EQ(port->wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port->parts.load(), 1);
  const std::vector<QNFigRec> now = LiveLines();
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].status & kMarks, 0u) << i;
    EXPECT_EQ(std::memcmp(&now[i].u.ends, &lines[i].u.ends, sizeof now[i].u.ends), 0) << i;
  }
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
