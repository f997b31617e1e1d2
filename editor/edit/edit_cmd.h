// What the copy, move and delete commands share with the rest of the editor:
// their destination rubber and work-area message, by the edit type of the
// menu entry (3-8, see EditType in sel_mark.h).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"

// The destination rubber: a move-to at the base, then (steps >= 1) a line to
// the cursor and (steps >= 2) a line to the second point. Null without memory.
RubberList* EditMoveRubberMake(FmtXY base, FmtXY second, int steps);

// The work-area message and its caption for the edit type.
void EditAreaMessage(int32_t editType, const char** text, const char** caption);
