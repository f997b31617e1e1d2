// Version conversion of pages from older design files, built here from the
// old layouts, and the two size repairs.
#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/db/files/ver_conv.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

// A page as the reader hands it over: a header image and a heap block.
struct OldPage {
  DataPH head{};
  void* data = nullptr;
  // The low four bits of the code carry the layout version the bytes are in. The page size counts
  // the header as well as the data, as in a file. One byte more than needed is allocated, so a
  // page without data still owns a real block.
  OldPage(uint32_t codeWithVersion, const std::string& bytes, int32_t max = 0, int32_t cnt = 0) {
    head.pageNo = MakeDAMPageNo(2, 1);
    head.dataCode = codeWithVersion;
    head.pageSize = static_cast<uint32_t>(kDataPHBytes + bytes.size());
    head.max = max;
    head.cnt = cnt;
    data = MemAlloc(nullptr, bytes.size() + 1, "test");
    std::memcpy(data, bytes.data(), bytes.size());
  }
  // Frees whatever block the last call left behind: the original, its replacement, or nothing
  // after a refusal.
  ~OldPage() {
    if (data) MemFree(nullptr, data, "test");
  }
  // The block is handed over with the call, and the returned pointer takes its place in Take. It
  // may be the same block, a new one, or null, so the old pointer must not be used afterwards.
  std::string Convert() { return Take(DDM_Load_VerConv(nullptr, nullptr, &head, data)); }
  std::string Repair() { return Take(DDM_Load_SizeRepair(nullptr, &head, data)); }
  std::string Take(void* out) {
    data = out;
    if (!out) return {};
    // The length comes from the header, not from the block, so a conversion that forgets to update
    // pageSize shows up as a wrong string size.
    return std::string(static_cast<char*>(out), head.pageSize - kDataPHBytes);
  }
};

std::string Pattern(size_t n, int seed) {
  std::string s(n, '\0');
  // Values run from 1 to 251 and are never 0, so a field the conversion cleared cannot be mistaken
  // for one it copied. Seed 3 starts 4, 11, 18. The sequence repeats only after 251 bytes, which
  // makes shifted copies visible.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251 + 1);
  return s;
}

TEST(VerConv, LevelTableOfVersion1BecomesTheCurrentLayout) {
  const int n = 3;
  // Row 0 is stored too, so a table of n rows holds n + 1 of them, 66 bytes each, behind a head of
  // 32322 bytes.
  std::string v1(32322 + 66 * (n + 1), '\0');
  PutAt<uint16_t>(v1, 4, 7);
  PutAt<int32_t>(v1, 6, 8);
  PutAt<int32_t>(v1, 10, n);
  PutAt<int32_t>(v1, 14, 9);
  std::string rows = Pattern(66 * (n + 1), 3);
  v1.replace(32322, rows.size(), rows);
  OldPage p(0x2031, v1);
  std::string out = p.Convert();
  ASSERT_EQ(out.size(), 66u * n + 162564);
  EXPECT_EQ(p.head.pageSize, kDataPHBytes + 66 * n + 162564);
  EXPECT_EQ(p.head.dataCode, 0x2036u);
  // The size word has only 16 bits and keeps the low part of the size: for three rows 162762
  // becomes 31690.
  EXPECT_EQ(At<uint16_t>(out, 0), static_cast<uint16_t>(66 * n + 162564));
  EXPECT_EQ(At<uint16_t>(out, 4), 7);
  EXPECT_EQ(At<int32_t>(out, 6), 8);
  EXPECT_EQ(At<int32_t>(out, 10), n);
  EXPECT_EQ(At<int32_t>(out, 14), 9);
  for (int i = 0; i < 40; ++i) {
    // Forty blocks of 4062 bytes lie between the 18-byte head and the rows, which therefore start
    // at 18 + 40 * 4062 = 162498. Each block is two lists of 1001 words and 58 further bytes. The
    // first list starts with -1 and is otherwise 0; the second is filled with 4, though the old
    // page had zeros there.
    size_t at = 18 + 4062 * static_cast<size_t>(i);
    EXPECT_EQ(At<int16_t>(out, at), -1) << i;
    for (int k = 1; k < 1001; ++k) ASSERT_EQ(At<int16_t>(out, at + 2 * k), 0) << i;
    for (int k = 0; k < 1001; ++k) ASSERT_EQ(At<int16_t>(out, at + 2002 + 2 * k), 4) << i;
    EXPECT_EQ(out.substr(at + 4004, 58), std::string(58, '\0')) << i;
  }
  EXPECT_EQ(out.substr(162498), rows);
}

TEST(VerConv, TextOfVersion2MovesItsWordsAndGetsElementNumberZero) {
  std::string rec = Pattern(194, 5);
  // Two equal records are used so that the second one proves the step from 194 to 200 bytes.
  OldPage p(0x34022, rec + rec, 2, 2);
  std::string out = p.Convert();
  ASSERT_EQ(out.size(), 400u);
  EXPECT_EQ(p.head.dataCode, 0x34024u);
  for (int r = 0; r < 2; ++r) {
    std::string got = out.substr(200 * r, 200);
    EXPECT_EQ(got.substr(0, 64), rec.substr(0, 64));
    // The old word at offset 64 is not carried over: its pattern bytes are not zero, yet the wider
    // field here must be. The later fields move by the two bytes gained, and four new bytes close
    // the record.
    EXPECT_EQ(At<int32_t>(got, 64), 0);
    EXPECT_EQ(got.substr(68, 124), rec.substr(66, 124)) << "the 62 words, two bytes on";
    EXPECT_EQ(got.substr(192, 4), rec.substr(190, 4));
    EXPECT_EQ(At<int32_t>(got, 196), 0);
  }
}

TEST(VerConv, FigureLineOfVersion1GainsEmptyLinkAndElementNumber) {
  std::string rec = Pattern(52, 9);
  // The kind at offset 4 must be one the converter knows, so it is set over the pattern; an
  // unknown kind gets the page refused, as a later test shows.
  PutAt<int16_t>(rec, 4, 1297);
  OldPage p(0x24011, rec + std::string(52, '\0'), 2, 1);
  std::string out = p.Convert();
  // The page has two slots with one in use. Both are widened from 52 to 60 bytes, so the size
  // follows the maximum and not the count, and the unused slot stays zero.
  ASSERT_EQ(out.size(), 120u);
  EXPECT_EQ(p.head.dataCode, 0x24013u);
  EXPECT_EQ(out.substr(0, 48), rec.substr(0, 48)) << "coordinates and nets kept";
  EXPECT_EQ(At<uint32_t>(out, 48), 0u) << "the empty page number";
  EXPECT_EQ(out.substr(52, 4), rec.substr(48, 4));
  EXPECT_EQ(At<int32_t>(out, 56), 0);
  EXPECT_EQ(out.substr(60), std::string(60, '\0'));
}

TEST(VerConv, ViaTableOfVersion1KeepsItsRowsAtTheNewSpacing) {
  const int n = 2;
  std::string v1 = Pattern(7768 + 548 * (n + 1), 11);
  // The row count has to be written over the pattern, or the converter would read an arbitrary
  // number of rows there.
  PutAt<int32_t>(v1, 4, n);
  OldPage p(0x2071, v1);
  std::string out = p.Convert();
  // The head grows by 12 bytes for the three new pairs, from 7768 to 7780, and each row by 4, from
  // 548 to 552. With rows 0 to 2 that makes 7780 + 3 * 552 = 9436 bytes.
  ASSERT_EQ(out.size(), 552u * n + 8332);
  EXPECT_EQ(p.head.dataCode, 0x2073u);
  EXPECT_EQ(out.substr(16, 12), v1.substr(16, 12)) << "three display pairs kept";
  EXPECT_EQ(out.substr(28, 12), std::string(12, '\0')) << "three new pairs";
  EXPECT_EQ(out.substr(40, 129 * 60), v1.substr(28, 129 * 60)) << "via-layer entries";
  for (int r = 0; r <= n; ++r) {
    EXPECT_EQ(out.substr(7780 + 552 * r, 548), v1.substr(7768 + 548 * r, 548)) << r;
    EXPECT_EQ(At<int32_t>(out, 7780 + 552 * r + 548), 0) << r;
  }
}

TEST(VerConv, VersionZeroOrNewerLoadsUnconvertedAfterTheMessage) {
  // The first code has version 0. The other two are one above the current versions, which are 6
  // for the level table and 3 for figure lines.
  for (uint32_t code : {0x2030u, 0x2037u, 0x24014u}) {
    SCOPED_TRACE(code);
    std::string bytes = Pattern(100, 1);
    OldPage p(code, bytes);
    void* before = p.data;
    MsgBoxScript::Expect("エラーです.\n至急販売元までご連絡下さい.");
    std::string out = p.Convert();
    // The very same block must come back, not merely an equal copy.
    EXPECT_EQ(p.data, before);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, "debug2");
  }
}

TEST(VerConv, SizeRepairsRebuildTheTwoTables) {
  // Defined-via table of version 2 written with 100 stray bytes.
  const int n = 2;
  std::string dv = Pattern(426 * n + 788 + 100, 4);
  PutAt<int32_t>(dv, 8, n);
  OldPage d(0x2062, dv);
  std::string fixed = d.Repair();
  ASSERT_EQ(fixed.size(), 426u * n + 788);
  // The header takes 112 bytes, so 900 is 788 plus the header.
  EXPECT_EQ(d.head.pageSize, 426u * n + 900);
  // The comparison covers the head of 358 bytes and rows 0 to n, 1636 bytes in all. The last four
  // bytes of the 1640 are left out.
  EXPECT_EQ(fixed.substr(0, 358 + 426 * (n + 1)), dv.substr(0, 358 + 426 * (n + 1)));

  // Level table of version 2 whose last row has level number 0.
  std::string lv = Pattern(66 * n + 32484, 6);
  PutAt<int32_t>(lv, 10, n);
  // A zero number in the last row is what marks the table for rebuilding. Rows start at 32418 = 18
  // + 8 * 4050, behind eight presets.
  PutAt<int16_t>(lv, 32418 + 66 * n, 0);
  OldPage l(0x2032, lv);
  std::string rebuilt = l.Repair();
  ASSERT_EQ(rebuilt.size(), 66u * n + 32484);
  EXPECT_EQ(l.head.pageSize, 66u * n + 32596);
  EXPECT_EQ(rebuilt.substr(18, 8 * 4050), lv.substr(18, 8 * 4050)) << "presets with names";
  for (int r = 0; r <= n; ++r) {
    // Each row's number is set to its index, replacing the pattern's value, while the other 64
    // bytes of the row stay.
    EXPECT_EQ(At<int16_t>(rebuilt, 32418 + 66 * r), r);
    EXPECT_EQ(rebuilt.substr(32418 + 66 * r + 2, 64), lv.substr(32418 + 66 * r + 2, 64));
  }
  // A right page stays as it is.
  PutAt<int16_t>(lv, 32418 + 66 * n, 5);
  // The last row now says 5 although its index is 2. That still counts as right, since only a zero
  // there calls for the repair.
  OldPage ok(0x2032, lv);
  void* before = ok.data;
  EXPECT_EQ(ok.Repair(), lv);
  EXPECT_EQ(ok.data, before);
}

TEST(VerConv, PageWithoutRecordsBecomesAnEmptyPageOfTheCurrentLayout) {
  OldPage p(0x24012, "", 0, 0);
  EXPECT_EQ(p.Convert(), "");
  // An empty result is also what a refusal gives, so the block itself must be checked to tell the
  // two apart.
  ASSERT_NE(p.data, nullptr);
  EXPECT_EQ(p.head.dataCode, 0x24013u);
  EXPECT_EQ(p.head.pageSize, kDataPHBytes);
}

// Counts inside a page are checked against its data before anything is read.
TEST(VerConv, PagesWhoseCountsDoNotFitAreRefused) {
  std::string fig = Pattern(52, 2);
  PutAt<int16_t>(fig, 4, 1297);
  std::string level(32322 + 66, '\0');
  // A million rows would need 66 million bytes, but only one row of 66 is there.
  PutAt<int32_t>(level, 10, 1000000);
  std::string via(7768 + 548, '\0');
  PutAt<int32_t>(via, 4, -5);
  std::string strings(16 + 50 + 4, '\0');
  // The string record is 50 bytes long, just its head, while its point count at offset 42 claims
  // 100000 points of 20 bytes.
  PutAt<uint16_t>(strings, 16, 50);
  PutAt<uint16_t>(strings, 18, 5);
  PutAt<int32_t>(strings, 16 + 42, 100000);
  std::string badKind = fig;
  PutAt<int16_t>(badKind, 4, 77);
  struct Case {
    const char* name;
    uint32_t code;
    std::string data;
    int32_t max, cnt;
  } cases[] = {
      {"count above maximum", 0x24011, fig, 1, 2},
      {"maximum beyond data", 0x24011, fig, 1000, 1},
      {"figure kind unknown", 0x24011, badKind, 1, 1},
      {"level rows beyond data", 0x2031, level, 0, 0},
      {"negative via rows", 0x2071, via, 0, 0},
      {"string points beyond record", 0xA5031, strings, 1, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own page, so the destructor runs once per case and finds a null block
    // after the refusal.
    OldPage p(c.code, c.data, c.max, c.cnt);
    MsgBoxScript::Expect("エラーです.");
    EXPECT_EQ(p.Convert(), "");
    EXPECT_EQ(p.data, nullptr);
  }
}

TEST(VerConv, SignalStringsOfVersion1ReachTheCurrentLayout) {
  // One string of two point slots, head 50 bytes, points of 20.
  std::string str(50 + 2 * 20, '\0');
  PutAt<uint16_t>(str, 0, static_cast<uint16_t>(str.size()));
  PutAt<uint16_t>(str, 2, 5);
  PutAt<int32_t>(str, 42, 2);
  for (int i = 0; i < 2; ++i) {
    size_t at = 50 + 20 * static_cast<size_t>(i);
    PutAt<uint16_t>(str, at, 0x112);
    PutAt<uint16_t>(str, at + 2, 0x80);
    PutAt<int32_t>(str, at + 4, 11 + i);
    PutAt<int32_t>(str, at + 8, 100 * (i + 1));
    PutAt<int32_t>(str, at + 12, 200 * (i + 1));
    // This last field has no place in the current layout. The value 999 makes it noticeable if it
    // leaks into the new fields, which must be 0.
    PutAt<int32_t>(str, at + 16, 999);
  }
  // The page is 16 bytes of head, the string, and an end record of length 4 with the mark 0xFFFF.
  // The explicit length 4 is needed because the literal contains a zero byte.
  std::string page = std::string(16, '\7') + str + std::string("\4\0\xFF\xFF", 4);
  OldPage p(0xA5031, page, 1, 1);
  std::string out = p.Convert();
  // The string's head grows from 50 to 54 bytes and its points from 20 to 26, so its own size word
  // goes from 90 to 106 and the page comes to 126.
  ASSERT_EQ(out.size(), 16u + 54 + 2 * 26 + 4);
  EXPECT_EQ(out.substr(0, 16), std::string(16, '\7'));
  EXPECT_EQ(At<uint16_t>(out, 16), 54 + 2 * 26);
  for (int i = 0; i < 2; ++i) {
    size_t at = 16 + 54 + 26 * static_cast<size_t>(i);
    EXPECT_EQ(At<uint16_t>(out, at), 0x112);
    EXPECT_EQ(At<uint16_t>(out, at + 2), 0x80);
    // A new word is inserted here, which moves the three following values on by two bytes. The
    // other eight new bytes, at 18 and 22, replace the old last field.
    EXPECT_EQ(At<uint16_t>(out, at + 4), 0);
    EXPECT_EQ(At<int32_t>(out, at + 6), 11 + i);
    EXPECT_EQ(At<int32_t>(out, at + 10), 100 * (i + 1));
    EXPECT_EQ(At<int32_t>(out, at + 14), 200 * (i + 1));
    EXPECT_EQ(At<uint32_t>(out, at + 18), 0u);
    EXPECT_EQ(At<int32_t>(out, at + 22), 0);
  }
  EXPECT_EQ(At<uint16_t>(out, out.size() - 2), 0xFFFF);
}

// Through the reader: a page that fails its conversion is skipped with the
// page message; the pages after it still load.
TEST(VerConv, ReaderSkipsAPageThatFailsItsConversion) {
  FileBuilder b;
  b.Begin(2, MakeDAMPageNo(2, 1));
  std::string fig = Pattern(52, 2);
  PutAt<int16_t>(fig, 4, 1297);
  // Three records in a page with a maximum of one make the conversion refuse this page; the next
  // one is sound.
  b.Add(MakeDAMPageNo(2, 1), 0x24011, fig, 1, 3);
  b.Add(MakeDAMPageNo(2, 2), 0x24011, fig, 1, 1);
  std::string file = b.Finish();
  TpwSource src;
  src.mem = reinterpret_cast<const uint8_t*>(file.data());
  src.size = file.size();
  std::vector<std::pair<DAMPageNo, uint32_t>> got;
  TpwReadOptions opt;
  MsgBoxScript::Expect("DAM_GetPageCodeInfo(00024010)");
  EXPECT_EQ(TPW_ReadRecords(src, opt,
                            [](void* u, DataPH* h, const void*) {
                              static_cast<decltype(got)*>(u)->emplace_back(h->pageNo, h->dataCode);
                              return 1;
                            },
                            &got),
            1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, MakeDAMPageNo(2, 2));
  // The reader passes the code on with its version bits cleared, so the receiver sees 0x24010 and
  // not 0x24013.
  EXPECT_EQ(got[0].second, 0x24010u);
}

// A converted page whose new block finds no memory fails the read: at every
// point the heap may give out, the read either fails or delivers each page.
TEST(VerConv, ReaderFailsRatherThanLosesAPageWhoseConversionFindsNoMemory) {
  FileBuilder b;
  b.Begin(2, MakeDAMPageNo(2, 1));
  std::string fig = Pattern(52, 2);
  PutAt<int16_t>(fig, 4, 1297);
  b.Add(MakeDAMPageNo(2, 1), 0x24011, fig, 1, 1);
  b.Add(MakeDAMPageNo(2, 2), 0x24011, fig, 1, 1);
  std::string file = b.Finish();
  bool whole = false;
  // Each round lets one more allocation succeed than the last, so the failure moves step by step
  // through the whole read. The loop ends at the first round that delivers both pages.
  for (long successes = 0; successes < 64 && !whole; ++successes) {
    SCOPED_TRACE(successes);
    TpwSource src;
    src.mem = reinterpret_cast<const uint8_t*>(file.data());
    src.size = file.size();
    std::vector<DAMPageNo> got;
    TpwReadOptions opt;
    // Which message appears depends on where the memory ran out, so all are allowed for this call
    // and cleared again after it.
    MsgBoxScript::AllowAll();
    MemTestFailAfter(successes);
    const int r = TPW_ReadRecords(src, opt,
                                  [](void* u, DataPH* h, const void*) {
                                    static_cast<std::vector<DAMPageNo>*>(u)->push_back(h->pageNo);
                                    return 1;
                                  },
                                  &got);
    // Switched off before the checks, which may allocate themselves.
    MemTestFailAfter(-1);
    MsgBoxScript::Clear();
    if (r == 1) {
      EXPECT_EQ(got.size(), 2u) << "a page lost while the read says it succeeded";
    }
    whole = r == 1 && got.size() == 2;
  }
  // Proves that the limit of 64 rounds was enough to reach a complete read; otherwise the loop
  // could end without ever seeing one.
  EXPECT_TRUE(whole);
}

}  // namespace
