// Joining the signal strings of a net that meet end to end into longer
// strings, the in-place reversal of a string, and the test whether a picked
// chain has vias or pins at its corners.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Clears the work mark of every net group, then joins the strings of the net
// (the absorbed ones deleted and hidden). 1.
QNT_API int DDM_MargeSigString_Net(DDMContext* ctx, int32_t netNo);
// 0 at once when the net's group carries the work mark; else joins its
// strings (the absorbed ones deleted only), the mark left set; 1.
QNT_API int DDM_MargeOneSigString(DDMContext* ctx, int32_t netNo);
// Joins string b behind string a (mode 1: a reversed first, 2: b reversed
// first); a's last point is b's first. The survivor is a's record when it has
// room, else b's when it has room, else a new page of the group holding one
// string of exactly the needed points; the absorbed strings get the deleted
// and hidden bits. 1; 0 when the joined string would exceed the longest
// string (nothing changed) or a page is missing.
QNT_API int DDM_MargeSigString_Join(DDMContext* ctx, DAMPageNo netGrp, DAMPageNo pageA, int32_t stringA,
                                    DAMPageNo pageB, int32_t stringB, int mode);
// The same; the absorbed strings get the deleted bit only.
QNT_API int DDM_MargeOneSigString_Join(DDMContext* ctx, DAMPageNo netGrp, DAMPageNo pageA, int32_t stringA,
                                       DAMPageNo pageB, int32_t stringB, int mode);
// Reverses the point order in place; taper end bits and segment marks follow.
// 1.
QNT_API int DDM_SigStringReverse(DDMContext* ctx, void* string);
// 1 when the first group holds a signal via, or an entry after the first
// names a corner (no fillet on either side) with a pin or via of its net.
QNT_API int DDM_CheckViaPinExistSigLine(DDMContext* ctx, int16_t level, const SelectObj* sel);
