// Chains of figure lines: the end-point search, the walk from one line to the
// next through a shared end point, the chain joining two picked lines, and
// the collections of lines meeting at a picked line's end.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// One element of a chain list: a heap array of items owned by the command,
// which keeps the count; the walk grows it by one item at a time. The
// record is kept as {page serial, index} (pages move as they grow).
// Exactly one of reversed and forward is 1 in an item the walk has set:
// forward when the chain runs through the record from its start point to
// its end point.
struct PdlChainItem {
  by_flag::Found at;
  int32_t reversed;
  int32_t forward;
};

// Puts f at index 'at' with both directions 0; the list is re-sized to at + 1
// items (null list: a new one). Null when it cannot be; the old list then
// stays valid and the caller's.
PdlChainItem* PdlChainPut(PdlChainItem* list, int32_t at, by_flag::Found f);
// Frees the list and leaves the pointer null.
void PdlChainFree(PdlChainItem*& list);

// End index: 0 the start point of a record, 1 its end point.
//
// The next figure line or arc on the level, after the environment's
// figure-line cursor, with an end point on the point (within one unit; an
// exact end wins), deleted, selected and highlighted ones passed over; its
// page and touching end go out. A collection walk (first 1, then 0) ends at
// its first hit. Null when none.
QNFigRec* PdlSearchEndPoint(DDMContext* ctx, int first, int16_t level, FmtXY point, DataPH** outPage,
                            int32_t* outEnd);
// Every hit of that collection walk in the order its calls give them, read in
// one pass; the cursor and the first-hit mark are left as those calls leave
// them. fn(record, page, touching end) false stops there, as a caller of the
// calls that stops after that hit. For callers that write nothing between hits.
using PdlEndPointEachFn = std::function<bool(QNFigRec* rec, DataPH* page, int32_t end)>;
void PdlSearchEndPointEach(DDMContext* ctx, int16_t level, FmtXY point, const PdlEndPointEachFn& fn);

// The element continuing the item at its end 'end' on the level: 1 when
// exactly one does (its record and touching end go out, *end becomes the
// touching end), 0 when none does, -1 when a pin (pin check on) or -2 when a
// figure VIA (via check on) lies within 100 units of the junction, -3 when
// two or more elements meet there.
int PdlNextInChain(DDMContext* ctx, int viaCheck, int pinCheck, const PdlChainItem& item, int16_t level,
                   int32_t* end, by_flag::Found* out);

// Walks from item 1, leaving it by its end point (start choice 1) or its
// start point (0), appending each element met, until it arrives at item 0:
// the new item count, with every item's direction set; else 0 (stopped,
// back at item 1, or the list could not grow: the list stays the caller's).
int32_t PdlFindJoin(DDMContext* ctx, int32_t count, PdlChainItem*& list, int16_t level, int startChoice,
                    int viaCheck, int pinCheck);

// The chain joining the two picked items 0 and 1: 1 for a single item, -1
// for none or for items on two levels, else PdlFindJoin leaving item 1 by its
// end point, then by its start point.
int32_t PdlPairSameLevel(DDMContext* ctx, int32_t count, PdlChainItem*& list, int viaCheck, int pinCheck);
// PdlPairSameLevel with both checks on.
int32_t PdlPairSameLevel2(DDMContext* ctx, int32_t count, PdlChainItem*& list);

// Clears the end-point search's first-hit mark.
void PdlChainResetMarks();
