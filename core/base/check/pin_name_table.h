// The pin-name table of one check run: pins that share a name are one
// electrical pin and get one pin number and, later, their nets. One table for
// the process; one check run uses it at a time, on the thread that runs the
// check (not locked).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

inline constexpr int kPinNameTableSize = 1800;
inline constexpr int kPinNameEntryBytes = 14;  // 13 bytes and the terminator
// Names compare equal when they agree in this many leading bytes.
inline constexpr int kPinNameCompared = 8;

struct PinNameEntry {
  int32_t net;          // physical net, -1 none
  int32_t logicalNet;  // -1 none
  int16_t pin;          // negative while no number is assigned
  char name[kPinNameEntryBytes];  // CP932, zero-terminated
};

// Empties the table.
QNT_API void PinNameTBL_Init();
// Index of the new entry; -1 when the table is full (its contents stay).
// Longer names are cut to 13 bytes (never inside a double-byte character).
QNT_API int16_t PinNameTBL_Append(int16_t pin, const char* name, int32_t net, int32_t logical_net);
// Replaces pin number and nets of an entry: 0, or -1 for a bad index.
QNT_API int PinNameTBL_Update(int index, int16_t pin, int32_t net, int32_t logical_net);
// Numbers every entry with a negative pin number, in index order, from
// 'first' on; returns 0.
QNT_API int PinNameTBL_PinnoAssign(int16_t first);
// Index of the first entry with this pin number; -1 when none or negative.
QNT_API int PinNameTBL_PinnoCheck(int16_t pin);
// Index of the first entry whose name equals 'name' in its first 8 bytes;
// -1 when none or when the name is empty.
QNT_API int PinNameTBL_PinnameCheck(const char* name);
// Values of an entry; -1 for an index outside the table.
QNT_API int32_t PinNameTBL_Netno(int index);
QNT_API int32_t PinNameTBL_NetnoLogic(int index);
QNT_API int16_t PinNameTBL_Pinno(int index);
