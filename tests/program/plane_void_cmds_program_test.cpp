// The plane net names, the hatching display and the automatic void in the
// running program, reached from the menu on the small program board (its
// plane lies on level 1 from (35, 5) to (55, 20) mm around the figure via at
// (50, 10) mm): the design or the view checked after each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_plane_verify.h"
#include "editor/drc/drc_state.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/program/board_fixture.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int32_t kNet = 7;

bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNet, "VCC", "", 0);
  return g && DDM_PCBInf_AddNetPage(ctx, g) > 0;
}

std::vector<DataPH*> LivePlanes() {
  std::vector<DataPH*> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted)) out.push_back(p);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return plat::FromSjis(s.str());
}

// Clicks the button of the dialog of that template once it is up.
void PressWhenUp(const char* dialog, int button) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, dialog, button] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != dialog) return;
    poll->stop();
    poll->deleteLater();
    if (auto* b = d->findChild<QPushButton*>(QString::number(button))) b->click();
  });
  poll->start(20);
}

TEST(ProgramPlaneVoidCmds, APickedPlaneTakesTheNetChosenInThePicker) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_EQ(LivePlanes().size(), 1u);
  DataPH* plane = LivePlanes()[0];
  EXPECT_EQ(dam_Get_key_of_DataPH(plane, 3), -1);

  int rows = 0;
  ChooseNetWhenAsked(&rows, "VCC");
  ASSERT_TRUE(editor.MenuId(40400));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(35 * kMm, 12 * kMm));  // the plane's left side
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return dam_Get_key_of_DataPH(plane, 3) == kNet; }));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(static_cast<const PzbRec*>(DAM_GetPageData(plane))[0].head.phNet, kNet);
  EXPECT_EQ(plane->status & 0x6000u, 0u) << "released after the pick";
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramPlaneVoidCmds, TheHatchingShowsOverTheViewUntilNo) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const QImage before = editor.ViewImage();
  ASSERT_TRUE(editor.MenuId(40254));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  HatchDispPanelParam& h = MAIN_GetState()->panels.planes.hatchDisp;
  h.level = 1, h.outline = 0, h.hatching = 1;
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm));  // Yes
  editor.Settle();
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  const QImage hatched = editor.ViewImage();
  EXPECT_EQ(DifferentPixelsBesides(hatched, editor.DrawnDesign(), editor.Pixel(10 * kMm, 30 * kMm)), 0)
      << "the view shows what the core draws";
  EXPECT_GT(DifferentPixelsBesides(hatched, before, editor.Pixel(10 * kMm, 30 * kMm)), 0) << "the hatching shows";
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true);  // No
  ASSERT_TRUE(editor.WaitIdle());
  editor.Settle();
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), editor.Pixel(10 * kMm, 30 * kMm)), 0);
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), before, editor.Pixel(10 * kMm, 30 * kMm)), 0)
      << "the hatching is gone";
}

TEST(ProgramPlaneVoidCmds, AnAutomaticVoidCutsThePlaneAroundTheViaOntoTheActiveLevel) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(40238));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The panel's settings: VIAs and holes 0.2 mm, nothing else.
  VoidPanelParam p{};
  for (double& c : p.clearances) c = -1;
  p.clearances[1] = p.clearances[4] = 0.2;
  p.maxFigures = 10000;
  VoidPanels_Write(false, p);
  PressWhenUp("307", 1);  // 実行
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  editor.Click(editor.Pixel(35 * kMm, 12 * kMm));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] {
    const auto live = LivePlanes();
    return live.size() == 1 && !(live[0]->status & 0x6000u) && live[0]->cnt > 20;
  }));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const std::vector<std::string> told = Sequence(TZMC_TestTakeReports());
  const DataPH* made = LivePlanes()[0];
  // The plane locked while the dialog asks; the void tells what it made and
  // removed, and the plane's delete ends its lock: no unlock after it.
  const std::string madeNo = std::to_string(static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(made)))[0].head.elementNo);
  EXPECT_EQ(told, (std::vector<std::string>{"4:0", "3:0/0", "1:" + madeNo, "2:0", "3:0/0"}));
  int islands = 0;
  for (int32_t i = 0; i < made->cnt; ++i) islands += static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(made)))[i].head.kind == kPzbIslandHead;
  EXPECT_EQ(islands, 2) << "the fill's own island and the via's clearance";
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

// A plane on level 1 voided while level 2 is active: the voids are cut for
// level 1's via, so the dialog offers level 1 as the output and the result
// lies there; the voided plane passes the check's hatching test, which a run
// of the design rule check makes first.
TEST(ProgramPlaneVoidCmds, AnAutomaticVoidStaysOnThePlanesLevelAndPassesTheHatchingTest) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    EnvPathFile design{};  // named in the test's folder, where the check writes its logs
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
    return Board(ctx) && TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.MenuId(40238));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  VoidPanelParam p{};
  for (double& c : p.clearances) c = -1;
  p.clearances[1] = p.clearances[4] = 0.2;
  p.maxFigures = 10000;
  VoidPanels_Write(false, p);
  QString source, output;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "307") return;
    poll->stop();
    poll->deleteLater();
    source = d->findChild<QLabel*>("1769")->text();
    output = d->findChild<QLabel*>("1705")->text();
    d->findChild<QPushButton*>("1")->click();  // 実行
  });
  poll->start(20);
  editor.Click(editor.Pixel(35 * kMm, 12 * kMm));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] {
    const auto live = LivePlanes();
    return live.size() == 1 && !(live[0]->status & 0x6000u) && live[0]->cnt > 20;
  }));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(source.trimmed().left(1), "1");
  EXPECT_EQ(output, source);
  EXPECT_EQ(dam_Get_key_of_DataPH(LivePlanes()[0], 1), 1);
  EXPECT_EQ(TLV_GetActiveLevel(TLV_Get_TlvClass()), 1);

  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  const DrcRunScope run(ctx);  // the two checks as a run makes them
  EXPECT_EQ(DrcPlane_HatchCheck(ctx, editor.View(), nullptr, nullptr), 0)
      << ReadFile(tolva::test::TempDir() + kDrcHatchLogName);
  int32_t findings = 0;
  EXPECT_EQ(DrcPlane_FillCheck(ctx, editor.View(), nullptr, &findings), 0)
      << ReadFile(tolva::test::TempDir() + kDrcFillLogName);
  DDM_Close(ctx);
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

// The picked plane stays in the view, drawn highlighted, while the manual
// void waits for what to cut out of it.
TEST(ProgramPlaneVoidCmds, AManualVoidPickShowsThePlaneHighlighted) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const QImage before = editor.ViewImage();
  ASSERT_TRUE(editor.MenuId(40438));
  ASSERT_TRUE(editor.WaitPrompt("塗り込みを指定して下さい")) << editor.Prompt();
  const QPoint side = editor.Pixel(35 * kMm, 12 * kMm);
  editor.Click(side);
  // The box of what to cut out.
  ASSERT_TRUE(editor.WaitPrompt("ＶＯＩＤ対象の図形をBoxで選択してください")) << editor.Prompt();
  const auto live = LivePlanes();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->status & 0x6000u, 0x2000u) << "highlighted, not handed to an edit copy";
  editor.Settle();
  const QImage picked = editor.ViewImage();
  EXPECT_EQ(DifferentPixelsBesides(picked, editor.DrawnDesign(), side), 0) << "the view shows what the core draws";
  const QRgb black = qRgb(0, 0, 0);
  int drawn = 0, changed = 0;
  const QPoint bottom = editor.Pixel(45 * kMm, 5 * kMm);  // clear of the cursor's cross through the pick
  for (int dy = -2; dy <= 2; ++dy) {
    const QPoint q(bottom.x(), bottom.y() + dy);
    drawn += picked.pixel(q) != black;
    changed += picked.pixel(q) != before.pixel(q);
  }
  EXPECT_GT(drawn, 0) << "the plane's bottom side is still drawn";
  EXPECT_GT(changed, 0) << "in the highlight colour";
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true);  // back: the plane is let go
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(LivePlanes()[0]->status & 0x6000u, 0u);
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true);  // back: the command ends
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace

// The manual void holds the picked plane while it gathers: what it tells the
// other members of the hold, of the run, and of a plane let go.
TEST(ProgramPlaneVoidCmds, AManualVoidTellsThePlanesHoldAndItsRun) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  TzmcReportRecorder recorder;
  ASSERT_TRUE(editor.MenuId(40438));
  ASSERT_TRUE(editor.WaitPrompt("塗り込みを指定して下さい")) << editor.Prompt();
  TZMC_TestTakeReports();
  editor.Click(editor.Pixel(35 * kMm, 12 * kMm));
  ASSERT_TRUE(editor.WaitPrompt("ＶＯＩＤ対象の図形をBoxで選択してください")) << editor.Prompt();
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:0", "3:0/0"}));

  // Let go with back, picked again.
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true);
  ASSERT_TRUE(editor.WaitPrompt("塗り込みを指定して下さい")) << editor.Prompt();
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:0", "3:0/0"}));
  editor.Click(editor.Pixel(35 * kMm, 12 * kMm));
  ASSERT_TRUE(editor.WaitPrompt("ＶＯＩＤ対象の図形をBoxで選択してください")) << editor.Prompt();
  TZMC_TestTakeReports();

  // The via boxed and the void run.
  editor.Click(editor.Pixel(48 * kMm, 8 * kMm));
  editor.Click(editor.Pixel(52 * kMm, 12 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm));
  ASSERT_TRUE(editor.WaitPrompt("塗り込みを指定して下さい")) << editor.Prompt();
  const std::vector<std::string> told = Sequence(TZMC_TestTakeReports());
  const auto live = LivePlanes();
  ASSERT_EQ(live.size(), 1u);
  const std::string madeNo =
      std::to_string(static_cast<const PzbRec*>(DAM_GetPageData(live[0]))[0].head.elementNo);
  // The plane's delete ends its lock: no unlock after it.
  EXPECT_EQ(told, (std::vector<std::string>{"1:" + madeNo, "2:0", "3:0/0"}));
  EXPECT_EQ(live[0]->status & 0x6000u, 0u);
  editor.Click(editor.Pixel(10 * kMm, 30 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}
