// The board import's data sections: figure lines and their tapers, texts,
// VIAs, planes, shapes with their inline records, parts and flashes.
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/files/design_file.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/text_line_table.h"
#include "tests/editor/files/pcb_import_fixture.h"

namespace {

using namespace pcb_test;
using tolva::test::MsgBoxScript;

struct PcbData : PcbImportFixture {
  // The shapes and parts of the board read by their own readers (the import
  // would turn them into placed parts).
  PcbImportRun ReadShapesAndParts(const Board& b) {
    // Run copies the bytes into held, and the entries are read back from there because File()
    // fills in the offsets in its output, not in b.sections. Readers go in directory order over
    // one shared run, so a board has to add its shapes before the parts that refer to them.
    PcbImportRun run = Run(b.File());
    for (size_t i = 0; i < b.sections.size(); ++i) {
      PcbDirEntry e;
      // Entry 0 is the directory head, so section i is described by entry i + 1.
      std::memcpy(&e, held.data() + (i + 1) * sizeof e, sizeof e);
      run.file.pos = uint64_t(e.offset);
      if (e.id == kPcbShapes) PcbReadShapes(run, e);
      if (e.id == kPcbParts) PcbReadParts(run, e);
    }
    return run;
  }
};

// Lays out one shape the way the section holds it: head, then its lines, then its planes. The
// index pairs are inclusive and count from 0 within the shape, so four lines give 0 to 3; a kind
// without records keeps the kPcbNoIndex pair set by Shape.
std::string ShapeWith(PcbShapeRec s, const std::vector<PcbLineRec>& lines, const std::string& planes = {},
                      int32_t planeCount = 0) {
  if (!lines.empty()) s.lineFirst = 0, s.lineLast = uint16_t(lines.size() - 1);
  if (planeCount) s.planeFirst = 0, s.planeLast = uint16_t(planeCount - 1);
  return Bytes(s) + Bytes(lines) + planes;
}

TEST_F(PcbData, LinesOfOneLevelShareAPageAndTakeNoNets) {
  Board b;
  // Three records that must not become lines: one of mode 3, a taper record whose preceding line
  // stored no taper flag, and a deleted line. They sit between good lines, so a wrongly kept one
  // would raise the count of 3 or shift the index checked below.
  PcbLineRec kind3 = Line(2, 0, 0, 5, 5, 3);
  PcbLineRec stray = Line(2, 0, 0, 6, 6, 8 | kPcbTaperRec);
  PcbLineRec deleted = Line(2, 0, 0, 7, 7, 8 | kPcbDeleted);
  b.Add<PcbLineRec>(kPcbLines, {Line(2, 0, 0, 100, 0), kind3, stray, deleted, Line(2, 0, 0, 0, 100),
                                Line(2, -50, 0, 0, 0), Line(5, 0, 0, 1, 1)});
  ASSERT_EQ(Import(b), 1);
  auto level2 = Pages(kKindFigLines, 1, 2);
  ASSERT_EQ(level2.size(), 1u);
  ASSERT_EQ(level2[0]->cnt, 3);
  auto* recs = Recs<QNFigRec>(level2[0]);
  // Index 1 is the fifth record of the section, the second one kept on level 2, which shows that
  // the kept lines close up in file order.
  EXPECT_EQ(recs[1].u.ends.y2, 100);
  EXPECT_EQ(recs[0].phNet, -1);
  EXPECT_EQ(recs[0].lgNet, -1);
  EXPECT_EQ(recs[0].pinNo, -1);
  auto level5 = Pages(kKindFigLines, 1, 5);
  ASSERT_EQ(level5.size(), 1u);
  EXPECT_EQ(level5[0]->cnt, 1);
  EXPECT_EQ(extent.minx, -50);
  EXPECT_EQ(extent.maxy, 100);
}

// A line with mode bit 0x800 is followed by two taper records and a plain line. The page must hold
// two lines, not four: the tapers hang on the first line through its taperPage, and the reader
// must pick up the plain line right after them.
TEST_F(PcbData, TaperRecordsBecomeTapersOfTheLineBeforeThem) {
  PcbLineRec line = Line(2, 0, 0, 100000, 0, 8 | 0x800);
  PcbLineRec taper{};
  taper.mode = kPcbTaperRec;
  FilTaperRec t{};
  t.flags = 0x10;
  t.tx = 100000;
  t.padWord = 5000;
  t.level = 2;
  std::memcpy(&taper, &t, sizeof t);
  // Set again after the copy, because the taper's bytes land over the start of the line record and
  // would otherwise decide its mode.
  taper.mode = kPcbTaperRec;
  Board b;
  b.Add<PcbLineRec>(kPcbLines, {line, taper, taper, Line(2, 0, 0, 0, 100)});
  ASSERT_EQ(Import(b), 1);
  auto pages = Pages(kKindFigLines, 1, 2);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0]->cnt, 2);
  EXPECT_NE(Recs<QNFigRec>(pages[0])[0].taperPage, 0u);
  EXPECT_EQ(Recs<QNFigRec>(pages[0])[1].u.ends.y2, 100);
}

// Angles are stored multiplied by 25600: 900 gives 23040000 and 3600 gives 92160000. A text keeps
// 3600 as it is, whereas a part's 3600 is stored as 0. The third text fills the code array to its
// last place, index 18.
TEST_F(PcbData, TextAnglesAndAllNineteenCharacters) {
  Board b;
  b.Add<PcbTextRec>(kPcbTexts, {Text(2, 900, u"A"), Text(2, 3600, u"B"), Text(2, 0, u"ABCDEFGHIJKLMNOPQRS")});
  ASSERT_EQ(Import(b), 1);
  auto pages = Pages(kKindTexts, 1, 2);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0]->cnt, 3);
  auto* t = Recs<TextRec>(pages[0]);
  EXPECT_EQ(t[0].flags, 23040000u);
  EXPECT_EQ(t[1].flags, 92160000u);
  EXPECT_EQ(t[2].count, 19);
  EXPECT_EQ(t[2].codes[18], 'S');
}

// What a text looks like on paper: its measures and its text line's font
// settings.
struct TextLook {
  int32_t width, height;
  // The raw bytes of the corner array, held as a string so that the defaulted comparison covers
  // them and they stay valid once the pages are replaced.
  std::string corners;
  double widthScale;
  int fontGap;
  bool operator==(const TextLook&) const = default;
};

// Copies values out of the pages instead of keeping pointers, since the caller loads the design
// again between two calls. Pages come oldest first, so both results list the texts in the same
// order and can be compared element by element.
std::vector<TextLook> TextLooks(DDMContext* ctx) {
  std::vector<TextLook> out;
  for (DataPH* h : PcbImportFixture::Pages(kKindTexts, 1, 2))
    for (int32_t i = 0; i < h->cnt; ++i) {
      const TextRec& t = PcbImportFixture::Recs<TextRec>(h)[i];
      out.push_back({t.width, t.height, std::string(reinterpret_cast<const char*>(t.corner), sizeof t.corner),
                     TTL_GetWidthScale(ctx, t.textLineNo), TTL_GetFontGap(ctx, t.textLineNo)});
    }
  return out;
}

// Imported texts measure and draw as they do once the design is saved and
// opened again, whether the board sets the text lines' font settings or not.
TEST_F(PcbData, ImportedTextsLookAsTheyDoAfterSaveAndLoad) {
  // 200 words of two bytes each; word 176 therefore starts at byte 352. Its 80 percent must come
  // out as a width scale of 0.8, and without a CI section the scale must be 1.0.
  std::string ci(400, '\0');
  tolva::test::PutAt<int16_t>(ci, 2 * 176, 80);    // width scale in percent
  tolva::test::PutAt<int16_t>(ci, 2 * 177, 2000);  // font gap
  for (bool boardSetsThem : {false, true}) {
    SCOPED_TRACE(boardSetsThem);
    // Both passes use the same context, so it is emptied and initialised again; otherwise the
    // second pass would also find the first one's texts and settings.
    DDM_ClearContext(ctx);
    CCC_Reset();
    DDM_Initialize(ctx, nullptr);
    Board b;
    if (boardSetsThem) b.Raw(kPcbCI, 2, 200, ci);
    b.Add<PcbTextRec>(kPcbTexts, {Text(2, 0, u"TOLVA"), Text(2, 900, u"AB")});
    ASSERT_EQ(Import(b), 1);
    // Taken before the save and load below, which bring the design back into this same context.
    const std::vector<TextLook> imported = TextLooks(ctx);
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_GT(imported[0].widthScale, 0.0) << "a text of no width prints as ticks";
    EXPECT_EQ(imported[0].widthScale, boardSetsThem ? 0.8 : 1.0);
    DdmPathRecord path = PathOf("imported.tpw");
    ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &path, 0, "save", nullptr), 1);
    int32_t version = 0;
    ASSERT_EQ(DDM_LoadTPW(nullptr, ctx, &path, 0, &version, "load", nullptr, 0, 0), 1);
    EXPECT_TRUE(TextLooks(ctx) == imported);
  }
}

// One head covers eight sides, indices 0 to 7. The contour-end mark on the fourth side splits them
// into an outline and an island, whatever islandCount says. Each contour takes 1 + 1 + 4 = 6
// records, which makes 12 in total and puts the island's head at index 6.
TEST_F(PcbData, PlanesFromTheContoursTheirSidesHold) {
  std::vector<PcbLineRec> sides = Square(3, 0, 0, 1000);
  for (const PcbLineRec& r : Square(3, 100, 100, 100)) sides.push_back(r);
  PcbPlaneRec head = PlaneHead(3, int32_t(sides.size()), 1);
  head.islandCount = 5;  // the sides hold one island
  PcbPlaneRec gone = PlaneHead(3, 4, 8 | kPcbDeleted);
  std::vector<PcbLineRec> goneSides = Square(3, 5000, 5000, 10);
  Board b;
  // Each head is followed directly by its own sides, so the reader has to step over the deleted
  // plane's sides too.
  b.Raw(kPcbPlanes, 32, 2, Bytes(head) + Bytes(sides) + Bytes(gone) + Bytes(goneSides));
  ASSERT_EQ(Import(b), 1);
  auto pages = Pages(kKindPlanes, 1, 3);
  ASSERT_EQ(pages.size(), 1u);
  DataPH* p = pages[0];
  // The head carries the nets 5 and 9, yet a board plane is stored with -1, just as figure lines
  // are. The same head inside a shape keeps its 9 as the page key.
  EXPECT_EQ(p->key[2].value, -1);
  EXPECT_TRUE(p->status & 0x1000);
  EXPECT_EQ(p->cnt, 12);  // each contour: its head, its closing point and its four corners
  auto* r = Recs<PzbRec>(p);
  EXPECT_EQ(r[0].head.kind, kPzbOutlineHead);
  EXPECT_EQ(r[0].head.phNet, -1);
  EXPECT_EQ(r[6].head.kind, kPzbIslandHead);
  EXPECT_EQ(p->area[2], 1000);
  EXPECT_EQ(extent.maxx, 1000);  // the deleted plane widened nothing
}

// The second name differs from the first in case and trailing blanks, and still counts as the same
// shape. Its lines and plane must be read past but not stored, so each count below is that of one
// shape.
TEST_F(PcbData, ShapesStoreTheirRecordsUnlessTheNameExists) {
  std::vector<PcbLineRec> lines = {Line(2, 0, 0, 10, 0), Line(0, 0, 0, 20, 0), Line(4, 0, 0, 30, 0),
                                   Line(2, 0, 0, 40, 0)};
  std::vector<PcbLineRec> sides = Square(3, 0, 0, 10);
  std::string plane = Bytes(PlaneHead(3, 4)) + Bytes(sides);
  Board b;
  b.Raw(kPcbShapes, 52, 2, ShapeWith(Shape("SH1"), lines, plane, 1) + ShapeWith(Shape("sh1  "), lines, plane, 1));
  // A part's pins follow it directly. The first part has none, so the single VIA record belongs to
  // the second.
  b.Raw(kPcbParts, 100, 2, Bytes(Part(0, kPcbNoIndex, kPcbNoIndex, "R1")) + Bytes(Part(1, 0, 0, "R2")) +
                               Bytes(Via(5, 5)));
  PcbImportRun run = ReadShapesAndParts(b);
  // One entry per shape in the section, even for the repeated name. Parts name a shape by its
  // ordinal, so leaving out the duplicate would shift the ordinals after it.
  ASSERT_EQ(run.shapeKeys.size(), 2u);
  EXPECT_EQ(run.shapeKeys[0].key, run.shapeKeys[1].key);
  const int32_t key = run.shapeKeys[0].key;
  EXPECT_EQ(Pages(kKindShape).size(), 1u);
  auto l2 = Pages(kKindShapeLine, 1, 2);
  ASSERT_EQ(l2.size(), 1u);  // level 0 stored nothing; the second shape added nothing
  EXPECT_EQ(l2[0]->cnt, 2);
  EXPECT_EQ(Recs<QNFigRec>(l2[0])[1].u.ends.x2, 40);
  EXPECT_EQ(Pages(kKindShapeLine, 1, 4).size(), 1u);
  auto planes = Pages(kKindShapePlane, 4, key);
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0]->key[2].value, 9);
  EXPECT_EQ(Pages(kKindParts).size(), 2u);
  ASSERT_EQ(run.pinOwners.size(), 2u);
  EXPECT_GT(run.pinOwners[0].first, run.pinOwners[0].last);  // no pins: matches no index
  EXPECT_EQ(run.pinOwners[1].first, 0);
  EXPECT_EQ(run.pinOwners[1].last, 0);
}

// A deleted part is stored with its deleted flag, and so is its pin, unlike deleted lines and
// planes, which are dropped. For placement, an angle of 3600 becomes 0, while 900 with a mirror
// gives 900 x 25600 = 23040000 with bit 0 set.
TEST_F(PcbData, PartAnglesAndDeletedParts) {
  PcbPartRec full = Part(0, kPcbNoIndex, kPcbNoIndex, "R1");
  full.angle = 3600;
  PcbPartRec gone = Part(0, 0, 0, "R2");
  gone.mode = kPcbDeleted;
  gone.angle = 900;
  gone.mirror = -1;
  Board b;
  b.Raw(kPcbShapes, 52, 1, Bytes(Shape("SH")));
  b.Raw(kPcbParts, 100, 2, Bytes(full) + Bytes(gone) + Bytes(Via(1, 1)));
  ReadShapesAndParts(b);
  auto parts = Pages(kKindParts);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(Recs<SymbolRec>(parts[0])->placement, 0u);
  EXPECT_EQ(Recs<SymbolRec>(parts[1])->placement, 23040000u | 1u);
  EXPECT_TRUE(Recs<SymbolRec>(parts[1])->head & kPdpDeleted);
  auto pins = Pages(kKindPartPins);
  ASSERT_EQ(pins.size(), 1u);
  EXPECT_TRUE(Recs<QNFigRec>(pins[0])->status & kPdpDeleted);
}

// Owner 1 files a flash by its level and owner 2 by the part that holds its pin index. The record
// of owner 3 must add nothing to the level's list, whose count stays 1.
TEST_F(PcbData, FlashesGoToTheListOfTheirLevelOrOfThePinsPart) {
  PcbFlashRec free{};
  free.owner = 1;
  free.level = 2;
  free.flashNo = 3;
  PcbFlashRec pin = free;
  pin.owner = 2;
  pin.pinIndex = 7;
  PcbFlashRec stray = pin;
  stray.pinIndex = 10;
  PcbFlashRec other = free;
  other.owner = 3;
  PcbImportRun run = Run(Board{}.Add<PcbFlashRec>(kPcbFlashData, {free, pin, stray, other}).File());
  // Filled by hand in place of the parts reader: first index, last index, part key. Index 7 falls
  // in 4 to 9 and goes to key 12; index 10 is in neither range and goes to key -1.
  run.pinOwners = {{0, 3, 11}, {4, 9, 12}};
  PcbDirEntry e = First(run);
  ASSERT_EQ(PcbReadFlashData(run, e), 1);
  auto freePages = Pages(kKindEditListByLevel, 1, 2);
  ASSERT_EQ(freePages.size(), 1u);
  EXPECT_EQ(freePages[0]->cnt, 1);
  // The stored table number is the flash number plus 128: 3 + 128 = 131.
  EXPECT_EQ(Recs<QNFigRec>(freePages[0])->tableNo, 131);
  auto second = Pages(kKindEditListByPart, 4, 12);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->cnt, 1);
  EXPECT_EQ(Pages(kKindEditListByPart, 4, -1).size(), 1u);
}

}  // namespace

namespace {

// The names take up their whole fields in the file, so there is no room for a terminator. The
// string comparisons pass only if the import bounds each copy by the field's size and ends the
// stored name itself.
TEST_F(PcbData, NamesFillingTheirFieldsStayWithinThem) {
  PcbPartRec p = Part(0, 0, 0, "U1");
  std::memcpy(p.assignName, "ABCDEFGHIJ", 10);
  std::memcpy(p.partName, "PARTNAME123456", 14);  // the pin indices follow without a NUL
  PcbViaRec pin = Via(0, 0);
  std::memcpy(pin.name, "PIN12345", 8);
  Board b;
  b.Raw(kPcbShapes, 52, 1, Bytes(Shape("0123456789")));
  b.Raw(kPcbParts, 100, 1, Bytes(p) + Bytes(pin));
  ReadShapesAndParts(b);
  auto shapes = Pages(kKindShape);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_STREQ(Recs<ShapeRec>(shapes[0])->name, "0123456789");
  auto parts = Pages(kKindParts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_STREQ(Recs<SymbolRec>(parts[0])->partName, "PARTNAME123456");
  EXPECT_STREQ(Recs<SymbolRec>(parts[0])->assignName, "ABCDEFGHIJ");
  auto pins = Pages(kKindPartPins);
  ASSERT_EQ(pins.size(), 1u);
  EXPECT_STREQ(Recs<QNFigRec>(pins[0])->u.via.name, "PIN12345");
}

}  // namespace
