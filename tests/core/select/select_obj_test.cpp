/*
 * Checks selection conditions and selection lists on their own, with a null context in every call.
 * A condition holds the filters of a search and a cursor that survives refilling; a list holds
 * groups whose entry array starts at 200 and doubles when full. Adding returns the list to go on
 * with, so the tests carry that pointer forward and free it themselves at the end.
 */
#include "core/select/select_obj.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/heap/heap_internal.h"
#include "tests/support/test_env.h"

namespace {

TEST(SelCondition, NewConditionHasAClearCursorAndTheFilters) {
  SelCondition* c = DDM_CleateSelCondition(nullptr, nullptr, 0xA5030, 7, 3, 12, "R1", nullptr, 1);
  ASSERT_NE(c, nullptr);
  for (int32_t w : c->cursor) EXPECT_EQ(w, 0);
  EXPECT_EQ(c->pageCode, 0xA5030);
  EXPECT_EQ(c->level, 7);
  EXPECT_EQ(c->number, 3);
  EXPECT_EQ(c->net, 12);
  EXPECT_STREQ(c->name1, "R1");
  EXPECT_STREQ(c->name2, "");
  EXPECT_EQ(c->numberKind, 1);
  EXPECT_NE(DDM_DelSelCondition(nullptr, c), 0);
  EXPECT_EQ(DDM_DelSelCondition(nullptr, nullptr), 1);
}

TEST(SelCondition, RefillingKeepsTheCursor) {
  SelCondition* c = DDM_CleateSelCondition(nullptr, nullptr, 0, 0, 0, 0, "A", "B", 0);
  c->cursor[0] = 4;
  c->cursor[2] = 9;
  EXPECT_EQ(DDM_SetSelCondition(nullptr, c, nullptr, 0x3030, 2, 0, 5, nullptr, "C", 0), c);
  EXPECT_EQ(c->cursor[0], 4);
  EXPECT_EQ(c->cursor[2], 9);
  EXPECT_EQ(c->level, 2);
  EXPECT_EQ(c->net, 5);
  // A null name empties the field; it does not keep the earlier "A".
  EXPECT_STREQ(c->name1, "");
  EXPECT_STREQ(c->name2, "C");
  DDM_DelSelCondition(nullptr, c);
}

TEST(SelCondition, LongNamesAreCutWithoutSplittingACharacter) {
  // 126 single bytes then a double-byte character: it would end at byte 128.
  std::string name(126, 'a');
  name += "\x82\xa0";
  name += "tail";
  SelCondition* c = DDM_CleateSelCondition(nullptr, nullptr, 0, 0, 0, 0, name.c_str(), std::string(300, 'b').c_str(), 0);
  // A name field takes 127 bytes before its terminator. The double-byte character would need bytes
  // 127 and 128, so the cut moves back to 126, while the plain 'b' name fills all 127.
  EXPECT_EQ(std::string(c->name1), std::string(126, 'a'));
  EXPECT_EQ(std::string(c->name2), std::string(127, 'b'));
  DDM_DelSelCondition(nullptr, c);
}

TEST(SelectObj, NewListHasOneEmptyGroupOfFreshEntries) {
  SelectObj* o = DDM_SelectObjCreate(nullptr);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(DDM_GetSelectGrpNum(nullptr, o), 1);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(nullptr, o, 0), 0);
  EXPECT_EQ(o->grp[0]->capacity, 200);
  EXPECT_EQ(o->grp[0]->reserved, 0);
  // The last of the 200 slots is checked, as the whole array has to be initialised and not just
  // the first entry.
  EXPECT_EQ(o->grp[0]->data[199].pageNo, MakeDAMPageNo(0, 0));
  EXPECT_EQ(o->grp[0]->data[199].words[5], 0);
  EXPECT_NE(DDM_SelectObjFree(nullptr, o), 0);
}

TEST(SelectObj, AddingToNullMakesAListAndThe201stEntryDoublesTheGroup) {
  SelectObj* o = DDM_SelectObj_AddData(nullptr, nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(nullptr, o, 0), 1);
  const SelectGrpData& e = o->grp[0]->data[0];
  EXPECT_EQ(e.flags, 1);
  EXPECT_EQ(e.pageNo, 2u);
  EXPECT_EQ(e.index, 3);
  EXPECT_EQ(e.ownerPageNo, 7u);
  EXPECT_EQ(e.words[3], 11);
  EXPECT_EQ(e.words[4], 0);
  // Entry 0 is there already, so 200 more adds make 201. The last of them finds 200 of 200 slots
  // taken and doubles the capacity to 400.
  for (int i = 1; i < 201; ++i) o = DDM_SelectObj_AddData(nullptr, o, 0, 0, i, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(nullptr, o, 0), 201);
  EXPECT_EQ(o->grp[0]->capacity, 400);
  EXPECT_EQ(o->grp[0]->data[0].flags, 1);
  EXPECT_EQ(o->grp[0]->data[199].index, 199);
  EXPECT_EQ(o->grp[0]->data[200].index, 200);
  // Slot 399 is the end of the added half: it must be cleared, while entries 0 to 199 keep their
  // contents across the growth.
  EXPECT_EQ(o->grp[0]->data[399].index, 0);
  DDM_SelectObjFree(nullptr, o);
}

TEST(SelectObj, GrowingOnlyWhenFull) {
  SelectObj* o = DDM_SelectObj_GrowGrp(nullptr, nullptr, 0);
  ASSERT_NE(o, nullptr);
  // With room left the same pointer comes back and the capacity stays as it was.
  EXPECT_EQ(DDM_SelectObj_GrowGrp(nullptr, o, 0), o);
  EXPECT_EQ(o->grp[0]->capacity, 200);
  DDM_SelectObjFree(nullptr, o);
}

TEST(SelectObj, NullListsCountNothing) {
  EXPECT_EQ(DDM_GetSelectGrpNum(nullptr, nullptr), 0);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(nullptr, nullptr, 0), 0);
  // Freeing a null list gives 0, unlike deleting a null condition, which gives 1.
  EXPECT_EQ(DDM_SelectObjFree(nullptr, nullptr), 0);
}

TEST(SelectObj, AFailedGrowthKeepsTheEntries) {
  SelectObj* o = nullptr;
  // Filling exactly to capacity makes the next add the one that must allocate.
  for (int i = 0; i < 200; ++i) o = DDM_SelectObj_AddData(nullptr, o, 0, 0, i, 0, 0, 0, 0, 0, 0, 0, 0);
  tolva::test::MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました", plat::IDOK);
  MemTestFailAfter(0);
  // The result is not stored in o: the null would lose the old list, which still holds its 200
  // entries and still has to be freed.
  EXPECT_EQ(DDM_SelectObj_AddData(nullptr, o, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
  MemTestFailAfter(-1);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(nullptr, o, 0), 200);
  EXPECT_EQ(o->grp[0]->data[199].index, 199);
  DDM_SelectObjFree(nullptr, o);
}

}  // namespace
