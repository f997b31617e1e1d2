/*
 * Pins the conversion between Shift-JIS bytes and 16-bit character codes, and the check of which
 * codes a mode accepts. The conversions work on the caller's buffers alone, while the check needs
 * a loaded font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "platform/sjis.h"
#include "tests/core/base/font/font_fixture.h"

namespace {

// A double-byte character becomes one code with its lead byte on top, so six bytes give four
// codes.
TEST(FontCodes, BytesToCodesAndBack) {
  std::string sjis = plat::ToSjis("Aア表ｱ");  // 表 has the trail byte 0x5C
  uint16_t codes[16];
  int n = Char2Short(codes, sjis.data(), static_cast<int>(sjis.size()));
  ASSERT_EQ(n, 4);
  EXPECT_EQ(codes[0], 'A');
  EXPECT_EQ(codes[1], 0x8341);
  EXPECT_EQ(codes[2], 0x955C);
  EXPECT_EQ(codes[3], 0xB1);  // half-width kana: one byte
  // Two bytes for each code plus the terminator is the largest possible result.
  char back[2 * 16 + 1];
  EXPECT_EQ(Short2Char(back, codes, n), static_cast<int>(sjis.size()));
  EXPECT_EQ(std::string(back), sjis);
}

TEST(FontCodes, ByteCountBoundsTheWalk) {
  const char bytes[] = "\x83\x41\x83";  // the last lead byte's trail lies beyond the count
  uint16_t codes[4];
  ASSERT_EQ(Char2Short(codes, bytes, 3), 2);
  EXPECT_EQ(codes[1], 0x83);
}

TEST(FontCodes, ZeroCodeEndsTheString) {
  const uint16_t codes[] = {'a', 0, 'b'};
  char out[8];
  EXPECT_EQ(Short2Char(out, codes, 3), 1);
  EXPECT_STREQ(out, "a");
}

// Mode 0 takes even a code the font lacks, mode 1 stops at 127, mode 2 takes only codes in the
// font, and other modes take none.
TEST(FontCodes, CharLimitCheckByMode) {
  font_test::WriteFont("A 5 0\nア 5 0\n");
  ASSERT_EQ(FNT_Initialize(), 1);
  struct Case {
    int code, mode, accepted;
  } cases[] = {
      {'A', 0, 1}, {0x8342, 0, 1}, {'z', 1, 1},      {127, 1, 1},  {128, 1, 0}, {0x8341, 1, 0},
      {'A', 2, 1}, {0x8341, 2, 1}, {'B', 2, 0},      {0x8342, 2, 0}, {'A', 3, 0}, {'A', -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FNT_CharLimitCheck(c.code, c.mode), c.accepted) << c.code << " " << c.mode;
}

}  // namespace
