// Fuzz target of the design-file reader: every input is read as a design file
// (or, when its first byte is odd, as a template) into a cleared store in
// memory, through the size repairs and the version conversion, and the store
// is then initialised, which walks the roots and pages the file gave. Every
// plane page it loaded is then read as a fill region and offset by its plane
// line. A design that loaded is saved and read back: a save that succeeds must
// give a file the reader takes. Message boxes are answered at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file_internal.h"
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
    // TOLVA_FUZZ_VERBOSE=1 prints the boxes, to see why a reproducer fails.
    plat::SetMessageBoxHook([](const plat::MessageBoxCall& box) {
      if (std::getenv("TOLVA_FUZZ_VERBOSE")) std::fprintf(stderr, "box: %s\n", box.text.c_str());
      return plat::IDOK;
    });
    return DDM_Open(WPS_OpenInMemory(64u * 1048576u));
  }();
  return ctx;
}

// The saved copy lives in memory-backed storage when there is one.
const std::string& SavePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TOLVA_FUZZ_DIR");
    return std::string(dir ? dir : "/dev/shm") + "/design_file_fuzz." + std::to_string(::getpid()) + ".tpw";
  }();
  return path;
}

int Load(const TpwSource& src, TpwReadMode mode) {
  DDMContext* ctx = Design();
  int ok = TPW_ReplaceDesign(src, TPW_Options(nullptr, "fuzz", ctx, mode));
  DDM_Initialize(ctx, nullptr);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TpwSource src;
  src.mem = data;
  src.size = size;
  int loaded = Load(src, size > 0 && (data[0] & 1) ? kTpwReadTemplate : kTpwReadDesign);
  DDMContext* ctx = Design();
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (p->dataCode != kPageCodePlanePage) continue;
    NuriFree(PlanePageToNuri(ctx, 0x0001A001, 10, 20, DAM_GetPageData(p)));
    MemFree(nullptr, OFFSET(ctx, nullptr, p, 1), nullptr);
  }
  if (!loaded) return 0;
  if (TPW_WriteDesignFile(nullptr, Design(), SavePath(), "fuzz", nullptr) != 1) return 0;
  TpwSource saved;
  if (!TPW_OpenSource(SavePath(), &saved)) std::abort();
  int again = Load(saved, kTpwReadDesign);
  TPW_CloseSource(&saved);
  if (!again) std::abort();  // the save wrote a file its own reader refuses
  return 0;
}
