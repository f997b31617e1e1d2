// Write watching by page protection (see write_watch.h).
//
// NOTES ON THE DESIGN
//
// (1) One bit per card says "written since armed, writable now". The fault
//     handler makes the card writable before it sets the bit; arming clears
//     the bits before it protects. So a write is either seen by the next
//     take or lands before the cards are protected, and a taker that reads
//     the cards after the take reads it.
// (2) The handler looks the address up in a fixed table of watched regions
//     (no lock, no allocation: it runs inside a signal). A fault outside
//     every region, or not a protection fault, goes to the handler that was
//     there before, or to the default action.
// (3) Protecting cards one by one splits the mapping; should the system
//     refuse to make a card writable, the whole region is made writable and
//     the watch is lost, which its owner treats as "anything may have been
//     written". So it is too after more faults between two takes than the
//     owner allows: a writer touching much of the region pays one change of
//     the whole mapping, not a fault per card.
#include "platform/write_watch.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>

namespace plat {

struct WriteWatch {
  char* begin = nullptr;
  size_t bytes = 0;
  size_t card = 0;
  size_t cards = 0;
  std::unique_ptr<std::atomic<uint64_t>[]> written;  // written since armed or noted
  std::unique_ptr<std::atomic<uint64_t>[]> armed;    // read-only now
  size_t mostFaults = 0;
  std::atomic<size_t> faults{0};  // since the last take
  std::atomic<bool> lost{false};
};

namespace {

constexpr int kMaxWatches = 32;
std::atomic<WriteWatch*> g_watches[kMaxWatches];
struct sigaction g_previous {};
std::once_flag g_installed;

size_t PageBytes() {
  static const size_t bytes = size_t(::sysconf(_SC_PAGESIZE));
  return bytes;
}

// The bytes of card c, whole pages.
size_t CardLength(const WriteWatch* w, size_t c) {
  const size_t left = w->bytes - c * w->card;
  const size_t n = left < w->card ? left : w->card;
  return (n + PageBytes() - 1) / PageBytes() * PageBytes();
}

bool Protect(WriteWatch* w, size_t from, size_t to, int prot) {
  if (from >= to) return true;
  const size_t length = (to - from - 1) * w->card + CardLength(w, to - 1);
  return ::mprotect(w->begin + from * w->card, length, prot) == 0;
}

uint64_t Bit(size_t c) { return uint64_t{1} << (c % 64); }
void MarkWritten(WriteWatch* w, size_t c) { w->written[c / 64].fetch_or(Bit(c)); }

// Makes the whole region writable: the watch is lost (note 3).
bool Lose(WriteWatch* w) {
  w->lost.store(true);
  for (size_t i = 0; i * 64 < w->cards; ++i) w->armed[i].store(0);
  return Protect(w, 0, w->cards, PROT_READ | PROT_WRITE);
}

// Makes the card writable and marks it (note 1).
bool OpenCard(WriteWatch* w, size_t c) {
  if (!Protect(w, c, c + 1, PROT_READ | PROT_WRITE)) return Lose(w);
  w->armed[c / 64].fetch_and(~Bit(c));
  MarkWritten(w, c);
  return true;
}

void Forward(int sig, siginfo_t* info, void* context) {
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) {
      g_previous.sa_sigaction(sig, info, context);
      return;
    }
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
    return;
  }
  // The faulting write runs again under the default action.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
}

void OnFault(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  char* at = static_cast<char*>(info->si_addr);
  if (info->si_code == SEGV_ACCERR) {
    for (auto& slot : g_watches) {
      WriteWatch* w = slot.load(std::memory_order_acquire);
      if (!w || at < w->begin || at >= w->begin + w->bytes) continue;
      const bool opened = ++w->faults > w->mostFaults ? Lose(w) : OpenCard(w, size_t(at - w->begin) / w->card);
      if (opened) {
        errno = saved;
        return;
      }
      break;
    }
  }
  errno = saved;
  Forward(sig, info, context);
}

void Install() {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGSEGV, &action, &g_previous);
}

}  // namespace

WriteWatch* WatchWrites(void* begin, size_t bytes, size_t cardBytes, size_t mostFaults) {
  if (!begin || !bytes || !cardBytes || cardBytes % PageBytes()) return nullptr;
  std::call_once(g_installed, Install);
  auto w = std::make_unique<WriteWatch>();
  w->mostFaults = mostFaults;
  w->begin = static_cast<char*>(begin);
  w->bytes = bytes;
  w->card = cardBytes;
  w->cards = (bytes + cardBytes - 1) / cardBytes;
  const size_t words = (w->cards + 63) / 64;
  w->written = std::make_unique<std::atomic<uint64_t>[]>(words);
  w->armed = std::make_unique<std::atomic<uint64_t>[]>(words);
  for (size_t i = 0; i < words; ++i) w->written[i].store(0), w->armed[i].store(0);
  for (auto& slot : g_watches) {
    WriteWatch* empty = nullptr;
    if (slot.compare_exchange_strong(empty, w.get())) return w.release();
  }
  return nullptr;
}

void UnwatchWrites(WriteWatch* w) {
  if (!w) return;
  Protect(w, 0, w->cards, PROT_READ | PROT_WRITE);
  for (auto& slot : g_watches) {
    WriteWatch* mine = w;
    slot.compare_exchange_strong(mine, nullptr);
  }
  delete w;
}

bool ArmCards(WriteWatch* w, size_t from, size_t to) {
  if (to > w->cards) to = w->cards;
  for (size_t c = from; c < to; ++c) w->written[c / 64].fetch_and(~Bit(c));
  if (!Protect(w, from, to, PROT_READ)) return Lose(w), false;
  for (size_t c = from; c < to; ++c) w->armed[c / 64].fetch_or(Bit(c));
  return true;
}

bool TakeWritten(WriteWatch* w, std::vector<uint32_t>* cards) {
  cards->clear();
  w->faults.store(0);
  for (size_t word = 0; word * 64 < w->cards; ++word) {
    for (uint64_t bits = w->written[word].exchange(0); bits; bits &= bits - 1) {
      const size_t c = word * 64 + size_t(__builtin_ctzll(bits));
      if (c < w->cards) cards->push_back(uint32_t(c));
    }
  }
  return !w->lost.load();
}

void NoteWritten(WriteWatch* w, size_t offset, size_t bytes) {
  if (!w || !bytes || offset >= w->bytes) return;
  const size_t last = (offset + bytes - 1) / w->card;
  for (size_t c = offset / w->card; c <= last && c < w->cards; ++c) {
    if (w->armed[c / 64].load() & Bit(c)) OpenCard(w, c);
    else MarkWritten(w, c);
  }
}

bool WatchLost(const WriteWatch* w) { return w->lost.load(); }

}  // namespace plat
