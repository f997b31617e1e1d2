// NOTES ON THE DESIGN
// (1) The update is sent at each change, while the pin is still held: the
//     members take the pin's page head and record from it before the pin
//     kind's commit tells the record and the let-go.
// (2) Both items keep their fixed sizes whatever the page holds, so a record
//     near the page's end is sent padded with zeros, never read past it.
#include "core/editops/edit_batch_pin_names.h"

#include <algorithm>
#include <cstring>

#include "core/concurrent/mem_blocks.h"
#include "core/concurrent/member_client.h"
#include "core/nets/pin_distinct.h"

namespace {

constexpr int32_t kBlockPage = 1, kBlockRecord = 2;
constexpr int32_t kUpdateIsBlockList = 2;

// Copies what of [from, from + bytes) lies inside the page; zeros past it.
std::vector<unsigned char> Item(const DataPH* page, const void* from, int32_t bytes) {
  std::vector<unsigned char> out(static_cast<size_t>(bytes), 0);
  const auto* begin = static_cast<const unsigned char*>(from);
  const auto* end = reinterpret_cast<const unsigned char*>(page) + page->pageSize;
  const ptrdiff_t have = std::clamp<ptrdiff_t>(end - begin, 0, bytes);
  std::memcpy(out.data(), begin, static_cast<size_t>(have));
  return out;
}

}  // namespace

std::vector<unsigned char> PinEdit_NameBlocks(const DataPH* page, const QNFigRec* pin) {
  std::vector<unsigned char> head = Item(page, page, kPinBlockPageBytes);
  std::vector<unsigned char> body = Item(page, pin, kPinBlockRecordBytes);
  MemBlocks* blocks = MBLK_Create(nullptr, 0);
  if (!blocks) return {};
  MBLK_StoreMemBlock(blocks, head.data(), kPinBlockPageBytes, kBlockPage, 0);
  MBLK_StoreMemBlock(blocks, body.data(), kPinBlockRecordBytes, kBlockRecord, 0);
  const auto* bytes = static_cast<const unsigned char*>(MBLK_GetBlock(blocks));
  std::vector<unsigned char> out(bytes, bytes + MBLK_GetSize(blocks));
  MBLK_Release(blocks);
  return out;
}

void PinEdit_TellChanged(DDMContext* ctx, DataPH* page, QNFigRec* pin) {
  if (!ctx || !page || !pin) return;
  DDM_SetSymPinPinName_FromQnPin(ctx, PinPair{page, reinterpret_cast<char*>(pin)});
  const std::vector<unsigned char> blocks = PinEdit_NameBlocks(page, pin);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPinUpdateCode, kUpdateIsBlockList, 0, 0, 0, 0, 0,
                  static_cast<int32_t>(blocks.size()), blocks.data());
}
