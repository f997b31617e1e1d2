// What only the page store and the tests reach of the work file.
#pragma once
#include <cstdint>
#include <string>

#include "core/db/store/work_file.h"

// A store in memory of 'bytes' (at least the header). The editor's memory
// store is 256 MB (WPS_Open without a name); tests and benchmarks pick the
// size they need. Registered as the work store like every open.
WPSHandle WPS_OpenInMemory(uint32_t bytes);

// The open store whose view holds address p, or null.
WPSHandle WPS_StoreOf(const void* p);

// A zero-filled block of 'bytes' at the used mark, or null with DAM error 5
// when the store is full (the header then stays as it was). *previous gets the
// block allocated before it (null when none); the caller links the two.
// Without 'zero' the block's bytes are left as they are: for callers that
// write every byte themselves.
WpsBlockHeader* WPS_AllocBlock(WPSHandle store, uint32_t bytes, WpsBlockHeader** previous, bool zero = true);

// The used mark of the header.
uint32_t WPS_GetUsed(WPSHandle store);
// The bytes of blocks an empty store of this size can hand out.
uint32_t WPS_EmptyRoom(WPSHandle store);
// A number that changes whenever any store is opened, cleared or closed, so
// what is derived from a store's pages (and kept outside them) can tell that
// it is out of date.
uint64_t WPS_Generation();
// Slot n (0..999) of the header.
WpsSlot* WPS_GetSlot(WPSHandle store, int n);
// Sets slot n to {0, 0}.
void WPS_ClearSlot(WPSHandle store, int n);

// The pointer of offset 'offset' in the store, null for offset 0.
inline void* WPS_Ptr(WPSHandle store, uint32_t offset) {
  return offset ? reinterpret_cast<char*>(store) + offset : nullptr;
}
// The offset of a pointer into the store, 0 for null.
inline uint32_t WPS_Offset(WPSHandle store, const void* p) {
  return p ? static_cast<uint32_t>(static_cast<const char*>(p) - reinterpret_cast<const char*>(store)) : 0;
}

// The store size in bytes a new work file in native folder 'folder' gets from
// "%wpssize:" of its "dozar.are" (128..512 MB, 256 MB by default). A missing
// file is created and a missing key appended, each holding "%wpssize:256".
uint32_t WPS_ReadConfiguredSize(const std::string& folder);
