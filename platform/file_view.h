// Whole files seen through read-only mappings, and the write-back of a part
// of a shared mapping, for readers and copies that should cost no more than
// the bytes they touch. Paths are native (UTF-8); failures leave errno set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::os {

// The first 'size' bytes of the open file mapped read-only and read ahead
// sequentially; null on failure or for size 0. Unmap with Unmap (os_file.h).
const void* MapReadOnly(int fd, size_t size);
// Writes back bytes [0, bytes) of a shared file mapping: waiting until they
// are on disk (wait) or only starting the write-back. False on failure.
bool FlushPrefix(void* view, size_t bytes, bool wait);

}  // namespace plat::os
