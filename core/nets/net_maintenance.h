// Whole-design and whole-net housekeeping of the net groups: dropping every
// net, deleting or converting a net's routed data, via numbers of a net in
// the defined-via mode, the logical nets of pins, duplicate pin references,
// status clears, and the edit bit of figure lines made from signal data.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Deletes every net group with all its data pages; the root's net list keeps
// its count with every position empty. 1, or 0 when a net-group page cannot
// be deleted (the positions before it are already empty).
QNT_API int DDM_NetGroupInitial(DDMContext* ctx);
// Deletes the rats, string, via and taper pages of every net group of the
// number, emptying their slots (the count stays); pin references stay.
// 1, or 0 at the first page that cannot be deleted.
QNT_API int DDM_SigDataDelete_Lgnet(DDMContext* ctx, int32_t netNo);
// Turns the strings and vias of every net group of the number into figure
// records and deletes their pages. 1, or 0 at a failed delete.
QNT_API int DDM_SigDataToFigDataDelete_Lgnet(DDMContext* ctx, int32_t netNo);
// In the defined-via mode, recomputes the via numbers of the net's pins
// (pins set) and signal vias (vias set); a net number below 1 takes every
// net. 1 (also without defined vias), or 0 at the first step that fails.
QNT_API int DDM_ViaNoUpdate_Lgnet(DDMContext* ctx, int32_t netNo, int pins, int vias);
// Sets every pin figure's logical net from the pin references (-1 where no
// reference names it; the last net in list order where several do). 1.
QNT_API int DDM_PinLgnetUpdate_PinRef(DDMContext* ctx);
// In each pin-reference page, marks deleted every live reference that a
// later live one of the same page repeats (same part page and pin). 1.
QNT_API int DDM_PinRefDupDataPack(DDMContext* ctx);
// Clears the bits in every live pin figure record of every placed part / in
// every live signal via of every net. 1.
QNT_API int DDM_QnPinStatusClear(DDMContext* ctx, uint32_t bits);
QNT_API int DDM_SigViaStatusClear(DDMContext* ctx, uint32_t bits);
// Sets (on not 0) or clears the edit bit 0x2000 of every figure line that
// came from signal data (bit 0x100000), deleted ones included. 0.
QNT_API int PDL_ACT_EdtBit_SignalOnOff(int on);
