// The chain corner delete of signal strings: a chain of segments between two
// picks becomes one straight two-point string from the chain's start to its
// end. The tapers at the chain's ends are previewed on the new segment, then
// re-aimed along it and registered with the new string; the caller deletes
// the chain's old data afterwards.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

inline constexpr int kCDelChainTaperFails = -71;
inline constexpr int kCDelChainNoData = -1;
inline constexpr int kCDelChainTaperNotStored = -10;

// Taper bits of the preview.
inline constexpr int kCDelTaperStart = 1;
inline constexpr int kCDelTaperEnd = 2;

// The chain's end tapers re-aimed on the new segment (level, line number,
// start to end) appended to the display buffer (made when null). *result 1
// when a taper was added, 0 when none, else -1 page, -2 string, -5 no
// outline, -6 no room, -7 no buffer; *bits ORed with 1 (start) and 2 (end).
// A chain that does not begin on a string page leaves the buffer alone.
QNT_API SigPlaceTmp* DDM_CDel_SigtmpTDUpdate(DDMContext* ctx, const SelectObj* chain, int16_t level,
                                             int32_t lineNo, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                                             SigPlaceTmp* buffer, int* result, int* bits);
// Registers the two-point string from the chain's start to its end with its
// end tapers re-aimed along it, each told added to the sink and shown. 0;
// -71 when a taper fails its check (nothing is then registered).
QNT_API int DDM_CDelChain_GetSpntEpntMakeString(DDMContext* ctx, EditSink& sink, const SelectObj* chain);
// The same from a placement buffer: each run of line items on one level and
// line number becomes a string, the chain's start taper goes to the first,
// its end taper to the one ending on the end point. 0; -1 when a page or
// string of the chain is missing; -10 when a taper cannot be stored. Each
// taper and string is told added to the sink.
QNT_API int DDM_CDelChain_UpdateData(DDMContext* ctx, EditSink& sink, const SelectObj* chain,
                                     const SigPlaceTmp* placement, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
