// Fuzz target of the DXF input reader: every input is read into a fresh
// design in memory on a fixed level with a fixed line number. Message boxes
// are answered at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/font/font.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/common_settings.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "editor/exchange/dxf_in_reader.h"
#include "tests/fuzz/fuzz_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int font = FNT_Initialize();
  (void)font;
  DDMContext* ctx = FuzzDesign();
  dam_Clear();
  DDM_ClearContext(ctx);
  CCC_Reset();
  DDM_Initialize(ctx, nullptr);
  DxfInFile file;
  file.data = DxfTextModeBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string log;
  DxfInRun() = DxfInState{};
  DxfReadEntities(nullptr, file, 4, 1, ctx, &log);
  return 0;
}
