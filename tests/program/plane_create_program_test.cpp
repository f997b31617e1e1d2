// The plane creation in the running program: an outline and a void drawn
// through the menu and the mouse, registered at the finish; the design holds
// the plane, numbered and announced.
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/shell/din_request.h"
#include "tests/program/plane_program_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

// The plane-line questions come when the menu is chosen, before any click:
// a click made while a question were up would be lost.
TEST(ProgramPlaneCreate, ThePlaneLineQuestionComesBeforeTheFirstClick) {
  ASSERT_TRUE(MakeWorkFile(PlaneBoardView));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  void* lines = TPL_Get_TplClass();
  int32_t widthless = 0;  // a plane-line row with no width
  for (int32_t k = TPL_Get_PlnTbl_UseNum(lines); k >= 1 && !widthless; --k)
    if (TPL_GetLineWidth(lines, k) == 0) widthless = k;
  ASSERT_GT(widthless, 0);
  tPL_SetActiveLTblNo(lines, widthless);
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::AllowAll(plat::IDYES);

  ASSERT_TRUE(editor.Menu("塗り込み作成"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const auto asked = tolva::test::MsgBoxScript::Shown();
  ASSERT_FALSE(asked.empty()) << "asked before any click";
  EXPECT_EQ(asked.back().text, "ライン幅の設定がありません。処理を続けますか？");
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE)) << "the first click is the first corner";
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), asked.size()) << "and asks nothing";
  editor.Click(editor.Pixel(0, 0), true);  // back: the corner goes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(0, 0), true);  // back: the command ends
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramPlaneCreate, AnOutlineAndAVoidDrawnWithTheMouse) {
  ASSERT_TRUE(MakeWorkFile(PlaneBoardView));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  // Whatever the plane-line row lacks, the questions are answered Yes.
  tolva::test::MsgBoxScript::AllowAll(plat::IDYES);

  ASSERT_TRUE(editor.Menu("塗り込み作成"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  for (FmtXY p : {FmtXY{0, 0}, FmtXY{20 * kMm, 0}, FmtXY{20 * kMm, 20 * kMm}, FmtXY{0, 20 * kMm}}) {
    editor.Click(editor.Pixel(p.x, p.y));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  }
  {
    // The sides placed so far show on the view while the outline is drawn,
    // though nothing of the plane is in the design yet.
    editor.Settle();
    const QImage view = editor.ViewImage(), design = editor.DrawnDesign();
    auto lit = [](const QImage& image, QPoint c) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if ((image.pixel(c + QPoint(dx, dy)) & 0xFFFFFF) != 0) return true;
      return false;
    };
    for (FmtXY mid : {FmtXY{10 * kMm, 0}, FmtXY{20 * kMm, 10 * kMm}}) {
      SCOPED_TRACE(mid.x);
      EXPECT_TRUE(lit(view, editor.Pixel(mid.x, mid.y)));
      EXPECT_FALSE(lit(design, editor.Pixel(mid.x, mid.y)));
    }
  }
  editor.Click(editor.Pixel(0, 20 * kMm), true, true);  // the outline closes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  for (FmtXY p : {FmtXY{5 * kMm, 5 * kMm}, FmtXY{10 * kMm, 5 * kMm}, FmtXY{10 * kMm, 10 * kMm}}) {
    editor.Click(editor.Pixel(p.x, p.y));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT_BASE));
  }
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);  // the void closes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);  // the plane is registered
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm), true, true);  // and the command ends
  ASSERT_TRUE(editor.WaitIdle());

  const auto planes = Planes();
  ASSERT_EQ(planes.size(), 1u);
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(planes[0]));
  EXPECT_EQ(dam_Get_key_of_DataPH(planes[0], 1), 1) << "on the active level";
  EXPECT_EQ(r[0].head.kind, kPzbOutlineHead);
  EXPECT_EQ(r[0].head.n, 5) << "closing record and four vertices";
  const PzbRec& island = r[r[0].head.n + 1];
  EXPECT_EQ(island.head.kind, kPzbIslandHead);
  EXPECT_EQ(island.head.n, 4);
  EXPECT_EQ((std::pair{island.head.ox, island.head.oy}), (std::pair{5 * kMm, 5 * kMm}));
  EXPECT_GT(r[0].head.elementNo, 0);
  int announced = 0;
  for (const TzmcReport& rep : TZMC_TestTakeReports())
    announced += rep.operation == kTzmcRegister && rep.dataCode == kPageCodePlanePage;
  EXPECT_EQ(announced, 1);
}

}  // namespace
