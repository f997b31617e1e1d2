/*
 * Checks the index pages that list the data pages of a shape, and the lookups and walks over
 * shapes and parts: by name, by key, by part and pin text, and through a selection condition.
 * Placing a part with the fixture also builds its indexed form, so the lookup tests place parts
 * first. The pin name check reports through scripted message boxes.
 */
#include "core/db/parts/shape_index.h"

#include <gtest/gtest.h>

#include "core/db/parts/part_lookup.h"
#include "core/db/store/root_pages.h"
#include "core/select/select_obj.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

using parts_test::PartsDesign;
using tolva::test::MsgBoxScript;

TEST_F(PartsDesign, IndexPageGrowsOnThe65thEntryAndKeepsItsNumber) {
  FmtSymShape* s = DDM_CreateShapeIndexPage(ctx, "BIG", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->capacity, 64);
  EXPECT_EQ(DAM_GetPageHeader(s)->pageSize, kDataPHBytes + 120 + 4 * 64);
  DAMPageNo no = No(s);
  std::vector<DAMPageNo> added;
  for (int i = 0; i < 65; ++i) {
    void* page = DAM_CreatePage(dam(), kDamShapes, kPageCodeShapeLine, 16);
    added.push_back(No(page));
    // The call returns the index page to use from here on. The 65th entry doubles the capacity
    // from 64 to 128, which adds 4 * 64 = 256 bytes to the page.
    s = DDM_ShapeIndexAddPage(ctx, s, page);
    ASSERT_NE(s, nullptr);
  }
  EXPECT_EQ(No(s), no);
  EXPECT_EQ(s->capacity, 128);
  EXPECT_EQ(s->count, 65);
  EXPECT_EQ(DAM_GetPageHeader(s)->pageSize, kDataPHBytes + 120 + 4 * 128);
  for (int i = 0; i < 65; ++i) EXPECT_EQ(ShapeIndexPages(s)[i], added[size_t(i)]);
  EXPECT_TRUE(IsPagenoEmpty(ShapeIndexPages(s)[65]));
}

// Trailing blanks do not count in either kind of name, and the lookup of DIP1 shows that a prefix
// is not enough.
TEST_F(PartsDesign, ShapeNamesIgnoreCaseAndPartTypeNamesDoNot) {
  DataPH* dip = MakeShape("dip14", {{1, "1", 0, 0}});
  DataPH* part = Place(dip, "U1", "74hc00");
  EXPECT_NE(DDM_GetSymShape_name(ctx, "DIP14   "), nullptr);
  EXPECT_NE(DDM_GetSymShapePageNo_name(ctx, "Dip14"), 0u);
  EXPECT_EQ(DDM_GetSymShape_name(ctx, "DIP1"), nullptr);
  EXPECT_NE(DDM_GetSLIBShapeInfo_name(ctx, "74hc00  "), nullptr);
  EXPECT_EQ(DDM_GetSLIBShapeInfo_name(ctx, "74HC00"), nullptr);
  DAMPageNo no = 0;
  EXPECT_NE(DDM_GetSymShapePage_ShpKey(ctx, &no, dip->key[3].value), nullptr);
  EXPECT_EQ(no, DDM_GetSymShapePageNo_name(ctx, "dip14"));
  EXPECT_EQ(DDM_GetSymShape_ShpKey(ctx, dip->key[3].value + 65536), nullptr);  // 16 bits kept
  SymPlace* place = DDM_GetSymPlace_Key(ctx, &no, part->key[3].value);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place, DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value));
  EXPECT_EQ(DAM_GetPage(dam(), no), place);
}

// Blanks are removed inside the text as well as around the dash. Without a dash the whole text is
// the part name and the pin is empty.
TEST(AssignPin, TheLastDashSplitsAndBlanksAreDropped) {
  struct Case {
    const char* text;
    const char* assign;
    const char* pin;
  } cases[] = {{"U1-3", "U1", "3"}, {"IC-1-A", "IC-1", "A"}, {"U 1 - 3", "U1", "3"}, {"U1", "U1", ""},
               {"-5", "", "5"}};
  for (const Case& c : cases) {
    char a[128], p[128];
    ASSERT_EQ(DDM_SplitAssignPin(c.text, a, p), 1) << c.text;
    EXPECT_STREQ(a, c.assign) << c.text;
    EXPECT_STREQ(p, c.pin) << c.text;
  }
  char a[128], p[128];
  // Each output holds 127 characters and a terminator. Trailing blanks do not count towards that
  // limit, so 127 letters and three blanks pass, while 128 letters are refused.
  std::string longest(127, 'X'), tooLong(128, 'X');
  EXPECT_EQ(DDM_SplitAssignPin((longest + "   ").c_str(), a, p), 1);
  EXPECT_EQ(DDM_SplitAssignPin(tooLong.c_str(), a, p), 0);
}

// With a pin the result is the pin's placed position, 5000 + 300 = 5300 for U1-3; without one it
// is the part's own point. A net needs a pin, so plain U1 fails there.
TEST_F(PartsDesign, AssignPinsFindPinsPartsAndNets) {
  DataPH* shape = MakeShape("SO3", {{1, "1", 100, 0}, {2, "2", 200, 0}, {3, "3", 300, 0}});
  DataPH* u1 = Place(shape, "U1", "IC", 5000, 6000);
  Place(shape, "IC-1", "IC", 7000, 0);
  PdpRecords<SymPinRec>(PDP_GetCripSymUsePinData(u1))[2].lgNet = 42;
  FmtXY at{};
  DataPH* part = nullptr;
  ASSERT_EQ(DDM_GetPoint_AssignPin(ctx, "U 1 - 3", &at, &part), 1);
  EXPECT_EQ(at.x, 5300);
  EXPECT_EQ(part, u1);
  ASSERT_EQ(DDM_GetPoint_AssignPin(ctx, "U1", &at, &part), 1);
  EXPECT_EQ(at.x, 5000);
  EXPECT_EQ(at.y, 6000);
  ASSERT_EQ(DDM_GetPoint_AssignPin(ctx, "IC-1-2", &at, &part), 1);
  EXPECT_EQ(at.x, 7200);
  EXPECT_EQ(DDM_GetPoint_AssignPin(ctx, "U1-9", &at, &part), 0);
  EXPECT_EQ(DDM_GetPoint_AssignPin(ctx, "U2-1", &at, &part), 0);
  EXPECT_EQ(DDM_GetPoint_AssignPin(ctx, std::string(128, 'U').c_str(), &at, &part), 0);
  int32_t net = 0;
  ASSERT_EQ(DDM_GetNetno_AssignPin(ctx, "U1-3", &net), 1);
  EXPECT_EQ(net, 42);
  EXPECT_EQ(DDM_GetNetno_AssignPin(ctx, "U1", &net), 0);
  // An empty assign name matches the first live part.
  ASSERT_EQ(DDM_GetPoint_AssignPin(ctx, "-1", &at, &part), 1);
  EXPECT_EQ(part, u1);
}

// The cursor counts the deleted R1 as well, so it stands at 2 after R2 is returned and stays there
// when the walk ends. The caller frees each selection object and the condition.
TEST_F(PartsDesign, PartWalkSkipsDeletedPartsAndEndsAtTheCount) {
  DataPH* shape = MakeShape("S", {{1, "1", 0, 0}});
  DataPH* a = Place(shape, "R1", "R");
  Place(shape, "R2", "R");
  PdpRecords<SymbolRec>(a)->head |= kPdpDeleted;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
  SelectObj* sel = DDM_GetNextSymbolData(ctx, cond);
  ASSERT_NE(sel, nullptr);
  EXPECT_STREQ(PdpRecords<SymbolRec>(DDM_GetSelectQnSymAdr(ctx, sel))->assignName, "R2");
  EXPECT_EQ(cond->cursor[0], 2);
  EXPECT_EQ(cond->currentPage, DDM_GetSelectFirstPage(ctx, sel));
  EXPECT_EQ(DDM_GetSelectSymShapePage(ctx, sel), DDM_GetSymShape_name(ctx, "S"));
  DDM_SelectObjFree(ctx, sel);
  EXPECT_EQ(DDM_GetNextSymbolData(ctx, cond), nullptr);
  EXPECT_EQ(cond->cursor[0], 2);
  DDM_DelSelCondition(ctx, cond);

  // A fresh condition starts the shape walk from the beginning. Both parts use S, yet it is
  // returned once.
  cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
  char name[66];
  sel = DDM_GetNextShapeData(cond, ctx, name);
  ASSERT_NE(sel, nullptr);
  EXPECT_STREQ(name, "S");
  DDM_SelectObjFree(ctx, sel);
  EXPECT_EQ(DDM_GetNextShapeData(cond, ctx, name), nullptr);
  DDM_DelSelCondition(ctx, cond);
}

// Names equal up to trailing blanks may share a number. Three different names on number 1 give a
// single box and result 0, whereas a pin number of -1 gives a box but still result 1.
TEST_F(PartsDesign, PinNameCheckWarnsOfSharedNumbersAndOfUnnumberedNames) {
  struct Case {
    std::vector<parts_test::PadPlan> pads;
    int result;
    std::vector<const char*> boxes;
  } cases[] = {
      {{{1, "1", 0, 0}, {1, "1  ", 1, 0}}, 1, {}},
      {{{1, "A", 0, 0}, {1, "B", 1, 0}, {1, "C", 2, 0}}, 0, {"ピン番号 1 が重複"}},
      {{{-1, "X", 0, 0}, {2, "2", 1, 0}}, 1, {"ピン X はピン番号が－１"}},
  };
  int k = 0;
  for (const Case& c : cases) {
    MsgBoxScript::Clear();
    for (const char* b : c.boxes) MsgBoxScript::Expect(b);
    DataPH* shape = MakeShape(("CHK" + std::to_string(k++)).c_str(), c.pads);
    Place(shape, "", "T");
    EXPECT_EQ(DDM_ShpPinNameCheck_qnshp(ctx, nullptr, shape), c.result);
    EXPECT_EQ(MsgBoxScript::Shown().size(), c.boxes.size());
  }
  // The second case's shape is still in the design, so the check over all shapes fails; its boxes
  // are allowed without being listed.
  MsgBoxScript::AllowAll();
  EXPECT_EQ(DDM_AllShpPinNameCheck(ctx, nullptr), 0);
}

}  // namespace
