// What the sink is told of a pin or signal via whose generated via row
// was derived again. Each register report carries the record with its old
// number, so that every other member repeats the derivation from the same
// state; the pin's update report then names the number the pin at that point
// takes. The net travels in the 16-bit level-or-mode field; it is passed
// whole, so a net above 32767 is refused by the client with its box while
// others have joined, never sent cut.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"

// Added (element, values level, old, last) with the pin as it was, then
// changed (element the new number, values level, 0, 0) with the point.
void ReportPinViaNo(EditSink& sink, int32_t net, int32_t element, int32_t level, int32_t last, const QNFigRec& pin,
                    int32_t old, int32_t px, int32_t py);
// Added (element d, the three values) with the via as it was.
void ReportViaViaNo(EditSink& sink, int32_t net, int32_t d, int32_t value1, int32_t value2, int32_t value3,
                    const SigVia& via, int32_t old);
// Gives the part pin of pin figure record index of the page the via number;
// false when the part's pin page is missing (a missing part pin is passed
// over).
bool KeepPartPinViaNo(DDMContext* ctx, void* pinFigurePage, int32_t index, int32_t viaNo);
