// Registrations into nets whose page lists keep changing land exactly where a
// plain walk of each net's pages from its first entry says they should, even
// though the registering walk starts past entries it already knows.
#include <gtest/gtest.h>

#include <random>

#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

constexpr int32_t kNets = 6;

struct SigRegisterWalk : tolva::test::NetDesign {
  std::mt19937 rng{20261216};

  int32_t Pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }

  void SetUp() override {
    storeBytes = 256 * 1048576;
    NetDesign::SetUp();
    for (int32_t n = 1; n <= kNets; ++n) {
      NetGrpData* g = DDM_NetGrpCreate(ctx, n, "N", "", 0);
      ASSERT_GT(DDM_PCBInf_AddNetPage(ctx, g), 0);
    }
  }
  NetGrpData* Group(int32_t netNo) { return NetGrpFind(ctx, netNo); }
  std::vector<DAMPageNo> Entries(int32_t netNo) {
    NetGrpData* g = Group(netNo);
    std::vector<DAMPageNo> out;
    for (int32_t i = 0; i < g->count; ++i) out.push_back(NetGrpPageAt(g, i));
    return out;
  }

  // The plain rules, walked from the first entry every time: the first string
  // page whose next free slot holds the capacity; the first via page.
  DAMPageNo PlainStringPage(int32_t netNo, int32_t capacity) {
    NetGrpData* g = Group(netNo);
    for (int32_t i = 0; i < g->count; ++i) {
      void* page = NetGrpDataPage(ctx, g, i, kPageCodeSigString);
      if (!page || Count(page) >= Max(page)) continue;
      auto* slot = static_cast<SigStringData*>(SigVarRecord(page, Count(page)));
      if (slot && slot->kind == kSigKindString && slot->capacity >= capacity) return No(page);
    }
    return 0;
  }
  DAMPageNo PlainViaPage(int32_t netNo) {
    NetGrpData* g = Group(netNo);
    for (int32_t i = 0; i < g->count; ++i)
      if (void* page = NetGrpDataPage(ctx, g, i, kPageCodeSigVia)) return No(page);
    return 0;
  }

  // Where a registration landed: the page whose count rose, or the newly
  // listed one (0 when nothing was stored).
  DAMPageNo Landed(int32_t netNo, const std::vector<DAMPageNo>& before, const std::vector<int32_t>& counts) {
    std::vector<DAMPageNo> after = Entries(netNo);
    if (after.size() > before.size()) return after.back();
    for (size_t i = 0; i < before.size(); ++i) {
      void* page = IsPagenoEmpty(before[i]) ? nullptr : DAM_GetPage(dam(), before[i]);
      if (page && Count(page) != counts[i]) return before[i];
    }
    return 0;
  }
  std::vector<int32_t> Counts(const std::vector<DAMPageNo>& entries) {
    std::vector<int32_t> out;
    for (DAMPageNo no : entries) {
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(dam(), no);
      out.push_back(page ? Count(page) : -1);
    }
    return out;
  }

  void RegisterString(int32_t netNo, int round) {
    int32_t capacity = Pick(1, 6);
    StringBuf s(capacity);
    for (int32_t i = 0; i < capacity; ++i) s.Add(i ? 0x112 : 0x111, 1000 * i, round);
    DAMPageNo want = PlainStringPage(netNo, capacity);
    std::vector<DAMPageNo> before = Entries(netNo);
    std::vector<int32_t> counts = Counts(before);
    ASSERT_GT(DDM_RegistorSigLine(ctx, s.data(), netNo, "", ""), 0) << "round " << round;
    DAMPageNo got = Landed(netNo, before, counts);
    if (want) {
      EXPECT_EQ(got, want) << "string, round " << round;
    } else {
      EXPECT_EQ(Entries(netNo).size(), before.size() + 1) << "string needing a new page, round " << round;
    }
  }
  void RegisterVia(int32_t netNo, int round) {
    SigVia v;
    DDM_MakeFmtSigVia(ctx, 1, -1, 0, round, 0, &v);
    DAMPageNo want = PlainViaPage(netNo);
    size_t listed = Entries(netNo).size();
    void* page = nullptr;
    ASSERT_NE(DDM_RegistorSigVia(ctx, &v, netNo, "", "", &page), nullptr) << "round " << round;
    if (want) {
      EXPECT_EQ(No(page), want) << "via, round " << round;
    } else {
      EXPECT_EQ(Entries(netNo).size(), listed + 1) << "via needing a new page, round " << round;
      EXPECT_EQ(No(page), Entries(netNo).back());
    }
  }
  // A data page of the net, or null.
  void* SomePage(int32_t netNo, uint32_t pageCode) {
    std::vector<DAMPageNo> e = Entries(netNo);
    if (e.empty()) return nullptr;
    return NetGrpDataPage(ctx, Group(netNo), Pick(0, int32_t(e.size()) - 1), pageCode);
  }
};

TEST_F(SigRegisterWalk, ChangingPageListsGiveThePagesAPlainWalkChooses) {
  for (int round = 0; round < 6000; ++round) {
    const int32_t net = Pick(1, kNets);
    switch (Pick(0, 19)) {
      case 0: {  // a string page with several free slots joins the net
        void* page = DDM_SigStringPageCreate(ctx, Pick(2, 4), Pick(1, 6));
        ASSERT_GT(DDM_NetGrpAddDataPage(ctx, page, net, "", ""), 0);
        break;
      }
      case 1:  // a page of the net is deleted, its entry left behind
        if (void* page = SomePage(net, Pick(0, 1) ? kPageCodeSigString : kPageCodeSigVia))
          DAM_DeletePage(dam(), No(page));
        break;
      case 2: {  // an entry of the net is blanked
        NetGrpData* g = Group(net);
        if (g->count > 0) NetGrpSetPageAt(g, Pick(0, g->count - 1), DAMPageNo{});
        break;
      }
      case 3:  // a later session removes a string record and so frees its slot
        if (Pick(0, 3) == 0) {
          DDM_Close(ctx);
          ctx = DDM_Open(store);
          ASSERT_NE(ctx, nullptr);
          if (void* page = SomePage(net, kPageCodeSigString); page && Count(page) > 0)
            DAM_SetCount(dam(), page, Count(page) - 1);
        }
        break;
      case 4:
      case 5:
      case 6:
        RegisterVia(net, round);
        break;
      default:
        RegisterString(net, round);
        break;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
