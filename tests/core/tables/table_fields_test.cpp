/*
 * Checks the small accessors of the table rows for stored offsets, return values and limits. A
 * list of cases drives one test: setters run on a hand-built page and the whole page is compared
 * with a hand-patched copy, while getters read bytes placed there directly, so neither vouches for
 * the other. Two further tests cover refused or partial writes and whole-row copies on such pages.
 * The last two use an opened design, because their functions look up other rows: an aperture by
 * its number, or the level paired with the active one.
 */
#include "core/tables/table_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

// A table page built by hand: a page header, then data of the given size,
// every byte 0xA5 so a write shows where it went.
struct HandPage {
  // The fill covers the whole vector first, then the zeroed header replaces its start. pageSize
  // counts header and data together, so a page made for 92 data bytes states kDataPHBytes + 92.
  explicit HandPage(size_t dataBytes) : bytes(kDataPHBytes + dataBytes, char(0xA5)) {
    DataPH ph{};
    ph.pageSize = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &ph, sizeof ph);
  }
  // page() and data() point into the vector's own storage, so their results last only while
  // 'bytes' is not resized and the HandPage lives.
  DataPH* page() { return reinterpret_cast<DataPH*>(bytes.data()); }
  char* data() { return bytes.data() + kDataPHBytes; }
  std::vector<char> bytes;
};

// Where a case's table keeps rows: levels behind their head, the line family
// behind 16 bytes; lone rows (base size, via, via layer) at 0.
enum class Kind { Level, Line, PlaneLine, TextLine, BaseSize, Via, ViaLayer };
struct Shape {
  // 'head' is the data offset of row 0, not of row 1: the scratch row takes up space like the
  // others.
  size_t head, rowBytes;
};
Shape ShapeOf(Kind k) {
  switch (k) {
    case Kind::Level: return {kLevelRowsOffset, kLevelRowBytes};
    case Kind::Line:
    case Kind::PlaneLine: return {16, 72};
    case Kind::TextLine: return {16, 68};
    case Kind::BaseSize: return {0, 80};
    case Kind::Via: return {0, 552};
    case Kind::ViaLayer: return {0, 60};
  }
  // Reached only by a value outside the enumeration, since the seven kinds return above.
  return {};
}

// A field of row 'row' (or, with row -1, of the head at data offset 'at'):
// 'set' stores 'value' there and nothing else; 'get' reads back what was put
// at the offset, as 'expect'.
struct FieldCase {
  const char* name;
  Kind kind;
  int32_t row;
  size_t at;
  // Number of low bytes of 'value' that are stored. Zero suits a getter that returns an address,
  // where there is nothing to store.
  size_t width;
  // Held in 64 bits so that an unsigned 32-bit pattern such as 0x80000005 stays positive and a
  // pair of 32-bit numbers fits in one value.
  int64_t value;
  // Null where only the getter is checked; the test then skips the write half. 'get' may be null
  // in the same way.
  std::function<int64_t(HandPage&, int32_t row, int64_t value)> set;  // returns the setter's result
  // Mostly 1 for success. Setters that exchange give back the old content instead, which on a
  // fresh page is the 0xA5 fill read at the field's width and sign.
  int64_t setResult;
  std::function<int64_t(HandPage&, int32_t row)> get;
  // Differs from 'value' where the getter widens a signed field: 0x8123 in two bytes comes back as
  // 33059 - 65536 = -32477. An unsigned one, such as 0xFFF0 at offset 22 of a via, comes back
  // unchanged.
  int64_t expect;
};

// A lone row is the page data itself.
template <typename R>
R* Lone(HandPage& p) {
  return reinterpret_cast<R*>(p.data());
}

const std::vector<FieldCase>& Cases() {
  using HP = HandPage;
  static const std::vector<FieldCase> cases = {
      // Level rows.
      {"level number", Kind::Level, 3, 0, 2, 0x8123,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LevRec_SetNo(p.page(), r, int32_t(v))}; }, 1,
       [](HP& p, int32_t r) { return int64_t{LevRec_GetNo(p.page(), r)}; }, -32477},
      {"level DB-conversion", Kind::Level, 2, 2, 4, -70000, nullptr, 0,
       [](HP& p, int32_t r) { return int64_t{LevRec_GetDBcno(p.page(), r)}; }, -70000},
      {"level layer", Kind::Level, 2, 10, 2, 0x1234,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LevRec_SetLayer(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"level display status", Kind::Level, 1, 16, 2, 0x8003,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LevRec_SetDispSts(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"level colour", Kind::Level, 4, 18, 2, 0x0107,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LevRec_SetDispColor(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"level mode word", Kind::Level, 2, 24, 4, 0x80000005u, nullptr, 0,
       [](HP& p, int32_t r) { return int64_t{LevRec_GetModeWord(p.page(), r)}; }, 0x80000005u},
      {"level pair", Kind::Level, 5, 32, 2, 7,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LevRec_SetSwapLevel(p.page(), r, int32_t(v))}; },
       int16_t(0xA5A5), nullptr, 0},
      // The index counts by its low 16 bits: 65536 + 2 is level 2.
      {"level index low 16 bits", Kind::Level, 2, 10, 2, 9,
       [](HP& p, int32_t, int64_t v) { return int64_t{LevRec_SetLayer(p.page(), 65536 + 2, int32_t(v))}; }, 1,
       nullptr, 0},
      {"level use count", Kind::Level, -1, 10, 4, 77,
       [](HP& p, int32_t, int64_t v) { return int64_t{LevTbl_SetLevelUseNum(p.page(), int32_t(v))}; }, 1, nullptr, 0},
      {"layer use count 1", Kind::Level, -1, 6, 4, 1,
       [](HP& p, int32_t, int64_t v) { return int64_t{LevTbl_SetLayerUseNum(p.page(), int32_t(v))}; }, 1, nullptr, 0},
      {"layer use count 128", Kind::Level, -1, 6, 4, 128,
       [](HP& p, int32_t, int64_t v) { return int64_t{LevTbl_SetLayerUseNum(p.page(), int32_t(v))}; }, 1, nullptr, 0},
      // Line rows, scratch row 0 included.
      {"line aperture row 0", Kind::Line, 0, 4, 4, 12,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LineTbl_SetEntry(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"line aperture", Kind::Line, 3, 4, 4, 12,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LineTbl_SetEntry(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"line width", Kind::Line, 2, 10, 4, 25000,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LineTbl_SetWidth(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"line colour", Kind::Line, 1, 34, 2, 0xFFFE,
       [](HP& p, int32_t r, int64_t v) { return int64_t{LineTbl_SetColor(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"line use count", Kind::Line, -1, 4, 4, 40,
       [](HP& p, int32_t, int64_t v) { return int64_t{LineTbl_SetUseNum(p.page(), int32_t(v))}; }, 1, nullptr, 0},
      {"plane-line aperture", Kind::PlaneLine, 2, 4, 4, 5,
       [](HP& p, int32_t r, int64_t v) { return int64_t{PlnLineTbl_SetAptNo(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"plane-line width", Kind::PlaneLine, 2, 10, 4, 9000,
       [](HP& p, int32_t r, int64_t v) { return int64_t{PlnLineTbl_SetWidth(p.page(), r, int32_t(v))}; }, 1, nullptr, 0},
      {"plane-line use count", Kind::PlaneLine, -1, 4, 4, 6,
       [](HP& p, int32_t, int64_t v) { return int64_t{PlnLineTbl_SetUseNum(p.page(), int32_t(v))}; }, 1, nullptr, 0},
      {"text-line width", Kind::TextLine, 3, 10, 4, 1500,
       [](HP& p, int32_t r, int64_t v) { return int64_t{TextLineTbl_ExchangeWidth(p.page(), r, int32_t(v))}; },
       int32_t(0xA5A5A5A5), nullptr, 0},
      {"text-line use count", Kind::TextLine, -1, 4, 4, 8,
       [](HP& p, int32_t, int64_t v) { return int64_t{TextLineTbl_ExchangeUseNum(p.page(), int32_t(v))}; },
       int32_t(0xA5A5A5A5), nullptr, 0},
      // A lone base-size row.
      {"base-size number", Kind::BaseSize, 0, 0, 4, 31, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TszRec_GetNo(Lone<TszTblRec>(p))}; }, 31},
      {"base-size DB-conversion", Kind::BaseSize, 0, 4, 4, 44, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TszRec_GetField4(Lone<TszTblRec>(p))}; }, 44},
      {"base-size flags", Kind::BaseSize, 0, 8, 4, 0x1D, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TszRec_GetFlags(Lone<TszTblRec>(p))}; }, 0x1D},
      {"base-size D-code", Kind::BaseSize, 0, 12, 2, 0xFFF6, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TszRec_GetDcode(Lone<TszTblRec>(p))}; }, -10},
      {"base-size inner pair", Kind::BaseSize, 0, 24, 8, 0x0000000200000001, nullptr, 0,
       [](HP& p, int32_t) {
         // Both halves of the pair come back in one 64-bit value, the first in the low word: 1
         // lies at offset 24 and 2 at offset 28.
         return int64_t(TszRec_GetSizeXY(Lone<TszTblRec>(p), 0));
       }, 0x0000000200000001},
      {"base-size third pair", Kind::BaseSize, 0, 32, 8, 0x7FFFFFFE00000003, nullptr, 0,
       [](HP& p, int32_t) {
         // Index 1 must step by a whole pair, from offset 24 to 32. The high word 0x7FFFFFFE at
         // offset 36 shows that the upper half survives in full.
         return int64_t(TszRec_GetSizeXY(Lone<TszTblRec>(p), 1));
       }, 0x7FFFFFFE00000003},
      {"base-size value 40", Kind::BaseSize, 0, 40, 4, -1, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TszRec_GetValue40(Lone<TszTblRec>(p))}; }, -1},
      {"base-size value 60", Kind::BaseSize, 0, 60, 4, 600, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TszRec_GetValue60(Lone<TszTblRec>(p))}; }, 600},
      {"base-size name", Kind::BaseSize, 0, 44, 0, 0, nullptr, 0,
       [](HP& p, int32_t) {
         // The getter returns a pointer into the row, so the case compares its distance from the
         // start of the data, 44, instead of any content.
         return reinterpret_cast<const char*>(TszRec_GetName(Lone<TszTblRec>(p))) -
                p.data();
       }, 44},
      // A lone via row and via-layer row.
      {"via number", Kind::Via, 0, 0, 4, 1025, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{ViaRec_GetNo(Lone<QNViaTblRec>(p))}; }, 1025},
      {"via DB-conversion", Kind::Via, 0, 4, 4, -3, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{ViaRec_GetField4(Lone<QNViaTblRec>(p))}; }, -3},
      {"via drill", Kind::Via, 0, 14, 4, 6, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{TVT_Get_DrlNo(Lone<QNViaTblRec>(p))}; }, 6},
      {"via word 22", Kind::Via, 0, 22, 2, 0xFFF0, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{ViaRec_GetField22(Lone<QNViaTblRec>(p))}; }, 0xFFF0},
      {"via value 540", Kind::Via, 0, 540, 4, 540540, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{ViaRec_GetField540(Lone<QNViaTblRec>(p))}; }, 540540},
      {"via value 544", Kind::Via, 0, 544, 4, -544, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{ViaRec_GetField544(Lone<QNViaTblRec>(p))}; }, -544},
      {"via-layer level", Kind::ViaLayer, 0, 8, 2, 0xFFFF, nullptr, 0,
       [](HP& p, int32_t) { return int64_t{ViaLayerRec_GetLevel(Lone<ViaLayerRec>(p))}; }, -1},
  };
  return cases;
}

// Row 3 of a line table with 'at' 4 gives 16 + 3 * 72 + 4 = 236. With row -1 the offset counts
// from the start of the data, so neither head nor row size is added.
size_t FieldOffset(const FieldCase& c) {
  const Shape s = ShapeOf(c.kind);
  return c.row < 0 ? c.at : s.head + size_t(c.row) * s.rowBytes + c.at;
}

TEST(TableFields, EveryFieldIsReadAndWrittenAtItsStoredOffset) {
  for (const FieldCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Shape s = ShapeOf(c.kind);
    const size_t at = FieldOffset(c);
    // Eight rows leave room behind the highest row a case uses, 5, so a write that lands one row
    // too far still falls inside the compared bytes.
    HandPage page(s.head + 8 * s.rowBytes);
    if (c.set) {
      // Taken before the setter runs. Comparing the complete page, header included, catches a
      // write that is too wide as well as one in the wrong place.
      std::vector<char> want = page.bytes;
      // Copies the low bytes of the 64-bit value, which come first in memory only on a
      // little-endian machine: 0x8123 with width 2 is stored as 23 81.
      std::memcpy(want.data() + kDataPHBytes + at, &c.value, c.width);
      // The row goes in as the case gives it, -1 included; the setters for head fields ignore it.
      // The low-16-bits case ignores it too and passes 65538, while the expected offset still
      // comes from row 2.
      EXPECT_EQ(c.set(page, c.row, c.value), c.setResult);
      EXPECT_TRUE(want == page.bytes) << "only the field changes";
    }
    if (c.get) {
      // Stores the value by hand even if a setter has just done so, so a setter and getter that
      // share a wrong offset cannot agree with each other.
      std::memcpy(page.data() + at, &c.value, c.width);
      EXPECT_EQ(c.get(page, c.row), c.expect);
    }
  }
}

TEST(TableFields, RefusedAndPartialWritesKeepTheRest) {
  HandPage lev(kLevelRowsOffset + 8 * kLevelRowBytes);
  const std::vector<char> before = lev.bytes;
  // The accepted range is 1 to 128: the case list covers both ends, and here the values just
  // outside return 0 and must leave the page as it was.
  EXPECT_EQ(LevTbl_SetLayerUseNum(lev.page(), 0), 0);
  EXPECT_EQ(LevTbl_SetLayerUseNum(lev.page(), 129), 0);
  EXPECT_TRUE(before == lev.bytes);

  LevelRec* rows = LevTbl_GetRowArray(lev.page());
  EXPECT_EQ(reinterpret_cast<char*>(rows) - lev.data(), ptrdiff_t(kLevelRowsOffset));
  EXPECT_EQ(LevTbl_GetData(lev.page()), lev.data());
  // Bit 0x8000 is the flag under test and the low bits 0x0003 are the rest of the word. Setting
  // the flag to 0 must clear the top bit alone.
  rows[3].dispSts = 0x8003;
  LevRec_SetDispFlag(lev.page(), 3, 0);
  EXPECT_EQ(rows[3].dispSts, 0x0003);
  // Any nonzero argument counts as on: 5 sets the top bit and must not leak its own bits into the
  // low part, which stays 3.
  LevRec_SetDispFlag(lev.page(), 3, 5);
  EXPECT_EQ(rows[3].dispSts, 0x8003);

  rows[2].pairLevel = 6;
  // The setter returns the pair it replaces, so the second call answering 9 also proves that the
  // first one stored it.
  EXPECT_EQ(LevRec_SetSwapLevel(lev.page(), 2, 9), 6);
  EXPECT_EQ(LevRec_SetSwapLevel(lev.page(), 2, 0), 9);

  // The name stops at its field, whatever the text's length.
  EXPECT_EQ(LevRec_SetName(lev.page(), 4, "SIGNAL-1"), 1);
  EXPECT_STREQ(rows[4].name, "SIGNAL-1");
  const std::string longName(40, 'N');
  LevRec_SetName(lev.page(), 4, longName.c_str());
  // Of 40 characters 31 remain, followed by a terminator; without that, building the string here
  // would read past the field.
  EXPECT_EQ(std::string(rows[4].name), longName.substr(0, 31));
  // The number is the first field of the next row, so an overrun past the end of row 4 would
  // replace its fill.
  EXPECT_EQ(rows[5].number, int16_t(0xA5A5));
}

TEST(TableFields, WholeRowsCopyInAndOut) {
  HandPage line(16 + 8 * 72);
  std::vector<char> row(72);
  // Distinct byte values 0 to 71 make a copy that is shifted by even one byte visible.
  for (size_t i = 0; i < row.size(); ++i) row[i] = char(i);
  EXPECT_EQ(LineTbl_PutRow(line.page(), 2, row.data()), 1);
  EXPECT_EQ(std::memcmp(line.data() + 16 + 2 * 72, row.data(), 72), 0);
  std::vector<char> out(72);
  EXPECT_EQ(LineTbl_GetRow(out.data(), line.page(), 2), out.data());
  EXPECT_TRUE(out == row);
  EXPECT_EQ(LineTbl_GetRowArray(line.page()), line.data() + 16);
  EXPECT_EQ(LineTbl_GetData(line.page()), line.data());

  HandPage plane(16 + 8 * 72);
  EXPECT_EQ(PlnLineTbl_PutRow(plane.page(), 5, row.data()), 1);
  EXPECT_EQ(PlnLineTbl_GetRow(out.data(), plane.page(), 5), out.data());
  EXPECT_TRUE(out == row);
  EXPECT_EQ(PlnLineTbl_GetRowArray(plane.page()), plane.data() + 16);
  EXPECT_EQ(PlnLineTbl_GetData(plane.page()), plane.data());

  HandPage text(16 + 8 * 68);
  // Unlike the line and plane-line versions, which return 1, this one returns the address of the
  // stored row: 16 + 68 = 84 bytes into the data for row 1.
  EXPECT_EQ(TextLineTbl_PutRow(text.page(), 1, row.data()), text.data() + 16 + 68);
  EXPECT_EQ(std::memcmp(text.data() + 16 + 68, row.data(), 68), 0);
  // Row 2 begins at 16 + 136 = 152. Copying 72 bytes would put the source's byte 68 there in place
  // of the fill.
  EXPECT_EQ(text.data()[16 + 2 * 68], char(0xA5)) << "68 bytes, not 72";

  HandPage lev(kLevelRowsOffset + 8 * kLevelRowBytes);
  // Row 7 is the last one the page holds, so its end is also the end of the buffer.
  EXPECT_EQ(LevRec_PutRow(lev.page(), 7, row.data()), 1);
  EXPECT_EQ(std::memcmp(lev.data() + kLevelRowsOffset + 7 * kLevelRowBytes, row.data(), 66), 0);

  HandPage sizes(12 + 80);
  // The first call returns the untouched fill as a signed number, the second returns the 3 stored
  // by the first.
  EXPECT_EQ(TszTbl_ExchangeUseNum(sizes.page(), 3), int32_t(0xA5A5A5A5));
  EXPECT_EQ(TszTbl_ExchangeUseNum(sizes.page(), 4), 3);

  // These two functions take the data directly, so the buffer has no page header.
  std::vector<char> defVias(kDefViaRowsOffset + 426);
  EXPECT_EQ(DefViaTbl_GetRowArray(defVias.data()), defVias.data() + kDefViaRowsOffset);
  EXPECT_EQ(TblRec_Identity(defVias.data()), defVias.data());
}

// Text-line ends and the active-level swap read the tables of a design.
using TableFieldsDesign = tolva::test::DesignStore;

TEST_F(TableFieldsDesign, SquareEndsOnlyThroughAPositiveAperture) {
  void* text = TTL_Get_TtlClass();
  DataPH* sizes = TSZ_Get_TszClass();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(sizes, nullptr);
  // Row 0 of the base sizes answers numbers no row holds: give it the square
  // shape, so a lookup of aperture 0 would answer 1.
  TSZ_Get_TszTblRec(sizes, 0)->shape = 1;
  TszTblRec* square = TSZ_Get_TszTblRec(sizes, 2);
  // The aperture is looked up by number, so the test first makes sure that row 2 is the row
  // holding number 2.
  ASSERT_EQ(square->number, 2);
  square->shape = 1;
  TSZ_Get_TszTblRec(sizes, 3)->shape = 0;

  const struct {
    int32_t apt;
    int want;
  } cases[] = {{0, 0}, {-2, 0}, {2, 1}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apt);
    // Rewrites the same text-line row for each case, so only the aperture number changes between
    // calls.
    TTL_Get_TLtblRec(text, 1)->aptNo = c.apt;
    EXPECT_EQ(TextLine_AptIsShape1(text, 1), c.want);
  }
}

TEST_F(TableFieldsDesign, ActiveLevelSwapsToItsPair) {
  DataPH* t = TLV_Get_TlvClass();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(TLV_SetActiveLevel(t, 1), 1);
  LevelRec* rows = LevTbl_GetRowArray(t);
  int32_t row1 = 0, row2 = 0;
  // Used rows run from 1 to the count inclusive. Levels are found by number here because pairLevel
  // and the active level hold level numbers, not row indexes.
  for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i) {
    if (rows[i].number == 1) row1 = i;
    if (rows[i].number == 2) row2 = i;
  }
  // Zero stands for not found, which is unambiguous because the search starts at row 1.
  ASSERT_GT(row1, 0);
  ASSERT_GT(row2, 0);
  rows[row1].pairLevel = 2;
  LevTbl_SwapActiveLevel(t);
  EXPECT_EQ(TLV_GetActiveLevel(t), 2);
  rows[row2].pairLevel = 0;  // no pair: stays
  LevTbl_SwapActiveLevel(t);
  EXPECT_EQ(TLV_GetActiveLevel(t), 2);
}

}  // namespace
