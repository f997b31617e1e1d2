// Helpers the parts modules share: bounded record access on pages that may
// come from design files, walks along the key-4 chains of the QN-form kinds,
// and name comparison.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"

// The records a page really holds: its count, kept within the page's bytes.
int32_t PdpRecCount(const DataPH* h, int32_t recBytes);
// The pages of a kind with key 4 = key, oldest first (the order they were made).
template <typename Fn>
void PdpForEachKeyPage(int kind, int32_t key, Fn fn) {
  uint32_t steps = DAM_PageBound(DAM_GetStoreHandle());  // the chain's links may come from a file
  for (DataPH* p = dam_PrevPage(nullptr, kind, 4, key); p && steps--; p = dam_PrevPage(p, kind, 4, key)) fn(p);
}
// The oldest page of a kind with key 4 = key, or null.
DataPH* PdpFirstKeyPage(int kind, int32_t key);
// Copies a name of at most 'room' bytes (stopping at a zero) into out, which
// holds room + 1 bytes, then cuts its trailing blanks.
void PdpCutName(char* out, const char* name, size_t room);
// Names equal after trailing blanks are cut, each read within 'room' bytes:
// exactly, or without regard to letter case (Shift-JIS aware).
bool PdpNameEqual(const char* a, const char* b, size_t room);
bool PdpNameEqualNoCase(const char* a, const char* b, size_t room);
// Copies at most room - 1 bytes and zero-fills the rest of the field.
void PdpSetName(char* field, size_t room, const char* name);
// Element numbers from the member client: the first of 'count' numbers.
int32_t PdpReqElementNos(int32_t count);
