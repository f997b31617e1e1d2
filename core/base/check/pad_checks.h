// Clearance checks between two pad shapes. Each check compares A with B
// against the required clearance C and the connection tolerance T of the
// result record, returns a result code (kDrc...) and writes an improving
// finding (a greater code, or the same code with a smaller gap) into the
// record's distance and points; the error class is left to the caller.
// Pure functions of their arguments; no allocation.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/qnt_api.h"

// 7 at once for equal centres; else the check the two shapes call for. Any
// shape code other than 0..3 gives 0.
QNT_API int16_t drcCheck_PadPad(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
// Round (or hole) A against round (or hole) B: the code only when it
// improves the record, else 0.
QNT_API int16_t drcCpCp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
// Round A against rectangle B, and rectangle against rectangle: 7 without
// touching the record; 1 whether or not it improves the record.
QNT_API int16_t drcCpDp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
QNT_API int16_t drcDpDp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
// Round A against oblong B, and rectangle against oblong: the code whether or
// not it improves the record (an improving 7 records distance 0 and zero
// points).
QNT_API int16_t drcCpLp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
QNT_API int16_t drcDpLp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
// Oblong against oblong, through a round pad put on the axis of one of them.
QNT_API int16_t drcLpLp_Check(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
