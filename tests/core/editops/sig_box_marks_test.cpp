// Marking the points of a string whose segments meet a box.
#include "core/editops/sig_box_marks.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"

namespace {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine, Fil = kSigPointFillet;
constexpr uint16_t kBits = 0x8000;

struct BoxMarks : select_test::SelectDesign {
  // A string (0,0)-(1000,0)-(1000,1000)-(2000,1000); the corner at
  // (1000, 0) is a fillet of radius 400 when filleted.
  SigStringData* String(bool filleted) {
    AddString(5, 1, 1, {{F, 0, 0}, {filleted ? Fil : L, 1000, 0, 400}, {L, 1000, 1000}, {L, 2000, 1000}});
    return StringOf(5, strings++);
  }
  std::vector<bool> Marks(SigStringData* s) {
    std::vector<bool> out;
    for (int32_t i = 0; i < s->used; ++i) out.push_back(SigStringPoint(s, i)->marks & kBits);
    return out;
  }
  int32_t strings = 0;
};

TEST_F(BoxMarks, SegmentsMeetingTheGrownBoxAreMarkedAndTheOthersCleared) {
  SigStringData* s = String(false);
  for (int32_t i = 0; i < 4; ++i) SigStringPoint(s, i)->marks |= kBits;
  // A box around (1500, 1000) meets only the last segment.
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 1400, 900, 1600, 1100, 0, 0, kBits), 1);
  EXPECT_EQ(Marks(s), (std::vector<bool>{false, false, true, true}));
  // All outside: nothing marked, every point but the last cleared.
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 5000, 5000, 6000, 6000, 10, 10, kBits), 0);
  EXPECT_EQ(Marks(s), (std::vector<bool>{false, false, false, true}));
  // A box that the first segment crosses.
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 400, -50, 600, 60, 60, 60, kBits), 1);
  EXPECT_EQ(Marks(s), (std::vector<bool>{true, false, false, true}));
}

TEST_F(BoxMarks, AFilletSegmentStartsAtItsFarTangentPoint) {
  SigStringData* s = String(true);
  // The first leg is drawn up to the first tangent point (600, 0).
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 550, -50, 580, 50, 0, 0, kBits), 1);
  EXPECT_EQ(Marks(s)[0], true);
  EXPECT_EQ(Marks(s)[1], false);
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 650, -50, 700, 50, 0, 0, kBits), 0);
  // On the second leg above the tangent point (1000, 400): the fillet's
  // segment.
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 950, 500, 1050, 600, 0, 0, kBits), 1);
  EXPECT_EQ(Marks(s)[1], true);
  // Between the corner and the tangent point: no segment drawn there.
  EXPECT_EQ(DDM_SigString_BoxMarkPoints(ctx, s, 950, 100, 1050, 200, 0, 0, kBits), 0);
}

}  // namespace
