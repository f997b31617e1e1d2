/*
 * Feeds hand-built pages of lines, texts, planes, rats and signal strings to the page drawing
 * routines and checks which calls reach a recording device context. Each test sets ds.dataCode for
 * the kind of page, builds the page in the fixture's one byte buffer, draws it, and looks at the
 * recorded calls by their leading name. The recording and ds carry over from one draw to the next,
 * so a test clears the recording or relies on nothing having been drawn.
 */
#include "core/display/page_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "core/display/draw_tools.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/db/parts/part_records.h"
#include "platform/dc_recording.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/display/page_buffer.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Level 3 hidden; line row 5 of width 10; a view of one unit a pixel.
struct PageDraw : tables2_test::DesignTables {
  plat::RecordingDc dc;
  DisplaySC sc{};
  DrawState ds = NewDrawState();
  const DspRect clip{-1000, 1000, 1000, -1000};
  EnvironTable* env = nullptr;
  std::vector<uint8_t> page;

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(8);
    Hide(3);
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    Line(5)->width = 10;
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1.0;
  }
  void TearDown() override {
    ds.dataCode = 0;
    DDM_SelectDrawingTool(ctx, ctx, &sc, &ds, nullptr);
    DesignTables::TearDown();
  }
  // Rows of 72 bytes start 16 bytes past the page header, so row 5 lies 360 bytes into them. The
  // pointer leads into the table itself, so a write through it changes what the next draw reads.
  ZLinTbl* Line(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                      size_t(k) * 72);
  }
  template <typename T>
  const DataPH* Page(const std::vector<T>& recs, size_t lead = 0, uint32_t status = 0) {
    return tolva::test::FillPage(page, recs, lead, status);
  }
  // The y values stay 0 from the initialisation, so the line runs along y = 0. Table number 5 ties
  // it to the row that the tests change through the other overload.
  static QNFigRec Line(int32_t x1, int32_t x2, uint32_t status = 0) {
    QNFigRec r{};
    r.status = status;
    r.kind = kFigKindLine;
    r.tableNo = 5;
    r.u.ends.x1 = x1;
    r.u.ends.x2 = x2;
    return r;
  }
  // rfind with position 0 can match only at the start, so "LineTo" counts "LineTo 50 0" but not a
  // call that merely contains the word.
  int Count(const char* kind) const {
    return static_cast<int>(std::count_if(dc.Calls().begin(), dc.Calls().end(),
                                          [&](const std::string& c) { return c.rfind(kind, 0) == 0; }));
  }
};

TEST_F(PageDraw, HiddenLevelLinesOnlyHighlightedInIgnoreModeTwo) {
  ds.dataCode = 0x24010;
  const DataPH* p = Page(std::vector<QNFigRec>{Line(0, 100, 0x20000000)});
  DDM_DrawFigLinePage(ctx, ctx, &sc, &ds, clip, 3, p, nullptr, nullptr, 0, 0, 0);
  // A wide line may come out as strokes, a polygon or a filled path, so the forms are added up
  // instead of expecting one.
  EXPECT_EQ(Count("LineTo") + Count("Polygon") + Count("StrokePath") + Count("FillPath"), 0);
  ENV_SetDispLevelIgnoreMode(ctx, 2);
  DDM_DrawFigLinePage(ctx, ctx, &sc, &ds, clip, 3, p, nullptr, nullptr, 0, 0, 0);
  EXPECT_GT(Count("LineTo") + Count("Polygon") + Count("FillPath"), 0);
  dc.Clear();
  const DataPH* plain = Page(std::vector<QNFigRec>{Line(0, 100)});
  DDM_DrawFigLinePage(ctx, ctx, &sc, &ds, clip, 3, plain, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(Count("LineTo") + Count("FillPath"), 0);
}

TEST_F(PageDraw, DashedRowsDrawTheirPieces) {
  ENV_SetLineLenMin(env, 0);
  Line(5)->lineType = 2;
  Line(5)->width = 0;  // thin: one LineTo a piece
  // 30 drawn, 10 left out, 30 drawn, then the gap of 10 again; the 100 units end 20 into the third
  // piece.
  Line(5)->shapeDistance[0] = 30;
  Line(5)->shapeDistance[1] = 10;
  Line(5)->shapeDistance[2] = 30;
  ds.dataCode = 0x24010;
  DDM_DrawFigLinePage(ctx, ctx, &sc, &ds, clip, 1, Page(std::vector<QNFigRec>{Line(0, 100)}), nullptr, nullptr, 0,
                      0, 0);
  EXPECT_EQ(Count("LineTo"), 3);  // 0-30, 40-70, 80-100
}

TEST_F(PageDraw, PartTextsIgnoreTheClipBox) {
  TextRec t{};
  t.kind = kTextKind;
  t.x = 500000;  // far outside the clip
  t.height = 2;
  t.width = 10;
  t.count = 1;
  t.codes[0] = 'A';
  ds.dataCode = 0x54070;
  SymbolRec part{};
  const DataPH* p = Page(std::vector<TextRec>{t});
  // The null part pointer is the only difference from the next call, so it alone decides whether
  // the clip box applies.
  DDM_DrawQNtext(ctx, ctx, &sc, &ds, clip, 1, p, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(Count("LineTo"), 0);
  DDM_DrawQNtext(ctx, ctx, &sc, &ds, clip, 1, p, nullptr, &part, 0, 0, 0);
  EXPECT_EQ(Count("LineTo"), 4);  // a small text: its box
  EXPECT_EQ(DDM_DrawQNtext(ctx, ctx, &sc, &ds, clip, 0, p, nullptr, &part, 0, 0, 0), 0);
}

TEST_F(PageDraw, PlanesMarked0x4000AreNeverDrawn) {
  // One contour takes six records: the head, one left zeroed, and four corners. The head's n
  // counts those after it, here 5.
  std::vector<PzbRec> recs(6);
  recs[0].head.kind = kPzbOutlineHead;
  recs[0].head.n = 5;
  const FmtXY pts[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  for (int i = 0; i < 4; ++i) {
    recs[2 + i].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
    recs[2 + i].pt.x = pts[i].x;
    recs[2 + i].pt.y = pts[i].y;
  }
  ds.dataCode = 0x44030;
  DDM_DrawPlanePage(ctx, ctx, &sc, &ds, clip, 1, Page(recs, 0, 0x4000), nullptr, nullptr, 0, 0, 0);
  EXPECT_TRUE(dc.Calls().empty());
  // Neither the highlight nor the further status bit 0x2000 overrides 0x4000.
  ds.highlight = 1;
  DDM_DrawPlanePage(ctx, ctx, &sc, &ds, clip, 1, Page(recs, 0, 0x4000 | 0x2000), nullptr, nullptr, 0, 0, 0);
  EXPECT_TRUE(dc.Calls().empty());
  // The same records without the bit do draw, so the empty recordings above come from the bit and
  // not from a malformed page.
  DDM_DrawPlanePage(ctx, ctx, &sc, &ds, clip, 1, Page(recs), nullptr, nullptr, 0, 0, 0);
  EXPECT_FALSE(dc.Calls().empty());
}

TEST_F(PageDraw, MarkedRatsShowOnHiddenLevelsWithRatsOff) {
  Rats r{};
  r.length = kRatsBytes;
  r.kind = 3;
  r.lineNo = 5;
  r.level = 3;  // hidden
  r.x2 = 100;
  ENV_SetRatsDisp(env, 0);
  ds.dataCode = 0xA5020;
  DDM_DrawRatsPage(ctx, ctx, &sc, &ds, clip, Page(std::vector<Rats>{r}, kSigPageFirstRecord));
  // Choosing tools is allowed; any call whose name doesn't start with Select counts as drawing.
  EXPECT_TRUE(std::none_of(dc.Calls().begin(), dc.Calls().end(),
                           [](const std::string& c) { return c.rfind("Select", 0) != 0; }));
  r.status = kRatsStsDisplay;
  DDM_DrawRatsPage(ctx, ctx, &sc, &ds, clip, Page(std::vector<Rats>{r}, kSigPageFirstRecord));
  EXPECT_GT(Count("LineTo") + Count("FillPath") + Count("Polygon"), 0);
  dc.Clear();
  r.status = kRatsStsDisplay | kSigStsHidden;  // in use: not drawn by itself
  DDM_DrawRatsPage(ctx, ctx, &sc, &ds, clip, Page(std::vector<Rats>{r}, kSigPageFirstRecord));
  EXPECT_EQ(Count("LineTo") + Count("FillPath") + Count("Polygon"), 0);
}

}  // namespace

#include "core/base/records/sig_point.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_string.h"

namespace {

// A signal string of straight points, as its page stores it.
std::vector<uint8_t> StringRecord(uint32_t status, std::vector<FmtXY> pts) {
  // The length covers header and points together and is kept in 16 bits. Copying with memcpy
  // spares the byte buffer any alignment for the structs.
  std::vector<uint8_t> rec(sizeof(SigStringData) + pts.size() * sizeof(SigPoint), 0);
  SigStringData h{};
  h.length = static_cast<uint16_t>(rec.size());
  h.kind = 5;
  h.status = status;
  h.lineNo = 5;
  h.level = 1;
  h.capacity = h.used = static_cast<int32_t>(pts.size());
  std::memcpy(rec.data(), &h, sizeof h);
  for (size_t i = 0; i < pts.size(); ++i) {
    SigPoint p{};
    // The first point only starts the string, so n points give n - 1 segments.
    p.kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p.x = pts[i].x;
    p.y = pts[i].y;
    std::memcpy(rec.data() + sizeof h + i * sizeof p, &p, sizeof p);
  }
  return rec;
}

TEST_F(PageDraw, EachSignalStringIsPaintedOnceWithItsOwnHighlight) {
  // The highlighted string comes first, so a highlight that wasn't reset for the second one would
  // still stand in ds at the end.
  std::vector<uint8_t> recs = StringRecord(0x4, {{0, 0}, {100, 0}, {100, 100}});  // highlighted
  std::vector<uint8_t> second = StringRecord(0, {{0, 50}, {60, 50}});
  std::vector<uint8_t> inUse = StringRecord(0x2, {{0, 70}, {60, 70}});
  recs.insert(recs.end(), second.begin(), second.end());
  recs.insert(recs.end(), inUse.begin(), inUse.end());
  const DataPH* h = Page(recs, kSigPageFirstRecord);
  // The buffer was filled from single bytes, so the count of three strings is set by hand.
  const_cast<DataPH*>(h)->cnt = 3;
  NetGrpData net{};
  net.netNo = 7;
  Line(5)->width = 0;  // thin: one MoveTo and LineTo a segment
  ds.dataCode = 0xA5030;
  DDM_DrawSigStringPage(ctx, ctx, &sc, &ds, clip, &net, DAM_GetPageData(h));
  EXPECT_EQ(Count("LineTo"), 3);  // two segments and one; the in-use string not at all
  EXPECT_EQ(ds.highlight, 0);     // the last string painted had no highlight of its own
}

}  // namespace
