// The direct netlist edits that change and swap pins' nets, in the running
// program on the sample: each from its menu item, answered at the prompts
// the status bar shows; the pins then carry the nets the table gives, the
// edit is logged beside the design and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/pin_via_walk_internal.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
namespace sb = sample_board;

// The net of the sample's pin (part index, pin index).
int32_t NetOf(int part, int k) {
  const FmtXY at = sb::PinPosition(sb::kParts[part], k);
  int32_t net = -9;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return net;
  ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) {
    if (pin.p.pos.x != at.x || pin.p.pos.y != at.y) return false;
    net = pin.lgNet;
    return true;
  });
  DDM_Close(ctx);
  return net;
}

struct Pick {
  const char* prompt;
  int part, pin;
};

struct DirectRow {
  const char* what;
  int menu;
  Pick first, second;
  const char* question;
  // The nets of R1.1 and R1.2 afterwards.
  int32_t r1pin1, r1pin2;
  // What the second pick's edit tells the other members (design_run_steps.h).
  std::vector<const char*> reports;
};

void PrintTo(const DirectRow& r, std::ostream* os) { *os << r.what; }

constexpr int kU1 = 0, kR1 = 1;
constexpr int32_t kSig1 = 3, kVcc = 2, kSig2 = 4;

const DirectRow kDirectRows[] = {
    // R1.2 (VCC) takes U1.2's net SIG2.
    {.what = "change",
     .menu = 40282,  // ダイレクト編集・変更
     .first = {"ピンを指定してください", kR1, 1},
     .second = {"接続する相手のピンを指定してください", kU1, 1},
     .question = "VCC を SIG2 に変更してよろしいですか？",
     .r1pin1 = kSig1,
     .r1pin2 = kSig2,
     // A rats line deleted and one registered, the via table's row updated.
     .reports = {"2@675872", "1@675872", "3@8304"}},
    {.what = "swap",
     .menu = 40284,  // ダイレクト編集・交換
     .first = {"一つ目のピンを指定してください", kR1, 0},
     .second = {"二つ目のピンを指定してください", kR1, 1},
     .question = "を交換してよろしいですか？",
     .r1pin1 = kVcc,
     .r1pin2 = kSig1,
     .reports = {"1@675888", "3@8304", "1@675872", "3@675888*2", "1@675872*2", "2@675872*2"}},
};

class ProgramDirectEditRows : public ::testing::TestWithParam<DirectRow> {
 protected:
  void SetUp() override {
    board = std::make_unique<SampleBoard>();
    board->SetUp();
  }
  void TearDown() override { board->TearDown(); }
  struct SampleBoard : SampleBoardEditor {
    void TestBody() override {}
  };
  std::unique_ptr<SampleBoard> board;
};

TEST_P(ProgramDirectEditRows, ThePinsTakeTheRowsNets) {
  const DirectRow& row = GetParam();
  Editor& editor = *board->editor;
  ASSERT_EQ(NetOf(kR1, 0), kSig1);
  ASSERT_EQ(NetOf(kR1, 1), kVcc);
  tolva::test::MsgBoxScript::Expect(row.question, plat::IDYES);
  tolva::test::MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDOK);  // the log beside the design
  ASSERT_TRUE(editor.MenuId(row.menu));
  ASSERT_TRUE(editor.WaitPrompt(row.first.prompt)) << editor.Prompt();
  // The rats of a changed net go on the sample's rats level and row, as the
  // panel's fields give them.
  NetEditPanelRec* rec = NetEditPanel_Rec();
  rec->ratsLevel = sb::kRatsLevel;
  rec->ratsLineNo = sb::kThinRow;
  QPoint at;
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  for (const Pick& p : {row.first, row.second}) {
    ASSERT_TRUE(editor.WaitPrompt(p.prompt)) << p.prompt << " / " << editor.Prompt();
    const FmtXY pin = sb::PinPosition(sb::kParts[p.part], p.pin);
    at = editor.Pixel(pin.x, pin.y);
    editor.MouseMove(at);
    editor.Settle();
    TZMC_TestTakeReports();
    port.Reset();
    editor.Click(at);
  }
  ASSERT_TRUE(editor.WaitPrompt(row.first.prompt)) << editor.Prompt();
  // The edit tells the members of each pin, string and rats it changes as
  // its core calls make them; the picked pins' highlights are drawn and
  // taken off in parts, the edit's end draws the whole view.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), std::vector<std::string>(row.reports.begin(), row.reports.end()));
  EXPECT_EQ(port.wholes.load(), 2);
  EXPECT_EQ(port.parts.load(), 3);
  EXPECT_EQ(MarkedFigures(), 0);
  editor.Click(at, true, true);  // the finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(NetOf(kR1, 0), row.r1pin1);
  EXPECT_EQ(NetOf(kR1, 1), row.r1pin2);
  std::string log;
  EXPECT_TRUE(plat::os::ReadWholeFile(plat::ProgramFolder() + "sample.NEL", &log));
  EXPECT_NE(log.find("R1"), std::string::npos) << log;
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramDirectEditRows, ::testing::ValuesIn(kDirectRows));

}  // namespace
