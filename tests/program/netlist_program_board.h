// The board of the netlist program tests: three parts of two pins, GND over
// their first pins, a ratsnest level, the design named "board.tpw" in the
// test folder.
#pragma once
#include <cstdio>
#include <cstring>

#include "core/db/figures/pds_netin.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/nets/netlist_parts.h"
#include "tests/support/test_env.h"

namespace netlist_board {

inline constexpr int32_t kMm = 100000;
inline constexpr int16_t kRatsLevel = 3;

// A part found by its assign both through its part record and its pins.
inline void Part(DDMContext* ctx, const char* assign, int32_t x) {
  const int v = redraw_board::kViaRow;
  SymPlace* part = tolva::test::AddTestPart(ctx, assign, {"1", "2"}, {{1, "1", v, x, 10 * kMm}, {2, "2", v, x, 12 * kMm}});
  tolva::test::AddPartRecord(ctx, part, assign);
}

inline bool Board(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows);
  if (rows <= kRatsLevel) return false;
  row[kRatsLevel].levelCode = kLevDataTypeRats;
  row[kRatsLevel].layer = 128;
  Part(ctx, "U1", 10 * kMm);
  Part(ctx, "U2", 20 * kMm);
  Part(ctx, "U3", 30 * kMm);
  int32_t next = 1;
  if (!DDM_EdtNetList_AddNet(ctx, nullptr, "GND", "U1-1", 0, 0, &next)) return false;
  for (const char* pin : {"U2-1", "U3-1"})
    if (!DDM_EdtNetList_AddPin(ctx, nullptr, "GND", pin, 0, 0, &next)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board.tpw");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
  s.netFileLevel[0] = kRatsLevel;
  s.ratsLine = 1;
  NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{20 * kMm, 11 * kMm});
  return true;
}

}  // namespace netlist_board
