// The net check's gathering over small hand-made worlds: which pairs join,
// the option bits, the levels, the lists' limits and the total length.
#include "editor/nets/net_check_trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int16_t kLevels = 4;

DRCLA Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 20000, int16_t level = 1, int32_t net = -1) {
  DRCLA s{};
  s.kind = kDrclaLine;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  s.dx = x2 - x1, s.dy = y2 - y1;
  s.length = static_cast<int32_t>(std::lround(std::hypot(double(s.dx), double(s.dy))));
  s.level = level;
  s.lineTable = 1;
  s.net = net;
  s.logicalNet = -1;
  s.pin = -1;
  s.width = width;
  return s;
}

// A distinct record address per candidate, for the lists to name.
QNFigRec g_recs[64];

struct World {
  NetCheckWorld w;
  World() { w.padLevel.assign(kLevels + 1, 1), w.padLevel[0] = 0; }

  int32_t Line(const DRCLA& s, bool signal = true, uint32_t layerCode = 2) {
    w.lines.push_back({s, static_cast<int16_t>(s.kind), &w.lines, signal, layerCode});
    return static_cast<int32_t>(w.lines.size()) - 1;
  }
  // A round pad of the half width on every level (0: no aperture).
  int32_t Pad(NetCheckPadSource src, int32_t x, int32_t y, int32_t halfW = 30000, int32_t aperture = 5,
              uint16_t shape = 0) {
    NetCheckPad p{src, &g_recs[w.pads.size() % 64], src == NetCheckPadSource::kPin ? kPinPage : nullptr, x, y, {}};
    auto set = std::make_shared<std::vector<NetCheckAperture>>(kLevels + 1);
    for (int l = 1; l <= kLevels; ++l) (*set)[l] = {aperture, shape, halfW, 0};
    p.byLevel = set;
    w.pads.push_back(p);
    return static_cast<int32_t>(w.pads.size()) - 1;
  }
  // Takes pad i's aperture off the level.
  void NoAperture(int32_t i, int level) {
    auto set = std::make_shared<std::vector<NetCheckAperture>>(*w.pads[i].byLevel);
    (*set)[level] = {};
    w.pads[i].byLevel = set;
  }
  NetCheckResult FromLine(int32_t i) const { return NetCheck_Trace(w, {NetCheckStart::kLine, i}); }
  NetCheckResult FromPad(int32_t i) const { return NetCheck_Trace(w, {NetCheckStart::kPad, i}); }
  static inline const DataPH* kPinPage = reinterpret_cast<const DataPH*>(&g_recs[63]);
};

bool HasLine(const NetCheckResult& r, int32_t i) {
  return std::find(r.lineIndex.begin(), r.lineIndex.end(), i) != r.lineIndex.end();
}
bool HasPad(const NetCheckResult& r, int32_t i) {
  return std::find(r.padIndex.begin(), r.padIndex.end(), i) != r.padIndex.end();
}

TEST(NetCheckTrace, PinReachedByLineAndViaStandsOnce) {
  World t;
  const int32_t line = t.Line(Seg(0, 0, 100000, 0));
  const int32_t via = t.Pad(NetCheckPadSource::kSigVia, 0, 0);
  const int32_t pin = t.Pad(NetCheckPadSource::kPin, 100000, 0);
  const int32_t far = t.Pad(NetCheckPadSource::kFigVia, 130000, 0);  // overlaps the pin only
  const NetCheckResult r = t.FromLine(line);
  ASSERT_FALSE(r.overflow);
  EXPECT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(std::count(r.padIndex.begin(), r.padIndex.end(), pin), 1);
  EXPECT_TRUE(HasPad(r, via));
  EXPECT_TRUE(HasPad(r, far));
  // The list entries: the pin carries its page, the signal VIA its flag.
  for (size_t i = 0; i < r.pads.size(); ++i) {
    const NetCheckPad& p = t.w.pads[r.padIndex[i]];
    EXPECT_EQ(r.pads[i].kind, kNetCheckPadKind);
    EXPECT_EQ(r.pads[i].pinPage != nullptr, p.source == NetCheckPadSource::kPin);
    EXPECT_EQ(r.pads[i].signal, p.source == NetCheckPadSource::kSigVia ? 1 : 0);
  }
}

TEST(NetCheckTrace, EqualPadsAtOneSpotJoinOnlyWithoutOptionBit) {
  for (const uint16_t opt : {uint16_t(0), kNetCheckOptSamePadNoJoin}) {
    World t;
    t.w.options = opt;
    const int32_t a = t.Pad(NetCheckPadSource::kFigVia, 5000, 5000);
    const int32_t b = t.Pad(NetCheckPadSource::kSigVia, 5000, 5000);
    EXPECT_EQ(NetCheck_PadPad(t.w, t.w.pads[a], t.w.pads[b], 1, kTolViaVia), opt ? kDrcOverlap : kDrcMisconnect);
    EXPECT_EQ(HasPad(t.FromPad(a), b), opt == 0) << opt;
  }
  // Another aperture number at the same spot is left to the contact test.
  World t;
  t.w.options = kNetCheckOptSamePadNoJoin;
  const int32_t a = t.Pad(NetCheckPadSource::kFigVia, 0, 0, 30000, 5);
  const int32_t b = t.Pad(NetCheckPadSource::kFigVia, 0, 0, 30000, 6);
  EXPECT_TRUE(HasPad(t.FromPad(a), b));
}

TEST(NetCheckTrace, LineLineClassesThreeToSevenJoin) {
  struct Case {
    const char* what;
    DRCLA other;
    bool joins;
  };
  const DRCLA start = Seg(0, 0, 200000, 0, 10000, 1, 7);
  const Case cases[] = {
      {"crossing", Seg(100000, -50000, 100000, 50000, 10000, 1, 8), true},
      {"end on the body", Seg(100000, 0, 100000, 80000, 10000, 1, 8), true},
      {"shared end", Seg(200000, 0, 300000, 50000, 10000, 1, 8), true},
      {"identical", Seg(0, 0, 200000, 0, 10000, 1, 8), true},
      {"apart", Seg(0, 40000, 200000, 40000, 10000, 1, 8), false},
      {"closer than the clearance", Seg(0, 10050, 200000, 10050, 10000, 1, 8), false},
      {"crossing, same net", Seg(100000, -50000, 100000, 50000, 10000, 1, 7), false},
      {"shared end, same net", Seg(200000, 0, 300000, 50000, 10000, 1, 7), true},
      {"crossing on another level", Seg(100000, -50000, 100000, 50000, 10000, 2, 8), false},
  };
  for (const Case& c : cases) {
    World t;
    const int32_t a = t.Line(start);
    const int32_t b = t.Line(c.other);
    EXPECT_EQ(HasLine(t.FromLine(a), b), c.joins) << c.what;
  }
  // A segment of another via-layer data code on the same level does not join.
  World t;
  const int32_t a = t.Line(start, true, 2);
  const int32_t b = t.Line(Seg(100000, -50000, 100000, 50000), false, 15);
  EXPECT_FALSE(HasLine(t.FromLine(a), b));
}

TEST(NetCheckTrace, PadOnLineBodyJoinsOnlyWithoutOptionBit) {
  for (const uint16_t opt : {uint16_t(0), kNetCheckOptPadLineCrossNoJoin}) {
    World t;
    t.w.options = opt;
    const int32_t line = t.Line(Seg(0, 0, 400000, 0));
    const int32_t pad = t.Pad(NetCheckPadSource::kFigVia, 200000, 0);
    EXPECT_EQ(NetCheck_PadLine(t.w, t.w.pads[pad], t.w.lines[line], kTolViaLine),
              opt ? kDrcCrossing : kDrcMisconnect);
    EXPECT_EQ(HasPad(t.FromLine(line), pad), opt == 0);
    EXPECT_EQ(HasLine(t.FromPad(pad), line), opt == 0);
  }
  // A pad on a line's end joins whatever the bit.
  World t;
  t.w.options = kNetCheckOptPadLineCrossNoJoin;
  const int32_t line = t.Line(Seg(0, 0, 400000, 0));
  EXPECT_TRUE(HasPad(t.FromLine(line), t.Pad(NetCheckPadSource::kPin, 400000, 0)));
}

TEST(NetCheckTrace, PadsWithoutSizeJoinNothing) {
  struct Case {
    const char* what;
    int32_t aperture;
    uint16_t shape;
    int32_t halfW;
  };
  for (const Case& c : {Case{"no aperture", 0, 0, 30000}, Case{"point aperture", 5, 8, 30000},
                        Case{"no width", 5, 0, 0}}) {
    World t;
    const int32_t line = t.Line(Seg(0, 0, 100000, 0));
    const int32_t pad = t.Pad(NetCheckPadSource::kFigVia, 100000, 0, c.halfW, c.aperture, c.shape);
    const int32_t other = t.Pad(NetCheckPadSource::kFigVia, 100000, 0);
    const NetCheckResult r = t.FromPad(pad);
    EXPECT_EQ(r.pads.size(), 1u) << c.what;
    EXPECT_TRUE(r.lines.empty()) << c.what;
    EXPECT_FALSE(HasPad(t.FromLine(line), pad)) << c.what;
    EXPECT_FALSE(HasPad(t.FromPad(other), pad)) << c.what;
  }
}

TEST(NetCheckTrace, PadsAreReachedOnlyWithTheirCentreInTheSearchArea) {
  World t;  // the pad's copper overlaps the line's end, its centre lies 25,000 beyond it
  const int32_t line = t.Line(Seg(0, 0, 100000, 0));
  const int32_t pad = t.Pad(NetCheckPadSource::kFigVia, 125000, 0);
  EXPECT_FALSE(HasPad(t.FromLine(line), pad));
  EXPECT_FALSE(HasLine(t.FromPad(pad), line));
  // Pads join other pads whose centre is within 100,000 in x and in y, even
  // where larger copper overlaps farther out.
  const int32_t big = t.Pad(NetCheckPadSource::kFigVia, 300000, 0, 60000);
  const int32_t apart = t.Pad(NetCheckPadSource::kFigVia, 410000, 0, 60000);
  EXPECT_FALSE(HasPad(t.FromPad(big), apart));
  t.w.pads[apart].x = 399000;
  EXPECT_TRUE(HasPad(t.FromPad(big), apart));
}

TEST(NetCheckTrace, PadsJoinOnlyOnCheckedLevels) {
  World t;
  t.w.padLevel.assign(kLevels + 1, 0);
  const int32_t a = t.Pad(NetCheckPadSource::kFigVia, 0, 0);
  const int32_t b = t.Pad(NetCheckPadSource::kFigVia, 40000, 0);
  const int32_t line = t.Line(Seg(-100000, 0, 0, 0));
  EXPECT_FALSE(HasPad(t.FromPad(a), b));
  EXPECT_FALSE(HasLine(t.FromPad(a), line));  // a pad reaches lines only on such levels
  t.w.padLevel[3] = 1;
  EXPECT_TRUE(HasPad(t.FromPad(a), b));
  // Only a level where both pads have an aperture counts.
  for (int l = 1; l <= kLevels; ++l)
    if (l != 3) t.NoAperture(b, l);
  t.NoAperture(a, 3);
  EXPECT_FALSE(HasPad(t.FromPad(a), b));
}

TEST(NetCheckTrace, GathersChainsPassAfterPassInListOrder) {
  World t;
  // A chain line - VIA - line - pin, listed out of walk order.
  const int32_t l2 = t.Line(Seg(300000, 0, 600000, 0));
  const int32_t l1 = t.Line(Seg(0, 0, 300000, 0));
  const int32_t via = t.Pad(NetCheckPadSource::kSigVia, 300000, 0);
  const int32_t pin = t.Pad(NetCheckPadSource::kPin, 600000, 0);
  t.Line(Seg(0, 500000, 300000, 500000));  // unconnected
  const NetCheckResult r = t.FromLine(l1);
  EXPECT_EQ(r.lineIndex, (std::vector<int32_t>{l1, l2}));
  EXPECT_EQ(r.padIndex, (std::vector<int32_t>{via, pin}));
  const NetCheckSpan s = NetCheck_LengthAndBox(t.w, r);
  EXPECT_EQ(s.length, 600000);
  EXPECT_EQ(s.minX, 0);
  EXPECT_EQ(s.maxX, 600000);
  EXPECT_EQ(s.minY, 0);
  EXPECT_EQ(s.maxY, 0);
}

TEST(NetCheckTrace, LengthTakesArcsAlongTheirCurve) {
  World t;
  DRCLA arc = Seg(100000, 0, 0, 100000);
  arc.kind = kDrclaArc;
  arc.flags = kDrclaFlagArc;
  arc.dx = 0, arc.dy = 0, arc.length = 100000;  // a quarter turn about the origin
  const int32_t a = t.Line(arc);
  const NetCheckResult r = t.FromLine(a);
  EXPECT_EQ(NetCheck_LengthAndBox(t.w, r).length, 157079);
  EXPECT_EQ(NetCheck_LengthAndBox(t.w, NetCheckResult{}).length, 0);
  // A fill's edges widen the box but add no length.
  const int32_t edge = t.Line(Seg(100000, 0, 100000, -50000));
  t.w.lines[edge].fill = true;
  const NetCheckResult withFill = t.FromLine(a);
  ASSERT_TRUE(HasLine(withFill, edge));
  EXPECT_EQ(NetCheck_LengthAndBox(t.w, withFill).length, 157079);
  EXPECT_EQ(NetCheck_LengthAndBox(t.w, withFill).minY, -50000);
}

TEST(NetCheckTrace, ListsStopAtTheirLimits) {
  {
    World t;  // a row of touching VIAs one more than the pad list holds
    for (int32_t i = 0; i <= kNetCheckMaxPads; ++i) t.Pad(NetCheckPadSource::kFigVia, i * 50000, 0);
    const NetCheckResult r = t.FromPad(0);
    EXPECT_TRUE(r.overflow);
    EXPECT_EQ(static_cast<int32_t>(r.pads.size()), kNetCheckMaxPads);
  }
  {
    World t;
    for (int32_t i = 0; i < kNetCheckMaxPads - 1; ++i) t.Pad(NetCheckPadSource::kFigVia, i * 50000, 0);
    EXPECT_FALSE(t.FromPad(0).overflow);
  }
  {
    World t;  // a chain of segments one more than the line list holds
    for (int32_t i = 0; i <= kNetCheckMaxLines; ++i) t.Line(Seg(i * 1000, 0, (i + 1) * 1000, 0, 200));
    const NetCheckResult r = t.FromLine(0);
    EXPECT_TRUE(r.overflow);
    EXPECT_EQ(static_cast<int32_t>(r.lines.size()), kNetCheckMaxLines);
  }
}

TEST(NetCheckTrace, NoStartGathersNothing) {
  World t;
  t.Line(Seg(0, 0, 1000, 0));
  EXPECT_TRUE(NetCheck_Trace(t.w, {}).lines.empty());
  EXPECT_TRUE(t.FromLine(5).lines.empty());
}

}  // namespace
