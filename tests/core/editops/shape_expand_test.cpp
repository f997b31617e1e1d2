// Expanding a shape into figure data: placement, swapped levels, text angles,
// and keeping or taking back the last expansion.
#include "core/editops/shape_expand.h"

#include <gtest/gtest.h>

#include "core/db/files/db_init.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "tests/core/db/parts/chi_builder.h"

namespace {

struct Expand : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  DataPH* shape = nullptr;
  void SetUp() override {
    store = WPS_OpenInMemory(16u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    chi_test::ChiImage img;
    chi_test::Pad pad;
    pad.x = 100, pad.y = 0, pad.viaNo = 3, pad.defVia = 2;
    img.pads = {pad};
    chi_test::Line arc;
    arc.flags = 0x88, arc.x1 = 1000, arc.y1 = 0, arc.x2 = 0, arc.y2 = 1000, arc.len = 1000;
    img.lines = {chi_test::Side(0, 0, 500, 0), arc};
    chi_test::Text t;
    t.angle = 300;  // 30 degrees
    t.x = 10;
    img.texts = {t};
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, "S", 1, nullptr, "t"), 1);
    shape = PDP_SameShapeUseCheck("S", nullptr);
    ASSERT_NE(shape, nullptr);
  }
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  template <typename Rec>
  std::vector<Rec*> Live(int kind) {
    std::vector<Rec*> out;
    for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0)) {
      auto* recs = reinterpret_cast<Rec*>(reinterpret_cast<char*>(p) + kDataPHBytes);
      for (int32_t i = 0; i < p->cnt; ++i)
        if (!(recs[i].status & 0x80000000u)) out.push_back(&recs[i]);
    }
    return out;
  }
};

TEST_F(Expand, PlainPlacementMovesEveryElementWithNewNumbers) {
  ChildShapeExpand(ctx, shape, 1000000, 500000, 0, 0);
  auto lines = Live<QNFigRec>(kKindFigLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->u.ends.x1, 1000000);
  EXPECT_EQ(lines[0]->u.ends.x2, 1000500);
  EXPECT_EQ(lines[0]->work, kExpandNew);
  auto vias = Live<QNFigRec>(kKindFigVias);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0]->p.pos.x, 1000100);
  EXPECT_EQ(vias[0]->tableNo & 0xFFFF, 3);
  EXPECT_NE(vias[0]->elementNo, lines[0]->elementNo);
  auto texts = Live<TextRec>(kKindTexts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->x, 1000010);
}

TEST_F(Expand, MirroringTurnsArcsAndReflectsTextAngles) {
  const PlaceFlags mirrorTurned = kPlaceMirrorX | (90000u << 8);
  ChildShapeExpand(ctx, shape, 0, 0, mirrorTurned, 0);
  auto lines = Live<QNFigRec>(kKindFigLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->kind, kFigKindArcCw) << "a counter-clockwise arc turns clockwise";
  auto texts = Live<TextRec>(kKindTexts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(PlaceRotation(texts[0]->flags), 60000) << "360 - 30 + 90";
  EXPECT_EQ(texts[0]->flags & 1u, 1u);
  // Mirrored and flipped together: no swap of arc direction.
  ChildShapeExpand(ctx, shape, 0, 0, kPlaceMirrorX | kPlaceMirrorY, 0);
  EXPECT_EQ(Live<QNFigRec>(kKindFigLines)[3]->kind, kFigKindArcCcw);
}

TEST_F(Expand, UndoTakesBackOnlyTheUnsettledExpansion) {
  ChildShapeExpand(ctx, shape, 0, 0, 0, 0);
  EXPECT_EQ(FigDataWorkFlagSettle(0), 0);
  ChildShapeExpand(ctx, shape, 5000, 0, 0, 0);
  FigDataWorkFlagSettle(1);
  auto lines = Live<QNFigRec>(kKindFigLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->u.ends.x1, 0);
  EXPECT_EQ(Live<QNFigRec>(kKindFigVias).size(), 1u);
  EXPECT_EQ(Live<TextRec>(kKindTexts).size(), 1u);
  ChildShapeExpand(ctx, shape, 9000, 0, 0, 0);
  FigDataClearWorkFlag();
  FigDataWorkFlagSettle(1);
  EXPECT_EQ(Live<QNFigRec>(kKindFigLines).size(), 4u) << "cleared marks are never undone";
}

}  // namespace
