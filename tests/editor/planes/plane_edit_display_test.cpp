// Display marks of the plane under edit and its two edit display lists.
#include "editor/planes/plane_edit_display.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/display/display_list.h"
#include "core/tables/system_table.h"
#include "tests/editor/planes/plane_work_fixture.h"

namespace {

using namespace plane_work_test;

// A square of 1000 at (100, 100) loaded: closing record 1, vertices 2 (100,
// 100), 3 (1100, 100), 4 (1100, 1100), 5 (100, 1100).
struct PlaneEditDisplay : PlaneWork {
  DataPH* page = nullptr;
  // Slot 0 is the outline's start record, so every test begins with the outline as the current
  // figure and sets the vertex itself where it needs one.
  void SetUp() override {
    PlaneWork::SetUp();
    page = SquarePlane(100, 100);
    ASSERT_EQ(PzbEditLoad(PageNo(page), page), 1);
    W().figure = 0;
  }
  // Six slots cover the start record, the closing record and the four vertices. The result is in
  // slot order, so the closing record's mark comes before those of the vertices.
  static std::vector<uint16_t> Marks(int32_t n = 6) {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < n; ++i) out.push_back(W().links[i].marks);
    return out;
  }
  // The kinds of the list's steps (the list freed).
  static std::vector<uint16_t> Kinds(DispList* list) {
    std::vector<uint16_t> out;
    // A missing list gives an empty result, so a comparison fails instead of reading through null.
    if (!list) return out;
    for (int32_t i = 0; i < list->stepCount; ++i) out.push_back(list->steps[i].kind);
    // The list is gone after this call, so a test must check its pen, colour and steps before it
    // asks for the kinds.
    MemFree(nullptr, list, "test");
    return out;
  }
};

// A stands on the record where a marked run begins, C on a record whose side from its predecessor
// is marked. List 2 draws the sides that end on C and only moves over the others; list 1 does the
// reverse.
constexpr uint16_t M = kDspMove, L = kDspLine, A = kPzbMarkRunStart, C = kPzbMarkRun;

// The steps follow the ring from the first vertex and end on the closing record, so four vertices
// give five steps and the last returns to (100, 100). Fields b and c hold the position.
TEST_F(PlaneEditDisplay, WithoutMarksList1DrawsThePlaneAndList2OnlyMoves) {
  SYS_SetFigPlaneMethod_Offset(ctx, 0);  // planes drawn with the pen of their plane-line
  DispList* one = PzbEdit_DispData_Area_Create(ctx);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->editorWord1, 2);
  EXPECT_EQ(one->editorWord2, 2);
  EXPECT_EQ(one->penWidth, 1000);
  EXPECT_EQ(one->colour, 2u) << "a registered plane in the highlight colour";
  ASSERT_EQ(one->stepCount, 5);
  EXPECT_EQ(one->steps[1].b, 1100);
  EXPECT_EQ(one->steps[1].c, 100);
  EXPECT_EQ(one->steps[4].b, 100);
  EXPECT_EQ(one->steps[4].c, 100);
  EXPECT_EQ(Kinds(one), (std::vector<uint16_t>{M, L, L, L, L}));
  DispList* two = PzbEdit_DispData_Area_Create2(ctx);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->penWidth, 0);
  EXPECT_EQ(Kinds(two), (std::vector<uint16_t>{M, M, M, M, M}));
}

// The first vertex has the ring's end as its predecessor, so its two sides lie at opposite ends of
// the step list: vertex 2 to 3, and vertex 5 to closing record 1. Together the two lists draw each
// side once.
TEST_F(PlaneEditDisplay, TheFirstVertexsCornerDrawsItsTwoSidesApart) {
  W().vertex = 2;
  const MinMaxRect box = PzbEditMarkCorner(ctx, W());
  EXPECT_EQ(Marks(), (std::vector<uint16_t>{0, C, A, C, 0, 0}));
  EXPECT_EQ(box.minx, 100 - 501);
  EXPECT_EQ(box.maxx, 1100 + 501);
  EXPECT_EQ(box.maxy, 100 + 501);
  // List 2: first vertex to its successor, last vertex to the closing record.
  EXPECT_EQ(Kinds(PzbEdit_DispData_Area_Create2(ctx)), (std::vector<uint16_t>{M, L, M, M, L}));
  EXPECT_EQ(Kinds(PzbEdit_DispData_Area_Create(ctx)), (std::vector<uint16_t>{M, M, L, L, M}));
  W().vertex = 4;  // another corner: its predecessor starts the run
  // Marking again replaces the old marks: records 1 and 2 are back at 0, and the run goes from
  // vertex 3 over 4 to 5.
  PzbEditMarkCorner(ctx, W());
  EXPECT_EQ(Marks(), (std::vector<uint16_t>{0, 0, 0, A, C, C}));
}

// A vertex marks the sides before and after it, a side only the one that leaves the vertex, a
// figure the whole ring. At the last vertex, 5, the run continues on closing record 1, not on a
// slot 6.
TEST_F(PlaneEditDisplay, MarkOperations) {
  struct Case {
    const char* name;
    void (*mark)(DDMContext* ctx);
    int32_t vertex;
    std::vector<uint16_t> marks;
  };
  const Case cases[] = {
      {"vertex", [](DDMContext*) { PzbEditMarkVertex(W()); }, 3, {0, 0, A, C, C, 0}},
      {"last vertex", [](DDMContext*) { PzbEditMarkVertex(W()); }, 5, {0, C, 0, 0, A, C}},
      {"side", [](DDMContext* c) { PzbEditMarkSide(c, W()); }, 3, {0, 0, 0, A, C, 0}},
      {"side of the last vertex", [](DDMContext* c) { PzbEditMarkSide(c, W()); }, 5, {0, C, 0, 0, 0, A}},
      {"figure", [](DDMContext*) { PzbEditMarkFigure(W()); }, 3, {0, C, A, C, C, C}},
  };
  for (const Case& c : cases) {
    // Marks that were merely added would show here: the side of vertex 3 would give A | C on slot
    // 4, where C alone is expected.
    W().links[4].marks = A;  // a mark left from before goes
    W().vertex = c.vertex;
    c.mark(ctx);
    EXPECT_EQ(Marks(), c.marks) << c.name;
  }
  W().vertex = 3;
  // The marked side runs at x = 1100, yet the box starts from the square's left edge: 100 - 1000 =
  // -900. Its upper edge is 1100 + 1000 = 2100.
  const MinMaxRect side = PzbEditMarkSide(ctx, W());
  EXPECT_EQ(side.minx, 100 - 1000);
  EXPECT_EQ(side.maxy, 1100 + 1000);
  EXPECT_FALSE(port.Invalidations().empty());
}

// A run covers the side leaving each of its vertices, the last included, so C reaches one record
// past it: 2 to 3 marks up to 4. From 4 to 3 the run restarts at the first vertex and ends on its
// own start, which then carries both marks.
TEST_F(PlaneEditDisplay, ARunIsMarkedThroughTheFirstVertexWhenItWraps) {
  struct Case {
    int32_t first, last;
    std::vector<uint16_t> marks;
    int32_t count;
  };
  const Case cases[] = {
      {2, 3, {0, 0, A, C, C, 0}, 2},
      {3, 5, {0, C, 0, A, C, C}, 3},
      {4, 3, {0, C, A, C, A | C, C}, 4},  // 4, 5, then from the first vertex to 3
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a count left unwritten cannot pass for a real one.
    int32_t count = -1;
    PzbEditMarkRun(W(), 0, c.first, c.last, &count);
    EXPECT_EQ(Marks(), c.marks) << c.first << "-" << c.last;
    EXPECT_EQ(count, c.count) << c.first << "-" << c.last;
  }
}

TEST_F(PlaneEditDisplay, RedrawingTheMarkedRecordsClearsThem) {
  W().vertex = 3;
  PzbEditMarkVertex(W());
  // Loading and marking may already have invalidated areas, so only the growth after this point
  // counts.
  const size_t before = port.Invalidations().size();
  PzbEditRedrawMarked(ctx, W());
  EXPECT_EQ(Marks(), (std::vector<uint16_t>(6, 0)));
  EXPECT_GT(port.Invalidations().size(), before);
}

TEST_F(PlaneEditDisplay, AnOpenNewFigureIsOnePolylineInThePlaneLineColour) {
  PzbEditNew();
  // Three vertices drawn: the closing slot still empty.
  R(0).head.ox = 100, R(0).head.oy = 100;
  // An open figure counts its vertices alone; the closing record is added to the count when the
  // figure closes.
  R(0).head.n = R(0).head.n2 = 3;
  // Each link names its predecessor and successor slot; the chain runs 0, 1, 2, 3, 4 and the tail
  // set below ends it there.
  for (int32_t i = 2; i <= 4; ++i) W().links[i] = PzbEditLink{0, i - 1, i + 1};
  W().links[1] = PzbEditLink{0, 0, 2};
  PzbEditMakePointRec(kPzbStartPoint, &R(2), {100, 100});
  PzbEditMakePointRec(kPzbPoint, &R(3), {1100, 100});
  PzbEditMakePointRec(kPzbPoint, &R(4), {1100, 1100});
  W().copy->cnt = 4, W().highest = W().tail = 4;
  DispList* one = PzbEdit_DispData_Area_Create(ctx);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->colour, static_cast<uint32_t>(TPL_Get_PlnTblDsts_color(TPL_Get_TplClass(), 1, 2)));
  EXPECT_EQ(Kinds(one), (std::vector<uint16_t>{M, L, L}));
  EXPECT_EQ(PzbEdit_DispData_Area_Create2(ctx), nullptr);
}

TEST_F(PlaneEditDisplay, NoListsForAHiddenLevelOrWithoutAPlane) {
  Hide(2);
  EXPECT_EQ(PzbEdit_DispData_Area_Create(ctx), nullptr);
  EXPECT_EQ(Kinds(PzbEdit_DispData_Area_Create2(ctx)).size(), 5u) << "list 2 does not ask the level";
  PzbEditRelease(PageNo(page), 0);
  EXPECT_EQ(PzbEdit_DispData_Area_Create2(ctx), nullptr);
}

// List 1 shows the counterclockwise arc as clockwise under this view mode, while list 2 keeps it
// counterclockwise. Marking the centre, record 4, makes list 2 draw the arc and the step to the
// tangent point after it.
TEST_F(PlaneEditDisplay, ArcsAreSwappedInList1UnderTheViewModeAndPlanesByOffsetHaveNoPen) {
  DataPH* arc = Plane({{kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 1000, 0}, {CCW, 1000, 500, 500},
                                               {P, 1000, 1000}, {P, 0, 1000}}}});
  ASSERT_EQ(PzbEditLoad(PageNo(arc), arc), 1);
  ENV_SetViewMode(ctx, 1);
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  DispList* one = PzbEdit_DispData_Area_Create(ctx);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->penWidth, 0);
  EXPECT_EQ(one->steps[2].a, 500);
  EXPECT_EQ(Kinds(one), (std::vector<uint16_t>{M, L, kPzbArcCw, L, L, L}));
  W().figure = 0, W().vertex = 4;
  PzbEditMarkVertex(W());
  EXPECT_EQ(Kinds(PzbEdit_DispData_Area_Create2(ctx)), (std::vector<uint16_t>{M, M, kPzbArcCcw, L, M, M}));
}

}  // namespace
