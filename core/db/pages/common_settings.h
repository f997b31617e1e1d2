// The common settings page of a design: the common tables that the import of
// the earlier product's boards reads into it and takes values from, created
// from "Default.cmn" of the program folder. Three parts: CI (bytes 0-399), CL
// (400-1199) and CC (1200-2799).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeCommonSettings = 0x23C0;
inline constexpr uint32_t kCccBytes = 2800;
inline constexpr uint32_t kCccCiOffset = 0, kCccCiBytes = 400;
inline constexpr uint32_t kCccClOffset = 400, kCccClBytes = 800;
inline constexpr uint32_t kCccCcOffset = 1200, kCccCcBytes = 1600;

// Finds the design's page, or creates it from "Default.cmn" and registers it;
// remembers it as the page last found. 1, or 0 when it could not be created.
// A missing file shows the system error ("開く - DEFAULT.CMN") and leaves a
// page of zeros.
QNT_API int CCC_Initialize(DDMContext* ctx);

// Part CI, CL or CC of the design's page on 'store' (found or created as
// above, through a context of its own), or null when there is none and none
// can be made.
QNT_API void* CCC_GetCI(WPSHandle store);
QNT_API void* CCC_GetCL(WPSHandle store);
QNT_API void* CCC_GetCC(WPSHandle store);

// Forgets the page last found (a new design is being opened). Returns 1.
QNT_API int CCC_Reset();
