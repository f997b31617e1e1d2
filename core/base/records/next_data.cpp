// Stepping over variable-length records.
#include "core/base/records/next_data.h"

#include <cstring>

int16_t DDM_DataLength(const void* record) { return DataLengthWord(record); }

uint16_t DDM_DataKind(const void* record) { return DataKindWord(record); }

void* DDM_NextData(DDMContext*, void* record) {
  if (!record) return nullptr;
  const int16_t len = DDM_DataLength(record);
  // The length is signed, so words from 0x8000 up count as negative and stop here too. The end
  // kind isn't tested.
  if (len < 4) return nullptr;
  return static_cast<uint8_t*>(record) + len;
}

