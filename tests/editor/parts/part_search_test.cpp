// Finding placed parts and their pins: pick corners against extent corners,
// box marks by corner and by region, hidden and locked parts, the cycling
// searches, the assign-name lookup and the pin search series.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/pages/environ_access.h"
#include "core/display/transform_context.h"
#include "core/editops/edit_batch_part_box.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/part_search.h"
#include "editor/parts/pin_fig_lines.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/parts/part_pick_held.h"

namespace {

struct PartSearch : tolva::test::SelEngineFixture {
  void SetUp() override {
    SelEngineFixture::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
  }
  void Name(int32_t part, const char* assign) {
    std::memset(PartRec(part).assignName, 0, sizeof PartRec(part).assignName);
    std::memcpy(PartRec(part).assignName, assign, std::strlen(assign));
  }
  // The element number of the list's one part (0 for none); frees the list.
  int32_t Taken(ElemPickList* list) {
    if (!list) return 0;
    const int32_t no = list->count ? PdpSymRecord(list->entries[0].part)->elementNo : 0;
    MemFree(nullptr, list, "test");
    return no;
  }
  // The parts in the order of the page chain.
  std::vector<int32_t> ChainOrder() {
    std::vector<int32_t> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      out.push_back(PdpSymRecord(p)->elementNo);
    return out;
  }
  uint32_t Marks(int32_t part) { return PartRec(part).head & 0xFF; }
};

TEST_F(PartSearch, ClicksTestThePickCornersWhileTheResumingSearchTakesTheExtent) {
  // The extent is 0..4000 square; the pick area only the pads at 1000..2000.
  const int32_t a = Part(0, 0, 4000, 4000);
  const int32_t pick[8] = {1000, 1000, 2000, 1000, 2000, 2000, 1000, 2000};
  std::copy(pick, pick + 8, PartRec(a).padArea);
  EXPECT_EQ(Taken(tolva::test::PickHeldAndLetGo(ctx, 3500, 3500)), 0) << "outline, outside the pads";
  EXPECT_EQ(Taken(tolva::test::PickHeldAndLetGo(ctx, 1500, 1500)), a);
  EXPECT_EQ(Taken(tolva::test::PickHeldAndLetGo(ctx, 2000, 2000)), a) << "the border counts";
  EXPECT_EQ(Taken(PdpSymPickOne(nullptr, 3500, 3500)), a);
}

TEST_F(PartSearch, BoxesMarkByACornerInsideOrByMeetingTheOutline) {
  // A diamond round (0, 0) with its corners 1000 out on the axes.
  const int32_t d = Part(0, 0, 1, 1);
  const int32_t diamond[8] = {1000, 0, 0, 1000, -1000, 0, 0, -1000};
  std::copy(diamond, diamond + 8, PartRec(d).padArea);
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    int32_t marked;
  } cases[] = {
      {"one corner inside", 900, -100, 1100, 100, 1},
      {"a corner exactly on the box edge", 1000, -100, 1200, 100, 1},
      {"a thin box across the middle, no corner inside", -200, -200, 200, 200, 1},
      {"a box crossing one edge only", 400, 400, 800, 800, 1},
      {"near the edge but apart", 600, 600, 900, 900, 0},
      {"far off", 5000, 5000, 6000, 6000, 0},
  };
  for (const Case& c : cases) {
    PartBoxKind told;
    EXPECT_EQ(PdpSymBoxMark(told, 1, c.x1, c.y1, c.x2, c.y2, 2), c.marked) << c.what;
    EXPECT_EQ(Marks(d), c.marked ? 2u : 0u) << c.what;
  }
}

TEST_F(PartSearch, BoxMarksReportEachPartWholeAndLeaveHiddenAndBusyPartsAlone) {
  const int32_t a = Part(0, 0, 500, 500), b = Part(1000, 0, 500, 500);
  const int32_t hidden = Part(2000, 0, 500, 500, 0, 6);  // its pad is on no shown level
  const int32_t held = Part(3000, 0, 500, 500, kPdpHeld);
  const int32_t locked = Part(4000, 0, 500, 500, kPdpLocked);
  TZMC_TestTakeReports();
  PartBoxKind told;
  EXPECT_EQ(PdpSymBoxMark(told, 1, -100, -100, 5000, 600, 1), 3);
  EXPECT_EQ(told.Count(), 3u);
  std::vector<int32_t> reported;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    EXPECT_EQ(r.operation, kTzmcUpdate);
    EXPECT_EQ(r.dataCode, kPageCodeSymbol);
    EXPECT_EQ(r.payload.size(), 290u);
    reported.push_back(r.elementNo);
  }
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<int32_t>{a, b, locked}));
  EXPECT_EQ(Marks(hidden) | Marks(held), 0u);
  // The unlocked form leaves the locked part and tells nothing; clear first
  // takes the old marks off.
  EXPECT_EQ(PdpSymBoxMarkUnlocked(1, -100, -100, 5000, 600, 1), 2);
  EXPECT_EQ(Marks(locked), 0u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(Taken(tolva::test::PickHeldAndLetGo(ctx, 2200, 200)), 0) << "hidden";
  EXPECT_EQ(Taken(tolva::test::PickHeldAndLetGo(ctx, 4200, 200)), locked);
  EXPECT_EQ(Taken(PdpSymPickUnlocked(nullptr, 4200, 200)), 0);
}

TEST_F(PartSearch, PickOneCyclesInChainOrderAndWraps) {
  Part(0, 0, 500, 500), Part(0, 0, 500, 500), Part(0, 0, 500, 500);
  const std::vector<int32_t> chain = ChainOrder();
  std::vector<int32_t> seen;
  for (int k = 0; k < 4; ++k) seen.push_back(Taken(PdpSymPickOne(nullptr, 100, 100)));
  EXPECT_EQ(seen, (std::vector<int32_t>{chain[0], chain[1], chain[2], chain[0]}));
}

TEST_F(PartSearch, ASearchSeriesGivesEachHitOnceThenNull) {
  Part(0, 0, 500, 500), Part(5000, 0, 500, 500), Part(0, 0, 500, 500);
  const FmtXY pt{100, 100};
  std::vector<DataPH*> got;
  for (int restart = 1; DataPH* p = PdpSymSearch(nullptr, restart, 1, &pt); restart = 0) {
    got.push_back(p);
    ASSERT_LE(got.size(), 2u);
  }
  EXPECT_EQ(got.size(), 2u);
  EXPECT_NE(got[0], got[1]);
  // A series begun in the middle of the chain wraps round to its first hit.
  EXPECT_NE(PdpSymSearch(nullptr, 1, 1, &pt), nullptr);
  EXPECT_NE(PdpSymSearch(nullptr, 0, 1, &pt), nullptr);
  EXPECT_EQ(PdpSymSearch(nullptr, 0, 1, &pt), nullptr);
  // No points: every part.
  int all = 0;
  for (int restart = 1; PdpSymSearch(nullptr, restart, 0, nullptr); restart = 0) ++all;
  EXPECT_EQ(all, 3);
  // The placement leaves a part page's record count at 0: still a part.
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    dam_Set_cnt_of_DataPH(p, 0);
  EXPECT_NE(PdpSymSearch(nullptr, 1, 1, &pt), nullptr);
}

TEST_F(PartSearch, OnTheViewAPointWithinHalfAPixelOfTheOutlineHits) {
  Part(0, 0, 10000, 10000);
  ViewWndState st{};
  st.clientWidth = 400, st.clientHeight = 400, st.unitsPerPixel = st.unitsPerPixelY = 1000;
  DisplaySC sc{};
  ASSERT_EQ(DSP_TransformSC(nullptr, &st, &sc), 1);
  const FmtXY near{10400, 5000}, off{11000, 5000};
  EXPECT_NE(PdpSymSearch(&sc, 1, 1, &near), nullptr);
  EXPECT_EQ(PdpSymSearch(nullptr, 1, 1, &near), nullptr) << "in design units it misses";
  EXPECT_EQ(PdpSymSearch(&sc, 1, 1, &off), nullptr);
}

TEST_F(PartSearch, AssignNamesAreFoundWithoutBlanksOrLetterCase) {
  const int32_t a = Part(0, 0, 500, 500), b = Part(1000, 0, 500, 500, kPdpLocked);
  Name(a, "R12  ");
  Name(b, "u3");
  struct Case {
    const char* name;
    int skipLocked;
    int32_t found;
  } cases[] = {
      {"R12", 0, a}, {"  r12 ", 0, a}, {"U3", 0, b}, {"U3", 1, 0}, {"R1", 0, 0}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    ElemPickList* list = PdpSymFindByAssign(c.name, c.skipLocked);
    ASSERT_NE(list, nullptr) << c.name;
    EXPECT_EQ(list->count, c.found ? 1 : 0) << c.name;
    EXPECT_EQ(Taken(list), c.found) << c.name;
  }
  PartRec(a).head |= kPdpDeleted;
  EXPECT_EQ(Taken(PdpSymFindByAssign("R12", 0)), 0);
}

TEST_F(PartSearch, PartsAreFoundBySymbolNumber) {
  const int32_t a = Part(0, 0, 500, 500);
  DataPH* page = PartPage(a);
  const int32_t symNo = dam_Get_key_of_DataPH(page, 4);
  PartRec(a).shapeKey = 7;
  EXPECT_EQ(PdpSymGetBySymNo(symNo), page);
  EXPECT_EQ(PdpSymGetShapeNo(symNo), 7);
  EXPECT_EQ(PdpSymGetBySymNo(symNo + 100), nullptr);
  EXPECT_EQ(PdpSymGetShapeNo(symNo + 100), -1);
}

TEST_F(PartSearch, APinSeriesGivesEachPinOnceAndSkipsHeldOnesOnlyWhenAsked) {
  Part(0, 0, 2000, 2000), Part(0, 0, 2000, 2000), Part(0, 0, 2000, 2000);
  const FmtXY pt{1000, 1000};
  auto series = [&](int16_t level, int skipHeld) {
    std::vector<QNFigRec*> got;
    DataPH* page = nullptr;
    for (int restart = 1; QNFigRec* pin = PdpPinSearch(ctx, restart, level, skipHeld, 1, &pt, &page); restart = 0) {
      EXPECT_NE(page, nullptr);
      got.push_back(pin);
      if (got.size() > 5) break;
    }
    return got;
  };
  const std::vector<QNFigRec*> pins = series(1, 1);
  ASSERT_EQ(pins.size(), 3u);
  EXPECT_EQ(series(0, 1).size(), 3u) << "level 0: through the land";
  pins[1]->status |= kFigHeld;
  EXPECT_EQ(series(1, 1).size(), 2u);
  EXPECT_EQ(series(1, 0).size(), 3u);
  pins[2]->status |= kFigInUse;
  EXPECT_EQ(series(1, 0).size(), 2u);
  // The point search cycles through the free pins there.
  DataPH* page = nullptr;
  EXPECT_EQ(PdpPinSearchPoint(ctx, 1000, 1000, &page), pins[0]);
  EXPECT_EQ(PdpPinSearchPoint(ctx, 1000, 1000, &page), pins[0]);
  EXPECT_EQ(PdpPinSearchPoint(ctx, 5000, 5000, &page), nullptr);
}

TEST_F(PartSearch, PinSearchesOnALayerAndInABox) {
  Part(0, 0, 2000, 2000), Part(5000, 0, 2000, 2000);
  SetLevel(1, 1, 2);  // level 1 on layer 1, the layer of via layer 1
  TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
  DataPH* page = nullptr;
  EXPECT_NE(PdpPinSearchOnLayer(ctx, 1, 1000, 1000, &page), nullptr);
  EXPECT_NE(PdpPinSearchOnLayer(ctx, 0, 1000, 1000, &page), nullptr);
  EXPECT_EQ(PdpPinSearchOnLayer(ctx, 9, 1000, 1000, &page), nullptr) << "a level without a via-layer row";
  EXPECT_EQ(PdpPinBoxMark(ctx, 1, MinMaxRect{-100, -100, 1000, 1000}, 2), 1) << "meeting the pad";
  EXPECT_EQ(PdpPinBoxMark(ctx, 1, MinMaxRect{-100, -100, 8000, 3000}, 2), 2);
  EXPECT_EQ(PdpPinBoxMarkLevel(ctx, 1, MinMaxRect{-100, -100, 8000, 3000}, 4, 0, 6), 0) << "no pin on via 6";
  EXPECT_EQ(PdpPinBoxMarkLevel(ctx, 1, MinMaxRect{-100, -100, 8000, 3000}, 4, 0, 5), 2);
  // The marked pins are repainted and counted: any bit of the mask will do.
  EXPECT_EQ(PdpPinPaintMarked(ctx, nullptr, 2 | 0x100), 2);
  EXPECT_EQ(PdpPinPaintMarked(ctx, nullptr, 0x100, 0), 0);
}

// The repaint of a part reaches half the largest aperture (and a unit) past
// its body, across and up and down apart.
TEST_F(PartSearch, APartsRepaintReachesPastItsBodyByHalfTheLargestAperture) {
  DataPH* part = PartPage(Part(0, 0, 500, 400));
  struct Case {
    int32_t apertureX, apertureY;
    MinMaxRect want;
  } cases[] = {{1000, 1000, {-501, -501, 1001, 901}}, {3000, 200, {-1501, -101, 2001, 501}}};
  for (const Case& c : cases) {
    SetAperture(7, c.apertureX, c.apertureY);
    const MinMaxRect r = PdpSymEditRect(ctx, part);
    EXPECT_EQ((std::vector<int32_t>{r.minx, r.miny, r.maxx, r.maxy}),
              (std::vector<int32_t>{c.want.minx, c.want.miny, c.want.maxx, c.want.maxy}))
        << c.apertureX;
  }
  const MinMaxRect bare = PdpSymEditRect(nullptr, part);
  EXPECT_EQ(bare.minx, -1);
  EXPECT_EQ(bare.maxy, 401);
}

// The figure lines ending on the pads of picked parts: by either end within
// the pad's box, only on levels where the pin has a pad, never taper
// outlines; a line between two picked pins once, with both ends.
TEST_F(PartSearch, FigureLinesEndingOnThePickedPinsPadsAreListedOnce) {
  DataPH* a = PartPage(Part(0, 0, 2000, 2000));  // pin at (1000, 1000), pad 1000 x 1000 on level 1
  DataPH* b = PartPage(Part(4000, 0, 2000, 2000));  // pin at (5000, 1000)
  const int32_t starts = Line(1, 1000, 1000, 1000, 3000), ends = Line(1, 3000, 3000, 1500, 1500),
                between = Line(1, 1000, 1000, 5000, 1000);
  Line(1, 1501, 1000, 3000, 0);     // just off the pad
  Line(2, 1000, 1000, 3000, 3000);  // no pad on level 2
  LineRec(Line(1, 900, 900, 0, 0)).status |= kFigAcTaper;
  auto pick = [&](std::vector<DataPH*> parts) {
    const size_t bytes = sizeof(ElemPickList) + (parts.size() - 1) * sizeof(ElemPickEntry);
    auto* l = static_cast<ElemPickList*>(MemAlloc(nullptr, bytes, "test"));
    l->count = int32_t(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      l->entries[i] = ElemPickEntry{};
      l->entries[i].part = parts[i];
      l->entries[i].pins = parts[i] ? PDP_GetCripSymUsePinData(parts[i]) : nullptr;
    }
    return l;
  };
  // (element number, start hit, end hit) of each listed line.
  auto listed = [&](ElemPickList* picks) {
    std::vector<std::vector<int32_t>> out;
    int32_t n = -1;
    ConnectFigLineEntry* lines = PdpPickPinFigLines(ctx, picks, &n);
    for (int32_t i = 0; i < n; ++i) {
      const QNFigRec* r = PdlElementRecord(dam(), {lines[i].rec.pageNo, lines[i].rec.index}, nullptr);
      out.push_back({r ? r->elementNo : -1, lines[i].startHit, lines[i].endHit});
    }
    if (lines) MemFree(nullptr, lines, "test");
    EXPECT_EQ(lines == nullptr, n == 0);
    MemFree(nullptr, picks, "test");
    return out;
  };
  using Rows = std::vector<std::vector<int32_t>>;
  EXPECT_EQ(listed(pick({a})), (Rows{{starts, 1, 0}, {ends, 0, 1}, {between, 1, 0}}));
  EXPECT_EQ(listed(pick({a, b})), (Rows{{starts, 1, 0}, {ends, 0, 1}, {between, 1, 1}}));
  EXPECT_EQ(listed(pick({b})), (Rows{{between, 0, 1}}));
  EXPECT_TRUE(listed(pick({nullptr, a})).empty()) << "the first entry without pins";
}

}  // namespace
