/*
 * Draws plane pages into a small image and checks single pixels, then tests the region and
 * point-list helpers by themselves. PlanePage collects contours as records and lays them out when
 * Page() is called; PlaneView pairs the image with a view centred on design point (0, 0). In each
 * page the outline is added before its islands.
 */
#include "core/display/plane_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "core/base/heap/heap.h"
#include "platform/dc_painter.h"
#include "tests/core/display/page_buffer.h"

namespace {

constexpr plat::ColorRef kWhite = plat::Rgb(255, 255, 255);

// A plane page in a plain buffer: contours of straight sides.
struct PlanePage {
  std::vector<uint8_t> bytes;
  std::vector<PzbRec> recs;
  // n counts the zeroed record after the head as well as the points, so a square has n = 5 and
  // takes six records. The first corner isn't repeated at the end.
  void Contour(bool outline, std::vector<FmtXY> pts) {
    PzbRec head{};
    head.head.kind = outline ? kPzbOutlineHead : kPzbIslandHead;
    head.head.n = static_cast<int32_t>(pts.size()) + 1;
    recs.push_back(head);
    recs.push_back(PzbRec{});
    for (size_t i = 0; i < pts.size(); ++i) {
      PzbRec p{};
      p.pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
      p.pt.x = pts[i].x;
      p.pt.y = pts[i].y;
      recs.push_back(p);
    }
  }
  void Square(bool outline, int32_t lo, int32_t hi) { Contour(outline, {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}); }
  const DataPH* Page() { return tolva::test::FillPage(bytes, recs); }
};

struct PlaneView {
  plat::ImageDc dc{200, 100};
  DisplaySC sc{};
  DrawState ds = NewDrawState();
  // 'units' design units per pixel at the zoom.
  explicit PlaneView(double zoom = 1.0, int32_t units = 1) {
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = units;
    sc.zoom = zoom;
    // Half the view in design units: at zoom 3200 with 32000 units, 100 pixels give 1000 and 50
    // give 500.
    const int32_t hw = static_cast<int32_t>(100 * units / zoom), hh = static_cast<int32_t>(50 * units / zoom);
    sc.x1 = -hw, sc.y1 = hh, sc.x2 = hw, sc.y2 = -hh;
    // The mode comes first because extents are ignored in the fixed modes, and in the isotropic
    // mode the window extent must precede the viewport extent. The opposite signs of the vertical
    // extents make y grow upwards.
    dc.SetMapMode(plat::MM_ISOTROPIC);
    dc.SetWindowExtEx(100, -50);
    dc.SetViewportExtEx(100, 50);
    dc.SetViewportOrgEx(100, 50);
    dc.SelectStockObject(plat::NULL_PEN);  // sides leave the fill visible
    ds.geometricPen = 1;
    ds.extraObject = plat::CreateSolidBrush(0);
  }
  ~PlaneView() { plat::DeleteObject(ds.extraObject); }
  bool Inked(int32_t x, int32_t y) {  // at a design point (zoom 1)
    return dc.PixelAt(100 + x, 50 - y) != kWhite;
  }
};

TEST(PlaneOutline, OneIslandIsLeftOpenTwoOverlappingIslandsFillAgain) {
  PlanePage one;
  one.Square(true, -40, 40);
  one.Square(false, -10, 10);
  PlaneView v;
  EXPECT_EQ(DDM_DrawPlaneOutline(nullptr, nullptr, &v.sc, &v.ds, one.Page(), 0, 0, 0), 1);
  EXPECT_TRUE(v.Inked(-25, 0));
  EXPECT_FALSE(v.Inked(0, 0));
  EXPECT_FALSE(v.Inked(60, 0));

  PlanePage two;
  two.Square(true, -40, 40);
  two.Square(false, -20, 0);
  two.Square(false, -10, 10);
  PlaneView w;
  DDM_DrawPlaneOutline(nullptr, nullptr, &w.sc, &w.ds, two.Page(), 0, 0, 0);
  // Each contour flips the fill: (-5, -5) lies in all three contours and is filled, while (-15,
  // -15) and (5, 5) lie in the outline and one island and stay open.
  EXPECT_TRUE(w.Inked(-5, -5));    // in both islands
  EXPECT_FALSE(w.Inked(-15, -15));
  EXPECT_FALSE(w.Inked(5, 5));
  EXPECT_TRUE(w.Inked(30, 30));
}

TEST(PlaneOutline, HighlightedShowsSidesOnlyAndPlacementMoves) {
  PlanePage p;
  p.Square(true, -40, 40);
  PlaneView v;
  v.ds.highlight = 1;
  DDM_DrawPlaneOutline(nullptr, nullptr, &v.sc, &v.ds, p.Page(), 0, 0, 0);
  EXPECT_FALSE(v.Inked(0, 0));
  PlaneView m;
  DDM_DrawPlaneOutline(nullptr, nullptr, &m.sc, &m.ds, p.Page(), 0, 50, 0);  // moved right by 50
  // The moved square spans x from 10 to 90, so this point, outside the unmoved one, is filled.
  EXPECT_TRUE(m.Inked(60, 0));
  EXPECT_FALSE(m.Inked(-45, 0));
}

TEST(PlaneOutline, FillEndsAtTheDisplayAreaAtTheHighestZoom) {
  PlanePage p;
  p.Square(true, -150000000, 150000000);
  PlaneView v(3200.0, 32000);  // 10 design units a pixel
  DDM_DrawPlaneOutline(nullptr, nullptr, &v.sc, &v.ds, p.Page(), 0, 0, 0);
  // The view covers 2000 by 1000 units, far inside the square, so each sampled pixel must be
  // filled.
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 200; x += 9) ASSERT_NE(v.dc.PixelAt(x, y), kWhite) << x << "," << y;
}

TEST(PlaneRegion, DesignRegionXorsIslands) {
  PlanePage p;
  p.Square(true, -40, 40);
  p.Square(false, -10, 10);
  plat::GdiObject r = PZB_CreateRegion(nullptr, p.Page());
  ASSERT_NE(r, 0u);
  EXPECT_TRUE(plat::PtInRegion(r, -30, 0));
  EXPECT_FALSE(plat::PtInRegion(r, 0, 0));
  plat::DeleteObject(r);
}

TEST(PlaneRegion, PointListGrowsByDoubling) {
  std::vector<FmtXY> pts(70, FmtXY{1, 2});
  FmtXY* list = PzbRgnAddPoints(nullptr, nullptr, pts.data(), 40);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0].x, 40);
  EXPECT_EQ(list[0].y, 64);
  // 70 points exceed the capacity of 64 held in list[0].y, so it doubles to 128, while list[0].x
  // counts the points. Growing may move the block, so the result replaces the old pointer.
  list = PzbRgnAddPoints(nullptr, list, pts.data(), 30);
  EXPECT_EQ(list[0].x, 70);
  EXPECT_EQ(list[0].y, 128);
  MemFree(nullptr, list, "t");
}

}  // namespace
