// The copy stream of a pick list. Entries hold 64-bit page pointers here,
// so the state block is written field by field into its fixed layout rather
// than copied from memory.
#include "editor/parts/pick_list_stream.h"

#include <cstring>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"

namespace {

constexpr int32_t kPartBlockBytes = int32_t(kDataPHBytes) + int32_t(sizeof(SymbolRec));
constexpr int32_t kPinBytes = 60;

// A missing pin page counts as no pins. The cast only fits the counter's non-const parameter.
int32_t PinCount(const DataPH* pins) { return pins ? dam_Get_cnt_of_DataPH(const_cast<DataPH*>(pins)) : 0; }

}  // namespace

// With a null list or stream the loop never runs and the stream argument comes back as given.
MemBlocks* PdpPickListStore(const ElemPickList* list, MemBlocks* stream) {
  for (int32_t i = 0; list && stream && i < list->count; ++i) {
    const ElemPickEntry& e = list->entries[i];
    // An entry without a part adds no blocks, and the others keep their own index as tag, so the
    // tags in a stream can have gaps.
    if (!e.part) continue;
    MBLK_StoreMemBlock(stream, e.part, kPartBlockBytes, kStreamPart, i);
    std::vector<char> pins;
    if (e.pins) {
      const int32_t body = int32_t(kDataPHBytes) + kPinBytes * PinCount(e.pins);
      // Zero-filled first, so bytes the page cannot supply stay 0. With the 112-byte header, two
      // pins give a body of 232 and a block of 233.
      pins.assign(size_t(body) + 1, 0);
      // The copy is capped at the page's own size: for a page of exactly 232 bytes, 232 are copied
      // and the extra byte remains 0.
      const int32_t have = std::min<int32_t>(body + 1, int32_t(e.pins->pageSize));
      std::memcpy(pins.data(), e.pins, size_t(have));
    }
    // Stored even when empty, so that each entry with a part yields exactly three blocks.
    MBLK_StoreMemBlock(stream, pins.data(), int32_t(pins.size()), kStreamPins, i);
    // Value-initialised so that zero36 and zero92 travel as zeros rather than stack contents.
    PickEntryWire w{};
    w.opState = e.opState;
    w.moveDx = e.moveDx;
    w.moveDy = e.moveDy;
    std::memcpy(w.priorPlacement, e.priorPlacement, sizeof w.priorPlacement);
    MBLK_StoreMemBlock(stream, &w, int32_t(sizeof w), kStreamEntry, i);
  }
  return stream;
}

int32_t PdpPickListCopySize(const ElemPickList* list, int32_t n) {
  if (!list || list->count < 1) return 0;
  // Three copies of a ten-pin part give 3 * (600 + 575) = 3525.
  return n * (kPinBytes * PinCount(list->entries[0].pins) + 575);
}

// Stores the first entry alone in a scratch stream and scales its size, so the result assumes that
// each copy takes as much room as the first entry. It is also 0 when the scratch stream cannot be
// created.
int64_t PdpPickListStreamBytes(const ElemPickList* list, int32_t n) {
  if (!list || list->count < 1) return 0;
  ElemPickList one{};
  one.count = 1;
  // Copies the entry with its page pointers, not the pages; the temporary list only borrows them
  // and frees nothing.
  one.entries[0] = list->entries[0];
  MemBlocks* s = MBLK_Create(nullptr, 0);
  if (!s) return 0;
  PdpPickListStore(&one, s);
  // The added 1 counts the first entry itself beside its n copies. Widening before the product
  // keeps a large n from overflowing 32 bits.
  const int64_t bytes = int64_t(MBLK_GetSize(s)) * (int64_t{n} + 1);
  MBLK_Release(s);
  return bytes;
}
