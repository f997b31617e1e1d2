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

// Voids the plane of the item list around its items, then, when the counts
// are not 0, around the surface-mount pin lines and pin fills of the marked
// parts. *code as DDM_AutoVoid gives it.
QNT_API VoidOpeBack* DDM_ManualVoid(plat::Hwnd owner, DDMContext* ctx, const ManualVoidItems* items,
                                    const VoidSettings* vs, ProgressPort* progress, int32_t smdLineCount,
                                    int32_t smdFillCount, int* code);
QNT_API VoidOpeBack* DDM_ManualVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);
QNT_API VoidOpeBack* DDM_ManualVoidOpeBackFlush(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);

// The element passes of the manual void. Each gives the set back (a failed
// cut is counted in the work record).
Nuris* ManualVoidPad(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, const void* record,
                     VoidWork* w);
Nuris* ManualVoidPadHole(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, const DataPH* page,
                         const void* record, VoidWork* w);
Nuris* ManualVoidFigLine(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, const void* record,
                         VoidWork* w);
Nuris* ManualVoidSigSegment(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level,
                            const NetGrpData* excluded, void* page, const void* string, int32_t point, VoidWork* w);
Nuris* ManualVoidSigViaPad(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, const void* via,
                           VoidWork* w);
Nuris* ManualVoidSigViaHole(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, const void* via,
                            VoidWork* w);
Nuris* ManualVoidSmdPinLine(DDMContext* ctx, const SymPlace* part, Nuris* s, VoidWork* w, const void* record,
                            int32_t d);
Nuris* ManualVoidSmdPinFill(DDMContext* ctx, const SymPlace* part, Nuris* s, VoidWork* w, void* fillPage,
                            int32_t d);
