/*
 * Checks how SplitLine cuts a line or an arc into dash pieces, and how the growing list that
 * carries such pieces is built and read. SplitLine hands back a DDMLHead block whose records are
 * reached through DDML_Records and which the caller releases with MemFree. The last test fills a
 * list by hand through DDML_Append to reach its growth and its index limits.
 */
#include "core/db/figures/figure_dash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/heap/heap.h"

namespace {

struct Piece {
  int16_t kind;
  int32_t x1, y1, x2, y2;
  bool operator==(const Piece&) const = default;
};

// Takes over the list: the pieces are copied out and the block is freed, so a caller must not use
// the list afterwards.
std::vector<Piece> Pieces(DDMLHead* list) {
  std::vector<Piece> out;
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    out.push_back({f.kind, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2});
  }
  MemFree(nullptr, list, nullptr);
  return out;
}

TEST(SplitLine, AMarginStopsTheDashesAndNoGapGivesTheWholeLine) {
  struct Case {
    int32_t dashA, gap, dashB, margin;
    std::vector<Piece> pieces;
  } cases[] = {
      {3000, 1000, 3000, 2000, {{1297, 0, 0, 3000, 0}, {1297, 4000, 0, 7000, 0}}},
      {3000, 0, 1000, 0, {{1297, 0, 0, 10000, 0}}},
  };
  // In the first row the dashes cover 0 to 3000 and 4000 to 7000; the next would start at 8000,
  // which is where the margin of 2000 before the end at 10000 begins, so it is left out.
  for (const Case& c : cases)
    EXPECT_EQ(Pieces(SplitLine(0, 0, 10000, 0, 0, 0, 0, 0, c.dashA, c.gap, c.dashB, c.margin)), c.pieces)
        << c.dashA << "/" << c.gap << "/" << c.dashB << " margin " << c.margin;
}

TEST(SplitLine, ArcPiecesRunCounterclockwiseOnTheCircle) {
  // A quarter circle of radius 10000 from (10000, 0) to (0, 10000): 15708 long.
  DDMLHead* list = SplitLine(10000, 0, 0, 10000, 10000, 0, 0, 0, 5000, 1000, 0, 0);
  // Along the arc the dashes cover 0 to 5000, 6000 to 11000 and 12000 to 15708, the last one
  // shortened to 3708.
  ASSERT_EQ(DDM_GetDDMLDataNum(list), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    EXPECT_EQ(f.kind, kFigKindArcCcw);
    EXPECT_EQ(f.length, 10000);
    EXPECT_NEAR(std::hypot(f.u.ends.x1, f.u.ends.y1), 10000, 1);
    EXPECT_NEAR(std::hypot(f.u.ends.x2, f.u.ends.y2), 10000, 1);
  }
  EXPECT_EQ(DDML_Records(list)[0].fig.u.ends.x1, 10000);
  EXPECT_EQ(DDML_Records(list)[2].fig.u.ends.x2, 0);  // the last dash cut at the arc's end
  EXPECT_EQ(DDML_Records(list)[2].fig.u.ends.y2, 10000);
  MemFree(nullptr, list, nullptr);

  // The same arc given clockwise from its end, undashed: one piece from (10000, 0).
  EXPECT_EQ(Pieces(SplitLine(0, 10000, 10000, 0, 10000, 0, 0, 1, 0, 1000, 0, 0)),
            (std::vector<Piece>{{1314, 10000, 0, 0, 10000}}));
  // A full circle (start = end) is dashed all the way round.
  EXPECT_EQ(Pieces(SplitLine(10000, 0, 10000, 0, 10000, 0, 0, 0, 10000, 5708, 0, 0)).size(), 4u);
}

TEST(LineList, GrowsByDoublingAndReadsBackByIndex) {
  DDMLHead* list = nullptr;
  for (int32_t i = 0; i < 25; ++i) {
    // The list is passed by address because the first append creates it from null; read the
    // pointer again after each append.
    DDMLRec* rec = DDML_Append(nullptr, &list);
    ASSERT_NE(rec, nullptr);
    rec->level = int16_t(i);
  }
  // The 25 records do not fit into 20, so the doubled capacity stands at 40.
  EXPECT_EQ(list->capacity, 40);
  EXPECT_EQ(DDM_GetDDMLDataNum(list), 25);
  int16_t level = -1;
  EXPECT_NE(DDM_GetDDMLLineInfo(nullptr, list, 24, &level), nullptr);
  EXPECT_EQ(level, 24);
  EXPECT_EQ(DDM_GetDDMLLineInfo(nullptr, list, 25, &level), nullptr);
  EXPECT_EQ(DDM_GetDDMLLineInfo(nullptr, list, -1, &level), nullptr);
  EXPECT_EQ(DDM_GetDDMLLineInfo(nullptr, nullptr, 0, &level), nullptr);
  EXPECT_EQ(DDM_GetDDMLDataNum(nullptr), 0);
  MemFree(nullptr, list, nullptr);
}

}  // namespace
