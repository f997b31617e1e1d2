// The net check's snapshot taken around the start: on random boards of
// chains, arcs, VIAs and pins, gathering in the area the searches reach gives
// exactly what a snapshot of the whole design gives (same entries, same
// order, same overflow), while the area snapshot leaves far data out.
#include "editor/nets/net_check_world.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/tables/level_table_internal.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

using Key = std::tuple<int, const void*, int32_t, int32_t, int32_t, int32_t, int16_t>;

struct NetCheckWorldTest : tolva::test::RouteCmdFixture {
  std::mt19937 rng{20261215};

  void SetUp() override {
    RouteCmdFixture::SetUp();
    int32_t n = 0;
    LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
    for (int32_t i = 0; i < n; ++i)
      if (rows[i].number == 1 || rows[i].number == 2) {
        rows[i].flags |= kLevFlagDrc;
        rows[i].levelCode = (rows[i].levelCode & ~0xFu) | 2;
      }
  }
  int32_t Rand(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }
  // A chain of straight steps (and now and then a half circle) from the point.
  void Chain(int32_t net, int16_t level, int32_t x, int32_t y, int steps) {
    Net(net);
    tolva::test::StringBuf b(2 * steps + 1);
    b.head()->level = level;
    b.head()->lineNo = Rand(1, 2);
    b.head()->physNet = -1;
    b.Add(kSigPointFirst, x, y);
    for (int k = 0; k < steps; ++k) {
      const int32_t d = Rand(5, 30) * 1000 * (Rand(0, 1) ? 1 : -1);
      if (k > 0 && Rand(0, 9) == 0) {
        b.Add(kSigPointArcCentre1, x + d / 2, y, std::abs(d / 2));
        x += d;
      } else if (Rand(0, 1)) {
        x += d;
        b.Add(kSigPointLine, x, y);
        continue;
      } else {
        y += d;
        b.Add(kSigPointLine, x, y);
        continue;
      }
      b.Add(kSigPointLine, x, y);
    }
    ASSERT_GT(DDM_RegistorSigLine(ctx, b.data(), net, "N", ""), 0);
    ends.push_back({level, b.pt(0)->x, b.pt(0)->y, b.pt(1)->x, b.pt(1)->y});
    if (Rand(0, 2) == 0) {
      SigVia v{};
      DDM_MakeFmtSigVia(ctx, 1, -1, 0, x, y, &v);
      ASSERT_TRUE(DDM_RegistorSigVia(ctx, &v, net, "N", "", nullptr));
      vias.push_back({x, y});
    }
  }
  // A random board: short chains over 4 x 4 mm and one long snake.
  void Board() {
    for (int i = 0; i < 120; ++i)
      Chain(5 + i % 4, static_cast<int16_t>(1 + i % 2), Rand(-200000, 200000), Rand(-200000, 200000), Rand(1, 4));
    Chain(9, 1, -200000, -200000, 60);
    for (int i = 0; i < 15; ++i) Pin({Rand(-200000, 200000), Rand(-200000, 200000)}, 5 + i % 4);
  }

  struct End {
    int16_t level;
    int32_t x1, y1, x2, y2;
  };
  std::vector<End> ends;              // the first segment of every chain
  std::vector<std::pair<int32_t, int32_t>> vias;

  static std::vector<Key> Keys(const NetCheckDesign& d, const NetCheckResult& r) {
    std::vector<Key> out;
    for (int32_t i : r.padIndex) {
      const NetCheckPad& p = d.world.pads[i];
      const void* rec = p.source == NetCheckPadSource::kPin ? static_cast<const void*>(p.record) : nullptr;
      out.emplace_back(int(p.source), rec, p.x, p.y, 0, 0, 0);
    }
    for (int32_t i : r.lineIndex) {
      const DRCLA& s = d.world.lines[i].seg;
      out.emplace_back(9, s.source, s.x1, s.y1, s.x2, s.y2, s.level);
    }
    if (r.overflow) out.emplace_back(-1, nullptr, 0, 0, 0, 0, 0);
    return out;
  }
  static NetCheckStart LineStart(const NetCheckDesign& d, const End& e) {
    NetCheckStart st{NetCheckStart::kLine, NetCheck_FindLine(d, nullptr, e.level, e.x1, e.y1, e.x2, e.y2)};
    if (st.index < 0) st.kind = NetCheckStart::kNone;
    return st;
  }
  static NetCheckStart ViaStart(const NetCheckDesign& d, int32_t x, int32_t y) {
    for (size_t i = 0; i < d.world.pads.size(); ++i)
      if (d.world.pads[i].source == NetCheckPadSource::kSigVia && d.world.pads[i].x == x && d.world.pads[i].y == y)
        return {NetCheckStart::kPad, static_cast<int32_t>(i)};
    return {};
  }
  // The whole-design result and the area result of one start; counts the
  // starts whose area snapshot was smaller.
  void Compare(const NetCheckBox& box, const std::function<NetCheckStart(const NetCheckDesign&)>& find,
               const std::string& what) {
    NetCheckDesign whole, near;
    NetCheck_BuildDesign(ctx, &whole);
    const NetCheckResult expected = NetCheck_Trace(whole.world, find(whole));
    const NetCheckResult got = NetCheck_Gather(ctx, &near, box, find);
    ASSERT_FALSE(expected.pads.empty() && expected.lines.empty()) << what;
    EXPECT_EQ(Keys(near, got), Keys(whole, expected)) << what;
    smaller += near.world.lines.size() < whole.world.lines.size() ? 1 : 0;
  }
  int smaller = 0;
};

TEST_F(NetCheckWorldTest, TheAreaSnapshotGathersWhatTheWholeDesignGives) {
  for (int board = 0; board < 3; ++board) {
    ends.clear(), vias.clear();
    Board();
    for (size_t i = 0; i < ends.size(); i += 7) {
      const End e = ends[i];
      Compare(NetCheck_PointReach(e.x1, e.y1, e.x2, e.y2),
              [&](const NetCheckDesign& d) { return LineStart(d, e); }, "chain " + std::to_string(i));
    }
    for (size_t i = 0; i < vias.size(); i += 5) {
      const int32_t x = vias[i].first, y = vias[i].second;
      Compare(NetCheck_PointReach(x, y, x, y), [&](const NetCheckDesign& d) { return ViaStart(d, x, y); },
              "via " + std::to_string(i));
    }
    // The long snake from its far end.
    const End snake = ends[120];
    Compare(NetCheck_PointReach(snake.x1, snake.y1, snake.x2, snake.y2),
            [&](const NetCheckDesign& d) { return LineStart(d, snake); }, "snake");
  }
  EXPECT_GT(smaller, 0) << "the area snapshots left nothing out";
}

}  // namespace
