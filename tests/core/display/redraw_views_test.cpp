// The redraw of a seeded board: what a view shows does not depend on how
// much the walks pass over off the view, and straight strings paint as
// their converted line lists do.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/concurrent/data_lock_check.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/environ_access.h"
#include "core/display/draw_tools.h"
#include "core/display/page_draw.h"
#include "core/display/page_draw_internal.h"
#include "core/display/page_walk.h"
#include "core/display/part_draw.h"
#include "core/display/redraw.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string_walk.h"
#include "platform/dc_painter.h"
#include "platform/dc_recording.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/core/display/redraw_board.h"

namespace {

using namespace redraw_board;

// Parts, signal data and level pages are painted from a seeded store of 128 MiB. The size is set
// ahead of MemoryStore::SetUp so that it is in place when the base class sets up, and
// DDM_Initialize comes last because it works on the context the base provides.
struct RedrawBoard : tolva::test::MemoryStore {
  void SetUp() override {
    storeBytes = 128u * 1048576;
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
  }
  // Parts, signal data and levels, as the redraw walks them, then the
  // tools released.
  void Walks(DisplaySC* sc) {
    // One draw state runs through all three walks, so the tools one walk selected are still known
    // to the next. They are given up once, after the last walk, by selecting with code 0 and no
    // figure.
    DrawState ds = NewDrawState();
    DDM_DrawSymbol(ctx, ctx, sc, &ds);
    DDM_DrawSignalData(ctx, ctx, sc, &ds);
    DDM_DrawLevelPages(ctx, ctx, sc, &ds);
    ds.dataCode = 0;
    DDM_SelectDrawingTool(ctx, ctx, sc, &ds, nullptr);
  }
};

TEST_F(RedrawBoard, AViewShowsTheSamePixelsWhenNothingIsPassedOver) {
  ASSERT_TRUE(Build(ctx, Counts{6000, 2000, 600, 400}));
  struct View {
    const char* name;
    bool zoomed;
    int16_t mode;
    int32_t dx, dy;  // the centre moved
  } views[] = {{"zoomed", true, 0, 0, 0},
               {"zoomed, mirrored", true, 1, 0, 0},
               {"zoomed at a corner", true, 0, -11000000, -7000000},
               {"whole board, off centre", false, 0, 3000000, -2000000}};
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    // Both images have the same size, zoom, mode and centre. Only the display area x1 to y2
    // differs between the two contexts, so a differing pixel can come only from what the walks
    // passed over.
    plat::ImageDc culled(kImageW, kImageH), whole(kImageW, kImageH);
    DisplaySC a = Context(&culled, v.zoomed), b = Context(&whole, v.zoomed);
    for (DisplaySC* sc : {&a, &b}) {
      sc->viewMode = v.mode;
      // The display area moves with the centre. If only the centre moved, the first context would
      // pass over figures by an area that no longer lies under its view.
      sc->centreX += v.dx, sc->centreY += v.dy;
      sc->x1 += v.dx, sc->x2 += v.dx, sc->y1 += v.dy, sc->y2 += v.dy;
    }
    // The second display area holds the whole board: nothing lies off it.
    b.x1 = -1000000, b.x2 = kBoardW + 1000000, b.y1 = kBoardH + 1000000, b.y2 = -1000000;
    Walks(&a);
    Walks(&b);
    EXPECT_TRUE(culled.Image() == whole.Image());
    // Two blank images would compare equal too. Every fifth pixel in x and y is therefore compared
    // with the corner pixel, and more than 100 must differ from it.
    int marked = 0;  // the view is not empty
    for (int y = 0; y < kImageH; y += 5)
      for (int x = 0; x < kImageW; x += 5) marked += culled.PixelAt(x, y) != culled.PixelAt(0, 0);
    EXPECT_GT(marked, 100);
  }
}

// The string page routine as it painted every string: each live, shown
// string converted into its line list and the elements painted.
void ConvertedStringPage(DDMContext* ctx, DisplaySC* sc, DrawState* ds, const DspRect& clip, const NetGrpData* net,
                         void* page) {
  // Setting changed makes the tools due for selection again at the start of the page, whatever the
  // page before left in the state.
  ds->white = 0;
  ds->changed = 1;
  // The record walk takes a plain function and a void pointer, so the lambda can capture nothing
  // and finds its arguments here. The struct lives on the stack and is good only while the walk
  // runs. Its initialiser list follows the field order.
  struct Walk {
    DDMContext* ctx;
    DisplaySC* sc;
    DrawState* ds;
    const DspRect& clip;
    const NetGrpData* net;
    const DataPH* header;
    bool ignore;
  } w{ctx, sc, ds, clip, net, DAM_GetPageHeader(page), ENV_GetDispLevelIgnoreMode(ctx) == 2};
  SIG_ForEachStringRecord(
      ctx, page,
      [](void* string, void* user) {
        auto& w = *static_cast<Walk*>(user);
        const auto* s = static_cast<const SigStringData*>(string);
        // Bit 0x4 alone decides this: status 0x4004 is a seed, 0x4001 is not. On a level that is
        // not displayed, a seed is still painted when the ignore mode is 2, and other strings are
        // not.
        const bool seed = (s->status & 0x4) != 0;
        if (DDM_DataLockCheck(w.ctx, w.header, string) || (s->status & 0x2) ||
            !(DDM_IsLevelDisp(w.ctx, s->level) || (w.ignore && seed)))
          return;
        SetDrawField(w.ds, w.ds->level, s->level);
        SetDrawField(w.ds, w.ds->tableRow, s->lineNo);
        DDM_PaintSigElements(w.ctx, w.ctx, w.sc, w.ds, w.clip,
                             DDM_SigStrToDDML_Taper(w.ctx, nullptr, w.net, string, 1), seed, false);
      },
      &w);
}

// Each call with the pen and brush it was drawn with.
std::vector<std::string> Drawn(const plat::RecordingDc& dc) {
  // Comparing calls alone would let a wrong pen pass. A line to 100 0 with a geometric pen of
  // colour 4, width 2 and style 0 begins "LineTo 100 0 pen 4/2/0g brush", so a difference in any
  // tool field makes the texts differ.
  std::vector<std::string> out;
  for (const auto& e : dc.Entries())
    out.push_back(e.call + " pen " + std::to_string(e.pen.color) + "/" + std::to_string(e.pen.width) + "/" +
                  std::to_string(e.pen.style) + (e.pen.geometric ? "g" : "") + " brush " +
                  std::to_string(e.brush.color) + "/" + std::to_string(e.brush.style) + " rop " +
                  std::to_string(e.rop));
  return out;
}

TEST_F(RedrawBoard, StraightStringsPaintAsTheirLineLists) {
  ASSERT_TRUE(Build(ctx, Counts{0, 3000, 0, 0}));
  // Marks of every kind the elements carry, on points and strings.
  struct Marker {
    // The fixed seed gives the same marks on each run, so a failure can be repeated.
    std::mt19937 rng{5};
    void operator()(SigStringData* s) {
      static constexpr uint16_t marks[] = {0, 0, 0, 0x1, 0x2, 0x4, 0x4000, 0x4001, 0x200, 0x800, 0x4004};
      // Zero stands three times to keep plain strings common, three entries in eight. Bit 0x2 is
      // left out, since strings carrying it are passed over and would add nothing to compare.
      static constexpr uint32_t states[] = {0, 0, 0, 0x4, 0x4000, 0x1, 0x4001, 0x4004};
      s->status = states[rng() % std::size(states)];
      s->level = static_cast<int16_t>(1 + rng() % 8);
      for (int k = 0, n = s->used; k < n; ++k) SigStringPoint(s, k)->marks = marks[rng() % std::size(marks)];
    }
  } marker;
  PCBInfData* root = DDM_FindRootPage(ctx);
  ASSERT_NE(root, nullptr);
  // The marks are written into the stored pages before either route paints, so both routes read
  // the same marked strings.
  DDM_ForNetDataPages(ctx, root, [&](NetGrpData*, DataPH* page) {
    if (page->dataCode != 0xA5030) return;
    SIG_ForEachStringRecord(
        ctx, DAM_GetPageData(page),
        [](void* string, void* user) { (*static_cast<Marker*>(user))(static_cast<SigStringData*>(string)); },
        &marker);
  });
  for (bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed" : "whole board");
    plat::RecordingDc fast, converted;
    DisplaySC a = Context(&fast, zoomed), b = Context(&converted, zoomed);
    // Each route keeps its own state, because its tools belong to its own recording. The states
    // live across pages, so tools carried over from one page to the next are compared as well.
    DrawState da = NewDrawState(), db = NewDrawState();
    const DspRect clip = DDM_ClipOf(&a);
    DDM_ForNetDataPages(ctx, root, [&](NetGrpData* net, DataPH* page) {
      if (page->dataCode != 0xA5030) return;
      for (DrawState* ds : {&da, &db}) {
        SetDrawField(ds, ds->dataCode, page->dataCode);
        SetDrawField(ds, ds->currentNet, net->netNo);
      }
      DDM_DrawSigStringPage(ctx, ctx, &a, &da, clip, net, DAM_GetPageData(page));
      ConvertedStringPage(ctx, &b, &db, clip, net, DAM_GetPageData(page));
    });
    // Equal recordings prove nothing if both are empty; with the comparison below, this holds the
    // fast route to more than 100 calls too.
    EXPECT_GT(converted.Calls().size(), 100u);
    EXPECT_EQ(Drawn(fast), Drawn(converted));
  }
}

}  // namespace
