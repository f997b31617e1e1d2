// The checks before a part is written: their order and texts, the notices
// that let the command go on, the differences between the generators, and
// the refusals of what the file or the geometry cannot take.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/dialogs/footprint/chi_gen_fixture.h"

namespace {

using namespace chigen_test;
using namespace zev;

// A QFP that passes every check: 40 pins, L = 1, P = 0.5, the 0.2 mm line.
ChiGenParam GoodQfp() { return Qfp(10, 10, 0.5, 1, 12); }

// Takes the record by value because ChiGenCheck may change it, so the caller's copy stays as it
// was. Notices are dropped here; tests that look at them or at the changed record call ChiGenCheck
// themselves.
int Refusal(ChiGenKind kind, ChiGenParam p, ChiGenAction action = ChiGenAction::Register,
            const ChiGenTables& t = Tables()) {
  return ChiGenCheck(kind, &p, t, action).refusal;
}

// Each case makes one change to a record that passes, so the expected text can only come from that
// change. Where two rules are broken at once, the case fixes which one is reported.
TEST(ChiGenChecks, RequiredValuesAndLengthsInOrder) {
  struct Case {
    const char* what;
    void (*change)(ChiGenParam&);
    int qfp;
  };
  // The span limits are strict: with L = 1, 1.99 is refused and 2 passes. The silk chamfer of 2.5
  // is shorter than the 3 mm side but longer than the 2 mm one, so the shorter side decides.
  const Case cases[] = {
      {"good", [](ChiGenParam&) {}, 0},
      {"L 0", [](ChiGenParam& p) { p.termLen = 0; }, kStrChiMissing},
      {"Y < 2L", [](ChiGenParam& p) { p.termSpanY = 1.99; }, kStrChiYTwiceL},
      {"X < 2L and Y < 2L: Y first", [](ChiGenParam& p) { p.termSpanX = p.termSpanY = 1.5; }, kStrChiYTwiceL},
      {"X < 2L", [](ChiGenParam& p) { p.termSpanX = 1.99; }, kStrChiXTwiceL},
      {"X = 2L", [](ChiGenParam& p) { p.termSpanX = 2; }, 0},
      {"P 0", [](ChiGenParam& p) { p.pitch = 0; }, kStrChiMissing},
      {"silk without size", [](ChiGenParam& p) { p.silkLevel = 2, p.silkX = 3; }, kStrChiMissing},
      {"outline without size", [](ChiGenParam& p) { p.outlineLevel = 2, p.outlineY = 3; }, kStrChiMissing},
      {"no pins on y", [](ChiGenParam& p) { p.pinCountY = 0; }, kStrChiMissing},
      {"no terminal level", [](ChiGenParam& p) { p.termLevel = 0; }, kStrChiMissing},
      {"dummy via 0", [](ChiGenParam& p) { p.dummyViaNo = 0; }, kStrChiMissing},
      {"silk chamfer longer than the side",
       [](ChiGenParam& p) { p.silkLevel = 2, p.silkX = 3, p.silkY = 2, p.silkChamfer = 2.5; }, kStrChiChamferLong},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps one change from leaking into the next.
    ChiGenParam p = GoodQfp();
    c.change(p);
    EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), c.qfp) << c.what;
  }
}

TEST(ChiGenChecks, GeneratorsDifferInTheirFirstSteps) {
  ChiGenParam sop = Qfp(4, 0, 1.27, 1.5, 0);
  sop.termSpanY = 3;  // Y = 2L is accepted
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), 0);
  sop.termSpanY = 2.99;
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), kStrChiYTwiceL);
  // Back to a valid span, so that the checks further on are reached.
  sop.termSpanY = 6;
  // The SOP compares twice the chamfer with the silk's Y size, where the QFP compares the chamfer
  // itself with the side: 2 * 2 = 4 just fits, 2 * 2.001 = 4.002 does not.
  sop.silkLevel = 2, sop.silkX = 6, sop.silkY = 4, sop.silkChamfer = 2;  // 2 SR = SY
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), 0);
  sop.silkChamfer = 2.001;
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), kStrChiSilkRadius);
  sop.silkChamfer = 1;
  sop.outlineLevel = 3;  // outline sizes are not required, its radius is tested
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), 0);
  // The outline sizes are still 0, so a radius above zero is already too large, while radius 0
  // passed above.
  sop.outlineChamfer = 0.5;
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), kStrChiOutlineRadius);

  ChiGenParam chip = Param();
  chip.termLen = 0.8, chip.termSpanX = 1.6, chip.termLine = kRowOf04;
  EXPECT_EQ(Refusal(ChiGenKind::Chip, chip), 0);  // X = 2L, no pitch or pin count needed
  chip.termSpanX = 1.59;
  EXPECT_EQ(Refusal(ChiGenKind::Chip, chip), kStrChiXTwiceL);
  // A valid span again, so the terminal line is what the next checks decide on.
  chip.termSpanX = 3.2;
  chip.termLine = 7;  // 0.8 mm: as wide as L
  EXPECT_EQ(Refusal(ChiGenKind::Chip, chip), kStrChiTermLineEqual);
  // Row 8 is 0.9 mm against L = 0.8. Equal and longer lines have separate texts.
  chip.termLine = 8;
  EXPECT_EQ(Refusal(ChiGenKind::Chip, chip), kStrChiTermLineOver);
  chip.termLine = kRowOf04;
  chip.silkLevel = 2, chip.silkX = 0, chip.silkY = 1.2;
  EXPECT_EQ(Refusal(ChiGenKind::Chip, chip), kStrChiMissing);
  // The chip's fill widths are not compared with any pitch.
  chip.silkLevel = 0, chip.padMode = 1, chip.termWidth = 5;
  EXPECT_EQ(Refusal(ChiGenKind::Chip, chip), 0);
}

TEST(ChiGenChecks, WidthsAgainstPitchAndLinesAgainstLength) {
  struct Case {
    const char* what;
    void (*change)(ChiGenParam&);
    int refusal;
  };
  // A terminal width equal to the 0.5 pitch is refused, while the resist, mask and other widths
  // may equal it and fail only above it. Row 9 is the 1.0 mm line, equal to L: terminal, mask and
  // other refuse it, resist accepts it. For the shortening, rows 7, 5 and 4 are 0.8, 0.6 and 0.5
  // mm, which stand for L - d, L - 2d and just below that.
  const Case cases[] = {
      {"terminal width = pitch", [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.5; }, kStrChiTermWidthPitch},
      {"resist width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.resistLevel = 2, p.resistWidth = 0.5; }, 0},
      {"mask width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.maskLevel = 2, p.maskWidth = 0.5; }, 0},
      {"other width = pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.otherLevel = 2, p.otherWidth = 0.5; }, 0},
      {"mask width > pitch",
       [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.maskLevel = 2, p.maskWidth = 0.51; },
       kStrChiMaskWidthPitch},
      {"terminal line = L", [](ChiGenParam& p) { p.termLevel = 1, p.termLine = 9; }, kStrChiTermLineEqual},
      {"resist line = L", [](ChiGenParam& p) { p.resistLevel = 2, p.resistLine = 9; }, 0},
      {"mask line = L", [](ChiGenParam& p) { p.maskLevel = 2, p.maskLine = 9; }, kStrChiMaskLineEqual},
      {"other line = L", [](ChiGenParam& p) { p.otherLevel = 2, p.otherLine = 9; }, kStrChiOtherLineEqual},
      {"other line > L", [](ChiGenParam& p) { p.otherLevel = 2, p.otherLine = 9, p.termLen = 0.9; },
       kStrChiOtherLineOver},
      // Mask shortening d = 0.2, L = 1: W = L - d and anything down to L - 2d
      // would leave no mask line.
      {"mask W = L - d",
       [](ChiGenParam& p) { p.maskLevel = 2, p.maskLine = 7, p.maskShortenOn = 1, p.maskShorten = 0.2; },
       kStrChiMaskLineShorten},
      {"mask L - 2d <= W < L - d",
       [](ChiGenParam& p) { p.maskLevel = 2, p.maskLine = 5, p.maskShortenOn = 1, p.maskShorten = 0.2; },
       kStrChiMaskLineShorten},
      {"mask W < L - 2d",
       [](ChiGenParam& p) { p.maskLevel = 2, p.maskLine = 4, p.maskShortenOn = 1, p.maskShorten = 0.2; }, 0},
      {"shortening off", [](ChiGenParam& p) { p.maskLevel = 2, p.maskLine = 7, p.maskShorten = 0.2; }, 0},
  };
  for (const Case& c : cases) {
    ChiGenParam p = GoodQfp();
    c.change(p);
    EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), c.refusal) << c.what;
  }
}

TEST(ChiGenChecks, RowsWithoutASizeCountAsMissing) {
  ChiGenTables empty;
  // With empty tables even the good record's row 1 lies past the end of the list.
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, GoodQfp(), ChiGenAction::Register, empty), kStrChiMissing);
  struct Case {
    const char* what;
    void (*change)(ChiGenParam&);
  };
  // The line table has rows 0 to 10, so 11 is the first beyond it, and row 10 exists but names no
  // aperture. The plane-line table ends at row 9, so fill row 10 is already outside.
  const Case cases[] = {
      {"terminal line none", [](ChiGenParam& p) { p.termLine = -1; }},
      {"terminal line beyond the list", [](ChiGenParam& p) { p.termLine = 11; }},
      {"terminal line without aperture", [](ChiGenParam& p) { p.termLine = kRowNoSize; }},
      {"resist line beyond the list", [](ChiGenParam& p) { p.resistLevel = 2, p.resistLine = 40; }},
      {"fill line beyond the list", [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0.3, p.termFill = 10; }},
      {"fill width 0", [](ChiGenParam& p) { p.padMode = 1, p.termWidth = 0; }},
      {"silk line none", [](ChiGenParam& p) { p.silkLevel = 2, p.silkX = p.silkY = 3, p.silkLine = -1; }},
  };
  for (const Case& c : cases) {
    ChiGenParam p = GoodQfp();
    c.change(p);
    EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), kStrChiMissing) << c.what;
  }
  // The resist line's own size is never needed: a row without aperture passes.
  ChiGenParam p = GoodQfp();
  // The row must still exist: resist row 40 was refused above, while this one is in the table and
  // only lacks a size.
  p.resistLevel = 2, p.resistLine = kRowNoSize;
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), 0);
  // The QFP's expand writes an outline without a line; its register does not.
  p.outlineLevel = 3, p.outlineX = p.outlineY = 14, p.outlineLine = -1;
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, p, ChiGenAction::Expand), 0);
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, p, ChiGenAction::Register), kStrChiMissing);
  // The exemption belongs to the QFP; the same record is refused for the chip even on Expand.
  EXPECT_EQ(Refusal(ChiGenKind::Chip, p, ChiGenAction::Expand), kStrChiMissing);
}

TEST(ChiGenChecks, PrefixIsTrimmedRefusedOrTooLong) {
  ChiGenParam p = GoodQfp();
  p.prefixOn = 1;
  std::strcpy(p.prefix, " AB");
  // Called directly, because Refusal() works on a copy and would hide the emptied prefix.
  ChiGenCheckResult r = ChiGenCheck(ChiGenKind::Qfp, &p, Tables(), ChiGenAction::Register);
  EXPECT_EQ(r.refusal, kStrChiPrefixMissing);
  EXPECT_EQ(p.prefix[0], '\0');  // emptied in the record
  // 40 pins: "ABCDEFGHI40" fills the 11 characters, one more letter is too long.
  std::strcpy(p.prefix, "ABCDEFGHI");
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), 0);
  std::strcpy(p.prefix, "ABCDEFGHIJ");
  // The highest pin number sets the length: ten letters and the two digits of 40 make 12
  // characters, one over the limit.
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), kStrChiPinNameLong);
  EXPECT_EQ(Refusal(ChiGenKind::Chip,
                    [&] {
                      // Changes a copy, since p goes on as the QFP's record below.
                      ChiGenParam c = p;  // two pins: "ABCDEFGHIJ2" fits
                      c.termLen = 0.8, c.termSpanX = 3.2;
                      return c;
                    }()),
            0);
  p.prefixOn = 0;  // switched off, the prefix is not used
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, p), 0);
  char name[kChiPinNameBytes];
  p.prefixOn = 1;
  std::strcpy(p.prefix, "ABC");
  ASSERT_TRUE(ChiGenPinName(p, 12, name));
  EXPECT_STREQ(name, "ABC12");
}

TEST(ChiGenChecks, FillNoticesGoOnExceptTheSopExpandsOther) {
  ChiGenParam p = GoodQfp();
  p.padMode = 1, p.termWidth = 0.3, p.termFill = 3;  // 0.4 mm fill line on a 0.3 mm pad
  // Row 2 is a 0.3 mm fill line on a 0.2 mm width, so the other element earns a notice as well.
  p.otherLevel = 4, p.otherWidth = 0.2, p.otherFill = 2;
  ChiGenCheckResult r = ChiGenCheck(ChiGenKind::Qfp, &p, Tables(), ChiGenAction::Expand);
  EXPECT_EQ(r.refusal, 0);
  // Notices come in the order terminal, then other, and leave the refusal at 0, so the command can
  // go on. The 0.4 mm line is shorter than L = 1, hence no length notice yet.
  EXPECT_EQ(r.notices, (std::vector<int>{kStrChiTermFillOverWidth, kStrChiOtherFillOverWidth}));
  // A fill line longer than L too (1.0 mm against L = 0.9).
  p.termFill = 9;
  // 0.45 stays below the 0.5 pitch; a width that reached the pitch would be refused instead of
  // noticed.
  p.termWidth = 0.45, p.termLen = 0.9;
  r = ChiGenCheck(ChiGenKind::Qfp, &p, Tables(), ChiGenAction::Register);
  EXPECT_EQ(r.notices, (std::vector<int>{kStrChiTermFillOverWidth, kStrChiTermFillOverLen, kStrChiOtherFillOverWidth}));

  ChiGenParam sop = Qfp(4, 0, 1.27, 1.5, 6);
  // The terminal's 0.4 mm fill line fits its 0.6 mm width, so only the other element is in
  // question.
  sop.padMode = 1, sop.termWidth = 0.6, sop.termFill = 3;
  sop.otherLevel = 4, sop.otherWidth = 0.2, sop.otherFill = 2;
  r = ChiGenCheck(ChiGenKind::Sop, &sop, Tables(), ChiGenAction::Register);
  EXPECT_EQ(r.refusal, 0);
  EXPECT_EQ(r.notices, (std::vector<int>{kStrChiOtherFillOverWidth}));
  r = ChiGenCheck(ChiGenKind::Sop, &sop, Tables(), ChiGenAction::Expand);
  // What was a notice on Register stops the SOP's Expand, and the text is then given as the
  // refusal alone, not in both places.
  EXPECT_EQ(r.refusal, kStrChiOtherFillOverWidth);
  EXPECT_TRUE(r.notices.empty());
}

TEST(ChiGenChecks, BgaNeedsOnlyItsValues) {
  ChiGenParam p = Param();
  p.bga.pitchX = p.bga.pitchY = 1, p.bga.columnCount = 3, p.bga.rowCount = 2, p.bga.viaRow = 1;
  p.termLevel = 0, p.dummyViaNo = 0;  // VIA mode asks for neither
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), 0);
  // Fill mode needs the terminal level, the dummy via and a pad width, and all three are 0 at this
  // point.
  p.padMode = 1;
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), kStrChiMissing);
  p.termLevel = 1, p.dummyViaNo = 5, p.termWidth = 0.5;
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), 0);
  p.maskLevel = 3;  // its diameter is 0
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), kStrChiMissing);
  p.maskWidth = 0.6;
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), 0);
  p.bga.rowCount = 0;
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), kStrChiMissing);
  // 200 * 200 = 40000 pins, above the limit of 32767, although each count is valid by itself.
  p.bga.rowCount = 200, p.bga.columnCount = 200;
  EXPECT_EQ(Refusal(ChiGenKind::Bga, p), kStrChiTooManyPins);
}

TEST(ChiGenChecks, PinCountsBeyondTheFileAreRefusedBeforeAnythingIsBuilt) {
  // Counts a loaded parameter file may hold, far beyond the dialog's 100.
  ChiGenParam qfp = GoodQfp();
  // Twice the sum of these counts is 2^32, which would wrap to 0 in 32 bits and look like a part
  // without pins; the check must therefore count in a wider type or bound the counts first.
  qfp.pinCountX = 0x40000000, qfp.pinCountY = 0x40000000;
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, qfp), kStrChiTooManyPins);
  // Pins stand on all four sides: 2 * (8000 + 200) = 16400.
  qfp.pinCountX = 8000, qfp.pinCountY = 200;  // 16400 pins, 16400 lines: fits
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, qfp), 0);
  // A second element doubles the lines to 32800, above 32767, though the pin count is unchanged.
  qfp.resistLevel = 2;  // twice the lines do not
  EXPECT_EQ(Refusal(ChiGenKind::Qfp, qfp), kStrChiTooManyPins);
  // The SOP has two rows of pinCountX pins: 2 * 16384 = 32768, one more than a signed 16-bit pin
  // number can hold.
  ChiGenParam sop = Qfp(16384, 0, 1.27, 1.5, 6);
  EXPECT_EQ(Refusal(ChiGenKind::Sop, sop), kStrChiTooManyPins);
}

}  // namespace
