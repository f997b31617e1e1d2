// The figure lines ending on the pads of picked parts' pins, which the part
// move and delete commands carry with a part or warn of.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/nets/part_connect.h"
#include "editor/parts/elem_pick_list.h"

struct DDMContext;

// Pads wider or higher than this are taken as this size.
inline constexpr int32_t kPinPadLimit = 30000;

// Appends to list (start: a new list, count 0) the live figure lines with an
// end on the pin's pad, on each level where the pin's via row has a pad of
// classification 0 or 1 (the pad's box, at most kPinPadLimit across). Lines
// of file-form mode 3 and taper outlines are passed over. A line already
// listed gains the new end, so a line between two pins of the part moves
// whole. The list (MemFree it), null while nothing is listed; *count follows.
ConnectFigLineEntry* PdpPinAddDispData(DDMContext* ctx, int start, const QNFigRec& pin, int32_t* count,
                                       ConnectFigLineEntry* list);
// The same for every pin of every entry of the pick list, in one new list;
// null with count 0 when the first entry has no pin page or nothing ends on
// a pad.
ConnectFigLineEntry* PdpPickPinFigLines(DDMContext* ctx, const ElemPickList* picks, int32_t* count);
