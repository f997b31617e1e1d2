/*
 * Runs the painters for single lines, vias, line lists, markers and assign names and judges them
 * by the calls, pens and raster operations that the device context records. Single lines and vias
 * have painters called directly, while DDM_RealtimePaint takes a mode, a code for the kind of data
 * and a pointer to it. The recording grows until it is cleared, so tests clear it or count on from
 * the earlier total.
 */
#include "core/display/paint.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/parts/part_records.h"
#include "core/display/draw_tools.h"
#include "core/nets/sym_place.h"
#include "tests/core/display/redraw_fixture.h"

namespace {

struct Paint : tolva::test::RedrawFixture {
  plat::Hwnd window = nullptr;

  // The pen colour of the first drawing call.
  uint32_t DrawnColour() const {
    for (const auto& e : dc.Entries())
      if (e.call.rfind("LineTo", 0) == 0 || e.call.rfind("Polygon", 0) == 0 || e.call.rfind("FillPath", 0) == 0 ||
          e.call.rfind("StrokePath", 0) == 0)
        return e.pen.color;
    // ADD_FAILURE marks the test as failed but lets it run on, so a value still has to be
    // returned.
    ADD_FAILURE() << "nothing drawn";
    return 0xFFFFFFFF;
  }
  // -1 matches no raster operation, so a comparison fails by itself when nothing was drawn.
  int DrawnRop() const {
    for (const auto& e : dc.Entries())
      if (e.call.rfind("LineTo", 0) == 0 || e.call.rfind("Polygon", 0) == 0) return e.rop;
    return -1;
  }
  static QNFigRec Via(uint32_t status) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = 5;
    r.status = status;
    std::strcpy(r.u.via.name, "V1");
    return r;
  }
};

TEST_F(Paint, HiddenLevelsReport0x8000AndDrawNothing) {
  const QNFigRec line = Line(-50, 50);
  EXPECT_EQ(DDM_PaintLine(window, ctx, &sc, 3, &line, 1), 0x8000);
  // The recording holds no tool selection either, so a hidden level is turned away before any tool
  // is chosen.
  EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(Paint, ErasedStatesPaintInPaletteColourZero) {
  // 0x800 cancels the erasing of 0x80000000 but not that of 0x40000000, which erases with or
  // without it.
  struct Case {
    uint32_t status;
    bool erased;
  } cases[] = {{0, false}, {0x80000000u, true}, {0x80000800u, false}, {0x40000000u, true}, {0x40000800u, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    dc.Clear();
    const QNFigRec line = Line(-50, 50, c.status);
    DDM_PaintLine(window, ctx, &sc, 1, &line, 1);
    EXPECT_EQ(DrawnColour() == kToolErase, c.erased);
  }
}

TEST_F(Paint, TheSecondFormFillsOnlyOnePieceLines) {
  LineRow(5)->dispMode = 3;  // outline
  const QNFigRec line = Line(-50, 50);
  DDM_PaintLine(window, ctx, &sc, 1, &line, 1);
  const int whole = Count("FillPath");
  dc.Clear();
  DDM_PaintLine2(window, ctx, &sc, 1, &line, 1);
  EXPECT_GT(Count("FillPath"), whole);  // filled
  LineRow(5)->lineType = 2;  // dashed: pieces in the row's own mode
  LineRow(5)->shapeDistance[0] = 30;
  LineRow(5)->shapeDistance[1] = 10;
  LineRow(5)->shapeDistance[2] = 30;
  ENV_SetLineLenMin(env, 0);
  dc.Clear();
  DDM_PaintLine(window, ctx, &sc, 1, &line, 1);
  // auto takes a copy here; a reference would be emptied by the Clear below.
  const auto one = dc.Calls();
  dc.Clear();
  DDM_PaintLine2(window, ctx, &sc, 1, &line, 1);
  EXPECT_EQ(dc.Calls(), one);
}

TEST_F(Paint, ViaNamesOnlyThroughTheViaPainters) {
  WIN_SetViaDispMode(ctx, 3);
  const QNFigRec named = Via(0x1000000);
  DDM_PaintLine(window, ctx, &sc, 1, &named, 1);
  EXPECT_EQ(Count("BeginPath"), 0);
  DDM_PaintVia(window, ctx, &sc, nullptr, &named, 1);
  EXPECT_EQ(Count("BeginPath"), 1);
  DDM_PaintViaMore(window, ctx, &sc, &named, 1);
  EXPECT_EQ(Count("BeginPath"), 2);
  // This via still carries the name V1, so it is the status bit 0x1000000 that decides. The count
  // stays at 2 because the recording isn't cleared between the calls.
  const QNFigRec plain = Via(0);
  DDM_PaintVia(window, ctx, &sc, nullptr, &plain, 1);
  EXPECT_EQ(Count("BeginPath"), 2);
  WIN_SetViaDispMode(ctx, 0);
  EXPECT_EQ(DDM_PaintVia(window, ctx, &sc, nullptr, &named, 1), 0);
}

TEST_F(Paint, StringListsTakeTheModesRasterOperation) {
  DDMLHead* list = nullptr;
  DDMLRec* a = DDML_Append(ctx, &list);
  a->level = 1;
  a->fig = Line(-50, 50);
  DDMLRec* b = DDML_Append(ctx, &list);
  b->level = 1;
  b->fig = Line(-50, 50, 0x2);  // in use: erased
  // The height of 20 lets the loop below pick out this line's calls by their text.
  b->fig.u.ends.y1 = b->fig.u.ends.y2 = 20;
  // The low four bits are the mode and the rest the data code: 0xA5031 gives mode 1 and code
  // 0xA5030. R2_MERGEPEN is set first so that a paint that leaves the operation alone can be told
  // from one that sets R2_COPYPEN.
  auto paint = [&](uint32_t wParam) {
    dc.Clear();
    dc.SetROP2(plat::R2_MERGEPEN);
    DDM_RealtimePaint(ctx, window, &sc, int(wParam & 0xF), wParam & ~0xFu, list);
  };
  paint(0xA5031);
  EXPECT_EQ(DrawnRop(), plat::R2_COPYPEN);
  paint(0xA5030);
  EXPECT_EQ(DrawnRop(), plat::R2_MERGEPEN);
  for (uint32_t w : {0xA5030u, 0xA5031u}) {
    paint(w);
    bool erased = false;
    for (const auto& e : dc.Entries())
      if (e.call.find(" 20") != std::string::npos && e.pen.color == kToolErase) erased = true;
    EXPECT_TRUE(erased) << std::hex << w;
  }
  MemFree(nullptr, list, "DDML");
  EXPECT_EQ(DDM_RealtimePaint(ctx, window, &sc, 1, 0xA5030, nullptr), 0);
}

TEST_F(Paint, MarkersDrawInPixelsAndEraseWithTheCopyOperation) {
  // One marker gives two full circles about (0, 0), of radius 3 and radius 7.
  const PaintMarker m{3, 0, 0, 7, 0x1000005};
  dc.SetROP2(plat::R2_MERGEPEN);
  EXPECT_EQ(DDM_RealtimePaint(ctx, window, &sc, 1, 0xF0010, &m), 1);
  ASSERT_EQ(Count("AngleArc"), 2);
  EXPECT_EQ(Count("AngleArc 0 0 3 0 360"), 1);
  EXPECT_EQ(Count("AngleArc 0 0 7 0 360"), 1);
  EXPECT_EQ(Count("LineTo"), 0);  // no lead-in line
  EXPECT_EQ(dc.Entries().back().pen.color, 0x1000005u);
  dc.Clear();
  DDM_RealtimePaint(ctx, window, &sc, 0, 0xF0010, &m);
  for (const auto& e : dc.Entries()) {
    if (e.call.rfind("AngleArc", 0) != 0) continue;
    EXPECT_EQ(e.pen.color, kToolErase);
    EXPECT_EQ(e.rop, plat::R2_COPYPEN);
  }
  EXPECT_EQ(dc.State().rop, plat::R2_MERGEPEN);  // put back
}

TEST_F(Paint, AssignNamesComeFromThePartRecordPage) {
  // The name is reached by page number: place holds the number of this page, whose data begins
  // with the part record.
  DataPH* symPage = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, 1, nullptr);
  ASSERT_NE(symPage, nullptr);
  std::strcpy(static_cast<SymbolRec*>(DAM_GetPageData(symPage))->assignName, "U1");
  SymPlace place{};
  EXPECT_EQ(DDM_RealtimePaint(ctx, window, &sc, 1, 0xF0020, &place), 0);  // names no record page
  EXPECT_EQ(Count("BeginPath"), 0);
  place.partRecordPage = symPage->pageNo;
  DDM_RealtimePaint(ctx, window, &sc, 1, 0xF0020, &place);
  EXPECT_EQ(Count("BeginPath"), 1);
}

}  // namespace
