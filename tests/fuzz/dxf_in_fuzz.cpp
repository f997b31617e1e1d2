// The DXF input reader over one input: read into the fuzz design on a fixed
// level with a fixed line number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/font/font.h"
#include "editor/exchange/dxf_in_reader.h"
#include "tests/fuzz/fuzz_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DDMContext* ctx = [] {
    DDMContext* c = FuzzDesign();
    FNT_Initialize();
    return c;
  }();
  DxfInFile file;
  file.data = DxfTextModeBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string log;
  DxfInRun() = DxfInState{};
  DxfReadEntities(nullptr, file, 4, 1, ctx, &log);
  return 0;
}
