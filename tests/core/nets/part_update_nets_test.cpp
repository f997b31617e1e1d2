/*
 * Checks how nets, traces, rats and figure lines pass from an old part to the new one that
 * replaces it. The net check first tells whether the new shape has a pin for each connected old
 * pin; the net set then moves nets and pin references by pin name. The line change compares the
 * position and pad levels of equally named pins and either keeps a trace, cuts it and bridges the
 * gap with a rats, or drags the end along. It also widens a rectangle over what it touched. The
 * fixture builds both parts with matching names P1 and P2 and reads back the strings that are not
 * deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/part_update.h"
#include "core/nets/pin_names.h"
#include "core/nets/string_record_walk_internal.h"
#include "tests/core/nets/part_move_fixture.h"

namespace {

using rats_test::Seg;
using Segs = std::vector<Seg>;

// The three via rows differ in the levels that hold a pad, which is how a test makes a new pin
// cover or miss the level of a trace.
struct UpdateNets : part_move_test::PartMoveDesign {
  DataPH* oldSym = nullptr;
  DataPH* newSym = nullptr;
  // Starts inverted, with the extremes swapped, so that the first extent added replaces them.
  SymUpdateRect rect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  SymUpdateState state{nullptr, 0, "", 0, 0};

  void SetUp() override {
    PartMoveDesign::SetUp();
    SetAperture(2, 600, 600);
    ViaPad(1, 1, 2);  // via row 1: level 1
    ViaPad(2, 2, 2);  // via row 2: level 2
    ViaPad(3, 1, 2);  // via row 3: levels 1 and 2
    ViaPad(3, 2, 2);
  }
  // Names the part's pins P1, P2, ... in both records.
  SymPlace* Named(SymPlace* part) {
    // Stops at the first index without a pin. The part pin and the pin figure each hold a name,
    // and both must agree for the pins to be matched.
    for (int32_t k = 0; SymPin* pin = PinOf(part, k); ++k) {
      std::snprintf(pin->pinName, sizeof pin->pinName, "P%d", k + 1);
      std::snprintf(FigOf(part, k)->u.via.name, 14, "P%d", k + 1);
    }
    return part;
  }
  // The old part: P1 (net 5, via v1) at (900, 0), P2 (no net) at (1100, 0);
  // the new part: P1 (via q1) at p1, P2 at p2.
  void Parts(FmtXY p1, FmtXY p2, int32_t v1 = 1, int32_t q1 = 1) {
    SymPlace* a = AddPart({{v1, 900, 0, 5, 0}, {1, 1100, 0, 0, 0}});
    oldSym = SymbolOf(Named(a), 3);
    SymPlace* b = AddPart({{q1, p1.x, p1.y, 0, 0}, {1, p2.x, p2.y, 0, 0}});
    newSym = SymbolOf(Named(b), 4);
    // The names are written once more through the pages reached from the symbols, since those are
    // the records the calls under test are given.
    Named(PartPage(oldSym));
    Named(PartPage(newSym));
    // Drops the reports caused by building the parts, so a test counts just what the change itself
    // reports.
    TZMC_TestTakeReports();
  }
  int Change() { return DDM_SymUpdate_SigLineChange(ctx, &state, oldSym, newSym, &rect); }
  // Points of the net's strings in walk order, deleted strings left out. The callback returns
  // false to keep the walk going.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> LiveStrings(int32_t net) {
    std::vector<std::vector<std::pair<int32_t, int32_t>>> out;
    ForEachNetString(ctx, [&](NetGrpData& g, SigStringData* s) {
      if (g.netNo != net || (s->status & kSigStsDeleted)) return false;
      std::vector<std::pair<int32_t, int32_t>> pts;
      for (int32_t k = 0; k < s->used; ++k) pts.push_back({SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
      out.push_back(pts);
      return false;
    });
    return out;
  }
};

using Pts = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(UpdateNets, TheNetCheckWantsANewPinForEveryPinWithNet) {
  ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  Parts({900, 0}, {1100, 0});
  // Makes a shape whose via records carry the given pin names. The via page is tied to the shape
  // by the value in the shape's key[3].
  auto shape = [&](std::initializer_list<const char*> names) {
    DataPH* s = PDP_AllocNewDataArea_Shp();
    DataPH* vias = PDP_AllocNewDataArea_ShpVia(s->key[3].value, int32_t(names.size()));
    for (const char* n : names) {
      QNFigRec& r = PdpRecords<QNFigRec>(vias)[vias->cnt++];
      r = QNFigRec{};
      r.kind = kFigKindVia;
      std::strncpy(r.u.via.name, n, 13);
    }
    return s;
  };
  // The order of the new pins does not matter; they are matched by name.
  EXPECT_EQ(DDM_SymUpdat_PinDef_NetCheck(ctx, oldSym, shape({"P2", "P1"})), 0);
  EXPECT_EQ(DDM_SymUpdat_PinDef_NetCheck(ctx, oldSym, shape({"P1"})), 0);  // P2 has no net
  // Pin names are compared with regard to case: p1 does not stand in for P1, which has a net.
  EXPECT_EQ(DDM_SymUpdat_PinDef_NetCheck(ctx, oldSym, shape({"P2", "p1"})), -1);
  EXPECT_EQ(DDM_SymUpdat_PinDef_NetCheck(ctx, oldSym, nullptr), -2);
  EXPECT_EQ(DDM_SymUpdat_PinDef_NetCheck(ctx, nullptr, shape({"P1"})), -1);
  oldSym->key[3].value = 77;
  EXPECT_EQ(DDM_SymUpdat_PinDef_NetCheck(ctx, oldSym, shape({"P1"})), -3);
}

TEST_F(UpdateNets, NetsGoToTheNewPinsOfTheSameNameAndTheReferenceFollows) {
  Parts({900, 0}, {1100, 0});
  const DAMPageNo oldNo = No(PartPage(oldSym)), newNo = No(PartPage(newSym));
  ASSERT_NE(DDM_GetPinRefRec(ctx, oldNo, 0), nullptr);
  ASSERT_EQ(DDM_SymUpdate_NetSet(ctx, oldSym, newSym), 1);
  SymPlace* fresh = PartPage(newSym);
  EXPECT_EQ(FigOf(fresh, 0)->lgNet, 5);
  EXPECT_EQ(PinOf(fresh, 0)->netPages[0], No(Net(5)));
  EXPECT_TRUE(IsPagenoEmpty(PinOf(fresh, 1)->netPages[0]));
  // The reference moves instead of being copied: it is gone under the old part's page and found
  // under the new one's with the same pin index.
  EXPECT_EQ(DDM_GetPinRefRec(ctx, oldNo, 0), nullptr);
  const PinRef* ref = DDM_GetPinRefRec(ctx, newNo, 0);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->pinIndex, 0);
  EXPECT_EQ(DDM_SymUpdate_NetSet(ctx, nullptr, newSym), -1);
  EXPECT_EQ(DDM_SymUpdate_NetSet(ctx, oldSym, nullptr), -2);
}

TEST_F(UpdateNets, AMovedPinTakesItsRatsEndAndCutsATraceStartingThere) {
  Parts({900, 500}, {1100, 0});
  AddRats(5, 1, 1, {900, 0}, {5000, 0});
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 3000, 0}, {kSigPointLine, 3000, 3000}});
  // Read before the change, because the rest of the trace becomes a new string. Its second point
  // must still carry this element number.
  const int32_t pointElement = SigStringPoint(StringOf(5), 2)->elementNo;
  ASSERT_EQ(Change(), 1);
  // The rats end follows; the trace loses its pin end, a rats joins the new
  // pin to its second point and the rest is a new string.
  EXPECT_EQ(RatsOf(5), (Segs{{900, 500, 5000, 0}, {900, 500, 3000, 0}}));
  EXPECT_EQ(LiveStrings(5), (std::vector<Pts>{{{3000, 0}, {3000, 3000}}}));
  EXPECT_TRUE(StringOf(5)->status & kSigStsDeleted);
  SigStringData* rest = nullptr;
  ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) {
    if (!(s->status & kSigStsDeleted)) rest = s;
    return false;
  });
  ASSERT_NE(rest, nullptr);
  // The old second point now begins the string, so its kind has to change from line to first.
  EXPECT_EQ(SigStringPoint(rest, 0)->kind, kSigPointFirst);
  EXPECT_EQ(SigStringPoint(rest, 1)->elementNo, pointElement);
  EXPECT_LE(rect.minX, 900 - 0);
  EXPECT_GE(rect.maxY, 500);
  // Everything it changed was reported, the new records registered.
  int registered = 0;
  // Registrations alone are counted; updates and deletions of existing records are reported as
  // other operations.
  for (const TzmcReport& r : TZMC_TestTakeReports()) registered += r.operation == kTzmcRegister;
  EXPECT_EQ(registered, 2);  // the new rats and the rest of the trace
}

TEST_F(UpdateNets, APinInPlaceWhoseNewPadCoversTheLevelKeepsItsTrace) {
  Parts({900, 0}, {1100, 0});
  // Pin P1 stays at (900, 0) and its new pad is on level 1 like the trace, so there is no reason
  // to cut.
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 3000, 0}});
  ASSERT_EQ(Change(), 1);
  EXPECT_EQ(LiveStrings(5), (std::vector<Pts>{{{900, 0}, {3000, 0}}}));
  EXPECT_TRUE(RatsOf(5).empty());
}

TEST_F(UpdateNets, OnceATraceIsCutTheLaterTracesAtThePinAreCutToo) {
  // The old pad covers levels 1 and 2, the new one level 2 only.
  Parts({900, 0}, {1100, 0}, 3, 2);
  AddString(5, 2, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 900, 3000}});   // covered: kept
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 3000, 0}});     // not covered: cut
  // The order of these three strings is the point of the test: the same kind of level 2 trace is
  // kept before the cut and lost after it.
  AddString(5, 2, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 900, -3000}});  // covered, but cut
  ASSERT_EQ(Change(), 1);
  // A two-point trace that loses its pin end has one point left, which makes no string. Each of
  // the two cut traces therefore leaves just a rats.
  EXPECT_EQ(LiveStrings(5), (std::vector<Pts>{{{900, 0}, {900, 3000}}}));
  EXPECT_EQ(RatsOf(5).size(), 2u);
}

TEST_F(UpdateNets, APinWithoutNetStillDragsItsFigureLines) {
  Parts({900, 0}, {1100, 800});
  QNFigRec rec{};
  // The line starts at the old P2, which has no net, and so follows the pin by position alone.
  rec.kind = kFigKindLine, rec.tableNo = 1, rec.u.ends = {1100, 0, 5000, 0};
  DataPH* page = nullptr;
  QNFigRec* line = PDL_InsertNewData(1, &rec, &page);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(Change(), 1);
  EXPECT_EQ(line->u.ends.x1, 1100);
  EXPECT_EQ(line->u.ends.y1, 800);
  // The stored difference runs from the first end to the second: 0 - 800 = -800. It must be
  // renewed together with the moved end.
  EXPECT_EQ(line->p.d.dy, -800);
  EXPECT_EQ(rect.maxY, 800);
  // The rectangle takes in the far end as well, although that end did not move, because the whole
  // line looks different.
  EXPECT_EQ(rect.maxX, 5000);
}

}  // namespace
