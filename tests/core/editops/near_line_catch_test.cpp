// The near line catch against the general one: after random edits (strings
// of several widths added, cut out, moved in place, deleted, marked in use
// or hidden, rats added, nets locked and held, a net's data deleted), a run
// of picks with one condition each gives the same entries, the same cursor
// and the same beeps, whatever the tolerance and the condition's filters.
#include "core/editops/near_line_catch.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "core/editops/sig_string_cut.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/select/net_line_catch.h"
#include "tests/support/test_env.h"
#include "tests/core/select/select_fixture.h"

namespace {

// The cuts tell the member client at once, as a caller without an edit does.
MemberSink members;

using select_test::Pt;

// What a catch gave: its entry (or none) and the cursor after it.
struct Pick {
  bool hit = false;
  int32_t page = 0, index = 0, point = 0, owner = 0;
  std::array<int32_t, 6> cursor{};
  bool operator==(const Pick&) const = default;
};

struct NearLineCatch : select_test::SelectDesign {
  std::mt19937 rng{5};
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  FmtXY GridPoint() { return {2000 * Pick(6), 2000 * Pick(6)}; }

  void SetUp() override {
    SelectDesign::SetUp();
    SetWidth(1, 0);
    SetWidth(2, 1500);
    SetWidth(3, 4000);
  }

  // The design's strings with their nets, in walk order.
  std::vector<std::pair<SigStringData*, int32_t>> NetStrings() {
    std::vector<std::pair<SigStringData*, int32_t>> out;
    ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) { return out.push_back({s, grp.netNo}), false; });
    return out;
  }

  void RandomEdit() {
    const auto strings = NetStrings();
    const int op = Pick(100);
    const int32_t net = 1 + Pick(6);
    if (op < 35 || strings.empty()) {
      std::vector<Pt> pts;
      for (int i = 0, n = 2 + Pick(4); i < n; ++i) {
        const FmtXY g = GridPoint();
        pts.push_back({uint16_t(i ? kSigPointLine : kSigPointFirst), g.x, g.y});
      }
      AddString(net, int16_t(1 + Pick(2)), 1 + Pick(3), pts);
    } else if (op < 45) {
      AddRats(net, int16_t(1 + Pick(2)), 1 + Pick(3), GridPoint(), GridPoint());
    } else if (op < 80) {
      const auto [s, n] = strings[size_t(Pick(int(strings.size())))];
      SigPoint* p = SigStringPoint(s, Pick(std::max(StringUsedPoints(s), 1)));
      switch (op % 5) {
        case 0: s->status ^= kSigStsDeleted; break;
        case 1: s->status ^= 0x2; break;  // in use
        case 2: p->marks ^= kSigPtMarkHidden; break;
        case 3: {
          const FmtXY g = GridPoint();
          p->x = g.x + Pick(3) * 700, p->y = g.y;
          break;
        }
        default:
          if (StringUsedPoints(s) >= 3)
            DDM_SigStringCutOut(ctx, members, NetGrpFind(ctx, n), s, 0, 1, 1, 1, 1, n, Name(n).c_str(), "");
      }
    } else if (op < 90) {
      Net(net)->status ^= op % 2 ? kNetGrpLocked : kNetGrpHeld;
    } else {
      ASSERT_EQ(DDM_SigDataDelete_Lgnet(ctx, net), 1);
    }
  }

  ::Pick Take(SelectObj* sel, const SelCondition* cond) {
    ::Pick p;
    if (sel) {
      const SelectGrpData& e = sel->grp[0]->data[0];
      p = {true, int32_t(e.pageNo), e.index, e.pointIndex, int32_t(e.ownerPageNo)};
      DDM_SelectObjFree(ctx, sel);
    }
    std::copy(cond->cursor, cond->cursor + 6, p.cursor.begin());
    return p;
  }
};

TEST_F(NearLineCatch, PicksAfterRandomEditsMatchTheGeneralCatchStepByStep) {
  int hits = 0;
  for (unsigned seed : {5u, 13u, 31u}) {
    rng.seed(seed);
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
      ASSERT_NO_FATAL_FAILURE(RandomEdit());
      static constexpr int32_t kCodes[] = {0, 0xA5030, 0xA5020};
      SelCondition* general = Cond(kCodes[Pick(3)], 0, Pick(4) == 0 ? 2 : 0);
      SelCondition* near = Cond(general->pageCode, 0, general->number);
      // A run of picks moves each condition's cursor round the design.
      for (int k = 0; k < 6; ++k) {
        const FmtXY g = GridPoint();
        const FmtXY p{g.x + (Pick(3) - 1) * Pick(2500), g.y + (Pick(3) - 1) * Pick(2500)};
        const int32_t r = Pick(4) * 300;
        const size_t beeps = tolva::test::Beeps().size();
        const ::Pick want = Take(DDM_NetLineOrRatsCatch(ctx, general, p.x, p.y, r, r), general);
        const size_t wantBeeps = tolva::test::Beeps().size() - beeps;
        const ::Pick got = Take(NearNetLineOrRatsCatch(ctx, near, p.x, p.y, r, r), near);
        ASSERT_EQ(got, want) << p.x << "," << p.y << " reach " << r;
        ASSERT_EQ(tolva::test::Beeps().size() - beeps - wantBeeps, wantBeeps) << "the same beeps";
        hits += want.hit;
      }
    }
  }
  EXPECT_GT(hits, 300) << "the runs must catch often to compare anything";
}

}  // namespace
