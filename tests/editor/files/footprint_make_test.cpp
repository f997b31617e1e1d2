// Placing a generated footprint: a generator double writes a part file, the
// command shows its outline and places it once, and the file is gone after.
#include "editor/files/footprint_make.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "dialogs/footprint/chi_gen_model.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/shell/fresh_folder.h"
#include "tests/editor/shell/test_view.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

std::string g_parts;  // native folder of the generated files

// The generator double: one pad and one line, written as "GEN.chi".
int WritePart(plat::Hwnd, ChiGenParam* param) {
  // The part is built afresh for each run, so a test can start the command more than once although
  // the file is deleted every time it ends.
  chi_test::ChiImage img;
  // These extents reach the outline test as the band's corners: it starts at (-100, -200), passes
  // (300, -200), (300, 400) and (-100, 400), and closes at the start.
  img.body[0] = -100, img.body[1] = -200, img.body[2] = 300, img.body[3] = 400;
  chi_test::Pad pad;
  pad.x = 10, pad.y = 20, pad.name = "1";
  img.pads = {pad};
  img.lines = {chi_test::Side(0, 0, 100, 0)};
  EXPECT_TRUE(plat::os::ReplaceFileContent(g_parts + "GEN.chi", img.Build()));
  // The file was written through the native path, but the command is given the folder in its
  // stored Windows form and the part name without the extension.
  std::snprintf(param->folder, sizeof param->folder, "%s", plat::WindowsPath(g_parts).c_str());
  std::snprintf(param->partName, sizeof param->partName, "GEN");
  // 1 stands for an accepted dialog; the cancelled generators further down answer 0, and the
  // command then reports 0 as well.
  return 1;
}

struct FootprintCommand : ::testing::Test {
  WPSHandle store = nullptr;
  tolva::test::UiStandIn ui;
  tolva::test::TestView view;
  ChiGenParam param{};
  void SetUp() override {
    store = WPS_OpenInMemory(16u << 20);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    DDM_Close(ctx);
    ENGENV_SetWorkStore(store);
    g_parts = tolva::test::FreshFolder("parts");
    CHI_SetGeneratorDialog(0, WritePart);
    ui.Start(nullptr);
  }
  void TearDown() override {
    ui.Stop();
    CHI_SetGeneratorDialog(0, nullptr);
    ENGENV_SetWorkStore(nullptr);
    WPS_Close(store);
  }
  bool Wait(int type, int prompt) {
    return tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(type, prompt); });
  }
  // The generator runs inside ChiMakeQfp and fills param, which then travels by address with the
  // menu answer. It is a fixture member because the tests read it after the command has ended. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void StartCommand() {
    DDMContext* ctx = DDM_Open(store);
    ASSERT_EQ(ChiMakeQfp(nullptr, ctx, &param), 1);
    EXPECT_EQ(param.contextToken, 1u);
    DDM_Close(ctx);
    ui.Answer(DIN_ANS_MENU, 40440, &param);
    ASSERT_TRUE(Wait(DIN_REQ_POINT, 15));
  }
  struct Counts {
    int32_t lines = 0, vias = 0;
  };
  Counts Data() {
    DDMContext* ctx = DDM_Open(store);
    Counts c;
    FIG_AllDataCount(ctx, nullptr, nullptr, &c.lines, &c.vias, nullptr, nullptr, nullptr, nullptr, nullptr);
    DDM_Close(ctx);
    return c;
  }
  bool FileLeft() { return std::filesystem::exists(g_parts + "GEN.chi"); }
};

TEST_F(FootprintCommand, OnePointPlacesThePartOnceAndRemovesTheFileAndShape) {
  StartCommand();
  const RubberList* rubber = DIN_TopRequest()->rubber;
  ASSERT_NE(rubber, nullptr);
  ASSERT_EQ(rubber->stepCount, 5);
  // Five steps for four corners: the first corner is repeated to close the outline, and only the
  // opening step has kind 401.
  const int want[5][3] = {{401, -100, -200}, {402, 300, -200}, {402, 300, 400}, {402, -100, 400}, {402, -100, -200}};
  for (int i = 0; i < 5; ++i) {
    RubberStep s{};
    // Copying the bytes out gives a proper RubberStep whatever the alignment of the steps in the
    // list.
    std::memcpy(&s, &RubberListSteps(rubber)[i], sizeof s);
    EXPECT_EQ(s.kind, want[i][0]) << i;
    EXPECT_EQ(s.x, want[i][1]) << i;
    EXPECT_EQ(s.y, want[i][2]) << i;
  }
  ui.Points({{5000, 7000}});
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  const Counts c = Data();
  EXPECT_EQ(c.lines, 1);
  EXPECT_EQ(c.vias, 1);
  // The pad sits unturned at the point.
  DataPH* vias = dam_PrevPage(nullptr, kKindFigVias, 0, 0);
  ASSERT_NE(vias, nullptr);
  // The first record lies directly behind the page header, kDataPHBytes from the start of the
  // page.
  const QNFigRec& v = *reinterpret_cast<const QNFigRec*>(reinterpret_cast<const char*>(vias) + kDataPHBytes);
  // The pad's own offset is added to the point: 5000 + 10 and 7000 + 20.
  EXPECT_EQ(v.p.pos.x, 5010);
  EXPECT_EQ(v.p.pos.y, 7020);
  EXPECT_GT(v.elementNo, 0);
  EXPECT_EQ(PDP_SameShapeUseCheck("********", nullptr), nullptr);
  EXPECT_FALSE(FileLeft());
  EXPECT_EQ(param.partName[0], '\0');
}

// With the real-shape switch on, the band is the part as drawn about the
// cursor, not its outline box: here its line (the fresh design's via row
// gives the pad no aperture); the shape loaded for the band is gone.
TEST_F(FootprintCommand, TheRealShapeSwitchGivesTheWholePartAsTheBand) {
  // The switch is needed only while the band is built. It is put back before the first ASSERT of
  // this test, so a failure below cannot leave it on for other tests.
  PART_Settings().realShape.store(1);
  StartCommand();
  PART_Settings().realShape.store(0);
  const RubberList* rubber = DIN_TopRequest()->rubber;
  ASSERT_NE(rubber, nullptr);
  std::vector<std::vector<int32_t>> steps;
  for (int i = 0; i < rubber->stepCount; ++i) {
    RubberStep s{};
    std::memcpy(&s, &RubberListSteps(rubber)[i], sizeof s);
    steps.push_back({s.kind, s.x, s.y});
  }
  EXPECT_EQ(steps, (std::vector<std::vector<int32_t>>{{401, 0, 0}, {402, 100, 0}}));
  EXPECT_EQ(PDP_SameShapeUseCheck("********", nullptr), nullptr);
  ui.Space();
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  EXPECT_FALSE(FileLeft());
}

TEST_F(FootprintCommand, FinishOrBackPlacesNothingAndDeletesTheFile) {
  // Both ways out run on the same store and param, so the second round also shows that the first
  // left the command ready to start again.
  for (bool back : {false, true}) {
    StartCommand();
    EXPECT_TRUE(FileLeft());
    back ? ui.Back() : ui.Space();
    ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
    EXPECT_EQ(Data().lines, 0);
    EXPECT_FALSE(FileLeft());
    EXPECT_EQ(param.partName[0], '\0');
  }
}

TEST_F(FootprintCommand, ACancelledGeneratorStartsNothing) {
  // This replaces generator 1, the one ChiMakeSop asks; generator 0 keeps the double from SetUp.
  CHI_SetGeneratorDialog(1, [](plat::Hwnd, ChiGenParam*) { return 0; });
  EXPECT_EQ(ChiMakeSop(nullptr, nullptr, &param), 0);
  CHI_SetGeneratorDialog(1, nullptr);
  // The library's own dialog, cancelled.
  zev::ChiGenSetDialogHook([](zev::ChiGenModel&) { return 0; });
  EXPECT_EQ(ChiMakeChip(nullptr, nullptr, &param), 0);
  zev::ChiGenSetDialogHook(nullptr);
  EXPECT_EQ(ViewReleaseAndUpdate(nullptr), 1);
}

}  // namespace
