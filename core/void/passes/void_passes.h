// The void passes: each takes the working region set of the fill being
// voided and gives it back with the clearance shapes of the elements on the
// fill's level cut out, or null after a cancel (the set then released).
// Workers that cannot be cancelled always give the set back.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/void/heiro.h"
#include "core/void/passes/void_types.h"

struct NetGrpData;
struct SymPlace;
class VoidAccumulator;

// The three passes of the automatic void, in the order it runs them.
Nuris* AutoVoidPartsPass(DDMContext* ctx, Nuris* s, int16_t level, const VoidSettings* vs, VoidWork* w);
Nuris* AutoVoidSignalPass(DDMContext* ctx, Nuris* s, int16_t level, const VoidSettings* vs, VoidWork* w);
Nuris* AutoVoidFigurePass(DDMContext* ctx, Nuris* s, int16_t level, const VoidSettings* vs, VoidWork* w,
                          PlanePageList** absorbed);

// Every page of a placed part: pins with their pads, holes, pin lines and pin
// fills, then the part's free lines and fills. far: every shape of the part
// is known to be out of reach (only the texts, merges and cancel checks are
// made).
Nuris* VoidPartElements(DDMContext* ctx, Nuris* s, int16_t level, const SymPlace* part, const VoidSettings* vs,
                        VoidWork* w, bool far = false);
// A box holding every element of the part the parts pass could cut around
// for a fill on the level, whatever the settings (their shapes at distance
// 1); an element reaches a fill at distance d only if this box grown by d
// (and rounding) does.
MinMaxRect VoidPartReachBox(DDMContext* ctx, int16_t level, const SymPlace* part);
Nuris* VoidPartPins(DDMContext* ctx, const SymPlace* part, Nuris* s, int16_t level, const VoidSettings* vs,
                    VoidWork* w, void* pinPage, int32_t d);
// Figure lines of a page (a part's lines when part is given: records of a
// pin are left to the pin pass).
Nuris* VoidFigLinePage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, const SymPlace* part, void* page,
                       VoidWork* w);
// Another fill (a part's fill when part is given). *absorbed is always 0.
Nuris* VoidFillPage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, const SymPlace* part, void* page,
                    bool skipHighlighted, VoidWork* w, int* absorbed);
// The box a fill's reach is first settled by in VoidFillPage (off the plain
// path, for a fill of no part) and the plane-line width it is grown by beside
// d (not touching); false for a page without an outline, which cuts nothing.
bool VoidFillCover(DDMContext* ctx, void* page, MinMaxRect* box, int32_t* width);
// What VoidFillPage does with a fill that cover shows out of reach.
Nuris* VoidFillPageOutOfReach(DDMContext* ctx, Nuris* s, void* page, bool skipHighlighted, VoidWork* w);
// Drilled holes of pins or figure vias that have no pad on the fill's level.
Nuris* VoidHoleRecords(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, void* page,
                       VoidWork* w);
// The shapes of a net's signal data, into the accumulator the signal pass
// cuts them with: the pieces of a string page, the pads and the holes of the
// vias of a via page.
void VoidSigStringShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level,
                         const NetGrpData* grp, void* page);
void VoidSigViaPadShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level,
                         void* page);
void VoidSigViaHoleShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level,
                          void* page);
Nuris* VoidFigTaperPage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level,
                        const SymPlace* part, void* page, VoidWork* w);
// Figure via pads; viaFlag: the records are vias (spared with bits 1 and 4),
// else pins (bits 2 and 4).
Nuris* VoidFigViaPads(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, void* page,
                      bool viaFlag, VoidWork* w);

// The same taper walk with a level rule of its own (the manual void takes
// tapers of every level of the fill's layer).
using VoidLevelTest = bool (*)(DDMContext* ctx, int16_t taperLevel, int16_t level);
bool VoidSameLevel(DDMContext* ctx, int16_t a, int16_t b);
bool VoidSameLayerLevel(DDMContext* ctx, int16_t a, int16_t b);
Nuris* VoidTaperPage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, void* page,
                     bool figure, VoidLevelTest test, VoidWork* w);
// The shapes of that walk, into an accumulator.
void VoidTaperShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level, void* page,
                     bool figure, VoidLevelTest test);
