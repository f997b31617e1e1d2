// Read-only whole-file mappings and partial write-back of shared mappings.
#include "platform/file_view.h"

#include <sys/mman.h>
#include <unistd.h>

namespace plat::os {

const void* MapReadOnly(int fd, size_t size) {
  if (size == 0) return nullptr;
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (p == MAP_FAILED) return nullptr;
  ::madvise(p, size, MADV_SEQUENTIAL);
  return p;
}

bool FlushPrefix(void* view, size_t bytes, bool wait) {
  if (bytes == 0) return true;
  size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  size_t span = (bytes + page - 1) / page * page;
  return ::msync(view, span, wait ? MS_SYNC : MS_ASYNC) == 0;
}

}  // namespace plat::os
