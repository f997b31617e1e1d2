// The part-library writer against part files built byte by byte from the
// published layouts, and read back by the reader.
#include "core/editops/chi_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_count.h"
#include "core/db/figures/line_list.h"
#include "core/db/files/db_init.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/planes/plane_record.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"
#include "tests/support/plane_page_bytes.h"

namespace {

using chi_test::Bytes;
using chi_test::ChiImage;
using tolva::test::MsgBoxScript;

// Records with the same pinNo belong to one pin and share a sequence in the file. A net of -1
// means none.
QNFigRec Via(int16_t pinNo, const char* name, int32_t tableNo, int32_t x, int32_t y, int32_t phNet = -1,
             int32_t lgNet = -1) {
  QNFigRec r{};
  r.kind = kFigKindVia;
  r.tableNo = tableNo;
  r.p.pos = {x, y};
  std::strncpy(r.u.via.name, name, 13);
  r.phNet = phNet;
  r.lgNet = lgNet;
  r.pinNo = pinNo;
  return r;
}

QNFigRec Line(int16_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t pinNo = -1) {
  QNFigRec r{};
  r.kind = kind;
  r.tableNo = 2;
  r.u.ends = {x1, y1, x2, y2};
  r.p.d = {x2 - x1, y2 - y1};
  r.length = 400;
  r.phNet = r.lgNet = -1;
  r.pinNo = pinNo;
  return r;
}

// A plane page built contour by contour (the first point repeated as the
// contour's closing element).
struct PlanePage : tolva::test::PlanePageBytes {
  void Square(bool outline, int32_t x, int32_t y, int32_t s) {
    PzbRec h{};
    h.head = MakePzbHead(outline ? kPzbOutlineHead : kPzbIslandHead, 3, 5, 900);
    // The outline's net is the one that reaches the file's plane head.
    h.head.phNet = 12;
    Add(h);
    const int32_t pts[5][2] = {{x, y}, {x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    // Five elements give four sides. For x 1000, y 2000 and s 100 they are (1000,2000) twice, then
    // (1100,2000), (1100,2100) and (1000,2100), which runs counter-clockwise. The second element
    // carries the start kind.
    for (int i = 0; i < 5; ++i) {
      PzbRec r{};
      r.pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      r.pt.lineNo = 3;
      r.pt.length = s;
      r.pt.x = pts[i][0];
      r.pt.y = pts[i][1];
      Add(r);
    }
  }
};

// Gathers references in the form the writer takes. Records and pages are not owned, so they must
// outlive the write.
struct Collected {
  std::vector<PartRegistRef> refs;
  PartRegistList list{};
  const PartRegistList* Add(DataPH* page, void* rec) {
    refs.push_back({page, rec});
    // Rebuilt on every call because push_back may move the array. The address of list itself stays
    // the same, so a PartRegistData can point to it as long as this object is not copied or moved.
    list = {int32_t(refs.size()), refs.data()};
    return &list;
  }
};

struct ChiWrite : parts_test::PartsDesign {
  // A page header whose key 1 is the level.
  DataPH levelPage[3]{};
  DataPH* Level(int16_t level) {
    // Three headers are shared by remainder, so levels 1 and 4 use the same one and the later call
    // changes both. One test may only mix levels whose remainders by 3 differ.
    DataPH* p = &levelPage[level % 3];
    p->key[0].value = level;
    return p;
  }

  // Writes the data to a file with the taper flag off and returns the bytes. The origin ox, oy is
  // taken off every coordinate.
  std::string Write(const PartRegistData& data, int32_t ox, int32_t oy, int split = 0, int expect = 1) {
    const std::string path = tolva::test::TempDir() + "out.chi";
    // Every call uses the same path, and a refused write is expected to leave an empty file, so
    // opening must discard what an earlier call wrote.
    const int fd = plat::os::OpenReadWrite(path, true);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ChiPartWrite(ctx, nullptr, fd, ox, oy, &data, 0, "Reg", split, nullptr), expect);
    plat::os::CloseFile(fd);
    std::string bytes;
    EXPECT_TRUE(plat::os::ReadWholeFile(path, &bytes));
    return bytes;
  }
};

// The header of an image with the given counts, box and height.
std::string Header(int16_t vias, int16_t lines, int16_t texts, int16_t planes, std::vector<int32_t> box,
                   int32_t height) {
  Bytes h(30);
  h.Put<uint16_t>(0, 200).Put<int16_t>(2, vias).Put<int16_t>(4, lines).Put<int16_t>(6, texts);
  h.Put<int16_t>(8, planes);
  for (size_t i = 0; i < 4; ++i) h.Put<int32_t>(10 + 4 * i, box[i]);
  h.Put<int32_t>(26, height);
  return h.b;
}

// One 32-byte VIA record. The name field takes 8 bytes, which is why "LONGNAME9" is expected as
// "LONGNAME".
std::string PadBytes(uint16_t flags, int32_t x, int32_t y, uint16_t viaNo, int16_t second, int16_t seq,
                     const char* name) {
  Bytes r(32);
  r.Put<uint16_t>(0, flags).Put<int32_t>(4, x).Put<int32_t>(8, y).Put<uint16_t>(12, viaNo);
  r.Put<int16_t>(16, second).Put<int16_t>(18, seq).Name(20, name, 8);
  return r.b;
}

TEST_F(ChiWrite, ViasUnderEachNumberingModeAndTheirPinSequences) {
  struct Case {
    int mode;
    uint16_t no1, no3;
    int16_t second1, second3;
  };
  // Table number 0x20400 does not fit 16 bits. Mode 0 writes its low half, 0x400, and mode 2 adds
  // the high half, 2, in the second field. Mode 1 writes the first VIA's phNet 3 in the second
  // field, and for the third VIA its lgNet 12 as the number.
  for (Case c : {Case{0, 7, 0x400, -1, -1}, Case{1, 7, 12, 3, -1}, Case{2, 7, 0x400, -1, 2}}) {
    // Built afresh for each mode because the writer changes the caller's records. Less the origin
    // (1000,2000) the positions are (500,500), (-100,-100), (0,600) and (200,0), which gives the
    // box -100, -100, 500, 600.
    QNFigRec v[4] = {Via(5, "P1", 7, 1500, 2500, 3, 9), Via(4, "", 8, 900, 1900),
                     Via(5, "P1   ", 0x20400, 1000, 2600, -1, 12), Via(6, "LONGNAME9", 1, 1200, 2000)};
    // Set beforehand on the unnamed VIA, so the check below shows that the writer clears the flag
    // and not merely that it leaves it unset.
    v[1].status = kFigPinPad;
    Collected vias;
    for (QNFigRec& r : v) vias.Add(nullptr, &r);
    PartRegistData data{c.mode, &vias.list, nullptr, nullptr, nullptr, nullptr, 150000};
    const std::string got = Write(data, 1000, 2000);
    // Unnamed: pin number -1 written as its sequence; the third shares the
    // first's sequence, so the fourth draws 3.
    const std::string want = Header(4, 0, 0, 0, {-100, -100, 500, 600}, 150000) +
                             PadBytes(1, 500, 500, c.no1, c.second1, 1, "P1") +
                             PadBytes(0, -100, -100, 8, -1, -1, "") +
                             PadBytes(1, 0, 600, c.no3, c.second3, 1, "P1") +
                             PadBytes(1, 200, 0, 1, -1, 3, "LONGNAME");
    EXPECT_EQ(got, want) << "mode " << c.mode;
    EXPECT_TRUE(v[0].status & kFigPinPad);
    EXPECT_FALSE(v[1].status & kFigPinPad);
    EXPECT_EQ(v[1].pinNo, -1);
  }
}

TEST_F(ChiWrite, LinesRunLeftToRightAndArcsFromTheirCounterClockwiseStart) {
  QNFigRec pin = Via(5, "P1", 1, 0, 0);
  Collected vias;
  vias.Add(nullptr, &pin);
  // The first line runs from right to left and the second is a clockwise arc, so both must be
  // written with their ends exchanged. The third already runs counter-clockwise and keeps its
  // order.
  QNFigRec l[4] = {Line(kFigKindLine, 500, 0, 100, 0), Line(kFigKindArcCw, 0, 100, 100, 0),
                   Line(kFigKindArcCcw, 100, 0, -100, 0, 5), Line(kFigKindVia, 0, 0, 0, 0)};
  l[1].p.centre = {0, 0};
  l[2].p.centre = {0, 0};
  Collected lines;
  lines.Add(Level(2), &l[0]);
  lines.Add(Level(4), &l[1]);
  lines.Add(Level(4), &l[2]);
  lines.Add(Level(4), &l[3]);  // no line: not written, not counted
  PartRegistData data{0, &vias.list, &lines.list, nullptr, nullptr, nullptr, -1};
  const std::string got = Write(data, 0, 0);
  // A 30-byte header, one VIA of 32 bytes and three lines of 40, so the first line starts at byte
  // 62.
  ASSERT_EQ(got.size(), 30u + 32 + 3 * 40);
  EXPECT_EQ(got.substr(4, 2), std::string("\x03\x00", 2));
  auto line = [](uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b, int16_t level,
                 int16_t seq) {
    chi_test::Line r;
    r.flags = flags, r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.a = a, r.b = b, r.len = 400;
    r.level = level, r.lineNo = 2, r.pinNo = seq;
    return ChiImage::LineBytes(r);
  };
  EXPECT_EQ(got.substr(62, 40), line(8, 100, 0, 500, 0, 400, 0, 2, -1));  // differences negated
  EXPECT_EQ(got.substr(102, 40), line(0x88, 100, 0, 0, 100, 0, 0, 4, -1));  // end first
  // The arc's pinNo 5 is that of VIA P1, so it gets that pin's sequence, 1, and the pad flag.
  EXPECT_EQ(got.substr(142, 40), line(0xC1, 100, 0, -100, 0, 0, 0, 4, 1));  // half circle: large; pin
  EXPECT_TRUE(l[2].status & kFigPinPad);
  EXPECT_FALSE(l[0].status & kFigPinPad);
}

TEST_F(ChiWrite, ATextTurnedAQuarterKeepsItsCornersInFileOrder) {
  TextRec t{};
  t.kind = kTextKind;
  t.textLineNo = 3;
  // The angle sits above the low eight bits: 90000 for a quarter turn, written to the file as 900.
  // Bit 0 is the mirror flag.
  t.flags = (90000u << 8) | 1;
  t.x = 1100, t.y = 1200, t.height = 2500;
  for (int k = 0; k < 4; ++k) t.corner[k] = {1000 + 10 * k, 2000 + 10 * k};
  t.count = 20;  // more than a record holds: 16 codes written
  for (int k = 0; k < 20; ++k) t.codes[k] = uint16_t('A' + k);
  Collected texts;
  texts.Add(Level(5), &t);
  PartRegistData data{0, nullptr, nullptr, &texts.list, nullptr, nullptr, -1};
  const std::string got = Write(data, 1000, 1000);
  ChiImage img;
  chi_test::Text want;
  want.x = 100, want.y = 200, want.height = 2500, want.level = 5, want.textLineNo = 3, want.mirror = 1;
  want.angle = 900, want.chars = "ABCDEFGHIJKLMNOP";
  img.texts = {want};
  // The image builder puts a 30-byte header in front; only the text record is compared here.
  std::string bytes = img.Build().substr(30);
  Bytes corners(32);
  // For a quarter turn the file's first corner is the record's corner 1. That is (1010,2010), or
  // (10,1010) once the origin (1000,1000) is taken off.
  const int order[4] = {1, 3, 2, 0};
  for (size_t k = 0; k < 4; ++k) {
    corners.Put<int32_t>(8 * k, t.corner[order[k]].x - 1000).Put<int32_t>(8 * k + 4, t.corner[order[k]].y - 1000);
  }
  // The four corners take 32 bytes from byte 4 of the text record.
  bytes.replace(4, 32, corners.b);
  ASSERT_EQ(got.size(), 30u + 96);
  EXPECT_EQ(got.substr(30), bytes);
  EXPECT_EQ(got.substr(6, 2), std::string("\x01\x00", 2));
}

TEST_F(ChiWrite, APlaneWithOneIslandIsWrittenCounterClockwiseFromTheOrigin) {
  PlanePage page;
  page.Head()->key[0].value = 6;
  // The header's box comes from the page's area. Less the origin (1000,2000) it is 0, 0, 100, 100.
  int32_t area[4] = {1000, 2000, 1100, 2100};
  std::memcpy(page.Head()->area, area, sizeof area);
  page.Square(true, 1000, 2000, 100);
  page.Square(false, 1010, 2010, 10);
  Collected planes;
  planes.Add(page.Head(), nullptr);
  PartRegistData data{0, nullptr, nullptr, nullptr, nullptr, &planes.list, 0};
  const std::string got = Write(data, 1000, 2000);
  ChiImage img;
  img.body[0] = 0, img.body[1] = 0, img.body[2] = 100, img.body[3] = 100, img.height = 0;
  chi_test::Plane p;
  p.flags = 8, p.hatch = 1, p.level = 6, p.lineNo = 3, p.net = 12, p.pinNo = -1, p.holes = 1;
  // Every side carries the plane's level and line number, because each is stored as a complete
  // line record.
  auto side = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t flags) {
    chi_test::Line s = chi_test::Side(x1, y1, x2, y2, flags);
    s.level = 6, s.lineNo = 3, s.pinNo = 1;
    return s;
  };
  // The contour is followed counter-clockwise, but each side is stored with its left end first, or
  // its lower end if vertical. A side turned round for this gets 0x1000: the top side from
  // (100,100) to (0,100) is stored as (0,100)-(100,100) with 0x3008. The last side of a contour
  // adds 0x200, and the island's sides add 0x100.
  p.points = {side(0, 0, 100, 0, 0x2008), side(100, 0, 100, 100, 0x2008), side(0, 100, 100, 100, 0x3008),
              side(0, 0, 0, 100, 0x3208), side(10, 10, 20, 10, 0x2108), side(20, 10, 20, 20, 0x2108),
              side(10, 20, 20, 20, 0x3108), side(10, 10, 10, 20, 0x3308)};
  img.planes = {p};
  EXPECT_EQ(got, img.Build());
}

TEST_F(ChiWrite, WhatIsWrittenReadsBackAndWritesTheSameAgain) {
  QNFigRec v[2] = {Via(1, "A1", 7, 500, 500), Via(2, "A2", 8, 1500, 500)};
  QNFigRec l[2] = {Line(kFigKindLine, 0, 0, 2000, 0), Line(kFigKindArcCcw, 2000, 0, 0, 0, 2)};
  l[1].p.centre = {1000, 0};
  l[1].length = 1000;
  TextRec t{};
  t.kind = kTextKind, t.textLineNo = 1, t.x = 100, t.y = 1000, t.height = 500, t.count = 2;
  t.codes[0] = 'U', t.codes[1] = '1';
  PlanePage plane;
  plane.Head()->key[0].value = 3;
  plane.Square(true, 0, 0, 400);
  Collected vias, lines, texts, planes;
  for (QNFigRec& r : v) vias.Add(nullptr, &r);
  for (QNFigRec& r : l) lines.Add(Level(1), &r);
  texts.Add(Level(2), &t);
  planes.Add(plane.Head(), nullptr);
  // The origin is taken off in this first write only. The shape that is read back is already
  // relative to it, so the second write uses 0, 0.
  PartRegistData data{0, &vias.list, &lines.list, &texts.list, nullptr, &planes.list, 123};
  const std::string first = Write(data, 1000, 0);

  // The reader is given the string's own buffer, so first must stay unchanged while f is in use.
  ChiFile f = ChiFileOnMemory(first.data(), first.size());
  ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, "RT", 1, nullptr, "Load"), 1);
  DataPH* shape = PDP_SameShapeUseCheck("RT", nullptr);
  ASSERT_NE(shape, nullptr);
  // The shape's own records, collected as the board's were (at origin 0).
  Collected sv, sl, st, sp;
  // The shape's pages of each kind are found by this one key.
  const int32_t key = shape->key[3].value;
  PdpForEachKeyPage(kKindShapeVia, key, [&](DataPH* pg) {
    // The page goes along with each record, since the writer takes the level from the page's
    // header.
    for (int32_t i = 0; i < pg->cnt; ++i) sv.Add(pg, &PdpRecords<QNFigRec>(pg)[i]);
  });
  PdpForEachKeyPage(kKindShapeLine, key, [&](DataPH* pg) {
    for (int32_t i = 0; i < pg->cnt; ++i) sl.Add(pg, &PdpRecords<QNFigRec>(pg)[i]);
  });
  PdpForEachKeyPage(kKindShapeText, key, [&](DataPH* pg) {
    for (int32_t i = 0; i < pg->cnt; ++i) st.Add(pg, &PdpRecords<TextRec>(pg)[i]);
  });
  PdpForEachKeyPage(kKindShapePlane, key, [&](DataPH* pg) { sp.Add(pg, nullptr); });
  PartRegistData again{0, &sv.list, &sl.list, &st.list, nullptr, &sp.list, 123};
  const std::string second = Write(again, 0, 0);
  // The box is worked out again from the data (the shape's via sizes and
  // text frames need not be the board's): records and counts must agree.
  // The text frame is the font's, worked out again when the text is read.
  auto withoutFrame = [](std::string b) { return b.replace(30 + 2 * 32 + 2 * 40 + 4, 32, 32, '\0'); };
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(second.substr(0, 10), first.substr(0, 10));
  // Bytes 0 to 9 hold the mark and the counts, and 10 to 25 the box, which is skipped. The
  // comparison goes on at byte 26, the height.
  EXPECT_EQ(withoutFrame(second).substr(26), withoutFrame(first).substr(26));
}

// The codes are copied without a check, so a caller must not pass more than a TextRec holds.
TextRec TextOf(const std::vector<uint16_t>& codes) {
  TextRec t{};
  t.kind = kTextKind;
  t.textLineNo = 1;
  t.x = 1000, t.y = 500, t.height = 32;
  t.count = int16_t(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) t.codes[i] = codes[i];
  return t;
}

TEST_F(ChiWrite, TextsSplitIntoPiecesOfThirteenBytesKeepingDoubleByteCharactersWhole) {
  // Every character used advances 20 (+ the gap of 5), whatever font an
  // earlier test of the program read.
  const FontPoint advance[] = {{20, 0}};
  for (int code : {int('A'), 0xB1, 0x889F}) ASSERT_EQ(FNT_Entry(code, 1, advance), 1);
  struct Case {
    std::vector<uint16_t> codes;
    std::vector<int> pieceCounts;  // characters of each piece
    int32_t secondX;               // origin of the second piece
  };
  const std::vector<uint16_t> kanji13(13, 0x889F);             // 26 bytes
  std::vector<uint16_t> kana = std::vector<uint16_t>(12, 'A');  // a half-width kana pairs with nothing
  kana.push_back(0xB1);
  kana.push_back(0x889F);
  // A piece closes once it has reached 13 bytes. Six kanji make 12 bytes, so a seventh is still
  // taken whole and the piece ends at 14; the other six make 12. Twelve letters and a half-width
  // kana make exactly 13, which leaves the last kanji to a second piece. With 25 per character the
  // second origins are 1175 and 1325.
  const Case cases[] = {
      {kanji13, {7, 6}, 1000 + 7 * 25},         // 14 + 12 bytes
      {std::vector<uint16_t>(8, 'A'), {8}, 0},  // one piece
      {kana, {13, 1}, 1000 + 13 * 25},          // the half-width kana is one byte of the 13
  };
  for (const Case& c : cases) {
    TextRec t = TextOf(c.codes);
    Collected texts;
    TextRec other = TextOf({'Z'});
    texts.Add(Level(1), &other);
    texts.Add(Level(1), &t);  // only the last text is split
    int32_t n = -1;
    // The array belongs to the caller and is freed with MemFree below. The original text record is
    // not replaced.
    TextRec* pieces = ChiTextSplit(ctx, &texts.list, &n);
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(n, int32_t(c.pieceCounts.size()));
    for (int32_t k = 0; k < n; ++k) EXPECT_EQ(pieces[k].count, c.pieceCounts[size_t(k)]) << k;
    EXPECT_EQ(pieces[0].x, 1000);
    // With a single piece there is no second origin to check; the 0 in that case is never read.
    if (n > 1) {
      EXPECT_EQ(pieces[1].x, c.secondX);
    }
    MemFree(nullptr, pieces, "test");
  }
}

TEST_F(ChiWrite, RegistrationReplacesTheFileOnlyWithACompleteOne) {
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  const std::string path = tolva::test::TempDir() + "P.chi";
  // An older file is in place first, to show that a good registration replaces its content and a
  // refused one does not touch it.
  ASSERT_TRUE(plat::os::ReplaceFileContent(path, "old"));
  QNFigRec v = Via(1, "1", 1, 0, 0);
  Collected vias;
  vias.Add(nullptr, &v);
  PartRegistData data{0, &vias.list, nullptr, nullptr, nullptr, nullptr, 0};
  EXPECT_EQ(ChiPartRegister(ctx, nullptr, folder.c_str(), "P.chi", 0, 0, &data, 1, "Reg", 1, nullptr), 1);
  std::string bytes;
  ASSERT_TRUE(plat::os::ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes.size(), 30u + 32);

  // More VIAs than the header can count: refused, the file stays as it was.
  std::vector<PartRegistRef> many(40000, PartRegistRef{nullptr, &v});
  PartRegistList manyList{int32_t(many.size()), many.data()};
  data.vias = &manyList;
  MsgBoxScript::Expect("HDR Write Error.");
  EXPECT_EQ(ChiPartRegister(ctx, nullptr, folder.c_str(), "P.chi", 0, 0, &data, 1, "Reg", 1, nullptr), 0);
  std::string after;
  ASSERT_TRUE(plat::os::ReadWholeFile(path, &after));
  EXPECT_EQ(after, bytes);

  MsgBoxScript::Expect("");
  // The folder does not exist, so the file cannot be made. The call must return 0 and still tell
  // the user.
  EXPECT_EQ(ChiPartRegister(ctx, nullptr, (folder + "missing\\").c_str(), "P.chi", 0, 0, &data, 1, "Reg", 1,
                            nullptr), 0);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "部品登録");
}

// A net goes into a 16-bit field of a mode 1 VIA or a plane head: one the
// field cannot hold refuses the file with its number and nothing is written,
// while the largest that fits is written whole.
TEST_F(ChiWrite, ANetTheFileCannotHoldRefusesTheFileAndOneThatFitsIsWrittenWhole) {
  struct Case {
    const char* what;
    int32_t viaPhNet, planeNet;
    int32_t refusedNet;  // 0: written
  };
  const Case cases[] = {
      {"via net 32767", 32767, 12, 0},
      {"via net 32768", 32768, 12, 32768},
      {"plane net 32767", -1, 32767, 0},
      {"plane net 40000", -1, 40000, 40000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The write below uses mode 1, in which phNet goes to the VIA's second field. That is the
    // field the first two cases push to its limit.
    QNFigRec v = Via(-1, "", 7, 0, 0, k.viaPhNet, 5);
    Collected vias;
    vias.Add(nullptr, &v);
    PlanePage page;
    page.Head()->key[0].value = 6;
    page.Square(true, 0, 0, 100);
    // The outline head is the first record after the page header. Its net, set to 12 by Square, is
    // replaced here by the one under test.
    reinterpret_cast<PzbRec*>(reinterpret_cast<char*>(page.Head()) + kDataPHBytes)->head.phNet = k.planeNet;
    Collected planes;
    planes.Add(page.Head(), nullptr);
    PartRegistData data{1, &vias.list, nullptr, nullptr, nullptr, &planes.list, 0};
    if (k.refusedNet) MsgBoxScript::Expect("ネット番号 " + std::to_string(k.refusedNet) + " は");
    const std::string got = Write(data, 0, 0, 0, k.refusedNet ? 0 : 1);
    if (k.refusedNet) {
      // In the last case the VIA in front of the plane is fine, yet the file is empty: the nets
      // must be checked before the first byte is written.
      EXPECT_TRUE(got.empty());
      continue;
    }
    // What was written reads back with the nets as they were.
    ASSERT_GE(got.size(), 30u + 32 + 24);
    // The VIA's second field is at byte 16 of its record, and the plane's net at byte 16 of its
    // head, which follows the 32-byte VIA.
    int16_t second = 0, net = 0;
    std::memcpy(&second, got.data() + 30 + 16, 2);
    std::memcpy(&net, got.data() + 30 + 32 + 16, 2);
    EXPECT_EQ(second, k.viaPhNet);
    EXPECT_EQ(net, k.planeNet);
  }
}

// A name is joined to the chosen folder: one that leaves it is refused with
// its message and nothing is written anywhere; a trail byte 0x5C is no
// separator.
TEST_F(ChiWrite, RegistrationRefusesANameWithAFolderPart) {
  // The library folder lies inside the test's own folder, so a name that climbs one level would
  // leave its file where the test can look for it.
  const std::string inner = tolva::test::TempDir() + "lib/";
  std::filesystem::create_directories(inner);
  const std::string folder = plat::WindowsPath(inner);
  QNFigRec v = Via(1, "1", 1, 0, 0);
  Collected vias;
  vias.Add(nullptr, &v);
  PartRegistData data{0, &vias.list, nullptr, nullptr, nullptr, nullptr, 0};
  // Both kinds of separator are tried, and also the names that stand for a folder themselves and
  // the empty name, which contain no separator at all.
  for (const char* name : {"..\\escape.chi", "../escape.chi", "sub\\x.chi", "..", ".", ""}) {
    MsgBoxScript::Expect("フォルダを含めることはできません");
    EXPECT_EQ(ChiPartRegister(ctx, nullptr, folder.c_str(), name, 0, 0, &data, 1, "Reg", 1, nullptr), 0) << name;
    ASSERT_FALSE(MsgBoxScript::Shown().empty()) << name;
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, "部品登録");
  }
  // Nothing at all may remain, so a refusal must come before any file is created in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(inner));
  EXPECT_FALSE(std::filesystem::exists(tolva::test::TempDir() + "escape.chi"));
  const std::string table = plat::ToSjis("表.chi");  // 0x95 0x5C
  EXPECT_EQ(ChiPartRegister(ctx, nullptr, folder.c_str(), table.c_str(), 0, 0, &data, 1, "Reg", 1, nullptr), 1);
  EXPECT_TRUE(std::filesystem::exists(inner + "表.chi"));
}

TEST_F(ChiWrite, WithTheTaperFlagEachLinesTapersFollowItAndAreCounted) {
  ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
  QNFigRec line = Line(kFigKindLine, 0, 0, 500000, 0, 3);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 2, 0, 0, kFigTaperStraight, 500000, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 30000,
                      kFigTaperAtFirst, &t);
  // Registration fills in line.taperPage. That is the line's only tie to its tapers, and the count
  // and the write below depend on it.
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &line.taperPage), nullptr);
  // Without an array only the total is returned; the next call also fills in a count for each line
  // number.
  const int32_t n = DDM_GetFigTaperNum(ctx, &line, nullptr, 0);
  ASSERT_GT(n, 0);
  int32_t perLine[4] = {};
  EXPECT_EQ(DDM_GetFigTaperNum(ctx, &line, perLine, 4), n);
  EXPECT_EQ(perLine[2], n) << "counted under the taper's line number";
  Collected lines;
  lines.Add(Level(1), &line);
  PartRegistData data{0, nullptr, &lines.list, nullptr, nullptr, nullptr, 0};
  const std::string path = tolva::test::TempDir() + "taper.chi";
  const int fd = plat::os::OpenReadWrite(path, true);
  // The fixture's Write passes 0 for the taper flag, so this test opens the file and calls the
  // writer itself with 1.
  ASSERT_EQ(ChiPartWrite(ctx, nullptr, fd, 0, 0, &data, 1, "Reg", 0, nullptr), 1);
  plat::os::CloseFile(fd);
  std::string got;
  ASSERT_TRUE(plat::os::ReadWholeFile(path, &got));
  // Tapers are written as ordinary 40-byte line records and are included in the header's line
  // count at byte 4.
  ASSERT_EQ(got.size(), 30u + 40u * size_t(1 + n));
  int16_t count = 0;
  std::memcpy(&count, &got[4], 2);
  EXPECT_EQ(count, 1 + n);
  // The same fan of lines the file should hold, made separately for comparison. It belongs to the
  // caller and is freed at the end.
  DDMLHead* fan = DDM_GetFigTaperLine(ctx, &line);
  ASSERT_EQ(DDM_GetDDMLDataNum(fan), n);
  for (int32_t k = 0; k < n; ++k) {
    // Record 0 is the line itself, so taper k is record k + 1.
    const char* rec = &got[30 + 40 * size_t(k + 1)];
    int16_t pin = 0, level = 0;
    int32_t x1 = 0;
    std::memcpy(&pin, rec + 38, 2);
    std::memcpy(&level, rec + 32, 2);
    std::memcpy(&x1, rec + 4, 4);
    EXPECT_EQ(pin, -1) << k;
    EXPECT_EQ(level, 1) << k;
    const QNFigRec& f = DDML_Records(fan)[k].fig;
    // Taper lines are also stored with their left end first, so x1 in the file is the smaller of
    // the two.
    EXPECT_EQ(x1, std::min(f.u.ends.x1, f.u.ends.x2)) << k;
  }
  MemFree(nullptr, fan, nullptr);
}

}  // namespace
