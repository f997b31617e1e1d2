// The routing probes' walks against the general walks: after random edits
// through the real edit paths (pages made, grown, moved and deleted, records
// changed in place), both visit the same records in the same order, and the
// point probe finds the line a plain search in list order finds.
#include "core/editops/probe_walk_internal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/editops/pnt_obj_check.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_string_cut.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/string_record_walk_internal.h"
#include "tests/core/select/select_fixture.h"

namespace {

// The cuts tell the member client at once, as a caller without an edit does.
MemberSink members;

using select_test::Pt;

// What a walk visits, in order: each page (group, data, code), its strings
// or live vias, then every present pin.
using Trail = std::vector<const void*>;

const void* Code(uint32_t code) { return reinterpret_cast<const void*>(uintptr_t{code}); }

Trail GeneralTrail(DDMContext* ctx) {
  Trail t;
  ForEachNetDataPage(ctx, [&](NetGrpData& grp, void* page, uint32_t code) {
    t.insert(t.end(), {&grp, page, Code(code)});
    if (code == kPageCodeSigString)
      ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) { return t.push_back(s), false; });
    else if (code == kPageCodeSigVia)
      ForEachLiveViaOfPage(ctx, page, [&](SigVia& v) { return t.push_back(&v), false; });
    return false;
  });
  ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) { return t.push_back(&pin), false; });
  return t;
}

Trail ProbeTrail(DDMContext* ctx) {
  Trail t;
  ProbeEachNetPage(ctx, [&](const NetGrpData& grp, const DataPH& page) {
    t.insert(t.end(), {&grp, ProbeData(page), Code(page.dataCode)});
    if (page.dataCode == kPageCodeSigString)
      ProbeEachString(page, [&](const SigStringData& s) { return t.push_back(&s), false; });
    else if (page.dataCode == kPageCodeSigVia)
      ProbeEachLiveVia(page, [&](const SigVia& v) { return t.push_back(&v), false; });
    return false;
  });
  ProbeEachPresentPin(ctx, [&](const QNFigRec& pin) { return t.push_back(&pin), false; });
  return t;
}

// The line the point probe must report at p on the level for net 1: the
// first live string in list order with a vertex there (none of these
// strings has fillets; no pin, via or figure lies near the grid).
int ExpectedLine(DDMContext* ctx, FmtXY p, int16_t level) {
  int code = 0;
  ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* s) {
    if ((s->status & kSigStsDeleted) || s->level != level) return false;
    for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i)
      if (SigStringPoint(s, i)->x == p.x && SigStringPoint(s, i)->y == p.y) {
        code = grp.netNo == 1 ? kPntObjLine : -kPntObjLine;
        return true;
      }
    return false;
  });
  return code;
}

struct ProbeWalk : select_test::SelectDesign {
  std::mt19937 rng{7};
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  // Vertices on a 4 x 4 grid, so that strings of several nets share them.
  FmtXY GridPoint() { return {1000 * Pick(4), 1000 * Pick(4)}; }

  std::vector<SigStringData*> Strings() {
    std::vector<SigStringData*> out;
    ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) { return out.push_back(s), false; });
    return out;
  }
  int32_t NetOf(const SigStringData* s) {
    int32_t net = 0;
    ForEachNetString(ctx, [&](NetGrpData& grp, SigStringData* t) { return t == s && (net = grp.netNo, true); });
    return net;
  }

  void AddRandomString() {
    std::vector<Pt> pts{{kSigPointFirst, 0, 0}};
    for (int i = 1, n = 2 + Pick(3); i < n; ++i) pts.push_back({kSigPointLine, 0, 0});
    for (Pt& p : pts) {
      const FmtXY g = GridPoint();
      p.x = g.x, p.y = g.y;
    }
    AddString(1 + Pick(6), static_cast<int16_t>(1 + Pick(2)), 1, pts);
  }
  // One edit through a real path, or in place as commands do.
  void RandomEdit() {
    const std::vector<SigStringData*> strings = Strings();
    const int op = Pick(100);
    if (op < 40 || strings.empty()) {
      AddRandomString();
    } else if (op < 55) {
      // A burst, so that via pages fill, grow and move.
      const int32_t net = 1 + Pick(6);
      for (int k = 0, n = 1 + Pick(40); k < n; ++k) AddVia(net, 1, 500000 + 1000 * Pick(50), 500000);
    } else if (op < 65) {
      strings[size_t(Pick(int(strings.size())))]->status ^= kSigStsDeleted;
    } else if (op < 75) {
      SigStringData* s = strings[size_t(Pick(int(strings.size())))];
      const FmtXY g = GridPoint();
      SigPoint* p = SigStringPoint(s, Pick(StringUsedPoints(s)));
      p->x = g.x, p->y = g.y;
    } else if (op < 85) {
      SigStringData* s = strings[size_t(Pick(int(strings.size())))];
      const int32_t net = NetOf(s);
      if (StringUsedPoints(s) >= 3)
        DDM_SigStringCutOut(ctx, members, NetGrpFind(ctx, net), s, 0, 1, 1, 1, 1, net, Name(net).c_str(), "");
    } else if (op < 93) {
      ASSERT_EQ(DDM_SigDataDelete_Lgnet(ctx, 1 + Pick(6)), 1);  // pages deleted, slots emptied
    } else if (op < 97) {
      AddPart({{1, -900000, -900000 - 1000 * Pick(100), 1 + Pick(6), 0}});
    } else {
      ASSERT_EQ(DDM_NetGroupInitial(ctx), 1);  // every group and page gone
    }
  }
};

TEST_F(ProbeWalk, AfterRandomEditsTheProbeWalksVisitWhatTheGeneralWalksVisit) {
  for (unsigned seed : {7u, 11u, 23u}) {
    rng.seed(seed);
    for (int step = 0; step < 250; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
      ASSERT_NO_FATAL_FAILURE(RandomEdit());
      ASSERT_EQ(ProbeTrail(ctx), GeneralTrail(ctx));
      for (int k = 0; k < 3; ++k) {
        const FmtXY p = GridPoint();
        const auto level = static_cast<int16_t>(1 + Pick(2));
        SigPlaceTmpItem it;
        DDM_SigPlace_MakeTmpLine(&it, ctx, 0, -700000, -700000, p.x, p.y, 1, -1, level, 1);
        FmtXY at{};
        ASSERT_EQ(DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjEnd, 0, 0, &at), ExpectedLine(ctx, p, level))
            << p.x << "," << p.y << " level " << level;
      }
    }
  }
}

// Two designs in two stores number their pages alike: a walk of one never
// takes the other's pages.
TEST_F(ProbeWalk, EachStoreIsWalkedInItsOwnPages) {
  for (int i = 0; i < 20; ++i) AddRandomString();
  WPSHandle other = WPS_OpenInMemory(8 * 1048576);
  DDMContext* second = DDM_Open(other);
  ASSERT_NE(second, nullptr);
  DDM_PCBInf_AddNetPage(second, DDM_NetGrpCreate(second, 1, "N1", "", 4));
  for (int i = 0; i < 200; ++i) {
    tolva::test::StringBuf s(2);
    s.Add(kSigPointFirst, 0, i).Add(kSigPointLine, 1000, i);
    s.head()->level = 1;
    ASSERT_GE(DDM_RegistorSigLine2(second, s.data(), 1, "N1", "", nullptr), 0);
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ProbeTrail(ctx), GeneralTrail(ctx));
    EXPECT_EQ(ProbeTrail(second), GeneralTrail(second));
  }
  DDM_Close(second);
  WPS_Close(other);
  EXPECT_EQ(ProbeTrail(ctx), GeneralTrail(ctx));
}

}  // namespace
