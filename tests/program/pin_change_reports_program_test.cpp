// The pin change dialog in the running program on the sample design: what
// the pick, the dialog closed unchanged and the command's let-go tell the
// other members of the pin, that the pin is left without its marks, and that
// the view shows the design afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/figure/pin_marked.h"
#include "tests/program/pin_marks.h"
#include "editor/info/elem_frame_dialog.h"
#include "tests/program/cmd_window_watch.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;

// Operation and "pin" or "0" (the members' redraw request) of each report
// of a pin or closing update, "+" when the record came with it.
std::vector<std::string> PinTold(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports)
    if (r.dataCode == kPageCodePinReport || r.dataCode == 0)
      out.push_back(std::to_string(r.operation) + ":" + (r.dataCode == 0 ? "0" : "pin") +
                    (r.payload.empty() ? "" : "+"));
  return out;
}

using ProgramPinChangeReports = SampleBoardEditor;

TEST_F(ProgramPinChangeReports, PickAndDialogClosedUnchanged) {
  for (int menu : {40208, 40329}) {
    SCOPED_TRACE(menu);
    TzmcReportRecorder recorder;
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    int opened = 0;
    ElemDlg_SetScript([&](ElemFrameDialog& d) {
      ++opened;
      d.CloseWith(2);
    });
    WindowWatch watch;
    ASSERT_TRUE(editor->MenuId(menu));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
    port.Reset();
    const FmtXY p = sample_board::PinPosition(sample_board::kParts[1], 0);
    const QPoint at = editor->Pixel(p.x, p.y);
    editor->MouseMove(at);
    editor->Click(at);
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return opened + watch.Opened().size() > 0; }));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
    ElemDlg_SetScript({});
    // Held and told locked for the dialog, then let go; unchanged, it is not
    // told updated.
    EXPECT_EQ(PinTold(TZMC_TestTakeReports()), (std::vector<std::string>{"4:pin", "3:0", "5:pin"}));
    EXPECT_EQ(port.wholes.load(), 1) << "the view drawn again once";
    EXPECT_EQ(MarkedPins(), 0);
    ExpectViewShowsDesign(*editor, at);
    editor->Click(at, true);
    ASSERT_TRUE(editor->WaitIdle());
  }
}

}  // namespace
