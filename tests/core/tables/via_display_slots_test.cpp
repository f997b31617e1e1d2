/*
 * Checks the setters for level and colour of the via table's display slots against the table head
 * behind the page head: which values a slot takes and which slot indexes are refused.
 */
#include "core/tables/via_display_slots.h"

#include <gtest/gtest.h>

#include "core/tables/via_table.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using ViaDisplaySlots = tolva::test::DesignStore;

TEST_F(ViaDisplaySlots, LevelsUpTo128AreTakenAndColoursAlways) {
  void* vias = DDM_Open_ViaTable(ctx);
  ASSERT_NE(vias, nullptr);
  auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(vias) + kDataPHBytes);
  EXPECT_EQ(TblOut_SetItemKind(vias, 4, 128), 1);
  EXPECT_EQ(head->slots[4].level, 128);
  // A refused level leaves the slot untouched, so 128 is still read back.
  EXPECT_EQ(TblOut_SetItemKind(vias, 4, 129), 0);
  EXPECT_EQ(head->slots[4].level, 128);
  EXPECT_EQ(TblOut_SetItemKind(vias, 4, -3), 1);
  EXPECT_EQ(head->slots[4].level, -3);
  EXPECT_EQ(TblOut_SetItemValue(vias, 5, 9), 1);
  EXPECT_EQ(head->slots[5].colour, 9);
  EXPECT_EQ(TblOut_SetItemKind(vias, 6, 1), 0);  // past the six slots
  EXPECT_EQ(TblOut_SetItemValue(vias, -1, 1), 0);
}

}  // namespace
