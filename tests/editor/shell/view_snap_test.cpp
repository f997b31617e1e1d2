/*
 * Checks which catch the snapping code chooses for an input point, and the coordinates it returns.
 * The searches of the design are replaced by a table of small functions with fixed results, and
 * the environment of an in-memory design supplies the switches for lead-in, edge and angle lock.
 * Each test moves the line ends or the switches and then calls Run, which returns the kind of
 * catch together with the point. With no catch the result is the grid.
 */
#include "editor/shell/view_snap.h"

#include <gtest/gtest.h>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"
#include "tests/support/test_env.h"

namespace {

// Stand-in searches: a pin at (1000, 1000) whose pad holds points within 500;
// one figure line whose ends are set by the test.
int32_t g_line_start[2], g_line_end[2];
int g_line_calls = 0;

bool PinPad(int32_t p[2], int) {
  // The comparison leaves points exactly 500 away inside the pad.
  if (std::abs(p[0] - 1000) > 500 || std::abs(p[1] - 1000) > 500) return false;
  // A catch walks with the pin cursor: it may move it.
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_GetPdppinSearchPointer(env)->index = 77;
  p[0] = p[1] = 1000;
  return true;
}
bool OneLine(const int32_t*, int, int32_t a[2], int32_t b[2], const void** id) {
  static int token;
  a[0] = g_line_start[0];
  a[1] = g_line_start[1];
  b[0] = g_line_end[0];
  b[1] = g_line_end[1];
  *id = &token;  // the same candidate every call: the walk ends on its return
  ++g_line_calls;
  return true;
}
bool WorkHit(int32_t p[2]) {
  // Only x is replaced. The y of the input stays, which is why the work catch below gives (42, 0)
  // for an input at y 0.
  p[0] = 42;
  return true;
}

// The entries go by position: the fifth is the search for figure lines, the sixth the one for
// plane outlines. A null entry leaves that search out.
const SnapSources kSources{PinPad, nullptr, nullptr, nullptr, OneLine, nullptr, WorkHit, nullptr};

struct Snap : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  EnvironTable* env = nullptr;
  void SetUp() override {
    store = WPS_OpenInMemory(4u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    env = ENV_Of(DDM_SessionContext());
    ENV_SetLeadin(env, 1);
    ENV_SetEdge(env, 1);
    ENV_SetEdgeLeadinInvalid(env, 0);
    SNAP_SetSources(&kSources);
    // Puts both line ends far from every point the tests use, so the line is out of reach until a
    // test moves it.
    g_line_start[0] = g_line_start[1] = 5000000;
    g_line_end[0] = g_line_end[1] = 5000000;
    g_line_calls = 0;
  }
  void TearDown() override {
    // The context is closed before the store it was opened on.
    SNAP_SetSources(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }
  static std::pair<int, std::pair<int32_t, int32_t>> Run(int32_t x, int32_t y, int lock_allowed = 0, int work = 0,
                                                       int32_t bx = 0, int32_t by = 0) {
    // Starts at -1 so that a code left unwritten cannot pass for a result. The point comes back
    // packed, x in the low 32 bits and y in the high 32.
    int code = -1;
    const int64_t r = SnapInputPoint(&code, x, y, bx, by, lock_allowed, work);
    return {code, {static_cast<int32_t>(r), static_cast<int32_t>(r >> 32)}};
  }
};

TEST_F(Snap, APinBeatsANearerLineEnd) {
  g_line_start[0] = 1200;
  g_line_start[1] = 1200;
  // The line end is 10 units away on each axis and the pin 210, yet the pin wins: order counts
  // before distance.
  const auto r = Run(1210, 1210);
  EXPECT_EQ(r.first, SNAP_PIN);
  EXPECT_EQ(r.second, std::make_pair(1000, 1000));
  ASSERT_FALSE(tolva::test::Beeps().empty());
  EXPECT_EQ(tolva::test::Beeps().back(), plat::MB_ICONHAND);
}

TEST_F(Snap, TheCatchLimitIsTwoMillimetresInclusive) {
  g_line_end[0] = 3000000;
  g_line_end[1] = 0;
  const auto at = Run(3000000 - 200000, 0);
  EXPECT_EQ(at.first, SNAP_EDGE);
  EXPECT_EQ(at.second, std::make_pair(3000000, 0));
  EXPECT_EQ(Run(3000000 - 200001, 0).first, SNAP_GRID);
  // The catch needs one call. The miss needs two, since the walk can only tell it is finished when
  // the same id returns.
  EXPECT_EQ(g_line_calls, 1 + 2) << "a catch ends the walk; a miss stops when the first candidate comes round";
}

TEST_F(Snap, InvalidBitOneStopsEdgeAndWorkCatches) {
  g_line_end[0] = 3000000;
  g_line_end[1] = 0;
  // The value 2 is bit 1 alone, so lead-in stays possible while edge and work catches stop.
  ENV_SetEdgeLeadinInvalid(env, 2);
  EXPECT_EQ(Run(3000000, 0, 0, 1).first, SNAP_GRID);
  ENV_SetEdgeLeadinInvalid(env, 0);
  EXPECT_EQ(Run(-9000000, 0, 0, 1), std::make_pair(int(SNAP_EDGE), std::make_pair(42, 0))) << "work catch";
  EXPECT_EQ(Run(-9000000, 0, 0, 0).first, SNAP_GRID) << "only with the request's work-catch flag";
  ENV_SetEdgeLeadinInvalid(env, 1);
  EXPECT_NE(Run(1000, 1000).first, SNAP_PIN) << "bit 0 stops the lead-in";
}

TEST_F(Snap, AngleLockByTheLockSwitch) {
  ENV_SetLeadin(env, 0);
  ENV_SetEdge(env, 0);
  ENV_SetLock(env, 2);
  // The base is (0, 0), so the direction is about half a degree off the x axis; 900000 over
  // 1000000 below is about 42 degrees. Lock 2 takes only the second, lock 1 also the first, and
  // lock 0 neither.
  EXPECT_EQ(Run(1000000, 10000, 1).first, SNAP_GRID) << "near an axis the automatic lock leaves it to the grid";
  EXPECT_EQ(Run(1000000, 900000, 1).first, SNAP_LOCK);
  EXPECT_EQ(Run(1000000, 900000, 0).first, SNAP_GRID) << "no base to lock against";
  ENV_SetLock(env, 1);
  EXPECT_EQ(Run(1000000, 10000, 1).first, SNAP_LOCK);
  ENV_SetLock(env, 0);
  EXPECT_EQ(Run(1000000, 900000, 1).first, SNAP_GRID);
}

TEST_F(Snap, ThePlaneEndPointSwitchKeepsPlaneOutlinesOut) {
  static const SnapSources planes{nullptr, nullptr, nullptr, nullptr, nullptr, OneLine, nullptr, nullptr};
  SNAP_SetSources(&planes);
  g_line_end[0] = 3000000;
  g_line_end[1] = 0;
  EXPECT_EQ(Run(3000000, 0).first, SNAP_EDGE) << "a plane vertex is caught";
  env->planeEndNoCatch = 1;
  EXPECT_EQ(Run(3000000, 0).first, SNAP_GRID);
}

TEST_F(Snap, SearchCursorsAreRestored) {
  ENV_GetPdppinSearchPointer(env)->index = 5;
  EXPECT_EQ(Run(1000, 1000).first, SNAP_PIN);
  // PinPad has set the cursor to 77 during the catch; the caller's 5 must be back afterwards.
  EXPECT_EQ(ENV_GetPdppinSearchPointer(env)->index, 5);
}

}  // namespace
