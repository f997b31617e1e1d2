/*
 * Pins the behaviour of the one pin table that the whole process shares. Entries are appended,
 * then found by name or number, and the index returned by either route is what the getters and the
 * update take. Failures are reported as -1 throughout. Since there is no table handle, each test
 * has to start from PinNameTBL_Init.
 */
#include "core/base/check/pin_name_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/check/pin_name_table_internal.h"

namespace {

// Entries left by another test would shift the indices expected here, so the table is emptied on
// both sides of each test.
class PinNameTable : public ::testing::Test {
 protected:
  void SetUp() override { PinNameTBL_Init(); }
  void TearDown() override { PinNameTBL_Init(); }
};

// Negative numbers mark unnumbered pins. Counting starts at the argument and advances only for
// those, so indices 1 and 3 get 10 and 11 while 3 and 5 stay.
TEST_F(PinNameTable, AssignNumbersTheUnnumberedInIndexOrder) {
  const int16_t pins[] = {3, -1, 5, -1};
  for (int16_t p : pins) PinNameTBL_Append(p, "P", -1, -1);
  EXPECT_EQ(PinNameTBL_PinnoAssign(10), 0);
  const int16_t want[] = {3, 10, 5, 11};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PinNameTBL_Pinno(i), want[i]) << i;
}

TEST_F(PinNameTable, AFullTableRefusesAndKeepsItsEntries) {
  // Append returns the index of the new entry, which grows by one from 0.
  for (int i = 0; i < kPinNameTableSize; ++i) ASSERT_EQ(PinNameTBL_Append(static_cast<int16_t>(i), "A", i, i), i);
  EXPECT_EQ(PinNameTBL_Append(5000, "LAST", 1, 1), -1);
  EXPECT_EQ(PinNameTBL_Pinno(kPinNameTableSize - 1), kPinNameTableSize - 1);
  EXPECT_EQ(PinNameTBL_Netno(kPinNameTableSize), -1);
  EXPECT_EQ(PinNameTBL_PinnameCheck("LAST"), -1);
}

// Names that agree in their first eight bytes are the same name to the lookup, and the stored
// entry's index is returned. Names shorter than that must match in full.
TEST_F(PinNameTable, NamesMatchOnTheirFirstEightBytes) {
  PinNameTBL_Append(1, "ABCDEFGH1", -1, -1);
  PinNameTBL_Append(2, "1", -1, -1);
  PinNameTBL_Append(3, "10", -1, -1);
  struct Case {
    const char* name;
    int want;
  } cases[] = {
      {"ABCDEFGH2", 0},    // nine characters, the first eight shared
      {"ABCDEFGH", 0},     // eight characters and a longer name beginning with them
      {"ABCDEFG", -1},
      {"1", 1},            // a shorter name is not a prefix match
      {"10", 2},
      {"100", -1},
      {"", -1},            // the empty name is never found
  };
  for (const Case& c : cases) EXPECT_EQ(PinNameTBL_PinnameCheck(c.name), c.want) << c.name;
  EXPECT_EQ(PinNameTBL_PinnameCheck(nullptr), -1);
}

TEST_F(PinNameTable, NumberLookupsAndUpdates) {
  PinNameTBL_Append(-1, "A", -1, -1);
  PinNameTBL_Append(7, "B", -1, -1);
  PinNameTBL_Append(7, "C", -1, -1);
  EXPECT_EQ(PinNameTBL_PinnoCheck(7), 1);   // the first with the number
  EXPECT_EQ(PinNameTBL_PinnoCheck(-1), -1); // a negative number is never found
  EXPECT_EQ(PinNameTBL_PinnoCheck(8), -1);
  EXPECT_EQ(PinNameTBL_Update(0, 4, 12, 34), 0);
  EXPECT_EQ(PinNameTBL_Pinno(0), 4);
  EXPECT_EQ(PinNameTBL_Netno(0), 12);
  EXPECT_EQ(PinNameTBL_NetnoLogic(0), 34);
  // The three entries take indices 0 to 2, so 3 is the first one out of range.
  EXPECT_EQ(PinNameTBL_Update(3, 1, 1, 1), -1);
  EXPECT_EQ(PinNameTBL_Update(-1, 1, 1, 1), -1);
}

// An index kept from before the init must not reach the old values 2 and 3.
TEST_F(PinNameTable, LookupsByIndexFailAfterInit) {
  PinNameTBL_Append(1, "A", 2, 3);
  PinNameTBL_Init();
  EXPECT_EQ(PinNameTBL_Netno(0), -1);
  EXPECT_EQ(PinNameTBL_NetnoLogic(0), -1);
  EXPECT_EQ(PinNameTBL_Pinno(0), -1);
  EXPECT_EQ(PinNameTBL_Update(0, 1, 1, 1), -1);
  EXPECT_EQ(PinNameTBL_PinnameCheck("A"), -1);
}

// At most 13 bytes of text are kept. Twelve letters and a double-byte character need 14, so the
// cut would leave a lone lead byte; the whole character is dropped and 12 bytes remain.
TEST_F(PinNameTable, StoredNamesAreBoundedAndTerminated) {
  struct Case {
    const char* in;
    const char* stored;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLM"},  // cut to 13 bytes
      {"ABCDEFGHIJKL\x95\x5C", "ABCDEFGHIJKL"},          // a double-byte character is not split
      {"ABCDEFGHIJK\x95\x5C", "ABCDEFGHIJK\x95\x5C"},    // it fits in 13 bytes
      {"AB\x95", "AB"},                                   // a lone lead byte at the end
  };
  for (const Case& c : cases) {
    int16_t i = PinNameTBL_Append(1, c.in, -1, -1);
    const PinNameEntry* e = PinNameTBL_Entry(i);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, c.stored);
    EXPECT_EQ(e->name[kPinNameEntryBytes - 1], '\0');
  }
  // A null name still takes an entry, stored with an empty name.
  const PinNameEntry* e = PinNameTBL_Entry(PinNameTBL_Append(1, nullptr, -1, -1));
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->name, "");
}

}  // namespace
