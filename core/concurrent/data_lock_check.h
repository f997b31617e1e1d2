// Whether a record or page counts as gone for this designer: deleted, and not
// kept by another designer of a concurrent design.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Given a page header and a record of that page: the record's marks decide
// (the page's, for planes). Given no header: 'recordOrPage' is a page's data
// and the page's own marks decide (placed parts, net groups, signal-string
// and plane pages). Non-zero when gone; 0 for kinds that cannot be.
QNT_API int DDM_DataLockCheck(DDMContext* ctx, const DataPH* header, const void* recordOrPage);
