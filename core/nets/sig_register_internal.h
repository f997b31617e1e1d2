// Registering operations only the core library calls.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

// Stores a rats into the net's first rats page that has a free slot, else a
// new page (and net group). The slot index and page number, or -1 (and the
// empty page number). A run of stores that deletes nothing between them may
// pass one 'from' to all of them: the looking then starts at the list entry
// where the previous store found room (the entries before it were full).
int32_t DDM_RegistorRats2(DDMContext* ctx, const void* rats, int32_t netNo, const char* name, const char* name2,
                          DAMPageNo* pageNo, int32_t* from = nullptr);
// DDM_RegistorRats, also giving the number of the page it stored into (the
// empty page number when it stored nothing).
int32_t DDM_RegistorRatsAt(DDMContext* ctx, const void* rats, int32_t netNo, const char* name, const char* name2,
                           DAMPageNo* pageNo);
// Stores a pin reference into the net's first pin-reference page (grown when
// full), else a new page (and net group); first writes the slot index into
// the caller's record at offsets 12 and 16. The page's new count, or 0.
int32_t DDM_RegistorPinRef(DDMContext* ctx, void* pinRef, int32_t netNo, const char* name, const char* name2);
