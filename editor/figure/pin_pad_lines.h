// Figure lines and arcs whose start or end lies on a pin's pads, for the
// part delete check: one list per part, each line once with the ends that
// touch. The pad-end search is a walk over the figure-line pages with a
// position and a first-hit mark of its own.
#pragma once
#include <cstdint>

#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// One line of the pin line list: the record as {page serial, index} and the
// ends lying on a pad (1 touching, 0 not).
struct PinLineItem {
  by_flag::Found at;
  int32_t startTouch = 0;
  int32_t endTouch = 0;
};

// Pads wider or higher than this are tested at this size.
inline constexpr int32_t kPinPadTestCap = 30000;

// 1 when the point lies in the circle of diameter w about the centre.
int PadRoundHit(int32_t cx, int32_t cy, int32_t w, int32_t x, int32_t y);
// 1 when the point lies in the w x h rectangle about the centre.
int PadRectHit(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t x, int32_t y);

// The next line or arc (not deleted, selected or highlighted) with an end on
// the pad of the shape code (even: round of diameter w; odd: w x h, h below 1
// taken as w; above 7: nothing touches) about (cx, cy), on the level (0:
// every level), hidden levels passed over when displayedOnly is set. A
// collection walk (first 1, then 0 until null) gives every such record once.
// The answer is the search's own entry, overwritten by the next call. The
// unused word is kept for the callers' form.
const PinLineItem* PdlPadEndSearch(DDMContext* ctx, int first, int32_t unused, int16_t level, int displayedOnly,
                                   int32_t cx, int32_t cy, uint16_t shape, int32_t w, int32_t h);
// Forgets the pad-end search's position and first-hit mark.
void PdlPadEndSearchReset();

// The index of the list's entry naming the same record as 'item', -1 when none.
int32_t PinLineListFind(int32_t count, const PinLineItem* list, const PinLineItem& item);
// The record an entry names (and its page), or null when the page is gone or
// too short.
QNFigRec* PinLineRecord(const PinLineItem& item, DataPH** page = nullptr);

// Adds to the list the lines and arcs touching the pin's pads on the levels in
// use (pads of the land classes only; lines marked 0x800000 or 0x100000
// passed over); a record already listed only gains its touches. With first
// set the count starts at 0 and a new list is made (the given one is not
// used). The list (a MemAlloc block of *count entries, freed by the caller),
// or null when it could not grow: the given list then stays valid and the
// caller's, *count the entries it holds. The pin's page is not read.
PinLineItem* PdpPinCatchFigLines(DDMContext* ctx, int first, DataPH* pinPage, const QNFigRec* pin, int32_t* count,
                                 PinLineItem* list);
