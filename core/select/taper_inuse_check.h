// Highlight marks of the tapers that hang on a line the net check reports:
// every taper of a signal string, or the taper page of a figure line.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct QNFigRec;
struct SigStringData;

// A signal line or arc as the net check lists it. It lives in memory only;
// the fields the taper marking reads are named.
struct DrcSigLineRec {
  uint32_t status;
  int16_t kind;           // 1297 a line, another kind an arc (read alike here)
  SigStringData* string;  // the signal string the line was made from, or null
};

// Sets (flag non-zero) or clears the highlight bit (4) of every taper of
// every point of the line's string. 0 for no line or no string; 1 otherwise
// (at once, nothing changed, for a deleted string). Missing or empty taper
// pages are passed over.
QNT_API int DDM_DrcNetCheck_SigTaperInuse(DDMContext* ctx, const DrcSigLineRec* line, int flag);
// The same for the tapers of a figure line's taper page: 1 when it has none
// or they were marked, 0 for no line or a page that cannot be had.
QNT_API int DDM_DrcNetCheck_FigTaperInuse(DDMContext* ctx, const QNFigRec* line, int flag);
