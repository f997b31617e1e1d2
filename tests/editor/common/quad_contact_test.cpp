// The contact test of a segment against a quadrilateral.
#include "editor/common/quad_contact.h"

#include <gtest/gtest.h>

namespace {

// Runs one table of segments through PlnLineCross and compares its code: 1 when the start lies in
// the corners' bounding box, 2 when the end does, 3 when both ends are outside but an edge is
// crossed, 0 otherwise. The margin widens the box test but makes no contact by itself.
TEST(PlnLineCross, ContactCodesOnATableOfSegments) {
  // A 100 x 50 rectangle, and a diamond whose box is 0..100 x 0..100.
  const FmtXY rect[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  // Its sides cut off the box corners: (5, 5) is in the box but outside the diamond, whose lower
  // left side is x + y = 50.
  const FmtXY diamond[4] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
  struct Case {
    const char* what;
    const FmtXY* corners;
    int32_t seg[4];
    int32_t margin;
    int want;
  } cases[] = {
      {"start inside", rect, {50, 25, 300, 25}, 0, 1},
      {"end inside", rect, {300, 25, 50, 25}, 0, 2},
      {"start on the border counts as inside", rect, {100, 25, 300, 25}, 0, 1},
      {"horizontal segment right through", rect, {-50, 25, 150, 25}, 0, 3},
      {"vertical segment right through", rect, {50, -50, 50, 150}, 0, 3},
      {"diagonal right through", rect, {-10, -10, 110, 60}, 0, 3},
      {"far away", rect, {500, 500, 600, 600}, 0, 0},
      {"near but apart without a margin", rect, {-50, 60, 150, 60}, 0, 0},
      {"within the margin of the box, but crossing no edge", rect, {-50, 60, 150, 60}, 20, 0},
      {"in the diamond's box corner, outside the diamond: start in the box", diamond, {5, 5, -50, -50}, 0, 1},
      {"across the diamond's box corner only", diamond, {-10, 20, 20, -10}, 0, 0},
      {"across a diamond edge", diamond, {-10, 50, 200, 50}, 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(PlnLineCross(c.corners, c.seg, c.margin, c.margin), c.want) << c.what;
}

}  // namespace
