// Line lists: plain geometry (one straight line, arc or via per record) made
// from signal strings, vias, rats, tapers and dashes, for drawing, checking,
// corner edits, conversion into figure data and the plot writers.
//
// A list is one heap block (MemAlloc, freed by the caller with MemFree): a
// head {capacity, count} followed by capacity records. Appending may move the
// block, so every builder returns the list. Caller-owned blocks of one to
// three records (DDMLBlock) have the same head.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

struct DDMContext;

// Flag bits of a record's status word (besides the point flags in bits 0-15).
inline constexpr uint32_t kDdmlPending = 0x4000;       // the source string is pending
inline constexpr uint32_t kDdmlFilletArc = 0x20000;    // an arc made from a fillet corner
inline constexpr uint32_t kDdmlTaperAtEnd = 0x200000;  // the segment's end carries a taper
inline constexpr uint32_t kDdmlTaperAtStart = 0x400000;
inline constexpr uint32_t kDdmlFromRats = 0x8000000;   // a line made from a rats record

struct DDMLRec {
  int16_t level;
  QNFigRec fig;        // fig.work stays 0
  const void* source;  // the record it came from (string, via, rats, taper), or null;
                       // valid until that record's page is re-sized or deleted
};

struct DDMLHead {
  int32_t capacity;
  int32_t count;
};

template <int N>
struct DDMLBlock {
  DDMLHead head{N, 0};
  DDMLRec recs[N]{};
};
static_assert(offsetof(DDMLBlock<1>, recs) == sizeof(DDMLHead));
static_assert(alignof(DDMLRec) <= sizeof(DDMLHead));

inline constexpr int32_t kDdmlFirstCapacity = 10;

inline DDMLRec* DDML_Records(DDMLHead* list) {
  return reinterpret_cast<DDMLRec*>(reinterpret_cast<char*>(list) + sizeof(DDMLHead));
}
inline const DDMLRec* DDML_Records(const DDMLHead* list) {
  return reinterpret_cast<const DDMLRec*>(reinterpret_cast<const char*>(list) + sizeof(DDMLHead));
}

// A new empty list of capacity 10, or null when the heap refuses.
QNT_API DDMLHead* DDML_Create(DDMContext* ctx);
// Room for one more record at the end of *list (created when null, doubled
// when full): the new record, zeroed and counted, or null when the heap
// refuses (the list then stays as it was). *list may move.
QNT_API DDMLRec* DDML_Append(DDMContext* ctx, DDMLHead** list);
// Forgets the last record (a line built and then not kept).
inline void DDML_DropLast(DDMLHead* list) {
  if (list && list->count > 0) --list->count;
}

// The record count; 0 for none.
QNT_API int32_t DDM_GetDDMLDataNum(const DDMLHead* list);
// The figure record at index and its level, or null when there is no list or
// the index is not below the count.
QNT_API QNFigRec* DDM_GetDDMLLineInfo(DDMContext* ctx, DDMLHead* list, int32_t index, int16_t* level);

// Sets the logical net of every record to -1 and detaches the taper outline
// lines of its level from every line flagged with a taper at an end (once for
// each of the two flags set).
QNT_API void DDM_DDML_ClearLinks(DDMContext* ctx, DDMLHead* list);
