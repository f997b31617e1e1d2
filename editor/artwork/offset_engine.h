// The line offset: parallel copies of a chain of figure lines and arcs, each
// a given clearance to one side of the chain, joined again where the
// elements meet, checked and written into the design's figure-line pages.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "editor/files/pcb_format.h"

struct DDMContext;

constexpr int kOffsetMadeMark = 2;  // work word of a record the offset wrote

// Results of a run or of one copy.
enum : int { kOffsetDone = 0, kOffsetJointFailed = -1, kOffsetOutOfArea = -2 };

// The distance of copy r (1 ..) of an element of line width ws from its
// source: with the line switch the copies take the active width wa.
int64_t OffsetDistance(int r, int32_t clearance, int32_t ws, int32_t wa, bool lineSw);

// Makes 'copies' copies of the chain: position k is src[order[k]], the copy
// of position k is built in out[k]. side 0 puts the copies left of the first
// line (outside the first arc), 1 right (inside). With levelSw the copies go
// to the active level, with lineSw they take the active line number. The
// copies written take element numbers and work word 2; result[0] gets their
// level and result[1] grows by count per copy written; *page is the page of
// the last record written. Each is registered with the other members as it
// is stored; the caller shows them. Copies are written one by one: a failing copy
// (-1 joint or collapse check, -2 out of the work area) ends the run and
// leaves the earlier ones.
int OffsetMake(DDMContext* ctx, int levelSw, int lineSw, int side, int copies, int32_t count, const int32_t* order,
               const PcbLineRec* src, int32_t clearance, PcbLineRec* out, int32_t result[2], DataPH** page);

// Joins, checks and writes one copy (out[0 .. count - 1]): 0, -1 or -2.
int OffsetJoinRegist(DDMContext* ctx, int levelSw, int lineSw, int32_t count, const int32_t* order, PcbLineRec* out,
                     const PcbLineRec* src, DataPH** page);
