// Dialog units to pixels: rounding as the templates were laid out with, and
// edges mapped one by one so neighbouring controls stay flush.
#include "dialogs/dialog_template.h"

#include <gtest/gtest.h>

namespace {

using zev::DlgMulDiv;
using zev::DlgToPixels;
using zev::PixelRect;

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, want;
  } cases[] = {
      {187, 7, 4, 327},   // 327.25
      {93, 15, 8, 174},   // 174.375
      {3, 2, 4, 2},       // 1.5
      {1, 1, 4, 0},       // 0.25
      {-3, 2, 4, -2},     // -1.5
      {3, -2, 4, -2},
      {3, 2, -4, -2},
      {-3, 2, -4, 2},
      {5, 7, 0, 0},       // no divisor
      {2000000000, 3, 4, 1500000000},  // the product exceeds 32 bits
  };
  for (const Case& c : cases) EXPECT_EQ(DlgMulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnits, EdgesAreMappedOneByOne) {
  const zev::DlgBaseUnits base{7, 15};
  EXPECT_EQ(DlgToPixels(base, 68, 40, 50, 14), (PixelRect{119, 75, 207, 101}));
  // Two controls side by side in dialog units touch in pixels too.
  EXPECT_EQ(DlgToPixels(base, 1, 1, 3, 3).right, DlgToPixels(base, 4, 1, 3, 3).left);
  EXPECT_EQ(DlgToPixels(base, 1, 1, 3, 3).bottom, DlgToPixels(base, 1, 4, 3, 3).top);
}

}  // namespace
