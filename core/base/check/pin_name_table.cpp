// The pin-name table: the numbering of pins by name for one check run.
//
// NOTES ON THE DESIGN
// (1) Entries 0 .. count - 1 are in use; every index argument is checked
//     against count, so a stale index reads -1 and never touches the table.
// (2) Every name stored is cut to 13 bytes and terminated, whatever the
//     caller passes; a cut never splits a double-byte character.
#include "core/base/check/pin_name_table.h"

#include <cstring>

#include "core/base/check/pin_name_table_internal.h"
#include "platform/sjis.h"

namespace {

PinNameEntry g_table[kPinNameTableSize];
int g_count = 0;

bool InUse(int index) { return index >= 0 && index < g_count; }

void CopyName(char (&dst)[kPinNameEntryBytes], const char* src) {
  size_t n = 0;
  if (src) {
    while (n < kPinNameEntryBytes - 1 && src[n] != '\0') {
      if (plat::SjisIsLeadByte(static_cast<unsigned char>(src[n]))) {
        if (n + 1 >= kPinNameEntryBytes - 1 || src[n + 1] == '\0') break;
        n += 2;
      } else {
        n += 1;
      }
    }
    std::memcpy(dst, src, n);
  }
  std::memset(dst + n, 0, kPinNameEntryBytes - n);
}

}  // namespace

void PinNameTBL_Init() { g_count = 0; }

int16_t PinNameTBL_Append(int16_t pin, const char* name, int32_t net, int32_t logical_net) {
  if (g_count >= kPinNameTableSize) return -1;
  PinNameEntry& e = g_table[g_count];
  e.net = net;
  e.logicalNet = logical_net;
  e.pin = pin;
  CopyName(e.name, name);
  return static_cast<int16_t>(g_count++);
}

int PinNameTBL_Update(int index, int16_t pin, int32_t net, int32_t logical_net) {
  if (!InUse(index)) return -1;
  g_table[index].pin = pin;
  g_table[index].net = net;
  g_table[index].logicalNet = logical_net;
  return 0;
}

int PinNameTBL_PinnoAssign(int16_t first) {
  int next = first;
  for (int i = 0; i < g_count; ++i)
    if (g_table[i].pin < 0) g_table[i].pin = static_cast<int16_t>(next++);
  return 0;
}

int PinNameTBL_PinnoCheck(int16_t pin) {
  if (pin < 0) return -1;
  for (int i = 0; i < g_count; ++i)
    if (g_table[i].pin == pin) return i;
  return -1;
}

int PinNameTBL_PinnameCheck(const char* name) {
  if (!name || name[0] == '\0') return -1;
  for (int i = 0; i < g_count; ++i)
    if (std::strncmp(g_table[i].name, name, kPinNameCompared) == 0) return i;
  return -1;
}

int32_t PinNameTBL_Netno(int index) { return InUse(index) ? g_table[index].net : -1; }

int32_t PinNameTBL_NetnoLogic(int index) { return InUse(index) ? g_table[index].logicalNet : -1; }

int16_t PinNameTBL_Pinno(int index) { return InUse(index) ? g_table[index].pin : int16_t{-1}; }

const PinNameEntry* PinNameTBL_Entry(int index) { return InUse(index) ? &g_table[index] : nullptr; }
