// Reporting what a netlist command changed to the member client. The command
// changes nets wholesale through services that report nothing on their own,
// so the state the reports describe is taken before and compared after.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct NetChangeSnapshot;

// Copies the part pins' net words (part pins and pin figures) and every
// numbered rats, string and via of every net.
QNT_API NetChangeSnapshot* DDM_NetChange_Take(DDMContext* ctx);
// Reports, in design order: each part pin and pin figure whose net or via
// words changed (update, the whole record), each signal record gone or
// newly deleted (delete, the record as it was) or new (register; new rats
// only when newRats, for commands whose rats are reported where they are
// made); then the flush that ends the batch. A snapshot taken while no report
// would reach anyone (TZMC_ReportsWanted) holds nothing and only the flush is
// sent. Frees the snapshot; the number of records reported.
QNT_API int32_t DDM_NetChange_Report(DDMContext* ctx, NetChangeSnapshot* snapshot, bool newRats);
