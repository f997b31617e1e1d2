// The BGA/PGA generator: the worked example byte for byte, row names and
// skipped letters, VIA mode, chamfers and the limits of the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/dialogs/footprint/chi_gen_fixture.h"

namespace {

using namespace chigen_test;

// Starts from the fixture's Param(), so padMode is 0, silk and outline are off and the dummy via
// is 5. One pitch serves both axes.
ChiGenParam Bga(int32_t columns, int32_t rows, double pitch) {
  ChiGenParam p = Param();
  p.bga.columnCount = columns, p.bga.rowCount = rows, p.bga.pitchX = p.bga.pitchY = pitch;
  p.bga.viaRow = 1;
  return p;
}

template <class T>
void Append(std::vector<unsigned char>* out, const T& rec) {
  // Copies the record's raw memory, so fields a test never sets are compared too; the expected
  // records therefore start out value-initialised.
  const auto* b = reinterpret_cast<const unsigned char*>(&rec);
  out->insert(out->end(), b, b + sizeof rec);
}

ChiLinRec Rec(uint16_t flags, std::vector<int32_t> v, int16_t level, uint16_t lineNo, int16_t last) {
  ChiLinRec r{};
  r.flags = flags;
  // The seven values are x1, y1, x2, y2, a, b and length. The vector is indexed without a check,
  // so a shorter list would be read past its end.
  r.x1 = v[0], r.y1 = v[1], r.x2 = v[2], r.y2 = v[3], r.a = v[4], r.b = v[5], r.length = v[6];
  r.level = level, r.lineNo = lineNo, r.minus1 = -1, r.pinNo = last;
  return r;
}

TEST(ChiGenBga, WorkedExampleByteForByte) {
  ChiGenParam p = Bga(3, 2, 1.0);
  p.padMode = 1, p.termWidth = 0.5, p.termFill = 1;
  p.silkLevel = 2, p.silkLine = 0, p.silkX = p.silkY = 4.0, p.silkChamfer = 0.5;
  const ChiGenPart part = Build(ChiGenKind::Bga, p);

  std::vector<unsigned char> want;
  ChiHeader h{};
  h.version = 200, h.viaCount = 6, h.lineCount = 5, h.textCount = 0, h.planeCount = 6;
  const int32_t body[4] = {-200000, -200000, 200000, 200000};
  std::memcpy(h.body, body, sizeof body);
  h.height = -1;
  Append(&want, h);
  struct Pin {
    const char* name;
    int32_t x, y;
  };
  // Rows run downwards and columns to the right, centred on the origin: at 100000 units per mm,
  // three columns give x = -100000, 0, 100000 and two rows give y = 50000, -50000.
  const Pin pins[6] = {{"A1", -100000, 50000},  {"A2", 0, 50000},  {"A3", 100000, 50000},
                       {"B1", -100000, -50000}, {"B2", 0, -50000}, {"B3", 100000, -50000}};
  for (int i = 0; i < 6; ++i) {
    ChiViaRec v{};
    v.flags = 1, v.x = pins[i].x, v.y = pins[i].y, v.viaNo = 5, v.defViaNo = -1, v.pinNo = int16_t(i + 1);
    std::strcpy(v.pinName, pins[i].name);
    Append(&want, v);
  }
  // The 0.5 mm chamfer cuts the top left corner, so the top side starts at -200000 + 50000 =
  // -150000 and the left side ends at y = 150000.
  Append(&want, Rec(8, {-150000, 200000, 200000, 200000, 350000, 0, 350000}, 2, 1, -1));
  Append(&want, Rec(8, {200000, -200000, 200000, 200000, 0, 400000, 400000}, 2, 1, -1));
  Append(&want, Rec(8, {-200000, -200000, 200000, -200000, 400000, 0, 400000}, 2, 1, -1));
  Append(&want, Rec(8, {-200000, -200000, -200000, 150000, 0, 350000, 350000}, 2, 1, -1));
  // The diagonal of 50000 by 50000 is about 70710.68 long; the fraction is cut off, not rounded.
  Append(&want, Rec(8, {-200000, 150000, -150000, 200000, 50000, 50000, 70710}, 2, 1, -1));
  for (int i = 0; i < 6; ++i) {
    ChiPlnHead head{};
    // The stored line number is the table row plus one: termFill 1 gives 2 here, as silkLine 0
    // gives 1 above.
    head.flags = 1, head.level = 1, head.planeLineNo = 2, head.net = -1, head.pinNo = int16_t(i + 1);
    Append(&want, head);
    const int32_t x = pins[i].x, y = pins[i].y;
    // A round pad is one record whose start and end coincide at x + 25000; a and b hold the
    // centre, and length holds the radius, half of the 0.5 mm width.
    Append(&want, Rec(0x2280, {x + 25000, y, x + 25000, y, x, y, 25000}, 1, 2, 0));
  }
  EXPECT_EQ(ChiGenBytes(part), want);
}

TEST(ChiGenBga, OnePinStandsAtTheOrigin) {
  const ChiGenPart part = Build(ChiGenKind::Bga, Bga(1, 1, 1.27));
  ASSERT_EQ(part.vias.size(), 1u);
  EXPECT_EQ(At(part.vias[0]), (XY{0, 0}));
  EXPECT_STREQ(part.vias[0].pinName, "A1");
  EXPECT_EQ(Body(part.header), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(ChiGenBga, RowNamesSkipLettersAndGoOnWithTwo) {
  const std::string all = ChiGenBgaLetters("");
  EXPECT_EQ(all.size(), 26u);
  EXPECT_EQ(ChiGenBgaRowName(all, 25), "Z");
  EXPECT_EQ(ChiGenBgaRowName(all, 26), "AA");
  const std::string some = ChiGenBgaLetters("IOQSXZ");
  ASSERT_EQ(some.size(), 20u);
  EXPECT_EQ(ChiGenBgaRowName(some, 8), "J");
  EXPECT_EQ(ChiGenBgaRowName(some, 19), "Y");
  // Twenty letters give 20 single names and 20 * 20 double ones, so index 419 is the last with a
  // name. Index 40 is 20 places into the doubles, one full run of second letters, hence "BA".
  EXPECT_EQ(ChiGenBgaRowName(some, 20), "AA");
  EXPECT_EQ(ChiGenBgaRowName(some, 39), "AY");
  EXPECT_EQ(ChiGenBgaRowName(some, 40), "BA");
  EXPECT_EQ(ChiGenBgaRowName(some, 20 * 21 - 1), "YY");
  EXPECT_EQ(ChiGenBgaRowName(some, 20 * 21), "");  // beyond two letters

  // 27 rows: the last pin of the last row.
  const ChiGenPart part = Build(ChiGenKind::Bga, Bga(12, 27, 1.0));
  EXPECT_STREQ(part.vias.back().pinName, "AA12");
}

TEST(ChiGenBga, SkippedLettersAreParsedSortedAndLimitedToSeven) {
  struct Case {
    const char* typed;
    bool ok;
    const char* shown;
    const char* stored;
  };
  // The shown text drops the second "i" while the stored letters keep it. A digit after the
  // seventh letter does no harm, but the one in "Q1" refuses the whole text.
  for (const Case c : {Case{"q,i,o,i", true, "I,O,Q", "IIOQ"}, Case{"abcdefgh", true, "A,B,C,D,E,F,G", "ABCDEFG"},
                       Case{"abcdefg1", true, "A,B,C,D,E,F,G", "ABCDEFG"}, Case{",,", true, ",,", ""},
                       Case{"q, i ,o", false, "", ""}, Case{"Q1", false, "", ""}}) {
    std::string shown = "old";
    char stored[kChiGenSkippedBytes] = {'X'};
    EXPECT_EQ(ChiGenParseSkipped(c.typed, &shown, stored), c.ok) << c.typed;
    if (!c.ok) {
      EXPECT_EQ(shown, "old") << c.typed;  // nothing changes
      EXPECT_EQ(stored[0], 'X') << c.typed;
      continue;
    }
    EXPECT_EQ(shown, c.shown) << c.typed;
    // strnlen keeps the read inside the array even if the letters should fill it without a
    // terminator.
    EXPECT_EQ(std::string(stored, strnlen(stored, sizeof stored)), c.stored) << c.typed;
  }
}

TEST(ChiGenBga, ViaModeWritesTheChosenViaAndNoPlanes) {
  ChiGenParam p = Bga(4, 4, 0.8);
  p.padMode = 0, p.bga.viaRow = 1;  // the list's first entry, also for an empty via table
  p.resistLevel = 3, p.termWidth = 0.4, p.resistWidth = 0.5;
  const ChiGenPart part = Build(ChiGenKind::Bga, p);
  EXPECT_TRUE(part.planes.empty());
  EXPECT_EQ(part.header.planeCount, 0);
  for (const ChiViaRec& v : part.vias) EXPECT_EQ(v.viaNo, 1);
  // Fill mode: N dummy vias and N planes per element.
  p.padMode = 1;
  const ChiGenPart fill = Build(ChiGenKind::Bga, p);
  // Sixteen pins times two elements, terminal and resist.
  EXPECT_EQ(fill.planes.size(), 32u);
  for (const ChiViaRec& v : fill.vias) EXPECT_EQ(v.viaNo, 5);
  // Planes are grouped by element, not by pin: after the terminal's 16 the resist's begin again at
  // pin 1.
  EXPECT_EQ(fill.planes[16].head.pinNo, 1);
  ExpectCountsMatch(fill);
}

TEST(ChiGenBga, ChamferGivesFiveRecordsAndMayNotExceedItsSide) {
  struct Case {
    double chamfer;
    int refusal;
    size_t records;
  };
  // 0.000004 mm is less than half a unit and vanishes, leaving four plain sides. 3.0 equals the
  // shorter side and still passes; 3.00001 is one unit longer.
  for (const Case c : {Case{0, 0, 4}, Case{0.000004, 0, 4}, Case{0.01, 0, 5}, Case{3.0, 0, 5},
                       Case{3.00001, zev::kStrChiChamferLong, 0}}) {
    ChiGenParam p = Bga(2, 2, 1.0);
    p.outlineLevel = 4, p.outlineX = 5, p.outlineY = 3, p.outlineChamfer = c.chamfer;
    ChiGenPart part;
    EXPECT_EQ(ChiGenBuild(ChiGenKind::Bga, p, Tables(), &part), c.refusal) << c.chamfer;
    EXPECT_EQ(part.outlineLines.size(), c.records) << c.chamfer;
    if (!c.refusal) ExpectCountsMatch(part);
  }
}

TEST(ChiGenBga, GridsTheFileCannotHoldAreRefused) {
  struct Case {
    int32_t columns, rows;
    int32_t mode, resist;
    const char* skipped;
    int refusal;
  };
  // The limit is 32767: 181 * 181 = 32761 fits and 182 * 181 = 32942 does not. With resist, 128 *
  // 128 pins need 32768 planes, one too many. Nineteen usable letters name 19 + 19 * 19 = 380
  // rows.
  for (const Case c : {Case{181, 181, 0, 0, "", 0}, Case{182, 181, 0, 0, "", zev::kStrChiTooManyPins},
                       Case{128, 128, 1, 0, "", 0}, Case{128, 128, 1, 3, "", zev::kStrChiTooManyPins},
                       Case{1, 380, 0, 0, "ABCDEFG", 0}, Case{1, 381, 0, 0, "ABCDEFG", zev::kStrChiTooManyRows}}) {
    ChiGenParam p = Bga(c.columns, c.rows, 0.5);
    p.padMode = c.mode, p.termWidth = 0.3, p.resistLevel = c.resist, p.resistWidth = 0.4;
    // The terminator is not copied; the rest of the field is already zero from Param().
    std::memcpy(p.bga.skippedLetters, c.skipped, std::strlen(c.skipped));
    ChiGenPart part;
    EXPECT_EQ(ChiGenBuild(ChiGenKind::Bga, p, Tables(), &part), c.refusal) << c.columns << "x" << c.rows;
    EXPECT_EQ(part.vias.empty(), c.refusal != 0);
  }
}

}  // namespace
