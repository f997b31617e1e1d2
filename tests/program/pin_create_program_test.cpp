// The part pin command in the running program: chosen from the menu, pins
// placed with the mouse and registered with the finish; the design holds
// named pin vias with their pin numbers and the view shows the design.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/via_table.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/pin_net_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

TEST(ProgramPinCreate, PartPinsPlacedFromTheMenuAreRegisteredWithNamesAndNumbers) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetViaDispMode(ctx, 3);
    if (!redraw_board::PadTables(ctx)) return false;
    void* vt = DDM_Open_ViaTable(ctx);
    TVT_Get_QNViaTblRec(vt, redraw_board::kViaRow)->setMode = kViaSetUser;
    TVT_Set_ActiveQNViaNo(vt, redraw_board::kViaRow);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 5 * kMm});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();

  ASSERT_TRUE(editor.Menu("部品ピン作成"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  PanelRecord* r = PANEL_Record(MAIN_GetState(), kPinCreatePanelNo);
  ASSERT_NE(r, nullptr);
  pin_net::SetPinName(r, "Q*");
  pin_net::Set(r, &PinCreateRec::startNo, int16_t{1});
  for (int32_t x : {0, 5, 10}) {
    editor.Click(editor.Pixel(x * kMm, 0));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  }
  editor.Click(editor.Pixel(10 * kMm, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());

  struct Pin {
    std::string name;
    int32_t x;
    bool operator==(const Pin&) const = default;
  };
  std::vector<Pin> pins;
  std::vector<int16_t> numbers;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& v) {
    if (FigIsDeleted(v)) return true;
    EXPECT_TRUE(v.status & kFigPinPad);
    EXPECT_EQ(v.tableNo, redraw_board::kViaRow);
    pins.push_back({v.u.via.name, v.p.pos.x});
    numbers.push_back(v.pinNo);
    return true;
  });
  EXPECT_EQ(pins, (std::vector<Pin>{{"Q1", 0}, {"Q2", 5 * kMm}, {"Q3", 10 * kMm}}));
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[1], numbers[0] + 1);
  EXPECT_EQ(numbers[2], numbers[0] + 2);
  int registered = 0;
  for (const TzmcReport& rep : TZMC_TestTakeReports()) registered += rep.operation == kTzmcRegister;
  EXPECT_EQ(registered, 3);

  // The view shows the design alone (the cross-hair at the last click aside).
  editor.Settle();
  const QImage shown = editor.ViewImage(), design = editor.DrawnDesign();
  ASSERT_EQ(shown.size(), design.size());
  const QPoint cross = editor.Pixel(10 * kMm, 0);
  int differ = 0;
  for (int py = 0; py < shown.height(); ++py)
    for (int px = 0; px < shown.width(); ++px)
      differ += px != cross.x() && py != cross.y() && shown.pixel(px, py) != design.pixel(px, py);
  EXPECT_EQ(differ, 0);
  EXPECT_GT(LitPixels(design), 0);
}

}  // namespace
