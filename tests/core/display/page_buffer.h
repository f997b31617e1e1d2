// Pages of records built in a plain buffer for the drawing tests: a page
// header, 'lead' bytes before the records, the records, an end record.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/db/store/page_store.h"

namespace tolva::test {

template <typename T>
const DataPH* FillPage(std::vector<uint8_t>& bytes, const std::vector<T>& recs, size_t lead = 0,
                       uint32_t status = 0) {
  bytes.assign(kDataPHBytes + lead + recs.size() * sizeof(T) + 4, 0);
  auto* h = reinterpret_cast<DataPH*>(bytes.data());
  h->pageSize = static_cast<uint32_t>(bytes.size());
  h->cnt = static_cast<int32_t>(recs.size());
  h->status = status;
  if (!recs.empty()) std::memcpy(bytes.data() + kDataPHBytes + lead, recs.data(), recs.size() * sizeof(T));
  const uint16_t end[2] = {4, 0xFFFF};
  std::memcpy(bytes.data() + bytes.size() - 4, end, sizeof end);
  return h;
}

}  // namespace tolva::test
