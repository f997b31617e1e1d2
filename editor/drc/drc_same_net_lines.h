// Same-net figure line clean-up: deletes the marked figure lines of a level
// whose two ends both sit on a pin or a figure VIA of the line's own net,
// with the two point searches it uses. Nothing in the editor starts it yet.
//
// A search keeps its place in the environment page's search cursor (figure
// VIAs, pins) and remembers the first record it returned since it was last
// started anew, so that repeated calls return every match once and then
// none.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"

// The figure line mark that makes a line a candidate of the clean-up.
inline constexpr uint32_t kDrcSameNetCandidate = 0x08000000;

// The next live, unselected, unheld figure VIA at (x, y); *page gets its page.
// 'start' begins a new round of matches.
QNFigRec* DrcFind_ViaAtPoint(int start, int32_t x, int32_t y, DataPH** page);
// The next live, unselected pin (unheld too with 'skipHeld') at (x, y) with
// mode 1, or at any place with another mode. 'level' is not read.
QNFigRec* DrcFind_PinAtPoint(int start, int16_t level, int skipHeld, int mode, int32_t x, int32_t y,
                             DataPH** page);
// 1 when both ends of the line sit on a pin or figure VIA whose physical and
// logical nets both are the line's logical net; else 0.
int DrcLine_EndsOnSameNet(const QNFigRec* line, int16_t level);
// Deletes (and erases from the view) every live candidate line of the level
// with a logical net whose ends both qualify. 0.
int DrcLine_DeleteSameNetLines(int16_t level);
