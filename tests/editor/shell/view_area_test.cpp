/*
 * Checks how zooming, centring, scrolling and the area history change what a view shows. The
 * fixture holds a view whose edges, history slots and recorded invalidations can be read directly,
 * while the VIEW_ calls drive it. A zoom pushes the area shown so far, and the back and forward
 * steps show pushed areas again through a cursor. The tests without the fixture need no view, but
 * the zoom maximum that one of them changes outlives it and has to be put back.
 */
#include "editor/shell/view_area.h"

#include <gtest/gtest.h>

#include "tests/editor/shell/test_view.h"

namespace {

// A 1000 x 500 pixel view at 1000 units per pixel, zoom 1 about the origin.
struct ViewArea_ : ::testing::Test {
  tolva::test::TestView view;
  // st and port refer into view, so view has to stay declared above them: members are built in
  // declaration order.
  ViewWndState& st = view.st;
  RecordingViewPort& port = view.port;
  ViewArea Shown() const { return {st.x1, st.y1, st.x2, st.y2}; }
};

bool Eq(const ViewArea& a, const ViewArea& b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }
// An area shown again is re-fitted at its own scale: equal within rounding.
bool Near(const ViewArea& a, const ViewArea& b) {
  auto n = [](int32_t p, int32_t q) { return p - q <= 2 && q - p <= 2; };
  return n(a.x1, b.x1) && n(a.y1, b.y1) && n(a.x2, b.x2) && n(a.y2, b.y2);
}

TEST_F(ViewArea_, InitialAreaIsCentredAndIsHistorySlotZero) {
  EXPECT_TRUE(Eq(Shown(), {-500000, 250000, 500000, -250000}));
  EXPECT_TRUE(Eq(st.history[0], Shown()));
  EXPECT_EQ(st.visibleWidth, 1000000);
  // Width 5 halves to 2, so the left edge is 0 - 2 = -2 and the right edge -2 + 5 = 3. Height 3
  // halves to 1, giving top 1 and bottom 1 - 3 = -2. The full size survives the rounding.
  VIEW_SetArea(&st, 0, 0, 5, 3);  // odd sizes: the halves are integer
  EXPECT_TRUE(Eq(Shown(), {-2, 1, 3, -2}));
}

TEST_F(ViewArea_, ZoomBoxesOfZeroWidthOrSizeTakeTheOtherSideOrTheMaximum) {
  VIEW_ZoomArea(0, 100000, 0, -100000, 1);  // zero width: the height alone, 500000 / 200000
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 2.5);
  VIEW_ZoomArea(7000, 9000, 7000, 9000, 1);
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 3200);
  int32_t cx, cy;
  VIEW_EnvCenter(&cx, &cy);
  EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(7000, 9000));
  // The height alone would give 500000 / 2000000000 = 0.00025, so the lower limit takes over.
  VIEW_ZoomArea(-1000000000, 1000000000, 1000000000, -1000000000, 0);
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 0.02) << "never below 0.02";
  EXPECT_FALSE(port.Invalidations().empty());
}

TEST_F(ViewArea_, ZoomDownStopsAtTheLimitWithoutAPush) {
  VIEW_EnvSetZoom(0.021);
  const ViewArea before = st.history[0];
  // Ten percent down from 0.021 falls below 0.02, so this step is cut to the limit but still
  // counts as a zoom and pushes.
  VIEW_ZoomStep(false, 10);
  EXPECT_DOUBLE_EQ(VIEW_EnvZoom(), 0.02) << "one step below lands on the limit";
  const ViewArea pushed = st.history[0];
  VIEW_ZoomStep(false, 10);
  EXPECT_TRUE(Eq(st.history[0], pushed)) << "at the limit nothing is pushed";
  EXPECT_FALSE(Eq(pushed, ViewArea{1, 1, 1, 1}) && Eq(before, pushed));
}

TEST_F(ViewArea_, PreviousAreaTwiceDoesNothingTheSecondTime) {
  const ViewArea first = Shown();
  VIEW_ZoomStep(true, 100);
  VIEW_PreviousArea();
  EXPECT_TRUE(Eq(Shown(), first));
  const size_t n = port.Invalidations().size();
  VIEW_PreviousArea();
  EXPECT_EQ(port.Invalidations().size(), n);
}

TEST_F(ViewArea_, SevenBackStepsWalkTheHistoryAndAnEighthRepeatsTheSeventh) {
  std::vector<ViewArea> shown;
  for (int i = 0; i < 9; ++i) {
    shown.push_back(Shown());
    VIEW_ZoomStep(true, 10);
  }
  // shown[8] is the area before the last zoom; slot 1 after the walk starts.
  for (int step = 1; step <= 7; ++step) {
    // Step 1 shows shown[8] and step 7 shown[2]; the eighth call finds nothing older and stays
    // there.
    VIEW_HistoryBack();
    EXPECT_TRUE(Near(Shown(), shown[9 - step])) << step;
  }
  const ViewArea seventh = Shown();
  VIEW_HistoryBack();
  EXPECT_TRUE(Near(Shown(), seventh));
  // Forward again retraces, newest last.
  VIEW_HistoryForward();
  EXPECT_TRUE(Near(Shown(), shown[3]));
}

TEST_F(ViewArea_, ForwardRightAfterAZoomShowsTheShownAreaAgain) {
  VIEW_ZoomStep(true, 50);
  const ViewArea now = Shown();
  VIEW_HistoryForward();
  EXPECT_TRUE(Near(Shown(), now));
  VIEW_HistoryForward();
  EXPECT_TRUE(Near(Shown(), now));
  VIEW_ZoomStep(true, 50);
  EXPECT_EQ(st.historyCursor, 0) << "a push clears the cursor";
  EXPECT_TRUE(Eq(st.navStart, {}));
}

TEST_F(ViewArea_, ScrollStopsAtTheWorkAreaEdge) {
  // The low half of the code picks the axes: 1 is x, 2 is y and 3 is both. The high half carries
  // the direction.
  VIEW_ScrollBy(1 | 1 << 16, 10);  // +x by 10% of 1000 pixels
  EXPECT_EQ(st.x1, -500000 + 100000);
  VIEW_ScrollBy(2 | 2 << 16, 10);  // -y
  EXPECT_EQ(st.y1, 250000 - 50000);
  VIEW_SetArea(&st, 149900000, 0, 1000000, 500000);  // right edge beyond the work area
  VIEW_EnvSetCenter(149900000, 0);
  const int32_t x1 = st.x1;
  VIEW_ScrollBy(3 | 1 << 16, 10);  // +x and +y
  EXPECT_EQ(st.x1, x1) << "x stays";
  EXPECT_EQ(st.y1, 250000 + 50000) << "y still moves";
  st.viewMode = 1;
  VIEW_ScrollBy(1, 10);  // -x, mirrored: the step is negated
  EXPECT_EQ(st.x1, x1 + 100000);
}

TEST(ViewZoomMax, OutOfRangeBecomes3200) {
  for (double z : {199.0, 3201.0, 0.0}) {
    VIEW_SetZoomMax(z);
    EXPECT_EQ(VIEW_GetZoomMax(), 3200.0) << z;
  }
  VIEW_SetZoomMax(800);
  EXPECT_EQ(VIEW_GetZoomMax(), 800.0);
  // The maximum is not part of a view's state, so it is restored for the tests that expect 3200.
  VIEW_SetZoomMax(3200);
}

TEST(ViewCenteredBounds, HalvesOfTheCornersSpreadAboutThePoint) {
  const int32_t p[2] = {100, 200};
  const int32_t c[8] = {0, 0, 40, 0, 40, 20, 0, 20};
  int32_t mn[2], mx[2];
  VIEW_CenteredBounds(p, c, mn, mx);
  EXPECT_EQ(mn[0], 80);
  EXPECT_EQ(mn[1], 190);
  EXPECT_EQ(mx[0], 120);
  EXPECT_EQ(mx[1], 210);
}

}  // namespace
