// The signal via placement in the running program, step by step: each via
// placed is registered with the other members as it is stored, taken back
// it is deleted (its own report) and painted away, and the end asks the
// members to redraw.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/editops/sig_walk_internal.h"
#include "core/nets/sig_via.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/option_panels.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;

// The live signal vias at the point.
int ViasAt(FmtXY at) {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return -1;
  ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
    n += v->x == at.x && v->y == at.y && !(v->status & kSigStsDeleted);
    return false;
  });
  DDM_Close(ctx);
  return n;
}

using ProgramSigViaPlaceReports = SigEditSteps;

// The view shows the design, the placement's band moved off the view; the
// marks the view draws at the last click (a few pixels around it) aside.
void ExpectViewShowsDesignWithoutTheBand(Editor& editor, QPoint click) {
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  int differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if ((std::abs(x - click.x()) > 4 || std::abs(y - click.y()) > 4) && shown.pixel(x, y) != design.pixel(x, y))
        ++differ;
  EXPECT_EQ(differ, 0);
}

TEST_F(ProgramSigViaPlaceReports, PlacedRegisteredTakenBackDeletedAndTheEndAsksARedraw) {
  const FmtXY spot{50 * kSampleMm, 20 * kSampleMm};
  const QPoint at = ed().Pixel(spot.x, spot.y);
  ASSERT_EQ(ViasAt(spot), 0);
  Start(MENU_SIG_VIA_PLACE, DIN_REQ_POINT);
  auto* panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
  ASSERT_NE(panel, nullptr);
  int rows = 0;
  ChooseNetWhenAsked(&rows, "SIG1");
  panel->findChild<QAbstractButton*>("1730")->click();
  ed().Settle();
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // Placed: registered with its record.
  ClickAndWait(at, DIN_REQ_POINT);
  const std::vector<TzmcReport> placed = TZMC_TestTakeReports();
  EXPECT_EQ(Sequence(placed), (std::vector<std::string>{"1:0"}));
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].payload.size(), sizeof(SigVia));
  EXPECT_EQ(ViasAt(spot), 1);
  ExpectViewShowsDesignWithoutTheBand(ed(), at);

  // Back, "yes": deleted (the delete reports itself: updated with its
  // deleted mark), painted away.
  ClickAndWait(at, DIN_REQ_CLICK, true);
  ClickAndWait(at, DIN_REQ_POINT);
  const std::vector<std::string> back = Seq();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].substr(0, 2), "3:");
  EXPECT_EQ(ViasAt(spot), 0);
  ExpectViewShowsDesignWithoutTheBand(ed(), at);

  Finish(at);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:0/0"}));
}

}  // namespace
