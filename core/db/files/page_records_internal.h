// Walking the records of a data page, bounded by the page's bytes: pages of
// fixed records (figure records, texts) and pages of variable records (the
// signal data: a 16-byte head, records {u16 length, u16 kind, body}, closed
// by {4, 0xFFFF}).
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/db/store/record_bytes.h"

constexpr uint32_t kSigPageHeadBytes = 16;
constexpr uint16_t kSigEndKind = 0xFFFF;

inline char* PageDataOf(DataPH* page) { return reinterpret_cast<char*>(page) + kDataPHBytes; }
inline uint32_t PageDataBytes(const DataPH* page) { return page->pageSize - kDataPHBytes; }

// f(char* record) for the first 'count' records of the page, bounded by its bytes.
template <typename F>
void ForFixedRecords(DataPH* page, uint32_t recBytes, F f) {
  int64_t n = std::clamp<int64_t>(page->cnt, 0, PageDataBytes(page) / recBytes);
  char* data = PageDataOf(page);
  for (int64_t i = 0; i < n; ++i) f(data + i * recBytes);
}

// f(char* record, uint32_t length) for the first 'count' records of a signal
// page: the slots behind them are preformatted but unused, so the walk stops
// after count records, at the end record or at the page's last byte.
template <typename F>
void ForSigRecords(DataPH* page, F f) {
  uint32_t size = PageDataBytes(page);
  char* data = PageDataOf(page);
  uint32_t at = kSigPageHeadBytes;
  for (int32_t left = page->cnt; left > 0 && at + 4 <= size; --left) {
    uint16_t len = RecGet<uint16_t>(data, at);
    if (RecGet<uint16_t>(data, at + 2) == kSigEndKind || len < 4 || len > size - at) break;
    f(data + at, static_cast<uint32_t>(len));
    at += len;
  }
}

// Signal string layout: status at +4, point slots at +42, points of 26 bytes
// from +54 with their flag word at point +2.
constexpr uint32_t kSigStrHeadBytes = 54;
constexpr uint32_t kSigStrPointBytes = 26;
template <typename F>
void ForStringPoints(char* str, uint32_t len, F f) {
  if (len < kSigStrHeadBytes) return;
  int64_t slots = std::clamp<int64_t>(RecGet<int32_t>(str, 42), 0, (len - kSigStrHeadBytes) / kSigStrPointBytes);
  for (int64_t i = 0; i < slots; ++i) f(str + kSigStrHeadBytes + i * kSigStrPointBytes);
}

template <typename T>
void RecClear(char* rec, size_t at, T bits) { RecPut<T>(rec, at, static_cast<T>(RecGet<T>(rec, at) & ~bits)); }
template <typename T>
void RecSet(char* rec, size_t at, T bits) { RecPut<T>(rec, at, static_cast<T>(RecGet<T>(rec, at) | bits)); }
