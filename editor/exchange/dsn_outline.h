// The board and wiring outlines of the routing-tool export, traced on the
// chosen outline level of the level list.
#pragma once

#include "core/db/figures/outline_trace.h"
#include "editor/exchange/dsn_levels.h"
#include "platform/msgbox.h"

// Traces the first closed outline on the first chosen level of the kind
// (kDsnWiringOutline or kDsnBoardOutline): 0 and the list (count written,
// the caller frees it), or 15 for the wiring outline and 16 for the board
// outline when none closes or no level of the kind is chosen (*out null).
int DsnOutlineTrace(plat::Hwnd owner, OutlinePointList** out, const DsnLevelList& list, int kind);
