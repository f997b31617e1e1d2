// Fuzz target of the part-library reader: every input is read as a whole
// shape into a fresh design in memory, then registered and emulated as a part.
// Message boxes are answered at once.
#include <cstddef>
#include <cstdint>

#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"
#include "tests/fuzz/fuzz_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DDMContext* ctx = FuzzDesign();
  DDM_ClearContext(ctx);
  if (!PDP_ModuleInit(ctx)) return 0;
  ChiFile f = ChiFileOnMemory(data, size);
  MinMaxRect out;
  if (PartLoadChiShape(ctx, &f, nullptr, "FUZZ", 1, &out, "fuzz") != 1) return 0;
  int32_t key = -1;
  DataPH* shape = PDP_SameShapeUseCheck("FUZZ", &key);
  DataPH* part = shape ? PDP_AllocNewDataArea_Sym() : nullptr;
  if (!part) return 0;
  PDP_MakeQnSymbolData(ctx, part, shape, "P", "U1", 1000, 2000, 0x5A0001u, kPdpSideFront);
  PDP_MakeQnSymbolViaData(ctx, part, shape, 1000, 2000, 0x5A0001u);
  DDM_OneSymAndShpEmulationQN(ctx, part);
  return 0;
}
