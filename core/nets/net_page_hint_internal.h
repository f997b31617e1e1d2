// Where a walk of one net's data pages for a free slot may start: the pages
// before it were found holding nothing the walk would take. Kept beside the
// store, never in it, and checked before it is trusted.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"

// The list position of the net group from which a walk for pages of that
// code must look; 0 when nothing is known or what was kept no longer matches
// the group.
int32_t NetPageHintFrom(DDMContext* ctx, const NetGrpData* grp, uint32_t pageCode);
// Keeps that the group's list positions before 'from' hold nothing a walk of
// that code takes.
void NetPageHintKeep(DDMContext* ctx, const NetGrpData* grp, uint32_t pageCode, int32_t from);
