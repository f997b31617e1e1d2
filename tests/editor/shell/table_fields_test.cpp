/*
 * Checks that ViaRec_GetHoleSize turns a via's drill number into the width of that row of the hole
 * table, and gives 0 for drill 0, drill -1 or a main state that has no work file.
 */
#include "editor/shell/table_fields.h"

#include <gtest/gtest.h>

#include "core/tables/hole_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using ViaHoleSize = tolva::test::DesignStore;

TEST_F(ViaHoleSize, TheHoleRowsWidthOrZeroWithoutADrill) {
  MainWndState st{};
  st.workFile = store;
  MAIN_SetState(&st);
  HoleTblRec* hole = THL_Get_HoleTblRec(ctx, 2);
  ASSERT_NE(hole, nullptr);
  hole->sizeX = 35000;
  // Differs from sizeX, so a lookup that took the other dimension would give 1 instead of 35000.
  hole->sizeY = 1;
  QNViaTblRec via{};
  const struct {
    int32_t drill;
    int32_t want;
  } cases[] = {{0, 0}, {-1, 0}, {2, 35000}};
  for (const auto& c : cases) {
    via.drlNo = c.drill;
    EXPECT_EQ(ViaRec_GetHoleSize(&via), c.want) << c.drill;
  }
  st.workFile = nullptr;  // no work file: no context, 0
  via.drlNo = 2;
  EXPECT_EQ(ViaRec_GetHoleSize(&via), 0);
  MAIN_SetState(nullptr);
}

}  // namespace
