// The pad lists and the library section of the routing-tool design file,
// byte for byte, over shapes, placed parts and pads built page by page:
// padstack numbers of line-drawn and plane-drawn pads, the via check and
// removed pins, pin keepouts and image keepouts.
#include "editor/exchange/dsn_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/line_table.h"
#include "tests/editor/exchange/dsn_structure_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Builds a design page by page, runs the pad lists and the library writer over it, and compares
// the text. Coordinates are in units of 1/100000 mm, so 100000 is written as 1.000.
struct DsnLibrary : dsn_test::StructureDesign {
  DsnPadLists pads;

  void SetUp() override {
    StructureDesign::SetUp();
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    // Aperture 3 (via lands) 1.6 mm round, 4 (pad lines) 0.2 mm round;
    // line row 1 draws with aperture 4.
    Aperture(3, 160000, 160000, 0);
    Aperture(4, 20000, 20000, 0);
    *reinterpret_cast<int32_t*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                sizeof(ZLinTbl) + offsetof(ZLinTbl, aptNo)) = 4;
    // Proves that the byte offset worked out above hit the field the table's own reader uses;
    // otherwise the line pads would be drawn with some other aperture and their sizes would be
    // off.
    ASSERT_EQ(TLL_Get_AptNo(TLL_Get_TllClass(), 1), 4);
  }
  void TearDown() override {
    MsgBoxScript::Clear();
    StructureDesign::TearDown();
  }

  // Sets size and shape of row k. The row must already carry number k, since the pads look
  // apertures up by number. In these tests shape 0 is round and 1 is rectangular.
  void Aperture(int32_t k, int32_t x, int32_t y, uint16_t shape) {
    TszTblRec* r = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), k);
    ASSERT_EQ(r->number, k);
    r->outX = x, r->outY = y, r->shape = shape;
  }
  // Gives the via a round hole through drill row 1. Each call uses that same row, so a later call
  // also changes the hole of a via set up earlier.
  void Hole(int32_t via, int32_t size) {
    TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), via)->drlNo = 1;
    HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
    h->sizeX = h->sizeY = size;
    h->fromLayer = h->toLayer = 0;
  }
  // Appends a page of the kind and copies the records in. There is room for at least one record
  // even when the list is empty, while cnt keeps the true number. The pointer returned lies inside
  // the page, so a write through it changes the design itself.
  template <typename T>
  static T* NewPage(int kind, const std::vector<T>& recs, int16_t key1, int32_t key4) {
    DataPH* p = dam_AppendPage(kind, int32_t(kDataPHBytes + sizeof(T) * std::max<size_t>(recs.size(), 1)), key1, 0, 0,
                               key4, nullptr);
    EXPECT_NE(p, nullptr);
    T* out = PdpRecords<T>(p);
    for (size_t i = 0; i < recs.size(); ++i) out[i] = recs[i];
    p->cnt = int32_t(recs.size());
    return out;
  }
  // The name field is filled by strncpy: a shorter name is padded with zeros, a name as long as
  // the field has no closing zero. The via defaults to 2, the one the two-layer fixture gives
  // lands.
  static QNFigRec Pin(int16_t no, const char* name, int32_t x = 0, int32_t y = 0, int32_t via = 2) {
    QNFigRec r{};
    r.tableNo = via;
    r.p.pos.x = x, r.p.pos.y = y;
    std::strncpy(r.u.via.name, name, sizeof r.u.via.name);
    r.pinNo = no;
    return r;
  }
  // Without pins no pin page is made at all, which is how a frame shape looks. Both pages are
  // keyed by the shape number.
  void Shape(int32_t no, const char* name, const std::vector<QNFigRec>& pins) {
    ShapeRec s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    NewPage<ShapeRec>(kKindShape, {s}, 0, no);
    if (!pins.empty()) NewPage<QNFigRec>(kKindShapeVia, pins, 0, no);
  }
  // A placed part of the shape; its pins as the shape has them unless given.
  SymbolRec* Part(int32_t sym, int32_t shape, const char* assign, const std::vector<QNFigRec>& pins, int32_t x = 0,
            int32_t y = 0, const char* partName = "") {
    // The pins get a page of their own under the symbol number, and an empty list makes none. The
    // caller may keep the returned record to mark the part deleted later.
    SymbolRec r{};
    r.shapeKey = shape;
    r.x = x, r.y = y;
    std::snprintf(r.assignName, sizeof r.assignName, "%s", assign);
    std::snprintf(r.partName, sizeof r.partName, "%s", partName);
    SymbolRec* stored = NewPage<SymbolRec>(kKindSymbol, {r}, 0, sym);
    if (!pins.empty()) NewPage<QNFigRec>(kKindSymPin, pins, 0, sym);
    return stored;
  }
  // Ends are given in the shape's coordinates, not relative to the pin. Line row 1 draws with the
  // round aperture 4, so a line from -40000 to 40000 covers -50000 to 50000 by -10000 to 10000.
  void LinePad(int32_t shape, int16_t level, int16_t pin, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r = dsn_test::FigLine(x1, y1, x2, y2);
    r.tableNo = 1;
    r.pinNo = pin;
    NewPage<QNFigRec>(kKindShapeLine, {r}, level, shape);
  }
  // A shape plane: head (pin number) then the records.
  DataPH* Plane(int32_t shape, int16_t level, int16_t pin, const std::vector<plane_test::Pt>& pts) {
    // One record more than the points, for the head in front. The head's count leaves itself out,
    // and its pin number ties the plane to a pad, or with -1 leaves it free.
    std::vector<PzbRec> recs(pts.size() + 1);
    recs[0].head = MakePzbHead(kPzbOutlineHead, 1, int32_t(pts.size()), 0);
    recs[0].head.pinNo = pin;
    for (size_t i = 0; i < pts.size(); ++i) {
      PzbPoint& p = recs[i + 1].pt;
      p.kind = pts[i].kind, p.x = pts[i].x, p.y = pts[i].y, p.length = pts[i].length;
    }
    return static_cast<DataPH*>(dam_GetPageFromDataAdr(NewPage<PzbRec>(kKindShapePlane, recs, level, shape)));
  }
  // A square plane of six entries drawn from its upper right corner.
  DataPH* SquarePlane(int32_t shape, int16_t level, int16_t pin, int32_t x0, int32_t y0, int32_t d) {
    // The closing point comes first and repeats the start point, followed by the three other
    // corners. With the head that makes six records.
    return Plane(shape, level, pin,
                 {{kPzbPoint, x0 + d, y0 + d},
                  {kPzbStartPoint, x0 + d, y0 + d},
                  {kPzbPoint, x0, y0 + d},
                  {kPzbPoint, x0, y0},
                  {kPzbPoint, x0 + d, y0}});
  }
  DataPH* CirclePlane(int32_t shape, int16_t level, int16_t pin, int32_t cx, int32_t cy, int32_t r) {
    // The arc record holds the centre and the radius in place of a corner; the start point lies on
    // the circle to the right of the centre.
    return Plane(shape, level, pin,
                 {{kPzbPoint, cx + r, cy}, {kPzbStartPoint, cx + r, cy}, {kPzbArcCcw, cx, cy, r}});
  }
  // Refills the pad lists, then writes the section to the open file. Output goes on at the end of
  // that file, so a test that compares a second run alone closes and reopens it first. Variant 1
  // is the simulator's form; a non-zero pinless asks for images of shapes without pins.
  int Library(int variant = 0, int pinless = 0) {
    DsnPadListsBuild(list, tmp, &pads);
    return DsnLibraryWrite(nullptr, dsn, tmp, &pads, list, variant, pinless);
  }
  std::string Dsn() const { return Text("out.dsn"); }
  std::string Errors() const { return Text("SpOut.SUM"); }
};

// Two Signal layers; via 2 lands on both (usable, no pads of its own).
struct DsnLibraryTwoLayers : DsnLibrary {
  // Levels 1 and 2 become the Signal layers 1 and 2.
  void SetUp() override {
    DsnLibrary::SetUp();
    Choose(1, kDsnSignal, 1);
    Choose(2, kDsnSignal, 2);
    Via(2, 0, {1, 2});
  }
};

// Neither pin has a line or plane of its own, so the via number 2 serves as the padstack number.
// The blanks after the shape name are not written, and positions come from the shape's pins.
TEST_F(DsnLibraryTwoLayers, PinsWithoutPadFiguresNameTheirViaNumber) {
  Shape(7, "DIP8  ", {Pin(1, "A1", 100000, 200000), Pin(2, "A2", 300000, 200000)});
  Part(1, 7, "U1", {Pin(1, "A1"), Pin(2, "A2")});
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(),
            "(library\r\n"
            " (image DIP8\r\n"
            "  (pin  2  A1    1.000    2.000 )\r\n"
            "  (pin  2  A2    3.000    2.000 )\r\n"
            " )\r\n");
  ASSERT_EQ(pads.pinPadstacks.size(), 2u);
  EXPECT_EQ(pads.pinPadstacks[0].padstack, 2);
  EXPECT_EQ(pads.pinPadstacks[0].usable, 1);
  EXPECT_EQ(pads.nextPadstackNo, 3);  // one above the last via row in use
  EXPECT_EQ(DsnRun().errorFlag, 0);
}

// Images in the order of the placed parts (newer pages first), each closed
// after its keepouts; the later image lines start without a blank.
TEST_F(DsnLibraryTwoLayers, ImagesFollowThePartsEachWithItsKeepouts) {
  Choose(3, kDsnWiringKeepout, 0);
  Shape(7, "A", {Pin(1, "1")});
  Shape(8, "B", {Pin(1, "1", 100000, 0)});
  // Pin number -1 makes the circle a free plane. Its radius 50000 is written as the diameter
  // 1.000, and the one of B as 2.000.
  CirclePlane(7, 3, -1, 0, 0, 50000);
  CirclePlane(8, 3, -1, 0, 0, 100000);
  Part(1, 7, "A1", {Pin(1, "1")});
  Part(2, 8, "B1", {Pin(1, "1")});
  Part(3, 7, "A2", {Pin(1, "1")});  // A again: not looked at
  const std::string images =
      "(library\r\n"
      " (image A\r\n"
      "  (pin  2  1    0.000    0.000 )\r\n"
      "  (keepout (circle  SIGNAL    1.000     0.000     0.000   ))\r\n"
      " )\r\n(image B\r\n"
      "  (pin  2  1    1.000    0.000 )\r\n";
  ASSERT_EQ(Library(0), 0);
  EXPECT_EQ(Dsn(), images + "  (keepout (circle  SIGNAL    2.000     0.000     0.000   ))\r\n )\r\n");
  // Reopened so that the comparison below sees the second pass alone.
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  dsn = Open("out.dsn");
  ASSERT_EQ(Library(1), 0);  // the simulator's images carry no keepouts
  std::string bare = images;
  // Cuts the keepout line of A out of the expected text, up to the bracket that closes its image.
  // The keepout of B was never part of this string.
  bare.erase(bare.find("  (keepout"), bare.find(" )\r\n(image") - bare.find("  (keepout"));
  EXPECT_EQ(Dsn(), bare + " )\r\n");
}

TEST_F(DsnLibraryTwoLayers, EqualLinePadsShareANumberOnlyOnTheSameFirstLayer) {
  Choose(3, kDsnSignal, 3);
  // Pins 1 and 2: the same 1.0 x 0.2 line around each pin on level 1 (drawn
  // in opposite directions); pin 3 the same pad on level 3.
  Shape(7, "R", {Pin(1, "1", 0, 0), Pin(2, "2", 500000, 0), Pin(3, "3", 1000000, 0)});
  LinePad(7, 1, 1, -40000, 0, 40000, 0);
  LinePad(7, 1, 2, 540000, 0, 460000, 0);
  LinePad(7, 3, 3, 960000, 0, 1040000, 0);
  Part(1, 7, "R1", {Pin(1, "1"), Pin(2, "2"), Pin(3, "3")});
  ASSERT_EQ(Library(), 0);
  // Three pads of four corners each; the list holds an entry for each pin's pad even where two
  // pins share a number.
  ASSERT_EQ(pads.rects.size(), 12u);
  // Numbers start at 3, above via 2. Pin 2 repeats the pad of pin 1 and takes 3 again, while the
  // equal pad on level 3 gets 4.
  EXPECT_EQ(pads.rects[0].padstack, 3);
  EXPECT_EQ(pads.rects[4].padstack, 3);
  EXPECT_EQ(pads.rects[8].padstack, 4);
  // Corners relative to the pin. For pin 2 the line runs from 460000 to 540000 around x = 500000,
  // which is -40000 to 40000, widened by half of the 20000 aperture to -50000 and 50000.
  const int32_t want[4][2] = {{-50000, -10000}, {50000, -10000}, {50000, 10000}, {-50000, 10000}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(pads.rects[4 + size_t(k)].x, want[k][0]) << k;
    EXPECT_EQ(pads.rects[4 + size_t(k)].y, want[k][1]) << k;
    EXPECT_EQ(pads.rects[4 + size_t(k)].first, k == 0) << k;
  }
  EXPECT_EQ(Dsn(),
            "(library\r\n"
            " (image R\r\n"
            "  (pin  3  1    0.000    0.000 )\r\n"
            "  (pin  3  2    5.000    0.000 )\r\n"
            "  (pin  4  3   10.000    0.000 )\r\n"
            " )\r\n");
}

// The pin has a line pad on level 1 and a round plane on level 2. Both are listed, the line pad as
// 3 and the plane as 4, but the pin line names 4.
TEST_F(DsnLibraryTwoLayers, APlanePadTakesPrecedenceOverALinePad) {
  Shape(7, "Q", {Pin(1, "G", 100000, 100000)});
  LinePad(7, 1, 1, 60000, 100000, 140000, 100000);
  CirclePlane(7, 2, 1, 100000, 100000, 50000);
  Part(1, 7, "Q1", {Pin(1, "G")});
  ASSERT_EQ(Library(), 0);
  ASSERT_EQ(pads.rects.size(), 4u);
  EXPECT_EQ(pads.rects[0].padstack, 3);
  // The round plane: its centre relative to the pin, then the diameter.
  ASSERT_EQ(pads.polys.size(), 2u);
  EXPECT_EQ(pads.polys[0].kind, kDsnPadCircle);
  EXPECT_EQ(pads.polys[0].x, 0);
  EXPECT_EQ(pads.polys[0].y, 0);
  EXPECT_EQ(pads.polys[0].first, 1);
  EXPECT_EQ(pads.polys[1].x, 100000);
  EXPECT_EQ(pads.polys[1].first, 0);
  EXPECT_EQ(pads.polys[0].padstack, 4);
  EXPECT_EQ(Dsn(),
            "(library\r\n"
            " (image Q\r\n"
            "  (pin  4  G    1.000    1.000 )\r\n"
            " )\r\n");
}

// The planes are drawn from the upper right corner, yet the list starts at the lower left and
// repeats that point as the fifth. For pin 2 the left edge is 250000 - 300000 = -50000, the same
// as for pin 1, so both pads share padstack 3.
TEST_F(DsnLibraryTwoLayers, ARectangularPlaneGivesFivePointsFromTheLowerLeft) {
  Shape(7, "S", {Pin(1, "1", 100000, 100000), Pin(2, "2", 300000, 100000)});
  SquarePlane(7, 1, 1, 50000, 50000, 100000);
  SquarePlane(7, 1, 2, 250000, 50000, 100000);  // the same pad: the same number
  Part(1, 7, "S1", {Pin(1, "1"), Pin(2, "2")});
  ASSERT_EQ(Library(), 0);
  ASSERT_EQ(pads.polys.size(), 10u);
  const int32_t want[5][2] = {{-50000, -50000}, {50000, -50000}, {50000, 50000}, {-50000, 50000}, {-50000, -50000}};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(pads.polys[k].kind, kDsnPadRect);
    EXPECT_EQ(pads.polys[k].x, want[k][0]) << k;
    EXPECT_EQ(pads.polys[k].y, want[k][1]) << k;
  }
  EXPECT_EQ(pads.polys[0].padstack, 3);
  EXPECT_EQ(pads.polys[5].padstack, 3);
}

// A plane pad with a window: the outline ends at the window's head, so the
// pad is still the rectangle of its outer contour.
TEST_F(DsnLibraryTwoLayers, APlaneOutlineEndsAtItsFirstWindow) {
  Shape(7, "W", {Pin(1, "1")});
  Plane(7, 1, 1,
        {{kPzbPoint, 50000, 50000},
         {kPzbStartPoint, 50000, 50000},
         {kPzbPoint, -50000, 50000},
         {kPzbPoint, -50000, -50000},
         {kPzbPoint, 50000, -50000},
         {kPzbIslandHead, 0, 0},
         {kPzbPoint, 10000, 10000},
         {kPzbStartPoint, 10000, 10000},
         {kPzbPoint, -10000, 10000},
         {kPzbPoint, -10000, -10000}});
  Part(1, 7, "W1", {Pin(1, "1")});
  ASSERT_EQ(Library(), 0);
  ASSERT_EQ(pads.polys.size(), 5u);
  // The corner at 50000 belongs to the outer contour. Had the points of the window been read as
  // well, there would be more than five entries.
  EXPECT_EQ(pads.polys[0].kind, kDsnPadRect);
  EXPECT_EQ(pads.polys[2].x, 50000);
  EXPECT_EQ(pads.polys[2].y, 50000);
}

// A pin's via row naming a defined via: its padstack is numbered above the
// pads when the design uses defined vias, else the pin keeps its own via.
TEST_F(DsnLibraryTwoLayers, ADefinedViaOfAPinCountsOnlyWhenTheDesignUsesThem) {
  // Via 4 becomes the last row in use, so the next free padstack number is 5, and it refers to
  // defined via 3. With the switch off the pin names its via, 4. With it on the number is 5 + 3 =
  // 8.
  Via(4, 0, {1, 2})->defViaNo = 3;
  Shape(7, "V", {Pin(1, "1", 0, 0, 4)});
  Part(1, 7, "V1", {Pin(1, "1", 0, 0, 4)});
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(), "(library\r\n (image V\r\n  (pin  4  1    0.000    0.000 )\r\n )\r\n");

  // The pads and parts stay as they are; this switch alone changes the number from 4 to 8.
  reinterpret_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = 1;
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  dsn = Open("out.dsn");
  ASSERT_EQ(Library(), 0);
  ASSERT_EQ(pads.nextPadstackNo, 5);
  EXPECT_EQ(Dsn(), "(library\r\n (image V\r\n  (pin  8  1    0.000    0.000 )\r\n )\r\n");
  ASSERT_EQ(pads.pinPadstacks.size(), 1u);
  EXPECT_EQ(pads.pinPadstacks[0].padstack, 8);
}

// The via has a land on level 1 but none on the Power level 2. Without a hole that is a usable
// surface pad; with a hole the same lands count as incomplete, and the pin is dropped.
TEST_F(DsnLibrary, ASurfacePadIsUsableButADrilledOneRemovesThePin) {
  Choose(1, kDsnSignal, 1);
  Choose(2, kDsnPower, 2);
  Via(2, 0, {1});  // a pad on the one Signal layer only
  Shape(7, "SMD", {Pin(1, "1", 100000, 0)});
  Part(2, 7, "C2", {Pin(1, "1")}, 700000, 800000, "SMD");  // listed with the part that represents the shape
  Part(1, 7, "C1", {Pin(1, "1")}, 500000, 600000, "SMD");
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(), "(library\r\n (image SMD\r\n  (pin  2  1    1.000    0.000 )\r\n )\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 0);

  // From here the via has a drill size, which turns the surface pad into a through pad.
  Hole(2, 80000);
  ASSERT_EQ(DsnFileClose(nullptr, dsn), 1);
  dsn = Open("out.dsn");
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(pads.pinPadstacks[0].usable, 0);
  // The shape's one pin is gone, so no image is opened and the section head stands alone.
  EXPECT_EQ(Dsn(), "(library\r\n");
  // The warning that the file cannot be used comes first, then each placed part that lost the pin
  // with its own position, then the via. C1 was created last and is listed before C2, in line with
  // newer pages coming first.
  EXPECT_EQ(Errors(),
            "このＤＳＮファイルは、ピンを削除した為使用できません\r\n"
            "シンボル名[SMD]アサイン名[C1]\r\n座標[X=   5.000 Y=   6.000]\r\n"
            "シンボル名[SMD]アサイン名[C2]\r\n座標[X=   7.000 Y=   8.000]\r\n"
            "ＶＩＡ番号[2]は、フラッシュの設定が不完全の為省略しました\r\n");
  EXPECT_EQ(DsnRun().errorFlag, 1);
}

// Via 5 has no land on either layer. Three pins on two shapes use it, yet it is reported once, and
// pin 3 of J on via 2 is still written.
TEST_F(DsnLibraryTwoLayers, AFailingViaIsReportedOnceAndItsPinsAreLeftOut) {
  Via(5, 0, {});  // no land anywhere
  Shape(7, "J", {Pin(1, "1", 0, 0, 5), Pin(2, "2", 100000, 0, 5), Pin(3, "3", 200000, 0, 2)});
  Shape(8, "K", {Pin(1, "1", 0, 0, 5)});
  Part(2, 8, "K1", {Pin(1, "")});  // an unnamed pin: removed, but not listed
  Part(1, 7, "J1", {Pin(1, "1", 0, 0, 5), Pin(2, "2", 0, 0, 5), Pin(3, "3")});
  ASSERT_EQ(Library(), 0);
  // K's one pin fails: no image K.
  EXPECT_EQ(Dsn(), "(library\r\n (image J\r\n  (pin  2  3    2.000    0.000 )\r\n )\r\n");
  const std::string errors = Errors();
  // Equal first and last positions mean that the text occurs at most once. They would also be
  // equal if it were absent, which the next check rules out.
  EXPECT_EQ(errors.find("ＶＩＡ番号[5]"), errors.rfind("ＶＩＡ番号[5]"));
  EXPECT_NE(errors.find("ＶＩＡ番号[5]"), std::string::npos);
  EXPECT_NE(errors.find("アサイン名[J1]"), std::string::npos);
  EXPECT_EQ(errors.find("アサイン名[K1]"), std::string::npos);
}

// Pins are compared between shape and placed part. B and E were renamed, so each brings up its own
// message box, while C matches and brings none.
TEST_F(DsnLibraryTwoLayers, AChangedPinNameIsShownPerPinAndThePlacedNameWritten) {
  Shape(7, "T", {Pin(1, "B", 0, 0), Pin(2, "C", 100000, 0), Pin(3, "E", 200000, 0)});
  // The placed pins all stand at 0, 0 here; the positions written, such as 1.000 for C, come from
  // the shape's pins.
  Part(1, 7, "Q1", {Pin(1, "BASE"), Pin(2, "C"), Pin(3, "EMIT")});
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(),
            "(library\r\n (image T\r\n"
            "  (pin  2  BASE    0.000    0.000 )\r\n"
            "  (pin  2  C    1.000    0.000 )\r\n"
            "  (pin  2  EMIT    2.000    0.000 )\r\n )\r\n");
  // The boxes come in pin order. The file is still written in full, with the placed names.
  const auto& shown = MsgBoxScript::Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "ピン名が変更されています 部品名 T　B→BASE  \n このDSNは使用できません　　");
  EXPECT_EQ(shown[0].caption, "DSN Out");
  EXPECT_EQ(shown[1].text, "ピン名が変更されています 部品名 T　E→EMIT  \n このDSNは使用できません　　");
}

// Pin number 0 marks a pin that is written as keepouts, one circle for each Signal layer at the
// pin's position. The land of 1.6 mm is larger than the hole of 1.0 mm, so its diameter is taken.
// Pin 1 uses the same via and is written as an ordinary pin.
TEST_F(DsnLibraryTwoLayers, APinNumberedZeroBecomesKeepoutsOfItsPadOrHole) {
  Hole(2, 100000);
  Shape(7, "MH", {Pin(0, "0", 200000, 300000), Pin(1, "1", 0, 0)});
  Part(1, 7, "H1", {Pin(0, "0"), Pin(1, "1")});
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(),
            "(library\r\n (image MH\r\n"
            "  (keepout (circle  L1    1.600     2.000     3.000 ))\r\n"
            "  (keepout (circle  L2    1.600     2.000     3.000 ))\r\n"
            "  (pin  2  1    0.000    0.000 )\r\n )\r\n");
}

// The land is 1.6 by 0.8 mm. A 2.0 mm hole exceeds it and sets the size: a circle of 2.000 for
// shape 0, a square from -1.000 to 1.000 for shape 1. With a 1.0 mm hole the land's own rectangle
// is written, although its height of 0.8 is below the hole.
TEST_F(DsnLibraryTwoLayers, KeepoutsOfAPinTakeTheHoleOrTheRectangle) {
  struct Case {
    const char* what;
    uint16_t shape;
    int32_t hole;
    const char* line;
  } cases[] = {
      {"a hole larger than the round pad", 0, 200000, "  (keepout (circle  L1    2.000     0.000     0.000 ))\r\n"},
      {"a hole larger than the square pad", 1, 200000,
       "  (keepout (polygon  L1 0   -1.000   -1.000    1.000   -1.000     1.000    1.000    -1.000    1.000    "
       "-1.000   -1.000 ))\r\n"},
      {"a square pad larger than the hole", 1, 100000,
       "  (keepout (polygon  L1 0   -0.800   -0.400    0.800   -0.400     0.800    0.400   -0.800    0.400   -0.800 "
       "  -0.400 ))\r\n"},
  };
  SymbolRec* last = nullptr;
  int32_t n = 10;
  for (const Case& c : cases) {
    Aperture(3, 160000, 80000, c.shape);
    Hole(2, c.hole);
    // A fresh file for each case, because the comparison takes the whole text after the image
    // head.
    DsnFileClose(nullptr, dsn);
    dsn = Open("out.dsn");
    // The part of the case before is marked deleted in its page, so its image does not appear
    // again. Shape and part numbers rise with each case, which keeps the records apart.
    if (last) last->head |= kPdpDeleted;
    Shape(++n, "MH", {Pin(0, "0")});
    last = Part(n, n, "H1", {Pin(0, "0")});
    ASSERT_EQ(Library(), 0);
    const std::string all = Dsn();
    // The second layer has the same figure, so its line is the first one with the layer name
    // changed.
    std::string onL2 = c.line;
    onL2.replace(onL2.find("L1"), 2, "L2");
    EXPECT_EQ(all.substr(std::string("(library\r\n (image MH\r\n").size()), std::string(c.line) + onL2 + " )\r\n")
        << c.what;
  }
}

// The kind of the level decides the word: level 3 gives keepout and level 4 via_keepout. The
// circle on level 4, whose page was added later, is written first.
TEST_F(DsnLibraryTwoLayers, FreePlanesOfAShapeBecomeImageKeepoutsByTheirLevelKind) {
  Choose(3, kDsnWiringKeepout, 0);
  Choose(4, kDsnViaKeepout, 0);
  Shape(7, "P", {Pin(1, "1")});
  SquarePlane(7, 3, -1, 100000, 100000, 100000);
  CirclePlane(7, 4, -1, 0, 0, 50000);
  // Pin number 1 makes this a pad: the pin line names padstack 3, and nothing of it shows among
  // the keepouts.
  SquarePlane(7, 1, 1, 0, 0, 10000);  // the pin's own pad: no keepout
  Part(1, 7, "P1", {Pin(1, "1")});
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(),
            "(library\r\n (image P\r\n"
            "  (pin  3  1    0.000    0.000 )\r\n"
            "  (via_keepout (circle  SIGNAL    1.000     0.000     0.000   ))\r\n"
            "  (keepout (polygon  SIGNAL 0 \r\n"
            "   1.000     1.000 \r\n"
            "   2.000     1.000 \r\n"
            "   2.000     2.000 \r\n"
            "   1.000     2.000 \r\n"
            "   1.000     1.000 \r\n"
            "  ))\r\n"
            " )\r\n");
}

// A placed shape without pins (a frame) carries only keepouts: its image
// comes first when the placement found such shapes, once per shape name.
TEST_F(DsnLibraryTwoLayers, PinlessShapesGetImagesOfTheirKeepouts) {
  Choose(3, kDsnWiringKeepout, 0);
  Shape(7, "D", {Pin(1, "1")});
  Part(1, 7, "D1", {Pin(1, "1")});
  Shape(9, "FRAME", {});
  SquarePlane(9, 3, -1, 0, 0, 100000);
  SquarePlane(9, 1, 1, 0, 0, 10000);  // a pin's plane: opens the image, no keepout
  // Two placements of the same shape name, each with its own index page, must still give a single
  // image.
  for (int copy = 0; copy < 2; ++copy) {
    FmtSymShape* shape = DDM_CreateShapeIndexPage(ctx, "FRAME", 4);
    ASSERT_NE(shape, nullptr);
    // The index page leads to the shape by its number, and the placement below leads to the index
    // page by page number. Both links are needed to get from a placement to the planes of shape 9.
    shape->shapeKey = 9;
    SymPlace* place = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    ASSERT_NE(place, nullptr);
    place->shapeIndexPage = DAM_GetPageNo(DDM_GetDamHandle(ctx), shape);
    ASSERT_GT(DDM_PCBInf_AddSymPage(ctx, place), 0);
  }
  // The second argument switches on the images of shapes without pins.
  ASSERT_EQ(Library(0, 1), 0);
  EXPECT_EQ(Dsn(),
            "(library\r\n"
            " (image FRAME\r\n"
            "  (keepout (polygon  SIGNAL 0 \r\n"
            "   0.000     0.000 \r\n"
            "   1.000     0.000 \r\n"
            "   1.000     1.000 \r\n"
            "   0.000     1.000 \r\n"
            "   0.000     0.000 \r\n"
            "  ))\r\n"
            " )\r\n"
            " (image D\r\n"
            "  (pin  2  1    0.000    0.000 )\r\n"
            " )\r\n");
}

TEST_F(DsnLibraryTwoLayers, AFailedWriteEndsThePassWith3) {
  Shape(7, "D", {Pin(1, "1")});
  Part(1, 7, "D1", {Pin(1, "1")});
  DsnFileClose(nullptr, dsn);
  // This device can be opened but refuses what is written to it as if the disk were full, so the
  // error arises in the writing and not at the open. It exists already, hence the mode that
  // creates nothing.
  dsn = DsnFileOpen(nullptr, plat::WindowsPath("/dev/full").c_str(), kDsnWrite, kDsnOpenExisting);
  ASSERT_NE(dsn, nullptr);
  EXPECT_EQ(Library(), kDsnWriteFailed);
}

// A free polygon: its closing record comes last, so the keepout runs from
// the start point round to it.
TEST_F(DsnLibraryTwoLayers, APolygonKeepoutEndsAtItsStartPoint) {
  Choose(3, kDsnWiringKeepout, 0);
  Shape(7, "T", {Pin(1, "1")});
  // The closing record at the front and the start record behind it hold the same point. The
  // keepout is written as start, two corners, then the closing point: four lines for a triangle.
  Plane(7, 3, -1, {{kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}, {kPzbPoint, 100000, 0}, {kPzbPoint, 0, 100000}});
  Part(1, 7, "T1", {Pin(1, "1")});
  ASSERT_EQ(Library(), 0);
  EXPECT_EQ(Dsn(),
            "(library\r\n (image T\r\n"
            "  (pin  2  1    0.000    0.000 )\r\n"
            "  (keepout (polygon  SIGNAL 0 \r\n"
            "   0.000     0.000 \r\n"
            "   1.000     0.000 \r\n"
            "   0.000     1.000 \r\n"
            "   0.000     0.000 \r\n"
            "  ))\r\n )\r\n");
}

// A part whose assign name is all blanks is passed over, so its shape gets no image and the
// section holds just its head.
TEST_F(DsnLibraryTwoLayers, WhatIsWrittenWithoutUsablePartsOrPins) {
  Shape(7, "D", {Pin(1, "1")});
  Part(1, 7, "   ", {Pin(1, "1")});
  ASSERT_EQ(Library(0), 0);
  EXPECT_EQ(Dsn(), "(library\r\n");
  // The file is not reopened here: the text being the same as before shows that this run added
  // nothing, not even the section head.
  ASSERT_EQ(Library(1), 0);  // the simulator's: no pins, no section
  EXPECT_EQ(Dsn(), "(library\r\n");
}

}  // namespace
