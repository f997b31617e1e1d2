// The facts the part-file choosers show: read from part file images, with the
// broken files that must be refused and the numbers the tables do not hold.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "editor/info/chi_facts.h"
#include "platform/paths.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/support/test_env.h"

namespace {

// Builds part-file images in memory and checks what ChiFacts_Read takes from them and how
// ChiFacts_Fields turns that into the six texts of the chooser panel. Most cases pass the bytes
// straight in; one writes a real file, because date and size come from the file and not from its
// contents. Lengths are integers with 100000 to the millimetre, so a height of 250000 shows as
// 2.500. Via and line numbers mean nothing by themselves: the widths come from the lookup handed
// to the reader, where 0 stands for unknown.
chi_test::Pad PadAt(const char* name, int32_t x, int32_t y, uint16_t viaNo = 1) {
  chi_test::Pad p;
  p.name = name, p.x = x, p.y = y, p.viaNo = viaNo;
  return p;
}

// Via 1 has a 1.2 mm pad, via 2 a 2 mm pad; line 3 is 0.5 mm; others unknown.
const ChiWidthLookup kWidths{[](int32_t v) { return v == 1 ? 120000 : v == 2 ? 200000 : 0; },
                             [](int32_t l) { return l == 3 ? 50000 : 0; }};

// The pad width is the widest found, 200000 from via 2 on the pin X, not that of pins 1 and 2. The
// distance is the straight line between those two: 300000 across and 400000 up give 500000, shown
// as 5.000.
TEST(ChiFacts, FieldsOfAPartWithPinsOneAndTwo) {
  chi_test::ChiImage img;
  img.height = 250000;
  img.pads = {PadAt("1", 0, 0), PadAt("X", 0, 0, 2), PadAt("2", 300000, 400000), PadAt("1", 900000, 0)};
  chi_test::Line l = chi_test::Side(0, 0, 1, 1);
  l.lineNo = 3;
  img.lines = {l};
  ChiFileFacts f;
  std::string error;
  ASSERT_EQ(ChiFacts_Read(img.Build(), kWidths, &f, &error), 1);
  // Reading from bytes has no file to ask, so the test sets date and size itself before
  // formatting.
  f.date = "2026/12/16";
  f.size = 314;
  // The first "1" and "2" count; a later "1" after both were seen does not.
  EXPECT_EQ(ChiFacts_Fields(f),
            (std::vector<std::string>{"2026/12/16", "314 byte", "200", "2.500", "4", "5.000"}));
  EXPECT_EQ(f.padWidth, 200000);
  EXPECT_EQ(f.lineWidth, 50000);
}

// Pin names must match exactly, and a distance of zero is shown like a missing one, as the last
// case proves with both pins at one point. Version 300 also leaves the pad width at 0, although
// its pads use the known via 1.
TEST(ChiFacts, PartsWithoutBothPinNamesOrOfVersion300ShowNoDistance) {
  struct Case {
    const char* what;
    uint16_t version;
    std::vector<chi_test::Pad> pads;
    int32_t padWidth;
  } cases[] = {
      {"no pin 2", 200, {PadAt("1", 0, 0), PadAt("3", 100000, 0)}, 120000},
      {"names differ by a blank", 200, {PadAt("1 ", 0, 0), PadAt("2", 100000, 0)}, 120000},
      {"no pins", 200, {}, 0},
      {"version 300", 300, {PadAt("1", 0, 0), PadAt("2", 100000, 0)}, 0},
      {"unknown via numbers, one place", 200, {PadAt("1", 0, 0, 999), PadAt("2", 0, 0, 65535)}, 0},
  };
  for (const Case& c : cases) {
    chi_test::ChiImage img;
    img.version = c.version;
    img.pads = c.pads;
    ChiFileFacts f;
    f.distance = 7, f.padWidth = 7;  // a previous file's values do not stay
    std::string error;
    ASSERT_EQ(ChiFacts_Read(img.Build(), kWidths, &f, &error), 1) << c.what;
    EXPECT_EQ(ChiFacts_Fields(f)[5], "--") << c.what;
    EXPECT_EQ(f.padWidth, c.padWidth) << c.what;
    EXPECT_EQ(ChiFacts_Fields(f)[3], "0") << c.what;  // height -1
  }
}

// The message tells how far reading got. At 29 bytes the header itself is short; at 30 + 31 the
// header is complete and the records after it break off. Counts larger than the data, or one byte
// missing at the end, fail in the records too.
TEST(ChiFacts, BrokenFilesAreRefusedWithTheirReadError) {
  chi_test::ChiImage ok;
  ok.pads = {PadAt("1", 0, 0)};
  ok.lines = {chi_test::Side(0, 0, 1, 1)};
  const std::string whole = ok.Build();
  chi_test::ChiImage more = ok;
  more.counts[0] = 2000;  // more pins than the file holds
  chi_test::ChiImage lines = ok;
  lines.counts[1] = 3;
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {whole.substr(0, 29), "CHIfile Read Error."},
      {"", "CHIfile Read Error."},
      {whole.substr(0, 30 + 31), "CL  Read Error."},
      {more.Build(), "CL  Read Error."},
      {lines.Build(), "CL  Read Error."},
      {whole.substr(0, whole.size() - 1), "CL  Read Error."},
  };
  for (const Case& c : cases) {
    ChiFileFacts f;
    std::string error;
    EXPECT_EQ(ChiFacts_Read(c.bytes, kWidths, &f, &error), 0) << c.bytes.size();
    EXPECT_EQ(error, c.error) << c.bytes.size();
  }
}

TEST(ChiFacts, TheFileGivesItsUtcDateAndSizeAndAFolderIsNoPartFile) {
  namespace fs = std::filesystem;
  const std::string dir = tolva::test::TempDir() + "facts/";
  fs::create_directories(dir);
  chi_test::ChiImage img;
  img.pads = {PadAt("1", 0, 0)};
  const std::string bytes = img.Build();
  // The unnamed stream closes at the end of this statement, so no later write can overwrite the
  // time set below.
  std::ofstream(dir + "P.chi", std::ios::binary) << bytes;
  // 2026-12-15 23:30 UTC is the 16th in Japan: the date stays the UTC one.
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} + std::chrono::hours{23} +
                    std::chrono::minutes{30};
  fs::last_write_time(dir + "P.chi", std::chrono::file_clock::from_sys(std::chrono::time_point_cast<std::chrono::seconds>(when)));
  ChiFileFacts f;
  std::string error;
  ASSERT_EQ(ChiFacts_ReadFile(plat::WindowsPath(dir + "P.chi"), kWidths, &f, &error), 1) << error;
  EXPECT_EQ(f.date, "2026/12/15");
  EXPECT_EQ(f.size, bytes.size());
  // Emptied first, so that a text found afterwards must come from the folder's refusal.
  error.clear();
  EXPECT_EQ(ChiFacts_ReadFile(plat::WindowsPath(dir), kWidths, &f, &error), 0);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ChiFacts_ReadFile(plat::WindowsPath(dir + "none.chi"), kWidths, &f, &error), 0);
}

TEST(ChiFacts, PartFilesByExtensionInAnyCase) {
  for (const char* yes : {"a.chi", "A.CHI", "x\\b.Chi"}) EXPECT_TRUE(ChiFacts_IsPartFile(yes)) << yes;
  // Only the last extension counts, and it needs its dot: a.chi.txt and a bare chi are both
  // refused.
  for (const char* no : {"a.chx", "chi", "a.chi.txt", "a\\", ".ch"}) EXPECT_FALSE(ChiFacts_IsPartFile(no)) << no;
}

}  // namespace
