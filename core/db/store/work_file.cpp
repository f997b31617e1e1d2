// The work file: opening, sizing, closing, copying and clearing the store that
// holds the open design, and the allocator that hands out its blocks. The
// pages inside the blocks belong to the page store.
//
// NOTES ON THE DESIGN
//
// (1) The file holds offsets only. The header's handle and address words are
//     written as 0; the process keeps its descriptor, mapping and paths in a
//     table keyed by the view address (the store handle).
// (2) One editor per folder: the file is opened with an exclusive flock taken
//     without waiting, so a second editor is refused at once.
// (3) The capacity is fixed when the file is created: the configured size is
//     reserved on disk (a full disk is an error then, not a fault later) and
//     the whole file is mapped shared. A block that does not fit fails with
//     DAM error 5 and leaves the header as it was; nothing ever remaps, so a
//     pointer into the view stays valid while the store is open.
// (4) Blocks start on 8-byte boundaries (the used mark is rounded up), so
//     page headers and records are aligned; a block's size field keeps the
//     size asked for.
// (5) A file left by an earlier run is checked before use: a file too small
//     (or too large) to be a store, or a header that does not fit the file
//     (size, limit, used mark, newest block), is started afresh as an empty
//     store rather than followed.
// (6) Nothing beyond the used mark belongs to the design. Flushes and copies
//     cover the header and the blocks below the mark only, so their cost
//     follows the design's size, not the file's; a copy keeps the file's
//     length with a hole in place of the unused space.
// (7) A store in memory is faulted in ahead of its used mark in steps of
//     8 MB (on huge pages where the system gives them): a load that fills a
//     never-used store pays one call per step instead of one fault per page.
//     Clearing keeps what was faulted in, so a store reused after a clear
//     pays nothing again. Stores on disk are left to fault as they are used.
//
// States:
//
//     closed --WPS_Open (new file, or memory)--> open, empty
//     closed --WPS_Open (existing file)--> open, holding the last run's design
//     open --WPS_Clear (DAM_Clear)--> open, empty
//     open --WPS_AllocBlock--> open (used mark moved)
//     open --WPS_Close--> closed (file kept for the next run)
#include "core/base/res/string_table.h"
#include "core/db/store/work_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/store/dozar_file.h"
#include "core/db/store/page_store.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/store_journal.h"
#include "core/db/store/work_file_internal.h"
#include "platform/file_view.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kMegabyte = 1048576;
constexpr uint32_t kCopyChunk = 8u << 20;
constexpr uint64_t kPrefaultStep = 8u << 20;
constexpr const char* kOpenCaption = "WPS Open - ";

// What this process knows of an open store.
struct OpenStore {
  int fd = -1;                   // -1 for a store in memory
  size_t mapped = 0;             // bytes of the view
  std::string folder;            // native, ending in '/'
  unsigned long long ceiling = 0;  // size + 1 when this process created the file
  uint64_t faultedIn = 0;          // memory stores: bytes faulted in from the start
};

std::mutex g_mutex;
std::atomic<uint64_t> g_generation{1};
// The store whose blocks were last found faulted in, and how far: lets the
// allocator skip the table lookup until the used mark passes that point.
std::atomic<WPSHandle> g_readyStore{nullptr};
std::atomic<uint64_t> g_readyEnd{0};
std::map<WPSHandle, OpenStore>& Stores() {
  static auto* m = new std::map<WPSHandle, OpenStore>;
  return *m;
}

bool Find(WPSHandle store, OpenStore* out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Stores().find(store);
  if (it == Stores().end()) return false;
  *out = it->second;
  return true;
}

// folder + name in stored form, with one backslash between them.
std::string JoinStored(const char* folder, const char* name) {
  std::string path = folder ? folder : "";
  std::string n = name ? name : "";
  if (!path.empty() && !plat::SjisEndsWithBackslash(path) && (n.empty() || n[0] != '\\')) path += '\\';
  return path + n;
}

// The native path of folder + name; without a folder the name is taken in
// the program folder (never in the current directory).
std::string NativeTarget(const char* folder, const char* name) {
  return folder ? plat::NativePath(JoinStored(folder, name)) : plat::ProgramFolder() + plat::NativePath(name);
}

std::string NativeFolderOf(const std::string& nativePath) {
  size_t slash = nativePath.rfind('/');
  return slash == std::string::npos ? std::string("./") : nativePath.substr(0, slash + 1);
}

void InitHeader(WpsHeader* h, uint32_t size) {
  std::memset(h, 0, sizeof *h);
  h->size = size;
  h->used = kWpsHeaderBytes;
  h->limit = size;
}

bool HeaderFits(const WpsHeader* h, long long fileSize) {
  return fileSize >= kWpsHeaderBytes && fileSize <= 0xFFFFFFFFll && h->size == fileSize && h->limit == h->size &&
         h->used >= kWpsHeaderBytes && h->used <= h->limit &&
         (h->lastBlock == 0 || (h->lastBlock >= kWpsHeaderBytes && h->lastBlock < h->used));
}

WPSHandle Register(void* view, const OpenStore& info) {
  auto* h = static_cast<WpsHeader*>(view);
  h->fileHandle = h->mappingHandle = h->viewAddress = 0;
  WPS_JournalRestart(h);
  ++g_generation;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    Stores()[h] = info;
  }
  DAM_SetStoreHandle(h, info.fd, 0, view);
  return h;
}

WPSHandle OpenFailed(int error) {
  ErrMsgFormat(nullptr, error, kOpenCaption);
  plat::MessageBox(nullptr, QNT_LoadString(kStrSecondEditor), kOpenCaption, plat::MB_OK);
  return nullptr;
}

// The store of a work file just created and locked.
WPSHandle CreatedStore(int fd, const std::string& path, uint32_t size, OpenStore info) {
  void* view = plat::os::MapFile(fd, size);
  if (!view) {
    int e = errno;
    plat::os::CloseFile(fd);
    plat::os::Unlink(path);
    return OpenFailed(e);
  }
  InitHeader(static_cast<WpsHeader*>(view), size);
  info.fd = fd;
  info.mapped = size;
  info.ceiling = static_cast<unsigned long long>(size) + 1;
  return Register(view, info);
}

}  // namespace

uint32_t WPS_ReadConfiguredSize(const std::string& folder) {
  constexpr const char* kKey = "%wpssize:";
  std::string value;
  if (!DozarReadValue(folder, kKey, &value)) {
    if (!DozarAppendLine(folder, "%wpssize:256"))
      plat::MessageBox(nullptr, QNT_LoadString(kStrDozarUnwritable), QNT_LoadString(kStrDozarCaption), plat::MB_OK);
    return 256 * kMegabyte;
  }
  if (value.empty()) return 256 * kMegabyte;
  long mb = 0;
  for (char c : value) {
    if (c < '0' || c > '9' || mb > 512) break;
    mb = mb * 10 + (c - '0');
  }
  if (mb < 128) mb = 128;
  if (mb > 512) mb = 512;
  return static_cast<uint32_t>(mb) * kMegabyte;
}

WPSHandle WPS_StoreOf(const void* p) {
  auto* at = static_cast<const char*>(p);
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [store, info] : Stores()) {
    auto* base = reinterpret_cast<const char*>(store);
    if (at >= base && at < base + info.mapped) return store;
  }
  return nullptr;
}

WPSHandle WPS_OpenInMemory(uint32_t bytes) {
  if (bytes < kWpsHeaderBytes) bytes = kWpsHeaderBytes;
  void* view = plat::os::MapMemory(bytes);
  if (!view) return OpenFailed(errno);
  InitHeader(static_cast<WpsHeader*>(view), bytes);
  OpenStore info;
  info.mapped = bytes;
  return Register(view, info);
}

WPSHandle WPS_Open(const char* folder, const char* name) {
  if (!name) return WPS_OpenInMemory(kWpsMemoryStoreBytes);
  std::string path = NativeTarget(folder, name);
  OpenStore info;
  info.folder = NativeFolderOf(path);

  int fd = plat::os::OpenLocked(path);
  if (fd < 0 && errno == ENOENT) {
    uint32_t size = WPS_ReadConfiguredSize(info.folder);
    fd = plat::os::CreateLocked(path, size);
    if (fd >= 0) return CreatedStore(fd, path, size, info);
    // Another editor made the file meanwhile: it is found locked now.
    if (errno == EEXIST) fd = plat::os::OpenLocked(path);
  }
  if (fd >= 0) {
    long long size = plat::os::FileSize(fd);
    if (size < kWpsHeaderBytes || size > 0xFFFFFFFFll) {  // no work file: start it afresh
      size = WPS_ReadConfiguredSize(info.folder);
      if (!plat::os::Resize(fd, static_cast<size_t>(size))) {
        int e = errno;
        plat::os::CloseFile(fd);
        return OpenFailed(e);
      }
    }
    void* view = plat::os::MapFile(fd, static_cast<size_t>(size));
    if (!view) {
      int e = errno;
      plat::os::CloseFile(fd);
      return OpenFailed(e);
    }
    auto* h = static_cast<WpsHeader*>(view);
    if (!HeaderFits(h, size)) InitHeader(h, static_cast<uint32_t>(size));
    info.fd = fd;
    info.mapped = static_cast<size_t>(size);
    return Register(view, info);
  }
  return OpenFailed(errno);
}

int WPS_Close(WPSHandle store) {
  OpenStore info;
  if (!store || !Find(store, &info)) return 0;
  WPS_JournalForget(store);
  WPSHandle ready = store;
  g_readyStore.compare_exchange_strong(ready, nullptr);
  DAM_NotifyStoreGone(store);
  if (info.fd >= 0) plat::os::Flush(store, info.mapped);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    Stores().erase(store);
  }
  ++g_generation;
  if (DAM_GetStoreHandle() == store) DAM_SetStoreHandle(nullptr, 0, 0, nullptr);
  plat::os::Unmap(store, info.mapped);
  plat::os::CloseFile(info.fd);
  return 1;
}

int WPS_Delete(const char* folder, const char* name) {
  if (!name) return 0;
  return plat::os::Unlink(NativeTarget(folder, name)) ? 1 : 0;
}

int WPS_CheckDiskFreeSpace(WPSHandle store, int byRequest, uint32_t megabytes) {
  OpenStore info;
  unsigned long long free = 0;
  if (!store || !Find(store, &info) || info.fd < 0 || !plat::os::FreeBytes(info.folder, &free)) return 0;
  if (byRequest) return free >= static_cast<unsigned long long>(megabytes) * kMegabyte ? 1 : 0;
  unsigned long long need = info.ceiling > store->size ? info.ceiling - store->size : 0;
  return free >= need ? 1 : 0;
}

namespace {
// The header and the blocks up to the used mark: what a flush or copy covers.
size_t UsedBytes(WPSHandle store, const OpenStore& info) {
  return store->used < info.mapped ? store->used : info.mapped;
}
}  // namespace

int WPS_FlushView(WPSHandle store) {
  OpenStore info;
  if (!store || !Find(store, &info)) return 0;
  // Writing the view back moves no page: the pointers into the store stay.
  if (info.fd >= 0) plat::os::FlushPrefix(store, UsedBytes(store, info), true);
  return 1;
}

int WPS_StartFlush(WPSHandle store) {
  OpenStore info;
  if (!store || !Find(store, &info)) return 0;
  if (info.fd >= 0) plat::os::FlushPrefix(store, UsedBytes(store, info), false);
  return 1;
}

int WPS_CopyWorkFile(WPSHandle store, const char* folder, const char* name) {
  OpenStore info;
  if (!store || !name || !Find(store, &info) || info.fd < 0) return 0;
  std::string target = folder ? plat::NativePath(JoinStored(folder, name))
                              : info.folder + plat::NativePath(name);
  int out = plat::os::CreateNew(target);
  if (out < 0) return 0;
  // The shared view is the file's content, so it is copied from memory, and
  // the unused space becomes a hole rather than a copy of stale bytes.
  const size_t used = UsedBytes(store, info);
  const char* view = reinterpret_cast<const char*>(store);
  int ok = 1;
  for (size_t off = 0; ok && off < used; off += kCopyChunk) {
    size_t n = used - off < kCopyChunk ? used - off : kCopyChunk;
    if (plat::os::Write(out, view + off, n) != static_cast<long long>(n)) ok = 0;
  }
  if (ok && !plat::os::Truncate(out, info.mapped)) ok = 0;
  // A copy is kept to fall back on: it counts as made only once it is on disk.
  if (!plat::os::SyncAndClose(out)) ok = 0;
  return ok;
}

int WPS_Clear(WPSHandle store) {
  if (!store) return 0;
  uint32_t size = store->size;
  WPS_JournalRestart(store);
  InitHeader(store, size);
  ++g_generation;
  return 1;
}

namespace {

// Makes sure bytes [0, need) of the store are faulted in (memory stores), and
// notes how far the allocator may go before asking again.
void FaultInTo(WPSHandle store, uint64_t need) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Stores().find(store);
  if (it == Stores().end()) return;
  OpenStore& info = it->second;
  uint64_t ready = info.mapped;
  if (info.fd < 0) {
    if (info.faultedIn < need) {
      uint64_t end = (need + kPrefaultStep - 1) / kPrefaultStep * kPrefaultStep;
      if (end > info.mapped) end = info.mapped;
      plat::os::PrefaultWrite(reinterpret_cast<char*>(store) + info.faultedIn, end - info.faultedIn);
      info.faultedIn = end;
    }
    ready = info.faultedIn;
  }
  g_readyEnd.store(0, std::memory_order_relaxed);
  g_readyStore.store(store, std::memory_order_relaxed);
  g_readyEnd.store(ready, std::memory_order_relaxed);
}

}  // namespace

WpsBlockHeader* WPS_AllocBlock(WPSHandle store, uint32_t bytes, WpsBlockHeader** previous, bool zero) {
  if (previous) *previous = nullptr;
  uint64_t start = (uint64_t{store->used} + 7) & ~uint64_t{7};
  if (bytes < sizeof(WpsBlockHeader) || start + bytes > store->limit) {
    DAM_SetDamError(kDamErrFull);
    return nullptr;
  }
  if (g_readyStore.load(std::memory_order_relaxed) != store || start + bytes > g_readyEnd.load(std::memory_order_relaxed))
    FaultInTo(store, start + bytes);
  auto* b = static_cast<WpsBlockHeader*>(WPS_Ptr(store, static_cast<uint32_t>(start)));
  WPS_JournalNoteBlock(store, static_cast<uint32_t>(start), bytes);
  if (zero) std::memset(b, 0, bytes);
  if (previous) *previous = static_cast<WpsBlockHeader*>(WPS_Ptr(store, store->lastBlock));
  store->used = static_cast<uint32_t>(start + bytes);
  store->lastBlock = static_cast<uint32_t>(start);
  return b;
}

uint32_t WPS_GetUsed(WPSHandle store) { return store->used; }
uint32_t WPS_EmptyRoom(WPSHandle store) { return store->limit - kWpsHeaderBytes; }
uint64_t WPS_Generation() { return g_generation; }
WpsSlot* WPS_GetSlot(WPSHandle store, int n) { return &store->slots[n]; }
void WPS_ClearSlot(WPSHandle store, int n) { store->slots[n] = WpsSlot{0, 0}; }
