// The view's kept drawing against a drawing from scratch, pixel for pixel,
// on the redraw's seeded board: through edits written to the store, level
// and colour changes, zooms and pans, whole and in parts.
#include "editor/shell/kept_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

#include "core/db/figures/figure_line.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file.h"
#include "core/display/redraw.h"
#include "core/tables/table_fields.h"
#include "platform/dc_painter.h"
#include "tests/core/display/redraw_board.h"

namespace {

using namespace redraw_board;

// A smaller board of the redraw's kind; drawn through a reader, as the view
// draws it.
class KeptDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = WPS_OpenInMemory(64u * 1048576);
    DDMContext* ctx = DDM_Open(store_);
    DDM_Initialize(ctx, nullptr);
    ASSERT_TRUE(Build(ctx, Counts{4000, 1000, 400, 300}));
    DDM_Close(ctx);
    reader_ = DDM_OpenReader(store_);
  }
  void TearDown() override {
    DDM_Close(reader_);
    WPS_Close(store_);
  }
  // The view's mapping: the whole board, or a tenth of it on each side.
  DisplaySC Mapping(bool zoomed) {
    plat::ImageDc unused(kImageW, kImageH);
    DisplaySC sc = Context(&unused, zoomed);
    sc.dc = nullptr;
    return sc;
  }
  // What a drawing from scratch, through a writing context (the whole
  // walks), leaves in a black image.
  QImage Scratch(const DisplaySC& mapping) {
    QImage image(kImageW, kImageH, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DDMContext* ctx = DDM_Open(store_);
    {
      plat::PainterDc dc(&painter);
      DSP_PrepareDc(&dc, kImageW, kImageH);
      DisplaySC sc = mapping;
      sc.dc = &dc;
      DDM_Draw(ctx, ctx, &sc);
    }
    DDM_Close(ctx);
    return image;
  }
  // A change written through a writing context, as a command writes.
  void Write(const std::function<void(DDMContext*)>& change) {
    DDMContext* writer = DDM_Open(store_);
    change(writer);
    DDM_Close(writer);
  }

  WPSHandle store_ = nullptr;
  DDMContext* reader_ = nullptr;
};

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

TEST_F(KeptDrawingTest, AnUnchangedDesignIsComposedAndEveryChangeShowsAsFromScratch) {
  KeptDrawing kept;
  QImage view(kImageW, kImageH, QImage::Format_RGB32);
  view.fill(Qt::red);  // what lay in the view before: every pixel is put
  const QRect whole = view.rect();
  const QRect part(300, 200, 500, 300);
  DisplaySC mapping = Mapping(false);
  kept.Put(reader_, mapping, &view, whole);
  EXPECT_EQ(Differing(view, Scratch(mapping)), 0);
  // The second paint learns which bytes the drawing itself rewrites as they were.
  kept.Put(reader_, mapping, &view, whole);
  const int64_t drawn = kept.DrawnPixels();
  kept.Put(reader_, mapping, &view, whole);
  EXPECT_EQ(kept.DrawnPixels(), drawn) << "an unchanged design is not drawn again";
  EXPECT_EQ(Differing(view, Scratch(mapping)), 0);

  // Each step changes the design or the mapping; the view then paints a
  // part first (a command's repaint area), then the whole.
  QNFigRec* line = FirstLine(reader_);
  ASSERT_NE(line, nullptr);
  DataPH* levels = DDM_Open_LevelTable(reader_);
  const QImage board = Scratch(mapping);
  struct Step {
    const char* what;
    std::function<void()> make;
  };
  const Step steps[] = {
      {"a line moved", [&] { Write([&](DDMContext*) {
         PDL_UpdateQNLine(line, line->tableNo, -1, -1, -1, line->u.ends.x1, line->u.ends.y1 + 900000,
                          line->u.ends.x2, line->u.ends.y2);
       }); }},
      {"level 3 hidden", [&] { Write([&](DDMContext*) { LevRec_SetDispFlag(levels, 3, 1); }); }},
      {"level 2's colour", [&] { Write([&](DDMContext*) { tLV_Set_DispColor(levels, 2, 5); }); }},
      {"zoomed in", [&] { mapping = Mapping(true); }},
      {"panned", [&] {  // the display area moves with the centre
         mapping.centreX += 1234567, mapping.x1 += 1234567, mapping.x2 += 1234567;
         mapping.centreY -= 345678, mapping.y1 -= 345678, mapping.y2 -= 345678;
       }},
      {"zoomed out", [&] { mapping = Mapping(false); }},
      {"level 3 shown", [&] { Write([&](DDMContext*) { LevRec_SetDispFlag(levels, 3, 0); }); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.make();
    const QImage scratch = Scratch(mapping);
    kept.Put(reader_, mapping, &view, part);
    EXPECT_EQ(Differing(view.copy(part), scratch.copy(part)), 0);
    kept.Put(reader_, mapping, &view, whole);
    EXPECT_EQ(Differing(view, scratch), 0);
  }
  EXPECT_GT(Differing(view, board), 100) << "the steps changed the drawing";
  const int64_t before = kept.DrawnPixels();
  kept.Put(reader_, mapping, &view, whole);
  EXPECT_EQ(kept.DrawnPixels(), before);
}

TEST_F(KeptDrawingTest, APartPaintedAfterAnEditLeavesTheRestToBeDrawnWhenAskedFor) {
  KeptDrawing kept;
  QImage view(kImageW, kImageH, QImage::Format_RGB32);
  const DisplaySC mapping = Mapping(true);
  for (int i = 0; i < 2; ++i) kept.Put(reader_, mapping, &view, view.rect());
  QNFigRec* line = FirstLine(reader_);
  ASSERT_NE(line, nullptr);
  Write([&](DDMContext*) { line->u.ends.x2 += 2000000; });
  const int64_t drawn = kept.DrawnPixels();
  kept.Put(reader_, mapping, &view, QRect(0, 0, 100, 100));
  EXPECT_EQ(kept.DrawnPixels(), drawn + 100 * 100) << "only the part asked for";
  kept.Put(reader_, mapping, &view, view.rect());
  EXPECT_EQ(Differing(view, Scratch(mapping)), 0);
  EXPECT_EQ(kept.DrawnPixels(), drawn + int64_t(kImageW) * kImageH) << "the rest, once";
}

}  // namespace
