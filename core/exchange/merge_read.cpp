// The other design's file for a merge: opened, its head and directory checked
// with the merge's texts, its pages walked through the one design-file reader
// without touching the open design (no context is handed to the reader, so
// it claims no page numbers of the open store).
#include "core/exchange/merge_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/progress/progress.h"
#include "core/base/res/string_table.h"
#include "core/db/files/design_reader_internal.h"
#include "core/exchange/merge_strings.h"
#include "platform/msgbox.h"

namespace {

constexpr int32_t kNewestMajor = 1600;

bool WalkedGroup(uint32_t damCode) {
  return damCode == kMergeGroupTables || damCode == kMergeGroupBoard || damCode == kMergeGroupShapes;
}
bool SkippedGroup(uint32_t damCode) { return damCode == 12 || damCode == 13; }

int Refuse(plat::Hwnd owner, const char* caption, int textId) {
  plat::MessageBox(owner, QNT_LoadString(textId), caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
  return kMergeReadFailed;
}

// Every record of the entry lies within the file and is at least a page
// header long; the page numbers are noted with their places.
bool EntryFits(MergeSource* s, int index) {
  const TPWDirEntry& e = s->dir[index];
  if (e.count < 0 || e.offset < kTpwFirstRecord || e.offset > s->src.size) return false;
  if (uint64_t{static_cast<uint32_t>(e.count)} * kDataPHBytes > s->src.size - e.offset) return false;
  uint64_t at = e.offset;
  for (int32_t i = 0; i < e.count; ++i) {
    DataPH h;
    if (!TPW_SourceRead(s->src, at, &h, sizeof h)) return false;
    if (h.pageSize < kDataPHBytes || h.pageSize > s->src.size - at) return false;
    s->places.emplace(h.pageNo, MergeSource::Place{index, at});
    at += h.pageSize;
  }
  return true;
}

struct Walk {
  MergeSource* s;
  ProgressPort* progress;
  MergePageFn fn;
  void* user;
  int32_t done = 0;
  int result = 0;
};

int Sink(void* user, DataPH* header, const void* data) {
  Walk& w = *static_cast<Walk*>(user);
  const auto it = w.s->places.find(header->pageNo);
  if (it == w.s->places.end() || !WalkedGroup(DAM_GetDamCode(w.s->dir[it->second.entry].rootPage))) return 1;
  if (w.progress) w.progress->Pos(++w.done, static_cast<int32_t>(w.s->totalPages));
  MergePage page{header, data, header->pageSize - kDataPHBytes, it->second.entry, it->second.offset};
  w.result = w.fn(w.user, page);
  return w.result == 0 ? 1 : -1;
}

}  // namespace

bool MergeSource_Open(plat::Hwnd owner, const EnvPathFile* path, const char* caption, MergeSource* out) {
  if (!path || !TPW_OpenSource(TPW_NativePath(path), &out->src)) {
    ErrMsgFormat(owner, path ? errno : ENOENT, caption);
    return false;
  }
  return true;
}

void MergeSource_Close(MergeSource* s) { TPW_CloseSource(&s->src); }

int MergeSource_Check(plat::Hwnd owner, const char* caption, MergeSource* s) {
  TPWFileHeader head;
  if (!TPW_SourceRead(s->src, 0, &head, sizeof head)) return Refuse(owner, caption, kStrTpwBroken);
  if (std::memcmp(head.signature, "QNQV", 4) != 0 || head.formatMark != 1)
    return Refuse(owner, caption, kStrTpwWrongFormat);
  if (head.fileSize != s->src.size) return Refuse(owner, caption, kStrTpwBroken);
  s->version = head.version;
  if (head.version / 10000 > kNewestMajor) {
    char text[256];
    std::snprintf(text, sizeof text, QNT_LoadString(kIdsMergeNewerFile), static_cast<int>(head.version));
    plat::MessageBox(owner, text, caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
    return kMergeReadFailed;
  }
  if (!TPW_SourceRead(s->src, kTpwHeaderBytes, s->dir, kTpwDirBytes)) return Refuse(owner, caption, kStrTpwBroken);
  s->totalPages = 0;
  s->places.clear();
  for (int i = 0; i < kTpwDirEntries; ++i) {
    const TPWDirEntry& e = s->dir[i];
    if (e.count == 0) continue;
    const uint32_t code = DAM_GetDamCode(e.rootPage);
    if (e.count < 0 || (!WalkedGroup(code) && !SkippedGroup(code))) return Refuse(owner, caption, kStrTpwBroken);
    if (!EntryFits(s, i)) return Refuse(owner, caption, kStrTpwBroken);
    s->totalPages += e.count;
  }
  return 0;
}

int MergeSource_Walk(plat::Hwnd owner, const char* caption, MergeSource* s, ProgressPort* progress, MergePageFn fn,
                     void* user) {
  TpwReadOptions o;
  o.owner = owner;
  o.caption = caption ? caption : "";
  o.ctx = nullptr;  // the open design is not the one being read
  o.mode = kTpwReadDesign;
  Walk w{s, progress, fn, user};
  if (TPW_ReadRecords(s->src, o, Sink, &w)) return 0;
  return w.result != 0 ? w.result : kMergeReadPageBroken;
}
