// The single-text commands (place, move, delete, change) and the pieces of a
// text's re-measuring and of the move panel they share with the box move.
#pragma once
#include <cstdint>
#include <functional>

#include "core/db/figures/text_record.h"

struct DDMContext;
struct FuncTblRec;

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

// The start of a text command that asks for a point or a box first: the
// texts' data kind on the button bar, the command's state made afresh by
// 'reset' (which gives the state's request depth), the panel shown (0: none),
// the request of the prompt (step 0) and the cursor jump. 0, the start
// call's answer.
int TextCmd_Start(const FuncTblRec* row, DDMContext* ctx, const std::function<int*()>& reset, int requestType,
                  int prompt, int panel);
