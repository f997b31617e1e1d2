#include "core/nets/rats_remake.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/base/heap/heap.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/rats_trace_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using rats_test::Seg;
using select_test::PinPlan;
using Segs = std::vector<Seg>;
constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

struct RatsRemake : rats_test::RatsDesign {
  RatsHitList* added = nullptr;
  void SetUp() override {
    RatsDesign::SetUp();
    ViaPad(1, 1, 1);
    ViaPad(2, 3, 1);
    ViaPad(3, 4, 1);
    added = static_cast<RatsHitList*>(MemAlloc(nullptr, sizeof(RatsHitList), "test"));
  }
  void TearDown() override {
    MemFree(nullptr, added, "test");
    RatsDesign::TearDown();
  }
  // Rebuilds net 5 on level 2, line 1; the rats it has afterwards.
  Segs Remake(int* result = nullptr) {
    RatsPinList* pins = DDM_SigRats_NetPinList(ctx, Net(5));
    const int r = DDM_SigRats_NetRemake(ctx, view, Net(5), pins, 2, 1, &added, 0x800 | 0x4);
    if (result) *result = r;
    MemFree(nullptr, pins, "test");
    return RatsOf(5);
  }
};

TEST_F(RatsRemake, ARoutedNetGetsNoRats) {
  AddPart({{1, 0, 0, 5, 0}, {1, 60000, 0, 5, 0}});
  // Ends within 100 of the pins; the middle point lies beyond the hit box.
  AddString(5, 1, 1, {{F, 50, 0}, {L, 30050, 0}, {L, 60050, 0}});
  EXPECT_TRUE(Remake().empty());
  EXPECT_EQ(added->count, 0);
}

TEST_F(RatsRemake, ARatsEndOnNothingOpensEveryLevelButTheHighest) {
  AddPart({{1, 0, 0, 5, 0}, {2, 80000, 0, 5, 0}});
  AddRats(5, 1, 1, {0, 0}, {40000, 0});
  AddString(5, 3, 1, {{F, 40000, 0}, {L, 80000, 0}});
  const size_t before = RatsOf(5).size();
  EXPECT_EQ(Remake().size(), before);
}

TEST_F(RatsRemake, TheHighestLevelStaysClosedAfterAFreeRatsEnd) {
  AddPart({{1, 0, 0, 5, 0}, {3, 80000, 0, 5, 0}});
  AddRats(5, 1, 1, {0, 0}, {40000, 0});
  AddString(5, 4, 1, {{F, 40000, 0}, {L, 80000, 0}});
  EXPECT_EQ(Remake(), (Segs{{0, 0, 40000, 0}, {0, 0, 80000, 0}}));
}

TEST_F(RatsRemake, NewRatsArePaintedReportedAndListed) {
  AddPart({{1, 0, 0, 5, 0}, {1, 1000, 0, 5, 0}, {1, 5000, 0, 5, 0}, {1, 5300, 0, 5, 0}});
  TZMC_TestTakeReports();
  const size_t paintsBefore = port.Paints().size();
  int result = 0;
  // Pairs 0-1 and 2-3 by nearest, then the join 1-2.
  EXPECT_EQ(Remake(&result), (Segs{{0, 0, 1000, 0}, {5000, 0, 5300, 0}, {1000, 0, 5000, 0}}));
  EXPECT_EQ(result, 1);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  for (const TzmcReport& r : reports) {
    EXPECT_EQ(r.operation, kTzmcRegister);
    EXPECT_EQ(r.dataCode, kPageCodeRats);
    EXPECT_EQ(r.subMode, 0);
    EXPECT_EQ(r.levelOrMode, 5);
    EXPECT_EQ(r.elementNo, 0);
    EXPECT_EQ(r.payload.size(), 46u);
  }
  ASSERT_EQ(port.Paints().size() - paintsBefore, 3u);
  EXPECT_EQ(port.Paints().back().wParam, kPageCodeRats);
  ASSERT_EQ(added->count, 3);
  const Rats* first = AllRats(5)[0];
  EXPECT_EQ(first->level, 2);
  EXPECT_EQ(first->status, 0x800u);  // only 0x800 and 0x200 are carried
  EXPECT_EQ(RatsHitEntries(added)[2].ratsIndex, 2);
  EXPECT_EQ(RatsHitEntries(added)[0].end1Near, 0);
}

TEST_F(RatsRemake, ATooShortPairIsJoinedWithoutRats) {
  ENV_SetLineLenMin(env, 500);
  AddPart({{1, 0, 0, 5, 0}, {1, 100, 0, 5, 0}, {1, 5000, 0, 5, 0}});
  EXPECT_EQ(Remake(), (Segs{{5000, 0, 100, 0}}));
}

TEST_F(RatsRemake, OnePinOrNoneChangesNothing) {
  AddPart({{1, 0, 0, 5, 0}});
  int result = -1;
  EXPECT_TRUE(Remake(&result).empty());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(DDM_SigRats_NetRemake(ctx, view, Net(5), nullptr, 2, 1, &added, 0), 0);
  EXPECT_EQ(DDM_SigRats_NetPinList(ctx, Net(6)), nullptr);
}

TEST_F(RatsRemake, ReOptiRebuildsNetsWithRatsSettings) {
  AddPart({{1, 0, 0, 5, 0}, {1, 1000, 0, 5, 0}, {1, 0, 0, 6, 0}, {1, 700, 0, 6, 0}});
  Net(5)->ratsLevel = 3;
  Net(5)->ratsLineNo = 2;
  EXPECT_EQ(DDM_SigRats_ReOpti(ctx, view), 1);
  EXPECT_EQ(RatsOf(5), (Segs{{0, 0, 1000, 0}}));
  EXPECT_EQ(AllRats(5)[0]->level, 3);
  EXPECT_TRUE(RatsOf(6).empty());
}

// Rats as unordered segments, for comparing rebuilds that store in any order.
std::set<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> Unordered(const Segs& segs) {
  std::set<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> out;
  for (const Seg& s : segs) {
    auto a = std::make_pair(s.x1, s.y1), b = std::make_pair(s.x2, s.y2);
    out.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
  }
  return out;
}

// The net's rats level is not one of the rats-typed levels: a regeneration
// replaces the rats between pins by the shortest ones, keeps a rats from a
// pin to a string end, and a second regeneration changes nothing.
TEST_F(RatsRemake, ReOptiReplacesPinToPinRatsAndRepeatsToTheSameNet) {
  AddPart({{1, 0, 0, 5, 0}, {1, 10000, 0, 5, 0}, {1, 100000, 0, 5, 0}, {1, 200000, 0, 5, 0}});
  Net(5)->ratsLevel = 3;
  Net(5)->ratsLineNo = 2;
  AddRats(5, 3, 2, {0, 0}, {100000, 0});  // the long way round
  AddRats(5, 3, 2, {100000, 0}, {10000, 0});
  AddString(5, 1, 1, {{F, 200000, 0}, {L, 150000, 0}});
  AddRats(5, 3, 2, {150000, 0}, {100000, 0});
  const auto expected = Unordered({{0, 0, 10000, 0}, {10000, 0, 100000, 0}, {150000, 0, 100000, 0}});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(DDM_SigRats_ReOpti(ctx, view), 1);
    EXPECT_EQ(Unordered(RatsOf(5)), expected) << "round " << round;
  }
}

// A rats kept from a pin to a via goes once a string of the net joins its
// ends, and stays while the only string there lies on a level the via and
// the pin have no pad on or stops short of the via.
TEST_F(RatsRemake, ReOptiDeletesARatsTheNetsCopperAlreadyJoins) {
  struct Case {
    const char* what;
    int16_t level;
    int32_t reachX;
    bool ratsStays;
  };
  for (const Case& c : {Case{"routed to the via", 1, 50000, false}, Case{"on a level without pads", 2, 50000, true},
                        Case{"stops short of the via", 1, 30000, true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddPart({{1, 0, 0, 5, 0}, {1, 100000, 0, 5, 0}});
    Net(5)->ratsLevel = 3;
    Net(5)->ratsLineNo = 2;
    AddVia(5, 1, 50000, 0);
    AddString(5, 1, 1, {{F, 50000, 0}, {L, 100000, 0}});
    AddRats(5, 3, 2, {0, 0}, {50000, 0});
    AddString(5, c.level, 1, {{F, 0, 0}, {L, c.reachX, 0}});
    TZMC_TestTakeReports();
    EXPECT_EQ(DDM_SigRats_ReOpti(ctx, view), 1);
    EXPECT_EQ(RatsOf(5), (c.ratsStays ? Segs{{0, 0, 50000, 0}} : Segs{}));
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    EXPECT_EQ(reports.size(), c.ratsStays ? 0u : 1u);
  }
}

}  // namespace

namespace {

// The rebuild looks records up through indexes on large nets; on random nets
// they must give exactly the rats, in the order, that the walk over every
// record gives.
struct RatsRemakeIndexed : RatsRemake {
  void TearDown() override {
    RatsTraceSetMode(RatsTraceMode::kAuto);
    RatsRemake::TearDown();
  }
  struct Outcome {
    Segs rats;
    std::vector<int32_t> labels;
    bool operator==(const Outcome&) const = default;
  };
  Outcome RemakeIn(RatsTraceMode mode, const std::vector<QNFigRec*>& pins) {
    RatsTraceSetMode(mode);
    added->count = 0;
    RatsPinList* list = DDM_SigRats_NetPinList(ctx, Net(5));
    EXPECT_EQ(DDM_SigRats_NetRemake(ctx, view, Net(5), list, 2, 1, &added, 0), 1);
    MemFree(nullptr, list, "test");
    Outcome out;
    for (int32_t i = 0; i < added->count; ++i) {
      Rats* r = RatsAtPlace(ctx, {RatsHitEntries(added)[i].ratsPage, RatsHitEntries(added)[i].ratsIndex});
      out.rats.push_back({r->x1, r->y1, r->x2, r->y2});
      r->status |= kSigStsDeleted;  // the next run starts from the same design
    }
    for (const QNFigRec* p : pins) out.labels.push_back(p->work);
    return out;
  }
};

TEST_F(RatsRemakeIndexed, RandomNetsGetTheSameRatsAsTheLiteralWalk) {
  std::mt19937 rng(11);
  auto coord = [&](int32_t span) { return int32_t(rng() % uint32_t(span / 50)) * 50; };
  std::vector<select_test::PinPlan> defs;
  std::vector<FmtXY> at;
  for (int i = 0; i < 150; ++i) {
    at.push_back({coord(300000), coord(300000)});
    defs.push_back({int32_t(1 + rng() % 3), at.back().x, at.back().y, 5, 0});
  }
  AddPart(defs);
  auto nearPin = [&] {
    const FmtXY p = at[rng() % at.size()];
    return FmtXY{p.x + int32_t(rng() % 121) - 60, p.y + int32_t(rng() % 121) - 60};
  };
  for (int i = 0; i < 60; ++i) AddRats(5, 2, 1, nearPin(), rng() % 4 ? nearPin() : FmtXY{coord(300000), 0});
  const int16_t levels[3] = {1, 3, 4};
  for (int i = 0; i < 80; ++i) {
    std::vector<select_test::Pt> pts{{F, 0, 0}};
    const FmtXY a = nearPin();
    pts[0].x = a.x, pts[0].y = a.y;
    for (int k = 0, n = 1 + int(rng() % 3); k < n; ++k) {
      const FmtXY b = rng() % 2 ? nearPin() : FmtXY{pts.back().x + coord(30000), pts.back().y};
      pts.push_back({L, b.x, b.y});
    }
    AddString(5, levels[rng() % 3], 1, pts);
  }
  for (int i = 0; i < 30; ++i) {
    const FmtXY v = nearPin();
    AddVia(5, int32_t(1 + rng() % 3), v.x, v.y);
  }
  std::vector<QNFigRec*> pins;
  RatsPinList* list = DDM_SigRats_NetPinList(ctx, Net(5));
  ASSERT_NE(list, nullptr);
  for (int32_t i = 0; i < list->count; ++i) {
    void* page = DAM_GetPage(dam(), RatsPinEntries(list)[i].figPage);
    pins.push_back(reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, RatsPinEntries(list)[i].figIndex)));
  }
  MemFree(nullptr, list, "test");
  const Outcome literal = RemakeIn(RatsTraceMode::kLiteral, pins);
  const Outcome indexed = RemakeIn(RatsTraceMode::kIndexed, pins);
  EXPECT_GT(literal.rats.size(), 10u);
  // Some pins share a label: the strings, rats and vias joined them.
  EXPECT_LT(std::set<int32_t>(literal.labels.begin(), literal.labels.end()).size(), pins.size());
  EXPECT_EQ(indexed, literal);
}

}  // namespace
