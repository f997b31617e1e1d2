// Fuzz target of the design-file reader: every input is read as a design file
// (or, when its first byte is odd, as a template) into a cleared store in
// memory, through the size repairs and the version conversion, and the store
// is then initialised, which walks the roots and pages the file gave. Every
// plane page it loaded is then read as a fill region and offset by its plane
// line. Message boxes are answered at once.
#include <cstddef>
#include <cstdint>

#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "core/void/heiro.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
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
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (p->dataCode != kPageCodePlanePage) continue;
    NuriFree(PlanePageToNuri(ctx, 0x0001A001, 10, 20, DAM_GetPageData(p)));
    MemFree(nullptr, OFFSET(ctx, nullptr, p, 1), nullptr);
  }
  return 0;
}
