// The box text commands: every editable text inside a box moved (held
// between moves, with the move panel's fixed values) or deleted, each with
// one level of operation back. The handlers are declared in nets_commands.h;
// one move of a held box is offered here for the benchmark.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/editops/edit_batch_text_steps.h"

// The rectangle the held texts would cover with the move panel's fixed
// values applied (nothing changed), or false when none is held.
bool TextBox_Rect(DDMContext* ctx, const TextStepsKind& texts, MinMaxRect* out);

// Moves every held text by to - from, with the move panel's fixed values,
// measured again (onto the active level: a copy inserted, which takes the
// text's place in the hold). Nothing is told: the step's end tells it.
void TextBox_MoveList(DDMContext* ctx, TextStepsKind& texts, FmtXY from, FmtXY to);

// One move of the texts the batch holds (its TextStepsKind), as the box move
// makes it: the work-area test (refused: the message, the texts let go with
// the members' redraw request, false), then a step of the hold: the texts
// moved, each told, the members asked to redraw, the view repainted where
// they were and are; the step kept for the operation back.
bool TextBox_MoveStep(DDMContext* ctx, EditBatch& batch, plat::Hwnd view, FmtXY from, FmtXY to);
