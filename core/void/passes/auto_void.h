// The automatic void: one fill cut around every element of its level that
// comes too close, written back as new fills on the active level, with its
// undo and its making final.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/void/passes/void_types.h"
#include "platform/msgbox.h"

// Voids the fill. *code: kVoidDone with the undo record (incomplete when
// nothing was written), kVoidTooManyPoints, kVoidNotMade or kVoidCancelled
// with null and nothing changed. The parent of the owner window is disabled
// while it runs.
QNT_API VoidOpeBack* DDM_AutoVoid(plat::Hwnd owner, DDMContext* ctx, DataPH* fill, const VoidSettings* vs,
                                  ProgressPort* progress, int* code);
// Takes a complete void back and releases the record; null.
QNT_API VoidOpeBack* DDM_AutoVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);
// Makes the void final: releases the record; null.
QNT_API VoidOpeBack* DDM_AutoVoidOpeBackFlush(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob);
// Placed parts + nets + level pages of the root page.
QNT_API int32_t AutoVoidProgressTotal(DDMContext* ctx);
