// The exchange interface's table, grid and condition queries, called through
// the C harness as an outside tool calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/store/design_session.h"
#include "core/exchange/dcv_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/system_table.h"
#include "core/tables/table_pattern.h"
#include "core/tables/via_table.h"
#include "tests/core/exchange/dcv_fixture.h"

namespace dcv_test {
namespace {

using DcvTables = DcvDesign;

// Checks the table, grid and condition queries by writing known values straight into the design's
// own tables and comparing them with the records the interface hands out. The small word helpers
// copy bytes instead of casting, since some row fields start at offsets that are not multiples of
// four. The harness reads a whole table and also asks for the index just past its end, and single
// calls then confirm individual rows. Records are often wider than the rows they come from, so
// most field checks pair a record offset with a different row offset.
void PutWord(char* at, int32_t v) { std::memcpy(at, &v, 4); }
int32_t Word(const char* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// A table not in use answers -1, which differs from the 0 given for an index past the end. The
// switch in the table's head alone turns the same query into a normal one.
TEST_F(DcvTables, DefinedViaTableAnswersMinusOneWhileTheDesignUsesNone) {
  ASSERT_EQ(DDM_GetDefViaUse(ctx), 0);
  std::vector<char> rows(428 * 4);
  int past = 0;
  EXPECT_EQ(dcvh_read_table(ctx, DCV_TBL_DEFVIA, rows.data(), 428, 4, &past), -1);
  EXPECT_EQ(past, -1) << "refused before the index is looked at";
  char rec[428];
  EXPECT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_DEFVIA, 0, rec), -1);

  static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = 1;
  const int size = dcvh_read_table(ctx, DCV_TBL_DEFVIA, rows.data(), 428, 4, &past);
  EXPECT_GT(size, 0);
  EXPECT_EQ(past, 0);
}

// Every table delivers its rows in use sorted by number; index = rows is past
// the end and rows - 1 is the largest number.
struct TableCase {
  // The bytes are those of the delivered record and not of the stored row: an aperture record has
  // 84 bytes, its row 80.
  int code;
  int recordBytes;
};
class DcvTableRows : public DcvDesign, public ::testing::WithParamInterface<TableCase> {};

TEST_P(DcvTableRows, RowsSortedAndBounded) {
  const TableCase c = GetParam();
  // The buffer has room for 2048 records. The check of the last row below indexes by the table's
  // full size, so a table listed here must not hold more than that.
  std::vector<char> rows(size_t(c.recordBytes) * 2048);
  // Starts at a value other than 0, so that the 0 expected below must have been written by the
  // call.
  int past = 7;
  const int size = dcvh_read_table(ctx, c.code, rows.data(), c.recordBytes, 2048, &past);
  // Stops the test on an empty table, since size - 1 is used as an index further down.
  ASSERT_GT(size, 0);
  EXPECT_EQ(past, 0);
  // The comparison is strict, so two rows with the same number fail it just as rows in the wrong
  // order do.
  for (int i = 1; i < std::min(size, 2048); ++i)
    EXPECT_LT(Word(&rows[size_t(i - 1) * c.recordBytes]), Word(&rows[size_t(i) * c.recordBytes])) << i;
  char rec[2048] = {};
  EXPECT_EQ(DDM_DCV_GetTable(ctx, c.code, -1, rec), 0);
  EXPECT_EQ(DDM_DCV_GetTable(ctx, c.code, size - 1, rec), 1);
  EXPECT_EQ(Word(rec), Word(&rows[size_t(size - 1) * c.recordBytes]));
}

INSTANTIATE_TEST_SUITE_P(Tables, DcvTableRows,
                         ::testing::Values(TableCase{DCV_TBL_LEVEL, 76}, TableCase{DCV_TBL_APSIZE, 84},
                                           TableCase{DCV_TBL_HOLE, 56}, TableCase{DCV_TBL_VIA, 552},
                                           TableCase{DCV_TBL_LINE, 76}, TableCase{DCV_TBL_PLANELINE, 76},
                                           TableCase{DCV_TBL_TEXTLINE, 76}, TableCase{DCV_TBL_VIALAYER, 64}));

TEST_F(DcvTables, UnknownCodesAndFixedTables) {
  char rec[400] = {};
  EXPECT_EQ(DDM_DCV_GetTableSize(ctx, 0x2999), 0);
  EXPECT_EQ(DDM_DCV_GetTable(ctx, 0x2999, 0, rec), 0);
  EXPECT_EQ(DDM_DCV_GetTableSize(ctx, DCV_TBL_SYSTEM), 1);
  // The system table is a single record, and the index is not looked at: 55 delivers it although
  // the size is 1.
  EXPECT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_SYSTEM, 55, rec), 1);
  EXPECT_EQ(std::memcmp(rec, DDM_Open_SystemTable(ctx), 388), 0);
  EXPECT_EQ(DDM_DCV_GetTableSize(ctx, DCV_TBL_DEFVIALEVEL), 16);
}

// Every word of the 80-byte aperture row reaches the record: 72, 76 and 80
// from the row's 68, 72 and 76, and field 36 ends as the row's word at 64.
TEST_F(DcvTables, ApertureRowWordsAllReachTheRecord) {
  auto* page = static_cast<char*>(TBL_FindTablePage(ctx, kPageCodeAPSizeTable));
  ASSERT_NE(page, nullptr);
  // The rows follow a 12-byte head and start with row 0, so row 1 lies at 12 + 80 = 92.
  char* row = page + 12 + 80;  // row 1
  const int32_t number = Word(row);
  ASSERT_EQ(number, 1);
  // Each word gets 1000 plus its own row offset, which lets a value in the record name the place
  // it came from. The bytes 44 to 59 are left out because the name goes there.
  for (int off = 16; off < 80; off += 4)
    if (off < 44 || off >= 60) PutWord(row + off, 1000 + off);
  std::memcpy(row + 44, "APERTURE-NAME-16", 16);
  char rec[84] = {};
  ASSERT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_APSIZE, 0, rec), 1);
  EXPECT_EQ(Word(rec), 1);
  EXPECT_EQ(Word(rec + 20), 1016);
  EXPECT_EQ(Word(rec + 44), 1040);
  // The row's name fills its 16 bytes without a terminator. The record's field has 16 bytes too,
  // so 15 characters and the terminating zero are delivered.
  EXPECT_EQ(std::string(rec + 48), "APERTURE-NAME-1");
  EXPECT_EQ(Word(rec + 64), 1060);
  EXPECT_EQ(Word(rec + 68), 1064);
  EXPECT_EQ(Word(rec + 36), 1064);
  EXPECT_EQ(Word(rec + 72), 1068);
  EXPECT_EQ(Word(rec + 76), 1072);
  EXPECT_EQ(Word(rec + 80), 1076);
}

// The count in the page head is the number of the last rule, not the number of slots: slots 0 to
// count are readable, and index count + 1 is the first to be refused.
TEST_F(DcvTables, RulesSlotZeroToCountAndValidItemsOnly) {
  auto* page = static_cast<char*>(TBL_FindTablePage(ctx, kPageCodeRuleTable));
  ASSERT_NE(page, nullptr);
  const int32_t count = reinterpret_cast<TblCountedHead*>(page)->useNum;
  ASSERT_GT(count, 0);
  RuleRec* r1 = reinterpret_cast<RuleRec*>(page + 12 + kRuleRowBytes);
  std::memset(r1->entries, 0, sizeof r1->entries);
  std::memcpy(r1->name, "SIXTEEN-BYTES-XY", 16);
  r1->entries[0] = {0x02010203, 0, 150};
  // The middle field marks an entry as invalid when it is not 0. Such an entry is left out and the
  // next one moves up, so the third entry here appears at place 1 with its value 350.
  r1->entries[1] = {0x02010204, 1, 250};  // marked invalid
  r1->entries[2] = {0x02010205, 0, 350};
  RuleRec* last = reinterpret_cast<RuleRec*>(page + 12 + kRuleRowBytes * size_t(count));
  last->number = 4242;

  // One element more than the count, for the rule in slot 0.
  std::vector<DcvRule> rules(size_t(count) + 1);
  int total = 0, past = 9;
  EXPECT_EQ(dcvh_read_rules(ctx, rules.data(), count + 1, &total, &past), count);
  EXPECT_EQ(total, count);
  EXPECT_EQ(past, 0);
  EXPECT_EQ(rules[size_t(count)].number, 4242) << "the rule count names the last rule";
  const DcvRule& r = rules[1];
  EXPECT_EQ(std::string(r.name), "SIXTEEN-BYTES-X");
  EXPECT_EQ(r.codes[0], 0x02010203);
  EXPECT_EQ(r.codes[1], 0x02010205);
  EXPECT_EQ(r.codes[2], 0);
  EXPECT_EQ(r.values[0], 150);
  EXPECT_EQ(r.values[1], 350);

  DcvRule viaTable{};
  EXPECT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_RULE, 1, &viaTable), 1);
  EXPECT_EQ(viaTable.codes[1], 0x02010205);
  EXPECT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_RULE, count + 1, &viaTable), 0);
}

TEST_F(DcvTables, GridsAndOrigin) {
  GrdObject* g = SYS_GetGridBlock(DDM_SessionContext());
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g, SYS_GetGridBlock(ctx));
  // Fills the name to its last byte, so that the delivered copy has to give up one character for
  // the terminator.
  std::memset(g->dsp[3].name, 'N', 16);
  g->dsp[3].pitchX = 2540000;
  g->dsp[3].sub[7] = {11, 22};
  g->inp[5].dspGrid = 3;
  g->groups[2].slots[4] = 5;
  g->groups[0].originX = -300;
  g->groups[0].originY = 700;

  DcvDispGrid disp[16];
  DcvInpGrid inp[16];
  DcvGridGroup groups[8];
  long long origin = 0;
  dcvh_read_grids(disp, inp, groups, &origin);
  EXPECT_EQ(std::string(disp[3].name), std::string(15, 'N'));
  EXPECT_EQ(disp[3].pitchX, 2540000);
  EXPECT_EQ(disp[3].sub[7][0], 11);
  EXPECT_EQ(disp[3].sub[7][1], 22);
  EXPECT_EQ(inp[5].dispGrid, 3);
  EXPECT_EQ(groups[2].grids[4], 5);
  EXPECT_EQ(groups[2].group, g->groups[2].letter);
  // The origin comes as one 64-bit value with X in the low half and Y in the high half. The low
  // half has to be cast back to 32 bits to regain its sign: 0xFFFFFED4 is -300.
  EXPECT_EQ(int32_t(origin & 0xFFFFFFFF), -300);
  EXPECT_EQ(int32_t(origin >> 32), 700);

  DcvGridGroup past;
  // The record is filled with a non-zero byte first, which shows that a refused call clears the
  // group letter and does not merely leave the record alone.
  std::memset(&past, 0x5A, sizeof past);
  EXPECT_EQ(DDM_DCV_GetTableGridIGG(8, &past), 0) << "only groups A-H";
  EXPECT_EQ(past.group, 0);
  EXPECT_EQ(DDM_DCV_GetTableGridDGT(16, &disp[0]), 0);
}

// The plane is walked to the end of its outline: the head is record 0 and the five vertices are
// records 1 to 5, so the void's head is at 6. Setting a new condition starts the search over and
// takes the new filters, but it leaves the two component fields as they were.
TEST_F(DcvTables, SetConditionMidPlaneResetsCursorsAndKeepsComponent) {
  AddPlane(1, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{10, 10}, {20, 10}, {20, 20}}, {0, 0});
  DcvCondition* c = dcvh_condition_mid_plane(ctx, 5);  // the outline and its closing vertex
  ASSERT_NE(c, nullptr);
  const DcvCondition before = *c;
  ASSERT_EQ(before.componentHead, 6);
  EXPECT_EQ(DDM_DCV_SetCondition(c, 0x14000, 2, 9), c);
  EXPECT_EQ(c->pageCursor, 0);
  EXPECT_EQ(c->dataPageCursor, 0);
  EXPECT_EQ(c->recordCursor, 0);
  EXPECT_EQ(c->plane, 0u);
  EXPECT_EQ(c->componentHead, before.componentHead);
  EXPECT_EQ(c->componentStart, before.componentStart);
  EXPECT_EQ(c->pageCode, 0x14000u);
  EXPECT_EQ(c->levelFilter, 2);
  EXPECT_EQ(c->numberFilter, 9);
  DDM_DCV_DeleteCondition(c);
}

}  // namespace
}  // namespace dcv_test

namespace dcv_test {
namespace {

// A row filled with the bytes 0x10, 0x11, ... after its number (and, for
// vias, after the set mode that keeps the row in use): spot fields of the
// record against the row offsets they come from.
void FillPattern(char* row, size_t from, size_t to) {
  // The value follows from the offset in the row, wherever the filling starts: offset 14 gets
  // 0x1E, and from offset 240 on the bytes start over at 0.
  for (size_t i = from; i < to; ++i) row[i] = char(0x10 + i);
}
int32_t RowWord(const char* row, size_t off) { return Word(row + off); }
// Widens the 16-bit field without a sign, as the record does, so that the two can be compared as
// 32-bit words.
int32_t RowU16(const char* row, size_t off) {
  uint16_t v;
  std::memcpy(&v, row + off, 2);
  return v;
}

TEST_F(DcvTables, ViaAndDefinedViaRowsReachTheirRecordFields) {
  void* t = DDM_Open_ViaTable(ctx);
  ASSERT_NE(t, nullptr);
  char* via = reinterpret_cast<char*>(TVT_Get_QNViaTblRec(t, 1));
  ASSERT_NE(via, nullptr);
  ASSERT_NE(TVT_Get_SetMode(reinterpret_cast<QNViaTblRec*>(via)), 0);
  FillPattern(via, 14, 552);
  char rec[552];
  ASSERT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_VIA, 0, rec), 1);
  // The 16-bit field at row offset 12 takes four bytes in the record, so the fields behind it lie
  // 2 bytes further on. The second one, at 22, raises the shift to 4, and from there row offset 24
  // answers to record offset 28.
  EXPECT_EQ(Word(rec + 12), RowU16(via, 12));
  EXPECT_EQ(Word(rec + 16), RowWord(via, 14));
  EXPECT_EQ(Word(rec + 20), RowWord(via, 18));
  EXPECT_EQ(Word(rec + 24), RowU16(via, 22));
  EXPECT_EQ(Word(rec + 28), RowWord(via, 24));
  EXPECT_EQ(Word(rec + 28 + 4 * 128), RowWord(via, 24 + 4 * 128));
  EXPECT_EQ(Word(rec + 544), RowWord(via, 540));
  EXPECT_EQ(Word(rec + 548), RowWord(via, 544));

  auto* defvia = static_cast<char*>(DDM_Open_DefViaTable(ctx));
  static_cast<DefViaTableHead*>(static_cast<void*>(defvia))->useSwitch = 1;
  char* row = defvia + kDefViaRowsOffset + kDefViaRowBytes;  // row 1
  ASSERT_EQ(Word(row), 1);
  FillPattern(row, 4, 410);
  char drec[428];
  ASSERT_EQ(DDM_DCV_GetTable(ctx, DCV_TBL_DEFVIA, 0, drec), 1);
  EXPECT_EQ(Word(drec + 8), RowU16(row, 8));
  EXPECT_EQ(Word(drec + 12), RowWord(row, 10));
  EXPECT_EQ(Word(drec + 12 + 4 * 31), RowWord(row, 10 + 4 * 31));
  // The last word checked lies at row offset 138 + 256 + 12 = 406 and ends at 410, exactly where
  // the pattern stops.
  EXPECT_EQ(Word(drec + 140 + 16 * 16 + 4 * 3), RowWord(row, 138 + 16 * 16 + 4 * 3)) << "group 16, word 3";
}

}  // namespace
}  // namespace dcv_test
