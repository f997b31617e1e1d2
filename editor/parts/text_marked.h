// Board texts by their status marks: the walks the generic edit commands run
// on a marked set. 'mask' as for the figure walks (editor/figure/fig_by_flag.h).
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct DDMContext;
struct TextRec;

// Selected and highlighted bits of every text holding the mask; a lock when
// highlighted, else an unlock, by element number.
void PdtSetEditFlagsMarkedNoFlush(uint32_t mask, int select, int highlight);
// Asks the view to repaint the text's frame.
void PdtDraw(plat::Hwnd view, const TextRec& t);
// The same for every text holding the mask.
void PdtDrawMarked(plat::Hwnd view, uint32_t mask);
void PdtMoveMarked(uint32_t mask, int32_t dx, int32_t dy, int subtract);
int32_t PdtCopyMarked(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count);
void PdtDeleteMarked(uint32_t mask, int del);
void PdtClearStatus(uint32_t bits);
