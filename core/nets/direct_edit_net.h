// Removing a net that a direct netlist edit leaves with no partner: the net
// group and its signal pages go, its pins lose their net.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"

struct SelectObj;

// Deletes the group's rats, string, via and taper pages and empties their
// slots; pin-reference pages stay. 1, or 0 at a failed deletion.
QNT_API int NetGrpDeleteDataPages(DDMContext* ctx, NetGrpData* grp);
// Deletes the data pages and the page of the first net group of that number
// in the root's net list and empties its slot there. 1 (also for a number no
// group has), or 0 when deleting a page fails.
QNT_API int NetGrpDeleteByNo(DDMContext* ctx, int32_t netNo);

// The picked pin's net removed (a pin of the three-entry pin catch: part
// pin, pin figure record, pin reference): the net group goes; the pin and
// every other pin of its pin-reference page with another assigned name lose
// the net (reference deleted, pin figure without logical net, the part pin's
// net links emptied where the part has its pin and pin figure pages); the
// pin-reference page, which nothing names any more, goes too. partner
// (kAssPinNameBytes) gets the assigned name of the last such other pin, ""
// when there is none. 1; 0 for a selection without pin reference or a failed
// page deletion.
QNT_API int DDM_DirectEditNetRemove(DDMContext* ctx, const SelectObj* pin, char* partner);
