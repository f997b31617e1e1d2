/*
 * Tests the name comparison of the netlist editor and the sorted net list built on it. The
 * comparison ignores letter case and trailing blanks and looks at 30 bytes at most.
 * DDM_EdtNetList_NetObj_Create collects the nets of the design, and Add and Delete then change the
 * list while its name order is kept. Add and Sort return the list to go on with, so the caller has
 * to store the result each time.
 */
#include "core/nets/netlist_edit_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

// Only the sign of a comparison is promised, so results are reduced to -1, 0 or 1 before they are
// checked.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(EdtNetListStrCmp, FoldsLettersCutsBlanksAndStopsAfterThirtyBytes) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const std::string base30(30, 'x');
  const Case cases[] = {
      {"gnd  ", "GND", 0},
      {base30 + "A", base30 + "B", 0},  // agree in the first 30 bytes
      {"VCC", "VCC1", -1},                                  // a prefix sorts first
      {"VCC1", "VCC", 1},
      {"\x83\x41", "\x83\x61", -1},  // "ア" and "ヂ": a trail byte is never folded
      {"[", "a", -1},                // A-Z is taken as a-z, so '[' stays below the letters
      {"", "   ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Sign(DDM_EdtNetList_StrCmp(c.a.c_str(), c.b.c_str())), c.sign) << c.a << " / " << c.b;
}

struct NetObjList : rats_test::RatsDesign {
  NetObj* list = nullptr;
  void TearDown() override {
    MemFree(nullptr, list, "test");
    RatsDesign::TearDown();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    // A null list gives no names, so a test may ask before it has built one.
    for (int32_t i = 0; list && i < list->count; ++i) out.push_back(NetObjEntries(list)[i].netName);
    return out;
  }
  void Name(int32_t net, const char* name) {
    // Clears the whole field first, so no bytes of a longer earlier name stay behind the new one.
    std::memset(Net(net)->netName, 0, kNetNameBytes);
    std::strcpy(Net(net)->netName, name);
  }
};

TEST_F(NetObjList, NoNetGivesNoList) { EXPECT_EQ(DDM_EdtNetList_NetObj_Create(ctx), nullptr); }

TEST_F(NetObjList, HoldsEachNetOnceInNameOrderAfterDeletesAndAdds) {
  // Twelve nets in reverse order: the comb sort's gap of 9 becomes 11.
  const char* names[] = {"N12", "N11", "N10", "n09", "N08", "N07", "N06", "N05", "N04", "N03", "N02", "N01"};
  // Net k + 1 gets names[k], so net 12 holds "N01" and must come first after sorting.
  for (int32_t k = 0; k < 12; ++k) Name(k + 1, names[k]);
  list = DDM_EdtNetList_NetObj_Create(ctx);
  ASSERT_NE(list, nullptr);
  // "n09" sorts between "N08" and "N10" because case is folded for comparing, but its spelling is
  // kept.
  EXPECT_EQ(Names(), (std::vector<std::string>{"N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "n09", "N10",
                                              "N11", "N12"}));
  EXPECT_EQ(NetObjEntries(list)[0].netGrp, No(Net(12)));
  EXPECT_EQ(NetObjEntries(list)[0].fileOffset, -1);
  // Finds "N05" from "n05" and returns a success flag, not a list, so the pointer stays in use.
  ASSERT_EQ(DDM_EdtNetList_NetObj_Delete(list, "n05"), 1);
  list = DDM_EdtNetList_NetObj_Add(list, "A1", -1);
  list = DDM_EdtNetList_NetObj_Add(list, "N99", -1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A1", "N01", "N02", "N03", "N04", "N06", "N07", "N08", "n09", "N10",
                                              "N11", "N12", "N99"}));
  // "A1" was added by name only and has no net group in the design, so its page number is 0.
  EXPECT_EQ(NetObjEntries(list)[0].netGrp, 0u);
  EXPECT_EQ(DDM_EdtNetList_NetObj_Delete(nullptr, "A1"), 0);
}

TEST_F(NetObjList, SortDropsEmptyNamesAndGivesNoListForNoEntries) {
  // Adding to a null list starts a new one.
  list = DDM_EdtNetList_NetObj_Add(nullptr, "B", -1);
  list = DDM_EdtNetList_NetObj_Add(list, "   ", -1);
  list = DDM_EdtNetList_NetObj_Add(list, "A", -1);
  // The blank name does not appear: an entry that is empty after its blanks are cut is dropped.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(DDM_EdtNetList_NetObj_Delete(list, "a"), 1);
  ASSERT_EQ(DDM_EdtNetList_NetObj_Delete(list, "B"), 1);
  // Deleting the last name leaves a list with count 0; only sorting turns no entries into null.
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(DDM_EdtNetList_NetObj_Sort(list), nullptr);
  EXPECT_EQ(DDM_EdtNetList_NetObj_Sort(nullptr), nullptr);
}

}  // namespace
