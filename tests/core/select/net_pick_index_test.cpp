// The picks' index of the net groups: a line catch through it answers as the
// whole scan (records, segments, the cursor, ties cycled), and it follows
// every kind of write made between two picks, or is built again when the
// journal cannot tell.
#include "core/select/net_pick_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "core/display/display_context.h"
#include "core/editops/edge_catch.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_line_catch_internal.h"
#include "core/select/net_scan_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/display_mode.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/support/seeded_board.h"

namespace {

using seeded_board::kUnits;

// The store's own pages: a line catch over them walks every record.
struct StorePages : LinePageSource {
  void* Page(DDMContext* ctx, DAMPageNo no) override { return DAM_GetPage(ctx->dam, no); }
};

// What a catch names, and the cursor it leaves.
struct Answer {
  bool hit = false;
  DAMPageNo page = 0, owner = 0;
  int32_t index = 0, point = 0;
  int32_t cursor[4] = {};
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
  *os << (a.hit ? "hit " : "none ") << a.page << "/" << a.index << "/" << a.point << " cursor " << a.cursor[0]
      << "," << a.cursor[1] << "," << a.cursor[2] << "," << a.cursor[3];
}

Answer Of(DDMContext* ctx, SelectObj* sel, const SelCondition* c) {
  Answer a;
  std::copy(c->cursor, c->cursor + 4, a.cursor);
  if (!sel) return a;
  const SelectGrpData& e = sel->grp[0]->data[0];
  a.hit = true, a.page = e.pageNo, a.owner = e.ownerPageNo, a.index = e.index, a.point = e.pointIndex;
  DDM_SelectObjFree(ctx, sel);
  return a;
}

// The same pick through the index and by the whole scan, each with its own
// cursor.
std::pair<Answer, Answer> Both(DDMContext* ctx, SelCondition* indexed, SelCondition* walked, FmtXY p, int32_t r) {
  StorePages pages;
  const Answer viaIndex = Of(ctx, DDM_NetLineOrRatsCatch(ctx, indexed, p.x, p.y, r, r), indexed);
  const Answer viaWalk = Of(ctx, NetLineOrRatsCatchFrom(ctx, walked, p.x, p.y, r, r, pages), walked);
  return {viaIndex, viaWalk};
}

struct PickBoard : void_passes_test::VoidDesign {
  SelCondition* indexed = nullptr;
  SelCondition* walked = nullptr;

  void Make(const seeded_board::Params& def, int rats) {
    seeded_board::Build(*this, def);
    // Rats lines, a few of them stacked on one another in several nets (ties).
    std::mt19937 rng(def.seed + 7);
    const auto board = int32_t(def.boardMm * kUnits);
    std::uniform_int_distribution<int32_t> at(0, board), net(1, def.nets);
    for (int i = 0; i < rats; ++i) {
      const int32_t x = at(rng), y = at(rng);
      AddRats(net(rng), {x, y}, {x + 300000, y + (i % 2) * 300000});
    }
    for (int i = 0; i < 4; ++i) AddRats(1 + i, {board / 2, board / 2}, {board / 2 + 400000, board / 2});
    NewConditions();
  }
  void NewConditions() {
    if (indexed) DDM_DelSelCondition(ctx, indexed), DDM_DelSelCondition(ctx, walked);
    indexed = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    walked = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  }
  void TearDown() override {
    DDM_DelSelCondition(ctx, indexed);
    DDM_DelSelCondition(ctx, walked);
    indexed = walked = nullptr;
    VoidDesign::TearDown();
  }

  void AddRats(int32_t net, FmtXY a, FmtXY b) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, a.x, a.y, b.x, b.y, 0, 0, &r);
    const std::string name = seeded_board::NetName(net);
    ASSERT_GT(DDM_RegistorRats(ctx, &r, net, name.c_str(), ""), 0);
  }

  std::pair<Answer, Answer> Both(FmtXY p, int32_t r) { return ::Both(ctx, indexed, walked, p, r); }

  // Every string's points and every rats line's ends, in scan order.
  std::vector<FmtXY> Points() {
    std::vector<FmtXY> out;
    ForNetRecords(ctx, 0, true, kPageCodeSigString, [&](const ScanRecord& r) {
      for (int32_t k = 0; k < StringUsed(r.record); ++k) {
        const SigPoint* p = SigStringPoint(r.record, k);
        out.push_back({p->x, p->y});
      }
      return false;
    });
    ForNetRecords(ctx, 0, true, kPageCodeRats, [&](const ScanRecord& r) {
      const auto* rats = static_cast<const Rats*>(r.record);
      out.push_back({(rats->x1 + rats->x2) / 2, (rats->y1 + rats->y2) / 2});
      return false;
    });
    return out;
  }

  // The first string of the scan.
  SigStringData* FirstString() {
    SigStringData* s = nullptr;
    ForNetRecords(ctx, 0, true, kPageCodeSigString, [&](const ScanRecord& r) {
      s = static_cast<SigStringData*>(r.record);
      return true;
    });
    return s;
  }
};

struct TenTimesBoard : PickBoard {
  void SetUp() override {
    storeBytes = 1024u * 1048576u;
    PickBoard::SetUp();
    Make(seeded_board::kTenTimes, 20000);
  }
};

// Points on strings and rats and anywhere, small and large catch sizes,
// three picks at each to step through what lies there.
TEST_F(TenTimesBoard, TheIndexAnswersAsTheWholeScanAtManyPoints) {
  std::vector<FmtXY> points = Points();
  std::mt19937 rng(5);
  std::shuffle(points.begin(), points.end(), rng);
  points.resize(150);
  std::uniform_int_distribution<int32_t> anywhere(-kUnits, 489 * kUnits), nudge(-30000, 30000);
  for (int i = 0; i < 50; ++i) points.push_back({anywhere(rng), anywhere(rng)});
  for (int i = 0; i < 50; ++i) points[size_t(i)].x += nudge(rng);
  points.push_back({244 * kUnits, 244 * kUnits});  // the stacked rats
  Both(points.front(), 1);
  const uint64_t builds = NetPickIndexBuilds();
  int hits = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const int32_t r = i % 3 == 0 ? 1 : i % 3 == 1 ? 2000 : 60000;
    for (int pick = 0; pick < 3; ++pick) {
      const auto [viaIndex, viaWalk] = Both(points[i], r);
      ASSERT_EQ(viaIndex, viaWalk) << "point " << i << " (" << points[i].x << ", " << points[i].y << ") size " << r
                                   << " pick " << pick;
      hits += viaIndex.hit;
    }
  }
  EXPECT_GT(hits, 300);
  EXPECT_EQ(NetPickIndexBuilds(), builds) << "the picks read the index";
}

// A command writing all over the store (more cards than the journal
// follows between two syncs) leaves the index to be built again.
TEST_F(TenTimesBoard, WritesAllOverTheStoreBuildTheIndexAgain) {
  const std::vector<FmtXY> points = Points();
  Both(points.front(), 10);
  const uint64_t builds = NetPickIndexBuilds();
  int n = 0;
  ForNetRecords(ctx, 0, true, kPageCodeSigString, [&](const ScanRecord& r) {
    if (++n % 3 == 0)
      for (int32_t k = 0; k < StringUsed(r.record); ++k) SigStringPoint(r.record, k)->x += 1000;
    return false;
  });
  NewConditions();
  for (size_t i = 0; i < points.size(); i += points.size() / 50) {
    const auto [viaIndex, viaWalk] = Both({points[i].x + 1000, points[i].y}, 10);
    ASSERT_EQ(viaIndex, viaWalk) << "point " << i;
  }
  EXPECT_EQ(NetPickIndexBuilds(), builds + 1);
}

struct TenthBoard : PickBoard {
  seeded_board::Params def = seeded_board::kTenth;
  void SetUp() override {
    storeBytes = 256u * 1048576u;
    PickBoard::SetUp();
    Make(def, 500);
  }
};

// Each kind of write between two picks: the pick at the changed place
// answers as the whole scan and finds what it should; what was written in
// place is followed without building the index again.
TEST_F(TenthBoard, EveryWriteBetweenTwoPicksIsSeenByTheNext) {
  const auto moveString = [&](SigStringData* s, int32_t dx) {
    for (int32_t k = 0; k < StringUsed(s); ++k) SigStringPoint(s, k)->x += dx;
  };
  const auto firstSegment = [&]() {
    const SigStringData* s = FirstString();
    return FmtXY{(SigStringPoint(s, 0)->x + SigStringPoint(s, 1)->x) / 2,
                 (SigStringPoint(s, 0)->y + SigStringPoint(s, 1)->y) / 2};
  };
  const FmtXY far{-20 * kUnits, -20 * kUnits};
  const struct {
    const char* name;
    bool inPlace;
    bool hit;
    std::function<FmtXY()> edit;  // the point to pick at after it
  } writes[] = {
      {"a string moved in place", true, true,
       [&] {
         moveString(FirstString(), -3 * kUnits);
         return firstSegment();
       }},
      {"the same string moved again", true, true,
       [&] {
         moveString(FirstString(), 2 * kUnits);
         return firstSegment();
       }},
      {"a string marked deleted", true, false,
       [&] {
         const FmtXY at = firstSegment();
         FirstString()->status |= kSelDeleted;
         return at;
       }},
      {"a string added far off", false, true,
       [&] {
         std::vector<char> rec(SigStringBytes(2));
         auto* s = reinterpret_cast<SigStringData*>(rec.data());
         s->length = uint16_t(rec.size()), s->kind = kSigKindString, s->level = 1, s->lineNo = 1;
         s->physNet = -1, s->capacity = s->used = 2;
         SigStringPoint(s, 0)->kind = kSigPointFirst, SigStringPoint(s, 1)->kind = kSigPointLine;
         SigStringPoint(s, 0)->x = far.x - kUnits, SigStringPoint(s, 1)->x = far.x + kUnits;
         SigStringPoint(s, 0)->y = SigStringPoint(s, 1)->y = far.y;
         DDM_RegistorSigLine(ctx, rec.data(), 9, seeded_board::NetName(9).c_str(), "");
         return far;
       }},
      {"a rats line added", false, true,
       [&] {
         AddRats(12, {far.x, far.y + kUnits}, {far.x + 2 * kUnits, far.y + kUnits});
         return FmtXY{far.x + kUnits, far.y + kUnits};
       }},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.name);
    Both(far, 10);  // the index read before the write
    NewConditions();
    const uint64_t builds = NetPickIndexBuilds();
    const FmtXY at = w.edit();
    const auto [viaIndex, viaWalk] = Both(at, 10);
    EXPECT_EQ(viaIndex, viaWalk);
    if (w.hit) {
      EXPECT_TRUE(viaIndex.hit);
    }
    if (w.inPlace) {
      EXPECT_EQ(NetPickIndexBuilds(), builds);
    }
  }
}

// A store closed and another opened in its place since the index was read
// (as a load clears the store and fills it anew) cannot be brought up to
// date: the index is built again.
TEST_F(TenthBoard, AnIndexOfAStoreSinceClearedIsBuiltAgain) {
  const FmtXY before = Points().front();
  ASSERT_TRUE(Both(before, 10).first.hit);
  const uint64_t builds = NetPickIndexBuilds();
  TearDown();
  def.seed = 9;
  SetUp();
  for (const FmtXY& p : {before, Points().front(), Points().back()}) {
    const auto [viaIndex, viaWalk] = Both(p, 10);
    EXPECT_EQ(viaIndex, viaWalk);
  }
  EXPECT_GT(NetPickIndexBuilds(), builds);
}

// The edge catch reads only the pages the index gives: it snaps to the end
// of a string moved in place since the last catch.
TEST_F(TenthBoard, TheEdgeCatchSnapsToAStringMovedSinceTheLastCatch) {
  WIN_ModuleInit(ctx, 0);
  WIN_SetLineDispMode(ctx, 1);
  DisplaySC sc{};
  sc.unitsX = sc.unitsY = 100;
  sc.zoom = 1;
  FmtXY p{-30 * kUnits, -30 * kUnits};
  ASSERT_EQ(Edge_Catch4Signal(ctx, &sc, &p, 0), 0);
  SigStringData* s = FirstString();
  const int32_t dx = -40 * kUnits - SigStringPoint(s, 0)->x, dy = -40 * kUnits - SigStringPoint(s, 0)->y;
  for (int32_t k = 0; k < StringUsed(s); ++k) SigStringPoint(s, k)->x += dx, SigStringPoint(s, k)->y += dy;
  p = FmtXY{-40 * kUnits + 50, -40 * kUnits};
  ASSERT_EQ(Edge_Catch4Signal(ctx, &sc, &p, 0), 1);
  EXPECT_EQ(p.x, -40 * kUnits);
  EXPECT_EQ(p.y, -40 * kUnits);
}

// Another member's update applied to this design (a string deleted there)
// is a write like any other: the next pick no longer finds the string.
struct MemberUpdate : apply_test::ApplyFixture {};

TEST_F(MemberUpdate, AStringAnotherMemberDeletedIsPickedNoMore) {
  tolva::test::StringBuf s(3);
  s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 0, 900).Add(kSigPointLine, 300, 900);
  s.head()->level = 1;
  s.head()->elementNo = 19;
  DAMPageNo no{};
  ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N", "", &no), 0);
  SelCondition* indexed = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelCondition* walked = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  const auto before = Both(ctx, indexed, walked, {0, 450}, 10);
  EXPECT_TRUE(before.first.hit);
  EXPECT_EQ(before.first, before.second);
  const uint64_t builds = NetPickIndexBuilds();
  Apply(apply_test::Update(2, 0xA5030, 0, 0, {19}));
  const auto after = Both(ctx, indexed, walked, {0, 450}, 10);
  EXPECT_FALSE(after.first.hit);
  EXPECT_EQ(after.first, after.second);
  EXPECT_EQ(NetPickIndexBuilds(), builds) << "followed through the journal";
  DDM_DelSelCondition(ctx, indexed);
  DDM_DelSelCondition(ctx, walked);
}

}  // namespace
