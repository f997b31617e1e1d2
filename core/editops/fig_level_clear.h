// Clearing a level of its figure lines and arcs as a run over the design:
// each record deleted is told to the other members by itself, as the run
// kind of the edit batch (design_run_kind.h) expects of its core calls.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// Sets the deleted bit of every live figure line and arc on 'level', in page
// and record order, each reported deleted with its level. Tapers carried by
// a line are left as they are. The number deleted.
QNT_API int FigLevel_DeleteLines(int16_t level);
