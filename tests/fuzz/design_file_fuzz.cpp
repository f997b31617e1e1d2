// Fuzz target of the design-file reader: every input is read as a design file
// (or, when its first byte is odd, as a template) into a cleared store in
// memory, through the size repairs and the version conversion, and the store
// is then initialised, which walks the roots and pages the file gave.
// Message boxes are answered at once.
#include <cstddef>
#include <cstdint>

#include "core/db/files/db_init.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"

namespace {

DDMContext* Design() {
  static DDMContext* ctx = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    return DDM_Open(WPS_OpenInMemory(64u * 1048576u));
  }();
  return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DDMContext* ctx = Design();
  TpwSource src;
  src.mem = data;
  src.size = size;
  TPW_ReplaceDesign(src, TPW_Options(nullptr, "fuzz", ctx,
                                      size > 0 && (data[0] & 1) ? kTpwReadTemplate : kTpwReadDesign));
  DDM_Initialize(ctx, nullptr);
  return 0;
}
