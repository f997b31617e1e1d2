/*
 * Checks how records read from a board file become figure, text, part and polygon records. The
 * converters take an offset and a rotation in whole degrees, place the coordinates with them, and
 * translate mode words into status bits and kinds; some also widen an extent the caller passes in.
 * Names come out of fixed fields that may lack a terminator. File angles are in tenths of a degree
 * and are stored in thousandths, shifted left by 8, with the mirror flag in the low bit.
 */
#include "core/db/figures/file_records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/parts/part_records.h"

namespace {

TEST(FileRecords, LineModesSetTheirStatusAndArcsAreCounterclockwise) {
  struct Case {
    uint16_t mode;
    uint32_t status;
    int16_t kind;
  } cases[] = {{1, kFigPinPad, kFigKindLine},       {10, kFigLineMode10, kFigKindLine},
               {3, kFigLineMode3, kFigKindLine},     {12, kFigAcTaper, kFigKindLine},
               {9, kFigLineMode9, kFigKindLine},     {0x300, kFigTaperStart | kFigTaperEnd, kFigKindLine},
               {0x80 | 11, kFigArcMode2or11, kFigKindArcCcw}, {0x80 | 2, kFigArcMode2or11, kFigKindArcCcw},
               {0x80 | 1, kFigPinPad, kFigKindArcCcw}};
  for (const Case& c : cases) {
    FilLineRec in{};
    in.mode = c.mode;
    in.x1 = 1000, in.y1 = 0, in.x2 = 0, in.y2 = 1000, in.a = 0, in.b = 0, in.length = 1000;
    in.lineNo = 3, in.phNet = -2, in.pinNo = 4, in.lgNet = 5;
    QNFigRec out{};
    MinMaxRect ext{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    ASSERT_EQ(FIL_LineConvertQNtoPDL(&out, &in, &ext, 100, 200, 0), 1);
    EXPECT_EQ(out.status, c.status) << c.mode;
    EXPECT_EQ(out.kind, c.kind) << c.mode;
    EXPECT_EQ(out.tableNo, 3);
    EXPECT_EQ(out.phNet, -2);
    EXPECT_EQ(out.lgNet, 5);
    EXPECT_EQ(out.pinNo, 4);
    EXPECT_EQ(out.u.ends.x1, 1100);
    EXPECT_EQ(out.u.ends.y2, 1200);
    EXPECT_EQ(ext.maxy, 1200);
    // The direction is the second point minus the first, so the offset cancels out; an arc has its
    // centre instead, and that one is shifted.
    if (c.kind == kFigKindLine) EXPECT_EQ(out.p.d.dx, -1000);
    else EXPECT_EQ(out.p.centre.x, 100);
  }
}

// A board file's line may hold any coordinates; its direction wraps like the
// placed ends do (run under UBSan, the plain difference overflowed).
TEST(FileRecords, ALineSpanningTheWholeRangeGetsAWrappedDirection) {
  FilLineRec in{};
  in.x1 = INT32_MIN, in.y1 = INT32_MAX, in.x2 = INT32_MAX, in.y2 = INT32_MIN;
  QNFigRec out{};
  MinMaxRect ext{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  ASSERT_EQ(FIL_LineConvertQNtoPDL(&out, &in, &ext, 0, 0, 0), 1);
  // INT32_MAX - INT32_MIN is 2^32 - 1, which wraps to -1; the y difference is the opposite.
  EXPECT_EQ(out.p.d.dx, -1);
  EXPECT_EQ(out.p.d.dy, 1);
}

TEST(FileRecords, RotationAndOffsetPlaceEveryPoint) {
  FilViaRec v{};
  v.mode = 0x41, v.x = 100, v.y = 0, v.number = 7, v.phNet = 1, v.pinNo = 2, v.lgNet = 3;
  std::memcpy(v.name, "PIN12345", 8);  // fills the field: cut to what fits with its zero
  QNFigRec out{};
  // A quarter turn takes (100, 0) to (0, 100), and the offset then gives (10, 120); shifting
  // before turning would end elsewhere.
  ASSERT_EQ(FIL_PinConvertQNtoPDL(&out, &v, 10, 20, 90), 1);
  EXPECT_EQ(out.status, kFigMirrored | kFigPinPad);
  EXPECT_EQ(out.kind, kFigKindVia);
  EXPECT_EQ(out.p.pos.x, 10);
  EXPECT_EQ(out.p.pos.y, 120);
  EXPECT_STREQ(out.u.via.name, "PIN12345");
  MinMaxRect ext{0, 0, 0, 0};
  // The same mode 0x41 yields no mirror bit here, unlike in the pin conversion.
  ASSERT_EQ(FIL_ViaConvertQNtoPDL(&out, &v, &ext, 0, 0, 180), 1);
  EXPECT_EQ(out.status, kFigPinPad);
  EXPECT_EQ(out.p.pos.x, -100);
  EXPECT_EQ(ext.minx, -100);
}

TEST(FileRecords, FlashApertureIsShiftedBy128) {
  FilViaRec f{};
  f.number = 5, f.x = 1, f.y = 2;
  int16_t origin = 1;
  // The origin flag travels in the first two bytes of the name field.
  std::memcpy(f.name, &origin, 2);
  QNFigRec out;
  std::memset(&out, 0x55, sizeof out);
  ASSERT_EQ(FIL_FlashConvertQNtoPDF(&out, &f, 0, 0, 0, 0), 1);
  EXPECT_EQ(out.kind, kFigKindFlash);
  EXPECT_EQ(out.tableNo, 133);
  EXPECT_EQ(out.length, 0);
  EXPECT_EQ(out.u.flash.origin, 1);
  EXPECT_EQ(out.u.flash.zeros[11], 0);
}

TEST(FileRecords, AngleWordsWrapAtDifferentBounds) {
  FilTextRec t{};
  t.angle = 900, t.count = 1, t.codes[0] = 'A', t.height = 1000;
  TextRec out{};
  // 90.0 plus 270 degrees is 360, stored as 360000 << 8 = 92160000.
  ASSERT_EQ(FIL_TextConvertQNtoPDT(nullptr, &out, &t, nullptr, 0, 0, 270), 1);
  EXPECT_EQ(out.flags, 92160000u);  // 360 degrees stays: not above 92160255
  t.mirror = 1;
  t.angle = 1800;
  // 180 plus 270 is 450 degrees, wrapped to 90; the low bit is the mirror.
  ASSERT_EQ(FIL_TextConvertQNtoPDT(nullptr, &out, &t, nullptr, 0, 0, 270), 1);
  EXPECT_EQ(out.flags, (90000u << 8) | 1u);
  FilPartRec p{};
  p.angle = 900;
  std::memcpy(p.assignName, "U12345678X", 10);  // unterminated
  std::strcpy(p.partName, "74HC00");
  SymbolRec s{};
  ASSERT_EQ(FIL_SymConvertQNtoPDP(&s, &p, 4, 0, 0, 270, 0), 1);
  EXPECT_EQ(s.placement, 0u);  // 92160000 is above 92159999
  EXPECT_EQ(s.side, kPdpSideFront);
  EXPECT_EQ(s.shapeKey, 4);
  EXPECT_STREQ(s.assignName, "U12345678X");
  EXPECT_STREQ(s.partName, "74HC00");
  p.mirror = -1;
  // A last argument of 1 blanks the assign name, which the 0 above let through.
  FIL_SymConvertQNtoPDP(&s, &p, 4, 0, 0, 0, 1);
  EXPECT_EQ(s.placement, (90000u << 8) | 1u);
  EXPECT_STREQ(s.assignName, "");
}

TEST(FileRecords, AContourOfFourSidesGivesSixEntries) {
  FilPolyHead head{};
  head.hatch = 1, head.planeLineNo = 2, head.net = 9, head.pinNo = 3;
  FilPolyPoint pts[5] = {};
  const int32_t c[5][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    pts[i].x1 = c[i][0], pts[i].y1 = c[i][1], pts[i].x2 = c[i + 1][0], pts[i].y2 = c[i + 1][1];
    pts[i].radius = 100;
  }
  // 0x200 marks the last side of a contour; the record after it is left for the next call, hence
  // the returned pts + 4.
  pts[3].mode = 0x200;
  pts[4].mode = 0x200;  // the next contour
  PzbRec out[8] = {};
  int32_t index = 0;
  MinMaxRect ext{0, 0, 0, 0};
  const FilPolyPoint* next = FIL_SetOnePolygonToPZB(out, &index, kPzbOutlineHead, 5, &head, pts, pts + 5, &ext, 0, 0, 0);
  EXPECT_EQ(next, pts + 4);
  EXPECT_EQ(index, 6);
  const uint16_t kinds[] = {kPzbOutlineHead, kPzbPoint, kPzbStartPoint, kPzbPoint, kPzbPoint, kPzbPoint};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i].pt.kind, kinds[i]) << i;
  EXPECT_EQ(out[0].head.hatchAngle, 900);
  EXPECT_EQ(out[0].head.phNet, 9);
  EXPECT_EQ(out[0].head.n, 5);
  EXPECT_EQ(out[5].pt.x, 0);
  EXPECT_EQ(out[5].pt.y, 100);
  EXPECT_EQ(ext.maxx, 100);
  // Without an end mark the walk stops at the caller's end and writes no more
  // than the head's count allows.
  pts[3].mode = 0;
  // The index says where writing starts, so it goes back to 0; a count of 2 then yields the head
  // and two points, though the walk still passes all four sides.
  index = 0;
  next = FIL_SetOnePolygonToPZB(out, &index, kPzbOutlineHead, 2, &head, pts, pts + 4, nullptr, 0, 0, 0);
  EXPECT_EQ(next, pts + 4);
  EXPECT_EQ(index, 3);
}

}  // namespace
