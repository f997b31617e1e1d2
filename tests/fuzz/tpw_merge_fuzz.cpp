// Fuzz target of the design merge: every input is written to a file and read
// as the other design of a merge into a fixed open design (initialised once),
// through the merge's information read and, when that
// passes, a merge of the whole design at (0, 0). Whatever the reading
// answers, the open design must be as it was; a merge that fails must leave
// it as it was too, and a merge that succeeds must leave a design the
// design-file writer saves and its reader takes back (the fixed design is
// then restored from its own file). Seeds: tests/fuzz/seeds/design_file/
// (make_design_seeds). Message boxes are answered with Yes/OK at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file_internal.h"
#include "core/exchange/merge_info.h"
#include "core/exchange/tpw_merge.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

std::string Path(const char* what) {
  const char* dir = std::getenv("TOLVA_FUZZ_DIR");
  return std::string(dir ? dir : "/dev/shm") + "/tpw_merge_fuzz." + std::to_string(::getpid()) + "." + what;
}

// Every page of the store, header and data, in page-number order per code.
std::string Dump(DDMContext* ctx) {
  std::string out;
  WPSHandle store = DDM_GetDamHandle(ctx)->store;
  for (uint32_t code = 0; code < static_cast<uint32_t>(kDamCodesWithPages); ++code) {
    for (DataPH* p = DAM_GetChainHead(store, code); p; p = DAM_LookupPage(store, p->olderPage)) {
      // The block links say where the page lies in the work file, not what it holds.
      DataPH h = *p;
      h.prevBlock = h.nextBlock = 0;
      out.append(reinterpret_cast<const char*>(&h), sizeof h);
      out.append(reinterpret_cast<const char*>(p) + kDataPHBytes, p->pageSize - kDataPHBytes);
    }
  }
  return out;
}

struct Fixed {
  DDMContext* ctx;
  std::string file;  // the fixed design, saved once
  std::string dump;
};

Fixed& Design() {
  static Fixed f = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall& box) {
      if (std::getenv("TOLVA_FUZZ_VERBOSE")) std::fprintf(stderr, "box: %s\n", box.text.c_str());
      return (box.type & 0xF) == plat::MB_YESNO ? plat::IDYES : plat::IDOK;
    });
    Fixed d{DDM_Open(WPS_OpenInMemory(64u * 1048576u)), Path("open.tpw"), {}};
    DDM_Initialize(d.ctx, nullptr);
    if (TPW_WriteDesignFile(nullptr, d.ctx, d.file, "fuzz", nullptr) != 1) std::abort();
    d.dump = Dump(d.ctx);
    return d;
  }();
  return f;
}

void Restore(Fixed& d) {
  TpwSource src;
  if (!TPW_OpenSource(d.file, &src)) std::abort();
  const int ok = TPW_ReplaceDesign(src, TPW_Options(nullptr, "fuzz", d.ctx, kTpwReadDesign));
  TPW_CloseSource(&src);
  if (!ok) std::abort();
  DDM_Initialize(d.ctx, nullptr);
  d.dump = Dump(d.ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixed& d = Design();
  const std::string other = Path("other.tpw");
  if (FILE* f = std::fopen(other.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    std::abort();
  }
  DdmPathRecord path;
  TPW_MakePathRecord(plat::WindowsPath(other.substr(0, other.rfind('/') + 1)).c_str(),
                     other.substr(other.rfind('/') + 1).c_str(), &path);

  static TpwMergeInfo info;
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  info.scale = 1000;
  info.unitCount = 1;
  info.pass = 1;
  info.step = 1;
  const int read = DDM_TPWMargeGetTPWinfo(nullptr, d.ctx, &path, &info, "fuzz", nullptr);
  if (Dump(d.ctx) != d.dump) std::abort();  // the reading changed the open design
  if (read == 0) {
    TpwMergeOptions options;
    const int merged = DDM_TPWMarge_DataMarge(nullptr, d.ctx, &path, 0, 0, &options, &info, "fuzz", nullptr,
                                              kMergeAsIs);
    if (!merged) {
      if (Dump(d.ctx) != d.dump) std::abort();  // a failed merge changed the open design
    } else {
      const std::string saved = Path("merged.tpw");
      if (TPW_WriteDesignFile(nullptr, d.ctx, saved, "fuzz", nullptr) != 1) std::abort();
      TpwSource src;
      if (!TPW_OpenSource(saved, &src)) std::abort();
      const int again = TPW_ReplaceDesign(src, TPW_Options(nullptr, "fuzz", d.ctx, kTpwReadDesign));
      TPW_CloseSource(&src);
      if (!again) std::abort();  // the merge left a design its own reader refuses
      Restore(d);
    }
  }
  // The merge's lists are the caller's to free.
  auto release = [](void* p) {
    if (p) MemFree(nullptr, p, nullptr);
  };
  for (void* p : info.buffers) release(p);
  for (void* p : info.moreBuffers) release(p);
  for (void* p : {info.lastBuffer, info.bulletinBuffer, static_cast<void*>(info.renames)}) release(p);
  return 0;
}
