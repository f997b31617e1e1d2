/*
 * Checks how records that begin with their own length are stepped through, one step at a time and
 * in a walk bounded by a count and a page end. The buffers hold just the four leading bytes of
 * each record, which is all the stepping needs.
 */
#include "core/base/records/next_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Writes a signed length and then the kind; memcpy keeps this valid at any offset.
void Put(std::vector<uint8_t>& buf, size_t at, int16_t len, uint16_t kind) {
  std::memcpy(&buf[at], &len, 2);
  std::memcpy(&buf[at + 2], &kind, 2);
}

TEST(NextData, StepsByTheStoredLengthAndStopsBelowFour) {
  std::vector<uint8_t> buf(64);
  Put(buf, 0, 40, 1);
  EXPECT_EQ(DDM_NextData(nullptr, buf.data()), buf.data() + 40);
  for (int16_t bad : {3, 0, -8}) {
    Put(buf, 0, bad, 1);
    EXPECT_EQ(DDM_NextData(nullptr, buf.data()), nullptr) << bad;
  }
  EXPECT_EQ(DDM_NextData(nullptr, nullptr), nullptr);
}

TEST(NextData, WalkStopsAtCountMarkerShortLengthOrPageEnd) {
  std::vector<uint8_t> buf(40);
  Put(buf, 0, 8, 1);
  Put(buf, 8, 8, 2);
  Put(buf, 16, 4, 0xFFFF);
  struct Case {
    const char* name;
    int32_t count;
    size_t size;
    // Records start at 0, 8 and 16. With 12 bytes the second would end at 16, past the page, so
    // one is returned.
    int expect;
  } cases[] = {{"count first", 1, 40, 1}, {"marker first", 9, 40, 2}, {"page end", 9, 12, 1}, {"no count", 0, 40, 0}};
  for (const Case& c : cases) {
    DdmRecordWalk walk(buf.data(), buf.data() + c.size, c.count);
    int n = 0;
    while (walk.Next()) ++n;
    EXPECT_EQ(n, c.expect) << c.name;
  }
  Put(buf, 8, 2, 2);  // a length that would not move
  DdmRecordWalk walk(buf.data(), buf.data() + 40, 9);
  EXPECT_NE(walk.Next(), nullptr);
  EXPECT_EQ(walk.Next(), nullptr);
  Put(buf, 8, 100, 2);  // past the page
  DdmRecordWalk past(buf.data(), buf.data() + 40, 9);
  past.Next();
  EXPECT_EQ(past.Next(), nullptr);
}

}  // namespace
