// The figure via move, delete and copy in the running program, step by step:
// what they report to the other members, how they mark the via, what they
// repaint, and that the view shows the design after each step; a via let go
// leaves the design as it was. The commands are refused in concurrent
// design, so the reports are recorded outside it and no data lock is taken.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/flash_lists.h"
#include "editor/figure/fig_kinds.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr const char* kPickPrompt = "ＶＩＡを指定してください";
constexpr const char* kToPrompt = "移動先を指定して下さい";
constexpr const char* kConfirmPrompt = "よろしいですか？[Y|N]";
constexpr const char* kFromToPrompt = "複写元と複写先を指定して下さい";
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// Every via record as stored, deleted ones too, in page order.
std::vector<QNFigRec> Vias() {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    out.push_back(r);
    return true;
  });
  return out;
}

// The via with the element number (a zero record when there is none).
QNFigRec Via(int32_t elementNo) {
  for (const QNFigRec& r : Vias())
    if (r.elementNo == elementNo) return r;
  return QNFigRec{};
}

bool Same(const std::vector<QNFigRec>& a, const std::vector<QNFigRec>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// The board with a free flash of the 1.5 mm pin pad at the via's centre,
// on level 1: wider than the via's own pads.
bool BoardWithFlashOnVia(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  QNFigRec flash{};
  flash.kind = kFigKindFlash;
  flash.tableNo = 1;
  flash.p.pos.x = kViaX, flash.p.pos.y = kViaY;
  flash.phNet = flash.lgNet = -1;
  flash.pinNo = -1;
  return TmpList_Append(1, &flash, nullptr) != nullptr;
}

struct ViaSteps : ::testing::Test {
  bool (*board)(DDMContext*) = BuildBoard;
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(board));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    ASSERT_EQ(Vias().size(), 1u);
    no = Vias()[0].elementNo;
    ASSERT_NE(no, 0);
    e = std::to_string(no);
    recorder = std::make_unique<TzmcReportRecorder>();
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
  }
  // The via picked at its centre with the command's prompt answered.
  void Pick(const char* next) {
    at = ed().Pixel(kViaX, kViaY);
    ed().Click(at);
    ASSERT_TRUE(ed().WaitPrompt(next));
  }
  // Let go with a right click: what the pick reported and marked undone,
  // the design as it was.
  void LetGoKeepsTheDesign(const std::vector<QNFigRec>& before, const std::vector<std::string>& reports) {
    port().Reset();
    ed().Click(at, true);
    ASSERT_TRUE(ed().WaitPrompt(kPickPrompt));
    EXPECT_EQ(Sequence(TZMC_TestTakeReports()), reports);
    EXPECT_TRUE(Same(Vias(), before)) << "the design changed";
    EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port().parts.load(), 1);
    ExpectViewShowsDesign(ed(), at);
  }
  void End() {
    ed().Click(at, true);
    ASSERT_TRUE(ed().WaitIdle());
  }

  // Made in this order once the work file is there, undone in reverse.
  std::unique_ptr<Editor> started;
  std::unique_ptr<TzmcReportRecorder> recorder;
  std::unique_ptr<CountingPort> counting;
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  int32_t no = 0;
  std::string e;
  QPoint at;
};

using ProgramFigViaEditReports = ViaSteps;

TEST_F(ProgramFigViaEditReports, MovePickMoveAndLetGo) {
  ASSERT_TRUE(ed().MenuId(40173));
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt)) << ed().Prompt();
  TZMC_TestTakeReports();
  const std::vector<QNFigRec> before = Vias();

  // The pick: selected and highlighted, drawn so, locked, the members asked
  // to redraw.
  port().Reset();
  Pick(kToPrompt);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Via(no).status & kMarks, kMarks);
  EXPECT_GT(port().draws.load(), 0);
  EXPECT_EQ(port().wholes.load(), 0);

  // Let go with back: unlocked, unmarked, the design as it was.
  LetGoKeepsTheDesign(before, {"5:" + e, "3:0/0"});
  EXPECT_EQ(Via(no).status & kMarks, 0u);

  // Picked again and moved to (40, 20) mm: reported before and after, its
  // marks gone, unlocked; one repaint of where it was and where it went.
  Pick(kToPrompt);
  TZMC_TestTakeReports();
  port().Reset();
  at = ed().Pixel(40 * kMm, 20 * kMm);
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:" + e + "/2", "3:" + e + "/0", "5:" + e}));
  const QNFigRec moved = Via(no);
  EXPECT_EQ(moved.p.pos.x, 40 * kMm);
  EXPECT_EQ(moved.p.pos.y, 20 * kMm);
  EXPECT_EQ(moved.status & kMarks, 0u);
  EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port().parts.load(), 1);
  ExpectViewShowsDesign(ed(), at);
  End();
}

TEST_F(ProgramFigViaEditReports, DeletePickLetGoAndConfirm) {
  ASSERT_TRUE(ed().MenuId(40174));
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt)) << ed().Prompt();
  TZMC_TestTakeReports();
  const std::vector<QNFigRec> before = Vias();

  // The pick: highlighted, not selected; locked, the members asked to redraw.
  port().Reset();
  Pick(kConfirmPrompt);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Via(no).status & kMarks, kFigHeld);
  EXPECT_EQ(port().wholes.load(), 0);

  LetGoKeepsTheDesign(before, {"5:" + e, "3:0/0"});
  EXPECT_EQ(Via(no).status & kMarks, 0u);

  // Picked again, the confirming click: reported deleted, the members asked
  // to redraw; the deleted via keeps no mark.
  Pick(kConfirmPrompt);
  TZMC_TestTakeReports();
  port().Reset();
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"2:" + e, "3:0/0"}));
  EXPECT_TRUE(FigIsDeleted(Via(no)));
  EXPECT_EQ(Via(no).status & kMarks, 0u);
  EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port().parts.load(), 1);
  ExpectViewShowsDesign(ed(), at);
  End();
}

TEST_F(ProgramFigViaEditReports, CopyPickPointsAndCount) {
  ASSERT_TRUE(ed().MenuId(40175));
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt)) << ed().Prompt();
  TZMC_TestTakeReports();
  const std::vector<QNFigRec> before = Vias();

  port().Reset();
  Pick(kFromToPrompt);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + e, "3:0/0"}));
  EXPECT_EQ(Via(no).status & kMarks, kFigHeld);
  EXPECT_EQ(port().wholes.load(), 0);

  LetGoKeepsTheDesign(before, {"5:" + e, "3:0/0"});

  // Picked again, two copies 5 mm up: the source let go (unlocked, the
  // members asked to redraw), each copy registered, the members asked to
  // redraw again; a repaint of the source and one of the copies.
  Pick(kFromToPrompt);
  TZMC_TestTakeReports();
  quillet::ScriptAnswer({{"2"}});
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kFromToPrompt));
  port().Reset();
  at = ed().Pixel(kViaX, kViaY + 5 * kMm);
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt));
  quillet::ClearScript();
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + e, "3:0/0", "1:0", "1:0", "3:0/0"}));
  const std::vector<QNFigRec> after = Vias();
  ASSERT_EQ(after.size(), 3u);
  for (const QNFigRec& v : after) {
    EXPECT_EQ(v.status & kMarks, 0u);
    EXPECT_EQ(v.p.pos.x, kViaX);
  }
  EXPECT_EQ(after[1].p.pos.y, kViaY + 5 * kMm);
  EXPECT_EQ(after[2].p.pos.y, kViaY + 10 * kMm);
  EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port().parts.load(), 2);
  ExpectViewShowsDesign(ed(), at);
  End();
}

struct ProgramFigViaFlashReports : ViaSteps {
  ProgramFigViaFlashReports() { board = BoardWithFlashOnVia; }
};

// The flash at the via follows it: the flash is no record of the edit, so
// the move repaints the whole view, and the view shows the design.
TEST_F(ProgramFigViaFlashReports, AMoveCarryingAFlashRepaintsTheWholeView) {
  ASSERT_TRUE(ed().MenuId(40173));
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt));
  Pick(kToPrompt);
  TZMC_TestTakeReports();
  port().Reset();
  at = ed().Pixel(40 * kMm, 20 * kMm);
  ed().Click(at);
  ASSERT_TRUE(ed().WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"3:" + e + "/2", "3:" + e + "/0", "5:" + e}));
  EXPECT_EQ(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), at);
  End();
}

}  // namespace
