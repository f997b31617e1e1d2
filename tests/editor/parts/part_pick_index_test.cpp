// The part searches through the picks' index of the part pages: among
// thousands of parts they answer as a walk over every part (the same parts,
// in the chain's order, locked and busy parts passed over), on the view's
// pixels and in design units; each write made between two picks is seen by
// the next, and an index of a store opened anew is built again. (A board of
// few parts is walked: the boards here are of a thousand parts and more.)
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/select/kind_pick_index.h"
#include "editor/parts/part_search.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

constexpr int32_t kMm = 100000;

struct PartPickIndex : tolva::test::SelEngineFixture {
  void SetUp() override {
    storeBytes = 128 * 1048576;
    SelEngineFixture::SetUp();
  }

  // Every part the search series gives, in order.
  static std::vector<DataPH*> Series(const DisplaySC* sc, bool unlocked, const std::vector<FmtXY>& pts) {
    std::vector<DataPH*> out;
    const auto n = int32_t(pts.size());
    for (int restart = 1;; restart = 0) {
      DataPH* p = unlocked ? PdpSymSearchUnlocked(sc, restart, n, pts.data()) : PdpSymSearch(sc, restart, n, pts.data());
      if (!p) return out;
      out.push_back(p);
    }
  }
  // The same, every part tested in turn.
  static std::vector<DataPH*> WholeWalk(const DisplaySC* sc, bool unlocked, const std::vector<FmtXY>& pts) {
    const PartProbe probe = PdpSymProbe(sc, int32_t(pts.size()), pts.data());
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
      const SymbolRec& s = *PdpSymRecord(p);
      if ((s.head & (kPdpDeleted | kPdpInUse | kPdpHeld)) || (unlocked && (s.head & kPdpLocked))) continue;
      if (PdpSymProbeHits(probe, s.padArea)) out.push_back(p);
    }
    return out;
  }
  // Picks where no part lies: the first walk passes every part, the next
  // is the first a board of many parts answers through the index.
  void WalkedAndIndexed() {
    for (int i = 0; i < 2; ++i) EXPECT_EQ(First({-kMm, -kMm}), -1);
  }
  int32_t First(FmtXY at) {
    DataPH* p = PdpSymSearch(nullptr, 1, 1, &at);
    return p ? PdpSymRecord(p)->elementNo : -1;
  }
};

// 4,000 parts of 1 to 8 mm over 400 mm, some locked, deleted or held, many
// overlapping, and a stack of four at one place; points on corners, just
// outside them and anywhere, and boxes, in design units and on a view of
// 2,000 units a pixel: each series is the whole walk's, and the index is
// built once.
TEST_F(PartPickIndex, AmongThousandsOfPartsTheIndexAnswersAsTheWholeWalk) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int32_t> at(0, 400 * kMm), size(kMm, 8 * kMm), flags(0, 9);
  std::vector<int32_t> corners;
  for (int i = 0; i < 4000; ++i) {
    const int f = flags(rng);
    const uint32_t status = f == 0 ? uint32_t{kPdpLocked} : f == 1 ? uint32_t{kPdpDeleted} : f == 2 ? uint32_t{kPdpHeld} : 0u;
    const int32_t x = at(rng), y = at(rng), w = size(rng), h = size(rng);
    Part(x, y, w, h, status);
    corners.insert(corners.end(), {x, y, x + w, y + h});
  }
  for (int i = 0; i < 4; ++i) Part(200 * kMm, 200 * kMm, 2 * kMm, 2 * kMm);
  DisplaySC sc{};
  sc.unitsX = sc.unitsY = 2000;
  sc.zoom = 1;
  std::vector<std::vector<FmtXY>> probes{{{201 * kMm, 201 * kMm}}};
  for (size_t i = 0; i + 3 < corners.size() && probes.size() < 400; i += 40) {
    const int32_t x = corners[i], y = corners[i + 1], x2 = corners[i + 2], y2 = corners[i + 3];
    probes.push_back({{x, y}});
    probes.push_back({{x2 + 1, y2}});
    probes.push_back({{x - 2500, y}});  // outside in units, a pixel away on the view
    probes.push_back({{at(rng), at(rng)}});
    probes.push_back({{x2 - 10, y2 - 10}, {x2 + kMm, y2 - 10}, {x2 + kMm, y2 + kMm}, {x2 - 10, y2 + kMm}});
  }
  WalkedAndIndexed();
  const uint64_t builds = KindPickIndexBuilds(kKindSymbol);
  for (const auto& probe : probes)
    for (const DisplaySC* mapping : {static_cast<const DisplaySC*>(nullptr), static_cast<const DisplaySC*>(&sc)})
      for (bool unlocked : {false, true}) {
        SCOPED_TRACE(testing::Message() << "at " << probe[0].x << "," << probe[0].y << " of " << probe.size()
                                        << (mapping ? " on the view" : "") << (unlocked ? " unlocked" : ""));
        EXPECT_EQ(Series(mapping, unlocked, probe), WholeWalk(mapping, unlocked, probe));
      }
  EXPECT_EQ(Series(nullptr, false, probes[0]).size(), 4u) << "the stack";
  EXPECT_EQ(KindPickIndexBuilds(kKindSymbol), builds);
}

// Each write between two picks is seen by the next one, with no build.
TEST_F(PartPickIndex, EveryWriteBetweenTwoPicksIsSeenByTheNext) {
  for (int i = 0; i < 2000; ++i) Part(i * 2 * kMm, 0, kMm, kMm);
  const int32_t moved = Part(0, 50 * kMm, kMm, kMm), gone = Part(0, 60 * kMm, kMm, kMm);
  WalkedAndIndexed();
  ASSERT_EQ(First({kMm / 2, 50 * kMm + 10}), moved);
  const uint64_t builds = KindPickIndexBuilds(kKindSymbol);
  auto move = [&](int32_t no, int32_t dy) {
    SymbolRec& s = PartRec(no);
    for (int k = 1; k < 8; k += 2) s.padArea[k] += dy, s.body[k] += dy;
  };
  int32_t added = -1;
  struct Case {
    std::string what;
    std::function<void()> write;
    FmtXY at;
    std::function<int32_t()> want;
  };
  const Case cases[] = {
      {"a part moved in place", [&] { move(moved, 20 * kMm); }, {kMm / 2, 70 * kMm + 10}, [&] { return moved; }},
      {"its old place", [] {}, {kMm / 2, 50 * kMm + 10}, [] { return -1; }},
      {"and moved again", [&] { move(moved, 10 * kMm); }, {kMm / 2, 80 * kMm + 10}, [&] { return moved; }},
      {"a part deleted", [&] { PartRec(gone).head |= kPdpDeleted; }, {kMm / 2, 60 * kMm + 10}, [] { return -1; }},
      {"parts added over new pages",
       [&] {
         for (int i = 0; i < 2000; ++i) added = Part(i * 2 * kMm, 90 * kMm, kMm, kMm);
       },
       {1999 * 2 * kMm + 10, 90 * kMm + 10}, [&] { return added; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_EQ(First(c.at), c.want());
    EXPECT_EQ(KindPickIndexBuilds(kKindSymbol), builds);
  }
}

// An index of a store since closed is not used again.
TEST_F(PartPickIndex, AnIndexOfAStoreSinceClosedIsBuiltAgain) {
  auto parts = [&] {
    for (int i = 0; i < 1200; ++i) Part(i * 2 * kMm, 50 * kMm, kMm, kMm);  // enough to be indexed
  };
  parts();
  const int32_t first = Part(0, 0, kMm, kMm);
  WalkedAndIndexed();
  ASSERT_EQ(First({10, 10}), first);
  const uint64_t builds = KindPickIndexBuilds(kKindSymbol);
  TearDown();
  SetUp();
  parts();
  const int32_t other = Part(0, 10 * kMm, kMm, kMm);
  WalkedAndIndexed();
  EXPECT_EQ(First({10, 10}), -1);
  EXPECT_EQ(First({10, 10 * kMm + 10}), other);
  EXPECT_GT(KindPickIndexBuilds(kKindSymbol), builds);
}

}  // namespace
