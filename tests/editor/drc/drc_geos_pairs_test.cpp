// The wiring-layer pass against GEOS on level 1 of the seeded tenth board:
// the pairs of pads, VIAs and lines of different logical nets that the pass
// records as closer than the clearance are the pairs whose copper GEOS finds
// closer, on one thread and on several. Pairs within one unit of the
// clearance, or touching, are left out on both sides: a gap is reported in
// whole units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "core/tables/level_table.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pad_shape.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_threads.h"
#include "tests/editor/drc/drc_board_lines.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/geos_oracle.h"

namespace {

using tolva::test::Geos;

// Copper as a core and a radius: a pad's centre, an oblong's axis or a line's
// centre line grown by the radius, or a rectangle as it is.
struct Copper {
  Geos::Geom core;
  double radius = 0;
  int32_t logicalNet = -1;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // the copper's box
};

struct GeosPairs : drc_test::ConvBoard {
  drc_test::BoardLayer b;
  Geos geos;

  void SetUp() override {
    b = drc_test::DrcBoardLayer_Read(seeded_board::kTenth, 128u * 1048576u, 1);
    ConvBoard::SetUp();
  }
  void TearDown() override {
    DrcThreads_Set(0);
    DrcThreads_SetSplit({});
    ConvBoard::TearDown();
  }

  Geos::Geom Segment(double x1, double y1, double x2, double y2) const {
    return geos.LineString({{x1, y1}, {x2, y2}});
  }
  Geos::Geom Box(double x1, double y1, double x2, double y2) const {
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(geos.ctx(), 5, 2);
    const double xs[] = {x1, x2, x2, x1, x1}, ys[] = {y1, y1, y2, y2, y1};
    for (unsigned i = 0; i < 5; ++i) {
      GEOSCoordSeq_setX_r(geos.ctx(), s, i, xs[i]);
      GEOSCoordSeq_setY_r(geos.ctx(), s, i, ys[i]);
    }
    return geos.Wrap(GEOSGeom_createPolygon_r(geos.ctx(), GEOSGeom_createLinearRing_r(geos.ctx(), s), nullptr, 0));
  }

  Copper PadCopper(const DrcFlashRec& pad) const {
    const DrcPadShape s = DrcPad_Shape(pad, kDrcPadFirstOfPair).shape;
    Copper c;
    c.logicalNet = pad.logicalNet;
    const double x = s.x, y = s.y, u = s.u, v = s.v;
    switch (s.shape) {
      case kPadRect: c.core = Box(x - u, y - v, x + u, y + v); break;
      case kPadOblong: {
        const double r = std::min(u, v);
        c.core = u >= v ? Segment(x - (u - r), y, x + (u - r), y) : Segment(x, y - (v - r), x, y + (v - r));
        c.radius = r;
        break;
      }
      default: c.core = geos.Point(x, y), c.radius = u; break;
    }
    const bool twoSizes = s.shape == kPadRect || s.shape == kPadOblong;
    const double hx = u, hy = twoSizes ? v : u;
    c.minX = x - hx, c.maxX = x + hx, c.minY = y - hy, c.maxY = y + hy;
    return c;
  }
  Copper LineCopper(const DRCLA& d) const {
    Copper c;
    c.core = Segment(d.x1, d.y1, d.x2, d.y2);
    c.radius = d.width / 2.0;
    c.logicalNet = d.logicalNet;
    c.minX = std::min(d.x1, d.x2) - c.radius, c.maxX = std::max(d.x1, d.x2) + c.radius;
    c.minY = std::min(d.y1, d.y2) - c.radius, c.maxY = std::max(d.y1, d.y2) + c.radius;
    return c;
  }

  // The pass's shapes from the board, pins numbered as their own nets.
  void Load() {
    DrcShapeTables& t = DrcRun_State().shapes;
    DrcNet_Reset();
    DrcErr_LevelList().recs.clear();
    t.pinPads.rows = b.pins;
    t.pinPads.count = int32_t(b.pins.size());
    for (int32_t i = 0; i < t.pinPads.count; ++i) t.pinPads[i].net = DrcNet_AddPin(int16_t(i), t.pinPads[i].logicalNet);
    t.viaPads.rows = b.vias;
    t.viaPads.count = int32_t(b.vias.size());
    t.lineItems.rows = b.lines;
    t.lineItems.count = int32_t(b.lines.size());
    t.figureLineCount = 0;
    t.largestVia = drc_test::DrcBoardPads_Apertures();
    t.largestPad = 150000;
    t.maxLineWidth = 0;
    for (const DRCLA& d : b.lines) t.maxLineWidth = std::max(t.maxLineWidth, d.width);
  }
};

using Pair = std::pair<const void*, const void*>;
Pair Ordered(const void* a, const void* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

TEST_F(GeosPairs, ThePassRecordsThePairsOfDifferentNetsThatGeosFindsCloserThanTheClearance) {
  for (const DRCLA& d : b.lines) {
    ASSERT_NE(d.kind, kDrclaArc) << "the oracle measures straight lines";
    ASSERT_EQ(d.aperture % 2, 0) << "the oracle measures round ends";
  }
  // 0.2 mm as the issue asks, and a wider clearance that the seeded board's
  // spacing does not keep, so that there are pairs to compare.
  for (const int32_t clearance : {20000, 60000}) {
    SCOPED_TRACE(clearance);
    for (const auto& c : {std::pair{18, 18}, {18, 17}, {17, 17}, {17, 144}, {32, 32}, {32, 18}, {32, 17}})
      board.SetClearance(1, c.first, c.second, clearance);
    Load();
    DrcShapeTables& t = DrcRun_State().shapes;

    // GEOS: every pair of copper items of different logical nets.
    struct Item {
      const void* rec;
      Copper c;
    };
    std::vector<Item> items;
    for (int32_t i = 0; i < t.pinPads.count; ++i) items.push_back({&t.pinPads[i], PadCopper(t.pinPads[i])});
    for (int32_t i = 0; i < t.viaPads.count; ++i) items.push_back({&t.viaPads[i], PadCopper(t.viaPads[i])});
    for (int32_t i = 0; i < t.lineItems.count; ++i) items.push_back({&t.lineItems[i], LineCopper(t.lineItems[i])});
    constexpr double kSlack = 1;  // units either side of the clearance, and of touching
    std::set<Pair> oracle, borderline;
    for (size_t i = 0; i < items.size(); ++i) {
      for (size_t j = i + 1; j < items.size(); ++j) {
        const Copper& a = items[i].c;
        const Copper& c = items[j].c;
        if (a.logicalNet == c.logicalNet) continue;
        if (a.minX - clearance > c.maxX || c.minX - clearance > a.maxX || a.minY - clearance > c.maxY ||
            c.minY - clearance > a.maxY)
          continue;
        double d = 0;
        ASSERT_EQ(GEOSDistance_r(geos.ctx(), a.core.get(), c.core.get(), &d), 1);
        const double gap = d - a.radius - c.radius;
        const Pair key = Ordered(items[i].rec, items[j].rec);
        if (std::abs(gap - clearance) <= kSlack || gap <= kSlack)
          borderline.insert(key);
        else if (gap < clearance)
          oracle.insert(key);
      }
    }

    for (const int threads : {1, 4}) {
      SCOPED_TRACE(threads);
      DrcThreads_Set(threads);
      DrcThreads_SetSplit(threads > 1 ? DrcThreadsSplit{1, 64} : DrcThreadsSplit{});
      Load();
      const int16_t v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
      ASSERT_EQ(DrcPass_Wiring(RunState(), nullptr, 0, 1, v, nullptr), 1);
      std::set<Pair> found;
      for (const DrcErrRec& r : DrcErr_LevelList().recs) {
        const DrcPairRec& p = r.pair;
        if (p.errorClass != kDrcContact || p.logicalNetA == p.logicalNetB) continue;
        const Pair key = Ordered(p.prim_a, p.prim_b);
        if (!borderline.count(key)) found.insert(key);
      }
      std::vector<Pair> missed, extra;
      std::set_difference(oracle.begin(), oracle.end(), found.begin(), found.end(), std::back_inserter(missed));
      std::set_difference(found.begin(), found.end(), oracle.begin(), oracle.end(), std::back_inserter(extra));
      EXPECT_TRUE(missed.empty()) << missed.size() << " of " << oracle.size() << " pairs GEOS finds are not recorded";
      EXPECT_TRUE(extra.empty()) << extra.size() << " recorded pairs GEOS does not find closer";
      if (clearance > 20000) {
        EXPECT_GT(oracle.size(), 20u) << "the wider clearance gives pairs to compare";
      }
    }
  }
}

}  // namespace
