// The assign text check's markers in the running program, on the sample
// board: what a check with markers, a second check (the first one's markers
// deleted and drawn again), the marker switch turned off and on again and a
// check without markers tell the other members (runs of operation and page
// code) and how often each draws the whole view again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/store/design_context.h"
#include "editor/nets/text_check_panel.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

using ProgramTextCheckReports = SampleBoardEditor;

// A silk text named as each part of the sample, beside it: each part then
// gets a marker.
void PartNamesOnSilk() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  for (const sample_board::Part& p : sample_board::kParts) {
    TextRec t{};
    PDT_SetNewData(ctx, &t, p.name, p.x + 200000, p.y, 1, 0, 100000);
    DataPH* page = nullptr;
    EXPECT_NE(PDT_InsertNewData(sample_board::kSilkLevel, &t, &page), nullptr);
  }
  DDM_Close(ctx);
}

TEST_F(ProgramTextCheckReports, MarkersAreToldAsDeletedAndStoredWithOneRepaintOfTheView) {
  MsgBoxScript::AllowAll(plat::IDOK);  // the question before markers are deleted
  QTimer poll;                          // the side and the mismatch list: OK
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("1"))) ok->click();
  });
  poll.start(10);
  PartNamesOnSilk();
  ASSERT_TRUE(editor->MenuId(40390));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  QWidget* panel = nullptr;
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] {
    panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
    return panel && panel->isVisible();
  }));
  auto* levels = panel->findChild<QComboBox*>(QString::number(kTxChkLevel));
  auto* markers = panel->findChild<QAbstractButton*>(QString::number(kTxChkMarkers));
  ASSERT_NE(levels, nullptr);
  ASSERT_NE(markers, nullptr);
  ASSERT_TRUE(markers->isEnabled()) << "the sample board has a level that takes markers";
  ASSERT_TRUE(markers->isChecked());
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  TZMC_TestTakeReports();
  std::vector<std::vector<std::string>> told;  // per step: report runs, then "wholes=N"
  auto take = [&] {
    editor->Settle();
    std::vector<std::string> t = ReportRuns(TZMC_TestTakeReports());
    t.push_back("wholes=" + std::to_string(port.wholes.load()));
    told.push_back(t);
    port.Reset();
  };
  auto check = [&] {
    levels->setCurrentIndex(sample_board::kSilkLevel - 1);
    Q_EMIT levels->activated(sample_board::kSilkLevel - 1);
    take();
  };
  check();            // markers drawn
  check();            // asked, the markers deleted, drawn again
  markers->click();   // off: deleted
  take();
  markers->click();   // on: drawn
  take();
  markers->click();   // off again: deleted
  take();
  check();            // no markers: nothing edited
  markers->click();   // on again with none there: drawn
  take();
  // Each marker told registered, a deleted one told deleted, each group
  // closed by the members' redraw request; a step that changed markers draws
  // the whole view again once, a check that changed none leaves the view.
  using Steps = std::vector<std::vector<std::string>>;
  EXPECT_EQ(told, (Steps{{"1@147472*4", "3@0", "wholes=1"},
                         {"2@147472*4", "3@0", "1@147472*4", "3@0", "wholes=1"},
                         {"2@147472*4", "3@0", "wholes=1"},
                         {"1@147472*4", "3@0", "wholes=1"},
                         {"2@147472*4", "3@0", "wholes=1"},
                         {"wholes=0"},
                         {"1@147472*4", "3@0", "wholes=1"}}));
  poll.stop();
  editor->Click(editor->Pixel(0, 0), true, true);  // finish
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(MarkedFigures(), 0);
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

}  // namespace
