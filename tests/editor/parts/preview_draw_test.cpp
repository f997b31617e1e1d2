// The part preview: the fit into the square, pads by fill mode and shape,
// fills with holes, long arcs in pieces, and a shape loaded for the picture
// only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "editor/parts/preview_draw.h"
#include "editor/parts/preview_map.h"
#include "platform/dc_painter.h"
#include "platform/dc_recording.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Builds small part shapes straight in the design's record pages and has the part preview draw
// them into a recording context or an image, whose calls or pixels are then checked. Shape must
// run before Pad and Fill, since it sets the key that ties their pages to the shape. The name it
// writes, P1, is the one the fixture puts in the request, so SymPreviewDraw can find it. Two tests
// write a part file and request a name the design does not hold. Lengths count 100000 units to the
// millimetre.
constexpr int32_t kMm = 100000;

// Matches on the start of the call, so "Arc" counts ArcTo calls as well as Arc calls, and a prefix
// with coordinates narrows the count to a position.
int Count(const plat::RecordingDc& dc, const std::string& prefix) {
  return int(std::count_if(dc.Calls().begin(), dc.Calls().end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

struct PreviewDraw : tolva::test::SelEngineFixture {
  DataPH* shape = nullptr;
  int32_t key = 0;
  PreviewRequest req{};
  void SetUp() override {
    SelEngineFixture::SetUp();
    SetLevel(1, 1, 2);
    TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
    PreviewSetCentre(kPreviewCentreX, kPreviewCentreY);
    std::strcpy(req.symbol, "P1");
  }
  void Shape(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
    shape = PDP_AllocNewDataArea_Shp();
    ASSERT_NE(shape, nullptr);
    dam_Set_cnt_of_DataPH(shape, 1);
    key = dam_Get_key_of_DataPH(shape, 4);
    ShapeRec* r = PdpRecords<ShapeRec>(shape);
    std::strcpy(r->name, "P1");
    const int32_t body[4] = {minx, miny, maxx, maxy};
    std::memcpy(r->body, body, sizeof body);
  }
  void Pad(int32_t x, int32_t y) {
    DataPH* p = PDP_AllocNewDataArea_ShpVia(key, 1);
    dam_Set_cnt_of_DataPH(p, 1);
    QNFigRec& r = *static_cast<QNFigRec*>(DAM_GetPageData(p));
    r = QNFigRec{};
    r.kind = kFigKindVia, r.tableNo = 5, r.p.pos.x = x, r.p.pos.y = y;
  }
  // A fill on level 1 of rectangles: the first the outline, the others holes.
  void Fill(const std::vector<MinMaxRect>& contours, int32_t hatch = 450) {
    std::vector<PzbRec> recs;
    for (size_t c = 0; c < contours.size(); ++c) {
      const MinMaxRect& b = contours[c];
      PzbRec h{};
      // Contour 0 becomes the outline and later ones islands, so the order of the list decides
      // what is filled and what stays a hole.
      h.head = MakePzbHead(c == 0 ? kPzbOutlineHead : kPzbIslandHead, 1, 5, hatch);
      recs.push_back(h);
      // The first corner is repeated at the end to close the contour. With its head a rectangle
      // takes 6 records, so an outline with one hole makes 12.
      const FmtXY pts[5] = {{b.minx, b.miny}, {b.maxx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy}, {b.minx, b.miny}};
      for (int i = 0; i < 5; ++i) {
        PzbRec p{};
        p.pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
        p.pt.x = pts[i].x, p.pt.y = pts[i].y;
        recs.push_back(p);
      }
    }
    DataPH* page = PDP_AllocNewDataArea_ShpPln2(1, 0, key, int32_t(recs.size()));
    ASSERT_NE(page, nullptr);
    std::memcpy(DAM_GetPageData(page), recs.data(), recs.size() * sizeof(PzbRec));
    dam_Set_cnt_of_DataPH(page, int32_t(recs.size()));
  }
};

TEST_F(PreviewDraw, AShapeIsFittedToOneHundredFiftyUnitsAboutTheCentre) {
  Shape(0, 0, 10 * kMm, 5 * kMm);
  Fill({{0, 0, 10 * kMm, 5 * kMm}});
  plat::RecordingDc dc;
  // The larger side decides the fit: 10 mm is 100 units at zoom 1, so the zoom is 1.5 and the 5 mm
  // height becomes 75 units. Its edges fall on 52.5 and 127.5, and either way of rounding the
  // halves is accepted below.
  ASSERT_EQ(SymPreviewDraw(ctx, nullptr, &dc, &req), 1);
  ASSERT_EQ(Count(dc, "FillRgn"), 1);
  // 150 wide, 75 high, centred on (685, 90).
  EXPECT_EQ(Count(dc, "FillRgn {610,53,760,128}") + Count(dc, "FillRgn {610,52,760,127}"), 1)
      << ::testing::PrintToString(dc.Calls());
  // The scale is 1,500,000 divided by the size: 10,000 gives 150 and 1,000,000 gives 1.5. The
  // lower limit keeps a shape without extent from dividing by zero.
  EXPECT_DOUBLE_EQ(PreviewScale(0), 150.0) << "a size below 10,000 is taken as 10,000";
  EXPECT_DOUBLE_EQ(PreviewScale(1000000), 1.5);
}

TEST_F(PreviewDraw, RoundPadsByFillModeAndAnOblongAsItsOutline) {
  struct Case {
    int32_t x, y;  // outer widths
    int fillMode;
    bool filled;
    const char* call;
  } cases[] = {
      {160000, 160000, 2, true, "Ellipse"},
      {160000, 160000, 1, false, "Ellipse"},
      {200000, 100000, 2, false, "Arc"},
  };
  Shape(-kMm, -kMm, kMm, kMm);
  Pad(0, 0);
  for (const Case& c : cases) {
    SetAperture(7, c.x, c.y, 0);
    TablesUp();
    PreviewState st;
    st.fillMode = c.fillMode;
    plat::RecordingDc dc;
    const QNFigRec& pad = *static_cast<QNFigRec*>(DAM_GetPageData(dam_NextPage(nullptr, kKindShapeVia, 4, key)));
    ASSERT_EQ(PreviewDrawVia(ctx, &dc, nullptr, &st, &pad, 0, 0, 1.0), 1);
    ASSERT_GE(Count(dc, c.call), 1) << c.x << " " << ::testing::PrintToString(dc.Calls());
    // The entry keeps the brush along with the call, which tells a filled circle (fill mode 2)
    // from a bare outline (fill mode 1).
    for (const auto& e : dc.Entries()) {
      if (e.call.rfind("Ellipse", 0) != 0) continue;
      EXPECT_EQ(!e.brush.null, c.filled) << c.fillMode;
      EXPECT_EQ(e.call, "Ellipse 677 82 693 98") << "1.6 mm at zoom 1 is 16 units";
    }
    if (std::string(c.call) == "Arc") {
      // The sides of the oblong 1.0 mm (10 units) apart, 10 units long.
      EXPECT_EQ(Count(dc, "LineTo 690 95") + Count(dc, "LineTo 680 85"), 2) << ::testing::PrintToString(dc.Calls());
      // The half circles at the two ends of the oblong. Its straight part is 2.0 mm less 1.0 mm,
      // so it runs from x 680 to 690.
      EXPECT_EQ(Count(dc, "Arc"), 2);
    }
  }
}

TEST_F(PreviewDraw, AFillWithAHoleLeavesTheHoleEmpty) {
  Shape(0, 0, 10 * kMm, 10 * kMm);
  Fill({{0, 0, 10 * kMm, 10 * kMm}, {3 * kMm, 3 * kMm, 7 * kMm, 7 * kMm}});
  plat::ImageDc dc(171, 161);
  // Every palette entry is red, so the ring comes out red whichever entry the fill uses.
  std::vector<plat::PaletteEntry> palette(256, plat::PaletteEntry{255, 0, 0, 0});
  dc.SelectPalette(palette.data(), int(palette.size()));
  // The middle of the 171 by 161 image. At 15 pixels to the millimetre the shape covers x 10 to
  // 160 and the hole x 55 to 115, so (85, 80) lies in the hole and (25, 80) in the ring.
  PreviewSetCentre(85, 80);
  dc.SelectObject(plat::GetStockObject(plat::BLACK_BRUSH));
  dc.Rectangle(0, 0, 171, 161);
  ASSERT_EQ(SymPreviewDraw(ctx, nullptr, &dc, &req), 1);
  EXPECT_EQ(dc.PixelAt(85, 80), plat::Rgb(0, 0, 0)) << "the hole";
  EXPECT_EQ(dc.PixelAt(85 - 60, 80), plat::Rgb(255, 0, 0)) << "the ring";
}

TEST_F(PreviewDraw, LongArcsAreDrawnInPiecesShortOnesAsDeviceArcs) {
  for (int32_t r : {12 * kMm, 8 * kMm}) {
    plat::RecordingDc dc;
    // The line is 1 mm wide, so it has an outer and an inner arc half a millimetre either side of
    // the radius, and a cap at each end: four curves for both radii.
    PreviewDrawLine(ctx, &dc, kFigKindArcCcw, 0, 0, kMm, {r, 0}, {0, r}, {0, 0}, r, 0, 0, 1.5);
    if (r > 10 * kMm) {
      EXPECT_EQ(Count(dc, "Polyline"), 2) << "outer and inner arc";
      EXPECT_EQ(Count(dc, "Arc"), 2) << "only the end caps";
    } else {
      EXPECT_EQ(Count(dc, "Polyline"), 0);
      EXPECT_EQ(Count(dc, "Arc"), 4);
    }
  }
  // A clockwise record is handed over with its ends exchanged.
  QNFigRec cw{};
  cw.kind = kFigKindArcCw;
  cw.u.ends = {kMm, 0, 0, kMm};
  cw.length = kMm;
  FmtXY a{}, b{}, c{};
  int32_t radius = 0, width = 0;
  // The record runs from (1, 0) to (0, 1) mm; the caller gets a = (0, 1) and b = (1, 0), so it can
  // draw counter-clockwise. The radius comes from the length field.
  ASSERT_EQ(PreviewGetLineData(ctx, &cw, &a, &b, &c, &radius, &width), 1);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(b.x, kMm);
  EXPECT_EQ(radius, kMm);
  cw.status = 0x40000000u;
  EXPECT_EQ(PreviewGetLineData(ctx, &cw, &a, &b, &c, &radius, &width), 0) << "in use";
}

TEST_F(PreviewDraw, AShapeNotInTheDesignIsLoadedForThePictureOnly) {
  chi_test::ChiImage img;
  img.body[0] = 0, img.body[1] = 0, img.body[2] = 2 * kMm, img.body[3] = kMm;
  img.lines.push_back(chi_test::Side(0, 0, 2 * kMm, 0));
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "FILE1.chi", img.Build()));
  std::strcpy(req.folder, plat::WindowsPath(tolva::test::TempDir()).c_str());
  // The text after the blank is not part of the name, as the file found is FILE1.chi.
  std::strcpy(req.symbol, "FILE1 extra");
  plat::RecordingDc dc;
  EXPECT_EQ(SymPreviewDraw(ctx, nullptr, &dc, &req), 1);
  EXPECT_GE(Count(dc, "LineTo"), 1);
  EXPECT_EQ(PDP_SameShapeUseCheck(kPreviewShapeName, nullptr), nullptr);
  EXPECT_EQ(PDP_SameShapeUseCheck("FILE1", nullptr), nullptr);
  std::strcpy(req.symbol, "MISSING");
  plat::RecordingDc none;
  EXPECT_EQ(SymPreviewDraw(ctx, nullptr, &none, &req), 0);
  EXPECT_EQ(Count(none, "TextOut"), 1) << "the picture says the part is missing";
}

// A design shape named as the picture's loading name is neither drawn in
// place of the file's part nor deleted after the picture.
TEST_F(PreviewDraw, AUserShapeOfTheLoadingNameSurvivesThePicture) {
  Shape(0, 0, kMm, kMm);
  std::strcpy(PdpRecords<ShapeRec>(shape)->name, kPreviewShapeName);
  chi_test::ChiImage img;
  img.body[0] = 0, img.body[1] = 0, img.body[2] = 2 * kMm, img.body[3] = kMm;
  img.lines.push_back(chi_test::Side(0, 0, 2 * kMm, 0));
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "FILE2.chi", img.Build()));
  std::strcpy(req.folder, plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::strcpy(req.symbol, "FILE2");
  // The plain loading name is taken by the user's shape, so a numbered one is handed out.
  EXPECT_EQ(PreviewFreeShapeName(), "*******1");
  plat::RecordingDc dc;
  EXPECT_EQ(SymPreviewDraw(ctx, nullptr, &dc, &req), 1);
  EXPECT_GE(Count(dc, "LineTo"), 1) << "the file's line, not the user's empty shape";
  int32_t no = -1;
  EXPECT_EQ(PDP_SameShapeUseCheck(kPreviewShapeName, &no), shape);
  EXPECT_EQ(PDP_SameShapeUseCheck("*******1", nullptr), nullptr);
}

}  // namespace
