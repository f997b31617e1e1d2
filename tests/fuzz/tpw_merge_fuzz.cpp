// Fuzz target of the design merge: every input is written to a file and read
// as the other design of a merge into a fixed open design (initialised once),
// through the merge's information read and, when that
// passes, a merge of the whole design at (0, 0) mirrored, a merge of it as one
// part turned by 90 degrees, and a merge of its signal lines (with the
// signal-line reading). Whatever a reading answers, the open design must be
// as it was; a merge that succeeds must leave a design the design-file writer
// saves and its reader takes back. After a merge the fixed design is restored
// from its own file. An input ending in an odd byte has its
// recorded size set to its length. Seeds: tests/fuzz/seeds/design_file/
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

enum class Kind { kAsIs, kAsPart, kSignalLines };

void FreeLists(TpwMergeInfo& info) {
  auto release = [](void* p) {
    if (p) MemFree(nullptr, p, nullptr);
  };
  for (void* p : info.buffers) release(p);
  for (void* p : info.moreBuffers) release(p);
  for (void* p : {info.lastBuffer, info.bulletinBuffer, static_cast<void*>(info.renames)}) release(p);
}

// The reading, then the merge when the reading passes. The reading never
// changes the open design. A merge that fails changes nothing it checks
// before its first change; what it changed after that the editor puts back
// from its copy, as the fixed design is restored here. A merge that succeeds
// leaves a design the writer saves and the reader takes back.
void RunMerge(Fixed& d, const DdmPathRecord& path, Kind kind) {
  static TpwMergeInfo info;
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  info.scale = 1000;
  info.unitCount = 1;
  info.pass = 1;
  info.step = 1;
  const bool lines = kind == Kind::kSignalLines;
  const int read = lines ? DDM_TPWLGMargeGetTPWinfo(nullptr, d.ctx, &path, &info, "fuzz", nullptr)
                         : DDM_TPWMargeGetTPWinfo(nullptr, d.ctx, &path, &info, "fuzz", nullptr);
  if (Dump(d.ctx) != d.dump) std::abort();  // the reading changed the open design
  if (read == 0) {
    TpwMergeOptions options;
    options.angleMirror = kind == Kind::kAsPart ? 90000 << 8 : 1;
    std::strcpy(info.text, "FUZZ");
    std::strcpy(info.partName, "FUZZ");
    const int merged =
        lines ? DDM_TPWLGLineMarge_DataMarge(nullptr, d.ctx, EditSink_Members(), &path, 0, 0, &options, &info, "fuzz", nullptr, 0)
              : DDM_TPWMarge_DataMarge(nullptr, d.ctx, EditSink_Members(), &path, 0, 0, &options, &info, "fuzz", nullptr,
                                       kind == Kind::kAsPart ? kMergeAsPart : kMergeAsIs);
    if (merged) {
      const std::string saved = Path("merged.tpw");
      if (TPW_WriteDesignFile(nullptr, d.ctx, saved, "fuzz", nullptr) != 1) std::abort();
      TpwSource src;
      if (!TPW_OpenSource(saved, &src)) std::abort();
      const int again = TPW_ReplaceDesign(src, TPW_Options(nullptr, "fuzz", d.ctx, kTpwReadDesign));
      TPW_CloseSource(&src);
      if (!again) std::abort();  // the merge left a design its own reader refuses
    }
    if (merged || Dump(d.ctx) != d.dump) Restore(d);
  }
  FreeLists(info);  // the merge's lists are the caller's to free
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixed& d = Design();
  const std::string other = Path("other.tpw");
  // Most mutations break the recorded file size first: inputs ending in an
  // odd byte get it set right, so the pages behind it are reached.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 32 && (data[size - 1] & 1)) {
    const uint32_t recorded = static_cast<uint32_t>(size);
    std::memcpy(bytes.data() + 16, &recorded, sizeof recorded);
  }
  if (FILE* f = std::fopen(other.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  DdmPathRecord path;
  TPW_MakePathRecord(plat::WindowsPath(other.substr(0, other.rfind('/') + 1)).c_str(),
                     other.substr(other.rfind('/') + 1).c_str(), &path);

  // The whole design as it is and as one part, then its signal lines alone.
  RunMerge(d, path, Kind::kAsIs);
  RunMerge(d, path, Kind::kAsPart);
  RunMerge(d, path, Kind::kSignalLines);
  return 0;
}
