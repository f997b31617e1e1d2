// Copying a pin figure record's via number into the part's own pin records.
#pragma once

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Finds the part whose page list holds the pin figure page and, in each of
// its part pin pages, the part pin of this record; writes the record's via
// number there and tells the sink the part pin changed. Stops at the first
// page without that pin; does nothing when no part holds the page.
QNT_API void DDM_UpdatePin_SetPinRefViaNo(DDMContext* ctx, EditSink& sink, void* pinFigurePage,
                                          const QNFigRec* pin);
