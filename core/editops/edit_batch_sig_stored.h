// Signal data a whole-design run stores through calls that tell the other
// members nothing (a routed result read in): each string or via reported
// registered as it is stored, each via the run renumbered in place reported
// with its new record. The run then ends as every whole-design run does
// (DesignRun_End, with the members' redraw request).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// The record of page code 'code' (a signal string or via) stored anew on
// net 'net', 'bytes' long, reported registered.
QNT_API void SigRunStored(uint32_t code, int32_t net, int32_t bytes, const void* rec);
// The record of page code 'code' changed in place, reported updated.
QNT_API void SigRunChanged(uint32_t code, int32_t bytes, const void* rec);
