// The carried tables, their copies and the reports of what changed in them,
// and the holds of the tables by other members.
//
// NOTES ON THE DESIGN
//
// (1) Only bytes are compared, not rows: what one editor writes (rows moved
//     up by a delete, counts, the size table a line editor also writes) is
//     reported whatever its meaning, and the others end with the same bytes.
//     Runs of changed bytes a few bytes apart are sent as one.
// (2) A run longer than a packet carries goes in pieces, each with its own
//     offset, so every piece is whole on its own.
// (3) The holds come from the updates of others; they live apart from the
//     design (a table has no record to mark) and go when the link ends.
#include "core/concurrent/table_changes.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/store/page_store.h"
#include "core/db/store/table_page_find.h"

namespace {

// Page codes: the system table (its palette section), the aperture sizes,
// the line, plane-line and text-line tables and the rules.
constexpr uint32_t kPaletteFrom = 392, kPaletteTo = kPaletteFrom + 12 * 1024;
constexpr TzcCarriedTable kCarried[] = {
    {0x2000, kPaletteFrom, kPaletteTo, 0, 0},
    {0x2040, 0, 0, 0, 0},
    {0x2080, 0, 0, 12, 16},
    {0x2090, 0, 0, 12, 16},
    {0x20A0, 0, 0, 12, 16},
    {0x20B0, 0, 0, 0, 0},
};

// Unchanged bytes shorter than this between two changed runs go with them.
constexpr uint32_t kJoinGap = 16;
// The bytes one piece carries (note 2).
constexpr uint32_t kPieceBytes = 60000;
static_assert(kPieceBytes <= kTzmMaxBody - kTzmUpdateHeadBytes);

uint32_t DataBytes(const void* data) {
  const uint32_t size = DAM_GetPageHeader(data)->pageSize;
  return size > kDataPHBytes ? size - kDataPHBytes : 0;
}

std::mutex g_heldMutex;
std::set<int> g_heldBy;

}  // namespace

const TzcCarriedTable* TZMC_CarriedTable(uint32_t pageCode) {
  for (const TzcCarriedTable& t : kCarried)
    if (t.pageCode == pageCode) return &t;
  return nullptr;
}

TzcTableChanges::TzcTableChanges(DDMContext* ctx) {
  for (const TzcCarriedTable& t : kCarried) {
    const auto* data = static_cast<const unsigned char*>(ctx ? DDM_FindTablePage(ctx, t.pageCode) : nullptr);
    if (data) copies_.push_back({&t, std::vector<unsigned char>(data, data + DataBytes(data))});
  }
}

int TzcTableChanges::Report(TzcClientRec* client, DDMContext* ctx) const {
  int sent = 0;
  for (const Copy& c : copies_) {
    const TzcCarriedTable& t = *c.table;
    const auto* now = static_cast<const unsigned char*>(DDM_FindTablePage(ctx, t.pageCode));
    // A table that changed its size is another table: nothing of it is sent.
    if (!now || DataBytes(now) != c.bytes.size()) continue;
    const auto size = static_cast<uint32_t>(c.bytes.size());
    const uint32_t to = t.to == 0 ? size : std::min(t.to, size);
    const auto differs = [&](uint32_t i) {
      return !(i >= t.keepFrom && i < t.keepTo) && now[i] != c.bytes[i];
    };
    for (uint32_t i = t.from; i < to;) {
      if (!differs(i)) {
        ++i;
        continue;
      }
      uint32_t end = i + 1;  // one past the last changed byte of the run
      for (uint32_t j = end; j < to && j < end + kJoinGap; ++j)
        if (differs(j)) end = j + 1;
      for (uint32_t at = i; at < end; at += kPieceBytes) {
        const uint32_t n = std::min(kPieceBytes, end - at);
        if (TZMC_UpdateData(client, kTzmcUpdate, kTzcTableBytesCode, 0, 0, static_cast<int32_t>(t.pageCode),
                            static_cast<int32_t>(at), static_cast<int32_t>(size), 0, static_cast<int32_t>(n),
                            now + at) != 0)
          return -1;
        ++sent;
      }
      i = end;
    }
  }
  return sent;
}

int TZMC_HoldTables(TzcClientRec* client, int hold) {
  return TZMC_UpdateData(client, hold ? kTzmcLock : kTzmcUnlock, kTzcTableBytesCode, 0, 0, kTzcTablesHoldKey, 0, 0,
                         0, 0, nullptr);
}

int TZMC_TablesHeldByOther() {
  std::lock_guard<std::mutex> g(g_heldMutex);
  return g_heldBy.empty() ? 0 : 1;
}

void TzcTablesHeldBy(int permit, int hold) {
  std::lock_guard<std::mutex> g(g_heldMutex);
  if (hold) g_heldBy.insert(permit);
  else g_heldBy.erase(permit);
}

void TzcTablesHeldClear() {
  std::lock_guard<std::mutex> g(g_heldMutex);
  g_heldBy.clear();
}
