// The design-file writer: the design of the work file, walked from its roots
// by data class, written page by page into a new design file.
//
// NOTES ON THE DESIGN
//
// (1) The file is built under a temporary name in the target's folder and
//     renamed over the target only when header, directory and every page are
//     written and flushed; a save that fails leaves the old file whole.
// (2) Records are written in large sequential gathered writes straight
//     from the store: only the 112-byte headers, which carry the layout
//     version, are copied aside. No page moves while the design is written,
//     so the data pointers of a batch stay valid until it is written. The
//     directory and the header are written last, at offsets 32 and 0.
// (3) The design changes only as saving requires: the save stamp, the
//     compaction of level-page lists, and, when asked, the design path. The
//     page images are written as they stand, their data code carrying the
//     version of its layout.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/res/string_table.h"
#include "core/db/parts/part_emulation.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_table.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/files/design_walk.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/table_page_list.h"
#include "platform/file_view.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"

namespace {

constexpr size_t kBatchPages = 1024;        // page records per gathered write
constexpr uint64_t kBatchBytes = 8u << 20;  // or fewer once this many bytes wait
int64_t g_failAfter = -1;

struct Writer {
  plat::Hwnd owner = nullptr;
  const char* caption = "";
  DDMContext* ctx = nullptr;
  DdmProgress* progress = nullptr;
  int fd = -1;
  uint64_t flushed = 0;  // bytes of the file written so far
  std::vector<DataPH> heads;                   // versioned headers of the batch
  std::vector<plat::os::WriteSpan> spans;    // header and data of each record
  uint64_t pending = 0;                        // bytes of the batch
  bool failed = false;
  const char* stepText = "";
  TPWDirEntry dir[kTpwDirEntries] = {};
  TPWDirEntry* entry = nullptr;
  int32_t counter = 0;
  int32_t total = 0;
  std::unordered_set<DAMPageNo> written;  // a page twice would make a file the reader refuses
  std::vector<TpwWrittenRecord> records;  // every record's header, in file order
  TPWFileHeader head{};

  uint64_t End() const { return flushed + pending; }
};

// True when all n bytes of the spans were written at 'at'.
bool WriteFile(Writer& w, uint64_t at, const plat::os::WriteSpan* spans, size_t count, uint64_t n) {
  errno = 0;
  if (g_failAfter >= 0) {
    if (static_cast<int64_t>(n) > g_failAfter) {
      g_failAfter = 0;
      errno = ENOSPC;
      return false;
    }
    g_failAfter -= static_cast<int64_t>(n);
  }
  return plat::os::WriteGatherAt(w.fd, at, spans, count) == static_cast<long long>(n);
}

bool WriteFile(Writer& w, uint64_t at, const void* p, size_t n) {
  plat::os::WriteSpan span{p, n};
  return WriteFile(w, at, &span, 1, n);
}

bool Fail(Writer& w, int err) {
  if (!w.failed) {
    ErrMsgFormat(w.owner, err, w.caption);
    plat::MessageBox(w.owner, kTpwMsgWriteId, w.caption, plat::MB_OK | plat::MB_ICONSTOP);
  }
  w.failed = true;
  return false;
}

bool Flush(Writer& w) {
  if (w.failed) return false;
  if (w.spans.empty()) return true;
  if (!WriteFile(w, w.flushed, w.spans.data(), w.spans.size(), w.pending)) return Fail(w, errno ? errno : EIO);
  w.flushed += w.pending;
  w.pending = 0;
  w.spans.clear();
  w.heads.clear();
  return true;
}

void Post(Writer& w, uint32_t msg, intptr_t a, intptr_t b) {
  if (w.progress && w.progress->post) w.progress->post(w.progress->user, msg, a, b);
}
void Phase(Writer& w, const char* text) { Post(w, kTpwMsgPhase, 0, reinterpret_cast<intptr_t>(text)); }
void Step(Writer& w) { Post(w, kTpwMsgStep, w.counter++, w.total); }

// One page record: the header as held, its data code carrying the version.
// A number that names no page writes nothing.
bool WritePage(Writer& w, const DataPH* page) {
  if (w.failed) return false;
  if (!page) return true;
  if (!w.written.insert(page->pageNo).second) {
    w.failed = true;
    return false;
  }
  w.heads.push_back(*page);  // never beyond the reserved batch: no header moves
  DataPH& h = w.heads.back();
  h.dataCode = DAM_GetPageCodeInfo(page->dataCode, kPageCodeWithVersion);
  w.records.push_back({h.pageNo, h.pageSize, h.dataCode});
  w.spans.push_back({&h, kDataPHBytes});
  w.spans.push_back({DAM_GetPageData(page), page->pageSize - kDataPHBytes});
  w.pending += page->pageSize;
  w.entry->count++;
  w.entry->bytes += page->pageSize;
  if (w.heads.size() >= kBatchPages || w.pending >= kBatchBytes) return Flush(w);
  return true;
}

bool WriteNo(Writer& w, DAMPageNo no) { return WritePage(w, DDM_WalkPage(w.ctx, no)); }

void BeginEntry(Writer& w, int index) {
  w.entry = &w.dir[index];
  w.entry->offset = static_cast<uint32_t>(w.End());
}

// Writes the root page of an entry and records its number.
bool WriteRoot(Writer& w, void* rootData) {
  if (!rootData) return !w.failed;
  const DataPH* root = DAM_GetPageHeader(rootData);
  if (!WritePage(w, root)) return false;
  w.entry->rootPage = root->pageNo;
  return true;
}

bool WriteListed(Writer& w, const DataPH* page, bool skipPartElements) {
  for (int32_t i = 0, n = DDM_WalkListCount(page); i < n && !w.failed; ++i) {
    const DataPH* p = DDM_WalkPage(w.ctx, DDM_WalkListEntry(page, i));
    if (!p) continue;
    if (skipPartElements && p->dataCode >= 0x54050 && p->dataCode <= 0x54080) continue;
    WritePage(w, p);
  }
  return !w.failed;
}

bool WriteTables(Writer& w) {
  BeginEntry(w, kDamTables);
  Phase(w, QNT_LoadString(kStrTpwSavePhaseTables));
  TablePageList* list = DDM_Open_TablePageList(w.ctx);
  if (!WriteRoot(w, list) || !list) return !w.failed;
  int32_t n = DDM_TablePageList_Count(list);
  for (int32_t i = 0; i < n && !w.failed; ++i) {
    Step(w);
    WriteNo(w, TablePageListEntries(list)[i]);
  }
  return !w.failed;
}

bool WriteBoard(Writer& w) {
  BeginEntry(w, kDamRoot);
  if (!WriteRoot(w, DDM_Open_PCBInfData(w.ctx))) return false;
  Phase(w, QNT_LoadString(kStrTpwSavePhaseParts));
  for (int32_t i = 0, n = DDM_WalkRootCount(w.ctx, kDwParts); i < n && !w.failed; ++i) {
    Step(w);
    const DataPH* part = DDM_WalkPage(w.ctx, DDM_WalkRootEntry(w.ctx, kDwParts, i));
    if (!part) continue;
    WritePage(w, part);
    WritePage(w, DDM_WalkPartRecordPage(w.ctx, part));
    WriteListed(w, part, true);
  }
  Phase(w, QNT_LoadString(kStrTpwSavePhaseNets));
  for (int32_t i = 0, n = DDM_WalkRootCount(w.ctx, kDwNets); i < n && !w.failed; ++i) {
    Step(w);
    const DataPH* net = DDM_WalkPage(w.ctx, DDM_WalkRootEntry(w.ctx, kDwNets, i));
    if (!net) continue;
    WritePage(w, net);
    WriteListed(w, net, false);
  }
  Phase(w, QNT_LoadString(kStrTpwSavePhaseFigures));
  for (int32_t i = 0, n = DDM_WalkRootCount(w.ctx, kDwLevels); i < n && !w.failed; ++i) {
    Step(w);
    DataPH* level = DDM_WalkPage(w.ctx, DDM_WalkRootEntry(w.ctx, kDwLevels, i));
    if (!level) continue;
    DDM_WalkCompactLevelPage(level);
    WritePage(w, level);
    WriteListed(w, level, false);
  }
  return !w.failed;
}

bool WriteShapeLibrary(Writer& w) {
  BeginEntry(w, kDamShapeLib);
  if (!WriteRoot(w, DDM_Open_SLIBInfData(w.ctx))) return false;
  Phase(w, QNT_LoadString(kStrTpwSavePhaseShapes));
  for (int32_t i = 0, n = DDM_WalkShapeLibCount(w.ctx, kDwShapes); i < n && !w.failed; ++i) {
    Step(w);
    const DataPH* shape = DDM_WalkPage(w.ctx, DDM_WalkShapeLibEntry(w.ctx, kDwShapes, i));
    if (!shape) continue;
    WritePage(w, shape);
    WritePage(w, DDM_WalkShapePage(w.ctx, shape));
    WriteListed(w, shape, false);
  }
  Phase(w, QNT_LoadString(kStrTpwSavePhasePartInfo));
  for (int32_t i = 0, n = DDM_WalkShapeLibCount(w.ctx, kDwShapeInfos); i < n && !w.failed; ++i) {
    Step(w);
    WriteNo(w, DDM_WalkShapeLibEntry(w.ctx, kDwShapeInfos, i));
  }
  return !w.failed;
}

bool WriteListPage(Writer& w, int index, void* root) {
  BeginEntry(w, index);
  if (!WriteRoot(w, root) || !root) return !w.failed;
  return WriteListed(w, DAM_GetPageHeader(root), false);
}

int32_t ProgressTotal(DDMContext* ctx) {
  int32_t total = DDM_TablePageList_Count(DDM_Open_TablePageList(ctx));
  for (int list : {kDwParts, kDwNets, kDwLevels}) total += DDM_WalkRootCount(ctx, list);
  for (int list : {kDwShapes, kDwShapeInfos}) total += DDM_WalkShapeLibCount(ctx, list);
  return total;
}

bool WriteBody(Writer& w) {
  w.total = ProgressTotal(w.ctx);
  // Stored before the pages, so the file's own environment carries it too.
  if (EnvironTable* env = DDM_Open_EnvironTable(w.ctx)) env->savedVersion = kTpwDesignVersion;
  w.stepText = QNT_LoadString(kStrTpwStepData);
  if (!plat::os::Truncate(w.fd, kTpwFirstRecord)) return Fail(w, errno);
  w.flushed = kTpwFirstRecord;
  if (!WriteTables(w) || !WriteBoard(w) || !WriteShapeLibrary(w)) return false;
  if (!WriteListPage(w, kDamRoot12, DDM_Open_Code12Root(w.ctx))) return false;
  if (!WriteListPage(w, kDamRoot13, DDM_Open_Code13Root(w.ctx))) return false;
  if (!Flush(w)) return false;
  w.stepText = QNT_LoadString(kStrTpwStepIndex);
  if (!WriteFile(w, kTpwHeaderBytes, w.dir, kTpwDirBytes)) return Fail(w, errno ? errno : EIO);
  w.stepText = QNT_LoadString(kStrTpwStepHeader);
  TPWFileHeader& head = w.head;
  head.version = kTpwDesignVersion;
  std::memcpy(head.signature, "QNQV", 4);
  head.formatMark = 1;
  head.fileSize = static_cast<uint32_t>(w.flushed);
  if (!WriteFile(w, 0, &head, sizeof head)) return Fail(w, errno ? errno : EIO);
  if (w.flushed < kTpwFirstRecord || w.flushed > UINT32_MAX) {
    w.stepText = QNT_LoadString(kStrTpwStepBadSize);
    return false;
  }
  return true;
}

void StampSave(DDMContext* ctx) {
  int32_t date = 0, time = 0;
  TPW_DateTime(&date, &time);
  if (PCBInfData* root = DDM_Open_PCBInfData(ctx)) {
    root->head.saveDate = date;
    root->head.saveTime = time;
    TPW_ComputerName(root->head.computerAtSave);
  }
  if (SLIBInfData* lib = DDM_Open_SLIBInfData(ctx)) {
    lib->head.saveDate = date;
    lib->head.saveTime = time;
  }
  if (void* r12 = DDM_Open_Code12Root(ctx)) {
    RecPut<int32_t>(r12, 12, date);
    RecPut<int32_t>(r12, 16, time);
  }
  if (void* r13 = DDM_Open_Code13Root(ctx)) {
    RecPut<int32_t>(r13, offsetof(DdmManageHead, saveDate), date);
    RecPut<int32_t>(r13, offsetof(DdmManageHead, saveTime), time);
  }
}

// The file just written passes the reader's checks, so it never replaces a
// loadable file by one the reader would refuse. What was written is checked
// against the file's size on disk rather than read back: the same bytes would
// come back from the system's cache, at the cost of a second copy of them.
bool WrittenFileReads(const Writer& w, int64_t size) {
  return size >= 0 && TPW_CheckWrittenRecords(uint64_t(size), w.head, w.dir, w.records);
}

}  // namespace

void TPW_TestFailWritesAfter(int64_t bytes) { g_failAfter = bytes; }

int TPW_WriteDesignFile(plat::Hwnd owner, DDMContext* ctx, const std::string& nativePath, const char* caption,
                        DdmProgress* progress, TpwCommitFn commit, void* user) {
  std::string tmp;
  Writer w;
  w.owner = owner;
  w.caption = caption;
  w.ctx = ctx;
  w.progress = progress;
  w.fd = plat::os::CreateTempBeside(nativePath, &tmp);
  if (w.fd < 0) {
    ErrMsgFormat(owner, errno, caption);
    return 0;
  }
  w.heads.reserve(kBatchPages);
  w.spans.reserve(2 * kBatchPages);
  bool ok = WriteBody(w);
  const int64_t size = ok ? plat::os::FileSize(w.fd) : -1;
  if (ok && !plat::os::SyncAndClose(w.fd)) {
    w.fd = -1;
    ok = Fail(w, errno);
  }
  if (ok) {
    w.fd = -1;
    ok = WrittenFileReads(w, size);
    if (ok && !(commit ? commit(user, tmp.c_str(), nativePath.c_str()) : plat::os::RenameOver(tmp, nativePath)))
      ok = Fail(w, errno);
  }
  if (ok) return 1;
  if (w.fd >= 0) plat::os::CloseFile(w.fd);
  plat::os::Unlink(tmp);
  TPW_BackUpWorkFile(ctx);
  char text[256];
  std::snprintf(text, sizeof text, QNT_LoadString(kStrTpwSaveFailed), w.stepText);
  plat::MessageBox(owner, text, caption, plat::MB_OK | plat::MB_ICONSTOP);
  return 0;
}

int DDM_SaveTPW(plat::Hwnd owner, DDMContext* ctx, DdmPathRecord* path, int setPath, const char* caption,
                DdmProgress* progress) {
  return DDM_SaveTPWCommit(owner, ctx, path, setPath, caption, progress, nullptr, nullptr);
}

int DDM_SaveTPWCommit(plat::Hwnd owner, DDMContext* ctx, DdmPathRecord* path, int setPath, const char* caption,
                      DdmProgress* progress, TpwCommitFn commit, void* user) {
  if (!ctx || !path) return 0;
  WPS_StartFlush(DDM_GetDamHandle(ctx)->store);  // the work file's own write-back, not waited for
  std::string target = TPW_NativePath(path);
  if (setPath) TPW_StoreDesignPath(ctx, path);
  StampSave(ctx);
  DDM_SymPlaceUpdateFromQN(ctx);  // placed parts take their symbol data before a save
  return TPW_WriteDesignFile(owner, ctx, target, caption, progress, commit, user);
}

int DDM_SaveTPW_VB(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name) {
  DdmPathRecord path;
  TPW_MakePathRecord(folder, name, &path);
  return DDM_SaveTPW(owner, ctx, &path, 1, "DDM Save TPW", nullptr);
}
