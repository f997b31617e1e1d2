// Painting a list of figure records and the work block of the dimension and
// leader commands.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

// One figure line or arc of a work list: its page serial (0: no entry) and
// its index on that page. Pages may move; the serial finds them again.
struct FigListEntry {
  int16_t serial;
  int32_t index;
};

// Paints every entry that names a live line page with PdlPaintLine in the
// given mode (mode 0 when erase is set); empty entries are skipped. count.
int32_t PdlPaintLineList(int32_t count, const FigListEntry* entries, int mode, int erase);
// The same; the leader commands use this one.
int32_t PdlPaintLineList2(int32_t count, const FigListEntry* entries, int mode, int erase);

inline constexpr size_t kDimWorkHead = 152, kDimWorkEntry = 148;
// A block of 152 + 148 * n bytes: newly taken without an old block, else the
// old block grown; null (the memory message shown over owner with caption)
// when it cannot be had.
void* DimWorkAlloc(plat::Hwnd owner, void* old, int32_t n, const char* caption);
