// Plane pages to figure lines and arcs: loops of lines and arcs, circle
// loops, islands, loop origins, and a loop count that runs past the page.
#include "editor/plot/plane_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_record.h"
#include "tests/support/plane_page_bytes.h"

namespace {

using tolva::test::PlanePageBytes;

PzbRec Head(int32_t n, int32_t ox = 0, int32_t oy = 0, uint16_t kind = kPzbOutlineHead) {
  PzbRec r{};
  r.head = MakePzbHead(kind, 4, n, 0);
  r.head.ox = ox, r.head.oy = oy;
  return r;
}
PzbRec Pt(uint16_t kind, int32_t x, int32_t y, int32_t radius = 0) {
  PzbRec r{};
  r.pt.kind = kind;
  r.pt.x = x, r.pt.y = y, r.pt.length = radius;
  return r;
}

// Each record as "L x1,y1>x2,y2" or "A<kind> x1,y1>x2,y2 c cx,cy r R".
std::vector<std::string> Outline(PlanePageBytes& page, int32_t* count = nullptr) {
  page.Head()->pageSize = uint32_t(page.bytes.size());
  OutlineList* list = PlaneToOutlineLines(nullptr, 3, page.Head());
  std::vector<std::string> out;
  if (!list) return {"null"};
  EXPECT_EQ(list->level, 3);
  if (count) *count = list->count;
  for (int32_t i = 0; i < list->count; ++i) {
    const QNFigRec& q = OutlineRecords(list)[i];
    EXPECT_EQ(q.tableNo, 4);
    std::string s = q.kind == kFigKindLine ? "L " : "A" + std::to_string(q.kind) + " ";
    s += std::to_string(q.u.ends.x1) + "," + std::to_string(q.u.ends.y1) + ">" + std::to_string(q.u.ends.x2) + "," +
         std::to_string(q.u.ends.y2);
    if (q.kind != kFigKindLine)
      s += " c " + std::to_string(q.p.centre.x) + "," + std::to_string(q.p.centre.y) + " r " + std::to_string(q.length);
    out.push_back(s);
  }
  MemFree(nullptr, list, nullptr);
  return out;
}

TEST(PlaneOutline, ARectangleGivesFourLinesTheLastClosingIt) {
  PlanePageBytes page;
  for (const PzbRec& r : {Head(4), Pt(273, 0, 0), Pt(274, 10, 0), Pt(274, 10, 5), Pt(274, 0, 5)}) page.Add(r);
  EXPECT_EQ(Outline(page), (std::vector<std::string>{"L 0,0>10,0", "L 10,0>10,5", "L 10,5>0,5", "L 0,5>0,0"}));
}

TEST(PlaneOutline, ArcPointsTakeTheNextRecordOrCloseTheLoop) {
  // An arc mid-loop ends on the following record; one at the end closes the
  // loop itself, with no closing line.
  PlanePageBytes page;
  for (const PzbRec& r : {Head(5), Pt(273, 0, 0), Pt(274, 10, 0), Pt(306, 10, 5, 5), Pt(274, 10, 10),
                          Pt(305, 0, 5, 5)})
    page.Add(r);
  EXPECT_EQ(Outline(page), (std::vector<std::string>{"L 0,0>10,0", "A1314 10,0>10,10 c 10,5 r 5",
                                                     "A1313 10,10>0,0 c 0,5 r 5"}));
}

TEST(PlaneOutline, IslandsAndCirclesFollowInPageOrderWithTheirOrigins) {
  // Outline at origin (100, 200); a circle island (its next loop four records
  // later); a square island at origin (1000, 0). Radii keep their values.
  PlanePageBytes page;
  for (const PzbRec& r : {Head(4, 100, 200), Pt(273, 0, 0), Pt(274, 50, 0), Pt(274, 50, 50), Pt(274, 0, 50),
                          Head(3, 100, 200, kPzbIslandHead), Pt(274, 30, 25), Pt(274, 20, 25), Pt(306, 25, 25, 5),
                          Head(4, 1000, 0, kPzbIslandHead), Pt(273, 0, 0), Pt(274, 1, 0), Pt(274, 1, 1), Pt(274, 0, 1)})
    page.Add(r);
  int32_t count = 0;
  EXPECT_EQ(Outline(page, &count),
            (std::vector<std::string>{"L 100,200>150,200", "L 150,200>150,250", "L 150,250>100,250",
                                      "L 100,250>100,200", "A1314 120,225>130,225 c 125,225 r 5", "L 1000,0>1001,0",
                                      "L 1001,0>1001,1", "L 1001,1>1000,1", "L 1000,1>1000,0"}));
  EXPECT_EQ(count, 9);
}

TEST(PlaneOutline, ALoopCountPastThePageGivesAnEmptyList) {
  PlanePageBytes page;
  for (const PzbRec& r : {Head(4), Pt(273, 0, 0), Pt(274, 10, 0), Pt(274, 10, 5), Pt(274, 0, 5), Head(9),
                          Pt(273, 0, 0)})
    page.Add(r);
  EXPECT_EQ(Outline(page), std::vector<std::string>{});
}

}  // namespace
