// Copying a shape's drawing into the design as free figure data (lines and
// arcs, texts, VIAs from its pins, planes), placed by a flag word at an
// origin, with the expansion marks that let a command keep or take back the
// copy it made last.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct DDMContext;

// Expansion marks in the work word of each element made.
inline constexpr int32_t kExpandNew = 1;        // made by the last expansion, not settled
inline constexpr int32_t kExpandReporting = 2;  // being reported

// Copies every live element of the shape into the design: points mirrored,
// flipped and turned by the flag word about the shape origin, then moved by
// (ox, oy); a part mirrored once puts its data on the swapped levels and
// turns its arcs. Each element gets a new element number, mark 1 and a
// register report. With defViaMode 1 the pins' via codes are kept as their
// source codes (defined-VIA lookup is not made here). Returns the shape page.
QNT_API DataPH* ChildShapeExpand(DDMContext* ctx, DataPH* shape, int32_t ox, int32_t oy, PlaceFlags flags,
                                 int defViaMode);
// Clears every expansion mark of figure VIAs, lines and arcs, texts and
// planes; nothing is reported.
QNT_API void FigDataClearWorkFlag();
// Settles every element marked 1: with undo it is deleted; the mark is
// cleared and the element reported as an update. 0.
QNT_API int FigDataWorkFlagSettle(int undo);
