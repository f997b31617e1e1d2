// Reporting the part pins behind a page of pin figure records.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For each record of the pin figure page: its part pin in the part pin page
// is told changed to the sink (the whole record) when the part pin's 16-bit
// kind word equals the key. The work words of the page's records, which the
// pin lookup uses, are as they were afterwards.
QNT_API void DDM_UpdatePin_SendSymPin(DDMContext* ctx, EditSink& sink, void* pinFigurePage, int16_t key,
                                      void* pinPage);
