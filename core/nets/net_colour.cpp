/*
 * Gives the colour to draw a net's line or via in, or 0 when net colouring does not apply: the
 * session environment's switches are tested first, and a context is opened for the lookup only if
 * they allow it.
 */
#include "core/nets/net_colour.h"

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/nets/net_group_query.h"

namespace {

constexpr uint32_t kNetColourOn = 0x1;
constexpr uint32_t kNetColourNotVias = 0x10;

}  // namespace

int32_t DDM_NetDrawColour(int32_t lgnet, bool via) {
  if (lgnet <= 0) return 0;
  // The switches first, from the environment the process follows: the
  // common case (colouring off) opens nothing.
  const EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env || !(env->netColourBits & kNetColourOn) || (via && (env->netColourBits & kNetColourNotVias))) return 0;
  WPSHandle store = DAM_GetStoreHandle();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return 0;
  const int32_t colour = DDM_GetNetColor_lgnet(ctx, lgnet);
  // The context was opened for this call, so it is closed here before returning.
  DDM_Close(ctx);
  return colour;
}
