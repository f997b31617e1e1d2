// The plane edit command in the running program: a plane drawn, then picked
// from the menu's plane edit and a corner moved with the mouse in the mode
// the panel starts with; the design and the view show the moved corner.
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/shell/din_request.h"
#include "tests/program/plane_program_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

std::vector<std::pair<int32_t, int32_t>> Outline(const DataPH* p) {
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(p)));
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t k = 2; k <= r[0].head.n; ++k) out.push_back({r[0].head.ox + r[k].pt.x, r[0].head.oy + r[k].pt.y});
  return out;
}

TEST(ProgramPlaneEdit, ACornerMovedWithTheMouse) {
  ASSERT_TRUE(MakeWorkFile(PlaneBoardView));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  TzmcReportRecorder recorder;
  tolva::test::MsgBoxScript::AllowAll(plat::IDYES);

  ASSERT_TRUE(editor.Menu("塗り込み作成"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  for (FmtXY p : {FmtXY{0, 0}, FmtXY{20 * kMm, 0}, FmtXY{20 * kMm, 20 * kMm}, FmtXY{0, 20 * kMm}}) {
    editor.Click(editor.Pixel(p.x, p.y));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  }
  for (int k = 0; k < 3; ++k) {  // outline closed, plane registered, command ended
    editor.Click(editor.Pixel(0, 20 * kMm), true, true);
    ASSERT_TRUE(k == 2 ? editor.WaitIdle() : editor.WaitRequest(DIN_REQ_POINT));
  }
  ASSERT_EQ(Planes().size(), 1u);
  const int16_t page = dam_GetPageNo(Planes()[0]);
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.Menu("塗り込み編集"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 0));  // the plane
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(20 * kMm, 0));  // its corner
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(26 * kMm, 0));  // where the corner goes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  DataPH* p = dam_GetDataInPage(kKindPlanes, page);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Outline(p), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {26 * kMm, 0}, {20 * kMm, 20 * kMm},
                                                                   {0, 20 * kMm}}));
  editor.Click(editor.Pixel(0, 20 * kMm), true, true);  // the plane is let go
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 20 * kMm), true, true);  // and the command ends
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  const QImage view = editor.ViewImage();
  auto lit = [&](FmtXY at) {
    const QPoint c = editor.Pixel(at.x, at.y);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if ((view.pixel(c + QPoint(dx, dy)) & 0xFFFFFF) != 0) return true;
    return false;
  };
  EXPECT_TRUE(lit({23 * kMm, 10 * kMm})) << "the moved side is drawn";
  EXPECT_FALSE(lit({26 * kMm, 10 * kMm})) << "outside the plane";
  int updates = 0;
  for (const TzmcReport& rep : TZMC_TestTakeReports())
    updates += rep.operation == kTzmcUpdate && rep.dataCode == kPageCodePlanePage;
  EXPECT_EQ(updates, 1) << "the edited plane is announced once, at the finish";
}

}  // namespace
