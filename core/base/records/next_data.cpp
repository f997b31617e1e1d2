// Stepping over variable-length records.
#include "core/base/records/next_data.h"

#include <cstring>

int16_t DDM_DataLength(const void* record) { return DataLengthWord(record); }

uint16_t DDM_DataKind(const void* record) { return DataKindWord(record); }

void* DDM_NextData(DDMContext*, void* record) {
  if (!record) return nullptr;
  const int16_t len = DDM_DataLength(record);
  if (len < 4) return nullptr;
  return static_cast<uint8_t*>(record) + len;
}

uint8_t* DdmRecordWalk::Next() {
  if (left_ <= 0 || !cur_ || end_ - cur_ < 4) return nullptr;
  if (DataKindWord(cur_) == kDdmEndKind) return nullptr;
  const int16_t len = DataLengthWord(cur_);
  if (len < 4 || len > end_ - cur_) return nullptr;
  uint8_t* rec = cur_;
  cur_ += len;
  --left_;
  return rec;
}
