// The merge as one part: the other design's parts flattened into the new
// shape as they lie on the board, each page made once for what it holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "tests/core/exchange/merge_data_fixture.h"

namespace {

using merge_frame_test::DataDesign;

struct Flatten : DataDesign {
  // A shape with one line and one clockwise arc on level 1, and a plane page
  // left out of every copy.
  DataPH* ArcShape() {
    DataPH* shape = Shape("S", {{1, "1", 0, 0}});
    const DAMPageNo shapeNo = shape->pageNo;
    const int32_t key = shape->key[3].value;
    DataPH* arcs = PDP_AllocNewDataArea_ShpLin(1, key, 1);
    QNFigRec& a = PdpRecords<QNFigRec>(arcs)[arcs->cnt++];
    a = QNFigRec{};
    a.kind = kFigKindArcCw;
    a.tableNo = 1;
    a.length = 1000;
    a.p.centre = {0, 0};
    a.u.ends = {1000, 0, 0, 1000};
    a.phNet = a.lgNet = -1;
    a.pinNo = -1;
    int16_t serial = 0;
    DataPH* plane = dam_AppendPage(kKindShapePlane, int32_t(kDataPHBytes + 80), 1, 0, -1, key, &serial);
    plane->status = 0x8000;
    plane->max = plane->cnt = 2;
    return dAM_GetPage(dam(), shapeNo);
  }
  void Other() {
    DataPH* s = ArcShape();
    const DAMPageNo no = s->pageNo;
    Place(dAM_GetPage(dam(), no), "R1", 10000, 0);
    Place(dAM_GetPage(dam(), no), "R2", 50000, 0, kPlaceMirrorX);
    Place(dAM_GetPage(dam(), no), "R3", 90000, 0);
    Save("other.tpw");
  }
  // The new shape's line pages: level, then its records.
  std::vector<std::pair<int32_t, std::vector<QNFigRec>>> NewShapeLines(DataPH** plane = nullptr) {
    const FmtSymShape* made = DDM_GetSymShape_name(ctx, "NEW");
    EXPECT_NE(made, nullptr);
    std::vector<std::pair<int32_t, std::vector<QNFigRec>>> out;
    if (!made) return out;
    for (DataPH* p : PagesOf(kPageCodeShapeLine)) {
      if (p->key[3].value != made->shapeKey) continue;
      out.emplace_back(p->key[0].value, std::vector<QNFigRec>(PdpRecords<QNFigRec>(p), PdpRecords<QNFigRec>(p) + p->cnt));
    }
    if (plane) {
      *plane = nullptr;
      for (DataPH* p : PagesOf(kPageCodeShapePlane))
        if (p->key[3].value == made->shapeKey) *plane = p;
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }
  void MergeAsPart(PlaceFlags word = 0) {
    FreshWithLevels();
    ResetInfo();
    std::strcpy(info.text, "NEW");
    std::strcpy(info.partName, "PART");
    options.angleMirror = int32_t(word);
    ASSERT_EQ(Merge("other.tpw", kMergeAsPart, 0, 0), 1);
  }
};

TEST_F(Flatten, EachPartsShapeLandsAtItsPlacementAndAMirroredOneOnTheSwapLevel) {
  Other();
  MergeAsPart();
  DataPH* plane = nullptr;
  const auto pages = NewShapeLines(&plane);
  EXPECT_EQ(plane, nullptr) << "the plane page with 0x8000 is left out";
  ASSERT_EQ(pages.size(), 2u) << "one page per level";
  // Level 1: R1 and R3, each a line and an arc, as they lie.
  ASSERT_EQ(pages[0].first, 1);
  std::vector<std::pair<int16_t, int32_t>> level1;  // kind, start x
  for (const QNFigRec& r : pages[0].second) level1.emplace_back(r.kind, r.u.ends.x1);
  std::sort(level1.begin(), level1.end());
  const std::vector<std::pair<int16_t, int32_t>> expected1 = {
      {kFigKindLine, 0}, {kFigKindLine, 80000}, {kFigKindArcCw, 11000}, {kFigKindArcCw, 91000}};
  EXPECT_EQ(level1, expected1);
  // Level 2 (the swap level of 1): R2 mirrored, its arc turned round.
  ASSERT_EQ(pages[1].first, 2);
  std::vector<std::pair<int16_t, int32_t>> level2;
  for (const QNFigRec& r : pages[1].second) level2.emplace_back(r.kind, r.u.ends.x1);
  std::sort(level2.begin(), level2.end());
  const std::vector<std::pair<int16_t, int32_t>> expected2 = {{kFigKindLine, 60000}, {kFigKindArcCcw, 49000}};
  EXPECT_EQ(level2, expected2);
  for (const auto& [level, recs] : pages)
    for (const QNFigRec& r : recs) {
      EXPECT_EQ(r.phNet, -1);
      EXPECT_EQ(r.pinNo, -1);
      if (r.kind == kFigKindLine) {
        EXPECT_EQ(r.p.d.dx, r.u.ends.x2 - r.u.ends.x1);
      }
    }
}

TEST_F(Flatten, TheOptionsMirrorPlacesTheNewPartAndLeavesTheShapeAlone) {
  Other();
  MergeAsPart();
  const auto plain = NewShapeLines();
  MergeAsPart(kPlaceMirrorX);
  const auto mirrored = NewShapeLines();
  ASSERT_EQ(plain.size(), mirrored.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(plain[i].second.size(), mirrored[i].second.size());
    for (size_t k = 0; k < plain[i].second.size(); ++k)
      EXPECT_EQ(std::memcmp(&plain[i].second[k], &mirrored[i].second[k], sizeof(QNFigRec)), 0);
  }
  ASSERT_NE(Part("1"), nullptr);
  EXPECT_EQ(Part("1")->placement & kPlaceMirrorX, kPlaceMirrorX);
}

}  // namespace
