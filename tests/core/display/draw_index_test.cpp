// The redraw through its index of figure lines, string and via pages and
// placed parts: a view of part of the board paints the same pixels as the
// walk over everything, and the index is never trusted while someone can
// write or after they did.
#include "core/display/draw_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "core/base/font/font_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/planes/plane_record.h"
#include "core/display/page_walk.h"
#include "core/display/part_draw.h"
#include "core/display/redraw.h"
#include "core/display/via_pages.h"
#include "core/nets/sig_string_walk.h"
#include "core/tables/line_table.h"
#include "platform/dc_painter.h"
#include "platform/paths.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/display/redraw_board.h"

namespace {

using namespace redraw_board;

constexpr int32_t kWide = 60000;

int32_t HalfW(double zoom) { return int32_t(int64_t(kImageW / 2) * (kBoardW / kImageW + 1) / zoom); }
int32_t HalfH(double zoom) { return int32_t(int64_t(kImageH / 2) * (kBoardW / kImageW + 1) / zoom); }

// The middle view at zoom 10: its centre and half sides.
const int32_t kCx = kBoardW / 2, kCy = kBoardH / 2, kHw = HalfW(10), kHh = HalfH(10);
// Half the pads of the board's pins and vias (redraw_board.h).
constexpr int32_t kPinPadHalf = 75000, kViaPadHalf = 40000;

// A placed part's pages, as the part walk reads them.
struct PartPages {
  SymbolRec* sym = nullptr;
  QNFigRec* pins = nullptr;
  int32_t pinCount = 0;
};

template <typename F>
void ForEachPartPages(DDMContext* ctx, F&& f) {
  DDM_ForRootList(ctx, DDM_FindRootPage(ctx), 1, [&](DataPH* header) {
    const SymPlace* place = nullptr;
    const DataPH* symPage = nullptr;
    if (!DDM_DrawnPart(ctx, header, &place, &symPage)) return;
    PartPages p;
    p.sym = static_cast<SymbolRec*>(DAM_GetPageData(symPage));
    DDM_ForListedPages(ctx, place, kSymPlaceListOffset, place->count, [&](DataPH* page) {
      if (page->dataCode != kPageCodeSymPinRec) return;
      p.pins = static_cast<QNFigRec*>(DAM_GetPageData(page));
      p.pinCount = FigPageRecordCount(page, sizeof(QNFigRec));
    });
    f(p);
  });
}
PartPages LastPart(DDMContext* ctx) {
  PartPages last;
  ForEachPartPages(ctx, [&](const PartPages& p) { last = p; });
  return last;
}
// The outline of a part as a box about one point.
void Outline(SymbolRec* sym, int32_t x, int32_t y, int32_t half) {
  const int32_t body[8] = {x - half, y - half, x + half, y - half, x + half, y + half, x - half, y + half};
  std::memcpy(sym->body, body, sizeof body);
}

// A part far left of the middle view, without pin names, moved with its
// pins and outline into the view at height y.
bool MovePartIntoView(DDMContext* ctx, int32_t y) {
  bool moved = false;
  ForEachPartPages(ctx, [&](const PartPages& p) {
    if (moved || !p.pins || p.pins[0].p.pos.x > kCx - kHw - 2000000 || p.sym->head & 0x1000000) return;
    moved = true;
    for (int i = 0; i < p.pinCount; ++i) p.pins[i].p.pos = {kCx - 400000 + 100000 * i, y};
    Outline(p.sym, kCx, y, 500000);
  });
  return moved;
}

struct DrawIndex : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;  // a writing context, open only while building or editing

  void SetUp() override {
    store = WPS_OpenInMemory(128u * 1048576);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_TRUE(Build(ctx, Counts{6000, 2000, 600, 400}));
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> x(0, kBoardW), y(0, kBoardH);
    // Lines across much of the board (more cells than the grid keeps them
    // in) and arcs, on every level.
    for (int i = 0; i < 40; ++i) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x(rng), y(rng), x(rng), y(rng));
      PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, nullptr);
    }
    for (int i = 0; i < 400; ++i) {
      QNFigRec r{};
      const int32_t cx = x(rng), cy = y(rng), rad = 20000 + int32_t(rng() % 400000);
      const double a = (rng() % 360) * M_PI / 180;
      FmtXY s{cx + int32_t(rad * std::cos(a)), cy + int32_t(rad * std::sin(a))};
      FmtXY m{cx + int32_t(rad * std::cos(a + 1)), cy + int32_t(rad * std::sin(a + 1))};
      FmtXY e{cx + int32_t(rad * std::cos(a + 2.5)), cy + int32_t(rad * std::sin(a + 2.5))};
      FmtXY c{};
      int32_t radius = 0;
      PDL_MakeNewQNArc(i % 2 ? kFigKindArcCw : kFigKindArcCcw, &r, 1, -1, -1, -1, 4, &s, &e, &m, &c, &radius);
      PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, nullptr);
    }
    // Some strings turned into arcs: their pages are not bounded by points.
    int n = 0;
    DDM_ForNetDataPages(ctx, DDM_FindRootPage(ctx), [&](NetGrpData*, DataPH* page) {
      if (page->dataCode != 0xA5030 || ++n % 7) return;
      SIG_ForEachStringRecord(
          ctx, DAM_GetPageData(page),
          [](void* string, void*) {
            SigPoint* a = SigStringPoint(string, 0);
            SigPoint* c = SigStringPoint(string, 1);
            c->kind = kSigPointArcCentre1;
            c->value = int32_t(std::hypot(double(c->x) - a->x, double(c->y) - a->y));
          },
          nullptr);
    });
    // Wide lines of row 1, and a line and a string just off the edges of
    // the middle view at zoom 10 that only their width brings into it.
    auto* rows = static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16;
    reinterpret_cast<ZLinTbl*>(rows + 72)->width = kWide;
    const int32_t cx = kBoardW / 2, cy = kBoardH / 2, hw = HalfW(10), hh = HalfH(10);
    QNFigRec edge{};
    PDL_MakeNewQNLine(kFigKindLine, &edge, 1, -1, -1, -1, cx - 400000, cy + hh + kWide / 4, cx + 400000,
                      cy + hh + kWide / 4);
    PDL_InsertNewData(3, &edge, nullptr);
    std::vector<char> rec = bench::String(1);
    auto* str = reinterpret_cast<SigStringData*>(rec.data());
    str->lineNo = 1;
    for (int k = 0; k < 5; ++k) {
      SigPoint* p = SigStringPoint(str, k);
      p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
      p->x = cx + hw + kWide / 4, p->y = cy - 300000 + 150000 * k;
    }
    DDM_RegistorSigLine(ctx, rec.data(), 1, "", "");
    EdgeParts();
    EdgeVias();
    TextsAndFigureVias();
    Reader();
  }
  // Texts (some turned), figure vias and planes spread over the board, and
  // some just off the middle view's edges that reach into it.
  void TextsAndFigureVias() {
    ASSERT_EQ(FntReadFontPath(plat::ProgramFolder() + "text.fnt"), 1);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int32_t> x(0, kBoardW), y(0, kBoardH);
    const auto text = [&](int32_t tx, int32_t ty, uint32_t flags, int16_t level) {
      TextRec t{};
      ASSERT_EQ(PDT_SetNewData(ctx, &t, "TOLVA-7", tx, ty, 1, flags, 200000), 1);
      ASSERT_NE(PDT_InsertNewData(level, &t, nullptr), nullptr);
    };
    const auto via = [&](int32_t vx, int32_t vy) {
      QNFigRec r{};
      r.kind = kFigKindVia;
      r.tableNo = kViaRow;
      r.p.pos = {vx, vy};
      ASSERT_NE(PDV_InsertNewData(&r, nullptr), nullptr);
    };
    for (int i = 0; i < 600; ++i) {
      text(x(rng), y(rng), i % 3 ? 0 : (900u << 8), static_cast<int16_t>(1 + i % 8));
      via(x(rng), y(rng));
    }
    // A text ending just inside the left edge, one turned reaching down
    // over the top edge; vias whose pads reach over the right and bottom.
    text(kCx - kHw - 500000, kCy + 100000, 0, 2);
    text(kCx + 100000, kCy + kHh + 150000, 2700u << 8, 5);
    via(kCx + kHw + kViaPadHalf - 5000, kCy + 200000);
    via(kCx - 200000, kCy - kHh - kViaPadHalf + 5000);
    // Square planes, one reaching into the view over its right edge.
    const auto plane = [&](int32_t px, int32_t py, int16_t level) {
      const int32_t d = 400000;
      const std::vector<plane_test::Pt> ring{{kPzbPoint, px, py},
                                             {kPzbStartPoint, px, py},
                                             {kPzbPoint, px + d, py},
                                             {kPzbPoint, px + d, py + d},
                                             {kPzbPoint, px, py + d}};
      ASSERT_NE(plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0, ring}}, 1, level), nullptr);
    };
    for (int i = 0; i < 60; ++i) plane(x(rng), y(rng), static_cast<int16_t>(1 + i % 8));
    plane(kCx + kHw - 10000, kCy - 100000, 3);
  }
  // Parts off the middle view whose pins alone reach into it: a row that
  // ends left of the view with its outline about its first pin only, and a
  // turned and mirrored part (pads from the swap levels) in a column that
  // ends above the view. One more shows pin names (switched on later), its
  // row ending just too far left of the view for its pads.
  void EdgeParts() {
    ASSERT_TRUE(Part(ctx, 9001, kCx - kHw - kPinPadHalf / 2 - 900000, kCy + 20000));
    PartPages row = LastPart(ctx);
    Outline(row.sym, row.pins[0].p.pos.x, row.pins[0].p.pos.y, 100000);
    ASSERT_TRUE(Part(ctx, 9002, kCx + 200000, kCy + kHh + kPinPadHalf / 2));
    PartPages turned = LastPart(ctx);
    for (int i = 0; i < turned.pinCount; ++i)
      turned.pins[i].p.pos = {kCx + 200000, kCy + kHh + kPinPadHalf / 2 + 100000 * i};
    turned.sym->placement = 1 | (900u << 8);
    Outline(turned.sym, kCx + 200000, kCy + kHh + 600000, 100000);
    ASSERT_TRUE(Part(ctx, 9003, kCx - kHw - 300000 - 900000, kCy - 300000));
    PartPages named = LastPart(ctx);
    named.sym->head |= 0x1000000;
    for (int i = 0; i < named.pinCount; ++i) std::strcpy(named.pins[i].u.via.name, "PIN-NAME-LONG");
  }
  // Vias just off each side of the middle view, their pads reaching in
  // by a little, and one whose pad stays out.
  void EdgeVias() {
    const FmtXY at[] = {{kCx + kHw + kViaPadHalf - 5000, kCy},
                        {kCx - kHw - kViaPadHalf + 5000, kCy - 100000},
                        {kCx + 300000, kCy + kHh + kViaPadHalf - 5000},
                        {kCx - 300000, kCy - kHh - kViaPadHalf + 5000},
                        {kCx + 500000, kCy - kHh - kViaPadHalf - 5000}};
    for (const FmtXY& p : at) {
      SigVia v = bench::Via(1);
      v.viaNo = kViaRow;
      v.x = p.x, v.y = p.y;
      DDM_RegistorSigVia(ctx, &v, 1, "", "", nullptr);
    }
  }
  void TearDown() override {
    FntClearTable();
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // Nobody writes: the drawing context is a reader.
  void Reader() {
    DDM_Close(ctx);
    ctx = DDM_OpenReader(store);
  }
  void Writer() {
    DDM_Close(ctx);
    ctx = DDM_Open(store);
  }

  // The design drawn through the context (through the index when a reader
  // draws part of the board), and the same view drawn through a writer,
  // which walks everything.
  struct Images {
    QImage indexed, walked;
  };
  Images Draw(double zoom, int32_t dx, int32_t dy) {
    plat::ImageDc a(kImageW, kImageH), b(kImageW, kImageH);
    DisplaySC sa = View(&a, zoom, dx, dy), sb = View(&b, zoom, dx, dy);
    EXPECT_EQ(DDM_Draw(ctx, ctx, &sa), 1);
    DDMContext* writer = DDM_Open(store);
    EXPECT_EQ(DDM_Draw(writer, writer, &sb), 1);
    DDM_Close(writer);
    return {a.Image(), b.Image()};
  }
  static DisplaySC View(plat::Dc* dc, double zoom, int32_t dx, int32_t dy) {
    DisplaySC sc = Context(dc, false);
    sc.zoom = zoom;
    sc.centreX += dx, sc.centreY += dy;
    const int32_t hw = HalfW(zoom), hh = HalfH(zoom);
    sc.x1 = sc.centreX - hw, sc.x2 = sc.centreX + hw, sc.y1 = sc.centreY + hh, sc.y2 = sc.centreY - hh;
    return sc;
  }
  static int Marked(const QImage& im) {
    int marked = 0;
    for (int y = 0; y < im.height(); y += 4)
      for (int x = 0; x < im.width(); x += 4) marked += im.pixel(x, y) != im.pixel(0, 0);
    return marked;
  }
};

TEST_F(DrawIndex, APartOfTheBoardPaintsAsTheWholeWalkAtEveryZoomAndPan) {
  struct Pan {
    double zoom;
    int32_t dx, dy;
  } views[] = {{10, 0, 0},
               {10, 3100000, -2700000},
               {25, -7000000, 4000000},
               {6, 9000000, 5000000},
               {40, 1234567, 765432},
               {10, -12000000, -7500000},
               {100, 250000, -180000}};
  for (const Pan& v : views) {
    SCOPED_TRACE(::testing::Message() << "zoom " << v.zoom << " centre moved " << v.dx << ", " << v.dy);
    plat::ImageDc probe(kImageW, kImageH);
    DisplaySC sc = View(&probe, v.zoom, v.dx, v.dy);
    DrawIndexHits hits;
    EXPECT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));  // the index is used
    const Images im = Draw(v.zoom, v.dx, v.dy);
    EXPECT_GT(Marked(im.walked), 10);
    EXPECT_TRUE(im.indexed == im.walked);
  }
}

// The line and the string whose width alone reaches into the middle view.
TEST_F(DrawIndex, ARecordOffTheViewByLessThanItsWidthIsAmongTheHits) {
  plat::ImageDc probe(kImageW, kImageH);
  DisplaySC sc = View(&probe, 10, 0, 0);
  const DspRect clip = DDM_ClipOf(&sc);
  DrawIndexHits hits;
  ASSERT_TRUE(DDM_DrawIndexHits(ctx, clip, &hits));
  bool line = false, string = false;
  for (const auto& [at, records] : hits.levelRecords) {
    const DataPH* page = dAM_GetPage(ctx->dam, (*hits.levelEntries)[size_t(at)]);
    if (page->dataCode != kPageCodeFigLinePage) continue;
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i : records) line |= recs[i].u.ends.y1 > clip.y1 && recs[i].u.ends.y1 == recs[i].u.ends.y2;
  }
  for (int32_t at : hits.netVisit) {
    const DrawIndexHits::NetEntry& e = (*hits.netEntries)[size_t(at)];
    if (e.code != 0xA5030) continue;
    SIG_ForEachStringRecord(
        ctx, DAM_GetPageData(dAM_GetPage(ctx->dam, e.page)),
        [](void* s, void* user) {
          *static_cast<bool*>(user) |=
              SigStringPoint(s, 0)->kind == kSigPointFirst && SigStringPoint(s, 1)->kind == kSigPointLine &&
              SigStringPoint(s, 0)->x == SigStringPoint(s, 4)->x && SigStringPoint(s, 0)->x > kBoardW / 2 + HalfW(10);
        },
        &string);
  }
  EXPECT_TRUE(line);
  EXPECT_TRUE(string);
}

TEST_F(DrawIndex, IsNotTrustedWhileAWritingContextIsOpenNorAfterItWrote) {
  plat::ImageDc probe(kImageW, kImageH);
  DisplaySC sc = View(&probe, 10, 0, 0);
  DrawIndexHits hits;
  ASSERT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  const QImage before = Draw(10, 0, 0).indexed;
  // A line and a string moved into the middle of the view, in place.
  DDMContext* writer = DDM_Open(store);
  EXPECT_FALSE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  QNFigRec* moved = nullptr;
  SigStringData* string = nullptr;
  PCBInfData* root = DDM_FindRootPage(writer);
  DDM_ForLevelDataPages(writer, root, true, false, [&](int16_t, DataPH* page) {
    if (!moved && page->dataCode == kPageCodeFigLinePage && page->cnt > 0) {
      moved = static_cast<QNFigRec*>(DAM_GetPageData(page));
      PDL_UpdateQNLine(moved, moved->tableNo, -1, -1, -1, kBoardW / 2 - 300000, kBoardH / 2, kBoardW / 2 + 300000,
                       kBoardH / 2 + 100000);
    }
  });
  DDM_ForNetDataPages(writer, root, [&](NetGrpData*, DataPH* page) {
    if (string || page->dataCode != 0xA5030) return;
    SIG_ForEachStringRecord(
        writer, DAM_GetPageData(page),
        [](void* s, void* user) {
          auto*& out = *static_cast<SigStringData**>(user);
          if (out || SigStringPoint(s, 1)->kind != kSigPointLine) return;
          out = static_cast<SigStringData*>(s);
          for (int k = 0; k < out->used; ++k)
            SigStringPoint(s, k)->x = kBoardW / 2 + 50000 * k, SigStringPoint(s, k)->y = kBoardH / 2 - 200000;
        },
        &string);
  });
  ASSERT_NE(moved, nullptr);
  ASSERT_NE(string, nullptr);
  // Drawn through the writer, everything is walked.
  {
    plat::ImageDc a(kImageW, kImageH), b(kImageW, kImageH);
    DisplaySC sa = View(&a, 10, 0, 0), sb = View(&b, 10, 0, 0);
    sb.x1 = -10000000, sb.x2 = kBoardW + 10000000, sb.y1 = kBoardH + 10000000, sb.y2 = -10000000;
    DDM_Draw(writer, writer, &sa);
    DDM_Draw(writer, writer, &sb);
    EXPECT_TRUE(a.Image() == b.Image());
  }
  DDM_Close(writer);
  // Closed: the index is built again and holds the moved records.
  EXPECT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  const Images im = Draw(10, 0, 0);
  EXPECT_TRUE(im.indexed == im.walked);
  EXPECT_FALSE(im.indexed == before);  // the moved records are in view
}

// The parts and vias of the edges above: each one whose pads reach into the
// view is visited, the rest are not, and the picture is the walk's.
TEST_F(DrawIndex, PartsAndViasWhosePadsReachOverTheEdgeAreDrawn) {
  plat::ImageDc probe(kImageW, kImageH);
  DisplaySC sc = View(&probe, 10, 0, 0);
  DrawIndexHits hits;
  ASSERT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  const size_t parts = hits.parts->size();
  const auto visited = [&](size_t at) {
    return std::binary_search(hits.partVisit.begin(), hits.partVisit.end(), int32_t(at));
  };
  EXPECT_TRUE(visited(parts - 3));  // its last pin
  EXPECT_TRUE(visited(parts - 2));  // its first pin, turned and mirrored
  EXPECT_TRUE(visited(parts - 1));  // names shown
  EXPECT_LT(hits.partVisit.size(), parts / 4);
  // The edge vias whose pads reach in, on net 1's via pages.
  int found = 0;
  for (int32_t at = 0; at < int32_t(hits.netEntries->size()); ++at) {
    const DrawIndexHits::NetEntry& e = (*hits.netEntries)[size_t(at)];
    if (e.netNo != 1 || e.code != 0xA5040) continue;
    std::vector<int32_t> offsets;
    const std::vector<ViaItem> vias = DDM_SigViaItems(dAM_GetPage(ctx->dam, e.page), &offsets);
    const std::vector<int32_t>& hit = hits.viaRecords[at];
    for (size_t i = 0; i < vias.size(); ++i) {
      const bool edge = vias[i].x == kCx + kHw + kViaPadHalf - 5000 || vias[i].x == kCx - kHw - kViaPadHalf + 5000 ||
                        vias[i].y == kCy + kHh + kViaPadHalf - 5000 || vias[i].y == kCy - kHh - kViaPadHalf + 5000;
      if (!edge) continue;
      SCOPED_TRACE(::testing::Message() << "via at " << vias[i].x << ", " << vias[i].y);
      ++found;
      EXPECT_EQ(std::count(hit.begin(), hit.end(), offsets[i]), 1);
    }
  }
  EXPECT_EQ(found, 4);
  const Images im = Draw(10, 0, 0);
  EXPECT_TRUE(im.indexed == im.walked);
}

// Pin names of a part whose pads lie off the view reach into it: the part
// is visited for them.
TEST_F(DrawIndex, PinNamesOfAPartOffTheViewAreDrawn) {
  const QImage without = Draw(10, 0, 0).indexed;
  Writer();
  ENV_SetPinNameDisp(DDM_Open_EnvironTable(ctx), 1);
  ENV_SetPinNameHeight(ctx, 2000000);
  Reader();
  const Images im = Draw(10, 0, 0);
  EXPECT_TRUE(im.indexed == im.walked);
  EXPECT_FALSE(im.indexed == without);
}

// A part moved into the view while a writer is open: drawn through the
// writer by the whole walk, and after it closed from an index built anew.
TEST_F(DrawIndex, APartMovedSinceTheBuildIsDrawnWhereItIsNow) {
  plat::ImageDc probe(kImageW, kImageH);
  DisplaySC sc = View(&probe, 10, 0, 0);
  DrawIndexHits hits;
  ASSERT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  const QImage before = Draw(10, 0, 0).indexed;
  DDMContext* writer = DDM_Open(store);
  EXPECT_FALSE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  ASSERT_TRUE(MovePartIntoView(writer, kCy + 250000));
  {
    plat::ImageDc a(kImageW, kImageH), b(kImageW, kImageH);
    DisplaySC sa = View(&a, 10, 0, 0), sb = View(&b, 10, 0, 0);
    sb.x1 = -10000000, sb.x2 = kBoardW + 10000000, sb.y1 = kBoardH + 10000000, sb.y2 = -10000000;
    DDM_Draw(writer, writer, &sa);
    DDM_Draw(writer, writer, &sb);
    EXPECT_TRUE(a.Image() == b.Image());
    EXPECT_FALSE(a.Image() == before);
  }
  DDM_Close(writer);
  EXPECT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
  const Images im = Draw(10, 0, 0);
  EXPECT_TRUE(im.indexed == im.walked);
  EXPECT_FALSE(im.indexed == before);
}

// A run of parts or net pages passed over leaves the draw state as the walk
// over them does: the next drawing chooses its tools from that state.
TEST_F(DrawIndex, PassingOverLeavesTheStateAsTheWalk) {
  // Parts in view draw their assign names (a state of their own); the part
  // that shows pin names is always visited, and it is the last of the list:
  // its mark is taken off so that the walk ends in parts passed over.
  Writer();
  ENV_SetAssignDisp(DDM_Open_EnvironTable(ctx), 1);
  ForEachPartPages(ctx, [](const PartPages& p) {
    std::strcpy(p.sym->assignName, "U1");
    p.sym->head &= ~0x1000000u;
  });
  Reader();
  const auto fields = [](const DrawState& s) {
    return std::vector<int64_t>{s.changed,    s.dataCode,     s.level,       s.viaLayerRow, s.apertureNumber,
                                s.tableRow,   s.colour,       s.displayMode, s.thermalMode, s.halfWidth,
                                s.halfHeight, s.lineEndShape, s.padShape,    s.highlight,   s.inUse,
                                s.white,      s.currentNet};
  };
  using Walk = int (*)(DDMContext*, DDMContext*, DisplaySC*, DrawState*, const DrawIndexHits*);
  const struct {
    const char* name;
    Walk walk;
  } walks[] = {{"parts", DDM_DrawSymbolOf}, {"net pages", DDM_DrawSignalDataOf}, {"level pages", DDM_DrawLevelPagesOf}};
  const struct {
    double zoom;
    int32_t dx, dy;
  } pans[] = {{10, 0, 0},
              {10, 3100000, -2700000},
              {10, -9000000, 6000000},
              {10, kBoardW / 2 - 200000, 0},
              {200, -12400000, -7900000},
              {200, 12400000, 7900000}};
  // With vias hidden the figure vias' level page, walked last, leaves no
  // mark: the state is the one the planes ending each level page left.
  for (const int vias : {3, 0}) {
    Writer();
    WIN_SetViaDispMode(ctx, vias);
    Reader();
    for (const auto& w : walks)
      for (const auto& pan : pans) {
        SCOPED_TRACE(::testing::Message() << w.name << ", vias " << vias << ", zoom " << pan.zoom << ", centre moved "
                                          << pan.dx << ", " << pan.dy);
        plat::ImageDc a(kImageW, kImageH), b(kImageW, kImageH);
        DisplaySC sa = View(&a, pan.zoom, pan.dx, pan.dy), sb = View(&b, pan.zoom, pan.dx, pan.dy);
        DrawIndexHits hits;
        ASSERT_TRUE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sa), &hits));
        DrawState indexed = NewDrawState(), walked = NewDrawState();
        w.walk(ctx, ctx, &sa, &indexed, &hits);
        w.walk(ctx, ctx, &sb, &walked, nullptr);
        EXPECT_EQ(fields(indexed), fields(walked));
        EXPECT_TRUE(a.Image() == b.Image());
      }
  }
}

// Edits made between redraws are followed through the store's journal:
// the next zoomed redraw paints as the whole walk, and an edit of records
// in place builds nothing anew.
TEST_F(DrawIndex, EditsBetweenRedrawsAreFollowedThroughTheJournal) {
  const auto line = [](DDMContext* w, int32_t y) {
    QNFigRec* moved = nullptr;
    DDM_ForLevelDataPages(w, DDM_FindRootPage(w), true, false, [&](int16_t, DataPH* page) {
      if (moved || page->dataCode != kPageCodeFigLinePage || page->cnt == 0) return;
      moved = static_cast<QNFigRec*>(DAM_GetPageData(page));
      PDL_UpdateQNLine(moved, moved->tableNo, -1, -1, -1, kCx - 300000, y, kCx + 300000, y + 50000);
    });
    return moved != nullptr;
  };
  const struct {
    const char* name;
    bool inPlace;
    std::function<bool(DDMContext*)> edit;
  } edits[] = {
      {"a line moved into the view", true, [&](DDMContext* w) { return line(w, kCy + 100000); }},
      {"the same line moved again", true, [&](DDMContext* w) { return line(w, kCy - 150000); }},
      {"a part moved into the view", true, [](DDMContext* w) { return MovePartIntoView(w, kCy + 350000); }},
      {"a line added in the view", false,
       [](DDMContext*) {
         QNFigRec r{};
         PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, kCx - 200000, kCy - 300000, kCx + 200000, kCy - 250000);
         return PDL_InsertNewData(2, &r, nullptr) != nullptr;
       }},
      {"a via added in the view", false,
       [](DDMContext* w) {
         SigVia v = bench::Via(1);
         v.viaNo = kViaRow;
         v.x = kCx + 250000, v.y = kCy + 200000;
         return DDM_RegistorSigVia(w, &v, 1, "", "", nullptr) != nullptr;
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    const QImage before = Draw(10, 0, 0).indexed;
    const uint64_t builds = DDM_DrawIndexBuilds();
    Writer();
    ASSERT_TRUE(e.edit(ctx));
    Reader();
    const Images im = Draw(10, 0, 0);
    EXPECT_TRUE(im.indexed == im.walked);
    EXPECT_FALSE(im.indexed == before);
    if (e.inPlace) {
      EXPECT_EQ(DDM_DrawIndexBuilds(), builds);
    }
  }
}

// A design loaded in place of the one the index was read from (the store
// cleared, its journal begun again) is indexed anew.
TEST_F(DrawIndex, AnIndexOfAStoreSinceClearedIsBuiltAgain) {
  const QImage before = Draw(10, 0, 0).indexed;
  const uint64_t builds = DDM_DrawIndexBuilds();
  Writer();
  ASSERT_EQ(DDM_ClearContext(ctx), 1);
  ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
  ASSERT_TRUE(Build(ctx, Counts{3000, 1000, 300, 200}, 23));
  Reader();
  const Images im = Draw(10, 0, 0);
  EXPECT_GT(DDM_DrawIndexBuilds(), builds);
  EXPECT_TRUE(im.indexed == im.walked);
  EXPECT_FALSE(im.indexed == before);
}

TEST_F(DrawIndex, TheWholeBoardInViewWalksEverything) {
  plat::ImageDc probe(kImageW, kImageH);
  DisplaySC sc = View(&probe, 1, 0, 0);
  DrawIndexHits hits;
  EXPECT_FALSE(DDM_DrawIndexHits(ctx, DDM_ClipOf(&sc), &hits));
}

}  // namespace
