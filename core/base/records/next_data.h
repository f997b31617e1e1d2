// Stepping over variable-length records: each begins with a signed 16-bit
// length (of the whole record) and a 16-bit kind; a list ends with a record
// of kind 0xFFFF.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/qnt_api.h"

struct DDMContext;

inline constexpr uint16_t kDdmEndKind = 0xFFFF;

// The record after 'record' (its address plus its length), or null when the
// length is below 4: such a length would never move a walk forward. The
// context is not used.
QNT_API void* DDM_NextData(DDMContext* ctx, void* record);

// A walk over at most 'count' records in [first, end): Next gives each
// record in turn and null once the count is used up, at the end marker, at
// a length below 4 or at a record that would run past the end.
class DdmRecordWalk {
 public:
  DdmRecordWalk(void* first, const void* end, int32_t count)
      : cur_(static_cast<uint8_t*>(first)), end_(static_cast<const uint8_t*>(end)), left_(count) {}
  // Inline: the walks call it for every record of a page.
  uint8_t* Next();

 private:
  uint8_t* cur_;
  const uint8_t* end_;
  int32_t left_;
};

// Length and kind of a record (read byte-wise: records are packed).
QNT_API int16_t DDM_DataLength(const void* record);
QNT_API uint16_t DDM_DataKind(const void* record);
// The same, inline, for the walks that read them for every record (an
// exported function is called through the symbol table even from inside
// the library).
inline int16_t DataLengthWord(const void* record) {
  int16_t len;
  std::memcpy(&len, record, sizeof len);
  return len;
}
inline uint16_t DataKindWord(const void* record) {
  uint16_t kind;
  std::memcpy(&kind, static_cast<const uint8_t*>(record) + 2, sizeof kind);
  return kind;
}

inline uint8_t* DdmRecordWalk::Next() {
  if (left_ <= 0 || !cur_ || end_ - cur_ < 4) return nullptr;
  if (DataKindWord(cur_) == kDdmEndKind) return nullptr;
  const int16_t len = DataLengthWord(cur_);
  if (len < 4 || len > end_ - cur_) return nullptr;
  uint8_t* rec = cur_;
  cur_ += len;
  --left_;
  return rec;
}
