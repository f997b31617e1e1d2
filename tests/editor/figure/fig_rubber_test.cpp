// Rubber bands of the figure commands, and what the view's painter makes of
// them.
#include "editor/figure/fig_rubber.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/tables/hole_table.h"
#include "core/tables/line_table.h"
#include "editor/shell/rubber_band.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_widget.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// One step as the tests compare it.
struct S {
  uint16_t kind;
  int32_t radius, x, y;
  // It stands last with a default, so an expected step written with four values also demands that
  // no flag is set.
  uint32_t flags = 0;
  bool operator==(const S&) const = default;
};

std::ostream& operator<<(std::ostream& os, const S& s) {
  return os << "{" << s.kind << " r" << s.radius << " (" << s.x << ", " << s.y << ") f" << s.flags << "}";
}

std::vector<S> Steps(const RubberList* list) {
  std::vector<S> out;
  // A null list gives an empty result, just as a list without steps does; a test that must tell
  // them apart has to check the pointer itself.
  for (int32_t i = 0; list && i < list->stepCount; ++i) {
    const RubberStep s = RubberListSteps(list)[i];
    out.push_back({s.kind, s.radius, s.x, s.y, s.flags});
  }
  return out;
}

// Frees the list when the test is done with it.
struct Owned {
  RubberList* list;
  explicit Owned(RubberList* l) : list(l) {}
  ~Owned() { MemFree(nullptr, list, "test"); }
  RubberList* operator->() const { return list; }
};

// The strokes the view draws for the list with the cursor at (cx, cy), on a
// request that draws no shape of its own.
std::vector<RubberStroke> Drawn(RubberList* list, int32_t cx, int32_t cy) {
  // Apart from its type, the request holds just the list, so the strokes returned come from the
  // band alone.
  DinRequest req{};
  req.type = DIN_REQ_POINT;
  req.rubber = list;
  return RubberBandStrokes(&req, 0, 0, 0, cx, cy, 0, 0);
}

// The default lineNo is the row whose width the wide corner test sets. The arc cases start from
// this record too, then change its kind and put the radius in length.
QNFigRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lineNo = 1) {
  QNFigRec r{};
  r.kind = kFigKindLine;
  r.tableNo = lineNo;
  r.u.ends = {x1, y1, x2, y2};
  return r;
}

QNFigRec ViaRec(int32_t row, int32_t x, int32_t y, uint32_t status = 0) {
  QNFigRec r{};
  r.kind = kFigKindVia;
  r.tableNo = row;
  r.status = status;
  r.p.pos = {x, y};
  return r;
}

TEST(FigRubber, PlaceMakeUpAndCircleBands) {
  Owned place(PdlMakePlaceRubber(nullptr, 7, -3));
  ASSERT_NE(place.list, nullptr);
  EXPECT_EQ(place->colour, RUBBER_COLOUR_WHITE);
  EXPECT_EQ(place->halfWidth, 0);
  EXPECT_EQ(MemSize(place.list), 64u);
  EXPECT_EQ(Steps(place.list), (std::vector<S>{{273, 0, 7, -3}, {402, 0, 0, 0}}));
  // The returned pointer is the one place already owns, so it must not go into a second Owned,
  // which would free it twice.
  EXPECT_EQ(PdlMakePlaceRubber(place.list, 1, 2), place.list) << "a given list is refilled in place";
  EXPECT_EQ(Steps(place.list), (std::vector<S>{{273, 0, 1, 2}, {402, 0, 0, 0}}));

  Owned makeup(PdlMakeMakeUpRubber(nullptr, 1, 2, 30, 40));
  EXPECT_EQ(Steps(makeup.list), (std::vector<S>{{273, 0, 1, 2}, {402, 0, 0, 0}, {274, 0, 30, 40}}));
  EXPECT_EQ(PdlMakeMakeUpRubber(makeup.list, 5, 6, 7, 8), makeup.list);
  EXPECT_EQ(Steps(makeup.list), (std::vector<S>{{273, 0, 5, 6}, {402, 0, 0, 0}, {274, 0, 7, 8}}));

  Owned circle(PdlMakeRadiusArcRubber(500));
  // Offsets from the cursor: the turn starts and ends at (500, 0) and the middle step holds the
  // centre (0, 0) with the radius.
  EXPECT_EQ(Steps(circle.list), (std::vector<S>{{401, 0, 500, 0}, {434, 500, 0, 0}, {402, 0, 500, 0}}));
  // About the cursor: a full turn from (cursor + r) back to it.
  const auto drawn = Drawn(circle.list, 1000, 2000);
  // An assertion that stops the test, because the checks below index the first stroke.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, RubberStroke::kArc);
  EXPECT_EQ(drawn[0].cx, 1000);
  EXPECT_EQ(drawn[0].cy, 2000);
  EXPECT_EQ(drawn[0].radius, 500);
  EXPECT_EQ(drawn[0].fromX, 1500);
  EXPECT_EQ(drawn[0].toX, 1500);
}

TEST(FigRubber, ACarriedLineOrArcIsDrawnInPlaceWithTheCursorOnThePickPoint) {
  const int32_t px = 300, py = 400;
  {
    Owned l(PdlMakeRubber(nullptr, Line(100, 200, 900, 200), px, py));
    // The steps keep the ends as offsets from the pick point: 100 - 300 = -200 and 200 - 400 =
    // -200 for the first end, 900 - 300 = 600 for the second.
    EXPECT_EQ(Steps(l.list), (std::vector<S>{{401, 0, -200, -200}, {402, 0, 600, -200}}));
    const auto at = Drawn(l.list, px, py);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].points, (std::vector<int32_t>{100, 200, 900, 200}));
    const auto moved = Drawn(l.list, px + 50, py - 10);
    // The cursor is now at (350, 390), so the ends fall at 350 - 200 = 150 and 350 + 600 = 950,
    // both at 390 - 200 = 190.
    EXPECT_EQ(moved[0].points, (std::vector<int32_t>{150, 190, 950, 190})) << "the offset to the cursor is kept";
  }
  // A quarter circle of radius 1000 about (0, 0) between (1000, 0) and
  // (0, 1000): counter-clockwise from start to end, clockwise the other way.
  struct Case {
    int16_t kind;
    int32_t x1, y1, x2, y2;
    uint16_t arcStep;
  } cases[] = {{kFigKindArcCcw, 1000, 0, 0, 1000, 434}, {kFigKindArcCw, 0, 1000, 1000, 0, 433}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QNFigRec arc = Line(c.x1, c.y1, c.x2, c.y2);
    arc.kind = c.kind;
    arc.length = 1000;
    Owned l(PdlMakeRubber(nullptr, arc, px, py));
    // The arc step carries the centre, (0, 0) less the pick point = (-300, -400), and the radius.
    // In the first case the ends become (700, -400) and (-300, 600).
    EXPECT_EQ(Steps(l.list), (std::vector<S>{{401, 0, c.x1 - px, c.y1 - py},
                                             {c.arcStep, 1000, -px, -py},
                                             {402, 0, c.x2 - px, c.y2 - py}}));
    // The clockwise record runs from (0, 1000) to (1000, 0), yet the same from and to are expected
    // for both cases: its ends must come out exchanged in the stroke.
    const auto at = Drawn(l.list, px, py);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].kind, RubberStroke::kArc);
    EXPECT_EQ(at[0].cx, 0);
    EXPECT_EQ(at[0].cy, 0);
    EXPECT_EQ(at[0].radius, 1000);
    // Both draw the same quarter, counter-clockwise from (1000, 0).
    EXPECT_EQ(at[0].fromX, 1000);
    EXPECT_EQ(at[0].fromY, 0);
    EXPECT_EQ(at[0].toX, 0);
    EXPECT_EQ(at[0].toY, 1000);
  }
  // A flash is refused with null, so there is no list to free here.
  QNFigRec flash = Line(0, 0, 1, 1);
  flash.kind = kFigKindFlash;
  EXPECT_EQ(PdlMakeRubber(nullptr, flash, 0, 0), nullptr);
}

// Levels 1-3 on via layers 1-3 (the via display slots 0-2 show levels 1-3);
// via row 5 is the via under test.
struct FigRubberVia : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    MakeLevels(4);
    // Level number and via layer number are made equal, so apt[k] of a via row is the aperture for
    // level k. The tests below count on this.
    for (int k = 1; k <= 3; ++k) tables2_test::Put<int32_t>(Level(k), 12, k);
    MakeHoles(2);
    TablesUp();
  }
  void Slot(int slot, int16_t level) {
    // The table head lies behind the page header. Level 0 makes a slot unset.
    auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(Vias()) + kDataPHBytes);
    head->slots[slot].level = level;
  }
  std::vector<S> ViaBand(const QNFigRec& via, bool* made = nullptr) {
    // The pick point (123, 456) appears in none of the expected steps: a carried via is centred on
    // the cursor, wherever it was picked.
    Owned l(PdlMakeRubber(ctx, via, 123, 456));
    // Tells a refused via from a list without steps, since Steps returns an empty vector for both.
    if (made) *made = l.list != nullptr;
    return Steps(l.list);
  }
};

TEST_F(FigRubberVia, TheCarriedPadByItsShape) {
  const S e{0, 0, 0, 0};  // an empty step
  // Expected offsets are half the size: width 1000 gives 500 and height 400 gives 200. A square
  // without height takes its width for both sides.
  struct Case {
    const char* what;
    uint16_t shape;
    int32_t w, h;
    bool made;
    std::vector<S> steps;
  } cases[] = {
      {"round", 0, 1000, 0, true, {{401, 0, 500, 0}, {434, 500, 0, 0}, {402, 0, 500, 0}}},
      {"round thermal", 4, 1000, 0, true, {{401, 0, 500, 0}, {434, 500, 0, 0}, {402, 0, 500, 0}}},
      {"square without height", 1, 1000, 0, true,
       {{401, 0, -500, -500}, {402, 0, 500, -500}, {402, 0, 500, 500}, {402, 0, -500, 500}, {402, 0, -500, -500}}},
      {"rectangle", 3, 1000, 400, true,
       {{401, 0, -500, -200}, {402, 0, 500, -200}, {402, 0, 500, 200}, {402, 0, -500, 200}, {402, 0, -500, -200}}},
      {"oblong: three empty steps", 2, 1000, 400, true, {e, e, e}},
      {"shape above 7: no steps", 8, 1000, 0, true, {}},
      {"no width", 0, 0, 0, false, {}},
  };
  // Layer 1 belongs to slot 0, the first one searched, so the later slots play no part here.
  Via(5)->apt[1] = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAperture(7, c.w, c.h, c.shape);
    bool made = false;
    EXPECT_EQ(ViaBand(ViaRec(5, 9000, 9000), &made), c.steps);
    EXPECT_EQ(made, c.made);
  }
}

TEST_F(FigRubberVia, ThePadComesFromTheFirstSlotWithAnApertureOrFromTheHole) {
  SetAperture(7, 1000, 0, 0);
  SetAperture(8, 600, 0, 0);
  SetHole(1, 300, 0, 0, 0);
  // The row has a drill from the start, so the refusals below also show that the hole is no
  // substitute while slot 0 is set.
  Via(5)->drlNo = 1;
  // Half of aperture 8's width of 600; aperture 7 would give 500, so the numbers tell which one
  // was used.
  const std::vector<S> pad600{{401, 0, 300, 0}, {434, 300, 0, 0}, {402, 0, 300, 0}};
  const std::vector<S> hole300x200{
      {401, 0, -150, -100}, {402, 0, 150, -100}, {402, 0, 150, 100}, {402, 0, -150, 100}, {402, 0, -150, -100}};

  Via(5)->apt[2] = 8;  // on level 2 (slot 1) only
  EXPECT_EQ(ViaBand(ViaRec(5, 0, 0)), pad600);
  Slot(1, 0);
  // Starts as true so that the check below fails unless ViaBand really reports a refusal.
  bool made = true;
  ViaBand(ViaRec(5, 0, 0), &made);
  EXPECT_FALSE(made) << "an unset slot 1 ends the search";
  // Slot 1 must show a level again: a set slot without an aperture is passed over, while an unset
  // one would stop the search before slot 2.
  Slot(1, 2);
  Via(5)->apt[2] = 0;
  Via(5)->apt[3] = 8;
  EXPECT_EQ(ViaBand(ViaRec(5, 0, 0)), pad600) << "slot 2";
  Via(5)->apt[3] = 0;
  ViaBand(ViaRec(5, 0, 0), &made);
  EXPECT_FALSE(made) << "no pad on the three slots";

  // Slot 0 unset: the hole, when the row has an aperture somewhere.
  Slot(0, 0);
  ViaBand(ViaRec(5, 0, 0), &made);
  EXPECT_FALSE(made) << "no aperture on any via layer";
  // Layer 100 is shown by none of the three slots. The aperture's mere presence lets the hole be
  // shown, and its width of 1000 does not enter the result.
  Via(5)->apt[100] = 7;
  SetHole(1, 300, 300, 0, 0);
  const S e{0, 0, 0, 0};
  EXPECT_EQ(ViaBand(ViaRec(5, 0, 0)), (std::vector<S>{e, e, e})) << "a round hole with a height reads as oblong";
  // Row 1 of the hole table, the row drlNo points to. The shape is written straight into it, and
  // the SetHole call that follows changes the size but must leave the shape standing.
  char* hole = holes + 12 + 48;
  tables2_test::Put<uint32_t>(hole, 18, 1u << 8);  // square
  SetHole(1, 300, 200, 0, 0);
  EXPECT_EQ(ViaBand(ViaRec(5, 0, 0)), hole300x200);
  EXPECT_EQ(ViaBand(ViaRec(5, 0, 0, kFigInUse)), hole300x200) << "the via a move has taken shows its hole";
  ViaBand(ViaRec(5, 0, 0, kFigDeleted), &made);
  EXPECT_FALSE(made) << "a deleted via has no hole to show";
  Via(5)->drlNo = 0;
  ViaBand(ViaRec(5, 0, 0), &made);
  EXPECT_FALSE(made) << "no drill";
}

TEST_F(FigRubberVia, ACornerMoveCarriesTheLineEndsOnTheCornerAndTheViasThere) {
  SetAperture(7, 1000, 0, 0);
  SetAperture(9, 400, 0, 1);
  Via(5)->apt[1] = 7;
  Via(6)->apt[2] = 9;  // level 2 only: slot 1
  const int32_t cx = 1000, cy = 1000;
  // The corner is the first end of two lines and the second end of the other two, so both ways
  // round are covered.
  QNFigRec recs[] = {Line(cx, cy, 5000, 1000), Line(0, 0, cx, cy), Line(cx, cy, 1000, 9000), Line(-7, 3, cx, cy),
                     ViaRec(5, 1100, 1000), ViaRec(6, 1000, 900)};
  QNFigRec* ptrs[] = {&recs[0], &recs[1], &recs[2], &recs[3], &recs[4], &recs[5]};
  Owned l(PdlMakeCMoveRubber(ctx, nullptr, 0, 0.0, cx, cy, 6, ptrs));
  // Each line gives its far end as a fixed point and then the cursor at offset zero. Via 5 lies
  // 100 right of the corner, so its circle has centre (100, 0) and starts at 100 + 500 = 600. Via
  // 6 lies 100 below in y, so its square of 400 runs from -200 to 200 in x and from -300 to 100 in
  // y.
  EXPECT_EQ(Steps(l.list), (std::vector<S>{{273, 0, 5000, 1000},
                                           {402, 0, 0, 0},
                                           {273, 0, 0, 0},
                                           {402, 0, 0, 0},
                                           {273, 0, 1000, 9000},
                                           {402, 0, 0, 0},
                                           {273, 0, -7, 3},
                                           {402, 0, 0, 0},
                                           {401, 0, 600, 0},
                                           {434, 500, 100, 0},
                                           {402, 0, 600, 0},
                                           {401, 0, -200, -300},
                                           {402, 0, 200, -300},
                                           {402, 0, 200, 100},
                                           {402, 0, -200, 100},
                                           {402, 0, -200, -300}}));
  // With the cursor on the corner every line is where it was.
  const auto at = Drawn(l.list, cx, cy);
  ASSERT_GE(at.size(), 4u);
  // Strokes run from the far end to the cursor, so this line comes out reversed against its
  // record.
  EXPECT_EQ(at[0].points, (std::vector<int32_t>{5000, 1000, cx, cy}));
  EXPECT_EQ(at[1].points, (std::vector<int32_t>{0, 0, cx, cy}));
}

TEST_F(FigRubberVia, ACornerMoveRefusesALineOffTheCornerAndEndsTheOldList) {
  // The line named off misses the corner (100, 100) by a single unit in y.
  QNFigRec on = Line(0, 0, 100, 100), off = Line(0, 0, 100, 101), flash = ViaRec(5, 3, 3);
  flash.kind = kFigKindFlash;
  QNFigRec* good[] = {&on, &flash};
  QNFigRec* bad[] = {&on, &off};
  const long live = MemTestLiveBlocks();
  // Held by plain pointers, not by Owned: a call with elements takes over the list it is given,
  // even when it then refuses, and a second free would follow.
  RubberList* old = PdlMakePlaceRubber(nullptr, 0, 0);
  EXPECT_EQ(PdlMakeCMoveRubber(ctx, old, 0, 0.0, 100, 100, 0, good), nullptr) << "no elements: the old list stays";
  EXPECT_EQ(MemTestLiveBlocks(), live + 1);
  RubberList* next = PdlMakeCMoveRubber(ctx, old, 0, 0.0, 100, 100, 2, good);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Steps(next).size(), 2u) << "a flash at the corner adds nothing";
  EXPECT_EQ(PdlMakeCMoveRubber(ctx, next, 0, 0.0, 100, 100, 2, bad), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), live) << "both lists given back";
}

TEST_F(FigRubberVia, AWideCornerShowsOneCircleWhereTwoLinesMeet) {
  auto* rows = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16);
  rows[1].aptNo = 0;
  rows[1].width = 3001;
  ASSERT_EQ(TLL_Get_ZLinWidth(DDM_Open_LineLineTable(ctx), 1), 3001);
  // The odd width is halved downwards, 3001 / 2 = 1500, and 0.1 mm is 10000 units, so the radius
  // is 11500.
  const int32_t a = 1500 + 10000;  // half the width, and the clearance of 0.1 mm
  QNFigRec l1 = Line(0, 0, 500000, 0), l2 = Line(500000, 300000, 500000, 0);
  QNFigRec* ptrs[] = {&l1, &l2};
  Owned wide(PdlMakeCMoveRubber(ctx, nullptr, 1, 0.1, 500000, 0, 2, ptrs));
  // Both lines end at the cursor, so the second one's last step carries the flag that leaves out
  // its end circle. Without it the cursor would get two circles on top of each other.
  EXPECT_EQ(Steps(wide.list), (std::vector<S>{{275, a, 0, 0},
                                              {404, a, 0, 0},
                                              {275, a, 500000, 300000},
                                              {404, a, 0, 0, RUBBER_FLAG_NO_END_CIRCLE}}));
  int atCursor = 0, circles = 0;
  // The cursor is moved well away from the corner, so a circle at the cursor cannot be mistaken
  // for one at a fixed end.
  for (const RubberStroke& s : Drawn(wide.list, 700000, 700000)) {
    if (s.kind != RubberStroke::kCircle) continue;
    ++circles;
    atCursor += s.cx == 700000 && s.cy == 700000 && s.radius == a;
  }
  EXPECT_EQ(circles, 3) << "one at each far end, one at the cursor";
  EXPECT_EQ(atCursor, 1);
  Owned thin(PdlMakeCMoveRubber(ctx, nullptr, 0, 0.1, 500000, 0, 2, ptrs));
  // With the third argument 0 the same records give plain steps of radius 0, although the
  // clearance is still passed.
  EXPECT_EQ(Steps(thin.list)[1], (S{402, 0, 0, 0}));
}

TEST(FigRubber, TheViewDrawsACarriedLineInPlaceAndTakesItAwayAgain) {
  QWidget parent;
  auto* view = static_cast<QWidget*>(VIEW_CreateWindow(&parent));
  ASSERT_NE(view, nullptr);
  view->setGeometry(0, 0, 200, 100);
  parent.show();
  QApplication::processEvents();
  ViewWndState* st = VIEW_GetState();
  const int32_t u = st->unitsPerPixel;
  VIEW_EnvSetZoom(1.0);
  VIEW_EnvSetCenter(0, 0);
  // The area is as many units wide and high as the widget has pixels times u, which puts the
  // origin at pixel (100, 50).
  VIEW_SetArea(st, 0, 0, 200 * u, 100 * u);
  // The drawing interface is a separate base of the view, so it is reached by a dynamic cast,
  // which gives null if the view lacks it.
  auto* ops = dynamic_cast<ViewInputOps*>(view);
  ASSERT_NE(ops, nullptr);

  // A line across the middle of the view (pixels 40..160 on row 50), picked
  // off its middle; the cursor waits on the pick point.
  const int32_t px = 10 * u, py = 0;
  Owned l(PdlMakeRubber(nullptr, Line(-60 * u, 0, 60 * u, 0), px, py));
  DinRequest req{};
  req.type = DIN_REQ_POINT;
  req.rubber = l.list;
  req.rubberCursorX = px, req.rubberCursorY = py;
  // Taken before the first drawing; both lit and the final comparison measure against this image.
  const QImage before = view->grab().toImage();
  auto draw = [&](const std::vector<RubberStroke>& strokes) { ops->XorRubber(strokes); };
  // Compares with the earlier image instead of a fixed colour, so the test does not depend on the
  // view's background.
  auto lit = [&](int x, int y) { return view->grab().toImage().pixelColor(x, y) != before.pixelColor(x, y); };

  int32_t shown = 0;
  EXPECT_EQ(DrawRubberBand(&shown, &req, 0, 1, draw), 1);
  QApplication::processEvents();
  EXPECT_TRUE(lit(50, 50));
  EXPECT_TRUE(lit(100, 50));
  EXPECT_TRUE(lit(150, 50));
  EXPECT_FALSE(lit(100, 40)) << "only the line";
  EXPECT_FALSE(lit(170, 50)) << "not past its end";
  DrawRubberBand(&shown, &req, 0, 1, draw);  // already shown: drawn once only
  // Hiding draws the same strokes once more, which cancels them. Had the repeated show above drawn
  // too, this would be the third drawing and the line would remain.
  DrawRubberBand(&shown, &req, 0, 0, draw);
  QApplication::processEvents();
  EXPECT_EQ(view->grab().toImage(), before) << "the second drawing restores the image";
  // The view is a child of parent; deleting it first takes it off the parent's list, so it is not
  // deleted again when parent goes.
  delete view;
}

}  // namespace
