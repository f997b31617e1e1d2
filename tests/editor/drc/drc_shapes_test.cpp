// The check shape tables: how a pad without copper, or with a drill larger
// than its copper, is finished; the class bits; the pin pad layout; part
// indexes; tables that grow past the old fixed capacities; and what the
// per-layer and per-run frees keep.
#include <gtest/gtest.h>

#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

// One row of the pad table: the inputs first, then what the record must hold after the call.
struct PadCase {
  const char* name;
  bool pin;
  int32_t aperture, holeX, holeY;
  // Selects how the drill is compared with the copper. A 70000 x 80000 hole on 60000 x 80000
  // copper leaves the copper with 0 here, but replaces it with 1, where a hole y equal to the
  // outer y is enough.
  int holeYOverY, drill;
  // expected
  uint32_t flags;
  uint16_t kindWord;
  int32_t apertureAfter;
  int holeRecord;
};

TEST(DrcShapes, PadsWithoutCopperOrWithALargerDrill) {
  constexpr uint32_t kStatus = 0x40000000u;
  // Unequal widths, so that a comparison against the wrong axis changes a result.
  constexpr int32_t kOuterX = 60000, kOuterY = 80000;
  const PadCase cases[] = {
      {"pin, no copper, drill, drill check", true, 0, 30000, 30000, 0, 1, kStatus, 0x233, 0, 1},
      {"pin, no copper, drill, no drill check", true, 0, 30000, 30000, 0, 0, 0x80000000u, 0x233, 0, 1},
      {"pin, no copper, no drill", true, 0, 0, 0, 0, 1, 0x80000000u, 0x203, 0, 0},
      {"VIA, no copper, drill, no drill check", false, 0, 30000, 30000, 1, 0, 0xC000u, 0x133, 0, 1},
      {"VIA, no copper, no drill", false, 0, 0, 0, 1, 1, 0xC000u, 0x103, 0, 0},
      {"pin, drill over both widths", true, 5, 90000, 90000, 0, 1, kStatus, 0x233, 0, 1},
      {"pin, drill over both widths, no drill check", true, 5, 90000, 90000, 0, 0, 0xC000u, 0x233, 0, 1},
      {"pin, drill inside the copper", true, 5, 50000, 50000, 0, 0, kStatus, 0x203, 5, 0},
      {"pin form: hole x not over outer y", true, 5, 70000, 80000, 0, 0, kStatus, 0x203, 5, 0},
      {"figure VIA form: hole y at outer y", false, 5, 70000, 80000, 1, 0, 0xC000u, 0x133, 0, 1},
      {"figure VIA form: hole y below outer y", false, 5, 70000, 79999, 1, 0, kStatus, 0x103, 5, 0},
  };
  for (const PadCase& c : cases) {
    DrcFlashRec r{};
    r.flags = kStatus;
    r.kindWord = c.pin ? kDrcFlashPinFirst : kDrcFlashVia;
    r.aperture = c.aperture;
    r.holeX = c.holeX, r.holeY = c.holeY;
    // Returns 1 when the record has become a hole record. The kind word then gains 0x30 (0x203 to
    // 0x233 for a pin, 0x103 to 0x133 for a VIA) and the aperture drops to 0.
    EXPECT_EQ(DrcFlash_CopperAndHole(&r, c.pin, kOuterX, kOuterY, c.holeYOverY, c.drill), c.holeRecord) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
    EXPECT_EQ(r.kindWord, c.kindWord) << c.name;
    EXPECT_EQ(r.aperture, c.apertureAfter) << c.name;
    // The return value and the class bits must agree, whichever of the two a caller looks at.
    EXPECT_EQ((r.kindWord & kDrcFlashClassMask) == kDrcFlashHoleRec, c.holeRecord == 1) << c.name;
  }
}

// Starting from 0x203, class 2 adds 0x20 and class 3 adds 0x10; classes 1 and 4 leave the word as
// it is.
TEST(DrcShapes, ClassBitsOfTheApertureRow) {
  for (const auto& [cls, word] : {std::pair{1, 0x203}, std::pair{2, 0x223}, std::pair{3, 0x213}, std::pair{4, 0x203}}) {
    DrcFlashRec r{};
    r.kindWord = kDrcFlashPinFirst;
    DrcFlash_AddClass(&r, cls);
    EXPECT_EQ(r.kindWord, word) << cls;
  }
}

// Last is the size minus one, so a loop running up to and including it does nothing on an empty
// set.
TEST(DrcShapes, EmptyFillSetHasLastIndexMinusOne) {
  DrcFillSet set;
  EXPECT_EQ(set.Last(), -1);
  set.pieces.emplace_back();
  EXPECT_EQ(set.Last(), 0);
  EXPECT_EQ(set.pieces[0].Last(), -1);
}

TEST(DrcShapes, PinPadLayoutAndPartIndexes) {
  DrcShapeTables t;
  t.pinPads.Reserve(2);
  // Written before the layout call to show which field that call leaves alone.
  t.pinPads[1].rule = 9;
  // Lays out rows 0 to 4, one more than the number passed, while count stays 0: the rows exist but
  // none counts as appended.
  DrcShapes_InitPinPads(&t, 4);
  EXPECT_EQ(t.pinPads.count, 0);
  ASSERT_GE(t.pinPads.rows.size(), 5u);
  for (int32_t i = 0; i <= 4; ++i) {
    const DrcFlashRec& r = t.pinPads[i];
    EXPECT_EQ(r.flags, kDrcFlashNotShape);
    EXPECT_EQ(r.net, -1);
    EXPECT_EQ(r.pin, -1);
    EXPECT_EQ(r.logicalNet, -1);
    EXPECT_EQ(r.kindWord, 0);
    EXPECT_EQ(r.source, nullptr);
  }
  EXPECT_EQ(t.pinPads[1].rule, 9);  // left as it stood

  // Indexes start at 1 in order of first request, and a page asked for again gets its old index.
  // Index 0 and indexes past the last one give page 0.
  EXPECT_EQ(DrcShapes_PartIndex(&t, 0x1234), 1);
  EXPECT_EQ(DrcShapes_PartIndex(&t, 0x99999999u), 2);
  EXPECT_EQ(DrcShapes_PartIndex(&t, 0x1234), 1);
  EXPECT_EQ(DrcShapes_PartPage(&t, 2), 0x99999999u);
  EXPECT_EQ(DrcShapes_PartPage(&t, 0), 0u);
  EXPECT_EQ(DrcShapes_PartPage(&t, 3), 0u);
  // Conflict records keep part indexes over the layers of a run.
  DrcShapes_FreeLayer(&t);
  EXPECT_EQ(DrcShapes_PartPage(&t, 1), 0x1234u);
  EXPECT_EQ(t.pinPads.rows.size(), 0u);
  DrcShapes_Reset(&t);
  EXPECT_EQ(DrcShapes_PartPage(&t, 1), 0u);
}

TEST(DrcShapes, TablesGrowPastTheOldCapacities) {
  DrcShapeTables t;
  for (int32_t i = 0; i < 70000; ++i) {
    DrcFlashRec& r = t.viaPads.Append();
    // Each row holds a value derived from its index, so a row lost or moved while the table grows
    // shows up below.
    r.x = i;
  }
  for (int32_t i = 0; i < 100001; ++i) t.partLines.Append().x1 = -i;
  for (int32_t i = 0; i < 12001; ++i) DrcShapes_PartIndex(&t, uint32_t(1000 + i));
  EXPECT_EQ(t.viaPads.count, 70000);
  EXPECT_EQ(t.partLines.count, 100001);
  // Gathers 170,001 comparisons into one flag, so a failure is reported once rather than per row.
  bool kept = true;
  for (int32_t i = 0; i < 70000; ++i) kept = kept && t.viaPads[i].x == i;
  for (int32_t i = 0; i < 100001; ++i) kept = kept && t.partLines[i].x1 == -i;
  EXPECT_TRUE(kept);
  // Pages 1000 to 13000 were requested in order, so the last of the 12,001 has index 12001 and
  // page 13000.
  EXPECT_EQ(DrcShapes_PartPage(&t, 12001), 1000u + 12000u);
}

TEST(DrcShapes, LayerFreeKeepsTheRunValuesAndTheUnnumberedLog) {
  DrcShapeTables t;
  t.largestPad = 5, t.largestVia = 6, t.viaMarker = 1, t.viaPadTotal = 7;
  t.lineItems.Append();
  t.figureLineCount = 1;
  t.levelFills.pieces.emplace_back();
  t.unnumberedParts.push_back(DrcPartName{"U1"});
  DrcShapes_FreeLayer(&t);
  EXPECT_EQ(t.lineItems.count, 0);
  EXPECT_EQ(t.figureLineCount, 0);
  EXPECT_EQ(t.levelFills.Last(), -1);
  EXPECT_EQ(t.largestPad, 5);
  EXPECT_EQ(t.largestVia, 6);
  EXPECT_EQ(t.viaMarker, 1);
  EXPECT_EQ(t.unnumberedParts.size(), 1u);
  // The log of unnumbered parts outlives the layer free and has to be emptied by its own call.
  DrcShapes_FreeUnnumberedLog(&t);
  EXPECT_TRUE(t.unnumberedParts.empty());
}

}  // namespace
