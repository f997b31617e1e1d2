// The part walk over a fresh cursor (see sym_walk_internal.h).
#pragma once
#include "core/nets/sym_pages_internal.h"
#include "core/select/select_obj.h"

template <typename Fn>
void ForEachLivePart(DDMContext* ctx, Fn fn) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
  if (!cond) return;
  while (SymPlace* part = DDM_SelCond_NextSym(ctx, cond)) fn(part);
  DDM_DelSelCondition(ctx, cond);
}
