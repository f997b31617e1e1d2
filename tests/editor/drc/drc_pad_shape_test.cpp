// Pad shapes of the recorders: hole records, copper from the aperture row,
// drills larger than the copper by both or either axis, clearance pads.
#include "editor/drc/drc_pad_shape.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "core/tables/aperture_table.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

// Compares the shape the check derives from a pad with expected half sizes. Five aperture rows are
// overwritten with known sizes, the Pad helper builds a flash record that refers to them by
// number, and DrcPad_Shape turns record and rule bits into form, half sizes and pad class. The
// rule bits choose between treatments of the same pad, so several cases differ in nothing else.
struct PadShapes : tolva::test::DesignStore {
  std::optional<DrcRunScope> run;  // the check's run the recorders belong to
  void SetUp() override {
    DesignStore::SetUp();
    // Created here rather than with the fixture, because it needs the context after the base class
    // has set up.
    run.emplace(ctx);
    // The rows are changed in place, so all five must exist before Set writes to them.
    ASSERT_GE(TSZ_Get_LinTbl_UseNum(TSZ_Get_TszClass()), 5);
    Set(1, 1000, 1000, 0);  // round
    Set(2, 600, 600, 0);    // small round
    Set(3, 1000, 0, 1);     // square without a height
    Set(4, 1000, 600, 2);   // oblong
    Set(5, 1000, 1000, 9);  // a shape code the check does not know
  }
  static void Set(int32_t k, int32_t outX, int32_t outY, uint16_t shape) {
    TszTblRec* r = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), k);
    r->outX = outX, r->outY = outY, r->shape = shape;
  }
};

DrcFlashRec Pad(uint16_t padClass, int32_t aperture, int32_t holeX, int32_t holeY) {
  DrcFlashRec p{};
  p.kindWord = static_cast<uint16_t>(kDrcFlashVia | padClass);
  // A position away from the origin, so that a shape which loses it shows up.
  p.x = 7, p.y = 8;
  p.aperture = aperture;
  p.holeX = holeX, p.holeY = holeY;
  return p;
}

TEST_F(PadShapes, Steps) {
  struct Case {
    const char* what;
    DrcFlashRec pad;
    unsigned rules;
    // Sizes are halves: row 4 measures 1000 by 600 and gives 500 and 300. An 800 drill exceeds the
    // 600 copper of row 2 and gives a hole of 400, while a 700 drill exceeds row 4 in height alone
    // and replaces the copper only under the either-axis rule.
    std::array<int32_t, 4> want;  // form, half width, half height, class
  } const cases[] = {
      {"hole record", Pad(0x30, 0, 800, 800), 0, {kPadHole, 400, 400, 0x30}},
      {"hole record, first of a pad pair", Pad(0x30, 0, 800, 800), kDrcPadFirstOfPair, {kPadRound, 400, 400, 0x30}},
      {"oblong hole record", Pad(0x30, 0, 800, 400), kDrcPadFirstOfPair, {kPadOblong, 400, 200, 0x30}},
      {"round copper", Pad(0, 1, 0, 0), 0, {kPadRound, 500, 500, 0}},
      {"no aperture", Pad(0, 0, 0, 0), 0, {kPadRound, 0, 0, 0}},
      {"unknown shape code", Pad(0, 5, 0, 0), 0, {kPadRound, 0, 0, 0}},
      {"oblong copper", Pad(0, 4, 0, 0), 0, {kPadOblong, 500, 300, 0}},
      {"square without a height", Pad(0, 3, 0, 0), 0, {kPadRect, 500, 500, 0}},
      {"square, no default height", Pad(0, 3, 0, 0), kDrcPadNoSquareDefault, {kPadRect, 500, 0, 0}},
      {"drill over the copper", Pad(0, 2, 800, 800), kDrcPadFirstOfPair, {kPadHole, 400, 400, 0x30}},
      {"no copper, a drill", Pad(0, 0, 800, 800), 0, {kPadHole, 400, 400, 0x30}},
      {"drill over one axis", Pad(0, 4, 700, 700), 0, {kPadOblong, 500, 300, 0}},
      {"drill over one axis, either-axis test", Pad(0, 4, 700, 700), kDrcPadEitherAxis, {kPadHole, 350, 350, 0x30}},
      {"clearance pad", Pad(0x10, 1, 400, 400), 0, {kPadRound, 500, 500, 0x10}},
      {"clearance pad as its hole", Pad(0x10, 1, 400, 400), kDrcPadClearAsHole, {kPadHole, 200, 200, 0x30}},
      {"clearance pad, hole halves", Pad(0x10, 1, 400, 400), kDrcPadClearHalves, {kPadRound, 200, 200, 0x10}},
      {"clearance pad, oblong hole", Pad(0x10, 1, 400, 200), kDrcPadClearHalves, {kPadOblong, 200, 100, 0x10}},
      {"thermal pad", Pad(0x20, 1, 400, 400), kDrcPadClearAsHole, {kPadRound, 500, 500, 0x20}},
  };
  for (const Case& c : cases) {
    const DrcPadView v = DrcPad_Shape(c.pad, c.rules);
    EXPECT_EQ((std::array<int32_t, 4>{v.shape.shape, v.shape.u, v.shape.v, v.padClass}), c.want) << c.what;
    EXPECT_EQ(v.shape.x, 7) << c.what;
    EXPECT_EQ(v.shape.y, 8) << c.what;
  }
}

TEST_F(PadShapes, RingWidth) {
  // The ring is half of copper minus hole, on the narrower axis: (1000 - 400) / 2 = 300 here, and
  // (600 - 400) / 2 = 100 for the oblong row. The last case takes 1000 for the missing height, so
  // the 600 axis of the hole decides with 200.
  EXPECT_EQ(DrcPad_RingWidth(Pad(0x10, 1, 400, 400)), 300);
  EXPECT_EQ(DrcPad_RingWidth(Pad(0x10, 4, 400, 400)), 100);
  EXPECT_EQ(DrcPad_RingWidth(Pad(0x10, 3, 400, 600)), 200) << "no height: the width";
}

}  // namespace
