// Reading and writing fixed-width fields of stored records by byte offset.
// Records in pages are packed and their fields need not be aligned, so they
// are copied, never dereferenced in place.
#pragma once
#include <cstddef>
#include <cstring>

template <typename T>
T RecGet(const void* rec, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(rec) + offset, sizeof v);
  return v;
}

template <typename T>
void RecPut(void* rec, size_t offset, T v) {
  std::memcpy(static_cast<char*>(rec) + offset, &v, sizeof v);
}
