// The routed-result import from the menu in the running program: the file
// dialog's choice starts the command, the import panel and the confirming
// prompt are shown, a left click reads the wires and vias into the design;
// a cancelled file dialog starts nothing.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "editor/exchange/spin_panel_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/exchange/spin_small_design.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Gives the work file its starting design and always reports success. The tests count on it
// holding nets but no counted wiring, since they expect Wiring() to be {0, 0} before anything is
// registered.
bool Board(DDMContext* ctx) {
  spin_test::SmallSpinDesign(ctx, 2);
  return true;
}

// Signal lines off level 20 and signal vias of the design.
std::pair<int, int> Wiring() {
  // Opens its own context on the work store and closes it again, so each call reads what the
  // design holds at that moment. A failed open gives {-1, -1}, which can match none of the
  // expected counts.
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return {-1, -1};
  // The net groups selected here feed both wiring queries below. Without a condition or a
  // selection both queries are skipped and the counts stay 0.
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr;
  int lines = 0, vias = 0;
  if (DDMLHead* l = nets ? DDM_SigToDDML(ctx, nets, 0, 0) : nullptr) {
    // Adds 1 for each line whose level is not 20, so lines on that level do not count as wiring.
    for (int32_t i = 0; i < l->count; ++i) lines += DDML_Records(l)[i].level != 20;
    MemFree(nullptr, l, "test");
  }
  if (DDMLHead* v = nets ? DDM_SigToDDMV(ctx, nets) : nullptr) {
    vias = v->count;
    // The returned list is the caller's to free, as the line list above is; only the count is
    // needed from it.
    MemFree(nullptr, v, "test");
  }
  // The selection goes before the condition it was made from, and both before the context they
  // were opened on.
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (cond) DDM_DelSelCondition(ctx, cond);
  DDM_Close(ctx);
  return {lines, vias};
}

TEST(ProgramSpectraIn, TheChosenFileIsReadAfterTheConfirmingClick) {
  ASSERT_TRUE(MakeWorkFile(Board));
  // The path has three points, (0, 0), (10000, 0) and (10000, 5000), which make two lines; with
  // the single via of N1 the import should give {2, 1}.
  tolva::test::WriteFileBytes(tolva::test::TempDir() + "routed.spw",
                              "(wiring\r\n (resolution MM 10000)\r\n# Net N0\r\n(wire (path L1 2000 \r\n"
                              "0  0 10000  0 10000 5000 )\r\n(net N0)\r\n)\r\n# Net N1\r\n(via VIA12 2000  3000 (net N1)\r\n)\r\n)\r\n");
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // The answer has to be in place before the menu command, because the command itself brings up
  // the file dialog.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(tolva::test::TempDir() + "routed.spw"));
  ASSERT_TRUE(editor.MenuId(40129));
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::FileDialogScript::Shown()[0].title, "ＳＰＷファイルの選択");
  MainWndState* st = MAIN_GetState();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->activePanel, kSpinPanelNo);
  // The pointer is used again after the command has ended, so the test relies on the panel being
  // hidden then, not destroyed.
  auto* panel = static_cast<QWidget*>(PANEL_Window(st, kSpinPanelNo));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  // The file has been chosen but nothing may reach the design before the confirming click.
  EXPECT_EQ(Wiring(), std::make_pair(0, 0));
  TzmcReportRecorder recorder;
  // Throws away the reports made so far, so that the comparison below sees only those the click
  // causes. The port is likewise set up just before the click, to count only its repaints.
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitIdle());
  // The read lines and via registered as they are stored; one repaint of
  // the whole view, nothing marked.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{"1@675888*2", "1@675904", "3@0"}))
      << "the registered lines and via closed by the members' redraw request";
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);
  EXPECT_EQ(Wiring(), std::make_pair(2, 1));
  EXPECT_EQ(editor.Prompt(), "メニューを選択して下さい");
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // The summary is Shift-JIS on disk and is converted before the search. Its total has to agree
  // with the two lines counted in the design.
  const std::string sum = tolva::test::ReadFileBytes(tolva::test::TempDir() + "SpIn.sum");
  EXPECT_NE(plat::FromSjis(sum).find(" 読み込みライン総数  ：     2\r\n"), std::string::npos);
}

// Files cut short or damaged by a crash: what was read is offered only
// through the error question, and No leaves the design as it was.
TEST(ProgramSpectraIn, ACutOrDamagedFileAsksBeforeRegistering) {
  // Holds one complete wire, but the parenthesis opened by "(wiring" is never closed, so this text
  // alone already serves as the cut file.
  const std::string whole = "(wiring\r\n (resolution MM 10000)\r\n# Net N0\r\n(wire (path L1 2000 \r\n"
                            "0  0 10000  0 10000 5000 )\r\n(net N0)\r\n)\r\n";
  const struct {
    const char* name;
    // A std::string keeps its length, so the zero bytes in the damaged cases are written to the
    // file too; a C string would end at the first one.
    std::string bytes;
  } files[] = {
      {"cut after a wire", whole},
      {"zero-filled tail", whole + std::string(512, '\0')},
      {"zero-filled inside a statement", whole + "# Net N1\r\n(via VIA12 2000\r\n" + std::string(64, '\0') + "\r\n)\r\n"},
  };
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  // One editor runs all the cases in turn. This works only because answering No leaves the design
  // empty, so each case starts from {0, 0}.
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    tolva::test::WriteFileBytes(tolva::test::TempDir() + "routed.spw", f.bytes);
    MsgBoxScript::Clear();
    // Both answers are scripted before the command starts, as the question comes up while the
    // confirming click is being handled.
    MsgBoxScript::Expect("データを登録しますか", plat::IDNO);
    MsgBoxScript::Expect("", plat::IDCANCEL);
    tolva::test::FileDialogScript::Answer(plat::WindowsPath(tolva::test::TempDir() + "routed.spw"));
    ASSERT_TRUE(editor.MenuId(40129));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
    editor.Click(editor.Pixel(0, 0));
    ASSERT_TRUE(editor.WaitIdle());
    // Stops here if no message came up, since the next line reads the first entry.
    ASSERT_FALSE(MsgBoxScript::Shown().empty());
    EXPECT_NE(MsgBoxScript::Shown()[0].text.find("データを登録しますか"), std::string::npos);
    // Every file contains the complete wire of N0, so registering what was read would show up here
    // as two lines.
    EXPECT_EQ(Wiring(), std::make_pair(0, 0));
  }
}

TEST(ProgramSpectraIn, ACancelledFileDialogStartsNothing) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  tolva::test::FileDialogScript::Answer("");
  ASSERT_TRUE(editor.MenuId(40129));
  ASSERT_TRUE(editor.WaitIdle());
  // Shows that the command did get as far as the dialog, so the idle state comes from the cancel
  // and not from a command that never ran.
  EXPECT_EQ(tolva::test::FileDialogScript::Shown().size(), 1u);
  EXPECT_EQ(editor.Prompt(), "メニューを選択して下さい");
  EXPECT_NE(MAIN_GetState()->activePanel, kSpinPanelNo);
}

}  // namespace
