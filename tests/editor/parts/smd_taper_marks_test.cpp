// The pad and part marks of the SMD taper commands on placed parts: one pin
// marked by number, the pin marks of marked parts cleared, and the clean-up
// that takes every pad and part mark off.
#include <gtest/gtest.h>

#include "core/db/parts/part_class.h"
#include "editor/parts/smd_taper_marks.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace {

using parts_test::kMm;

// Pins reads the part's own pin page as a plain array that counts from 0, while PdpPinSetMark
// takes the pin number. On a freshly placed part pin number 2 is therefore Pins(part)[1].
// PinStatus reads the live record again on each call, so a check sees what the command just wrote.
struct SmdTaperMarks : parts_test::PlacedParts {
  static QNFigRec* Pins(DataPH* part) { return static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part))); }
  static uint32_t PinStatus(DataPH* part, int k) { return Pins(part)[k].status; }
  static bool PartMarked(DataPH* part) { return Rec(part).head & kSmdPartMark; }
};

TEST_F(SmdTaperMarks, APinIsMarkedByItsNumberAndLosesBitTwo) {
  DataPH* part = Place(Shape("S"), "A", 0, 0);
  // The bit is set beforehand so that the later check proves marking clears it, not that it was
  // never there.
  Pins(part)[1].status |= 0x4;
  EXPECT_EQ(PdpPinSetMark(2, 1, kSmdPinMark, PdpPartKey(part)), 0);
  EXPECT_EQ(PinStatus(part, 0) & kSmdPinMark, 0u) << "pin 1 is not pin 2";
  EXPECT_NE(PinStatus(part, 1) & kSmdPinMark, 0u);
  EXPECT_EQ(PinStatus(part, 1) & 0x4u, 0u);
  // A second argument of 0 takes the mark off the same pin again.
  PdpPinSetMark(2, 0, kSmdPinMark, PdpPartKey(part));
  EXPECT_EQ(PinStatus(part, 1) & kSmdPinMark, 0u);
}

TEST_F(SmdTaperMarks, ADeletedPinIsPassedOverForTheNextWithTheNumber) {
  DataPH* part = Place(Shape("S"), "A", 0, 0);
  Pins(part)[0].status |= kFigDeleted;
  // Both pins now carry number 1 and the first is deleted, so the search has to go by pinNo and
  // carry on past a deleted match.
  Pins(part)[1].pinNo = 1;
  PdpPinSetMark(1, 1, kSmdPinMark, PdpPartKey(part));
  EXPECT_EQ(PinStatus(part, 0) & kSmdPinMark, 0u);
  EXPECT_NE(PinStatus(part, 1) & kSmdPinMark, 0u);
}

TEST_F(SmdTaperMarks, OnlyMarkedPartsLoseTheirPinMarks) {
  DataPH* shape = Shape("S");
  DataPH* marked = Place(shape, "A", 0, 0);
  DataPH* plain = Place(shape, "B", 5 * kMm, 0);
  // Both parts get the same pin mark, which leaves the part mark set next as the one difference
  // between them.
  for (DataPH* p : {marked, plain}) PdpPinSetMark(1, 1, kSmdPinMark, PdpPartKey(p));
  Rec(marked).head |= kSmdPartMark;
  PdpMarkedPartsClearPins(kSmdPinMark);
  EXPECT_EQ(PinStatus(marked, 0) & kSmdPinMark, 0u);
  EXPECT_NE(PinStatus(plain, 0) & kSmdPinMark, 0u);
  EXPECT_TRUE(PartMarked(marked)) << "the part mark stays";
}

TEST_F(SmdTaperMarks, TheCleanUpTakesEveryPadAndPartMarkOffLiveParts) {
  DataPH* shape = Shape("S");
  DataPH* a = Place(shape, "A", 0, 0);
  DataPH* b = Place(shape, "B", 5 * kMm, 0);
  DataPH* gone = Place(shape, "C", 10 * kMm, 0);
  for (DataPH* p : {a, b, gone}) PdpPinSetMark(2, 1, kSmdPinMark, PdpPartKey(p));
  Rec(a).head |= kSmdPartMark;
  // This part has the part mark and the pin mark as well as the deleted flag, so the deleted flag
  // alone explains why its marks survive.
  Rec(gone).head |= kSmdPartMark | kPdpDeleted;
  PdpRedrawMarkedParts();
  EXPECT_FALSE(PartMarked(a));
  EXPECT_EQ(PinStatus(a, 1) & kSmdPinMark, 0u);
  EXPECT_EQ(PinStatus(b, 1) & kSmdPinMark, 0u) << "pins of unmarked parts too";
  EXPECT_TRUE(PartMarked(gone)) << "deleted parts are left";
  EXPECT_NE(PinStatus(gone, 1) & kSmdPinMark, 0u);
}

}  // namespace
