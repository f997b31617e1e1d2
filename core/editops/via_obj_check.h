// Whether a via about to be added to a route would touch part pins, signal
// vias, signal lines, figure vias or figure lines: pad against pad on every
// common level or via layer, pad against hole, hole against hole, and blind
// or buried drills whose spans do not meet.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sig_place_item.h"
#include "core/qnt_api.h"

// Codes by the kind found first (+ allowed, - conflict).
inline constexpr int kViaObjPin = 11;
inline constexpr int kViaObjSigVia = 12;
inline constexpr int kViaObjLine = 13;
inline constexpr int kViaObjFigVia = 1;
inline constexpr int kViaObjFigLine = 2;
// DDM_SigPlace_ViaObjCheck2: a via of the same net stacked on the new one.
inline constexpr int kViaObjStacked = -55;

// The first object the via item touches, walked in the order pins, signal
// vias, signal lines, figure vias, figure lines. A pad or hole conflict sets
// the error level to its via-layer index.
QNT_API int DDM_SigPlace_ViaObjCheck(DDMContext* ctx, const SigPlaceTmpItem* via);
// The same, with a stacked same-net via given as -55.
QNT_API int DDM_SigPlace_ViaObjCheck2(DDMContext* ctx, const SigPlaceTmpItem* via);
