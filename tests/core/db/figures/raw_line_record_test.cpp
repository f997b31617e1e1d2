/*
 * Builds the expected 60-byte image of a line record field by field and compares it, byte for
 * byte, with what drcLineDataSetRaw leaves in a pre-filled record.
 */
#include "core/db/figures/raw_line_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Offsets such as 6 and 10 are unaligned for 4-byte values, hence memcpy. Nothing checks that at +
// sizeof v stays within b.
template <typename T>
void Put(std::vector<unsigned char>& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

// Every byte of the record, over a record that held something before.
TEST(RawLineRecord, FillsEveryByteWithTheEndsAsGiven) {
  const struct {
    int32_t x1, y1, x2, y2, length;
  } cases[] = {
      {100, 0, 0, 0, 100},        // right to left stays so
      {0, 0, 300, 400, 500},
      {-5, 7, -5, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x1);
    QNFigRec rec;
    // With a nonzero fill, a byte the call leaves unwritten fails the comparison, even where the
    // image holds zero.
    std::memset(&rec, 0x5A, sizeof rec);
    EXPECT_EQ(drcLineDataSetRaw(&rec, 42, 3, c.x1, c.y1, c.x2, c.y2), &rec);
    std::vector<unsigned char> want(60, 0);
    Put<int16_t>(want, 4, 1297);
    Put<int32_t>(want, 6, 3);
    Put<int32_t>(want, 10, c.length);
    Put<int32_t>(want, 14, c.x2 - c.x1);
    Put<int32_t>(want, 18, c.y2 - c.y1);
    Put<int32_t>(want, 22, c.x1);
    Put<int32_t>(want, 26, c.y1);
    Put<int32_t>(want, 30, c.x2);
    Put<int32_t>(want, 34, c.y2);
    Put<int32_t>(want, 38, -1);
    Put<int32_t>(want, 42, 42);
    Put<uint32_t>(want, 48, MakeDAMPageNo(0, 0));
    EXPECT_EQ(std::memcmp(&rec, want.data(), 60), 0);
  }
}

}  // namespace
