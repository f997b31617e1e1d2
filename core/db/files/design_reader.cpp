// The reader of design-file records, shared by the design-file and template
// loaders, the pack and the later readers of second files.
//
// NOTES ON THE DESIGN
//
// (1) Nothing a file says is used before it is checked: the header's size
//     field must equal the file's size; every non-empty directory entry's
//     records must lie inside the file, each record at least a page header
//     long and ending within the file, and every page number (other than the
//     empty one, which is reported and skipped) must name a DAM code with a
//     slot. These checks run over the whole file before the first record is
//     handed on, so a broken file is refused before the store is touched.
// (2) No allocation is sized by the file without that bound: a record's data
//     block is at most the file's remaining bytes.
// (3) Records are then read one at a time, repaired, converted to the current
//     layout and handed to the sink; only one data block is held at a time.
//     A file is read a large block at a time into a window that every load
//     on the thread reuses, so a record costs no call of its own and touches
//     no memory the process has not used before; a record that needs neither
//     repair nor conversion is handed on from the window, so its data is
//     copied once, into the store.
// (4) The check pass also counts the store room the records take; the
//     caller's ready hook sees it before any record is handed on, so a design
//     too large for the store is refused while the open design is intact.
#include "core/base/res/string_table.h"
#include "core/db/files/design_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/files/ver_conv.h"
#include "core/db/store/page_store_internal.h"
#include "platform/paths.h"
#include "platform/os_file.h"

namespace {

constexpr int32_t kNewestMajor = 1600;  // version / 10000 above this is a newer file
constexpr size_t kWindowBytes = 2u << 20;

// The read window of the thread: bytes [start, start + length) of the source
// 'owner' (none when null), in a buffer kept for the next load.
struct ReadWindow {
  const TpwSource* owner = nullptr;
  int fd = -1;
  uint64_t start = 0;
  uint64_t length = 0;
  std::vector<uint8_t> bytes;
};

ReadWindow& Window() {
  thread_local ReadWindow w;
  return w;
}

bool ReadFully(int fd, uint64_t offset, void* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    long long r = plat::os::ReadAt(fd, offset + done, static_cast<char*>(buf) + done, n - done);
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

void Stop(const TpwReadOptions& o, const char* text) {
  if (o.quiet) return;
  plat::MessageBox(o.owner, text, o.caption ? o.caption : "", plat::MB_OK | plat::MB_ICONSTOP);
}

void Post(const TpwReadOptions& o, uint32_t msg, intptr_t w, intptr_t l) {
  if (o.progress && o.progress->post) o.progress->post(o.progress->user, msg, w, l);
}

const char* PhaseOf(uint32_t damCode, bool* known) {
  *known = true;
  switch (damCode) {
    case 0: return QNT_LoadString(kStrTpwPhaseTables);
    case 10: return QNT_LoadString(kStrTpwPhaseBoard);
    case 11: return QNT_LoadString(kStrTpwPhaseShapes);
    case 12:
    case 13: return nullptr;
    default: *known = false; return nullptr;
  }
}

bool IsTemplatePage(uint32_t code) {
  return (code & ~0xFu) == 0x1000 || (code & ~0xFu) == 0x2000 ||
         ((code & ~0xFu) >= 0x2030 && (code & ~0xFu) <= 0x20B0);
}

// The version checks of a design file. False after their message.
bool VersionAccepted(const TpwReadOptions& o, int32_t version) {
  int32_t major = version / 10000;
  if (o.checkMode == 1 && major < 1500) {
    char text[256];
    if (major < 10) {
      std::snprintf(text, sizeof text, QNT_LoadString(kStrTpwTooOldMajor), major);
    } else {
      std::snprintf(text, sizeof text, QNT_LoadString(kStrTpwTooOldVersion), version / 1000000.0);
    }
    if (!o.quiet) plat::MessageBox(o.owner, text, QNT_LoadString(kStrTpwTooOldCaption), plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
  if (major > kNewestMajor) {
    char text[256];
    std::snprintf(text, sizeof text, QNT_LoadString(kStrTpwNewer), version);
    if (!o.quiet) TPW_ShowLoadError(o.owner, text);
    if (o.newerFileOut) *o.newerFileOut = true;
    return false;
  }
  return true;
}

// Check (1) of the notes for one entry: its records lie inside a file of
// 'size' bytes whose record headers read(at, header) gives. In template mode
// the walk ends at the first record that is not a table page.
template <typename Read>
bool EntryFitsBy(uint64_t size, Read&& read, const TpwReadOptions& o, const TPWDirEntry& e, DamLoadRoom* room) {
  if (e.count < 0 || e.offset < kTpwFirstRecord || e.offset > size) return false;
  if (uint64_t{static_cast<uint32_t>(e.count)} * kDataPHBytes > size - e.offset) return false;
  uint64_t at = e.offset;
  for (int32_t i = 0; i < e.count; ++i) {
    DataPH h;
    if (!read(at, &h)) return false;
    if (h.pageSize < kDataPHBytes || h.pageSize > size - at) return false;
    if (o.mode == kTpwReadTemplate && !IsTemplatePage(h.dataCode)) return true;
    if (h.pageNo != 0 && DAM_GetDamCode(h.pageNo) >= static_cast<uint32_t>(kDamCodesWithPages)) return false;
    if (h.pageNo != 0) DAM_CountLoadRoom(room, h.pageNo, h.pageSize - kDataPHBytes);
    at += h.pageSize;
  }
  return true;
}

bool EntryFits(const TpwSource& src, const TpwReadOptions& o, const TPWDirEntry& e, DamLoadRoom* room) {
  return EntryFitsBy(
      src.size, [&](uint64_t at, DataPH* h) { return TPW_SourceRead(src, at, h, sizeof *h); }, o, e, room);
}

// What the sink's answer makes of a record: 1 taken; else the read fails (0),
// after the refusal messages unless the sink has given its own.
int Taken(const TpwReadOptions& o, int answer) {
  if (answer > 0) return 1;
  if (answer < 0) return 0;
  Stop(o, QNT_LoadString(kStrTpwWrongFormat));
  if (o.mode == kTpwReadDesign) {
    Stop(o, QNT_LoadString(kStrTpwDamaged));
  }
  return 0;
}

// Check (1) of the notes for the whole directory; the records it counts.
bool DirectoryFits(const TpwSource& src, const TpwReadOptions& o, std::vector<TPWDirEntry>* dir, int64_t* total,
                   DamLoadRoom* room) {
  if (!TPW_SourceRead(src, kTpwHeaderBytes, dir->data(), kTpwDirBytes)) return false;
  *total = 0;
  for (const TPWDirEntry& e : *dir) {
    if (e.count == 0) continue;
    if (o.mode == kTpwReadDesign && o.progress) {
      bool known = false;
      PhaseOf(DAM_GetDamCode(e.rootPage), &known);
      if (!known) return false;
    }
    if (!EntryFits(src, o, e, room)) return false;
    *total += e.count;
    if (o.mode == kTpwReadTemplate) break;
  }
  return true;
}

// Reads, repairs and converts one record and hands it on. 1 read (or skipped),
// 0 failed, 2 the template's entry ends here.
int ReadOne(const TpwSource& src, const TpwReadOptions& o, uint64_t* at, TpwRecordSink sink, void* user) {
  DataPH h;
  if (!TPW_SourceRead(src, *at, &h, sizeof h)) return Stop(o, QNT_LoadString(kStrTpwBroken)), 0;
  DAM_ClaimPageNo(DDM_GetDamHandle(o.ctx), h.pageNo);  // skipped or not, no later page takes its number
  uint32_t dataBytes = h.pageSize - kDataPHBytes;
  uint64_t dataAt = *at + kDataPHBytes;
  *at += h.pageSize;
  if (o.mode == kTpwReadTemplate && !IsTemplatePage(h.dataCode)) return 2;
  if (o.mode == kTpwReadDesign && h.pageNo == 0) {
    char text[96];
    std::snprintf(text, sizeof text, "No code/page Number PageCode=%x : Read continue ", h.dataCode);
    Stop(o, text);
    return 1;
  }
  uint32_t base = h.dataCode & ~0xFu;
  uint32_t version = h.dataCode & 0xFu;
  if (DAM_GetPageCodeInfo(base, kPageCodeVersion) == 0) return 1;  // unknown code: reported, skipped
  if (o.mode == kTpwReadTemplate && version == 0) version = 1;
  h.dataCode = base | version;
  if (version == DAM_GetPageCodeInfo(base, kPageCodeVersion) && !DDM_Load_SizeRepairApplies(h.dataCode)) {
    if (const uint8_t* in = TPW_SourceView(src, dataAt, dataBytes)) {
      h.dataCode = base;  // current layout: handed on as it lies
      return Taken(o, sink(user, &h, in));
    }
  }
  void* data = MemAlloc(o.owner, dataBytes ? dataBytes : 1, o.caption);
  if (!data) return 0;
  if (!TPW_SourceRead(src, dataAt, data, dataBytes)) {
    MemFree(o.owner, data, o.caption);
    return Stop(o, QNT_LoadString(kStrTpwBroken)), 0;
  }
  bool noMemory = false;
  data = DDM_Load_SizeRepair(o.owner, &h, data, &noMemory);
  if (data && version != DAM_GetPageCodeInfo(base, kPageCodeVersion))
    data = DDM_Load_VerConv(o.owner, o.ctx, &h, data, &noMemory);
  // A page that failed its conversion checks is skipped after the message; one
  // whose converted copy found no memory fails the read, as any page would.
  if (!data) return noMemory ? 0 : 1;
  h.dataCode = base;
  int taken = sink(user, &h, data);
  MemFree(o.owner, data, o.caption);
  return Taken(o, taken);
}

}  // namespace

bool TPW_OpenSource(const std::string& nativePath, TpwSource* src) {
  *src = TpwSource{};
  int fd = plat::os::OpenRead(plat::ResolveExisting(nativePath));
  if (fd < 0) return false;
  long long size = plat::os::FileSize(fd);
  if (size < 0) {
    plat::os::CloseFile(fd);
    return false;
  }
  src->fd = fd;
  src->size = static_cast<uint64_t>(size);
  return true;
}

void TPW_CloseSource(TpwSource* src) {
  if (src->fd >= 0) plat::os::CloseFile(src->fd);
  Window().owner = nullptr;
  *src = TpwSource{};
}

const uint8_t* TPW_SourceView(const TpwSource& src, uint64_t offset, size_t n) {
  if (offset > src.size || n > src.size - offset) return nullptr;
  if (src.mem) return src.mem + offset;
  ReadWindow& w = Window();
  if (w.owner == &src && w.fd == src.fd && offset >= w.start && offset + n <= w.start + w.length) {
    return w.bytes.data() + (offset - w.start);
  }
  if (n > kWindowBytes) return nullptr;
  if (w.bytes.empty()) w.bytes.resize(kWindowBytes);
  w.owner = nullptr;
  uint64_t want = std::min<uint64_t>(kWindowBytes, src.size - offset);
  if (!ReadFully(src.fd, offset, w.bytes.data(), static_cast<size_t>(want))) return nullptr;
  w.owner = &src;
  w.fd = src.fd;
  w.start = offset;
  w.length = want;
  return w.bytes.data();
}

bool TPW_SourceRead(const TpwSource& src, uint64_t offset, void* buf, size_t n) {
  if (offset > src.size || n > src.size - offset) return false;
  if (const uint8_t* in = TPW_SourceView(src, offset, n)) {
    std::memcpy(buf, in, n);
    return true;
  }
  return ReadFully(src.fd, offset, buf, n);
}

int TPW_ReadRecords(const TpwSource& src, const TpwReadOptions& o, TpwRecordSink sink, void* user) {
  if (o.versionOut) *o.versionOut = 0;
  TPWFileHeader head;
  if (!TPW_SourceRead(src, 0, &head, sizeof head)) return Stop(o, QNT_LoadString(kStrTpwBroken)), 0;
  const bool signed_ = o.skipSignature || std::memcmp(head.signature, "QNQV", 4) == 0;
  if (!signed_ || head.formatMark != 1) return Stop(o, QNT_LoadString(kStrTpwWrongFormat)), 0;
  if (head.fileSize != src.size) return Stop(o, QNT_LoadString(kStrTpwBroken)), 0;
  if (o.versionOut) *o.versionOut = head.version;
  if (o.mode == kTpwReadDesign && !VersionAccepted(o, head.version)) return 0;

  std::vector<TPWDirEntry> dir(kTpwDirEntries);
  int64_t total = 0;
  DamLoadRoom room;
  if (!DirectoryFits(src, o, &dir, &total, &room)) return Stop(o, QNT_LoadString(kStrTpwBroken)), 0;
  if (o.ready && !o.ready(o.readyUser, room.bytes)) return 0;

  int64_t step = 0;
  for (const TPWDirEntry& e : dir) {
    if (e.count == 0) continue;
    const uint32_t group = DAM_GetDamCode(e.rootPage);
    if (group < 32 && (o.skipGroups >> group & 1u)) continue;
    if (o.mode == kTpwReadDesign && o.progress) {
      bool known = false;
      if (const char* phase = PhaseOf(DAM_GetDamCode(e.rootPage), &known)) {
        Post(o, kTpwMsgPhase, 0, reinterpret_cast<intptr_t>(phase));
      }
    }
    uint64_t at = e.offset;
    for (int32_t i = 0; i < e.count; ++i) {
      if (o.mode == kTpwReadDesign) Post(o, kTpwMsgStep, static_cast<intptr_t>(++step), static_cast<intptr_t>(total));
      int r = ReadOne(src, o, &at, sink, user);
      if (r == 0) return 0;
      if (r == 2) break;
    }
    if (o.mode == kTpwReadTemplate) break;
  }
  return 1;
}

namespace {

// The writer's check over a file of 'size' bytes with that header and
// directory, whose record headers read(at, header) gives.
template <typename Read>
bool CheckWrittenBy(uint64_t size, const TPWFileHeader& head, const TPWDirEntry* dir, Read&& read) {
  if (std::memcmp(head.signature, "QNQV", 4) != 0 || head.formatMark != 1 || head.fileSize != size) return false;
  TpwReadOptions o;
  o.mode = kTpwReadDesign;
  DamLoadRoom room;
  for (int i = 0; i < kTpwDirEntries; ++i)
    if (dir[i].count != 0 && !EntryFitsBy(size, read, o, dir[i], &room)) return false;
  // The store takes every page number once only.
  std::unordered_set<DAMPageNo> numbers;
  numbers.reserve(size / kDataPHBytes < (1u << 20) ? size_t(size / kDataPHBytes) : size_t{1} << 20);
  for (int i = 0; i < kTpwDirEntries; ++i) {
    uint64_t at = dir[i].offset;
    for (int32_t k = 0; k < dir[i].count; ++k) {
      DataPH h;
      if (!read(at, &h)) return false;
      if (h.pageNo != 0 && !numbers.insert(h.pageNo).second) return false;
      at += h.pageSize;
    }
  }
  return true;
}

}  // namespace

bool TPW_CheckWritten(const TpwSource& src) {
  TPWFileHeader head;
  std::vector<TPWDirEntry> dir(kTpwDirEntries);
  if (!TPW_SourceRead(src, 0, &head, sizeof head) || !TPW_SourceRead(src, kTpwHeaderBytes, dir.data(), kTpwDirBytes))
    return false;
  return CheckWrittenBy(src.size, head, dir.data(),
                        [&](uint64_t at, DataPH* h) { return TPW_SourceRead(src, at, h, sizeof *h); });
}

bool TPW_CheckWrittenRecords(uint64_t size, const TPWFileHeader& head, const TPWDirEntry* dir,
                             const std::vector<TpwWrittenRecord>& records) {
  // Where each record starts: they lie one after another from the first.
  std::vector<uint64_t> starts(records.size());
  uint64_t at = kTpwFirstRecord;
  for (size_t i = 0; i < records.size(); ++i) starts[i] = at, at += records[i].pageSize;
  // The checks walk the records in file order: the one after the last asked
  // is tried first.
  size_t next = 0;
  return CheckWrittenBy(size, head, dir, [&](uint64_t where, DataPH* h) {
    size_t i = next;
    if (i >= starts.size() || starts[i] != where) {
      const auto it = std::lower_bound(starts.begin(), starts.end(), where);
      if (it == starts.end() || *it != where) return false;
      i = size_t(it - starts.begin());
    }
    next = i + 1;
    const TpwWrittenRecord& r = records[i];
    *h = DataPH{};
    h->pageNo = r.pageNo, h->pageSize = r.pageSize, h->dataCode = r.dataCode;
    return true;
  });
}
