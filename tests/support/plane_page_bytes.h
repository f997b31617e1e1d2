// A plane page's bytes built record by record in a test: the page header,
// then the records in the order added, the header's count kept up to date.
#pragma once
#include <cstring>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"

namespace tolva::test {

struct PlanePageBytes {
  std::vector<char> bytes = std::vector<char>(kDataPHBytes);
  DataPH* Head() { return reinterpret_cast<DataPH*>(bytes.data()); }
  void Add(const PzbRec& r) {
    bytes.resize(bytes.size() + sizeof r);
    std::memcpy(bytes.data() + bytes.size() - sizeof r, &r, sizeof r);
    ++Head()->cnt;
  }
};

}  // namespace tolva::test
