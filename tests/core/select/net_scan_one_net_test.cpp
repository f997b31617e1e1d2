// A scan of one net number finds the net's groups through the net-number
// index: after any sequence of the list's real changes it must offer exactly
// what the walk of the whole list offers.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "core/db/store/root_entry_set.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_load_fixups.h"
#include "core/select/net_scan_internal.h"
#include "tests/core/select/select_fixture.h"

namespace {

// Collects every rats record of one net; 'indexed' decides whether the scan
// may take the one-net path.
class RatsOfNet : public NetScanTest {
 public:
  RatsOfNet(int32_t net, bool indexed) : net_(net), indexed_(indexed) {}
  bool AdmitNet(const NetGrpData* grp) override { return grp->netNo == net_; }
  int32_t OnlyNet() const override { return indexed_ ? net_ : kScanAnyNet; }
  bool AdmitPage(uint32_t code) override { return code == kPageCodeRats; }
  bool Test(DDMContext*, const ScanRecord& r, int32_t*) override {
    seen.emplace_back(r.grpPageNo, r.netIndex, r.pageIndex, r.index);
    return false;
  }
  std::vector<std::tuple<DAMPageNo, int32_t, int32_t, int32_t>> seen;

 private:
  int32_t net_;
  bool indexed_;
};

struct OneNetScan : select_test::SelectDesign {
  std::vector<int32_t> ListedAt(int32_t net) {
    std::vector<int32_t> at;
    for (int32_t i = 0; i < NetListCount(ctx); ++i)
      if (const NetGrpData* g = NetListGroup(ctx, i); g && g->netNo == net) at.push_back(i);
    return at;
  }
  void ExpectSameAsWholeWalk(int32_t net) {
    SCOPED_TRACE(testing::Message() << "net " << net);
    EXPECT_EQ(NetIndexPositions(ctx, net), ListedAt(net));
    RatsOfNet fast(net, true), slow(net, false);
    NetScanAll(ctx, fast);
    NetScanAll(ctx, slow);
    EXPECT_EQ(fast.seen, slow.seen);
    const std::vector<int32_t> at = ListedAt(net);
    EXPECT_EQ(NetIndexFind(ctx, net), at.empty() ? nullptr : NetListGroup(ctx, at.front()));
  }
};

TEST_F(OneNetScan, OffersWhatTheWholeWalkOffersAfterEveryChangeOfTheList) {
  std::mt19937 rng(20261215);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int32_t spare = 100;
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    switch (pick(0, 5)) {
      case 0:
      case 1:  // a rats line in the net's first group (made when missing)
        AddRats(pick(1, 8), 1, 1, {pick(0, 9) * 1000, 0}, {pick(0, 9) * 1000, 5000});
        break;
      case 2: {  // a second group of a number, as a design file may carry it
        const int32_t net = pick(1, 8);
        AddRats(spare, 1, 1, {0, 0}, {1000, 1000});
        Net(spare++)->netNo = net;
        NetIndexForget(ctx);
        break;
      }
      case 3: {  // a net group deleted: its list entry blanked
        const int32_t n = NetListCount(ctx);
        if (n > 0) DDM_PCBInf_SetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, pick(0, n - 1), 0);
        break;
      }
      case 4: {  // the load fix-up numbers a group without a number
        const int32_t n = NetListCount(ctx);
        NetGrpData* g = n > 0 ? NetListGroup(ctx, pick(0, n - 1)) : nullptr;
        if (g) g->netNo = 0;
        DDM_Load_0LgnetCheck(ctx);
        break;
      }
      default:  // look-ups only: the index catches up on its own
        NetGrpFind(ctx, pick(1, 8));
        break;
    }
    for (int32_t net = 0; net <= 10; ++net) ExpectSameAsWholeWalk(net);
    if (HasFailure()) return;
  }
}

}  // namespace
