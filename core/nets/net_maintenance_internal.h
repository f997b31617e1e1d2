// The per-group steps of net_maintenance.h and the pin-reference clears of
// the net input.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"

// Deletes every listed data page (failures ignored), counting the group's
// page count down to 0. 1.
int DDM_NetGrpDeleteDataPages(DDMContext* ctx, NetGrpData* grp);
// The per-group steps of DDM_SigDataDelete_Lgnet,
// DDM_SigDataToFigDataDelete_Lgnet and DDM_ViaNoUpdate_Lgnet. 1 or 0.
int DDM_NetGrpDeleteSigPages(DDMContext* ctx, NetGrpData* grp);
int DDM_NetGrpSigToFigDelete(DDMContext* ctx, NetGrpData* grp);
int DDM_NetGrpViaNoUpdate(DDMContext* ctx, NetGrpData* grp, int pins, int vias);
// Releases the part pins named by the page's pin references from the group:
// their links to the group are emptied and their pin figures lose their
// logical net. 1.
int DDM_NetGrpUnlinkPins(DDMContext* ctx, NetGrpData* grp, void* pinRefPage);
// Clears the bits in the status of pin reference 'slot' of the page; the new
// status (0 for a slot the page does not hold).
uint32_t DDM_PinRefStatusClear(DDMContext* ctx, void* pinRefPage, int32_t slot, uint32_t bits);
// Sets the net-input file index of that pin reference to 0. 1, or 0.
int DDM_PinRefFileIdxClear(DDMContext* ctx, void* pinRefPage, int32_t slot);
