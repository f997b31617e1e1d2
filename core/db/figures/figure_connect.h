// Figure lines that meet a given line at its ends.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// A figure record found by a search: its page and its index there, resolved
// at use (the page may move between the search and the use).
struct FigRecRef {
  DAMPageNo pageNo;
  int32_t index;
};

// A heap block (MemFree it): the count, then count references.
struct FigRecRefList {
  int32_t count;
  int32_t reserved;
};
inline FigRecRef* FigRecRefs(FigRecRefList* list) {
  return reinterpret_cast<FigRecRef*>(reinterpret_cast<char*>(list) + sizeof(FigRecRefList));
}

// Every live line or arc of the given line's level (other than itself) with
// an end within 5 units of an end of the given line, once per pair of ends
// that meet. The ends of the first pair (0 start, 1 end; candidate's, then the
// given line's) go to firstEnd/firstOwnEnd, those of the last to
// lastEnd/lastOwnEnd. The list, or null when nothing meets (or no memory).
QNT_API FigRecRefList* DDM_QnLin_ConnectCatch(DDMContext* ctx, const DataPH* page, const QNFigRec* line,
                                              int32_t* firstEnd, int32_t* lastEnd, int32_t* firstOwnEnd,
                                              int32_t* lastOwnEnd);

// An entry of the via connection list: the caller's bytes, then the line and
// which of its ends lies on the via.
struct ViaConnectLin {
  char caller[172];
  FigRecRef rec;
  int32_t startHit;
  int32_t endHit;
};

// The live figure lines of the levels where the via (number, mirrored) has an
// aperture whose start or end point is (x, y) and whose connection marks
// (work) do not yet hold that end: the marks gain 1 for the start and 2 for
// the end, so an end one via has taken is not handed out again; a line with
// both ends there is listed once, as an end hit. A heap array (MemFree it) with *count entries, or null.
QNT_API ViaConnectLin* DMD_GetViaConnectLin(DDMContext* ctx, int32_t x, int32_t y, int32_t viaNo, int mirrored,
                                           int reserved, int32_t* count);
