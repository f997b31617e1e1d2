// Gerber code templates, coordinates and records: what one command writes
// for a design point under each setting, the records, the panel walk and the
// code conversion.
#include "editor/plot/gb_codes.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <functional>

#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::GbFixture;
using gb_test::ReadFile;

// Writes Gerber commands to a real file and compares the bytes. A test changes the settings in s,
// calls Begin, which opens a new file, parses the templates and resets the run's coordinate state,
// then writes with Flash or the aperture selection and reads the file back. A setting that shapes
// the templates has no effect until the next Begin. Last position, record fill and repeat origin
// are kept in the shared run state, so each command depends on those before it. Later tests cover
// number formatting, scaling, the panel walk, EBCDIC and parity.
struct GbCodes : GbFixture {
  OutHandle h = kOutNoFile;
  GbCodeTbl codes{};
  GbOutSet s{};

  void SetUp() override {
    GbFixture::SetUp();
    SummaryAt("B1.gbs");
    GbSetDefaults(&s, 1);
    // Length 0 turns off the division into records, so a file holds just the commands; tests of
    // records set their own length.
    s.recordLen = 0;
  }
  void TearDown() override {
    OutCloseFile(run, nullptr, h, 0);
    GbFixture::TearDown();
  }
  // A fresh file and coordinate state for the set as it stands.
  void Begin(const std::string& name = "c.G01") {
    OutCloseFile(run, nullptr, h, 0);
    const std::string path = Folder() + name;
    h = OutCreateFile(nullptr, path.c_str(), OutAccess::kWrite, OutDisposition::kCreateAlways);
    ASSERT_NE(h, kOutNoFile);
    OutRunState& r = run;
    // Omission and incremental mode compare with the last point, so one left from an earlier file
    // would change the first command of this one.
    r.gbLastX = r.gbLastY = 0;
    r.gbWritten = 0;
    r.gbRecordFill = 0;
    // Built before the templates are parsed, because parsing looks for the EOB text ahead of the D
    // code.
    GbBuildEob(&s, codes.eob);
    GbTemplatesParse(&s, &codes);
    GbRepeat_Init(run, &s);
  }
  int Flash(int32_t x, int32_t y) { return GbOutCoord(run, h, nullptr, &s, codes.flash, codes.eob, x, y); }
  std::string Written(const std::string& name = "c.G01") { return ReadFile(Native(name)); }
};

TEST_F(GbCodes, APointIsWrittenUnderEachSetting) {
  const struct {
    const char* what;
    std::function<void(GbOutSet&)> set;
    // Design units, 100000 to the millimetre. At the default 3.4 digits 1234567 is rounded to
    // 123457 and padded to 0123457, and -100004 becomes -0010000. Offsets are subtracted: Y 0 with
    // offset -100000 gives 0010000. With five decimals the value is still rounded to tens, hence
    // 1234570.
    int32_t x, y;
    const char* text;
  } cases[] = {
      {"defaults", [](GbOutSet&) {}, 1234567, -100004, "G01X0123457Y-0010000D03*"},
      {"leading", [](GbOutSet& s) { s.zeroSuppress = 1; }, 1234567, -100004, "G01X123457Y-10000D03*"},
      {"trailing", [](GbOutSet& s) { s.zeroSuppress = 2; }, 1234567, -100004, "G01X0123457Y-001D03*"},
      {"zero leading", [](GbOutSet& s) { s.zeroSuppress = 1; }, 0, 4, "G01X0Y0D03*"},
      {"zero trailing", [](GbOutSet& s) { s.zeroSuppress = 2; }, 0, 2000000, "G01X0Y02D03*"},
      {"RS-274X keeps scale out", [](GbOutSet& s) { s.fileFormat = 1, s.scale = 200000; }, 1000000, 0,
       "G01X0100000Y0000000D03*"},
      {"RS-274D scale 2", [](GbOutSet& s) { s.scale = 200000; }, 1000000, 0, "G01X0200000Y0000000D03*"},
      {"inch 2.4", [](GbOutSet& s) { s.unit = 1, s.intDigits = 2; }, 2540000, 0, "G01X010000Y000000D03*"},
      {"mirror X axis", [](GbOutSet& s) { s.mirror = 1; }, 100000, 200000, "G01X0010000Y-0020000D03*"},
      {"mirror both", [](GbOutSet& s) { s.mirror = 3; }, 100000, 200000, "G01X-0010000Y-0020000D03*"},
      {"rotate 90", [](GbOutSet& s) { s.rotation = 1; }, 100000, 200000, "G01X-0020000Y0010000D03*"},
      {"rotate 270", [](GbOutSet& s) { s.rotation = 3; }, 100000, 200000, "G01X0020000Y-0010000D03*"},
      {"offset", [](GbOutSet& s) { s.offsetX = 100000, s.offsetY = -100000; }, 100000, 0,
       "G01X0000000Y0010000D03*"},
      {"5 decimals", [](GbOutSet& s) { s.decDigits = 5, s.intDigits = 2; }, 1234567, 0,
       "G01X1234570Y0000000D03*"},
      {"EOB before D", [](GbOutSet& s) { std::strcpy(s.flashCode, "G01XY*D03"); }, 0, 0,
       "G01X0000000Y0000000*D03*"},
  };
  for (const auto& c : cases) {
    // Defaults are restored for each case, so that one case's change does not reach the next.
    GbSetDefaults(&s, 1);
    s.recordLen = 0;
    c.set(s);
    Begin();
    ASSERT_EQ(Flash(c.x, c.y), 1) << c.what;
    EXPECT_EQ(Written(), c.text) << c.what;
  }
}

TEST_F(GbCodes, ACoordinateTooLongForItsDigitsIsReportedAndNotWritten) {
  Begin();
  // 1000 mm needs four integer digits where three are allowed. The call returns 0 and nothing of
  // the command reaches the file.
  EXPECT_EQ(Flash(100000000, 0), 0);  // 1000 mm at 3.4
  EXPECT_EQ(Written(), "");
  EXPECT_EQ(Utf8(Summary()), "指定された整数部桁数で出力できません\r\n");
}

TEST_F(GbCodes, EveryDigitCountOfACoordinateIsWrittenWhole) {
  // Six and five digits leave room for the ten of INT32_MAX, and five decimals leave the value
  // unscaled, so with leading zeros suppressed the text must equal the plain number.
  s.intDigits = 6;
  s.decDigits = 5;
  s.zeroSuppress = 1;
  // One value or more for each length from one to ten digits, some with zeros inside or at the
  // end, which must not be lost.
  for (const int32_t v : {0, 7, 42, 908, 1000, 90817, 100000, 2345678, 10000009, 987654321, 1000000000, INT32_MAX})
    for (const int32_t value : {v, -v}) {
      std::string text;
      ASSERT_EQ(GbFormatNumber(run, &s, value, &text), 1) << value;
      EXPECT_EQ(text, std::to_string(value));
    }
}

// A scale of 100000 means 1:1; the second setting asks for 2.5 but is RS-274X, where the
// coordinates are left unscaled. INT32_MIN is raised by one because its negation does not fit in
// 32 bits.
TEST_F(GbCodes, FullScaleKeepsEveryCoordinateButClampsTheLowest) {
  const struct {
    int32_t scale;
    int16_t fileFormat;
  } settings[] = {{100000, 0}, {250000, 1}};
  const struct {
    int32_t in, out;
  } values[] = {{0, 0}, {1, 1}, {-1, -1}, {123456789, 123456789}, {INT32_MAX, INT32_MAX},
                {-INT32_MAX, -INT32_MAX}, {INT32_MIN, -INT32_MAX}};
  for (const auto& set : settings)
    for (const auto& v : values) {
      // The value is tried once as X and once as Y, with 5 as the other coordinate, so a mix-up of
      // the two would show.
      int32_t x = v.in, y = 5, x2 = 5, y2 = v.in;
      GbScale(set.scale, set.fileFormat, &x, &y);
      GbScale(set.scale, set.fileFormat, &x2, &y2);
      EXPECT_EQ(x, v.out) << v.in;
      EXPECT_EQ(y, 5);
      EXPECT_EQ(y2, v.out) << v.in;
    }
}

TEST_F(GbCodes, XyOmissionLeavesOutTheUnchangedCoordinate) {
  s.xyOmit = 1;
  Begin();
  ASSERT_EQ(Flash(100000, 100000), 1);
  ASSERT_EQ(Flash(100000, 200000), 1);
  // Same point again: with both coordinates unchanged both are written, so the command never lacks
  // a position.
  ASSERT_EQ(Flash(100000, 200000), 1);
  EXPECT_EQ(Written(), "G01X0010000Y0010000D03*G01Y0020000D03*G01X0010000Y0020000D03*");
  s.coordMode = 1;  // incremental: a zero step is left out
  Begin();
  ASSERT_EQ(Flash(100000, 100000), 1);
  ASSERT_EQ(Flash(100000, 200000), 1);
  EXPECT_EQ(Written(), "G01X0010000Y0010000D03*G01Y0010000D03*");
  // The last position stays absolute in incremental mode: two steps of 10000 output units make
  // 20000.
  EXPECT_EQ(run.gbLastY, 20000);
}

TEST_F(GbCodes, AnEmptyFlashTemplateMovesOnlyTheLastPosition) {
  s.flashCode[0] = '\0';
  Begin();
  ASSERT_EQ(Flash(100000, 200000), 1);
  EXPECT_EQ(Written(), "");
  // Kept in output units, so 100000 becomes 10000 at four decimals.
  EXPECT_EQ(run.gbLastX, 10000);
  EXPECT_EQ(run.gbLastY, 20000);
}

TEST_F(GbCodes, ACommandLongerThanTheRecordEndsTheEmptyRecordFirst) {
  s.recordLen = 20;
  Begin();
  ASSERT_EQ(Flash(1234567, -100004), 1);
  // The command has 24 characters against a record of 20. The still empty record is filled with
  // blanks and closed first, then the command is written whole, so the fill count passes the
  // record length.
  EXPECT_EQ(Written(), std::string(20, ' ') + "\r\nG01X0123457Y-0010000D03*");
  EXPECT_EQ(run.gbRecordFill, 24);
}

// The number after D is the digit count: 3 writes 7 as 007, and -1 writes it without padding. A
// negative code, the mark of an automatic one, is written without its sign, and an X is plain text
// here.
TEST_F(GbCodes, ApertureSelectionFollowsTheTemplateDigits) {
  const struct {
    const char* code;
    int16_t dcode;
    const char* text;
  } cases[] = {
      {"G54D-1", 12, "G54D12*"}, {"G54D-1", -15, "G54D15*"}, {"G54D3", 7, "G54D007*"},
      {"D2X", 7, "D07X*"},      {"", 7, "*"},
  };
  for (const auto& c : cases) {
    std::strcpy(s.apertureCode, c.code);
    Begin();
    // Set after Begin, just before the command that writes it.
    run.gbCurDcode = c.dcode;
    ASSERT_EQ(GbSelectDcode(run, h, nullptr, &s, codes.aperture, codes.eob), 1);
    EXPECT_EQ(Written(), c.text) << c.code;
  }
}

TEST_F(GbCodes, TemplatesParseIntoTextsAndCoordinates) {
  GbCodeTemplate t{};
  GbTemplateParse("G01XYD03", "*", &t);
  // 1 and 2 stand for the first and second text part, 10 for X, 11 for Y, and 0 ends the list.
  EXPECT_EQ(std::vector<int16_t>(t.items, t.items + 6), (std::vector<int16_t>{1, 10, 11, 2, 0, 0}));
  EXPECT_STREQ(t.parts[0], "G01");
  EXPECT_STREQ(t.parts[1], "D03");
  EXPECT_EQ(t.eobBeforeD, 0);
  GbTemplateParse("G01XY*D02*", "*", &t);
  EXPECT_EQ(t.eobBeforeD, 1);
  EXPECT_STREQ(t.parts[1], "*D02*");
  // Six items in use: no EOB.
  GbTemplateParse("AXBYCX", "*", &t);
  // Three texts and three coordinates fill the six places, so no zero is left to end the list and
  // the EOB is not added.
  EXPECT_EQ(GbBuildCodeText(t, "*", "1", "2"), "AX1BY2CX1");
  // A fourth text part is left out.
  GbTemplateParse("AXBYCXD", "*", &t);
  EXPECT_EQ(GbBuildCodeText(t, "*", "1", "2"), "AX1BY2CX1");
}

TEST_F(GbCodes, RepeatPanelsAreWalkedRowByRowAlternating) {
  // The count is of extra panels: 1 each way gives two columns and two rows.
  s.repeatCountX = 1;
  s.repeatCountY = 1;
  s.repeatPitchX = 1000;
  s.repeatPitchY = 2000;
  GbRepeat_Init(run, &s);
  // The first panel comes from GbRepeat_Init and is noted before the first step. Origins are
  // negative multiples of the pitch, so negating and dividing gives column and row. The second row
  // is walked backwards, from column 1 to 0.
  std::vector<std::pair<int, int>> panels{{-run.gbRepeatOriginX / 1000, -run.gbRepeatOriginY / 2000}};
  while (GbRepeat_Next(run, &s) == 0) panels.push_back({-run.gbRepeatOriginX / 1000, -run.gbRepeatOriginY / 2000});
  EXPECT_EQ(panels, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

// The commands of the table's characters, as the ASCII output writes them.
std::string AsciiCommands(GbCodes& t) {
  t.s.charCode = 1;
  t.s.parity = 0;
  t.s.recordLen = 0;
  t.s.eobStar = t.s.eobDollar = t.s.eobCR = t.s.eobLF = 1;
  // Punctuation is added to the template so that the conversion tests meet more than letters and
  // digits.
  std::strcpy(t.s.flashCode, "G01XYD03,(+./)");
  t.Begin("a.G01");
  t.Flash(1234567, -100004);
  t.Flash(-98765, 5);
  t.run.gbCurDcode = 99;
  GbSelectDcode(t.run, t.h, nullptr, &t.s, t.codes.aperture, t.codes.eob);
  return t.Written("a.G01");
}

TEST_F(GbCodes, EbcdicIsCodePage037) {
  const std::string ascii = AsciiCommands(*this);
  // Only the character code changes; the other settings stay as AsciiCommands left them, so both
  // files hold the same commands.
  s.charCode = 0;
  Begin("e.G01");
  Flash(1234567, -100004);
  Flash(-98765, 5);
  GbSelectDcode(run, h, nullptr, &s, codes.aperture, codes.eob);
  const std::string ebcdic = Written("e.G01");
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  // Python's cp037 codec converts the ASCII file and serves as an independent reference.
  const std::string cmd = "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); "
                          "open(sys.argv[2],'wb').write(d.decode('ascii').encode('cp037'))\" '" +
                          Native("a.G01") + "' '" + Native("py.G01") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ebcdic, ReadFile(Native("py.G01")));
  EXPECT_EQ(ebcdic.size(), ascii.size());
}

TEST_F(GbCodes, ParityGivesEveryByteTheSetsParity) {
  const std::string ascii = AsciiCommands(*this);
  for (int parity : {1, 2}) {
    s.parity = static_cast<int16_t>(parity);
    // Short records, so that padding and record ends occur between the commands.
    s.recordLen = 40;
    Begin("p.G01");
    Flash(1234567, -100004);
    Flash(-98765, 5);
    GbSelectDcode(run, h, nullptr, &s, codes.aperture, codes.eob);
    // Closes the last, partly filled record, so its padding is checked too.
    GbEndRecord(run, h, nullptr, &s);
    const std::string out = Written("p.G01");
    // Records: the commands with their parity, the pad, the records' CR LF.
    std::string stripped;
    for (size_t i = 0; i < out.size(); ++i) {
      const auto c = static_cast<unsigned char>(out[i]);
      // Only the records' own CR LF lacks parity. The pair inside the EOB cannot be mistaken for
      // it: even parity turns CR into 0x8D, odd parity turns LF into 0x8A.
      if (c == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
        ++i;
        continue;
      }
      // Setting 1 is even parity and 2 is odd, counted over all eight bits.
      EXPECT_EQ(std::popcount(static_cast<unsigned>(c)) % 2, parity == 1 ? 0 : 1) << "byte " << i;
      // With the parity bit removed, blanks are dropped as padding; the ASCII text loses its
      // blanks below for the same comparison.
      if ((c & 0x7F) != ' ') stripped += static_cast<char>(c & 0x7F);
    }
    std::string asciiNoBlanks;
    for (char c : ascii)
      if (c != ' ') asciiNoBlanks += c;
    EXPECT_EQ(stripped, asciiNoBlanks) << "parity " << parity;
  }
}

}  // namespace
