// The pin change dialog in the running program on the sample design: what
// the pick, the dialog (closed unchanged, or with the pin renamed) and the
// command's let-go tell the other members of the pin, that the pin is left
// without its marks, and that the view shows the design afterwards. The pin
// information command opens the same dialog, which can rename the pin: it
// holds and tells the pin the same way.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/figure/pin_marked.h"
#include "tests/program/pin_marks.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/pin_dialog.h"
#include "keyin/quillet_test_hook.h"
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

struct ProgramPinChangeReports : SampleBoardEditor {
  // The command started from its menu, the pin of the part picked with the
  // dialog answered by the script; what was told of the pin, the view's
  // whole repaints counted in `port`.
  std::vector<std::string> PickPin(int menu, FmtXY p, const std::function<void(ElemFrameDialog&)>& script,
                                   CountingPort& port) {
    int opened = 0;
    // The pin dialog runs its own script; the defined-via one the frame's.
    ElemDlg_SetScript([&](ElemFrameDialog& d) {
      ++opened;
      script(d);
    });
    PinDlg_SetScript([&](PinDialog& d) {
      ++opened;
      script(d);
    });
    WindowWatch watch;
    EXPECT_TRUE(editor->MenuId(menu));
    EXPECT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
    port.Reset();
    at = editor->Pixel(p.x, p.y);
    editor->MouseMove(at);
    editor->Click(at);
    EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return opened + watch.Opened().size() > 0; }));
    EXPECT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
    ElemDlg_SetScript({});
    PinDlg_SetScript({});
    return PinTold(TZMC_TestTakeReports());
  }
  // The pin left without its marks and the view showing the design; the
  // command finished.
  void ExpectLeftClean() {
    EXPECT_EQ(MarkedPins(), 0);
    ExpectViewShowsDesign(*editor, at);
    editor->Click(at, true);
    ASSERT_TRUE(editor->WaitIdle());
  }
  QPoint at;
};

TEST_F(ProgramPinChangeReports, PickAndDialogClosedUnchanged) {
  for (int menu : {40208, 40329, 40202}) {
    SCOPED_TRACE(menu);
    TzmcReportRecorder recorder;
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    const std::vector<std::string> told =
        PickPin(menu, sample_board::PinPosition(sample_board::kParts[1], 0), [](ElemFrameDialog& d) { d.CloseWith(2); },
                port);
    // Held and told locked for the dialog, then let go; unchanged, it is not
    // told updated.
    EXPECT_EQ(told, (std::vector<std::string>{"4:pin", "3:0", "5:pin"}));
    EXPECT_EQ(port.wholes.load(), 1) << "the view drawn again once";
    ExpectLeftClean();
  }
}

// A pin of a part on no net renamed in the dialog: the rename told at once as
// the pin's block list, then the commit tells the pin's record and lets it go.
TEST_F(ProgramPinChangeReports, PinRenamedInTheDialog) {
  const struct {
    int menu;
    const char* name;
  } cases[] = {{40208, "Q7"}, {40202, "Q8"}};
  const FmtXY p = sample_board::PinPosition(sample_board::kParts[3], 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    TzmcReportRecorder recorder;
    CountingPort port(VPT_DefaultWindow());
    ASSERT_TRUE(port.Ready());
    const std::vector<std::string> told = PickPin(
        c.menu, p,
        [&](ElemFrameDialog& d) {
          quillet::ScriptAnswer({{c.name}});
          d.DoubleClick(1);  // ピン名
          d.CloseWith(1);
        },
        port);
    quillet::ClearScript();
    EXPECT_EQ(told, (std::vector<std::string>{"4:pin", "3:0", "3:pin+", "3:pin+", "5:pin", "3:0"}));
    EXPECT_EQ(port.wholes.load(), 1) << "the view drawn again once";
    int named = 0;
    by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
      named += std::string(r.u.via.name, strnlen(r.u.via.name, sizeof r.u.via.name)) == c.name;
      return true;
    });
    EXPECT_EQ(named, 1);
    ExpectLeftClean();
  }
}

}  // namespace
