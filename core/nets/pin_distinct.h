// The distinct pin numbering of a part's pin figure records, as the editor
// reaches it: record -> distinct index, distinct index -> record, and the
// part pin's name taken from its pin figure record.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// A pin figure record and the header of its page.
struct PinPair {
  DataPH* page;
  char* record;
};

// The distinct index of record 'index' of the pin figure page; -1 when the
// record is no distinct pin. The pin page is not read.
QNT_API int32_t DDM_GetSymPinIdx_QnPin(DDMContext* ctx, void* pinFigurePage, int32_t index, void* pinPage);
// The pin figure record that is distinct pin n and its index; null when n is
// out of range. The pin page is not read.
QNT_API char* DDM_GetUniquePinRec(DDMContext* ctx, void* pinPage, int32_t n, void* pinFigurePage, int32_t* index);
// Copies the record's pin name into its part pin. 1; 0 when the part, its
// pin page or the part pin is missing.
QNT_API int DDM_SetSymPinPinName_FromQnPin(DDMContext* ctx, PinPair pair);
