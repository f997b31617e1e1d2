#include "core/db/figures/ac_taper_lines.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "tests/core/db/store/memory_store.h"

namespace {

TEST(OnLinePointCheckCross, SidesOfTheBoxAndTheSegment) {
  struct Case {
    FmtXY p;
    int32_t x1, y1, x2, y2;
    int want;
  } cases[] = {
      {{0, 500}, 0, 0, 0, 1000, 0},        // vertical, on it
      {{0, -2}, 0, 0, 0, 1000, 1},         // more than 1 below
      {{0, -1}, 0, 0, 0, 1000, 0},         // within the unit of slack, on the line
      {{7, 1002}, 0, 0, 0, 1000, 2},
      {{5, 500}, 0, 0, 0, 1000, 3},        // beside it
      {{-5, 0}, 0, 0, 1000, 0, 1},         // horizontal: x only
      {{500, 500}, 0, 0, 1000, 1000, 0},   // oblique
      {{500, 700}, 0, 0, 1000, 1000, 3},
      {{-10, 500}, 0, 0, 1000, 1000, 1},   // oblique, x first
      {{500, 1010}, 0, 0, 1000, 1000, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OnLinePointCheckCross(c.p.x, c.p.y, c.x1, c.y1, c.x2, c.y2), c.want) << c.p.x << "," << c.p.y;
}

struct AcTaper : tolva::test::MemoryStore {
  QNFigRec* Add(int16_t level, uint32_t status, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, 5, -1, x1, y1, x2, y2);
    r.status = status;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
};

TEST_F(AcTaper, OutlineLinesTouchingASegmentAttachDetachAndGo) {
  QNFigRec* a = Add(1, kFigAcTaper, 500, 0, 500, 300);   // start on the segment
  QNFigRec* b = Add(1, kFigAcTaper, 800, 300, 1000, 0);  // end on it
  QNFigRec* plain = Add(1, 0, 600, 0, 600, 300);          // not an outline line
  QNFigRec* other = Add(2, kFigAcTaper, 500, 0, 500, 300);
  EXPECT_EQ(PDL_ACT_ACTaperOnLine(0, 0, 1000, 0, 1, 1), 2);
  EXPECT_EQ(PDL_ACT_ACTaperOnLine(0, 0, 1000, 0, 1, 1), 0);  // already attached
  EXPECT_TRUE(a->status & kFigAcTaperOnSignal);
  EXPECT_FALSE(plain->status & kFigAcTaperOnSignal);
  EXPECT_FALSE(other->status & kFigAcTaperOnSignal);

  EXPECT_EQ(PDL_ACT_ACTaperOnLineLGNetChange(0, 0, 1000, 0, 9, 1), 1);
  EXPECT_EQ(a->lgNet, 9);
  b->lgNet = 4;
  EXPECT_EQ(PDL_ACT_ACTaperOnLineDelete(0, 0, 1000, 0, 9, 1), 1);
  EXPECT_TRUE(FigIsDeleted(*a));
  EXPECT_FALSE(FigIsDeleted(*b));

  // Clearing a list's links detaches the outline of a line flagged with a taper.
  DDMLHead* list = nullptr;
  DDMLRec* rec = DDML_Append(ctx, &list);
  rec->level = 1;
  PDL_MakeNewQNLine(kFigKindLine, &rec->fig, 1, -1, 7, -1, 0, 0, 1000, 0);
  rec->fig.status = kDdmlTaperAtEnd;
  DDM_DDML_ClearLinks(ctx, list);
  EXPECT_EQ(rec->fig.lgNet, -1);
  EXPECT_FALSE(b->status & kFigAcTaperOnSignal);
  MemFree(nullptr, list, nullptr);
}

}  // namespace
