/*
 * Moves one end of a selected rats: the selection entry is resolved to its record, the new line is
 * worked out in local copies and written back once it passes the length test, and the pads at the
 * moved end follow.
 */
#include "core/nets/rats_corner_move.h"

#include "core/base/geometry/distance.h"
#include "core/db/figures/line_list_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_records_internal.h"

int DDM_SigRatsCornerMove(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int32_t x, int32_t y,
                          int secondEnd) {
  const int32_t minLength = DdmlMinLineLength(ctx);
  const SelectGrpData* e = ctx ? SelEntry(sel, g, c) : nullptr;
  uint32_t code = 0;
  auto* rats = e ? static_cast<Rats*>(SelEntryRecord(ctx, e, &code)) : nullptr;
  if (!rats || code != kPageCodeRats) return 0;
  int32_t x1 = rats->x1, y1 = rats->y1, x2 = rats->x2, y2 = rats->y2;
  if (secondEnd) x2 = x, y2 = y;
  else x1 = x, y1 = y;
  const int32_t length = Distance_Pnt_to_Pnt(x1, y1, x2, y2);
  if (length < minLength) return 0;
  rats->x1 = x1, rats->y1 = y1, rats->x2 = x2, rats->y2 = y2;
  rats->len = length;
  int32_t net = -1, netWord = -1;
  char name[32], name2[32];
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &netWord, name, name2);
  // Aperture 0 leaves the choice to the flash, which then takes the first usable aperture row.
  DDM_SetRatsLevelFlash(ctx, net, x, y, rats->level, 0);
  return 1;
}
