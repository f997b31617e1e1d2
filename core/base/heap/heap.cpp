// Heap services: zero-filled blocks (and unfilled ones for callers that write
// every byte they read) with their failure messages.
//
// NOTES ON THE DESIGN
// (1) Each block carries a 16-byte head before the caller's bytes: a magic word
//     and the block's size. The size lets MemReAlloc zero the growth; the magic
//     lets MemFree recognise a pointer that is not a live block and report it
//     instead of corrupting the heap.
// (2) Out-of-memory is a null from the C heap (or an injected failure in tests);
//     it is reported once by a message box and then by a null result.
// (3) An unfilled block or growth skips the zero fill, for callers that
//     write before they read; a test hook fills it with a byte of the test's
//     choice instead, so that a read of what was never written shows.
#include "core/base/heap/heap.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/heap/heap_internal.h"
#include "core/base/res/string_table.h"

namespace {

constexpr uint64_t kLiveMagic = 0x51'4E'48'45'41'50'4C'56ull;  // "QNHEAPLV"
constexpr uint64_t kDeadMagic = 0x51'4E'48'45'41'50'44'44ull;

struct alignas(16) BlockHead {
  uint64_t magic;
  uint64_t size;
};
static_assert(sizeof(BlockHead) == 16);

std::atomic<long> g_fail_after{-1};
std::atomic<long> g_live_blocks{0};
std::atomic<int> g_unfilled_byte{-1};

bool InjectedFailure() {
  long n = g_fail_after.load();
  while (n >= 0) {
    if (n == 0) return true;
    if (g_fail_after.compare_exchange_weak(n, n - 1)) return false;
  }
  return false;
}

BlockHead* HeadOf(const void* block) {
  return reinterpret_cast<BlockHead*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHead));
}

void Report(plat::Hwnd owner, int string_id, const char* caption, const char* fallback) {
  plat::MessageBox(owner, QNT_LoadString(string_id), caption ? caption : fallback, plat::MB_OK | plat::MB_ICONSTOP);
}

void* TakeBlock(plat::Hwnd owner, size_t bytes, const char* caption, bool zeroed) {
  void* raw = nullptr;
  if (bytes <= SIZE_MAX - sizeof(BlockHead) && !InjectedFailure())
    raw = zeroed ? std::calloc(1, sizeof(BlockHead) + bytes) : std::malloc(sizeof(BlockHead) + bytes);
  if (!raw) {
    Report(owner, 100, caption, "MemAlloc");
    return nullptr;
  }
  auto* head = static_cast<BlockHead*>(raw);
  if (int fill = g_unfilled_byte.load(std::memory_order_relaxed); !zeroed && fill >= 0) std::memset(head + 1, fill, bytes);
  head->magic = kLiveMagic;
  head->size = bytes;
  g_live_blocks.fetch_add(1, std::memory_order_relaxed);
  return head + 1;
}

}  // namespace

void MemTestFailAfter(long successes) { g_fail_after = successes; }
long MemTestLiveBlocks() { return g_live_blocks.load(); }
void MemTestFillUnfilled(int byte) { g_unfilled_byte = byte; }

void* MemAlloc(plat::Hwnd owner, size_t bytes, const char* caption) { return TakeBlock(owner, bytes, caption, true); }

void* MemAllocUnfilled(plat::Hwnd owner, size_t bytes, const char* caption) {
  return TakeBlock(owner, bytes, caption, false);
}

int MemFree(plat::Hwnd owner, void* block, const char* caption) {
  if (!block) return 1;
  BlockHead* head = HeadOf(block);
  if (head->magic != kLiveMagic) {
    Report(owner, 101, caption, "MemFree");
    return 0;
  }
  head->magic = kDeadMagic;
  g_live_blocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(head);
  return 1;
}

namespace {

void* ResizeBlock(plat::Hwnd owner, void* block, size_t bytes, const char* caption, bool zeroed) {
  if (!block)
    return TakeBlock(owner, bytes, caption ? caption : "MemReAlloc", zeroed);
  BlockHead* head = HeadOf(block);
  if (head->magic != kLiveMagic) {
    Report(owner, 102, caption, "MemReAlloc");
    return nullptr;
  }
  size_t old = head->size;
  void* raw = (bytes > SIZE_MAX - sizeof(BlockHead) || InjectedFailure())
                  ? nullptr
                  : std::realloc(head, sizeof(BlockHead) + bytes);
  if (!raw) {
    Report(owner, 102, caption, "MemReAlloc");
    return nullptr;
  }
  head = static_cast<BlockHead*>(raw);
  head->size = bytes;
  if (bytes > old) {
    char* growth = reinterpret_cast<char*>(head + 1) + old;
    if (zeroed)
      std::memset(growth, 0, bytes - old);
    else if (int fill = g_unfilled_byte.load(std::memory_order_relaxed); fill >= 0)
      std::memset(growth, fill, bytes - old);
  }
  return head + 1;
}

}  // namespace

void* MemReAlloc(plat::Hwnd owner, void* block, size_t bytes, const char* caption) {
  return ResizeBlock(owner, block, bytes, caption, true);
}

void* MemReAllocUnfilled(plat::Hwnd owner, void* block, size_t bytes, const char* caption) {
  return ResizeBlock(owner, block, bytes, caption, false);
}

size_t MemSize(const void* block) { return block ? HeadOf(block)->size : 0; }

int ErrMsgFormat(plat::Hwnd owner, int error, const char* caption) {
  plat::MessageBeep(plat::MB_ICONSTOP);
  char buf[1024];
  // GNU strerror_r returns the text (possibly not in buf).
  const char* text = strerror_r(error, buf, sizeof buf);
  return plat::MessageBox(owner, text, caption ? caption : "debug", plat::MB_OK | plat::MB_ICONSTOP);
}
