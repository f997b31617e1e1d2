// The box text commands: every editable text inside a box moved (held
// between moves, with the move panel's fixed values) or deleted, each with
// one level of operation back. The handlers are declared in nets_commands.h;
// one move of a held list is offered here for the benchmark.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "editor/parts/elem_pick_list.h"

struct DDMContext;

// The rectangle the texts of the list would cover with the move panel's
// fixed values applied (nothing changed), or false for an empty list.
bool TextBox_Rect(DDMContext* ctx, const ElemPickList* list, MinMaxRect* out);

// Moves every text of the list by to - from, with the move panel's fixed
// values, measured again, each reported (onto the active level: a copy
// inserted, the old record deleted). The texts must be held in use.
void TextBox_MoveList(DDMContext* ctx, ElemPickList* list, FmtXY from, FmtXY to);

// One move of a held list, as the box move makes it (which also saves the
// texts for its operation back): erased, the work-area test (refused: the
// message, the texts released and drawn where they were, false), moved, held
// again and drawn.
bool TextBox_MoveStep(DDMContext* ctx, ElemPickList* list, FmtXY from, FmtXY to);
