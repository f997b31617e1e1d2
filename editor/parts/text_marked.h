// Board texts by their status marks: the walks the generic edit commands and
// the copies' take back run on a marked set (the selection engine's own forms;
// the text commands' walks are text_edit.h and text_pick.h). 'mask' as for the
// figure walks (editor/figure/fig_by_flag.h).
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct DDMContext;
struct TextRec;

// In-use and held bits of every text holding any bit of the mask; a lock when
// held, else an unlock, by element number. No flush report.
void PdtSetEditFlagsMarkedNoFlush(uint32_t mask, int inUse, int held);
// Asks the view to repaint the text's frame.
void PdtDrawFrame(plat::Hwnd view, const TextRec& t);
// The same for every text holding the mask.
void PdtDrawMarkedFrame(plat::Hwnd view, uint32_t mask);
void PdtMoveMarkedSel(uint32_t mask, int32_t dx, int32_t dy, int subtract);
int32_t PdtCopyMarkedSel(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count);
void PdtDeleteMarkedSel(uint32_t mask, int del);
