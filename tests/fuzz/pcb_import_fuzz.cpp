// Fuzz target of the board import: every input is read as a board file into
// a fresh design in memory (the head entry's unread id chooses the shared
// apertures when odd), through every section and the passes after them.
// Message boxes are answered at once.
#include <cstddef>
#include <cstdint>

#include "core/db/files/db_init.h"
#include "core/db/pages/common_settings.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "editor/files/pcb_sections.h"
#include "platform/msgbox.h"
#include "tests/fuzz/fuzz_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DDMContext* ctx = FuzzDesign();
  dam_Clear();
  DDM_ClearContext(ctx);
  CCC_Reset();
  DDM_Initialize(ctx, nullptr);
  MinMaxRect extent{150000000, 150000000, -150000000, -150000000};
  PcbImportRun run = PcbImportRunOnBytes(ctx, data, size, &extent, size > 0 && (data[0] & 1));
  PcbImportRunAll(run, nullptr);
  return 0;
}
