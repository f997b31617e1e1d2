// Display-area lists of figure vias and part pins: pad steps, the pad test
// against a redraw area, the walk of a page, and the thermal marks.
#include "editor/figure/fig_disp_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Checks the display lists that draw pads and thermal crosses, and the area tests that choose what
// goes into them. Small helpers turn a list into comparable steps and build via records that are
// not stored in the design. The pad tests call the area check on such records and then walk a
// stored page by index. The thermal tests collect one list per via layer row; the walk keeps its
// position between calls, so it has to be restarted or reset, and the caller frees each list.
struct Step {
  uint16_t kind;
  int32_t a, b, c, d;
  bool operator==(const Step&) const = default;
};

// Lets a failed comparison print the numbers of each step instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << "{" << s.kind << ": " << s.a << ", " << s.b << ", " << s.c << ", " << s.d << "}";
}

// Copies the steps out, so the list may be freed straight afterwards. A null list gives an empty
// vector.
std::vector<Step> Steps(const DispList* list) {
  std::vector<Step> out;
  for (int32_t i = 0; list && i < list->stepCount; ++i) {
    const DispListStep& s = list->steps[i];
    out.push_back({s.kind, s.a, s.b, s.c, s.d});
  }
  return out;
}

QNFigRec ViaAtRec(int32_t row, int32_t x, int32_t y, uint32_t status = 0) {
  QNFigRec r{};
  r.kind = kFigKindVia;
  r.tableNo = row;
  r.status = status;
  r.p.pos = {x, y};
  return r;
}

TEST(FigDispArea, PadStepsAboutTheCentre) {
  // The steps follow the head in the same block, so the buffer is the offset of the steps plus
  // room for three.
  std::vector<char> block(offsetof(DispList, steps) + 3 * sizeof(DispListStep));
  auto* list = reinterpret_cast<DispList*>(block.data());
  const QNFigRec via = ViaAtRec(1, 1000, 2000);
  int32_t n = 0;
  EXPECT_EQ(DispListAddRect(&n, &via, 300, 100, list), 1);
  EXPECT_EQ(DispListAddCircle(&n, &via, 501, 0, list), 2);
  EXPECT_EQ(n, 2);
  // The two calls count in n, while Steps reads the list's own count, so it is set by hand here.
  list->stepCount = n;
  // Sizes are halved about the centre (1000, 2000): 300 by 100 gives x 850 to 1150 and y 2050 to
  // 1950, and a diameter of 501 gives a radius of 250, the odd unit dropped.
  EXPECT_EQ(Steps(list), (std::vector<Step>{{449, 850, 2050, 1150, 1950}, {450, 250, 1000, 2000, 0}}));
}

// Via row 5 has aperture 7 on via layer 1, the layer of level 1 (via
// display slot 0).
struct FigDispAreaDesign : tolva::test::SelEngineFixture {
  ViaLayerRec* layers = nullptr;
  void SetUp() override {
    SelEngineFixture::SetUp();
    layers = TVT_Get_TvtViaLayerTbl(Vias());
    // The walk's position outlives a test, so it is cleared or a test could begin at the row where
    // another stopped.
    PdlvThermalResetMarks();
  }
  void TearDown() override {
    // Ends the forced allocation failures before the base class cleans up, even if a test stopped
    // early at an ASSERT.
    MemTestFailAfter(-1);
    SelEngineFixture::TearDown();
  }
};

TEST_F(FigDispAreaDesign, APadCountsWhenItTouchesTheAreaOrLiesInIt) {
  const LtrbRect area{0, 1000, 1000, 0};  // x 0..1000, y 0..1000
  // With a width of 1000 a pad reaches 500 from its centre: at x = 1500 it touches the edge at
  // 1000, at 1501 it misses by one. At y = -600 a height of 1000 reaches only -100, while a height
  // of 5000 reaches 1900 and so overlaps the area.
  struct Case {
    const char* what;
    QNFigRec rec;
    int highlight;
    uint16_t shape;
    int32_t w, h;
    int inArea;
    int stepShape;  // -1: not written
  } cases[] = {
      {"inside", ViaAtRec(5, 500, 500), 0, 0, 1000, 0, 1, kPadStepCircle},
      {"its outline on the area's edge", ViaAtRec(5, 1500, 500), 0, 0, 1000, 0, 1, kPadStepCircle},
      {"one unit past the edge", ViaAtRec(5, 1501, 500), 0, 0, 1000, 0, 0, kPadStepCircle},
      {"below, outline on the edge", ViaAtRec(5, 500, -500), 0, 1, 1000, 0, 1, kPadStepSquare},
      {"a round pad with a height is a square of its width", ViaAtRec(5, 500, -600), 0, 0, 1000, 5000, 0,
       kPadStepOblong},
      {"a rectangle keeps its height", ViaAtRec(5, 500, -600), 0, 3, 1000, 5000, 1, kPadStepSquare},
      {"shape above 7: its stored height", ViaAtRec(5, 500, -600), 0, 8, 1000, 5000, 1, -1},
      {"deleted", ViaAtRec(5, 500, 500, kFigDeleted), 0, 0, 1000, 0, 0, -1},
      {"selected", ViaAtRec(5, 500, 500, kFigInUse), 0, 0, 1000, 0, 0, -1},
      {"highlighted, asked for plain ones", ViaAtRec(5, 500, 500, kFigHeld), 0, 0, 1000, 0, 0, -1},
      {"plain, asked for highlighted ones", ViaAtRec(5, 500, 500), 1, 0, 1000, 0, 0, -1},
      {"highlighted, asked for them", ViaAtRec(5, 500, 500, kFigHeld), 1, 0, 1000, 0, 1, kPadStepCircle},
      {"no width", ViaAtRec(5, 500, 500), 0, 0, 0, 0, 0, -1},
      {"no aperture on the level", ViaAtRec(6, 500, 500), 0, 0, 1000, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAperture(7, c.w, c.h, c.shape);
    // Stays -1 when the record is turned away before its shape is looked at. A pad that merely
    // lies outside the area still reports its shape.
    int shape = -1;
    EXPECT_EQ(PdvPadInArea(&area, c.highlight, &c.rec, 1, &shape), c.inArea);
    EXPECT_EQ(shape, c.stepShape);
  }
  SetAperture(7, 1000, 0, 0);
  const QNFigRec far = ViaAtRec(5, 900000, 900000);
  EXPECT_EQ(PdvPadInArea(nullptr, 0, &far, 1, nullptr), 1) << "no area: any pad";
  EXPECT_EQ(PdvPadInArea(&area, 0, &far, 2, nullptr), 0) << "no pad on level 2";
  QNFigRec line = far;
  line.kind = kFigKindLine;
  EXPECT_EQ(PdvPadInArea(nullptr, 0, &line, 1, nullptr), 0);
}

TEST_F(FigDispAreaDesign, TheWalkOfAPageGivesThePinViasInTheAreaInTurn) {
  ViaAt(5, 100, 100, kFigPinPad);
  ViaAt(5, 200, 200);               // not a pin via
  ViaAt(5, 900000, 0, kFigPinPad);  // outside
  ViaAt(6, 300, 300, kFigPinPad);   // no pad on a shown level
  ViaAt(5, 400, 400, kFigPinPad);
  DataPH* page = dam_NextPage(nullptr, kKindFigVias, 0, 0);
  ASSERT_NE(page, nullptr);
  const MinMaxRect area{0, 0, 1000, 1000};
  // Collects the x positions until the page is used up. A nonzero 'all' drops the pin via
  // condition, but a via outside the area or without a pad on a shown level is still passed over.
  auto walk = [&](int all) {
    std::vector<int32_t> xs;
    int32_t i = 0;
    while (QNFigRec* r = PdvNextPadInArea(area, 0, all, page, &i)) xs.push_back(r->p.pos.x);
    return xs;
  };
  EXPECT_EQ(walk(0), (std::vector<int32_t>{100, 400}));
  EXPECT_EQ(walk(1), (std::vector<int32_t>{100, 200, 400}));
  // Starting at index 1 skips the first via. The next pin via that qualifies is at index 4, so the
  // index is left at 5.
  int32_t i = 1;
  ASSERT_NE(PdvNextPadInArea(area, 0, 0, page, &i), nullptr);
  EXPECT_EQ(i, 5) << "after the record found";
  EXPECT_EQ(PdvNextPadInArea(area, 0, 0, page, &i), nullptr);
}

// Thermal apertures: 10 an upright cross of 800, 11 a diagonal one of 601,
// 12 a thermal of shape 2 (no mark), 13 a pad of shape 4 (not a thermal).
struct Thermals : FigDispAreaDesign {
  // Given to SetAperture, this makes an aperture a thermal. Aperture 13 has a cross shape but gets
  // 0 here, so it must give no mark.
  static constexpr uint32_t kThermal = 2u << 2;
  const MinMaxRect area{0, 0, 10000, 10000};
  void SetUp() override {
    FigDispAreaDesign::SetUp();
    SetAperture(10, 800, 0, 4, kThermal);
    SetAperture(11, 601, 0, 7, kThermal);
    SetAperture(12, 800, 0, 2, kThermal);
    SetAperture(13, 800, 0, 4, 0);
    for (int r = 1; r <= 4; ++r) layers[r].layer = int16_t(r == 3 ? 0 : r);  // row 3: no layer
    layers[1].level = 1;
    tables2_test::Put<int16_t>(Level(1), 18, 11);  // level 1's colour
    // Via rows 7 to 10 take apertures 10 to 13 on via layer row 1; a test adds row 2 itself when
    // it needs a second list.
    Via(7)->apt[1] = 10;
    Via(8)->apt[1] = 11;
    Via(9)->apt[1] = 12;
    Via(10)->apt[1] = 13;
  }
  // Restarts and collects every list: {row, crosses, steps}.
  struct Got {
    int16_t row;
    int32_t crosses;
    std::vector<Step> steps;
    bool operator==(const Got&) const = default;
  };
  // Only the first call restarts; later calls pass 0 and go on from the kept position. The call
  // that returns null still sets the row, which is the row that ended the walk, and sets the
  // crosses to 0.
  std::vector<Got> Walk(int kind, int16_t* endRow) {
    std::vector<Got> out;
    int restart = 1;
    int16_t row = -1;
    int32_t crosses = -1;
    while (DispList* l = PDLV_DispThermalData_Area_Create(area, kind, restart, &row, &crosses)) {
      out.push_back({row, crosses, Steps(l)});
      MemFree(nullptr, l, "test");
      restart = 0;
    }
    *endRow = row;
    EXPECT_EQ(crosses, 0);
    return out;
  }
};

TEST_F(Thermals, OneCrossPerThermalInTheAreaRowByRow) {
  ViaAt(7, 1000, 2000);
  // The centre decides: x = 10000 is on the edge and counts, 10001 does not, and the cross drawn
  // for this via runs past the area to 10300.
  ViaAt(8, 10000, 5000);  // on the area's edge
  ViaAt(9, 3000, 3000);
  ViaAt(10, 3000, 3000);
  ViaAt(7, 10001, 5000);                  // outside
  ViaAt(7, 4000, 4000, kFigInUse);        // selected
  ViaAt(7, 4000, 4000, kFigHeld);         // highlighted
  Via(7)->apt[2] = 10;                    // row 2 too
  int16_t end = 0;
  const auto got = Walk(kKindFigVias, &end);
  // Each stroke is a 273 step and a 274 step holding its two ends. Half of 800 puts the upright
  // cross at 600 to 1400 and 1600 to 2400; half of 601, cut to 300, puts the diagonal one at 9700
  // to 10300 and 4700 to 5300.
  EXPECT_EQ(got, (std::vector<Got>{
                     {1, 2, {{273, 0, 600, 2000, 0}, {274, 0, 1400, 2000, 0}, {273, 0, 1000, 1600, 0},
                             {274, 0, 1000, 2400, 0}, {273, 0, 9700, 4700, 0}, {274, 0, 10300, 5300, 0},
                             {273, 0, 9700, 5300, 0}, {274, 0, 10300, 4700, 0}}},
                     {2, 1, {{273, 0, 600, 2000, 0}, {274, 0, 1400, 2000, 0}, {273, 0, 1000, 1600, 0},
                             {274, 0, 1000, 2400, 0}}},
                 }));
  EXPECT_EQ(end, 3) << "row 3 has no layer: the walk ends there, though row 4 would have marks";

  int16_t row = 0;
  int32_t crosses = 0;
  DispList* l = PDLV_DispThermalData_Area_Create(area, kKindFigVias, 1, &row, &crosses);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->editorWord1, 0x10);
  EXPECT_EQ(l->editorWord2, 0x2);
  EXPECT_EQ(l->squareEnds, 0);
  EXPECT_EQ(l->penWidth, 10000);
  EXPECT_EQ(l->colour, 11u);
  // Two crosses of two strokes, with two steps to a stroke.
  EXPECT_EQ(l->stepCount, 8);
  EXPECT_GE(MemSize(l), offsetof(DispList, steps) + 9 * sizeof(DispListStep)) << "a spare step";
  ThermalListInitHead(l, 1, row);
  EXPECT_EQ(l->colour, 2u) << "the highlight colour";
  MemFree(nullptr, l, "test");
  // Without the reset, a call that does not restart would go on to row 2, since row 1 has just
  // been returned.
  PdlvThermalResetMarks();
  l = PDLV_DispThermalData_Area_Create(area, kKindFigVias, 0, &row, &crosses);
  EXPECT_EQ(row, 1) << "a reset walk starts at row 1";
  MemFree(nullptr, l, "test");
}

TEST_F(Thermals, WithoutMarksTheFirstCallNamesTheRowThatEndedTheWalk) {
  ViaAt(9, 3000, 3000);
  int16_t end = 0;
  EXPECT_TRUE(Walk(kKindFigVias, &end).empty());
  EXPECT_EQ(end, 3);
  // With a layer on every row nothing stops the walk early, so it ends beyond the table.
  for (int r = 1; r < kViaLayerRows; ++r) layers[r].layer = 1;
  EXPECT_TRUE(Walk(kKindFigVias, &end).empty());
  EXPECT_EQ(end, 129) << "past the last row";
}

TEST_F(Thermals, PartPinsHaveTheirMarksToo) {
  // The pin uses via row 8, whose diagonal aperture of 601 reaches 300 from the centre, so the
  // first stroke starts at 1000 - 300 = 700.
  Part(0, 0, 2000, 2000, 0, 8);  // one pin at (1000, 1000), diagonal
  int16_t end = 0;
  const auto got = Walk(kKindPartPins, &end);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].steps[0], (Step{273, 0, 700, 700, 0}));
  EXPECT_TRUE(Walk(kKindFigVias, &end).empty());
}

TEST_F(Thermals, AListThatCannotGrowKeepsTheCrossesItHas) {
  ViaAt(7, 1000, 2000);
  ViaAt(7, 2000, 2000);
  ViaAt(7, 3000, 2000);
  Via(7)->apt[2] = 10;
  tolva::test::MsgBoxScript::Expect("メモリ");
  // One allocation succeeds and the next fails: the list is created with room for the first cross
  // and then cannot grow for the second. The memory message expected above belongs to that
  // failure.
  MemTestFailAfter(1);
  int16_t row = 0;
  int32_t crosses = 0;
  DispList* l = PDLV_DispThermalData_Area_Create(area, kKindFigVias, 1, &row, &crosses);
  MemTestFailAfter(-1);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(crosses, 1);
  EXPECT_EQ(l->stepCount, 4);
  MemFree(nullptr, l, "test");
  // The two crosses lost from row 1 are not made up for later: the walk moves on, and row 2, with
  // memory available again, gets all three.
  l = PDLV_DispThermalData_Area_Create(area, kKindFigVias, 0, &row, &crosses);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(row, 2) << "the next call goes on with the next row";
  EXPECT_EQ(crosses, 3);
  MemFree(nullptr, l, "test");
}

TEST_F(Thermals, ShapesFourAndFiveGiveUprightCrossesSixAndSevenDiagonalOnes) {
  ViaAt(7, 1000, 1000);
  const std::vector<Step> upright{
      {273, 0, 600, 1000, 0}, {274, 0, 1400, 1000, 0}, {273, 0, 1000, 600, 0}, {274, 0, 1000, 1400, 0}};
  const std::vector<Step> diagonal{
      {273, 0, 600, 600, 0}, {274, 0, 1400, 1400, 0}, {273, 0, 600, 1400, 0}, {274, 0, 1400, 600, 0}};
  for (uint16_t shape = 4; shape <= 7; ++shape) {
    SCOPED_TRACE(shape);
    // The odd size drops its last unit, so the expected ends are the same as for 800. Aperture 10
    // is redefined on each pass and only its shape changes.
    SetAperture(10, 801, 0, shape, kThermal);  // half of 801 is 400
    int16_t end = 0;
    const auto got = Walk(kKindFigVias, &end);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].steps, shape < 6 ? upright : diagonal);
  }
}

}  // namespace
