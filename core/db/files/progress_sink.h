// The design-file functions' progress sink over the progress port: save, load
// and pack report through whatever box (or test port) the caller holds.
#pragma once
#include "core/base/progress/progress.h"
#include "core/db/files/tpw_format.h"
#include "core/qnt_api.h"

// A sink that sends every message it is given to port (PROGRESS_Send). It
// holds only the pointer: valid while the port is. A null port gives a sink
// that reports nothing.
QNT_API DdmProgress PROGRESS_AsDdm(ProgressPort* port);
