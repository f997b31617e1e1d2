// What the via and via-layer modules share inside the library.
#pragma once
#include <cstdint>

#include "core/tables/via_table.h"

inline ViaTableHead* VT_Head(void* t) {
  return reinterpret_cast<ViaTableHead*>(static_cast<char*>(t) + kDataPHBytes);
}
inline QNViaTblRec* VT_Rows(void* t) {
  return reinterpret_cast<QNViaTblRec*>(static_cast<char*>(t) + kDataPHBytes + sizeof(ViaTableHead));
}
// The highest row the page holds (-1 for none).
int32_t VT_LastHeld(void* t);
// The highest row number bounded by what the page holds.
int32_t VT_Last(void* t);
// The via-layer index of a level in a level table; 0 when it has none or the
// level is outside the table.
int32_t VT_LevelViaLayer(const void* levelTable, int32_t level);
