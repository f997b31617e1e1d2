// Saving and loading template files.
//
// NOTES ON THE DESIGN
//
// (1) A template carries exactly the pages the page-code table flags as
//     template pages; the stored copy of the table-page list names exactly
//     the pages stored after it.
// (2) The via table is stored cut to the user's rows: rows from 1024 up are
//     made by the design itself and never reach a template.
// (3) Loading reads through the one record reader in template mode: the
//     first non-empty entry, table pages only, ending at the first other page.
#include "core/db/files/template_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/tables/system_table.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/via_table.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"

namespace {

// Row i of the via table starts at data byte 7780 + 552 * i, so row 1 begins at 8332; row 0 takes
// up space too.
constexpr uint32_t kViaRowsAt = 7780;
constexpr uint32_t kViaRowBytes = 552;
constexpr int32_t kViaUserRows = 1023;

// A list entry whose page cannot be found (null) counts as no template page and so drops out of
// the stored list.
bool IsTemplatePage(const DataPH* p) { return p && DAM_GetPageCodeInfo(p->dataCode, kPageCodeTemplate) == 1; }

using PageImage = std::vector<char>;

// Copies header and data together, pageSize bytes in all. Cutting and version stamping work on
// this copy, which keeps the open design unchanged.
PageImage ImageOf(const DataPH* p) {
  const char* b = reinterpret_cast<const char*>(p);
  return PageImage(b, b + p->pageSize);
}

DataPH* HeadOf(PageImage& img) { return reinterpret_cast<DataPH*>(img.data()); }

// The via table's copy cut to its highest user row with a set word at +12.
void CutViaTable(PageImage& img) {
  uint32_t dataBytes = HeadOf(img)->pageSize - kDataPHBytes;
  char* data = img.data() + kDataPHBytes;
  // Must come before the row count below: the subtraction is unsigned and would wrap for a shorter
  // page.
  if (dataBytes < kViaRowsAt) return;
  int32_t used = RecGet<int32_t>(data, 4);
  int32_t rows = static_cast<int32_t>((dataBytes - kViaRowsAt) / kViaRowBytes);
  // With 1023 used rows or fewer the image is stored whole, even if its last rows are empty.
  if (used <= kViaUserRows) return;
  int32_t keep = 0;
  // Scans downwards from the last user row, or from the last row the page really holds if that is
  // lower. When no row is set, keep stays 0 and only row 0 is stored.
  for (int32_t i = std::min(kViaUserRows, rows - 1); i >= 1; --i) {
    if (RecGet<int16_t>(data, kViaRowsAt + kViaRowBytes * i + 12) != 0) {
      keep = i;
      break;
    }
  }
  // The + 1 accounts for row 0. With keep = 3 this gives 7780 + 552 * 4 = 9988 data bytes.
  uint32_t bytes = kViaRowsAt + kViaRowBytes * (static_cast<uint32_t>(keep) + 1);
  RecPut<int32_t>(data, 4, keep);
  RecPut<uint16_t>(data, 0, static_cast<uint16_t>(bytes));
  HeadOf(img)->pageSize = kDataPHBytes + bytes;
  img.resize(kDataPHBytes + bytes);
}

struct TqpWriter {
  plat::Hwnd owner;
  const char* caption;
  int fd;
  // Next write position, starting behind header and directory; it moves on only after a page was
  // written completely.
  uint64_t end = kTpwFirstRecord;
  TPWDirEntry entry{};
};

bool WriteAt(TqpWriter& w, uint64_t at, const void* p, size_t n, const char* failText) {
  if (plat::os::WriteAt(w.fd, at, p, n) == static_cast<long long>(n)) return true;
  // A short write may leave errno at 0, so EIO stands in for it. Callers passing null get this
  // system error in addition to the message box.
  if (failText == nullptr) ErrMsgFormat(w.owner, errno ? errno : EIO, w.caption);
  plat::MessageBox(w.owner, failText ? failText : kTpwMsgWriteId, w.caption, plat::MB_OK | plat::MB_ICONSTOP);
  return false;
}

bool WriteImage(TqpWriter& w, PageImage& img) {
  DataPH* h = HeadOf(img);
  // Puts the version into the copy's data code. Tests against a plain page code, such as the one
  // for the via table, must therefore run before this call.
  h->dataCode = DAM_GetPageCodeInfo(h->dataCode, kPageCodeWithVersion);
  if (!WriteAt(w, w.end, img.data(), img.size(), nullptr)) return false;
  w.end += img.size();
  w.entry.count++;
  w.entry.bytes += static_cast<uint32_t>(img.size());
  return true;
}

bool WriteTemplate(TqpWriter& w, DDMContext* ctx) {
  TPWFileHeader head{};
  head.version = kTpwTemplateVersion;
  std::memcpy(head.signature, "QNQV", 4);
  head.formatMark = 1;
  // Header and directory go out first as placeholders, without file size or entry; both are
  // written again once the pages are in place.
  if (!WriteAt(w, 0, &head, sizeof head, kTpwMsgWriteId)) return false;
  std::vector<char> dir(kTpwDirBytes, 0);
  if (!WriteAt(w, kTpwHeaderBytes, dir.data(), dir.size(), "FileIndex Init Write Error.")) return false;
  w.entry.offset = kTpwFirstRecord;

  TablePageList* list = DDM_Open_TablePageList(ctx);
  if (!list) return false;
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  std::vector<DAMPageNo> kept;
  for (int32_t i = 0, n = DDM_TablePageList_Count(list); i < n; ++i) {
    DAMPageNo no = TablePageListEntries(list)[i];
    if (IsTemplatePage(dAM_GetPage(dam, no))) kept.push_back(no);
  }
  PageImage listImg = ImageOf(DAM_GetPageHeader(list));
  auto* copy = reinterpret_cast<TablePageList*>(listImg.data() + kDataPHBytes);
  // Clears every slot before the kept numbers are copied in, so no number of a dropped page
  // remains behind the new count. The kept numbers fit because they are a subset of the list.
  std::memset(TablePageListEntries(copy), 0, listImg.size() - kDataPHBytes - sizeof(TablePageList));
  std::memcpy(TablePageListEntries(copy), kept.data(), kept.size() * sizeof(DAMPageNo));
  copy->count = static_cast<int32_t>(kept.size());
  // The list has to be the first record, since the directory entry names it as root page and its
  // offset is that of the first record.
  if (!WriteImage(w, listImg)) return false;
  w.entry.rootPage = HeadOf(listImg)->pageNo;
  for (DAMPageNo no : kept) {
    PageImage img = ImageOf(dAM_GetPage(dam, no));
    if (HeadOf(img)->dataCode == kPageCodeViaTable) CutViaTable(img);
    if (!WriteImage(w, img)) return false;
  }
  // The end position already includes the 4128 bytes before the records: 3000 bytes of pages give
  // a file size of 7128.
  head.fileSize = static_cast<uint32_t>(w.end);
  // Fills the first directory slot only; the others stay zero, which marks them as empty.
  return WriteAt(w, kTpwHeaderBytes, &w.entry, sizeof w.entry, kTpwMsgWriteId) &&
         WriteAt(w, 0, &head, sizeof head, kTpwMsgWriteId);
}

// Date and time are taken once, so all the stamped pages carry the same moment. A page that cannot
// be opened is skipped.
void StampCreation(DDMContext* ctx, const DdmPathRecord* path) {
  int32_t date = 0, time = 0;
  TPW_DateTime(&date, &time);
  if (PCBInfData* root = DDM_Open_PCBInfData(ctx)) {
    root->head.creationVersion = kTpwDesignVersion;
    // Clearing the whole field and copying at most its size less one keeps the name terminated.
    std::memset(root->head.templateName, 0, sizeof root->head.templateName);
    std::memcpy(root->head.templateName, path->file, strnlen(path->file, sizeof root->head.templateName - 1));
    TPW_ComputerName(root->head.computerAtCreation);
    root->head.creationDate = date;
    root->head.creationTime = time;
  }
  if (SLIBInfData* lib = DDM_Open_SLIBInfData(ctx)) {
    lib->head.creationDate = date;
    lib->head.creationTime = time;
  }
  if (void* r12 = DDM_Open_Code12Root(ctx)) {
    RecPut<int32_t>(r12, 4, date);
    RecPut<int32_t>(r12, 8, time);
  }
  if (void* r13 = DDM_Open_Code13Root(ctx)) {
    RecPut<int32_t>(r13, offsetof(DdmManageHead, creationDate), date);
    RecPut<int32_t>(r13, offsetof(DdmManageHead, creationTime), time);
  }
}

// The via table's used rows and the system table's maximum agree afterwards.
void ReconcileVias(DDMContext* ctx) {
  SystemTable* sys = DDM_Open_SystemTable(ctx);
  void* table = DDM_Open_ViaTable(ctx);  // the page's header
  if (!sys || !table) return;
  void* via = DAM_GetPageData(static_cast<DataPH*>(table));
  int32_t u = RecGet<int32_t>(via, 4);
  if (u == sys->maxVia) return;
  // Above 1023 the table's count wins: used 1100 against a maximum of 1023 raises the maximum to
  // 1100. Otherwise the smaller value wins: 40 used with maximum 30 cuts the table to 30, while 20
  // used lowers the maximum to 20.
  if (u > kViaUserRows) sys->maxVia = u;
  if (u > sys->maxVia) {
    RecPut<int32_t>(via, 4, sys->maxVia);
  } else {
    sys->maxVia = u;
  }
}

}  // namespace

int DDM_SaveTQP(plat::Hwnd owner, DDMContext* ctx, const DdmPathRecord* path, const char* caption) {
  if (!ctx || !path) return 0;
  std::string target = TPW_NativePath(path);
  std::string tmp;
  TqpWriter w{owner, caption, plat::os::CreateTempBeside(target, &tmp)};
  if (w.fd < 0) {
    ErrMsgFormat(owner, errno, caption);
    return 0;
  }
  bool ok = WriteTemplate(w, ctx);
  // The close runs even after a failed write, but its error is shown only if nothing failed
  // before.
  if (!plat::os::SyncAndClose(w.fd) && ok) {
    ErrMsgFormat(owner, errno, caption);
    ok = false;
  }
  if (ok && !plat::os::RenameOver(tmp, target)) {
    ErrMsgFormat(owner, errno, caption);
    ok = false;
  }
  // On failure only the temporary file is removed; an existing target keeps its old content.
  if (!ok) plat::os::Unlink(tmp);
  return ok ? 1 : 0;
}

int DDM_LoadTQP(plat::Hwnd owner, DDMContext* ctx, const DdmPathRecord* path, const char* caption) {
  if (!ctx || !path) return 0;
  TpwSource src;
  // A file that cannot be opened returns here, before the design in the store is touched.
  if (!TPW_OpenSource(TPW_NativePath(path), &src)) {
    ErrMsgFormat(owner, errno, caption);
    return 0;
  }
  int ok = TPW_ReplaceDesign(src, TPW_Options(owner, caption, ctx, kTpwReadTemplate));
  TPW_CloseSource(&src);
  if (ok) StampCreation(ctx, path);
  // Runs after a failed read too, so the store is initialised either way; the result still reports
  // only the read.
  DDM_Initialize(ctx, ctx->ownerInstance);
  ReconcileVias(ctx);
  return ok;
}

int DDM_LoadTQP_VB(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name) {
  DdmPathRecord path;
  TPW_MakePathRecord(folder, name, &path);
  return DDM_LoadTQP(owner, ctx, &path, "DDM Load Template");
}
