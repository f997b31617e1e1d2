#include "core/nets/sig_point_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

struct SigPointIndexTest : tolva::test::NetDesign {
  // A string of the net whose points carry the keys; the stored record.
  SigStringData* String(int32_t net, const std::vector<int32_t>& keys) {
    StringBuf s(int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
      s.Add(i == 0 ? kSigPointFirst : kSigPointLine, int32_t(i) * 1000, net * 1000);
      s.pt(int32_t(i))->elementNo = keys[i];
    }
    s.head()->level = 1;
    DAMPageNo no{};
    const int32_t slot = DDM_RegistorSigLine2(ctx, s.data(), net, "N", "", &no);
    EXPECT_GE(slot, 0);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), slot));
  }
};

// The literal search and the index answer alike: point 0 is a point, an
// absent key and key 0 give -1, deleted strings are passed over unless held
// by another designer, and the first string holding a key wins.
TEST_F(SigPointIndexTest, KeysGiveTheirPointInTheFirstLiveString) {
  String(1, {11, 12, 13});
  String(2, {0, 22});
  SigStringData* gone = String(2, {31, 32});
  gone->status |= kSigStsDeleted;
  SigStringData* held = String(3, {41, 42});
  held->status |= kSigStsDeleted | kSigStsHeld;
  String(3, {51, 13, 53});  // 13 again, later in the walk

  const SigPointKeyIndex index(ctx);
  const struct {
    int32_t key, point;
  } cases[] = {{11, 0}, {13, 2}, {22, 1}, {0, -1}, {99, -1}, {31, -1}, {32, -1}, {42, 1}, {53, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(SigStringPointIndex(ctx, c.key), c.point);
    EXPECT_EQ(index.PointIndex(c.key), c.point);
    EXPECT_EQ(index.Find(c.key) != nullptr, c.point >= 0);
  }
  ASSERT_NE(index.String(13), nullptr);
  EXPECT_EQ(SigStringPoint(index.String(13), 0)->elementNo, 11) << "the first string's";
  EXPECT_EQ(index.String(99), nullptr);
}

// On a design of many strings in many pages, the index finds every key where
// the search does, and the string it gives holds the key at that point.
TEST_F(SigPointIndexTest, TheIndexAgreesWithTheSearchOnARandomDesign) {
  std::mt19937 rng(5);
  int32_t next = 1;
  for (int i = 0; i < 300; ++i) {
    std::vector<int32_t> keys(size_t(2 + rng() % 5));
    for (int32_t& k : keys) k = rng() % 10 == 0 ? int32_t(rng() % 50) : next++;  // a few repeats and zeros
    SigStringData* s = String(int32_t(1 + rng() % 20), keys);
    if (rng() % 8 == 0) s->status |= kSigStsDeleted;
  }
  const SigPointKeyIndex index(ctx);
  for (int32_t key = 0; key <= next + 5; ++key) {
    SCOPED_TRACE(key);
    const int32_t point = SigStringPointIndex(ctx, key);
    ASSERT_EQ(index.PointIndex(key), point);
    if (point < 0) continue;
    const SigStringData* s = index.String(key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SigStringPoint(s, point)->elementNo, key);
    EXPECT_FALSE(s->status & kSigStsDeleted);
  }
}

}  // namespace
