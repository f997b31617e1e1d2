// What the part registration tells the other members, which records it
// leaves marked and what it repaints, step by step, on the small board: a
// box holding its level-2 diagonal, its figure via, its plane and its text.
// The data are held from the summary to the end of the origin step: given
// back on a back, kept over a cancelled file choice, deleted after the write.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// The box holds the diagonal (5, 5)-(25, 15), the via at (50, 10), the plane
// (35, 5)-(55, 20) and the text at (5, 30) mm; the outline's lines and the
// part's pads stay out.
constexpr int32_t kBoxX1 = 3 * kMm, kBoxY1 = 3 * kMm, kBoxX2 = 57 * kMm, kBoxY2 = 35 * kMm;
constexpr int32_t kOriginX = 2 * kMm, kOriginY = 37 * kMm;

// Each report of a record as its kind's letter (l line, v via, t text, z
// plane), operation and level or mode; a report of no record (the members'
// redraw request) as its operation alone.
std::vector<std::string> Told(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports) {
    const char* kind = r.dataCode == kPageCodeFigLinePage  ? "l"
                       : r.dataCode == kPageCodeFigViaPage ? "v"
                       : r.dataCode == kPageCodeTextPage   ? "t"
                       : r.dataCode == kPageCodePlanePage  ? "z"
                       : r.dataCode == 0                   ? ""
                                                           : "?";
    char line[64];
    if (*kind) std::snprintf(line, sizeof line, "%s%d/%d", kind, r.operation, r.levelOrMode);
    else std::snprintf(line, sizeof line, "%d", r.operation);
    out.push_back(line);
  }
  return out;
}

// Records of the board still standing and still marked by the command, by
// kind: "l1 v0 t1 z0" and the like; a record left held after the command let
// it go fails the tests below.
struct Board {
  int lines = 0, vias = 0, texts = 0, planes = 0;
  int markedLines = 0, markedVias = 0, markedTexts = 0, markedPlanes = 0;
};
Board Look() {
  Board b;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!(r.status & kFigDeleted)) ++b.lines;
    if (r.status & (kFigInUse | kFigHeld)) ++b.markedLines;
    return true;
  });
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!(r.status & kFigDeleted)) ++b.vias;
    if (r.status & (kFigInUse | kFigHeld)) ++b.markedVias;
    return true;
  });
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    if (!(t.status & kTextDeleted)) ++b.texts;
    if (t.status & (kTextInUse | kTextHeld)) ++b.markedTexts;
    return true;
  });
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (!(p->status & kPlanePageDeleted)) ++b.planes;
    if (p->status & (kPlanePageInUse | kPlanePageHeld)) ++b.markedPlanes;
  }
  return b;
}
std::string Marked(const Board& b) {
  return "l" + std::to_string(b.markedLines) + " v" + std::to_string(b.markedVias) + " t" +
         std::to_string(b.markedTexts) + " z" + std::to_string(b.markedPlanes);
}

struct ProgramPartRegistReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
    recorder = std::make_unique<TzmcReportRecorder>();
    port = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port->Ready());
    before = Look();
    ASSERT_TRUE(editor->MenuId(40115));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  }
  void TearDown() override { tolva::test::RestoreScriptedHooks(); }

  // The box given and its summary confirmed: the origin is asked.
  void Box() {
    MsgBoxScript::Expect("部品高さ");
    Start();
    editor->Click(editor->Pixel(kBoxX1, kBoxY1));
    editor->Click(editor->Pixel(kBoxX2, kBoxY2));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
  }
  // The origin picked with the file dialog answering 'path' (empty: cancel).
  void Origin(const std::string& path, int next) {
    plat::SetFileDialogHook([path](const plat::FileDialogCall&) { return path; });
    Start();
    editor->Click(Origin());
    ASSERT_TRUE(editor->WaitRequest(next));
    editor->Settle();
  }
  QPoint Origin() const { return editor->Pixel(kOriginX, kOriginY); }
  void Start() {
    editor->Settle();
    TZMC_TestTakeReports();
    port->Reset();
  }
  std::vector<std::string> Taken() { return Told(TZMC_TestTakeReports()); }
  std::string Repaints() { return std::to_string(port->wholes.load()) + "/" + std::to_string(port->parts.load() > 0); }

  std::unique_ptr<Editor> editor;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> port;
  Board before;
};

TEST_F(ProgramPartRegistReports, TheBoxHoldsEveryRecordItTakesAndABackLetsEachGo) {
  Box();
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  // Each held (a line by its marking's lock; a via's lock followed by the
  // members' redraw request, as a picked via's is), then the redraw request
  // that closes the box's holds. A plane is told as the plane commands tell
  // theirs (mode 0).
  EXPECT_EQ(Taken(), (std::vector<std::string>{"l4/0", "v4/0", "3", "t4/1", "z4/0", "3"}));
  EXPECT_EQ(Marked(Look()), "l1 v1 t1 z1");
  EXPECT_EQ(Repaints(), "1/1") << "the planes' areas, the rest by their own rectangles";

  Start();
  editor->Click(Origin(), true);  // back
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_BOX));
  editor->Settle();
  // Let go in the reverse order, then the redraw request.
  EXPECT_EQ(Taken(), (std::vector<std::string>{"z5/0", "t5/1", "v5/0", "3", "l5/0", "3"}));
  EXPECT_EQ(Marked(Look()), "l0 v0 t0 z0");
  EXPECT_EQ(Repaints(), "0/1") << "only where the records lie";
  ExpectViewShowsDesign(*editor, Origin());
  editor->Click(Origin(), true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

TEST_F(ProgramPartRegistReports, ACancelledFileKeepsTheHoldAndTheWriteDeletesEveryHeldRecord) {
  Box();
  Origin("", DIN_REQ_POINT);
  EXPECT_TRUE(Taken().empty());
  EXPECT_EQ(Marked(Look()), "l1 v1 t1 z1");
  EXPECT_EQ(Repaints(), "2/0") << "the view drawn again under the origin's mark";

  const std::string target = plat::WindowsPath(tolva::test::TempDir()) + "BOXED.chi";
  Origin(target, DIN_REQ_BOX);
  // The writer marks the via a pad (told updated); then each record is
  // deleted, the delete taking the place of its let-go, and the redraw
  // request closes the edit.
  EXPECT_EQ(Taken(), (std::vector<std::string>{"v3/0", "l2/2", "v2/0", "t2/1", "z2/0", "3"}));
  EXPECT_EQ(Repaints(), "2/0") << "the view under the origin's mark, then the edit's whole view";
  const Board after = Look();
  EXPECT_EQ(Marked(after), "l0 v0 t0 z0");
  EXPECT_EQ(after.lines, before.lines - 1);
  EXPECT_EQ(after.vias, before.vias - 1);
  EXPECT_EQ(after.texts, before.texts - 1);
  EXPECT_EQ(after.planes, before.planes - 1);
  ExpectViewShowsDesign(*editor, Origin());
  editor->Click(Origin(), true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
