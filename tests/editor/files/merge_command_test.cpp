/*
 * Drives the design merge from the menu answer to its end, with direct checks of its outline and
 * its info record. The fixture sets up an in-memory design of one line, and a script stands in for
 * reading and merging the other design. The command asks for a point, then puts a question with
 * the outline shown, and a yes runs the scripted merge. The line count tells whether the design
 * was changed or restored, while recorders and a private temporary folder show the marks, the
 * buttons and any undo copies left behind.
 */
#include "editor/files/merge_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/design_carry.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/work_file_internal.h"
#include "core/exchange/tpw_merge_internal.h"
#include "editor/files/merge_info_ops.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "core/display/paint.h"
#include "editor/shell/atr_bar.h"
#include "tests/editor/shell/bar_recorders.h"
#include "tests/editor/shell/fresh_folder.h"
#include "tests/editor/shell/test_view.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

TEST(MergeRubber, TheOutlineGoesRoundTheExtentFromTheOriginToThePoint) {
  const int32_t extent[4] = {10, 10, 110, 60};
  RubberList* list = TPWMargeRubber(extent, 1000, 1000, 10, 10, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->colour, RUBBER_COLOUR_WHITE);
  EXPECT_EQ(list->halfWidth, 0);
  ASSERT_EQ(list->stepCount, 5);
  // Each corner is moved by the point minus the origin. The far corner (110, 60) becomes (110 - 10
  // + 1000, 60 - 10 + 1000), which is (1100, 1050).
  const int want[5][3] = {{273, 1000, 1000}, {274, 1100, 1000}, {274, 1100, 1050}, {274, 1000, 1050}, {274, 1000, 1000}};
  for (int i = 0; i < 5; ++i) {
    RubberStep s{};
    std::memcpy(&s, &RubberListSteps(list)[i], sizeof s);
    EXPECT_EQ(s.kind, want[i][0]) << i;
    EXPECT_EQ(s.x, want[i][1]) << i;
    EXPECT_EQ(s.y, want[i][2]) << i;
  }
  // The caller owns the returned list and has to free it, also before the pointer is used for the
  // next one.
  RubberListFree(nullptr, list, nullptr);
  // The angle sits above the low eight bits in thousandths of a degree, so 90000 is 90 degrees.
  // The corner (110, 10) lies (100, 0) from the origin and turns to (0, 100).
  list = TPWMargeRubber(extent, 0, 0, 10, 10, 90000u << 8);
  RubberStep s{};
  std::memcpy(&s, &RubberListSteps(list)[1], sizeof s);
  EXPECT_EQ(s.x, 0) << "turned by 90 degrees about the origin";
  EXPECT_EQ(s.y, 100);
  RubberListFree(nullptr, list, nullptr);
}

TEST(MergeInfo, StartKeepsTheFlagBitsTwoToSevenAndFreeEmptiesTheBuffers) {
  static TpwMergeInfo info{};
  info.flags = 0xFFFFFFFFu;
  info.version = 9;
  MergeInfo_Init(&info);
  // Of the 32 set bits only 0xFC remains: bits 0 and 1 and everything above bit 7 are cleared.
  EXPECT_EQ(info.flags, 0xFCu);
  EXPECT_EQ(info.version, 0);
  EXPECT_EQ(info.scale, 1000);
  EXPECT_EQ(info.step, 1);
  // Buffers hung on the record belong to it: MergeInfoFree releases them and sets the pointers to
  // null.
  info.buffers[8] = MemAlloc(nullptr, 16, "t");
  info.bulletinBuffer = MemAlloc(nullptr, 16, "t");
  EXPECT_EQ(MergeInfoFree(nullptr, &info), 1);
  EXPECT_EQ(info.buffers[8], nullptr);
  EXPECT_EQ(info.bulletinBuffer, nullptr);
}

struct MergeCommand : ::testing::Test {
  WPSHandle store = nullptr;
  tolva::test::UiStandIn ui;
  tolva::test::TestView view;
  tolva::test::ButtonRecorder buttons;
  // The merge point's marks: {on, shape, x, y, half size, colour} each.
  std::vector<std::array<int64_t, 6>> marks;
  TpwMergeScript script;
  EnvPathFile other{};
  std::string tmp;
  void SetUp() override {
    // The options are the process's: the panel tests leave theirs behind.
    MERGE_Options()->figureLine = 0;
    MERGE_Options()->part = 0;
    store = WPS_OpenInMemory(16u << 20);
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    AddLine(ctx);
    DDM_Close(ctx);
    ENGENV_SetWorkStore(store);
    tmp = tolva::test::FreshFolder("mergetmp");
    // The undo copies go to the folder named by TMPDIR, so a fresh one lets UndoCopiesLeft see
    // exactly those of this test.
    setenv("TMPDIR", tmp.c_str(), 1);
    // Answering 0 accepts the other design; a negative code refuses it. The origin is the lower
    // corner of the extent, so the outline begins at the very point the user gives.
    script.readInfo = [](TpwMergeInfo* info) {
      info->extentMin = {10, 10};
      info->extentMax = {110, 60};
      info->origin = {10, 10};
      info->version = 16000000;
      return 0;
    };
    // The script is registered by address, so a test can replace readInfo or merge later without
    // registering it again.
    TPWMerge_TestScript(&script);
    std::snprintf(other.file, sizeof other.file, "other.tpw");
    ATRBAR_SetOps(&buttons);
    SETBAR_SetOps(&buttons);
    VPT_Register(ui.ViewWindow(), &view.port);
    view.port.SetPaintHandler([this](uint32_t w, const void* item) -> intptr_t {
      // The low bit of the message tells on from off: 0xF0011 puts a mark up and 0xF0010 takes it
      // away. Masking it lets both through, and the bit is kept as the first field of the entry.
      if ((w & ~1u) == 0xF0010u) {
        const auto* m = static_cast<const PaintMarker*>(item);
        marks.push_back({w & 1, m->shape, m->x, m->y, m->size, m->colour});
      }
      return 1;
    });
    ui.Start(nullptr);
  }
  void TearDown() override {
    ui.Stop();
    VPT_Register(ui.ViewWindow(), nullptr);
    ATRBAR_SetOps(nullptr);
    SETBAR_SetOps(nullptr);
    TPWMerge_TestScript(nullptr);
    ENGENV_SetWorkStore(nullptr);
    WPS_Close(store);
    unsetenv("TMPDIR");
  }
  static void AddLine(DDMContext*) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 100, 100);
    DataPH* page = nullptr;
    PDL_InsertNewData(1, &r, &page);
  }
  // A merge that changes the design and answers r.
  int MergeALine(int r) {
    // The design is changed whatever r is, so even a merge that answers 0 leaves an extra line
    // that the command has to undo.
    DDMContext* ctx = DDM_Open(store);
    AddLine(ctx);
    DDM_Close(ctx);
    return r;
  }
  int32_t Lines() {
    DDMContext* ctx = DDM_Open(store);
    int32_t lines = 0;
    FIG_AllDataCount(ctx, nullptr, nullptr, &lines, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    DDM_Close(ctx);
    return lines;
  }
  bool Wait(int type, int prompt) {
    return tolva::test::PumpEventsUntil([&] { return ui.IsWaitingFor(type, prompt); });
  }
  int Enabled() {
    int n = 0;
    // The count() test comes first so that operator[] is not reached for an id never recorded and
    // adds no entry. A result of 7 means every listed button is enabled.
    for (int id : {200, 199, 138, 193, 40136, 152, 150}) n += buttons.enabled.count(id) && buttons.enabled[id];
    return n;
  }
  bool UndoCopiesLeft() {
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().rfind("mrg", 0) == 0) return true;
    return false;
  }
};

TEST_F(MergeCommand, ARefusedDesignEndsAtTheStartWithItsText) {
  for (const auto& [code, text] : {std::pair{-10, "定義VIAを使用しないTPW"}, std::pair{-11, "VIA表最大数が異なる"}}) {
    // A structured binding cannot be captured by its plain name in C++17, hence the copy made in
    // the capture list.
    script.readInfo = [code = code](TpwMergeInfo*) { return code; };
    tolva::test::MsgBoxScript::Expect(text);
    // Cleared for each code, so that the seven buttons counted below were enabled by this round
    // and not by the one before.
    buttons.enabled.clear();
    ui.Answer(DIN_ANS_MENU, 40363, &other);
    ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
    EXPECT_EQ(Enabled(), 7) << code;
  }
  EXPECT_EQ(Lines(), 1) << "the design is as it was";
}

TEST_F(MergeCommand, AMergeAsksWithTheOutlineAndBackTakesItBackThenEnds) {
  script.merge = [this](int32_t x, int32_t y, const TpwMergeOptions*, TpwMergeInfo*, int mode) {
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 1000);
    EXPECT_EQ(mode, 0);
    return MergeALine(1);
  };
  ui.Answer(DIN_ANS_MENU, 40363, &other);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  ui.Points({{1000, 1000}});
  ASSERT_TRUE(Wait(DIN_REQ_CLICK, 8));
  ASSERT_NE(DIN_TopRequest()->rubber, nullptr);
  EXPECT_EQ(DIN_TopRequest()->rubber->stepCount, 5);
  using Mark = std::array<int64_t, 6>;
  EXPECT_EQ(marks, (std::vector<Mark>{{1, 0, 1000, 1000, 16, 0xFFFFFF}})) << "a white cross on the merge point";
  // The yes runs the merge, after which the command goes back to asking for a point instead of
  // ending.
  ui.Click(true);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1], (Mark{0, 0, 1000, 1000, 16, 0xFFFFFF})) << "taken away after the answer";
  // One line comes from SetUp and one from the scripted merge.
  EXPECT_EQ(Lines(), 2) << "merged";
  // Back has two meanings here: straight after a merge it offers to undo it, and once that is done
  // it ends the command.
  ui.Back();
  ASSERT_TRUE(Wait(DIN_REQ_CLICK, 24)) << "back after a merge asks to take it back";
  ui.Click(true);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  EXPECT_EQ(Lines(), 1) << "the undo copy is back";
  ui.Back();
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1)) << "after the take-back, back ends the command";
  EXPECT_EQ(Enabled(), 7);
  EXPECT_FALSE(UndoCopiesLeft());
}

// The rename dialog hook gets a lambda without captures, so it can report only through a variable
// outside the test.
int g_renames_shown = 0;

TEST_F(MergeCommand, ChangedAssignNamesAreListedAndTheListFreed) {
  script.merge = [](int32_t, int32_t, const TpwMergeOptions*, TpwMergeInfo* info, int) {
    // The size is the list header plus one more entry. The block is handed over through
    // info->renames, and this test does not free it itself.
    auto* list = static_cast<MergeRenameList*>(MemAlloc(nullptr, sizeof(MergeRenameList) + sizeof(MergeRenameEntry), "t"));
    list->count = 1;
    info->renames = list;
    return 1;
  };
  g_renames_shown = 0;
  MERGE_SetRenameDialog([](plat::Hwnd, const MergeRenameList* list) { return g_renames_shown = list->count; });
  ui.Answer(DIN_ANS_MENU, 40363, &other);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  ui.Points({{0, 0}});
  ASSERT_TRUE(Wait(DIN_REQ_CLICK, 8));
  ui.Click(true);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  MERGE_SetRenameDialog(nullptr);
  EXPECT_EQ(g_renames_shown, 1);
  ui.Space();
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1)) << "finish ends the command";
  EXPECT_FALSE(UndoCopiesLeft());
}

TEST_F(MergeCommand, AFailedMergeRestoresTheUndoCopyAndEnds) {
  // The merge adds its line and then reports failure, so a count of 1 at the end can come only
  // from restoring the undo copy.
  script.merge = [this](int32_t, int32_t, const TpwMergeOptions*, TpwMergeInfo*, int) { return MergeALine(0); };
  ui.Answer(DIN_ANS_MENU, 40460, &other);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  ui.Points({{5, 5}});
  ASSERT_TRUE(Wait(DIN_REQ_CLICK, 8));
  // The expected text has to be set before the yes, because the message appears while that answer
  // is handled.
  tolva::test::MsgBoxScript::Expect("エラーがありましたので元のデータに戻します");
  ui.Click(true);
  ASSERT_TRUE(Wait(DIN_REQ_NONE, 1));
  EXPECT_EQ(Lines(), 1) << "the design equals the undo copy";
  EXPECT_EQ(Enabled(), 7);
  EXPECT_FALSE(UndoCopiesLeft());
}

// With other designers joined the merged design goes to them whole; a
// design that would be too large to go is said at the yes, before anything is
// merged, and the question stays.
TEST_F(MergeCommand, ADesignTooLargeToCarryIsSaidBeforeTheMerge) {
  // The other design: a file past what a carried design may hold, sparse
  // (it takes no room on the disk).
  std::snprintf(other.folder, sizeof other.folder, "%s", plat::WindowsPath(tmp).c_str());
  std::ofstream(tmp + "other.tpw", std::ios::binary) << "x";
  std::filesystem::resize_file(tmp + "other.tpw", kTzcDesignMaxBytes);
  bool merged = false;
  script.merge = [&](int32_t, int32_t, const TpwMergeOptions*, TpwMergeInfo*, int) { return merged = true, 1; };
  // The size is checked only for a design that has to travel, so both concurrent mode and a joined
  // designer are set up.
  ENGENV_SetConcurrentMode(1);
  TZMC_TestSetDlgLimitLevel(1);  // others joined
  ui.Answer(DIN_ANS_MENU, 40363, &other);
  ASSERT_TRUE(Wait(DIN_REQ_POINT, 43));
  ui.Points({{1000, 1000}});
  ASSERT_TRUE(Wait(DIN_REQ_CLICK, 8));
  tolva::test::MsgBoxScript::Expect("512MBを超える");
  ui.Click(true);
  // From the yes onwards the checks are EXPECTs, so a failure still reaches the resets at the end;
  // TearDown does not undo the concurrent settings.
  EXPECT_TRUE(Wait(DIN_REQ_CLICK, 8)) << "the question stays";
  EXPECT_FALSE(merged);
  EXPECT_EQ(Lines(), 1) << "the design is as it was";
  // The question is still open, so the command has to be ended explicitly before the settings are
  // put back.
  ui.Answer(DIN_ANS_TERMINATE, 0, nullptr);
  EXPECT_TRUE(Wait(DIN_REQ_NONE, 1));
  TZMC_TestSetDlgLimitLevel(0);
  ENGENV_SetConcurrentMode(0);
  std::filesystem::remove(tmp + "other.tpw");
}

}  // namespace
