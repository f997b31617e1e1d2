/*
 * Switches the active routing level in the level table and the angle lock in the environment
 * table, returning 0 when the table needed is not there.
 */
#include "editor/common/route_switches.h"

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_session.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/shell/main_state.h"
#include "editor/shell/setting_bar.h"
#include "platform/ui_thread.h"

int SigSetRouteLevel(DDMContext* ctx, int16_t level) {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!t) return 0;
  int16_t next = level;
  const int32_t used = TLV_Get_Level_UseNum(t);
  // The scan runs on past a match, so the highest level wins: with 1, 3 and 5 designated, a given
  // 3 yields 5 and a given 5 yields 3.
  for (int32_t k = 1; k <= used && k <= INT16_MAX; ++k) {
    const auto l = static_cast<int16_t>(k);
    const uint32_t type = TLV_GetLevCode_DatType(t, l);
    const uint32_t status = TLV_GetLevStatus(t, l);
    if ((type == 2 || type == 15) && (status & kLevStatusListed) && (status & kLevStatusListPos) && l != level)
      next = l;
  }
  return TLV_SetActiveLevel(t, next);
}

int SigToggleAutoLock(MainWndState* st) {
  if (!st || st->lockContext != 1) return 0;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env) return 0;
  // Any mode other than 2, not just 3, goes to 2.
  const int32_t mode = ENV_GetLock(env) == 2 ? 3 : 2;
  ENV_SetLock(env, mode);
  plat::CallOnUiThread([] { SETBAR_Refresh(); });
  return mode;
}
