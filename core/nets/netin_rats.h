// Rats of a net input: the next net to give rats, its marked pins chained in
// netlist order or stored as an optimised spanning connection, and the rats
// made again over a net's pins after signal data was deleted. Too-short rats
// are logged to the net-input log.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/netin_log.h"
#include "core/nets/rats_optimize.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;

// Stores the n - 1 edges of an optimised pin block as rats of the net, with
// the rats flash on the end pins' vias; a too-short rats is logged (result
// code 7) and not stored. 1, or 0 when the log could not be written (result
// code -99; rats stored before stay). 1 at once for a missing net. The pin
// points of a run over many nets may be handed in (rats_pin_points.h).
QNT_API int pDS_Netin_Rats_Add_Opti(plat::Hwnd owner, DDMContext* ctx, int logFd, NetInParam* param, int32_t netNo,
                                    int16_t level, int32_t lineNo, NetinOptiPinObj* obj,
                                    RatsPinPoints* points = nullptr);
// Chains the marked pins of each pin-reference page of the net in storage
// order as rats. 1 at once for count < 2 or a missing net; 0 when the log
// could not be written.
QNT_API int pDS_Netin_Rats_Add_Sequence(plat::Hwnd owner, DDMContext* ctx, int logFd, NetInParam* param,
                                        int32_t netNo, int16_t level, int32_t lineNo, int32_t count);
// The next net of the condition with marked pins: its number, rats level and
// rats line number; the number of its marked pins, 0 when no net is left, -1
// for a net without number.
QNT_API int32_t pDS_Netin_GetRatsCreateNetno(DDMContext* ctx, plat::Hwnd owner, int logFd, NetInParam* param,
                                             SelCondition* cond, int32_t* netNo, int16_t* level, int32_t* lineNo);
// The optimised rats over every live pin of the net again, with the given
// flash aperture; 1, or 0 when the pin block could not be made.
QNT_API int DDM_SigDelete_RatsAppend_Lgnet(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int16_t level,
                                           int32_t lineNo, int32_t flashAperture);
