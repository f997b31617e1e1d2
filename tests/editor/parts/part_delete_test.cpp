// Whole-part deletes and restores of the part commands, marked copies and
// moves, and the assign-name check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_connect.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/page_lists.h"
#include "core/nets/part_move.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "editor/parts/part_delete.h"
#include "editor/parts/part_marked.h"
#include "tests/core/db/parts/parts_fixture.h"

namespace {

// Calls the delete, copy and move functions directly, without the command thread, on parts of a
// shape with two pins. Deletes are judged by the flags of the part and its pins and by the reports
// sent.
struct PartDelete : parts_test::PartsDesign {
  DataPH* shape = nullptr;
  void SetUp() override {
    PartsDesign::SetUp();
    shape = MakeShape("S", {{1, "1", 1000, 0}, {2, "2", -1000, 0}});
  }
  // A list of the parts, each in the state.
  ElemPickList* List(const std::vector<DataPH*>& parts, int32_t state) {
    // The list type already includes one entry, so n parts need n - 1 more. The vector must not be
    // empty, since its size minus one would wrap round. The caller frees the list with MemFree.
    const size_t bytes = sizeof(ElemPickList) + (parts.size() - 1) * sizeof(ElemPickEntry);
    auto* l = static_cast<ElemPickList*>(MemAlloc(nullptr, bytes, "test"));
    l->count = int32_t(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      l->entries[i].part = parts[i];
      l->entries[i].pins = PDP_GetCripSymUsePinData(parts[i]);
      l->entries[i].opState = state;
    }
    return l;
  }
  static SymbolRec& Rec(DataPH* p) { return *PdpSymRecord(p); }
  static bool PinsDeleted(DataPH* part) {
    DataPH* pins = PDP_GetCripSymUsePinData(part);
    const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(pins));
    // True only if every pin record has the deleted flag, so after a restore a false result says
    // that at least one pin is back. A part with no pins would give true.
    bool all = true;
    for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(pins); ++i) all = all && (r[i].status & kFigDeleted);
    return all;
  }
  // (operation, first value) of every delete report since the last call.
  static std::vector<std::pair<int, int32_t>> Deletes() {
    std::vector<std::pair<int, int32_t>> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      if (r.operation == kTzmcDelete && r.dataCode == kPageCodeSymbol) out.push_back({r.operation, r.values[0]});
    return out;
  }
};

TEST_F(PartDelete, ARestoreAfterADeleteBringsThePartBackWithItsPins) {
  DataPH* part = Place(shape, "U1", "IC");
  const int32_t no = Rec(part).elementNo;
  ElemPickList* list = List({part}, 0);
  TZMC_TestTakeReports();
  // The third argument gives the direction: 1 deletes and 0 restores. The same list entry is used
  // for both.
  ASSERT_EQ(PdpSymDelete(ctx, nullptr, 1, &list->entries[0]), 1);
  EXPECT_NE(Rec(part).head & kPdpDeleted, 0u);
  EXPECT_TRUE(PinsDeleted(part));
  EXPECT_EQ(list->entries[0].opState, kPdpOpDeleted);
  EXPECT_EQ(Deletes(), (std::vector<std::pair<int, int32_t>>{{kTzmcDelete, 1}}));
  ASSERT_EQ(PdpSymDelete(ctx, nullptr, 0, &list->entries[0]), 1);
  EXPECT_EQ(Rec(part).head & kPdpDeleted, 0u);
  EXPECT_FALSE(PinsDeleted(part));
  EXPECT_EQ(Rec(part).elementNo, no);
  EXPECT_EQ(Deletes(), (std::vector<std::pair<int, int32_t>>{{kTzmcDelete, 0}}));
  ElemPickEntry empty{};
  // An entry without a part counts as done: the call gives 1 and reports nothing.
  EXPECT_EQ(PdpSymDelete(ctx, nullptr, 1, &empty), 1);
  EXPECT_TRUE(Deletes().empty());
  MemFree(nullptr, list, "test");
}

// The pin's net is gone with the deleted part and comes back with it.
TEST_F(PartDelete, ARestoreBringsThePinsNetBack) {
  DataPH* part = Place(shape, "U1", "IC");
  // Looks the pin up afresh by part name and pin name on every call, so it sees what the design
  // holds at that moment. The lookup finds no deleted part, and the selection it gives has to be
  // freed here.
  auto netOfPin1 = [&]() -> int32_t {
    SelectObj* sel = DDM_GetSymPinDataFromAssignPin(ctx, "U1", "1");
    const int32_t net = sel ? DDM_GetSymPinLGNet(ctx, sel, 0, 0) : -2;  // -2: no live part
    if (sel) DDM_SelectObjFree(ctx, sel);
    return net;
  };
  SelectObj* sel = DDM_GetSymPinDataFromAssignPin(ctx, "U1", "1");
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(DDM_SetSymPinLGNet(ctx, sel, 0, 5, "N5", "N5", 1, 0, 0), 1);
  DDM_SelectObjFree(ctx, sel);
  // Checked before the delete, so that the 5 after the restore proves a return and not a net that
  // was missing all along.
  ASSERT_EQ(netOfPin1(), 5);
  ElemPickList* list = List({part}, 0);
  PdpSymDelete(ctx, nullptr, 1, &list->entries[0]);
  EXPECT_EQ(netOfPin1(), -2);
  PdpSymDelete(ctx, nullptr, 0, &list->entries[0]);
  EXPECT_EQ(netOfPin1(), 5);
  EXPECT_EQ(DDM_SymPinNetInfCheck(ctx, part), 1);
  MemFree(nullptr, list, "test");
}

TEST_F(PartDelete, DeletingThreeNewCopiesLeavesTheSource) {
  DataPH* source = Place(shape, "U1", "IC");
  std::vector<DataPH*> copies{Place(shape, "", "IC", 1000), Place(shape, "", "IC", 2000), Place(shape, "", "IC", 3000)};
  // The copies have no assign name, like those the copy command makes, and their entries are
  // marked as new copies before PdpSymDeleteCopy removes them one by one.
  ElemPickList* list = List(copies, kPdpOpNewCopy);
  for (int32_t i = 0; i < list->count; ++i) PdpSymDeleteCopy(ctx, &list->entries[i]);
  for (DataPH* c : copies) EXPECT_NE(Rec(c).head & kPdpDeleted, 0u);
  EXPECT_EQ(Rec(source).head & kPdpDeleted, 0u);
  EXPECT_EQ(Deletes().size(), 3u);
  MemFree(nullptr, list, "test");
}

TEST_F(PartDelete, MarkedCopiesOfALockedPartAreUnlockedNewAndMarked) {
  DataPH* source = Place(shape, "U1", "IC", 0, 0);
  // Bit 2 is the mark that the call below selects by; the lock is set to see whether it is passed
  // on.
  Rec(source).head |= kPdpLocked | 2;
  const int32_t sourceNo = Rec(source).elementNo;
  // Takes the parts marked with 2 and makes two copies, (1000, 500) further on each time.
  PdpSymCopyMarked(ctx, 2, 1000, 500, 2);
  std::vector<SymbolRec*> copies;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (Rec(p).elementNo != sourceNo) copies.push_back(&Rec(p));
  ASSERT_EQ(copies.size(), 2u);
  std::vector<int32_t> xs;
  for (SymbolRec* c : copies) {
    // Neither the lock nor the selecting mark goes over to the copies; they get bit 1 instead,
    // which the source does not. The interactive copy command, by contrast, keeps the lock.
    EXPECT_EQ(c->head & (kPdpLocked | 2u), 0u);
    EXPECT_EQ(c->head & 1u, 1u);
    EXPECT_EQ(c->assignName[0], '\0');
    EXPECT_NE(c->elementNo, sourceNo);
    // Copies at (1000, 500) and (2000, 1000) both have y at half of x, so this holds in whichever
    // order the pages are found.
    EXPECT_EQ(c->y, c->x / 2);
    xs.push_back(c->x);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<int32_t>{1000, 2000}));
  EXPECT_NE(copies[0]->elementNo, copies[1]->elementNo);
  EXPECT_EQ(Rec(source).head & 1u, 0u);
}

TEST_F(PartDelete, AMarkedMoveTakesPartsWithEveryBitOfTheMask) {
  DataPH* both = Place(shape, "U1", "IC", 0, 0);
  DataPH* one = Place(shape, "U2", "IC", 0, 0);
  // The mask 3 asks for bits 1 and 2 together. U2 has bit 1 alone and must stay, which a test for
  // any common bit would get wrong.
  Rec(both).head |= 3;
  Rec(one).head |= 1;
  // The keys are noted so that the parts can be looked up again after the move, without relying on
  // the old pointers.
  const int32_t bothKey = both->key[3].value, oneKey = one->key[3].value;
  PdpSymMoveMarked(ctx, 3, 1, 1000, 0);
  EXPECT_EQ(Rec(PdpSymGetBySymNo(bothKey)).x, 1000);
  EXPECT_EQ(Rec(PdpSymGetBySymNo(oneKey)).x, 0);
  // The same shift with 0 in place of 1 is taken back, so U1 goes from 1000 to 0 and not on to
  // 2000.
  PdpSymMoveMarked(ctx, 3, 0, 1000, 0);
  EXPECT_EQ(Rec(PdpSymGetBySymNo(bothKey)).x, 0);
}

TEST_F(PartDelete, AssignNamesInUse) {
  DataPH* a = Place(shape, "R12", "RES");
  DataPH* gone = Place(shape, "R13", "RES");
  Rec(gone).head |= kPdpDeleted;
  // self is the part being named, whose own name does not count as used; after is the name as the
  // call leaves it. Case and trailing spaces make no difference to a match, and the text keeps
  // them. A leading space empties the name, and the name of the deleted R13 is free again.
  struct Case {
    const char* name;
    DataPH* self;
    int used;
    const char* after;
  } cases[] = {
      {"r12", nullptr, 1, "r12"},   {"R12  ", nullptr, 1, "R12  "}, {"R12", a, 0, "R12"},
      {" R12", nullptr, 0, ""},     {"", nullptr, 0, ""},            {"R13", nullptr, 0, "R13"},
  };
  for (const Case& c : cases) {
    char name[32];
    // The name is copied into a buffer because the check may change it in place: " R12" comes back
    // empty.
    std::strcpy(name, c.name);
    EXPECT_EQ(PdpSymAssignNameUsed(c.self, name), c.used) << "'" << c.name << "'";
    EXPECT_STREQ(name, c.after);
  }
}

}  // namespace
