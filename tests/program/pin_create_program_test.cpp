// The part pin command in the running program: chosen from the menu, pins
// placed with the mouse and registered with the finish; the design holds
// named pin vias with their pin numbers and the view shows the design.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/pin_net_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/part_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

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

// The row makers: the automatic pins (a row of three from the clicked start
// towards the clicked direction) and the SMD pins (the boxed via and line
// copied as a row of two pins from the start); each named from the panel's
// pattern, told registered, and the view shows the design.
struct Named {
  std::string name;
  int32_t x, y;
  bool operator==(const Named&) const = default;
};

void PrintTo(const Named& n, std::ostream* os) { *os << n.name << " (" << n.x << ", " << n.y << ")"; }

// The named vias, by place.
std::vector<Named> NamedVias() {
  std::vector<Named> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& v) {
    if (!FigIsDeleted(v) && v.u.via.name[0]) out.push_back({v.u.via.name, v.p.pos.x, v.p.pos.y});
    return true;
  });
  std::sort(out.begin(), out.end(), [](const Named& a, const Named& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
  return out;
}

struct RowMaker {
  int menu;
  int panel;
  const char* pattern;
  std::vector<Step> steps;  // after the panel is set; a null first prompt: the
                            // start's, named from the panel's defaults
  std::vector<Named> pins;
  // What the run tells the other members, from the settings on (operation,
  // data code, sub-mode / mode, element number or "e").
  std::vector<std::string> told;
};

void PrintTo(const RowMaker& r, std::ostream* os) { *os << r.menu; }

constexpr const char* kDirection = "方向を指定して下さい";
constexpr const char* kSmdBox = "SMDピンの元図形をBOXで指定して下さい";

const RowMaker kMakers[] = {
    {.menu = 40113,  // 自動ピン作成
     .panel = kAutoPinPanelNo,
     .pattern = "P*",
     .steps = {{nullptr, 0, 0},
               {kDirection, 5 * kMm, 0},
               {"スタートピン 'P4' の位置を指定して下さい", 5 * kMm, 0, Press::kFinish}},
     .pins = {{"P1", 0, 0}, {"P2", kMm, 0}, {"P3", 2 * kMm, 0}},
     .told = {"1:14000:0/0:0*3", "3:0:0/0:0"}},
    {.menu = 40114,  // SMDピン作成: the via at (0, -5) mm copied to (5, 0) mm on
     .panel = kSmdPinPanelNo,
     .pattern = "S*",
     .steps = {{kSmdBox, -kMm, -6 * kMm},
               {kSmdBox, kMm, -4 * kMm},
               {"スタートピン 'S1' の位置を指定して下さい", 5 * kMm, 0},
               {kDirection, 8 * kMm, 0},
               {"続けますか[Y|N]", 8 * kMm, 0, Press::kRight},
               {kSmdBox, 8 * kMm, 0, Press::kFinish}},
     .pins = {{"S1", 5 * kMm, 0}, {"S2", 6 * kMm, 0}},
     // Each pin's via, then the members' redraw request, then its line; the
     // row closes with the redraw request once its last line is registered.
     .told = {"1:14000:0/0:0", "3:0:0/0:0", "1:24010:0/1:0", "1:14000:0/0:0", "3:0:0/0:0", "1:24010:0/1:0",
              "3:0:0/0:0"}},
};

class ProgramPinRows : public ::testing::TestWithParam<RowMaker> {};

TEST_P(ProgramPinRows, ARowOfNamedPinsFromTheMenu) {
  const RowMaker& row = GetParam();
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetViaDispMode(ctx, 3);
    if (!redraw_board::PadTables(ctx)) return false;
    void* vt = DDM_Open_ViaTable(ctx);
    TVT_Get_QNViaTblRec(vt, redraw_board::kViaRow)->setMode = kViaSetUser;
    TVT_Set_ActiveQNViaNo(vt, redraw_board::kViaRow);
    DataPH* lt = DDM_Open_LevelTable(ctx);
    for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(lt, k, k);
    QNFigRec via{};
    via.kind = kFigKindVia;
    via.tableNo = redraw_board::kViaRow;
    via.p.pos.y = -5 * kMm;
    if (!PDV_InsertNewData(&via, nullptr)) return false;
    // A line beside the via, copied with it as part of each SMD pin.
    QNFigRec line{};
    PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, -kMm / 2, -5 * kMm, kMm / 2, -5 * kMm);
    if (!PDL_InsertNewData(1, &line, nullptr)) return false;
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);  // the SMD maker's count of what it copies
  ASSERT_TRUE(editor.MenuId(row.menu));
  // The start copies the class defaults over the panel: the user sets it then.
  std::vector<Step> steps = row.steps;
  std::string start;
  if (steps.front().prompt) {
    ASSERT_TRUE(editor.WaitPrompt(steps.front().prompt)) << editor.Prompt();
  } else {
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return editor.Prompt().starts_with("スタートピン '"); }))
        << editor.Prompt();
    start = editor.Prompt();
    steps.front().prompt = start.c_str();
  }
  PanelRecord* r = PANEL_Record(MAIN_GetState(), row.panel);
  ASSERT_NE(r, nullptr);
  pin_net::SetPinName(r, row.pattern);
  pin_net::Set(r, &PinCreateRec::startNo, int16_t{1});
  pin_net::Set(r, &PinCreateRec::step, int16_t{1});
  pin_net::Set(r, &PinCreateRec::pitch, kMm);
  pin_net::Set(r, &PinCreateRec::count, row.menu == 40113 ? 3 : 2);
  pin_net::Set(r, &PinCreateRec::rotation, 0);
  TzmcReportRecorder recorder;
  QPoint last;
  ASSERT_TRUE(Play(editor, steps, &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(PartTold(TZMC_TestTakeReports(), -1, OtherElements::kCounted), row.told);
  EXPECT_EQ(NamedVias(), row.pins);
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramPinRows, ::testing::ValuesIn(kMakers));

}  // namespace
