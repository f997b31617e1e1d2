// The single-text commands (place, move, delete, change) and the pieces of a
// text's re-measuring and of the move panel they share with the box move.
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"
#include "editor/common/step_command.h"

struct DDMContext;

// Width, height and the four corners measured again from the text's codes,
// height and placement word.
void TextCmd_Remeasure(DDMContext* ctx, TextRec& t);

// The rotation (bits 8-31 := degrees * 1000, the mirror bits kept) and the
// mirror in x (bit 0, the other bits kept) of a placement word.
uint32_t TextCmd_WithRotation(uint32_t word, double degrees);
uint32_t TextCmd_WithMirror(uint32_t word, int32_t mirror);

// The text takes the move panel's height, rotation and mirror: each whose
// switch is fixed, or every one (all). Not measured again.
void TextCmd_TakeMovePanel(TextRec& t, bool all);

// The base of a text command that asks for a point or a box first: the
// texts' data kind on the button bar, the panel shown (0: none; hidden at
// the end) and the request of the prompt (step 0); its steps are the
// command's.
StepCommand TextCmd_Command(int requestType, int prompt, int panel);

// The confirmation of a text delete: yes deletes; no declines (nothing is
// left held) and waits on, finish declines and ends; back and terminate
// leave it waiting, and the engine may not close the command there.
StepDecl TextCmd_DeleteQuestion(int step, StepHook yes, void (*decline)(StepCmd&, DDMContext*));
