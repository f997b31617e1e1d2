// The tapers of one string point: the point's taper page (at most two
// records, one per side) read, searched and emptied. Side masks are the
// taper status bits of sig_taper.h (0x4000000 the segment that starts at the
// point, 0x8000000 the one that ends there, both together).
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

struct SigTaper;

// The status of the first taper of the point whose status has a bit of the
// mask, ANDed with the mask; 0 when there is none (no page, not readable,
// empty, no match).
QNT_API uint32_t DDM_SigTaper_CheckStatus(DDMContext* ctx, const SigPoint* point, uint32_t mask);
// The first taper of the point whose status has a bit of the mask, or null.
QNT_API SigTaper* DDM_SigTaper_GetTaperData(DDMContext* ctx, const SigPoint* point, uint32_t mask);
// The live-string point of any net that names the taper page, or null.
QNT_API SigPoint* DDM_SigTaper_FindOwnerPoint(DDMContext* ctx, DAMPageNo taperPage);
// Takes tapers out of the point's page. Both side masks: copies both slots to
// out (room for two), removes the page and returns how many it held. One
// side: copies the first matching taper to out, removes it and returns 1.
// 0 when the point has no page or (one side) no taper matches; -1 when the
// page cannot be read or is empty. The last removal empties the point's link,
// deletes the page and clears every entry naming it in the group's list.
// Reports nothing: the callers announce what they remove.
QNT_API int32_t DDM_SigTaper_RemoveFromPoint(DDMContext* ctx, NetGrpData* grp, SigPoint* point, uint32_t mask,
                                             void* out);
