// The pieces of a carried design, sent in order (see design_carry.h).
#include "core/concurrent/design_carry.h"

#include <algorithm>
#include <atomic>

#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"

static_assert(kTzcDesignPieceBytes <= kTzmMaxBody - kTzmUpdateHeadBytes);

namespace {

std::atomic<int32_t> g_transfer{0};

}  // namespace

int TZMC_SendDesignBytes(TzcClientRec* client, const unsigned char* bytes, size_t size) {
  if (!client || !bytes || size == 0 || size > kTzcDesignMaxBytes) return -1;
  // The atomic pre-increment numbers the first transfer 1 and gives overlapping calls different
  // numbers.
  const int32_t transfer = ++g_transfer;
  int pieces = 0;
  // A file of 130000 bytes goes out at offsets 0, 60000 and 120000, the last piece holding 10000
  // bytes, and the result is 3.
  for (size_t at = 0; at < size; at += kTzcDesignPieceBytes) {
    const auto n = static_cast<int32_t>(std::min<size_t>(kTzcDesignPieceBytes, size - at));
    // A failure ends the transfer at once; pieces sent before it are not called back.
    if (TZMC_UpdateData(client, kTzmcUpdate, kTzcDesignBytesCode, 0, 0, transfer, static_cast<int32_t>(at),
                        static_cast<int32_t>(size), 0, n, bytes + at) != 0)
      return -1;
    ++pieces;
  }
  return pieces;
}
