// The renumbering walks gather the records once; these tests hold them to
// the rule they replace, written out as its plain double loop (old numbers
// outside, the whole design inside), on random designs whose rows leave
// free slots between them, so that records moved to higher rows are met
// again.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/tables/via_renumber.h"
#include "core/tables/via_table_internal.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

// Holds a random design that can be recorded, renumbered and put back. vias and pinPages point
// into the open design, so they have to be emptied whenever it is rebuilt.
struct RenumberWalk : via_board::ViaBoard {
  std::mt19937 rng;
  std::vector<SigVia*> vias;
  std::vector<DataPH*> pinPages;  // newest first, as the walk meets them

  void SetUp() override {
    ViaBoard::SetUp();
    SetDrills(2, {2, 3});
    SetDrills(3, {0, 4});
    Up();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  }
  int Pick(int n) { return int(rng() % uint32_t(n)); }

  void RandomDesign(uint32_t seed) {
    rng.seed(seed);
    int rows = 4 + Pick(12);
    for (int i = 0; i < rows; ++i) {
      QNViaTblRec row{};
      row.defViaNo = 1 + Pick(3);
      row.drlNo = Pick(5);
      for (int v = 1; v <= 4; ++v) row.apt[v] = TVT_MakeAptNo(Pick(4) == 0, uint32_t(Pick(5)), uint32_t(Pick(60)));
      // Rows are added before some are freed: an add reuses a free slot, which would break the
      // numbering 1024 + i asserted here.
      ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), kViaFirstGenerated + i);
    }
    for (int i = 0; i < rows; ++i)
      if (Pick(4) == 0) Via(kViaFirstGenerated + i)->setMode = kViaSetFree;
    auto number = [&] {
      int32_t n = kViaFirstGenerated + Pick(rows);
      return Via(n)->setMode == kViaSetFree ? kViaFirstGenerated : n;
    };
    // number() falls back on row 1024 when it draws a free row, so that row must be in use before
    // the first via or pin is placed.
    if (Via(kViaFirstGenerated)->setMode == kViaSetFree) Via(kViaFirstGenerated)->setMode = kViaSetGenerated;
    // Lines start on the six x positions that vias and pins use and end 5000 beyond one of them,
    // so just their first ends meet a via.
    for (int i = 0, n = 5 + Pick(20); i < n; ++i)
      Line(1 + Pick(3), int16_t(1 + Pick(4)), 100000 * Pick(6), 0, 100000 * Pick(6) + 5000, 0);
    for (int i = 0, n = 5 + Pick(30); i < n; ++i) vias.push_back(Via(1 + Pick(3), number(), 100000 * Pick(6), 0));
    for (int p = 0, pages = 1 + Pick(3); p < pages; ++p) {
      int n = 1 + Pick(6);
      DataPH* page = PDP_AllocNewDataArea_Pin(200 + p, n);
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int i = 0; i < n; ++i) recs[i] = Pin(number(), 100000 * Pick(6), 0, 1 + Pick(3));
      page->cnt = n;
      pinPages.insert(pinPages.begin(), page);
    }
  }

  struct State {
    std::vector<int32_t> vias, pins;
    std::vector<char> rows;
  };
  State Take() {
    State s;
    for (SigVia* v : vias) s.vias.push_back(v->viaNo);
    ForEachPin([&](QNFigRec& p) { s.pins.push_back(p.tableNo); });
    void* t = Vias();
    const char* from = reinterpret_cast<const char*>(VT_Rows(t));
    s.rows.assign(from, from + sizeof(QNViaTblRec) * size_t(VT_LastHeld(t) + 1));
    return s;
  }
  // Relies on the order of Take: the pins go back through the same ForEachPin walk that read them.
  void Put(const State& s) {
    for (size_t i = 0; i < vias.size(); ++i) vias[i]->viaNo = s.vias[i];
    size_t k = 0;
    ForEachPin([&](QNFigRec& p) { p.tableNo = s.pins[k++]; });
    std::memcpy(VT_Rows(Vias()), s.rows.data(), s.rows.size());
  }
  template <typename Fn>
  void ForEachPin(Fn fn) {
    for (DataPH* page : pinPages) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = 0; i < page->cnt; ++i) fn(recs[i]);
    }
  }

  // The rule as written: for each old number, walk the whole design. A
  // number whose first via cannot be recomputed keeps its vias; the result
  // is 0 then, and the numbers after it go on.
  int LiteralVias() {
    // Read once before the loop, so rows added above it during the run are not taken as old
    // numbers. A via moved from 1024 to 1027 is met again at n = 1027 if last reaches that far;
    // one moved to a lower number is not.
    int32_t last = VT_Last(Vias());
    int result = 1;
    for (int32_t n = kViaFirstGenerated; n <= last; ++n) {
      bool have = false, failed = false;
      int32_t m = 0;
      for (int32_t i = 0; i < NetListCount(ctx); ++i) {
        NetGrpData* grp = NetListGroup(ctx, i);
        for (int32_t j = 0; j < grp->count; ++j) {
          void* page = NetGrpDataPage(ctx, grp, j, kPageCodeSigVia);
          for (int32_t r = 0; page && r < SigPageCount(ctx, page); ++r) {
            auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
            if (v->viaNo != n || failed) continue;
            if (!have) {
              int32_t d = Via(n)->defViaNo;
              if (d < 1 || DDM_SetViaNewViaNo(ctx, grp->netNo, v, d, n, 0, 1, 0) < 1) {
                result = 0;
                failed = true;
                continue;
              }
              m = v->viaNo;
              have = true;
            } else {
              v->viaNo = m;
            }
          }
        }
      }
    }
    return result;
  }
  int LiteralPins() {
    int32_t last = VT_Last(Vias());
    int result = 1;
    for (int32_t n = kViaFirstGenerated; n <= last; ++n) {
      bool have = false;
      int32_t m = 0;
      for (DataPH* page : pinPages) {
        auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
        for (int32_t i = 0; i < page->cnt; ++i) {
          QNFigRec& p = recs[i];
          if (p.tableNo != n) continue;
          if (!have) {
            // Unlike with the vias, a result of 0 ends just this page: have stays false, so the
            // next page tries again with its first pin of this number.
            int r = DDM_SetPinNewViaNo(ctx, p.lgNet, &p, Via(n)->defViaNo, n, 0, 1, 1);
            if (r == 0) {
              result = 0;
              break;
            }
            // A negative result settles the number as n itself: this pin and those met after it
            // keep n, and the overall result is not lowered.
            m = r < 0 ? n : p.tableNo;
            have = true;
          }
          p.tableNo = m;
        }
      }
    }
    return result;
  }
};

TEST_F(RenumberWalk, GatheredWalksGiveTheNumbersOfTheDoubleLoop) {
  int moved = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // gtest has already run SetUp and will run TearDown after the body, so each round first closes
    // the design left open before it.
    TearDown();
    vias.clear();
    pinPages.clear();
    SetUp();
    RandomDesign(seed);
    State start = Take();
    int literalVias = LiteralVias();
    int literalPins = LiteralPins();
    State literal = Take();
    // Both runs start from the same numbers and rows, and both do the vias before the pins,
    // because the via pass can change the rows the pins are then matched against.
    Put(start);
    EXPECT_EQ(DDM_SigViaUpdate2(ctx), literalVias);
    EXPECT_EQ(DDM_PinUpdate(ctx), literalPins);
    State fast = Take();
    EXPECT_EQ(fast.vias, literal.vias);
    EXPECT_EQ(fast.pins, literal.pins);
    // Comparing the rows byte for byte also holds the walks to placing new rows in the same slots.
    EXPECT_TRUE(fast.rows == literal.rows);
    moved += fast.vias != start.vias;
  }
  EXPECT_GT(moved, 20);  // the designs really renumber
}

}  // namespace
