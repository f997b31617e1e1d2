/*
 * Tests the drawing context of a view: the mapping between design and device coordinates, and the
 * pens, arcs, display lists, small texts, markings and invalidations that go through it. The
 * drawing cases take a context from the fixture's view of 200 x 100 pixels over a recording device
 * context, clear the calls made while setting up, draw, and compare the recorded calls as text.
 * The transform cases fill a DisplaySC by hand instead, with units, zoom, centre and mirror mode.
 * A context taken from the view has to be given back before its device context goes.
 */
#include "core/display/display_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/display/display_list.h"
#include "platform/dc_recording.h"
#include "tests/core/display/display_fixture.h"

namespace {

using tolva::test::DisplayFixture;

// Gives the context back at the end of the scope, also when an ASSERT leaves the test early.
// Declare it after the device context, so that it is destroyed first and the release still finds
// that device alive.
struct Scoped {
  plat::Hwnd window;
  DisplaySC* sc;
  ~Scoped() { DSP_ReleaseSC(window, sc); }
};

// The tests write EXPECT_TRUE(a == b) with this: the templates behind EXPECT_EQ would not find an
// operator that lives in this unnamed namespace.
bool operator==(const FmtXY& a, const FmtXY& b) { return a.x == b.x && a.y == b.y; }

using DisplayContext = DisplayFixture;

TEST_F(DisplayContext, MapsTheClientAreaCentredWithYUp) {
  plat::RecordingDc dc;
  Scoped s{window, Context(&dc)};
  ASSERT_NE(s.sc, nullptr);
  EXPECT_EQ(s.sc->callerOwned, 1);
  // The origin falls on the middle of 200 x 100. Going up by 10 in the design lowers the device y
  // from 50 to 40.
  EXPECT_EQ(dc.LPtoDP(plat::Point{0, 0}), (plat::Point{100, 50}));
  EXPECT_EQ(dc.LPtoDP(plat::Point{0, 10}), (plat::Point{100, 40}));
  EXPECT_EQ(dc.State().rop, plat::R2_MERGEPEN);
  EXPECT_EQ(dc.State().bk_mode, plat::TRANSPARENT);
  EXPECT_EQ(dc.State().pen_stock, plat::WHITE_PEN);
  // The visible range in design units: half of 200 pixels to the left of the centre, and half of
  // 100 below it, as y2 is the lower edge.
  EXPECT_EQ(s.sc->x1, -100);
  EXPECT_EQ(s.sc->y2, -50);
}

// Without a device context of the caller's the port's own is borrowed and must be returned. When
// the port is busy the call gives null, invalidates the view instead and leaves nothing borrowed.
TEST_F(DisplayContext, TakesAndReleasesThePortsDcOrNoneWhenBusy) {
  DisplaySC* sc = Context();
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->dc, &port.OwnDc());
  EXPECT_EQ(sc->callerOwned, 0);
  EXPECT_EQ(DSP_ReleaseSC(window, sc), 1);
  EXPECT_EQ(port.Released(), 1);
  port.SetBusy(true);
  EXPECT_EQ(Context(), nullptr);
  EXPECT_EQ(port.Invalidations().size(), 1u);
  EXPECT_EQ(port.Outstanding(), 0);
}

TEST_F(DisplayContext, RefusesADegenerateMapping) {
  plat::RecordingDc dc;
  struct Case {
    const char* name;
    int units, width, height;
    double zoom;
  } cases[] = {{"units 0", 0, 200, 100, 1.0}, {"units -3", -3, 200, 100, 1.0}, {"zoom 0", 1, 200, 100, 0.0},
               {"zoom -1", 1, 200, 100, -1.0}, {"width 1", 1, 1, 100, 1.0}, {"height 0", 1, 200, 0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewWndState* v = port.State();
    // State, client size and zoom are all set again for each case, so one bad value does not carry
    // over into the next.
    v->unitsPerPixel = v->unitsPerPixelY = c.units;
    port.SetClientRect(plat::Rect{0, 0, c.width, c.height});
    ENV_SetZoom(env, c.zoom);
    EXPECT_EQ(Context(&dc), nullptr);
  }
}

TEST_F(DisplayContext, FarPointsStayOnTheirSideOfTheView) {
  DisplaySC sc{};
  sc.unitsX = sc.unitsY = 1;
  sc.zoom = 3200.0;
  sc.centreX = -2000000000;
  sc.centreY = 2000000000;
  // The distance of 4000000000 is already too large for 32 bits, and zoom 3200 makes it 1.28e13.
  // Saturating keeps the point on its side of the view, where a wrapped result could land on the
  // other side or inside it.
  const FmtXY p = DSP_LPtoDPz(&sc, 2000000000, -2000000000);
  EXPECT_EQ(p.x, INT32_MAX);
  EXPECT_EQ(p.y, INT32_MIN);
}

TEST_F(DisplayContext, TransformsRoundHalvesAwayAndMirrorByMode) {
  DisplaySC sc{};
  sc.unitsX = sc.unitsY = 2;
  sc.zoom = 1.0;
  EXPECT_TRUE(DSP_LPtoDPz(&sc, 5, -5) == (FmtXY{3, -3}));  // 2.5 and -2.5
  sc.centreX = 100;
  sc.centreY = 50;
  // (90 - 100) / 2 = -5 and (60 - 50) / 2 = 5.
  EXPECT_TRUE(DSP_LPtoDPz(&sc, 90, 60) == (FmtXY{-5, 5}));
  sc.viewMode = 1;  // left of the centre lands right of the middle
  EXPECT_TRUE(DSP_LPtoDPz(&sc, 90, 60) == (FmtXY{5, 5}));
  EXPECT_TRUE(DSP_DPtoLPz(&sc, 5, 5) == (FmtXY{90, 60}));
  // Under mode 1 the left edge 90 maps to 5 and the right edge 110 to -5, so a caller that needs
  // ordered corners has to sort them.
  DspRect r = DSP_LRtoDRz(&sc, DspRect{90, 60, 110, 40});
  EXPECT_GT(r.x1, r.x2);  // corners not reordered
  sc.viewMode = 2;  // above the centre lands below the middle
  EXPECT_TRUE(DSP_LPtoDPz(&sc, 90, 60) == (FmtXY{-5, -5}));
  EXPECT_TRUE(DSP_DPtoLPz(&sc, -5, -5) == (FmtXY{90, 60}));
  // In mode 3 points pass through both ways unchanged, whatever the centre and units are.
  sc.viewMode = 3;
  EXPECT_TRUE(DSP_LPtoDPz(&sc, 90, 60) == (FmtXY{90, 60}));
  EXPECT_TRUE(DSP_DPtoLPz(&sc, 7, 8) == (FmtXY{7, 8}));
  sc.zoom = 4.0;
  // Widths scale by zoom / units, without centre or mirroring: 5 * 4 / 2 = 10, and back 10 * 2 / 4
  // = 5. DSP_LDzoom applies the zoom alone, so 3 becomes 12.
  EXPECT_TRUE(DSP_LWtoDWz(&sc, 5, 3) == (FmtXY{10, 6}));
  EXPECT_TRUE(DSP_DWtoLWz(&sc, 10, 3) == (FmtXY{5, 2}));  // 1.5 -> 2
  EXPECT_TRUE(DSP_LDzoom(&sc, 3, -3) == (FmtXY{12, -12}));
  // 14 and 16 both land on 254, with the sign kept. The largest integer on the next line must not
  // wrap to a negative result.
  EXPECT_TRUE(DSP_ToInchW(14, -16) == (FmtXY{254, -254}));
  EXPECT_TRUE(DSP_ToInchW(2147483647, 0).x > 0);
  // The rectangle has its larger y first. A point on an edge or corner is inside; one unit beyond,
  // at x 11, is outside.
  EXPECT_EQ(DSP_PtInRect(DspRect{0, 10, 10, 0}, 10, 0), 1);
  EXPECT_EQ(DSP_PtInRect(DspRect{0, 10, 10, 0}, 11, 5), 0);
}

// The transform rounds (x - centre) * zoom / units, halves away from zero and
// saturating, whatever way it is computed: points at, just beside and far
// from the rounding edges, on one context whose zoom and units change.
TEST_F(DisplayContext, TransformsRoundTheDividedValueAtEveryZoom) {
  // The plain form of the rule, used as the reference: add or take a half, then cut towards zero.
  // The limits are tested before the cast, as casting a double outside the range of int32_t is
  // undefined.
  auto divided = [](double v) -> int32_t {
    const double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
  };
  struct Case {
    double zoom;
    int32_t units;
    int16_t mode;
  } cases[] = {{1.0, 15626, 0}, {10.0, 15626, 0}, {1.0, 12346, 1}, {1.0, 6, 0},    {1.0, 253, 2},
               {0.37, 7, 2},    {3.3, 1000, 0},   {1.0 / 3, 3, 0},  {250.0, 1, 1}, {1e-4, 1, 0}, {3200.0, 1, 2}};
  DisplaySC sc{};
  sc.centreX = 12500000;
  sc.centreY = -8000000;
  // A fixed seed, so a failing point comes up again in the next run.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), near(-40000000, 40000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " units " << c.units << " mode " << c.mode);
    sc.zoom = c.zoom;
    sc.unitsX = c.units;
    // One more than the units of x, so that mixing up the axes would show.
    sc.unitsY = c.units + 1;
    sc.viewMode = c.mode;
    std::vector<int64_t> offsets;
    // Every third offset reaches a point anywhere in the 32-bit range, the others stay within 40
    // million of the centre. The subtraction is done in 64 bits because the distance can exceed
    // 32.
    for (int i = 0; i < 3000; ++i) offsets.push_back(i % 3 ? near(rng) : any(rng) - int64_t{sc.centreX});
    // Exact halves (even units at zoom 1) and the points either side, on
    // each axis.
    for (int64_t k = -2000; k <= 2000; k += 7)
      for (int64_t d : {-1, 0, 1}) {
        // With 6 units a pixel and k = 2 the offsets are 14, 15 and 16: 15 / 6 = 2.5 must give 3,
        // its neighbours 2 and 3.
        offsets.push_back(k * sc.unitsX + sc.unitsX / 2 + d);
        // Negated because y is built below as the centre minus the offset.
        offsets.push_back(-(k * sc.unitsY + sc.unitsY / 2 + d));
      }
    auto check = [&](int32_t x, int32_t y) {
      const double dx = double(x) - sc.centreX, dy = double(y) - sc.centreY;
      const FmtXY want{divided((sc.viewMode == 1 ? -dx : dx) * sc.zoom / sc.unitsX),
                       divided((sc.viewMode == 2 ? -dy : dy) * sc.zoom / sc.unitsY)};
      const FmtXY got = DSP_LPtoDPz(&sc, x, y);
      return testing::AssertionResult(got == want)
             << x << ", " << y << " gave " << got.x << ", " << got.y << " not " << want.x << ", " << want.y;
    };
    for (size_t i = 0; i < offsets.size(); ++i) {
      // Offsets that lead outside the 32-bit range are pinned to its ends, so the extreme
      // coordinates are tried as well.
      const auto x = int32_t(std::clamp<int64_t>(sc.centreX + offsets[i], INT32_MIN, INT32_MAX));
      const auto y = int32_t(std::clamp<int64_t>(sc.centreY - offsets[i], INT32_MIN, INT32_MAX));
      ASSERT_TRUE(check(x, y));
      ASSERT_TRUE(check(x, y));  // the same point again
      // The changes below are tried on every hundredth point only. Each one keeps x and y and
      // alters the context alone, so a result kept from the call before would be caught; all of it
      // is put back before the next point.
      if (i % 100) continue;
      // The same point under a moved centre and another mirror mode.
      sc.centreX += 3;
      ASSERT_TRUE(check(x, y));
      sc.centreX -= 3, sc.centreY -= 5;
      ASSERT_TRUE(check(x, y));
      sc.centreY += 5;
      sc.viewMode = static_cast<int16_t>((c.mode + 1) % 3);
      ASSERT_TRUE(check(x, y));
      sc.viewMode = c.mode;
      ASSERT_TRUE(check(x, y));
    }
  }
}

// Width 1 gives a cosmetic pen, width 2 a geometric one that keeps its width. The pens belong to
// the caller, who deletes them.
TEST_F(DisplayContext, PenWidthsUnderTwoPixelsAreCosmetic) {
  plat::RecordingDc dc;
  Scoped s{window, Context(&dc)};
  plat::PenState p;
  plat::GdiObject one = DSP_ExtCreatePen(s.sc, 0, 1, plat::LogBrush{}, 0, nullptr);
  plat::GdiObject two = DSP_ExtCreatePen(s.sc, 0, 2, plat::LogBrush{}, 0, nullptr);
  ASSERT_TRUE(plat::GetPenState(one, &p));
  EXPECT_FALSE(p.geometric);
  ASSERT_TRUE(plat::GetPenState(two, &p));
  EXPECT_TRUE(p.geometric);
  EXPECT_EQ(p.width, 2);
  plat::DeleteObject(one);
  plat::DeleteObject(two);
}

TEST_F(DisplayContext, ArcsFullTinyAndSmall) {
  plat::RecordingDc dc;
  Scoped s{window, Context(&dc)};
  dc.Clear();
  DSP_Arc(s.sc, -20, 20, 20, -20, 20, 0, 20, 0);  // same ends: a full circle
  ASSERT_EQ(dc.Calls().size(), 2u);
  // The box is one larger at the right and the bottom, 21 for 20 and -21 for -20, because GDI
  // leaves those two edges out of the figure.
  EXPECT_EQ(dc.Calls()[0], "Arc -20 20 21 -21 20 0 20 0");
  dc.Clear();
  DSP_Arc(s.sc, -1, 1, 1, -1, 1, 0, 0, 1);  // under four pixels across: a line
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"MoveTo 1 0", "LineTo 0 1"}));
  dc.Clear();
  // Ends in neighbouring pixels: a short sweep is a line, a long one an arc.
  DSP_Arc(s.sc, -20, 20, 20, -20, 20, 0, 20, 1);
  EXPECT_EQ(dc.Calls()[0], "MoveTo 20 0");
  dc.Clear();
  // The same two ends swapped: the sweep now runs nearly the whole way round, so it must stay an
  // arc although its ends touch.
  DSP_Arc(s.sc, -20, 20, 20, -20, 20, 1, 20, 0);
  EXPECT_EQ(dc.Calls()[0].rfind("Arc ", 0), 0u);
}

TEST_F(DisplayContext, DisplayListStepsBecomeCalls) {
  plat::RecordingDc dc;
  Scoped s{window, Context(&dc)};
  constexpr int kSteps = 8;
  // The steps follow the list's header in memory, so the room for them is added by hand and the
  // buffer aligned for the header.
  alignas(DispList) unsigned char buf[sizeof(DispList) + kSteps * sizeof(DispListStep)] = {};
  auto* list = reinterpret_cast<DispList*>(buf);
  list->penWidth = 1;
  list->colour = 0x1000003;
  list->stepCount = kSteps;
  // Lines and moves carry a point in the fourth and fifth value. For the arcs the third is the
  // radius: 10 about (20, 10) gives the box 10, 20 to 30, 0. Likewise 5 about (6, 7) gives the
  // ellipse 1, 12 to 11, 2.
  DispListStep steps[kSteps] = {{273, 0, 0, 10, 0, 0},  {274, 0, 0, 20, 0, 0},  {306, 0, 10, 20, 10, 0},
                                {274, 0, 0, 30, 10, 0}, {305, 0, 10, 20, 10, 0}, {274, 0, 0, 10, 10, 0},
                                {449, 0, 1, 2, 3, 4},   {450, 0, 5, 6, 7, 0}};
  for (int i = 0; i < kSteps; ++i) list->steps[i] = steps[i];
  dc.Clear();
  EXPECT_EQ(DSP_FigureData(nullptr, s.sc, list), 1);
  std::vector<std::string> drawn;
  for (const auto& c : dc.Calls())
    if (c.rfind("Select", 0) != 0) drawn.push_back(c);
  EXPECT_EQ(drawn, (std::vector<std::string>{
                       "MoveTo 10 0", "LineTo 20 0",
                       // 306: from P to the next point; the arc ends at its end, the
                       // list then moves to the next point.
                       "Arc 10 20 31 -1 20 0 30 10", "MoveTo 30 10", "MoveTo 30 10",
                       // 305: from the next point back to P.
                       "Arc 10 20 31 -1 10 10 30 10", "MoveTo 30 10", "MoveTo 10 10",
                       "Rectangle 1 2 3 4", "Ellipse 1 12 11 2"}));
  EXPECT_EQ(dc.Entries()[2].pen.style & plat::PS_STYLE_MASK, plat::PS_SOLID);
  // The list's colour reaches the pen unchanged, its top byte included.
  EXPECT_EQ(dc.Entries()[2].pen.color, 0x1000003u);
  EXPECT_EQ(dc.State().pen_stock, plat::WHITE_PEN);  // put back

  s.sc->colourFlag = 0;  // printing: dashed
  dc.Clear();
  DSP_FigureData(nullptr, s.sc, list);
  EXPECT_EQ(dc.Entries()[2].pen.style & plat::PS_STYLE_MASK, plat::PS_DASH);
}

// The marker pointer is handed to the view as it is, and the view's answer comes back as the
// result. A null window gives 0.
TEST_F(DisplayContext, MarkingReachesTheView) {
  int marker[4] = {1, 2, 3, 4};
  port.SetPaintHandler([](uint32_t, const void*) -> intptr_t { return 5; });
  EXPECT_EQ(DSP_Marking(window, marker, 1), 5);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, 0xF0011u);
  EXPECT_EQ(port.Paints()[0].item, marker);
  EXPECT_EQ(DSP_Marking(nullptr, marker, 0), 0);
}

}  // namespace

namespace {

TEST_F(DisplayContext, TextUnderFivePixelsIsItsBox) {
  plat::RecordingDc dc;
  Scoped s{window, Context(&dc)};
  const uint16_t codes[2] = {'A', 'B'};
  DspDat text{};
  text.height = 4;
  text.count = 2;
  text.codes = codes;
  // The corners are stored left pair first, then right pair, each from top to bottom. Drawing them
  // as a closed box therefore visits 0, 1, 3, 2 and 0 again.
  text.corner[0] = {0, 4};
  text.corner[1] = {0, 0};
  text.corner[2] = {9, 4};
  text.corner[3] = {9, 0};
  dc.Clear();
  EXPECT_EQ(DSP_TextData(ctx, window, s.sc, &text), 1);
  std::vector<std::string> drawn;
  for (const auto& c : dc.Calls())
    if (c.rfind("Select", 0) != 0) drawn.push_back(c);
  EXPECT_EQ(drawn, (std::vector<std::string>{"BeginPath", "MoveTo 0 4", "LineTo 0 0", "LineTo 9 0", "LineTo 9 4",
                                             "LineTo 0 4", "EndPath", "StrokePath"}));
}

}  // namespace

#include "core/display/sig_display_update.h"

namespace {

TEST_F(DisplayContext, SignalUpdateInvalidatesTheRectangleGrownByAPixel) {
  plat::RecordingDc dc;
  Scoped s{window, Context(&dc)};
  EXPECT_EQ(DDM_Sig_DispUpdate(window, s.sc, DspRect{-10, 20, 30, -5}, 1), 1);
  ASSERT_EQ(port.Invalidations().size(), 1u);
  // Design (-10, 20)-(30, -5) is device (90, 30)-(130, 55) on 200 x 100.
  EXPECT_EQ(port.Invalidations()[0].rect, (plat::Rect{89, 29, 132, 57}));  // right and bottom outside
  EXPECT_TRUE(port.Invalidations()[0].erase);
  EXPECT_EQ(DDM_Sig_DispUpdate(nullptr, s.sc, DspRect{0, 0, 0, 0}, 0), 0);
}

}  // namespace
