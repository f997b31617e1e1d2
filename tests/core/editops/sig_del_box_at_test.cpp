// The BOX delete's search after clearing the marks in one walk, its marked
// passes and delete over the groups the first marked pass found (that pass
// also clearing the delete's mark from every rats), against the same steps
// as passes of their own over the whole design: after random
// edits (strings, rats, vias and pins of several nets, tapers, locked and
// held nets, deleted records, marks and edit marks left behind by earlier
// passes), a box search followed by either form leaves every net group and
// data page byte for byte alike and sends the same reports.

#include "core/editops/sig_del_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats_tidy.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/select/box_search.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// Where two lists of byte strings first differ (empty when they do not).
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] == b[i]) continue;
    size_t k = 0;
    while (k < std::min(a[i].size(), b[i].size()) && a[i][k] == b[i][k]) ++k;
    return "entry " + std::to_string(i) + " byte " + std::to_string(k) + " of " + std::to_string(a[i].size()) + "/" +
           std::to_string(b[i].size());
  }
  return a.size() == b.size() ? "" : "lengths " + std::to_string(a.size()) + "/" + std::to_string(b.size());
}

constexpr uint32_t kMarked = 0x8000, kPinMarked = 2;

struct SigDelBoxAt : select_test::SelectDesign {
  std::mt19937 rng;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  FmtXY GridPoint() { return {1000 * Pick(8), 1000 * Pick(8)}; }

  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    DisplaySlots({1});
    SetWidth(2, 300);
  }

  std::vector<SigStringData*> Strings() {
    std::vector<SigStringData*> out;
    ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) { return out.push_back(s), false; });
    return out;
  }

  // The design of the seed: built and edited through the same calls each time.
  void Build(unsigned seed) {
    rng.seed(seed);
    TZMC_TestSetElementCounter(1000);
    for (int net = 1; net <= 8; ++net) {
      Net(net)->ratsLevel = 3;
      Net(net)->ratsLineNo = 1;
    }
    for (int step = 0; step < 120; ++step) {
      const int op = Pick(100);
      const int32_t net = 1 + Pick(8);
      const std::vector<SigStringData*> strings = Strings();
      if (op < 35 || strings.empty()) {
        std::vector<Pt> pts;
        for (int i = 0, n = 2 + Pick(4); i < n; ++i) {
          const FmtXY g = GridPoint();
          pts.push_back({uint16_t(i ? kSigPointLine : kSigPointFirst), g.x, g.y});
        }
        AddString(net, int16_t(1 + Pick(2)), 1 + Pick(2), pts);
      } else if (op < 45) {
        // Some carry the mark an earlier delete left on its rats.
        AddRats(net, 1, 1, GridPoint(), GridPoint(), (Pick(3) == 0 ? kMarked : 0) | (Pick(2) ? kRatsByDelete : 0));
      } else if (op < 55) {
        const FmtXY g = GridPoint();
        if (SigVia* v = AddVia(net, 1, g.x, g.y)) v->status |= Pick(3) == 0 ? kMarked : 0;
      } else if (op < 62) {
        const FmtXY g = GridPoint();
        AddPart({{1, g.x, g.y, net, 0}, {1, g.x + 500, g.y, 1 + Pick(8), 0}});
      } else if (op < 80) {
        SigStringData* s = strings[size_t(Pick(int(strings.size())))];
        const int32_t k = Pick(std::max(StringUsedPoints(s), 1));
        switch (op % 4) {
          case 0: s->status ^= kSigStsDeleted; break;
          case 1: s->status ^= 0x2; break;  // in use
          case 2: SigStringPoint(s, k)->marks ^= uint16_t(kMarked); break;  // a mark left behind
          default: AddTaper(net, s, k, k == 0 ? kTaperStsAtFirst : kTaperStsAtSecond);
        }
      } else if (op < 90) {
        Net(net)->status ^= op % 2 ? kNetGrpLocked : kNetGrpEditMark;
      } else {
        DDM_SigData_BitSet(ctx, 0, Pick(2), Pick(2), 1u << Pick(16), 1u << Pick(8));
      }
    }
  }

  // Every net group and data page of the design, in list order, and every
  // part page, as bytes.
  std::vector<std::string> Pages() {
    std::vector<std::string> out;
    auto bytes = [&](const void* data) {
      const DataPH* h = DAM_GetPageHeader(data);
      out.emplace_back(static_cast<const char*>(data), h->pageSize - kDataPHBytes);
    };
    for (int32_t g = 0; g < NetListCount(ctx); ++g) {
      NetGrpData* grp = NetListGroup(ctx, g);
      if (!grp) continue;
      bytes(grp);
      for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i)
        if (void* page = IsPagenoEmpty(NetGrpPageAt(grp, i)) ? nullptr : DAM_GetPage(dam(), NetGrpPageAt(grp, i)))
          bytes(page);
    }
    ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) {
      out.emplace_back(reinterpret_cast<const char*>(&pin), sizeof pin);
      return false;
    });
    return out;
  }

  struct Outcome {
    std::vector<std::string> pages;
    std::vector<std::string> reports;
    std::vector<std::string> marks;  // after the search
    int32_t found = 0;
    int32_t caught = 0;
  };
  // The BOX delete's steps after a random box search: over the whole design,
  // or over the groups the first marked pass found.
  Outcome Delete(bool limited) {
    const FmtXY a = GridPoint(), b = GridPoint();
    int32_t caught = 0;
    if (limited) {
      caught = SigDataBoxSearchAfresh(ctx, a.x, a.y, b.x, b.y, 30, 30, 1, 1);
    } else {
      DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
      caught = DDM_SearchSigData_Box_NotLock(ctx, a.x, a.y, b.x, b.y, 30, 30, 1, 1);
    }
    const std::vector<std::string> marks = Pages();
    TZMC_TestTakeReports();
    TZMC_TestSetElementCounter(5000);
    const int rats = Pick(2);
    Outcome o;
    o.caught = caught;
    o.marks = marks;
    if (limited) {
      std::vector<int32_t> found;
      SigDataBitSetMarkedClearingRats(ctx, 1, 4, 0x20000000, kRatsByDelete, &found);
      SigDataBitSetMarkedAt(ctx, found, kPageCodePinRef, 1, kMarked, kPinMarked);
      SigDataBitSetMarkedAt(ctx, found, 0, 0, 2, 0x40000000);
      SigDataBitSetMarkedAt(ctx, found, 0, 1, 2, 0x40000000);
      SigDataDeleteBoxAt(ctx, EditSink_Members(), view, rats, 2, found);
      o.found = int32_t(found.size());
    } else {
      DDM_SigData_BitSet(ctx, 0, 1, 1, 4, 0x20000000);
      DDM_SigData_BitSet(ctx, kPageCodePinRef, 1, 1, kMarked, kPinMarked);
      DDM_SigData_BitSet(ctx, 0, 1, 0, 2, 0x40000000);
      DDM_SigData_BitSet(ctx, 0, 1, 1, 2, 0x40000000);
      DDM_SigData_BitSet(ctx, kPageCodeRats, 0, 1, kRatsByDelete, 0);
      DDM_SigDataDelete_Box(ctx, EditSink_Members(), view, rats, 2);
    }
    if (rats) DDM_SigRats_RatsUnitAll(ctx, view, 2);
    o.pages = Pages();
    for (const TzmcReport& r : TZMC_TestTakeReports())
      o.reports.push_back(std::to_string(r.operation) + ":" + std::to_string(r.dataCode) + ":" +
                          std::string(r.payload.begin(), r.payload.end()));
    return o;
  }
};

TEST_F(SigDelBoxAt, TheMarkedGroupsAloneGiveWhatTheWholeDesignGives) {
  int32_t found = 0, deletions = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Build(seed);
    const std::vector<std::string> before = Pages();
    const Outcome whole = Delete(false);
    TearDown();
    SetUp();
    Build(seed);
    ASSERT_EQ(FirstDifference(Pages(), before), "") << "the same design again";
    const Outcome limited = Delete(true);
    EXPECT_EQ(limited.caught, whole.caught);
    EXPECT_EQ(FirstDifference(limited.marks, whole.marks), "");
    EXPECT_EQ(FirstDifference(limited.pages, whole.pages), "");
    EXPECT_EQ(FirstDifference(limited.reports, whole.reports), "");
    found += limited.found;
    deletions += !whole.reports.empty();
    TearDown();
    SetUp();
  }
  EXPECT_GT(found, 40) << "the boxes must catch something to compare";
  EXPECT_GT(deletions, 20);
}

// A pin figure two nets refer to, the second reference in use: the search
// marks it from the first net and leaves it from the second, which only
// clears it. Searched after clearing in one walk, it stays marked.
TEST_F(SigDelBoxAt, APinOfTwoNetsKeepsTheSearchsMark) {
  SymPlace* part = AddPart({{1, 0, 0, 1, 0}});
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, No(part), 0, -1);
  ref.status |= 0x2;  // in use
  Net(2);
  DDM_RegistorPinRef(ctx, &ref, 2, Name(2).c_str(), "");
  auto pinMarked = [&] {
    bool marked = false;
    ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) { return (marked = (pin.status & kBoxSearchPinMark) != 0); });
    return marked;
  };
  DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
  EXPECT_EQ(DDM_SearchSigData_Box_NotLock(ctx, -100, -100, 100, 100, 30, 30, 1, 1), 1);
  ASSERT_TRUE(pinMarked()) << "the two passes in turn";
  DDM_SigData_BitSet(ctx, 0, 0, 1, kBoxSearchMark, kBoxSearchPinMark);
  EXPECT_EQ(SigDataBoxSearchAfresh(ctx, -100, -100, 100, 100, 30, 30, 1, 1), 1);
  EXPECT_TRUE(pinMarked());
}

}  // namespace
