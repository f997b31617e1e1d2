// The plane change command through the command engine: the plane picked, its
// dialog answered by script (line 0, another level), and the plane found on
// the new level under a new element number; the other members are told the
// old page deleted and the new one registered with its page.
#include <gtest/gtest.h>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/level_select_dialog.h"
#include "editor/shell/din_request.h"
#include "tests/program/plane_program_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

bool SquareLines(DDMContext* ctx) {
  const FmtXY c[5] = {{0, 0}, {20 * kMm, 0}, {20 * kMm, 20 * kMm}, {0, 20 * kMm}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, c[i].x, c[i].y, c[i + 1].x, c[i + 1].y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  return PlaneBoardView(ctx);
}

int32_t ElementNo(const DataPH* p) { return static_cast<const PzbRec*>(DAM_GetPageData(p))[0].head.elementNo; }

TEST(ProgramPlaneChangeDlg, TheLevelMoveLeavesThePlaneOnTheNewLevelWithANewNumber) {
  ASSERT_TRUE(MakeWorkFile(SquareLines));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);

  ASSERT_TRUE(editor.Menu("閉図形塗り込み化"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(Planes().size(), 1u);
  const int32_t before = ElementNo(Planes()[0]);

  int opened = 0;
  LogLevelDlg_SetTestHook([](int) { return 2; });
  ElemDlg_SetScript([&](ElemFrameDialog& d) {
    ++opened;
    d.DoubleClick(0);
  });
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_TRUE(editor.MenuId(40217));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  ElemDlg_SetScript({});
  LogLevelDlg_SetTestHook({});

  EXPECT_EQ(opened, 1);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(dam_Get_key_of_DataPH(Planes()[0], 1), 2);
  const int32_t after = ElementNo(Planes()[0]);
  EXPECT_NE(after, before);
  // The deleted page is told deleted and nothing more; the new one is told
  // registered with its page, on the new level and not deleted.
  std::vector<TzmcReport> registered;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.dataCode != kPageCodePlanePage) continue;
    if (r.elementNo == before) {
      EXPECT_NE(r.operation, kTzmcUpdate) << "an update of the deleted page";
    }
    if (r.operation == kTzmcRegister) registered.push_back(r);
  }
  ASSERT_EQ(registered.size(), 1u);
  const auto* sent = reinterpret_cast<const DataPH*>(registered[0].payload.data());
  ASSERT_GE(registered[0].payload.size(), sizeof(DataPH));
  EXPECT_EQ(dam_Get_key_of_DataPH(sent, 1), 2);
  EXPECT_EQ(dam_Get_status_of_DataPH(sent) & kPlanePageDeleted, 0u);
}

}  // namespace
