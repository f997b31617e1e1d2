// The pin-creation settings the design keeps in its via and pin class page
// (so they travel with the design file), the readers through which the pin
// commands take them, and the pin names made from a pattern.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"

// Readers of the class page header as PDV_Get_PdvClass gives it. A null page,
// or one too short to hold the settings, reads as a new design's values.
//
// The address of the 8-byte name field; it need not end in a zero: copy it
// with PinInfo_CopyName.
const char* PinInfo_GetName(const DataPH* pdvClass);
int16_t PinInfo_GetStartNo(const DataPH* pdvClass);
int16_t PinInfo_GetStepNo(const DataPH* pdvClass);
int32_t PinInfo_GetPitch(const DataPH* pdvClass);
int32_t PinInfo_GetPinCount(const DataPH* pdvClass);
int32_t PinInfo_GetRotation(const DataPH* pdvClass);
// The name, read no further than its field, into out (room bytes, zero-ended,
// cut on a character boundary).
void PinInfo_CopyName(const DataPH* pdvClass, char* out, size_t room);

// The pin name of a pattern: each '*' becomes the number in decimal (as a
// 16-bit signed value); a pattern without '*' is copied unchanged. Writes at
// most room bytes, zero-ended, cutting a longer name on a character boundary.
// Returns 1.
int PinNumFormat(char* out, size_t room, const char* pattern, int32_t number);

// How many of the first len bytes of a CP932 text fit in room - 1 bytes
// without splitting a double-byte character.
size_t SjisFitLength(const char* text, size_t len, size_t room);
