// Gathered writes and the write-back of a part of a shared mapping, for
// writers and copies that should cost no more than the bytes they touch.
// Failures leave errno set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::os {

// One span of a gathered write.
struct WriteSpan {
  const void* data;
  size_t bytes;
};
// Writes the spans one after another from 'offset' on, in as few calls as
// the system allows; the count of bytes written, or -1.
long long WriteGatherAt(int fd, uint64_t offset, const WriteSpan* spans, size_t count);
// Writes back bytes [0, bytes) of a shared file mapping: waiting until they
// are on disk (wait) or only starting the write-back. False on failure.
bool FlushPrefix(void* view, size_t bytes, bool wait);

}  // namespace plat::os
