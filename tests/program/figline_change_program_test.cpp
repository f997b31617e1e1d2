// The figure line change command in the running program: ライン変更 picks a
// line, the dialog (answered by script) takes a new end point through the
// keyboard box, and the design holds the moved line, told updated as held
// before the change and with its moved record after it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/figline_dialog.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
constexpr int32_t kMm = 100000;

TEST(ProgramFigLineChange, TheDialogMovesTheEndPointOfThePickedLine) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!redraw_board::PadTables(ctx)) return false;
    DataPH* lt = DDM_Open_LevelTable(ctx);
    TLV_SetLevStatus(lt, 1, kLevStatusListed | 1);
    TLV_SetActiveLevel(lt, 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, 0, 0, 10 * kMm, 0);
    return PDL_InsertNewData(1, &r, nullptr) != nullptr;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  int shown = 0;
  std::string caption;
  ElemInfoDlg_SetScript([&](ElemFrameDialog& d) {
    ++shown;
    caption = d.windowTitle().toStdString();
    quillet::ScriptAnswer({{"7"}});
    d.DoubleClick(7);  // 終点Ｘ
    d.CloseWith(1);
  });
  ASSERT_TRUE(editor.MenuId(40210));  // ライン変更
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(5 * kMm, 0));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown == 1; }));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(5 * kMm, 0), true);  // the right button ends the command
  ASSERT_TRUE(editor.WaitIdle());
  ElemInfoDlg_SetScript({});
  quillet::ClearScript();

  EXPECT_EQ(caption, "図形線変更");
  const std::vector<QNFigRec> lines = LiveLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].u.ends.x2, 7 * kMm);
  EXPECT_EQ(lines[0].u.ends.x1, 0);
  std::vector<QNFigRec> updates;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcUpdate && r.dataCode == kPageCodeFigLinePage && r.elementNo == lines[0].elementNo &&
        r.payload.size() == sizeof(QNFigRec)) {
      updates.emplace_back();
      std::memcpy(&updates.back(), r.payload.data(), sizeof(QNFigRec));
    }
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].u.ends.x2, 10 * kMm);
  EXPECT_EQ(updates[1].u.ends.x2, 7 * kMm);
}

}  // namespace
