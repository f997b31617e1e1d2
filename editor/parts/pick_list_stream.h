// The pick list of a part copy as other members of a concurrent design
// receive it: three blocks per entry (the part page, the pin page, the
// entry's state), and the guard that keeps such a stream within one packet.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/concurrent/mem_blocks.h"
#include "editor/parts/elem_pick_list.h"

// The entry's state as it travels: the 180-byte entry of 32-bit days from
// its operation state on, written field by field.
#pragma pack(push, 1)
struct PickEntryWire {
  int32_t opState;
  int32_t moveDx;
  int32_t moveDy;
  char zero36[36];
  char priorPlacement[32];
  char zero92[92];
};
#pragma pack(pop)
static_assert(sizeof(PickEntryWire) == 172);
static_assert(offsetof(PickEntryWire, moveDx) == 4);
static_assert(offsetof(PickEntryWire, moveDy) == 8);
static_assert(offsetof(PickEntryWire, zero36) == 12);
static_assert(offsetof(PickEntryWire, priorPlacement) == 48);
static_assert(offsetof(PickEntryWire, zero92) == 80);

// Block kinds.
inline constexpr int32_t kStreamPart = 1, kStreamPins = 2, kStreamEntry = 3;
// A stream this long or longer does not fit one packet.
inline constexpr int32_t kStreamLimit = 57001;

// Appends the three blocks of every entry (tagged with its index): the part
// page (112-byte header and 178-byte record), the pin page from its header
// with one byte more (the page's next byte, or 0 past its end; an entry
// without pin page gives an empty block) and the entry's state. The stream.
MemBlocks* PdpPickListStore(const ElemPickList* list, MemBlocks* stream);
// The rough estimate of n copies, n x (60 x pins of the first entry + 575);
// it undercounts, so the size guard measures the stream instead.
int32_t PdpPickListCopySize(const ElemPickList* list, int32_t n);
// The bytes of the stream of the first entry and n copies of it, measured
// on the stream of the first entry; 0 without an entry.
int64_t PdpPickListStreamBytes(const ElemPickList* list, int32_t n);
