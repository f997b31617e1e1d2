// The signal taper commands in the running program, step by step: what the
// base line's pick and release, a taper's deletion and a via box tell the
// other members, how the tapers and vias they catch are marked, and what
// the view repaints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/editops/sig_route_settings.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/sig_taper_panels.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/tables/aperture_table.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/program/sig_edit_reports_steps.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

constexpr int32_t kViaNo = 900, kLineNo = 102;

// Net 5 on level 1: a 0.3 mm line from (40, 10) to a via at (50, 10) (mm).
bool Board(DDMContext* ctx) {
  if (!route_program::RouteTwoLevels(ctx)) return false;
  TszTblRec* narrow = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  if (!narrow) return false;
  narrow->number = 3, narrow->shape = 0, narrow->outX = narrow->outY = 30000;
  tolva::test::SetLineAperture(ctx, 2, 3);
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  tolva::test::StringBuf s(2);
  s.head()->level = 1;
  s.head()->lineNo = 2;
  s.head()->elementNo = kLineNo;
  s.Add(kSigPointFirst, 40 * kMm, 10 * kMm).Add(kSigPointLine, 50 * kMm, 10 * kMm);
  if (DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") <= 0) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 50 * kMm, 10 * kMm, &v);
  v.elementNo = kViaNo;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{45 * kMm, 10 * kMm});
  return true;
}

// The live tapers' element numbers and status words, and the via's status.
struct Now {
  std::vector<std::pair<int32_t, uint32_t>> tapers;
  uint32_t via = 0;
};
Now Design() {
  Now n;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return n;
  ForEachTaperRecord(ctx, [&](NetGrpData*, SigTaper* t) {
    if (!(t->status & kSigStsDeleted)) n.tapers.push_back({t->elementNo, t->status});
    return false;
  });
  ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
    if (v->elementNo == kViaNo) n.via = v->status;
    return false;
  });
  DDM_Close(ctx);
  return n;
}

struct SigTaperSteps : SigEditSteps {
  SigTaperSteps() { board = Board; }
  void SetUp() override {
    SigEditSteps::SetUp();
    line = ed().Pixel(45 * kMm, 10 * kMm);
    via = ed().Pixel(50 * kMm, 10 * kMm);
    taper = ed().Pixel(50 * kMm - kMm / 5, 10 * kMm);
  }
  void BoxMode(int32_t mode) {
    PanelValues v = SigTaper_Settings();
    v.boxMode = mode;
    SigTaperStore(SigRoute_Settings()->taper, v);
  }
  // A taper made at the via by a single pick.
  void TaperAtTheVia() {
    BoxMode(0);
    Start(40376, DIN_REQ_POINT);
    ClickAndWait(line, DIN_REQ_POINT);
    ClickAndWait(via, DIN_REQ_POINT);
    Finish(via);
    ASSERT_EQ(Design().tapers.size(), 1u);
  }

  QPoint line, via, taper;
};

using ProgramSigTaperReports = SigTaperSteps;

TEST_F(ProgramSigTaperReports, ABaseLineIsLockedAndReleasedWithItsRecord) {
  const std::string l = std::to_string(kLineNo);
  BoxMode(0);
  Start(40376, DIN_REQ_POINT);
  ClickAndWait(line, DIN_REQ_POINT);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"4:" + l}));

  // Back: released with its record, the members asked to redraw.
  ClickAndWait(line, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:" + l + "/1", "5:" + l, "3:0/0"}));

  // The partner picked: the taper made (it reports itself), then the base
  // released the same way.
  ClickAndWait(line, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  ClickAndWait(via, DIN_REQ_POINT);
  const std::vector<std::string> made = Seq();
  ASSERT_EQ(Design().tapers.size(), 1u);
  const std::string t = std::to_string(Design().tapers[0].first);
  EXPECT_EQ(Last(made, 4), (std::vector<std::string>{"3:" + l + "/1", "5:" + l, "3:" + t + "/1", "3:0/0"}));
  ExpectViewShowsDesign(ed(), via);
  Finish(via);
}

TEST_F(ProgramSigTaperReports, ACaughtTaperIsShownInUseAndLetGoOrDeleted) {
  TaperAtTheVia();
  const std::string t = std::to_string(Design().tapers[0].first);
  Start(40379, DIN_REQ_POINT);

  // The pick: the taper caught (its catch sends it), in use, its lock and
  // a redraw request.
  ClickAndWait(taper, DIN_REQ_CLICK);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"3:" + t + "/0", "4:" + t, "3:0/0"}));
  EXPECT_EQ(Design().tapers[0].second & kSigStsInUse, kSigStsInUse);

  // "No": back as it was, released.
  ClickAndWait(taper, DIN_REQ_POINT, true);
  EXPECT_EQ(Seq(), (std::vector<std::string>{"5:" + t, "3:0/0"}));
  EXPECT_EQ(Design().tapers[0].second & (kSigStsInUse | kSigStsHidden), 0u);
  ExpectViewShowsDesign(ed(), taper);

  // "Yes": released and erased, deleted, the members told the caught
  // tapers went, the whole view repainted.
  ClickAndWait(taper, DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  port().Reset();
  ClickAndWait(taper, DIN_REQ_POINT);
  const std::vector<std::string> gone = Seq();
  ASSERT_GE(gone.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(gone.begin(), gone.begin() + 2), (std::vector<std::string>{"5:" + t, "3:0/0"}));
  EXPECT_EQ(gone.back(), "2:0");
  EXPECT_TRUE(Design().tapers.empty());
  EXPECT_GE(port().wholes.load(), 1);
  ExpectViewShowsDesign(ed(), taper);
  Finish(taper);
  EXPECT_EQ(Seq(), (std::vector<std::string>{}));
}

TEST_F(ProgramSigTaperReports, AViaBoxShowsTheViaInUseUntilTheAnswer) {
  BoxMode(2);
  const QPoint from = ed().Pixel(43 * kMm, 7 * kMm), to = ed().Pixel(53 * kMm, 13 * kMm);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Start(40376, DIN_REQ_BOX);
    ed().Click(from);
    ClickAndWait(to, DIN_REQ_CLICK);
    EXPECT_EQ(Design().via & kSigStsInUse, kSigStsInUse);
    ClickAndWait(to, DIN_REQ_BOX, !yes);
    EXPECT_EQ(Design().via & (kSigStsInUse | kSigStsHidden), 0u);
    EXPECT_EQ(Design().tapers.size(), yes ? 1u : 0u);
    ExpectViewShowsDesign(ed(), to);
    Finish(to);
  }
}

}  // namespace
