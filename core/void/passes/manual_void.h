// The manual void: one plane cut around the elements the designer picked,
// written back as new planes on the active level, with its undo.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/void/heiro.h"
#include "core/void/passes/void_types.h"
#include "platform/msgbox.h"

struct NetGrpData;
struct SymPlace;
class VoidAccumulator;

// Voids the plane of the item list around its items, then, when the counts
// are not 0, around the surface-mount pin lines and pin fills of the marked
// parts. *code as DDM_AutoVoid gives it.
QNT_API VoidOpeBack* DDM_ManualVoid(plat::Hwnd owner, DDMContext* ctx, const ManualVoidItems* items,
                                    const VoidSettings* vs, ProgressPort* progress, int32_t smdLineCount,
                                    int32_t smdFillCount, int* code);
QNT_API VoidOpeBack* DDM_ManualVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);
QNT_API VoidOpeBack* DDM_ManualVoidOpeBackFlush(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);

// The element shapes of the manual void: each gives one picked element's
// clearance shapes (its tapers' too) to the run's batch, which is cut out of
// the plane's working set in one go (a failed union is counted in the work
// record).
void ManualVoidPad(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                   const void* record);
void ManualVoidPadHole(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                       const DataPH* page, const void* record);
void ManualVoidFigLine(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                       const void* record);
void ManualVoidSigSegment(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                          const NetGrpData* excluded, void* page, const void* string, int32_t point);
void ManualVoidSigViaPad(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                         const void* via);
void ManualVoidSigViaHole(DDMContext* ctx, VoidAccumulator& batch, int32_t d, MinMaxRect area, int16_t level,
                          const void* via);
void ManualVoidSmdPinLine(DDMContext* ctx, const SymPlace* part, VoidAccumulator& batch, const VoidWork* w,
                          const void* record, int32_t d);
void ManualVoidSmdPinFill(DDMContext* ctx, const SymPlace* part, VoidAccumulator& batch, VoidWork* w,
                          void* fillPage, int32_t d);
