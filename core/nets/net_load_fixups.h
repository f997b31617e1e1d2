// Load fix-ups of a design's signal data: old taper flags moved onto points,
// numbers for nets that have none, and hidden or ownerless tapers removed.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Moves the string-level taper marks of older files onto the string's first
// point (0x400000) or else its last point (0x200000) and attaches the level's
// taper outline lines on that segment. Returns 1.
QNT_API int FilLoad_SigLineACTaperFlgCorrect(DDMContext* ctx);
// Gives every net group whose number is below 1 the next number no group
// has, counting on from 1 across the nets. Returns 1.
QNT_API int DDM_Load_0LgnetCheck(DDMContext* ctx);
// Removes every live taper that is hidden (bit 0x2) or whose page no string
// point owns, each with a line in the log file (opened, created when
// missing). 1 when nothing was found; 0 when a taper was removed or the log
// could not be opened or written.
QNT_API int DDM_SignalTD_HiddenFlagClear(DDMContext* ctx, plat::Hwnd owner, const char* logName);
