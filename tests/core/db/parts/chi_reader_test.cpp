/*
 * Builds file images in memory, loads them into a design and reads the resulting pages back field
 * by field. FullImage supplies one file with records in all four sections, and several tests
 * damage or alter it before building the bytes. The fixture's Load remembers the shape name and
 * the end position, so Key and Pages refer to the shape loaded last. Tests that expect failing
 * reads set up the message box script before the load. Contour turning is tested apart, on raw
 * line records and without a design.
 */
#include "core/db/parts/chi_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/db/parts/parts_internal.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_record.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

using chi_test::ChiImage;
using chi_test::Side;
using tolva::test::MsgBoxScript;

// Loads through the public entry and keeps what the checks need afterwards. Flag 1 makes the
// shape's pages; flag 0 reads the header alone.
struct ChiRead : parts_test::PartsDesign {
  int Load(const std::string& bytes, const char* name = "SHP", int flag = 1, MinMaxRect* out = nullptr) {
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    int r = PartLoadChiShape(ctx, &f, nullptr, name, flag, out, "Load");
    current = name;
    // The reader advances f.pos, so after the call it tells how many bytes were used.
    consumed = f.pos;
    return r;
  }
  DataPH* Shape(const char* name = "SHP") { return PDP_SameShapeUseCheck(name, nullptr); }
  // The value that ties a shape's via, line, text and plane pages together. It needs a shape page
  // under the current name, so it can't follow a load with flag 0 or a refused one.
  int32_t Key() { return Shape(current.c_str())->key[3].value; }
  std::vector<DataPH*> Pages(int kind) {
    std::vector<DataPH*> out;
    // Pages are kept in the order the walk gives them; the line checks rely on that order to see
    // which level came first.
    PdpForEachKeyPage(kind, Key(), [&](DataPH* p) { out.push_back(p); });
    return out;
  }
  uint64_t consumed = 0;
  std::string current = "SHP";
};

// The reference file: two pads, five lines, one text and one plane of four sides. Its size is 30 +
// 2*32 + 5*40 + 96 + 22 + 4*40 = 572 bytes, and the cut positions in the broken-file cases depend
// on these counts.
ChiImage FullImage() {
  ChiImage img;
  img.height = 150000;
  chi_test::Pad p1;
  // The blanks after the pin name are there to be cut: the shape must hold "1".
  p1.x = -5000, p1.y = 100, p1.viaNo = 7, p1.pinNo = 1, p1.name = "1  ";
  chi_test::Pad p2;
  // Flags 0 makes this a pad without the pin status, and defVia 3 must turn up in the upper half
  // of tableNo.
  p2.flags = 0, p2.x = 5000, p2.viaNo = 8, p2.defVia = 3, p2.pinNo = 2, p2.name = "A2";
  img.pads = {p1, p2};
  chi_test::Line l1 = Side(0, 0, 1000, 0);
  l1.level = 3;
  chi_test::Line arc;
  // 0x81 is the arc bit 0x80 plus the pin bit 1. For an arc a and b are the centre and len the
  // radius, here a quarter circle of radius 1000 about (0, 0).
  arc.flags = 0x81, arc.x1 = 1000, arc.y1 = 0, arc.x2 = 0, arc.y2 = 1000, arc.a = 0, arc.b = 0, arc.len = 1000;
  arc.level = 1, arc.lineNo = 4, arc.pinNo = 2;
  chi_test::Line l3 = Side(0, 0, 0, 500);
  l3.level = 3;
  chi_test::Line l4 = Side(1, 1, 2, 2);
  l4.level = 2;
  chi_test::Line dropped = Side(9, 9, 9, 9);
  // A line on level 0 gets no record, so five lines in the file leave four in the shape.
  dropped.level = 0;
  // The order matters: level 3 comes first and returns after the arc, which shows that lines are
  // grouped by level and pages follow first occurrence.
  img.lines = {l1, arc, l3, dropped, l4};
  chi_test::Text t;
  // The angle is in tenths of a degree in the file, so 900 is 90 degrees.
  t.x = 300, t.y = 400, t.level = 5, t.textLineNo = 2, t.mirror = 1, t.angle = 900, t.chars = "REF";
  img.texts = {t};
  chi_test::Plane pl;
  pl.flags = 1, pl.hatch = 1, pl.level = 6, pl.lineNo = 3, pl.pinNo = 1, pl.net = -1;
  // A square written clockwise.
  pl.points = {Side(0, 0, 0, 100), Side(0, 100, 100, 100), Side(100, 100, 100, 0), Side(100, 0, 0, 0, 8 | 0x200)};
  img.planes = {pl};
  return img;
}

TEST_F(ChiRead, EveryFieldOfAFullFileLandsInTheShape) {
  std::string bytes = FullImage().Build();
  MinMaxRect out{};
  ASSERT_EQ(Load(bytes, "SHP", 1, &out), 1);
  EXPECT_EQ(consumed, bytes.size());
  EXPECT_EQ(out.minx, -1000);
  EXPECT_EQ(out.maxy, 4000);
  const ShapeRec* s = PdpRecords<ShapeRec>(Shape());
  EXPECT_STREQ(s->name, "SHP");
  EXPECT_EQ(s->body[2], 3000);
  EXPECT_EQ(s->height, 150000);

  auto vias = Pages(kKindShapeVia);
  ASSERT_EQ(vias.size(), 1u);
  ASSERT_EQ(vias[0]->cnt, 2);
  // The pad page's area is not taken from its pads: it stays 0 although a pad lies at x 5000.
  EXPECT_EQ(vias[0]->area[2], 0);
  const QNFigRec* v = PdpRecords<QNFigRec>(vias[0]);
  EXPECT_EQ(v[0].status, kPdpPinPad);
  EXPECT_EQ(v[0].kind, kFigKindVia);
  EXPECT_EQ(v[0].tableNo, 7);  // no defined via: bits 16-31 stay 0
  EXPECT_EQ(v[0].p.pos.x, -5000);
  EXPECT_EQ(v[0].p.pos.y, 100);
  EXPECT_STREQ(v[0].u.via.name, "1");
  EXPECT_EQ(v[0].phNet, -1);
  EXPECT_EQ(v[0].lgNet, -1);
  EXPECT_EQ(v[0].pinNo, 1);
  EXPECT_EQ(v[1].status, 0u);
  // Via number in the low 16 bits, defined via above it: 8 + 3 * 65536 = 196616.
  EXPECT_EQ(v[1].tableNo, 8 | (3 << 16));
  EXPECT_STREQ(v[1].u.via.name, "A2");

  auto lines = Pages(kKindShapeLine);
  ASSERT_EQ(lines.size(), 3u);  // levels 3, 1, 2 in the order they first occur
  EXPECT_EQ(lines[0]->key[0].value, 3);
  EXPECT_EQ(lines[1]->key[0].value, 1);
  EXPECT_EQ(lines[2]->key[0].value, 2);
  ASSERT_EQ(lines[0]->cnt, 2);
  EXPECT_EQ(PdpRecords<QNFigRec>(lines[0])[0].u.ends.x2, 1000);
  EXPECT_EQ(PdpRecords<QNFigRec>(lines[0])[1].u.ends.y2, 500);
  EXPECT_EQ(PdpRecords<QNFigRec>(lines[0])[0].kind, kFigKindLine);
  EXPECT_EQ(PdpRecords<QNFigRec>(lines[0])[0].p.d.dx, 1000);
  const QNFigRec& a = PdpRecords<QNFigRec>(lines[1])[0];
  EXPECT_EQ(a.kind, kFigKindArcCcw);
  EXPECT_EQ(a.status, kPdpPinPad);
  EXPECT_EQ(a.tableNo, 4);
  EXPECT_EQ(a.length, 1000);
  EXPECT_EQ(a.p.centre.x, 0);
  EXPECT_EQ(a.u.ends.x1, 1000);
  EXPECT_EQ(a.u.ends.y2, 1000);
  EXPECT_EQ(a.pinNo, 2);
  EXPECT_EQ(a.lgNet, -1);
  EXPECT_EQ(a.taperPage, 0u);

  auto texts = Pages(kKindShapeText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->key[0].value, 5);
  const TextRec& t = PdpRecords<TextRec>(texts[0])[0];
  EXPECT_EQ(t.kind, kTextKind);
  EXPECT_EQ(t.textLineNo, 2);
  // The angle becomes thousandths of a degree above the low 8 bits, and the mirror goes into bit
  // 0: 900 tenths give 90000.
  EXPECT_EQ(t.flags, (90000u << 8) | 1u);
  EXPECT_EQ(t.x, 300);
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.codes[2], 'F');

  auto planes = Pages(kKindShapePlane);
  ASSERT_EQ(planes.size(), 1u);
  DataPH* pl = planes[0];
  EXPECT_EQ(pl->key[0].value, 6);
  EXPECT_EQ(pl->key[2].value, -1);
  EXPECT_TRUE(pl->status & kShapePlanePad);
  ASSERT_EQ(pl->cnt, 6);  // head, closing record, four corners
  const PzbRec* r = PdpRecords<PzbRec>(pl);
  EXPECT_EQ(r[0].head.kind, kPzbOutlineHead);
  // Counts the closing record and the four corners but not the head itself, hence one less than
  // cnt.
  EXPECT_EQ(r[0].head.n, 5);
  EXPECT_EQ(r[0].head.hatchAngle, 900);
  EXPECT_EQ(r[0].head.pinNo, 1);
  EXPECT_EQ(r[0].head.lineNo, 3);
  EXPECT_EQ(r[1].pt.kind, kPzbPoint);
  EXPECT_EQ(r[2].pt.kind, kPzbStartPoint);
  // Stored counterclockwise from the first side turned round: (0,100) (0,0) (100,0) (100,100).
  const int32_t xs[] = {0, 0, 100, 100}, ys[] = {100, 0, 0, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[2 + i].pt.x, xs[i]) << i;
    EXPECT_EQ(r[2 + i].pt.y, ys[i]) << i;
    EXPECT_EQ(r[2 + i].pt.length, 100);
  }
  EXPECT_EQ(r[1].pt.x, 0);  // the closing record: end of the last side
  EXPECT_EQ(r[1].pt.y, 100);
  // Unlike the pad page, the plane page carries the box of its points, here 0 to 100.
  EXPECT_EQ(pl->area[0], 0);
  EXPECT_EQ(pl->area[3], 100);

  // The index lookup ignores case: the shape was loaded as "SHP".
  FmtSymShape* index = DDM_GetSymShape_name(ctx, "shp");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->count, 6);  // pad page, three line pages, text page, plane page
  EXPECT_EQ(ShapeIndexPages(index)[0], vias[0]->pageNo);
  EXPECT_EQ(index->shapePage, Shape()->pageNo);
}

TEST_F(ChiRead, AFileOnDiskIsReadFromItsPosition) {
  std::string path = tolva::test::TempDir() + "/shp.chi";
  std::string bytes = "PRE" + FullImage().Build();
  FILE* w = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), w);
  std::fclose(w);
  FILE* r = std::fopen(path.c_str(), "rb");
  ChiFile f = ChiFileOnFd(fileno(r), 0);
  // Holds the start on the way in and the end on the way out. Starting at 3 skips the "PRE" put
  // before the image.
  uint64_t pos = 3;
  EXPECT_EQ(PartLoadChiShape(ctx, &f, &pos, "DISK", 1, nullptr, "Load"), 1);
  EXPECT_EQ(pos, bytes.size());
  std::fclose(r);
  EXPECT_NE(DDM_GetSymShape_name(ctx, "DISK"), nullptr);
}

TEST_F(ChiRead, HeaderOnlyReadsMakeNoPageAndVersionsDecide) {
  ChiImage img = FullImage();
  MinMaxRect out{};
  // With flag 0 the rectangle is still filled, but reading stops after the 30 header bytes and no
  // shape page appears.
  ASSERT_EQ(Load(img.Build(), "H", 0, &out), 1);
  EXPECT_EQ(out.miny, -2000);
  EXPECT_EQ(Shape("H"), nullptr);
  EXPECT_EQ(consumed, 30u);
  img.version = 300;
  // Version 300 is refused silently, with result 0 and no message box.
  EXPECT_EQ(Load(img.Build(), "V300"), 0);
  EXPECT_EQ(Shape("V300"), nullptr);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  img.version = 199;
  // The loader itself takes version 199, though ChiHeaderCheck refuses it; the two keep different
  // limits.
  EXPECT_EQ(Load(img.Build(), "V199"), 1);
  EXPECT_NE(DDM_GetSymShape_name(ctx, "V199"), nullptr);
  // One byte short of a header is a read error with its own text, unlike the section errors.
  MsgBoxScript::Expect("CHIfile Read Error.");
  EXPECT_EQ(Load(img.Build().substr(0, 29), "SHORT"), 0);
}

// Each broken file: the section messages it gives, how much of the shape
// stays, and that the reader never reads beyond the bytes it is given.
TEST_F(ChiRead, BrokenSectionsAreRefusedAndTheShapeKeepsWhatWasRead) {
  // make may change the image before building it or cut the built bytes. The numbers are the boxes
  // shown and the records left in each section.
  struct Case {
    const char* what;
    std::function<std::string(ChiImage&)> make;
    int boxes;
    int pads, lineRecords, texts, planes;
  };
  // Sections are read in order and a failed one makes all later ones fail, with one box each. Cut
  // in the pads, only 40 of 64 pad bytes remain: even the complete first pad is dropped and four
  // boxes appear. A negative line count keeps the two pads and gives three boxes. Fields that are
  // merely too large are limited instead, with no box.
  std::vector<Case> cases = {
      {"cut in the pads", [](ChiImage& i) { return i.Build().substr(0, 30 + 40); }, 4, 0, 0, 0, 0},
      {"cut in the texts", [](ChiImage& i) { return i.Build().substr(0, 30 + 64 + 200 + 50); }, 2, 2, 4, 0, 0},
      {"cut in the plane points", [](ChiImage& i) { std::string b = i.Build(); return b.substr(0, b.size() - 1); }, 1, 2, 4, 1, 0},
      {"negative line count", [](ChiImage& i) { i.counts[1] = -3; return i.Build(); }, 3, 2, 0, 0, 0},
      {"last point below the first", [](ChiImage& i) { i.planes[0].first = 5; i.planes[0].lastOverride = 2; return i.Build(); }, 1, 2, 4, 1, 0},
      {"text count above 16", [](ChiImage& i) { i.texts[0].countOverride = 40; return i.Build(); }, 0, 2, 4, 1, 1},
      {"unterminated pin name", [](ChiImage& i) { i.pads[0].unterminated = true; return i.Build(); }, 0, 2, 4, 1, 1},
      {"more holes than contours", [](ChiImage& i) { i.planes[0].holes = 30; return i.Build(); }, 0, 2, 4, 1, 1},
  };
  int k = 0;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the boxes of the previous case, so the count below belongs to this one alone.
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    ChiImage img = FullImage();
    std::string bytes = c.make(img);
    // A name of its own for each case, so that the lookup by name can't find the shape of an
    // earlier one.
    std::string name = "B" + std::to_string(k++);
    // A copy on the heap of exactly the file's size, so a read past it is caught.
    std::vector<char> exact(bytes.begin(), bytes.end());
    ChiFile f = ChiFileOnMemory(exact.data(), exact.size());
    // Once the header is accepted the result is 1, even when every section after it was refused.
    EXPECT_EQ(PartLoadChiShape(ctx, &f, nullptr, name.c_str(), 1, nullptr, "Load"), 1);
    EXPECT_LE(f.pos, exact.size());
    int boxes = 0;
    for (const auto& b : MsgBoxScript::Shown()) {
      EXPECT_EQ(b.text, "CL Read Error.");
      EXPECT_EQ(b.caption, "Load");
      ++boxes;
    }
    EXPECT_EQ(boxes, c.boxes);
    int32_t key = -1;
    ASSERT_NE(PDP_SameShapeUseCheck(name.c_str(), &key), nullptr);
    EXPECT_NE(DDM_GetSymShape_name(ctx, name.c_str()), nullptr);  // registered all the same
    EXPECT_EQ(PDP_GetShpViaCount(key), c.pads);
    EXPECT_EQ(PDP_GetShpLinCount(key), c.lineRecords);
    EXPECT_EQ(PDP_GetShpTxtCount(key), c.texts);
    EXPECT_EQ(PDP_GetShpPlnCount(key), c.planes);
  }
}

TEST_F(ChiRead, BoundedFieldsStayWithinTheirRecords) {
  ChiImage img = FullImage();
  img.texts[0].countOverride = 40;
  img.pads[0].unterminated = true;
  img.planes[0].holes = 30;
  MsgBoxScript::AllowAll();
  ASSERT_EQ(Load(img.Build(), "BOUND"), 1);
  // A text record takes at most 16 codes, so the stored 40 comes down to 16.
  EXPECT_EQ(PdpRecords<TextRec>(Pages(kKindShapeText)[0])->count, 16);
  // All 12 name bytes are kept and the record adds the terminator that the file lacks.
  EXPECT_STREQ(PdpRecords<QNFigRec>(Pages(kKindShapeVia)[0])->u.via.name, "NNNNNNNNNNNN");
  EXPECT_EQ(Pages(kKindShapePlane)[0]->cnt, 6);  // the records' one contour, not 30 holes
}

// reversed holds the flag expected at each place after the call.
struct OrientCase {
  const char* what;
  std::vector<chi_test::Line> sides;
  std::vector<bool> reversed;
};

TEST(ChiPlaneOrient, ContoursAreChainedAndTurnedCounterclockwise) {
  // A side that starts within one unit of the previous end in x and y is chained as it stands.
  // After (10, 0) a start at (11, 1) is accepted, but (12, 2) is not and the side is turned. The
  // first square is chained already, yet runs clockwise, so every side is turned; in the second
  // each side points against the chain.
  OrientCase cases[] = {
      {"clockwise square", {Side(0, 0, 0, 10), Side(0, 10, 10, 10), Side(10, 10, 10, 0), Side(10, 0, 0, 0, 0x200)},
       {true, true, true, true}},
      {"counterclockwise square written backwards",
       {Side(10, 0, 0, 0), Side(10, 10, 10, 0), Side(0, 10, 10, 10), Side(0, 0, 0, 10, 0x200)},
       {true, true, true, true}},
      {"one unit off chains forward", {Side(0, 0, 10, 0), Side(11, 1, 10, 10), Side(10, 10, 0, 0, 0x200)},
       {false, false, false}},
      {"two units off is reversed", {Side(0, 0, 10, 0), Side(12, 2, 10, 10), Side(10, 10, 0, 0, 0x200)},
       {false, true, true}},
  };
  for (OrientCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ChiLinRec> pts(c.sides.size());
    // Works because ChiLinRec has the file's 40-byte layout; the bytes go in without conversion.
    for (size_t i = 0; i < pts.size(); ++i) std::memcpy(&pts[i], ChiImage::LineBytes(c.sides[i]).data(), 40);
    ChiPlaneOrient(int32_t(pts.size()), pts.data());
    ASSERT_EQ(pts.size(), c.reversed.size());
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(bool(pts[i].flags & kChiReversed), c.reversed[i]) << i;
    EXPECT_TRUE(pts.back().flags & kChiContourEnd);  // the end bit stays at its place
  }
}

}  // namespace
