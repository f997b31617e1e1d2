// What the taper operations share: dropping a taper page whose last record
// has gone.
#pragma once
#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"

// Empties the owner point's link (when given), deletes the page and clears
// every entry of the group's list that names it.
void SigTaperDropPage(DDMContext* ctx, NetGrpData* grp, SigPoint* owner, DAMPageNo page);
// Takes slot 'at' out of a taper page holding 'count' records (later ones
// move down, the count drops by one); true when the page is left empty.
bool SigTaperRemoveSlot(DDMContext* ctx, void* page, int32_t at, int32_t count);
