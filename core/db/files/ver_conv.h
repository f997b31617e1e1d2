// Conversion of pages written in an older page layout, and the size repairs
// of two table pages that earlier programs wrote with a wrong size.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Converts the data of the page whose file header is 'header' (data code with
// its version in bits 0-3) step by step to the current layout. Each step frees
// the block it was given and sets the header's size field. The result is the
// block of the last step; the block unchanged (after the page-code message)
// when the code and version have no step; null when a count of the page does
// not fit its data (the block is then freed and the page must be skipped).
// *noMemory (when given) is set when null came because the converted block
// could not be allocated: the read must then fail, not skip the page.
QNT_API void* DDM_Load_VerConv(plat::Hwnd owner, DDMContext* ctx, DataPH* header, void* data,
                               bool* noMemory = nullptr);

// True when a page of this data code (with its version) gets a size repair.
QNT_API bool DDM_Load_SizeRepairApplies(uint32_t dataCodeWithVersion);
// The size repairs of the defined-via table (version 2) and the level table
// (versions 2 and 3), run before the version check. The data block, possibly
// a new one (the old one freed); null when the page is too short for the
// repair (the block is then freed and the page must be skipped).
// *noMemory as for the conversion.
QNT_API void* DDM_Load_SizeRepair(plat::Hwnd owner, DataPH* header, void* data, bool* noMemory = nullptr);
