// Copying a shape's drawing into the design as free figure data (lines and
// arcs, texts, VIAs from its pins, planes), placed by a flag word at an
// origin, with the expansion marks that let a command keep or take back the
// copy it made last.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct DDMContext;

// Expansion marks in the work word of each element made.
inline constexpr int32_t kExpandNew = 1;        // made by the last expansion, not settled
inline constexpr int32_t kExpandReporting = 2;  // being reported

// Copies every live element of the shape into the design: points mirrored,
// flipped and turned by the flag word about the shape origin, then moved by
// (ox, oy); a part mirrored once puts its data on the swapped levels and
// turns its arcs. Each element gets a new element number and mark 1, and is
// told added to the sink. Pins become VIAs of their via code (the defined-VIA
// number beside it, -1 for none); with defViaMode 1 a pin's via code is kept
// as the VIA's source code and the VIA takes the code of the pin's defined
// VIA, told once more as a defined-VIA registration; a defined VIA
// without a land keeps the pin's code and is told in a box once per shape
// page. Returns the shape page.
QNT_API DataPH* ChildShapeExpand(DDMContext* ctx, EditSink& sink, DataPH* shape, int32_t ox, int32_t oy,
                                 PlaceFlags flags, int defViaMode);
// A copy of one shape plane page as a new plane page on the level without a
// net: every point made absolute, placed by the flag word and moved by
// (ox, oy); the area the box of the placed area corners; with turnArcs the
// arc centres change direction, with clearNets the contour heads lose their
// net. The new page with its records counted (no element number, nothing
// reported), or null for a page without an outline or no room.
QNT_API DataPH* ShapePlaneCopy(const DataPH* page, int16_t level, int32_t ox, int32_t oy, PlaceFlags flags,
                               bool turnArcs, bool clearNets);
// How a plane page stored anew is told registered: the level as the
// report's mode (a shape's drawing copied onto a level), or naming its
// element number and hatching angle (a pin's fill).
enum class PlaneTold { kOnLevel, kNumbered };
// A plane page a copy stored anew (ShapePlaneCopy) numbered on its outline
// and told added to the sink with its page as the store tells the lines and
// texts it inserts. The page, or null for none or an empty page.
QNT_API DataPH* ShapePlaneRegister(EditSink& sink, DataPH* page, int16_t level,
                                   PlaneTold told = PlaneTold::kOnLevel);
// Clears every expansion mark of figure VIAs, lines and arcs, texts and
// planes; nothing is reported.
QNT_API void FigDataClearWorkFlag();
// Settles every element marked 1: with undo it is deleted; the mark is
// cleared and the element told changed to the sink. 0.
QNT_API int FigDataWorkFlagSettle(EditSink& sink, int undo);
