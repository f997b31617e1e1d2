// The change journal as a kept drawing reads it.
#include "core/display/draw_journal.h"

#include <algorithm>
#include <cstring>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/store_journal.h"

namespace {

constexpr uint32_t kPieceBytes = 64 * 1024;
// Past this many written pieces the store counts as changed without
// comparing (a load, a merge, a large command); past this many kept, the
// copies are dropped (the next look counts as a change).
constexpr size_t kMostPieces = 64;
constexpr size_t kMostKept = 256;

}  // namespace

bool DDM_DrawJournalUnchanged(DDMContext* ctx, DrawJournal* seen) {
  const WPSHandle store = ctx && ctx->dam ? ctx->dam->store : nullptr;
  const uint64_t generation = store ? WPS_JournalSync(store) : 0;
  std::vector<WpsRange> ranges;
  bool same = store && generation && seen->store == store &&
              WPS_JournalWrittenSince(store, seen->generation, &ranges);
  seen->store = store;
  seen->generation = generation;
  std::vector<uint32_t> pieces;
  for (const WpsRange& r : ranges)
    for (uint32_t p = r.from / kPieceBytes; r.to > r.from && p <= (r.to - 1) / kPieceBytes; ++p)
      if (pieces.empty() || pieces.back() != p) pieces.push_back(p);
  if (!same || pieces.size() > kMostPieces || seen->pieces.size() > kMostKept) {
    seen->pieces.clear();
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(store);
  for (uint32_t p : pieces) {
    const uint32_t from = p * kPieceBytes, to = std::min<uint64_t>(uint64_t(from) + kPieceBytes, store->size);
    if (to <= from) continue;
    std::vector<unsigned char>& kept = seen->pieces[p];
    if (kept.size() == to - from && std::memcmp(kept.data(), bytes + from, to - from) == 0) continue;
    same = false;
    kept.assign(bytes + from, bytes + to);
  }
  return same;
}
