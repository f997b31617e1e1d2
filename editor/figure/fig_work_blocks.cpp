// The token table behind the blocks commands hang on figure records.
#include "editor/figure/fig_work_blocks.h"

#include <mutex>
#include <unordered_map>

#include "editor/figure/fig_search.h"

namespace {

// Hands out 32-bit tokens for heap blocks from one process-wide map under one lock, so that a
// record's work word can name a block.
constexpr uint32_t kTokenBase = 0x7F000000u;  // above any level or mark bit walks leave
constexpr uint32_t kTokenSpan = 0x00FFFFFFu;

struct Table {
  std::mutex lock;
  std::unordered_map<uint32_t, FigWorkBlock> blocks;
  uint32_t next = 0;
};

Table& Blocks() {
  static Table t;
  return t;
}

}  // namespace

uint32_t FigWorkBlockHold(FigWorkBlock block) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> hold(t.lock);
  // Checked first, since with every token taken the loop below would never end.
  if (t.blocks.size() >= kTokenSpan) return 0;
  // A wrapped counter skips tokens still in use.
  for (;;) {
    // Runs 1 to kTokenSpan and back to 1, so tokens lie between 0x7F000001 and 0x7FFFFFFF.
    t.next = t.next % kTokenSpan + 1;
    const uint32_t token = kTokenBase + t.next;
    if (t.blocks.emplace(token, std::move(block)).second) return token;
  }
}

// The pointer survives other blocks being added, as unordered_map does not move its elements, and
// dies with this token's release.
FigWorkBlock* FigWorkBlockAt(uint32_t token) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.blocks.find(token);
  return it == t.blocks.end() ? nullptr : &it->second;
}

void FigWorkBlockRelease(uint32_t token) {
  Table& t = Blocks();
  std::lock_guard<std::mutex> hold(t.lock);
  t.blocks.erase(token);
}

int32_t FigWorkBlockCount() {
  Table& t = Blocks();
  std::lock_guard<std::mutex> hold(t.lock);
  return static_cast<int32_t>(t.blocks.size());
}

// Items without a record are skipped but still counted.
int32_t PdlWorkWordFree(const PdlChainItem* items, int32_t count) {
  for (int32_t i = 0; items && i < count; ++i) {
    const FigAt at = PdlFoundAt(items[i].at);
    if (!at.rec) continue;
    FigWorkBlockRelease(static_cast<uint32_t>(at.rec->work));
    at.rec->work = 0;
  }
  return count;
}
