// Clearance lookups of the clearance checks (see the header).
#include "core/tables/check_clearance.h"

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/tables/rule_table.h"

namespace {

// A null out is allowed and the value is dropped. The result is 1 even for a missing rule, so a
// caller can tell that only from the -1 in *out.
int Answer(int32_t value, int32_t* out) {
  if (out) *out = value;
  return 1;
}

// The answer of 'form' over the store opened last.
template <typename Form>
int OnLastStore(Form form) {
  // The context lives for this one call, so form must keep nothing from it. On a null context both
  // forms answer -1 and the close is skipped.
  DDMContext* ctx = DDM_OpenReader(DAM_GetStoreHandle());  // a lookup writes nothing
  const int answer = form(ctx);
  if (ctx) DDM_Close(ctx);
  return answer;
}

}  // namespace

int drcClearanceGetRule(DDMContext* ctx, int32_t rule, int32_t a, int32_t b, int32_t* out) {
  return Answer(ctx ? TRL_GetClearanceFromRule(ctx, rule, TRL_MakeClearanceCode(kRuleClearance, a, b)) : -1, out);
}

int drcClearanceGet(DDMContext* ctx, int16_t level, int32_t a, int32_t b, int32_t* out) {
  return Answer(ctx ? TRL_GetClearance(ctx, level, TRL_MakeClearanceCode(kRuleClearance, a, b)) : -1, out);
}

int drcClearanceGetRule(int32_t rule, int32_t a, int32_t b, int32_t* out) {
  // Passing ctx selects the five-argument overload, so this does not call itself.
  return OnLastStore([&](DDMContext* ctx) { return drcClearanceGetRule(ctx, rule, a, b, out); });
}

int drcClearanceGet(int16_t level, int32_t a, int32_t b, int32_t* out) {
  return OnLastStore([&](DDMContext* ctx) { return drcClearanceGet(ctx, level, a, b, out); });
}
