// Clearance lookups of the clearance checks (see the header).
#include "core/tables/check_clearance.h"

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/tables/rule_table.h"

namespace {

template <typename Fn>
int Lookup(int32_t* out, Fn fn) {
  int32_t value = -1;
  if (DDMContext* ctx = DDM_OpenReader(DAM_GetStoreHandle())) {  // a lookup writes nothing
    value = fn(ctx);
    DDM_Close(ctx);
  }
  if (out) *out = value;
  return 1;
}

}  // namespace

int drcClearanceGetRule(int32_t rule, int32_t a, int32_t b, int32_t* out) {
  return Lookup(out, [&](DDMContext* ctx) {
    return TRL_GetClearanceFromRule(ctx, rule, TRL_MakeClearanceCode(kRuleClearance, a, b));
  });
}

int drcClearanceGet(int16_t level, int32_t a, int32_t b, int32_t* out) {
  return Lookup(out, [&](DDMContext* ctx) {
    return TRL_GetClearance(ctx, level, TRL_MakeClearanceCode(kRuleClearance, a, b));
  });
}
