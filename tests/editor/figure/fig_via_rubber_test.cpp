// The pad outline of a via about to be placed: its shape by the aperture's
// shape code, the display slot it comes from, and the cursor offset.
#include "editor/figure/fig_via_rubber.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/rubber/rubber_steps.h"
#include "core/tables/via_table.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Sets up via tables with chosen apertures, display slots and an active row, asks for the rubber
// list of a pad and compares its steps with expected ones. Take turns a list into S values, checks
// its header fields and frees it, so a list can be taken once only. The tests change the shared
// tables between calls, and later expectations within a test rest on those earlier changes, so
// their order matters.
struct S {
  uint16_t kind;
  int32_t radius, x, y;
  bool operator==(const S&) const = default;
};

std::ostream& operator<<(std::ostream& os, const S& s) {
  return os << "{" << s.kind << " r" << s.radius << " (" << s.x << ", " << s.y << ")}";
}

// The list's steps (the list freed); made says whether there was one.
std::vector<S> Take(RubberList* list, bool* made = nullptr) {
  // A missing list and a list without steps would both come back as an empty vector; this flag is
  // what tells them apart.
  if (made) *made = list != nullptr;
  std::vector<S> out;
  if (!list) return out;
  EXPECT_EQ(list->colour, RUBBER_COLOUR_WHITE);
  EXPECT_EQ(list->halfWidth, 0);
  EXPECT_EQ(list->baseDx, 0);
  EXPECT_EQ(list->baseDy, 0);
  for (int32_t i = 0; i < list->stepCount; ++i) {
    const RubberStep s = RubberListSteps(list)[i];
    out.push_back({s.kind, s.radius, s.x, s.y});
  }
  MemFree(nullptr, list, "test");
  return out;
}

// Levels 1-3 on via layers 1-3, shown by the via display slots 0-2; via
// row 5 is active, row 6 is given by number.
struct FigViaRubber : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    MakeLevels(4);
    for (int k = 1; k <= 3; ++k) tables2_test::Put<int32_t>(Level(k), 12, k);
    TablesUp();
    TVT_Set_ActiveQNViaNo(Vias(), 5);
  }
  // The table head lies kDataPHBytes into the block, behind the page header. Level 0 leaves the
  // slot without a level.
  void Slot(int slot, int16_t level) {
    auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(Vias()) + kDataPHBytes);
    head->slots[slot].level = level;
  }
};

// The centre is the negated argument: (100, -50) gives (-100, 50). Width 1000 has the half 500, so
// the circle starts and ends at x = -100 + 500 = 400. Width 1001 still gives radius 500, as the
// half is cut to a whole unit. The rectangle 1000 x 400 spans y from 50 - 200 = -150 to 250; the
// square with height 0 takes its width for both.
TEST_F(FigViaRubber, ThePadOutlineByItsShapeCentredAtTheCursorLessTheOffset) {
  struct Case {
    const char* what;
    uint16_t shape;
    int32_t w, h;
    std::vector<S> steps;
  } cases[] = {
      {"round", 0, 1000, 0, {{401, 0, 400, 50}, {434, 500, -100, 50}, {402, 0, 400, 50}}},
      {"oblong: the circle of its width", 2, 1000, 400, {{401, 0, 400, 50}, {434, 500, -100, 50}, {402, 0, 400, 50}}},
      {"odd width", 6, 1001, 0, {{401, 0, 400, 50}, {434, 500, -100, 50}, {402, 0, 400, 50}}},
      {"square", 1, 1000, 0,
       {{401, 0, -600, -450}, {402, 0, 400, -450}, {402, 0, 400, 550}, {402, 0, -600, 550}, {402, 0, -600, -450}}},
      {"rectangle", 7, 1000, 400,
       {{401, 0, -600, -150}, {402, 0, 400, -150}, {402, 0, 400, 250}, {402, 0, -600, 250}, {402, 0, -600, -150}}},
  };
  Via(5)->apt[1] = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAperture(7, c.w, c.h, c.shape);
    EXPECT_EQ(Take(PdlMakeViaRubber(100, -50)), c.steps);
  }
  // Shape 8 gives no outline despite a good width, and width 0 gives none even for the round
  // shape. Both must answer null, not an empty list.
  for (auto [shape, w] : {std::pair<uint16_t, int32_t>{8, 1000}, {0, 0}}) {
    SetAperture(7, w, 0, shape);
    bool made = true;
    Take(PdlMakeViaRubber(0, 0), &made);
    EXPECT_FALSE(made) << "shape " << shape << ", width " << w;
  }
}

TEST_F(FigViaRubber, ThePadOfTheFirstSlotWithAnApertureUntilASlotWithoutLevel) {
  SetAperture(7, 1000, 0, 0);
  SetAperture(8, 600, 0, 0);
  const std::vector<S> pad600{{401, 0, 300, 0}, {434, 300, 0, 0}, {402, 0, 300, 0}};
  Via(5)->apt[2] = 8;  // level 2, slot 1
  EXPECT_EQ(Take(PdlMakeViaRubber(0, 0)), pad600) << "nothing on slot 0's level";
  Via(5)->apt[2] = 0;
  Via(5)->apt[3] = 8;
  EXPECT_EQ(Take(PdlMakeViaRubber(0, 0)), pad600) << "slot 2";
  Via(5)->apt[1] = 7;
  EXPECT_EQ(Take(PdlMakeViaRubber(0, 0)).at(1), (S{434, 500, 0, 0})) << "slot 0 first";

  bool made = true;
  Slot(0, 0);
  Take(PdlMakeViaRubber(0, 0), &made);
  EXPECT_FALSE(made) << "slot 0 without a level, though slot 1 has one";
  Slot(0, 1);
  Slot(1, 0);
  // Slot 0 keeps its level but loses its aperture, so the search moves on and must stop at slot 1,
  // although apt[3] still names aperture 8 for slot 2.
  Via(5)->apt[1] = 0;
  Take(PdlMakeViaRubber(0, 0), &made);
  EXPECT_FALSE(made) << "slot 1 without a level ends the search before slot 2";
  Slot(1, 2);
  Via(5)->apt[3] = 0;
  Take(PdlMakeViaRubber(0, 0), &made);
  EXPECT_FALSE(made) << "no aperture on the three slots";
}

TEST_F(FigViaRubber, AGivenViaNumberInPlaceOfTheActiveOne) {
  SetAperture(7, 1000, 0, 0);
  SetAperture(8, 600, 0, 1);
  Via(5)->apt[1] = 7;
  Via(6)->apt[1] = 8;
  // The step count tells the rows apart: five for row 6's square, three for row 5's circle. The
  // second call also shows that asking for row 6 left the active row as it was.
  EXPECT_EQ(Take(PdlMakeViaRubber2(0, 0, 6)).size(), 5u);
  EXPECT_EQ(Take(PdlMakeViaRubber(0, 0)).size(), 3u);
  bool made = true;
  Take(PdlMakeViaRubber2(0, 0, 9999), &made);
  EXPECT_FALSE(made) << "no such row";
}

}  // namespace
