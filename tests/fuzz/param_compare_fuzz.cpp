// Fuzz target of the parameter comparison: every input is read as the master
// file of a comparison against a fixed open design (initialised once with its
// default tables), and the list lines and both reports are built from what
// the reading found, whatever it answered. The open design's tables must be
// as they were. An input ending in an odd byte has its recorded size set to
// its length, so the pages behind the header are reached. Seeds:
// tests/fuzz/seeds/design_file/ (make_design_seeds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "dialogs/tools/compare_reports.h"
#include "dialogs/tools/param_compare_model.h"
#include "tests/fuzz/fuzz_design.h"

namespace {

std::vector<std::string> TableBytesOf(const zev::CurrentTables& t) {
  std::vector<std::string> out;
  for (const zev::TableBytes& b : t) out.emplace_back(reinterpret_cast<const char*>(b.data), b.size);
  return out;
}

struct Fixed {
  DDMContext* ctx;
  zev::CurrentTables tables;
  std::vector<std::string> bytes;
};

Fixed& Design() {
  static Fixed f = [] {
    DDMContext* ctx = FuzzDesign();
    if (DDM_Initialize(ctx, nullptr) != 1) std::abort();
    Fixed d{ctx, zev::CurrentTablesOf(ctx), {}};
    d.bytes = TableBytesOf(d.tables);
    return d;
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixed& d = Design();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 32 && (data[size - 1] & 1)) {
    const uint32_t recorded = static_cast<uint32_t>(size);
    std::memcpy(bytes.data() + 16, &recorded, sizeof recorded);
  }
  static zev::ParamComparison cmp;
  zev::ReadMasterBytes(cmp, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d.tables);
  if (cmp.HasApCopy()) std::abort();  // the copy lives only while the reading runs
  zev::CompareSwitches all;
  all.fill(true);
  zev::CompareReportInput in{&cmp, all, "master", "current", {}};
  size_t total = zev::CompareErrorLines(cmp, all).size();
  total += zev::CompareLogReport(in).size() + zev::CompareCsvReport(in).size();
  if (total == 0) std::abort();
  if (TableBytesOf(zev::CurrentTablesOf(d.ctx)) != d.bytes) std::abort();  // the open design was changed
  return 0;
}
