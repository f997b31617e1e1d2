#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/os_file.h"

namespace {

// A store's memory: zero-filled to its last byte, writable, and unchanged by
// faulting it in ahead of use.
TEST(MemoryMap, AMappingIsZeroedWholeAndKeepsItsBytesWhenFaultedIn) {
  for (size_t size : {size_t{4096}, size_t{3u << 20} + 123}) {
    auto* p = static_cast<unsigned char*>(plat::os::MapMemory(size));
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (2u << 20), 0u) << size;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[size - 1], 0);
    p[10] = 7;
    p[size - 1] = 9;
    plat::os::PrefaultWrite(p, size);
    EXPECT_EQ(p[10], 7);
    EXPECT_EQ(p[size - 1], 9);
    EXPECT_EQ(p[size / 2], 0);
    plat::os::Unmap(p, size);
  }
  plat::os::PrefaultWrite(nullptr, 0);  // nothing to do
}

}  // namespace
