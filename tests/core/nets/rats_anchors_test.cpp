// The anchoring a rats tidy asks through RatsAnchors against the literal
// tests it stands for (a pin or via pad of the net's first group on the
// level, or a string of that group, within 100 units), on seeded designs:
// pins and vias with and without pads, strings (some deleted, some with
// marked points), further groups of one net; asked at points near and far
// from them, and again after statuses, via rows and via numbers changed
// under the same RatsAnchors, and after pages moved.

#include "core/nets/rats_anchors.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_line_same_net.h"
#include "core/nets/sig_status.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

bool Literal(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  return DDM_PointPinViaCheck(ctx, net, x, y, level) != 0 ||
         DDM_SigDataExistCheck_SigLine_SameNet(ctx, net, x, y, 0, 1) != 0;
}

struct RatsAnchorsTest : select_test::SelectDesign {
  std::mt19937 rng;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  FmtXY GridPoint() { return {1000 * Pick(6), 1000 * Pick(6)}; }
  std::vector<SigVia*> vias;
  std::vector<FmtXY> spots;  // points worth asking about

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    ViaPad(2, 2, 2);
  }

  void Build(unsigned seed) {
    rng.seed(seed);
    vias.clear();
    spots.clear();
    for (int step = 0; step < 40; ++step) {
      const int32_t net = 1 + Pick(3);
      const FmtXY g = GridPoint();
      spots.push_back(g);
      switch (Pick(5)) {
        case 0: {
          std::vector<Pt> pts;
          for (int i = 0, n = 1 + Pick(4); i < n; ++i) {
            const FmtXY p = i ? GridPoint() : g;
            pts.push_back({uint16_t(i ? kSigPointLine : kSigPointFirst), p.x, p.y});
            spots.push_back(p);
          }
          AddString(net, int16_t(1 + Pick(2)), 1, pts);
          break;
        }
        case 1:
          if (SigVia* v = AddVia(net, 1 + Pick(3), g.x, g.y)) vias.push_back(v);
          break;
        case 2:
          AddPart({{1 + Pick(3), g.x, g.y, net, 0}, {1 + Pick(3), g.x + 50, g.y + 50, 1 + Pick(3), 0}});
          break;
        case 3: {
          SigStringData* s = StringOf(net, Pick(3));
          if (s && s->kind == kSigKindString) {
            const int32_t k = Pick(std::max(StringUsed(s), 1));
            if (Pick(2)) s->status ^= kSigStsDeleted;
            else SigStringPoint(s, k)->marks ^= uint16_t(kSigPtMarkWork);
          }
          break;
        }
        default: {
          // A second group of the net: not read by either form.
          DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, Name(net).c_str(), "", 4));
          break;
        }
      }
    }
  }

  // Every spot, moved a little or not, on both levels: the two forms agree.
  int Compare(RatsAnchors& anchors, int32_t net) {
    int hits = 0;
    for (const FmtXY& s : spots)
      for (const int32_t d : {0, 60, 99, 100, 250})
        for (int16_t level = 1; level <= 2; ++level) {
          const bool literal = Literal(ctx, net, s.x + d, s.y, level);
          EXPECT_EQ(anchors.At(s.x + d, s.y, level), literal)
              << "net " << net << " at " << s.x + d << "," << s.y << " level " << level;
          hits += literal;
        }
    return hits;
  }
};

TEST_F(RatsAnchorsTest, AnswersAsTheLiteralTestsBeforeAndAfterChanges) {
  int hits = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Build(seed);
    for (int32_t net = 1; net <= 4; ++net) {
      RatsAnchors anchors(ctx, net);
      hits += Compare(anchors, net);
      // What a tidy may change meanwhile: statuses, via numbers, pads.
      for (SigVia* v : vias) {
        if (Pick(3) == 0) v->status ^= kSigStsDeleted;
        if (Pick(3) == 0) v->viaNo = 1 + Pick(3);
      }
      ViaPad(1, 2, Pick(2) ? 2 : 0);
      ViaPad(3, 1, Pick(2) ? 2 : 0);
      hits += Compare(anchors, net);
      // A page that moves (a rats page growing) makes it gather afresh.
      for (int i = 0; i < 40; ++i) AddRats(net, 1, 1, GridPoint(), GridPoint());
      hits += Compare(anchors, net);
    }
    TearDown();
    SetUp();
  }
  EXPECT_GT(hits, 200) << "the designs must anchor something to compare";
}

// A fillet corner whose arc cannot be made puts the origin among the points
// the near test tries: a string of such a corner far from the origin still
// anchors there, as the literal test says.
TEST_F(RatsAnchorsTest, AStringWithAFilletCornerIsAskedWherePointsAreNot) {
  AddString(1, 1, 1, {{kSigPointFirst, 5000, 5000}, {kSigPointFillet, 6000, 5000, 50}, {kSigPointLine, 7000, 5000}});
  RatsAnchors anchors(ctx, 1);
  for (const FmtXY p : {FmtXY{0, 0}, FmtXY{30, 0}, FmtXY{5000, 5000}, FmtXY{5000, 5200}, FmtXY{4901, 5000}})
    EXPECT_EQ(anchors.At(p.x, p.y, 1), Literal(ctx, 1, p.x, p.y, 1)) << p.x << "," << p.y;
  EXPECT_TRUE(Literal(ctx, 1, 0, 0, 1)) << "the corner's arc must fail for the case to be shown";
}

TEST_F(RatsAnchorsTest, AMissingNetAnchorsNothing) {
  RatsAnchors anchors(ctx, 7);
  EXPECT_FALSE(anchors.At(0, 0, 1));
}

}  // namespace
