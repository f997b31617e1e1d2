// The manual void of a ball field's fill around its signal vias (the
// benchmark's design, smaller where the plain path runs): the area against
// GEOS's cut, both boolean paths writing the same pages, and the progress
// messages one per item in the items' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/settings/registry.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/tables/level_table.h"
#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/void/passes/manual_void.h"
#include "core/void/plane_convert.h"
#include "tests/support/seeded_board.h"
#include "tests/support/geos_oracle.h"

namespace {

using namespace void_passes_test;
using tolva::test::Geos;

constexpr int32_t kHalfWidth = 10000;

struct ManualVoidField : VoidDesign {
  DAMPageNo fillNo = 0;
  std::vector<ManualVoidItem> items;
  VoidSettings vs = NoClearances();

  // A side x side field with that many vias; every via an item.
  void Field(int side, int vias) {
    fillNo = seeded_board::BuildBallField(*this, 1, side, vias);
    for (int32_t j = 0; j < NetListCount(ctx); ++j) {
      NetGrpData* grp = NetListGroup(ctx, j);
      for (int32_t k = 0; grp && k < grp->count; ++k)
        if (void* page = NetGrpDataPage(ctx, grp, k, kPageCodeSigVia))
          for (int32_t i = 0; i < DAM_GetCount(dam(), page); ++i)
            items.push_back({kPageCodeSigVia, No(page), i, 0, grp->netNo});
    }
    vs.viaClearance = seeded_board::kClearanceMm;
    vs.maxPoints = 1 << 30;
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  }
  DataPH* Fill() { return DAM_GetPageHeader(DAM_GetPage(dam(), fillNo)); }
  // Voids the fill; the new fills' pages. With bytes, each page's bytes
  // after its header go there and the void is undone; else it is final.
  std::vector<DAMPageNo> Void(ProgressPort* port = nullptr, std::vector<std::vector<char>>* bytes = nullptr) {
    ManualVoidItems list{fillNo, int32_t(items.size()), int32_t(items.size()), items.data()};
    int code = -1;
    VoidOpeBack* ob = DDM_ManualVoid(nullptr, ctx, &list, &vs, port, 0, 0, &code);
    EXPECT_EQ(code, kVoidDone);
    std::vector<DAMPageNo> made;
    for (int32_t k = 0; ob && ob->newFills && k < ob->newFills->count; ++k)
      made.push_back(ob->newFills->Entries()[k].pageNo);
    if (!bytes) {
      DDM_ManualVoidOpeBackFlush(nullptr, ctx, ob);
      return made;
    }
    for (DAMPageNo no : made) {
      const DataPH* h = DAM_GetPageHeader(DAM_GetPage(dam(), no));
      const char* b = reinterpret_cast<const char*>(h);
      bytes->emplace_back(b + kDataPHBytes, b + h->pageSize);
    }
    DDM_ManualVoidOpeBack(nullptr, ctx, ob);
    return made;
  }
  NurisPtr SetOf(const std::vector<DAMPageNo>& pages) {
    NurisPtr s;
    for (DAMPageNo no : pages) s.reset(NurisAppend(s.release(), PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPage(dam(), no))));
    return s;
  }
  // GEOS's cut: the fill shrunk by the half width less the union of the
  // vias' pad clearance shapes.
  Geos::Geom GeosCut(Geos& g) {
    DataPH* fill = Fill();
    const MinMaxRect area{fill->area[0], fill->area[1], fill->area[2], fill->area[3]};
    NurisPtr before(NurisAppend(nullptr, PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(fill))));
    Geos::Geom shrunk = g.Buffer(g.MultiPolygon(before.get()).get(), -kHalfWidth, 2.5);
    const int32_t d = dtol(seeded_board::kClearanceMm * 100000 * kVoidPadFactor) + kHalfWidth;
    NurisPtr shapes;
    for (const ManualVoidItem& item : items) {
      const auto* via = static_cast<const ::SigVia*>(SigFixedSlot(DAM_GetPage(dam(), item.pageNo), kSigViaBytes,
                                                                item.recordIndex));
      if (Heiro* c = PadClearanceShape(ctx, d, area, 1, via->viaNo, via->x, via->y))
        shapes.reset(NurisAppend(shapes.release(), NuriAppend(nullptr, c, kHeiroOutline)));
    }
    return g.Difference(shrunk.get(), g.UnaryUnion(g.MultiPolygon(shapes.get()).get()).get());
  }
};

// Without the grow-back the void is GEOS's cut of the vias' clearances out
// of the shrunk fill, over the whole 32 x 32 field with its 1,000 vias.
TEST_F(ManualVoidField, WithoutTheGrowBackTheAreaIsGeossCut) {
  ASSERT_EQ(SetMachineRegistry("no", 3, kEnvRegString, "After Offset"), 1);
  Field(32, 1000);
  Geos g;
  const double want = g.Area(GeosCut(g).get());
  NurisPtr voided = SetOf(Void());
  ASSERT_TRUE(voided);
  const double got = g.Area(g.MultiPolygon(voided.get()).get());
  EXPECT_NEAR(got, want, want * 1e-5);
  RecordProperty("area", std::to_string(got));
}

// Grown back: the area the void made when it cut each item in turn
// (measured on this design before the cuts were gathered into one), less
// the spurs and necks narrower than the plane line since every region is
// stored as the copper the line draws (17,140,256,195,596 square units
// before, 0.19 % more), and valid polygons.
TEST_F(ManualVoidField, GrownBackTheAreaIsThatOfTheCutsInTurnAndTheOutlinesAreValid) {
  constexpr double kInTurn = 17107706294283.275;
  Field(32, 1000);
  Geos g;
  NurisPtr voided = SetOf(Void());
  ASSERT_TRUE(voided);
  const double got = g.Area(g.MultiPolygon(voided.get()).get());
  EXPECT_NEAR(got, kInTurn, kInTurn * 1e-5);
  for (int32_t i = 0; i < voided->count; ++i) EXPECT_TRUE(g.IsValid(g.Polygon((*voided)[i]).get())) << i;
  RecordProperty("area", std::to_string(got));
}

// Both boolean paths write the same pages and send the same messages: one
// text and one step per item, in order, each followed by its cancel check.
TEST_F(ManualVoidField, ThePlainAndIndexedPathsWriteTheSamePagesAndSayTheSame) {
  Field(8, 60);
  std::vector<std::vector<char>> pages[2];  // after their headers
  std::vector<std::string> logs[2];
  for (int plain = 0; plain < 2; ++plain) {
    VoidBoolSetPlain(plain == 1);
    RecordingPort port;
    // Element numbers run on across voids: both start from the same one.
    TZMC_ReqInitElementNo(TZMC_GetClient(), 1000);
    Void(&port, &pages[plain]);
    logs[plain] = port.log;
  }
  VoidBoolSetPlain(false);
  ASSERT_FALSE(pages[0].empty());
  ASSERT_EQ(pages[0].size(), pages[1].size());
  for (size_t i = 0; i < pages[0].size(); ++i) {
    const std::vector<char>&a = pages[0][i], &b = pages[1][i];
    ASSERT_EQ(a.size(), b.size()) << i;
    size_t at = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
    EXPECT_EQ(at, a.size()) << "page " << i << " differs from byte " << at;
  }
  EXPECT_EQ(logs[0], logs[1]);
  int texts = 0;
  for (const std::string& m : logs[0]) texts += m.rfind("T ", 0) == 0;
  EXPECT_GE(texts, int(items.size()));
}

}  // namespace
