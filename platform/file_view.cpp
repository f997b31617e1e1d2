// Gathered writes and partial write-back of shared mappings.
#include "platform/file_view.h"

#include <limits.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace plat::os {

long long WriteGatherAt(int fd, uint64_t offset, const WriteSpan* spans, size_t count) {
  std::vector<iovec> iov;
  iov.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Empty spans are dropped: a batch made only of them would write 0 bytes and be taken for a
    // failure below.
    if (spans[i].bytes) iov.push_back({const_cast<void*>(spans[i].data), spans[i].bytes});
  }
  long long done = 0;
  size_t first = 0;
  while (first < iov.size()) {
    // One call takes at most IOV_MAX spans; the loop sends the rest.
    int n = static_cast<int>(std::min<size_t>(iov.size() - first, IOV_MAX));
    ssize_t w = ::pwritev(fd, iov.data() + first, n, static_cast<off_t>(offset + done));
    if (w < 0 && errno == EINTR) continue;
    // A failure after some progress answers the short count, not -1, so callers must compare it
    // with their total.
    if (w <= 0) return done ? done : -1;
    done += w;
    // Skip the spans written whole; a span written in part continues.
    for (size_t left = static_cast<size_t>(w); left > 0;) {
      if (left >= iov[first].iov_len) {
        left -= iov[first].iov_len;
        ++first;
      } else {
        // With spans of 10 and 20 bytes and 15 written, the first is skipped and the second goes
        // on 5 bytes in, with 15 left.
        iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
        iov[first].iov_len -= left;
        left = 0;
      }
    }
  }
  return done;
}

bool FlushPrefix(void* view, size_t bytes, bool wait) {
  if (bytes == 0) return true;
  size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192.
  size_t rounded = (bytes + page - 1) / page * page;
  return ::msync(view, rounded, wait ? MS_SYNC : MS_ASYNC) == 0;
}

}  // namespace plat::os
