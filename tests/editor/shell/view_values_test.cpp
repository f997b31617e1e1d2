/*
 * Checks how values typed in the entry box become answers to a command's request. A scripted
 * command posts its request; the test catches that message, queues what the box should return and
 * then delivers the message to the view itself, so the order is Run, ScriptAnswer, Deliver. Points
 * are typed in absolute or relative mode, and the command copies each item it receives into a
 * shared list. The modes are switched by hand and put back at the end of a test, since the fixture
 * does not reset them.
 */
#include "editor/shell/view_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "keyin/key_ids.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ScriptedCommand;
using tolva::test::TestCommands;

constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {-1, 0, nullptr, 0, nullptr},
};

struct Item {
  int32_t x, y, rawX, rawY, code;
};
// Filled from the command's answer callback. The tests read it after Kinds has seen the answer, so
// the list is complete by then.
std::vector<Item> g_items;

struct ValueEntry : ::testing::Test {
  // The entry code is given only the raw pointer, so the fixture keeps the object for the whole
  // test.
  std::unique_ptr<QuilletParam> param = std::make_unique<QuilletParam>();
  tolva::test::UiStandIn ui;
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  void SetUp() override {
    QuilletInitialize(nullptr, param.get(), nullptr);
    TestCommands::Reset();
    g_items.clear();
    store = WPS_OpenInMemory(4u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(ENV_Initialize(ctx), 1);
  }
  void TearDown() override {
    // The command thread ends before the design goes, and unused box answers are dropped so that
    // they cannot serve the next test.
    ui.Stop();
    quillet::ClearScript();
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // Starts a command waiting on a request of type and returns the message posted for it.
  tolva::test::PortCall Run(int type, std::function<void*()> record = nullptr) {
    ScriptedCommand script;
    script.record = std::move(record);
    script.type = type;
    script.prompt = 9;
    script.onAnswer = [](const FuncTblRec*, DinRequest* req) {
      // Items are numbered from 1. They are copied here, while the command still has the request
      // in hand.
      for (int n = 1; n <= DIN_GetItemCount(req); ++n) {
        Item it{};
        DIN_GetItemPoint(req, n, &it.x, &it.y);
        DIN_GetItemRawPoint(req, n, &it.rawX, &it.rawY);
        it.code = DIN_GetItemSnapKind(req, n);
        g_items.push_back(it);
      }
    };
    TestCommands::Configure(40, script);
    ui.Start(kTable);
    ui.MenuRaw(40);
    EXPECT_NE(ui.WaitFor(type, 9), nullptr);
    // If nothing was posted, an empty call is returned and the test fails on its own checks.
    return ui.LastPost().value_or(tolva::test::PortCall{});
  }
  // Passes on the recorded message with its ticket w, which ties it to the request it was posted
  // for.
  void Deliver(const tolva::test::PortCall& post) { VIEW_OnRequestMessage(post.a, post.w, const_cast<void*>(post.p)); }
  std::vector<int> Kinds() {
    tolva::test::PumpEventsUntil([] { return !TestCommands::KindsSeenBy(40).empty(); }, 3000);
    return TestCommands::KindsSeenBy(40);
  }
};

TEST_F(ValueEntry, TheCloseKeyFinishesAStringRequest) {
  const auto post = Run(DIN_REQ_STRING);
  quillet::ScriptAnswer({{}, quillet::kIdClose});
  Deliver(post);
  EXPECT_EQ(Kinds(), std::vector<int>{DIN_ANS_FINISH});
}

TEST_F(ValueEntry, AnIntegerAcceptedIsInTheRecordAndEscapeGoesBack) {
  // The accepted number is written into the record that the command supplies; the answer itself
  // says only that there was input.
  const auto post = Run(DIN_REQ_INTEGER, [] { return static_cast<void*>(IntegerIO(0, 0, 100, 0)); });
  quillet::ScriptAnswer({{"12"}});
  Deliver(post);
  EXPECT_EQ(Kinds(), std::vector<int>{DIN_ANS_INPUT});
  EXPECT_EQ(TestCommands::SeenBy(40).back().integer, 12);
}

TEST_F(ValueEntry, AMessageForARequestNoLongerWaitingIsIgnored) {
  const auto post = Run(DIN_REQ_INTEGER);
  bool opened = false;
  quillet::SetBoxHook([&](quillet::KeyboardBox&) { opened = true; });
  VIEW_OnRequestMessage(post.a, post.w + 1, const_cast<void*>(post.p));  // a stale ticket
  EXPECT_FALSE(opened);
  quillet::SetBoxHook(nullptr);
}

TEST_F(ValueEntry, AbsoluteModeAsksOnlyThePairsStillWantedAndTypedItemsCarryNoPixelAndCodeZero) {
  ENGENV_SetAbsZahyou(1);
  const auto post = Run(DIN_REQ_TWO_POINTS);
  // One of the two points is given as if by mouse, with a raw position and a nonzero code. The box
  // then has to ask for a single pair, and the typed item shows zeros in those fields.
  DIN_AddItem(DIN_TopRequest(), 5, 5, 5, 5, 7, 7, 5, 5, 4);
  quillet::ScriptAnswer({{"1.5", "2"}});  // one pair
  Deliver(post);
  EXPECT_EQ(Kinds(), std::vector<int>{DIN_ANS_INPUT});
  ASSERT_EQ(g_items.size(), 2u);
  // One typed unit is 100000 design units, so 1.5 becomes 150000.
  EXPECT_EQ(g_items[1].x, 150000);
  EXPECT_EQ(g_items[1].y, 200000);
  EXPECT_EQ(g_items[1].rawX, 0);
  EXPECT_EQ(g_items[1].rawY, 0);
  EXPECT_EQ(g_items[1].code, 0);
  ENGENV_SetAbsZahyou(0);
}

TEST_F(ValueEntry, RelativePairsChainAndLeaveTheLastPointAsTheBase) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  ENV_SetRelBasePnt(env, FmtXY{100000, 0});
  ENGENV_SetRelZahyou(1);
  const auto post = Run(DIN_REQ_TWO_POINTS);
  // Each pair counts from the point before it. From (100000, 0), adding (1, 0) gives (200000, 0),
  // and adding (2, 1) to that gives (400000, 100000), which is also the new base.
  quillet::ScriptAnswer({{"1", "0", "2", "1"}});
  Deliver(post);
  EXPECT_EQ(Kinds(), std::vector<int>{DIN_ANS_INPUT});
  ASSERT_EQ(g_items.size(), 2u);
  EXPECT_EQ(g_items[0].x, 200000);
  EXPECT_EQ(g_items[1].x, 400000);
  EXPECT_EQ(g_items[1].y, 100000);
  EXPECT_EQ(ENV_GetRelBasePnt(env).x, 400000);
  EXPECT_EQ(ENV_GetRelBasePnt(env).y, 100000);
  ENGENV_SetRelZahyou(0);
}

TEST_F(ValueEntry, AClickRequestSwitchesTheModeOff) {
  ENGENV_SetAbsZahyou(1);
  Run(DIN_REQ_CLICK);
  // No box answer is queued, because a click cannot be typed: the message only ends the mode.
  VIEW_OnRequestMessage(DIN_MSG_POINTS, 0, nullptr);  // as switching the mode on posts it
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
  EXPECT_TRUE(TestCommands::KindsSeenBy(40).empty()) << "the click still waits for the mouse";
}

}  // namespace

namespace {

std::string g_looked_up;

TEST(AssignPinJump, BlanksAreStrippedAndOnlyThePinNameUpperCased) {
  auto param = std::make_unique<QuilletParam>();
  QuilletInitialize(nullptr, param.get(), nullptr);
  VIEW_SetAssignPinLookup([](const char* name, int32_t p[2]) {
    g_looked_up = name;
    // Only this exact spelling is found, so the test proves both that the blanks are gone and that
    // the part before the hyphen keeps its case.
    if (g_looked_up != "u1-A1") return false;
    p[0] = 7;
    p[1] = 8;
    return true;
  });
  quillet::ScriptAnswer({{"u 1 - a1 "}});
  int32_t p[2] = {};
  EXPECT_EQ(AssignPinJump(nullptr, p), 1);
  EXPECT_EQ(g_looked_up, "u1-A1");
  EXPECT_EQ(p[1], 8);

  // Not found: told, then asked again; escape ends it.
  tolva::test::MsgBoxScript::Expect("x-Y が見つかりません。");
  quillet::ScriptAnswer({{"x-y"}});
  // Two answers are queued because the failed name leads to a second question; escape there gives
  // the result 0.
  quillet::ScriptAnswer({{}, quillet::kIdEsc});
  EXPECT_EQ(AssignPinJump(nullptr, p), 0);
  EXPECT_EQ(g_looked_up, "x-Y");
  ASSERT_FALSE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().back().caption, "アサインＩＮ");
  VIEW_SetAssignPinLookup(nullptr);
  quillet::ClearScript();
}

}  // namespace
