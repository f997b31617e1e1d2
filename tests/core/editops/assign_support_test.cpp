/*
 * Checks the assign-editing helpers: cutting the prefix off an assign, the stored pin name, the
 * stored current part, and the edit mark given to parts by prefix. The pin name and the current
 * part outlast the call that sets them, so the fixture resets that state around each test.
 */
#include "core/editops/assign_support.h"

#include <gtest/gtest.h>

#include <string>

#include "core/editops/edit_ops_state.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

struct AssignSupport : rats_test::RatsDesign {
  // The design is built before the first reset and torn down after the last one, so the stored
  // part is dropped while its page still exists.
  void SetUp() override {
    RatsDesign::SetUp();
    EditOpsStateReset();
  }
  void TearDown() override {
    EditOpsStateReset();
    RatsDesign::TearDown();
  }
  SymbolRec* Record(SymPlace* part) { return static_cast<SymbolRec*>(DAM_GetPage(dam(), part->partRecordPage)); }
};

TEST(AssignPrefix, LettersBeforeTheFirstDigitOrTheDigitFirstAssignLessItsMarker) {
  // A marker or blank counts only at the end: "12A*" gives "12A", while "12*3" keeps its marker.
  // Just one marker goes, so "1A**" gives "1A*".
  const struct {
    const char* assign;
    char marker;
    const char* prefix;
  } cases[] = {
      {"IC12", '*', "IC"}, {"R5A", '*', "R"},   {"ABC", '*', "ABC"}, {"12A*", '*', "12A"},
      {"12*3", '*', "12*3"}, {"1A  ", '*', "1A"}, {"1A**", '*', "1A*"}, {"", '*', ""},
      {"\x83\x41" "5", '*', "\x83\x41"},  // a double-byte letter before the digit
  };
  for (const auto& c : cases) {
    char out[kSymAssignBytes];
    // Filled with a non-zero byte so that a missing terminator, or an empty assign that writes
    // nothing, fails the comparison.
    std::memset(out, 0x55, sizeof out);
    DDM_ChangeAssGetAlph(c.assign, out, c.marker);
    EXPECT_STREQ(out, c.prefix) << c.assign;
  }
}

TEST_F(AssignSupport, PinNamesAreCutTo127BytesOnACharacterBoundary) {
  EXPECT_EQ(std::string(DDM_PanAssSetQnPinName(std::string(130, 'P').c_str())), std::string(127, 'P'));
  // The lead byte would be byte 127 and its trail byte 128, so the whole character goes and 126
  // bytes remain.
  const std::string split = std::string(126, 'P') + "\x83\x41" + "Q";  // the double-byte character would straddle
  EXPECT_EQ(std::string(DDM_PanAssSetQnPinName(split.c_str())), std::string(126, 'P'));
  DDM_PanAssSetQnPinName("A1");
  EXPECT_STREQ(DDM_PanAssGetQnPinName(), "A1");
  DDM_PanAssSetQnPinName(nullptr);
  EXPECT_STREQ(DDM_PanAssGetQnPinName(), "");
}

TEST_F(AssignSupport, TheCurrentPartFollowsItsPage) {
  auto* rec = static_cast<SymbolRec*>(DAM_CreatePage(dam(), 7, kPageCodeSymbol, sizeof(SymbolRec)));
  ASSERT_NE(rec, nullptr);
  std::strcpy(rec->assignName, "U1");
  EXPECT_EQ(DDM_PanAssSetQnSymAdr(rec), rec);
  // Growing may move the page, so from here only the returned pointer is used; rec may be stale.
  auto* grown = static_cast<SymbolRec*>(DAM_ReSizePage(dam(), rec, 4096, nullptr));
  ASSERT_NE(grown, nullptr);
  ASSERT_NE(DDM_PanAssGetQnSymAdr(), nullptr);
  EXPECT_EQ(DDM_PanAssGetQnSymAdr(), grown);
  EXPECT_STREQ(DDM_PanAssGetQnSymAdr()->assignName, "U1");
  DAM_DeletePage(dam(), No(grown));
  EXPECT_EQ(DDM_PanAssGetQnSymAdr(), nullptr);
  DDM_PanAssSetQnSymAdr(nullptr);
  EXPECT_EQ(DDM_PanAssGetQnSymAdr(), nullptr);
}

TEST_F(AssignSupport, PartsWhosePrefixIsInTheTableAreMarkedAndClearingUnmarksAll) {
  SymPlace* ic = NamedPart("IC1", {{1, 0, 0, 0, 1}});
  SymbolRec* icRec = Record(ic);
  SymbolRec* rRec = Record(NamedPart("R5", {{1, 100000, 0, 0, 2}}));
  SymbolRec* cRec = Record(NamedPart("C3", {{1, 200000, 0, 0, 3}}));
  SymbolRec* noName = Record(NamedPart("", {{1, 300000, 0, 0, 4}}));
  noName->head |= kPartAssignEditMark;  // left alone: no assign
  // The lower-case row has to match IC1, so the comparison ignores case.
  const AssignPrefixRow rows[] = {{"ic"}, {"R"}};
  const AssignEditState edit{'*', 2, rows};
  EXPECT_EQ(DDM_ChangeAssDspFlg(ctx, &edit, 1), 3);
  EXPECT_NE(icRec->head & kPartAssignEditMark, 0u);
  EXPECT_NE(rRec->head & kPartAssignEditMark, 0u);
  EXPECT_EQ(cRec->head & kPartAssignEditMark, 0u);
  EXPECT_EQ(DDM_ChangeAssDspFlg(ctx, &edit, 0), 0);
  EXPECT_EQ(icRec->head & kPartAssignEditMark, 0u);
  EXPECT_EQ(rRec->head & kPartAssignEditMark, 0u);
  EXPECT_NE(noName->head & kPartAssignEditMark, 0u);
}

TEST_F(AssignSupport, ThePlacementPageComesFromThePartPagesKey) {
  SymPlace* part = NamedPart("U2", {{1, 0, 0, 0, 1}});
  DataPH* rec = DAM_GetPageHeader(Record(part));
  // The lookup goes by key[3] alone here: one number higher, with no such placement, gives null.
  rec->key[3].value = part->symbolNo;
  EXPECT_EQ(DDM_ChangeAssGetSymPlace(ctx, rec), part);
  rec->key[3].value = part->symbolNo + 1;
  EXPECT_EQ(DDM_ChangeAssGetSymPlace(ctx, rec), nullptr);
}

}  // namespace
