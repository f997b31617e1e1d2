// Voiding a run of fills one after another as the automatic-void command
// voids each: the fill's level made active, the fill highlighted, the void,
// the highlight taken off and the void made final. For drivers that void many
// fills of a board at once without changing anything else in between.
//
// With more than one thread the parts and signal passes of the fills run
// ahead on worker threads, which only read the design (the fill's page is
// converted from a regular copy; the progress messages are kept). The rest
// of each void (turning its page regular, the kept messages sent on, the
// figure pass, the clean-up and the write-back) then runs fill by fill in
// order on the calling thread while no worker runs. The passes ahead read
// nothing the write-backs change except the progress total, which is
// compared: a fill whose total moved is voided again in turn. So every page,
// progress message and member report is the one the fills voided in turn
// give.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/store/design_context.h"
#include "core/void/passes/void_types.h"

struct VoidBatchFill {
  DAMPageNo fill;
  VoidSettings settings;
};

// Called after each void, before it is made final: the fill's place in the
// run, the result code and the undo record (null unless the void was made).
using VoidBatchDone = std::function<void(size_t index, int code, const VoidOpeBack* ob)>;

// Voids the fills in order. threads is the pool's size, which a caller takes
// from plat::FreeCores() at the run's start; 1 or less voids each in turn through
// DDM_AutoVoid on the calling thread. The port (may be null) receives every
// fill's messages in order; a cancel ends that fill's void as it would in
// turn. An index of the signal data installed on the calling thread is lent
// to the workers, and the workers take the calling thread's boolean path.
void VoidFillsInTurn(DDMContext* ctx, const std::vector<VoidBatchFill>& fills, int threads, ProgressPort* progress,
                     const VoidBatchDone& done);
