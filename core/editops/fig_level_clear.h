// Clearing a level of its figure lines and arcs as a run over the design:
// each record deleted is told to the other members by itself, as the run
// kind of the edit batch (design_run_kind.h) expects of its core calls.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// Sets the deleted bit of every live figure line and arc on 'level', in page
// and record order, each reported deleted with its level. Their tapers are
// left as they are (a level cleared so holds drawn marks, which carry none).
// The number deleted.
QNT_API int FigLevel_DeleteLines(int16_t level);
