// Registering signal records: a record built in memory is copied into a free
// slot of a data page of its net, the page found, grown or created and joined
// to the net group as needed. Registering assigns no element numbers and
// reports nothing: the caller puts the element number into the record first
// and reports the stored record afterwards.
//
// Addresses returned (the stored via, the stored taper, the via page) stay
// valid until that page is re-sized or deleted: the next registration of a via
// (or rats, or pin reference) into the same net may grow the page and move it.
// Keep the page number and slot index across such calls.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Stores a string into a free slot of one of the net's string pages large
// enough for it, else (only for a net group with a name) into a new page of
// exactly its capacity. The page's new count, or 0 when not stored: also for a
// string record that is not well formed (capacity 1..1258, used <= capacity,
// the length matching the capacity).
QNT_API int32_t DDM_RegistorSigLine(DDMContext* ctx, const void* string, int32_t netNo, const char* name,
                                    const char* name2);
// As DDM_RegistorSigLine, but a new page is made whenever no slot fits, the
// net group too when missing. The slot index and the page's number, or -1
// (and the empty page number) when not stored.
QNT_API int32_t DDM_RegistorSigLine2(DDMContext* ctx, const void* string, int32_t netNo, const char* name,
                                     const char* name2, DAMPageNo* pageNo);
// Stores a via into the net's first via page (grown when full), else (only for
// a net group with a name) a new page. The stored record's address, and the
// page's data through pageOut when given; null when not stored (pageOut left).
QNT_API void* DDM_RegistorSigVia(DDMContext* ctx, const void* via, int32_t netNo, const char* name,
                                 const char* name2, void** pageOut);
// Stores a rats into the net's first rats page (grown when full), else a new
// page, the net group too when missing. The page's new count, or 0.
QNT_API int32_t DDM_RegistorRats(DDMContext* ctx, const void* rats, int32_t netNo, const char* name,
                                 const char* name2);
// Stores a taper into the taper page the string point's taper-page field
// names, creating it (and joining it to the net) when the field is empty. The
// stored record's address, or null (page full with two tapers, missing, or
// not to be had).
QNT_API void* DDM_RegistorSigTaper(DDMContext* ctx, const void* taper, int32_t netNo, void* pointTaperField);
