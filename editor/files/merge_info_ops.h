// The merge commands' handling of the merge records: starting the record
// about the other design, freeing its buffers, and the rubber band that shows
// where the other design lands.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "core/exchange/merge_info.h"
#include "platform/msgbox.h"

// The record as a merge starts: every field at its start value (the flag
// word keeps bits 2 to 7), the buffers empty, the work block zeroed.
void MergeInfo_Init(TpwMergeInfo* info);
// Frees the thirteen buffers that are set and empties them; 1 when every
// free succeeded.
int MergeInfoFree(plat::Hwnd owner, TpwMergeInfo* info);
// The outline of the extent {min x, min y, max x, max y} taken relative to
// the origin, turned by the angle-and-mirror word and moved to the point: a
// move to the first corner and lines round to it again, in white. A heap
// block the request frees; null when memory runs out.
RubberList* TPWMargeRubber(const int32_t extent[4], int32_t x, int32_t y, int32_t originX, int32_t originY,
                           uint32_t angleMirror);
