// Fuzz target of the routed-result import: every input is checked, read and
// registered as a ".spw" into a fresh small design (two levels, two line
// rows, two via rows with DB-conversion numbers, nets N0..N3). The first
// byte picks the level mapping and the reading of protected wiring. Every
// question is answered Yes, so what was read is registered.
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
#include "editor/exchange/spin_reader.h"
#include "tests/editor/exchange/spin_small_design.h"
#include "tests/fuzz/fuzz_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int font = FNT_Initialize();
  (void)font;
  if (size < 1) return 0;
  DDMContext* ctx = FuzzDesign();
  dam_Clear();
  DDM_ClearContext(ctx);
  CCC_Reset();
  DDM_Initialize(ctx, nullptr);
  spin_test::SmallSpinDesign(ctx, 4);
  SpinRun run;
  SpinRunReset(&run);
  run.mapping = data[0] & 1;
  run.readProtected = (data[0] >> 1) & 1;
  run.ask = [](const std::string&, const std::string&, unsigned) { return int(plat::IDYES); };
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  SpIn_CollectDuplicates(ctx, &run);
  if (!SpIn_CheckNets(ctx, nullptr, text) || !SpIn_BuildTables(ctx, nullptr, &run)) return 0;
  SpIn_Read(ctx, nullptr, text, &run);
  SpIn_Register(ctx, nullptr, &run);
  SpIn_WriteResult(&run);
  return 0;
}
