// The rubber-band list's block layout, as builders and the painter share it.
#include "core/base/rubber/rubber_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RubberListTest, StepsFollowTheHeadPackedWithoutGaps) {
  // A step takes 22 bytes, which is no multiple of four, so three steps end at 86 only without
  // padding. A negative count is sized as an empty list.
  EXPECT_EQ(RubberListBytes(0), 20u);
  EXPECT_EQ(RubberListBytes(3), 20u + 3 * 22u);
  EXPECT_EQ(RubberListBytes(-1), 20u);

  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(2), "test"));
  ASSERT_NE(list, nullptr);
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = 2;
  RubberStep* steps = RubberListSteps(list);
  steps[0] = RubberStep{RUBBER_MOVE, 0, 0, 100, -200, 0};
  steps[1] = RubberStep{RUBBER_REL_WIDE_LINE, RUBBER_FLAG_NO_END_CIRCLE, 5000, 1, 2, 0};

  // Byte image: head, then step 2's kind at 20 + 22 and its flags right after.
  const auto* bytes = reinterpret_cast<const unsigned char*>(list);
  // The test sets only the colour and the count; the zeros between them come from the zero-filled
  // allocation.
  const unsigned char head[] = {0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes, head, sizeof head), 0);
  const unsigned char step0[] = {0x11, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0x38, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes + 20, step0, sizeof step0), 0);
  // Numbers lie low byte first: 5000 is 0x1388, stored as 88 13 00 00. This step starts at 20 + 22
  // = 42.
  const unsigned char step1[] = {0x94, 0x01, 1, 0, 0, 0, 0x88, 0x13, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes + 42, step1, sizeof step1), 0);
  EXPECT_EQ(RubberListFree(nullptr, list, "test"), 1);
  // Freeing a null list counts as success.
  EXPECT_EQ(RubberListFree(nullptr, nullptr, "test"), 1);
}

}  // namespace
