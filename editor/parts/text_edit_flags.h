// Texts held in use by the change and update commands: the pick that ignores
// level locks, and the in-use mark (highlight, reported as a lock) of one
// picked text or of the marked texts.
#pragma once
#include <cstdint>

#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct TextRec;

// The text at the point, level locks not respected; marked with 'mark'.
by_flag::Found PdtPickAnyMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark);
// The text a pick found, or null.
TextRec* PdtFoundRecord(by_flag::Found f);
// In use on (lock reported) or off (unlock) for the picked text.
void PdtFoundSetEditFlags(by_flag::Found text, int on);
// The same for every text holding the mask.
void PdtSetEditFlagsMarkedSel(uint32_t mask, int on);
