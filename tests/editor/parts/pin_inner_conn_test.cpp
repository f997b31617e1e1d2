// The inner-layer connection of a placed part's pins from a part table
// comment, and the part class's list settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db/pages/inner_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "editor/parts/part_class_list.h"
#include "editor/parts/pin_inner_conn.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Both bits must be set for a pin to count as connected, which is why State compares with the
// whole mask instead of testing for any bit.
constexpr uint32_t kConnected = 0x4000000u | 0x2000000u;

// A three-pin part on via 5 and an inner table that leads from via 5 through a letter to another
// via. A token such as A1 moves pin 1 to via 11. The tests read the outcome through State and
// start each case afresh with Reset.
struct InnerConn : tolva::test::SelEngineFixture {
  DataPH* pins = nullptr;
  void SetUp() override {
    SelEngineFixture::SetUp();
    ASSERT_EQ(DDM_Init_InnerTable(ctx), 1);
    InnerTable* t = DDM_Open_InnerTable(ctx);
    ASSERT_NE(t, nullptr);
    t->rows[0].via[0] = 5;  // pins on via 5 ...
    // D has a row but no via (-1), which is a different failure from a letter without any row,
    // such as X in the cases below.
    const struct {
      char letter;
      int32_t via;
    } rows[] = {{'A', 11}, {'B', 12}, {'C', 13}, {'D', -1}};
    for (int r = 0; r < 4; ++r) t->rows[r + 1].code = rows[r].letter, t->rows[r + 1].via[0] = rows[r].via;
    // ... of a part with the pins 1, 2 and 3.
    pins = PDP_AllocNewDataArea_Pin(7, 3);
    ASSERT_NE(pins, nullptr);
    dam_Set_cnt_of_DataPH(pins, 3);
    for (int i = 0; i < 3; ++i) {
      QNFigRec& p = Pin(i);
      p.kind = kFigKindVia, p.tableNo = 5;
      // The pins are named "1", "2" and "3", the names that the tokens carry after their letter.
      p.u.via.name[0] = char('1' + i);
    }
  }
  QNFigRec& Pin(int i) { return static_cast<QNFigRec*>(DAM_GetPageData(pins))[i]; }
  // One entry for each pin: its via number, with a plus when connected. With only pin 1 connected
  // through A this gives "11+ 5 5 ".
  std::string State() {
    std::string s;
    for (int i = 0; i < 3; ++i)
      s += std::to_string(Pin(i).tableNo) + ((Pin(i).status & kConnected) == kConnected ? "+ " : " ");
    return s;
  }
  void Reset() {
    for (int i = 0; i < 3; ++i) Pin(i).tableNo = 5, Pin(i).status = 0;
  }
};

TEST_F(InnerConn, TokensConnectTheirPinsAndBadOnesWarnWithoutStoppingTheRest) {
  struct Case {
    const char* def;
    const char* after;
    const char* warning;  // null: none
  } cases[] = {
      {":A1,B2 C3", "11+ 12+ 13+ ", nullptr},
      {":A1,,  B2", "11+ 12+ 5 ", nullptr},
      {"A1,B2", "5 5 5 ", nullptr},  // no colon
      {":", "5 5 5 ", nullptr},
      {":A9,B2", "5 12+ 5 ", "指定されたピン(9)が見つかりません。内層導通しません。"},
      {":D1,C3", "5 5 13+ ", "内層導通情報が見つかりません。内層導通しません。"},
      {":X1,C3", "5 5 13+ ", "内層導通情報が見つかりません。"},  // a letter without a row
      // Longer than the field: the text and the name are cut, never overrun.
      {":A1,B2,C3               D1", "11+ 12+ 13+ ", nullptr},  // D1 lies past 23 bytes
      {":A1234567890123456789012345678901", "5 5 5 ", "12345678901234567890"},
  };
  for (const Case& c : cases) {
    Reset();
    // The box log is emptied for each case, so that the count below covers this case alone.
    MsgBoxScript::Clear();
    if (c.warning) MsgBoxScript::Expect(c.warning);
    // The result is 1 even when a token fails: the warning is the only sign of it, and later
    // tokens still take effect.
    EXPECT_EQ(SymPinInnerConnSet(c.def, pins, ctx, nullptr), 1) << c.def;
    EXPECT_EQ(State(), c.after) << c.def;
    ASSERT_EQ(MsgBoxScript::Shown().size(), c.warning ? 1u : 0u) << c.def;
    if (c.warning) {
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警　告");
    }
  }
  // Without a pin page there is nothing to connect, and the call still returns 1.
  EXPECT_EQ(SymPinInnerConnSet(":A1", nullptr, ctx, nullptr), 1);
}

TEST(PartClassList, SettingsAreTheClassFields) {
  PdpClass c{};
  std::memcpy(c.placedListColumns, "ABS", 3);
  std::memcpy(c.partListColumns, "ABSZRMH", 7);
  c.sortOrder = 1;
  EXPECT_STREQ(PdpClassListOptions(&c), "ABS");
  // Exactly seven bytes are compared, so the check does not rely on a terminator after the
  // columns.
  EXPECT_EQ(std::string(PdpClassListColumns(&c), 7), "ABSZRMH");
  EXPECT_EQ(PdpClassSetListSortOrder(&c, 2), 1);
  EXPECT_EQ(PdpClassListSortOrder(&c), 2);
}

}  // namespace
