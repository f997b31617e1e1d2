/*
 * Turns the nets of a net-object list into chains of fixed 94-byte records at the end of an open
 * file. A net's records are built in one heap block, repeated pin names are squeezed out, and the
 * block is written at the offset kept in the list entry. That offset is the file's length at
 * building time, so a net has to be written before the next one is built.
 */
#include "core/nets/netlist_edit_file.h"

#include <cerrno>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_store_internal.h"
#include "platform/os_file.h"

namespace {

constexpr const char* kCaption = "DDM_EdtNetList_LogSet";

// Null also when the page number leads to a page of another kind: the code check has to come
// before the cast.
NetGrpData* EntryGroup(DDMContext* ctx, const NetObjEntry* entry) {
  if (!entry || entry->netGrp == 0) return nullptr;
  void* page = DAM_GetPage(ctx->dam, entry->netGrp);
  return page && DAM_GetPageCode(page) == kPageCodeNetGroup ? static_cast<NetGrpData*>(page) : nullptr;
}

}  // namespace

EdtNetLogRec* DDM_EdtNetList_LogSet(DDMContext* ctx, int fd, NetObjEntry* entry, int32_t* count) {
  if (count) *count = 0;
  if (!ctx || !entry) return nullptr;
  const long long length = plat::os::FileSize(fd);
  // Set before the group is looked up, so the entry changes even when null comes back;
  // DDM_EdtNetList_WriteTemp then puts -1 there.
  entry->fileOffset = length < 0 ? 0 : int32_t(length);
  const NetGrpData* grp = EntryGroup(ctx, entry);
  if (!grp) return nullptr;
  EdtNetLogRec* recs = nullptr;
  int32_t n = 0;
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
    for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
      auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
      if (!ref) break;
      if (ref->status & kSigStsDeleted) continue;
      char name[kAssPinNameBytes] = {};
      if (!dDM_GetAssPinName(ctx, *ref, name)) {
        ref->status |= kSigStsDeleted;
        continue;
      }
      auto* grown = static_cast<EdtNetLogRec*>(
          recs ? MemReAlloc(nullptr, recs, sizeof(EdtNetLogRec) * size_t(n + 1), kCaption)
               : MemAlloc(nullptr, sizeof(EdtNetLogRec), kCaption));
      if (!grown) break;
      recs = grown;
      EdtNetLogRec& rec = recs[n];
      rec.mark = 0;
      // In a file of 188 bytes the records get the offsets 188, 282, 376, each naming the
      // following place as next; the last one is cut to -1 after the loops.
      rec.ownOffset = entry->fileOffset + kEdtNetLogBytes * n;
      rec.nextOffset = rec.ownOffset + kEdtNetLogBytes;
      NetNameCopy(rec.netName, sizeof rec.netName, NetGrpNameText(grp->netName).c_str());
      NetNameCopy(rec.assPinName, sizeof rec.assPinName, name);
      ++n;
    }
  }
  if (n == 0) return nullptr;
  recs[n - 1].nextOffset = -1;
  if (count) *count = n;
  return recs;
}

int32_t DDM_EdtNetList_LogPack(EdtNetLogRec* recs, int32_t count) {
  if (!recs || count <= 0) return 0;
  // The first record of a name stays unmarked and its repeats get 1. The marks must be 0 on entry,
  // as DDM_EdtNetList_LogSet leaves them.
  for (int32_t i = 0; i < count; ++i) {
    if (recs[i].mark != 0) continue;
    for (int32_t k = i + 1; k < count; ++k)
      if (recs[k].mark == 0 && std::strncmp(recs[k].assPinName, recs[i].assPinName, kEdtAssPinFieldBytes) == 0)
        recs[k].mark = 1;
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (recs[i].mark != 0) continue;
    // Only the names move, since the offsets belong to the place: of A, B, A, C the C goes to
    // place 2 and takes that place's offsets.
    if (kept != i) {
      std::memcpy(recs[kept].netName, recs[i].netName, sizeof recs[kept].netName);
      std::memcpy(recs[kept].assPinName, recs[i].assPinName, sizeof recs[kept].assPinName);
    }
    recs[kept].mark = 0;
    ++kept;
  }
  recs[kept - 1].nextOffset = -1;
  return kept;
}

int DDM_EdtNetList_WriteTemp(DDMContext* ctx, plat::Hwnd owner, int fd, NetObj* list) {
  if (!ctx || !list) return 1;
  const char* caption = QNT_LoadString(kStrNetEdtCaption);
  int32_t total = 0;
  for (int32_t e = 0; e < list->count; ++e) {
    NetObjEntry& entry = NetObjEntries(list)[e];
    int32_t n = 0;
    EdtNetLogRec* recs = DDM_EdtNetList_LogSet(ctx, fd, &entry, &n);
    if (!recs) {
      entry.fileOffset = -1;
      continue;
    }
    total += n;
    // The limit only announces, the net is still written; the total counts the records before
    // repeats are dropped.
    if (total > kEdtNetLogLimit) plat::MessageBox(owner, QNT_LoadString(kStrNetEdtTooManyPins), caption, plat::MB_ICONSTOP);
    n = DDM_EdtNetList_LogPack(recs, n);
    const size_t bytes = sizeof(EdtNetLogRec) * size_t(n);
    errno = 0;
    const long long written = plat::os::WriteAt(fd, uint64_t(entry.fileOffset), recs, bytes);
    // Read before MemFree can change errno; a short write that sets no error is reported as EIO.
    const int error = errno != 0 ? errno : EIO;
    MemFree(nullptr, recs, kCaption);
    if (written != static_cast<long long>(bytes)) {
      ErrMsgFormat(owner, error, caption);
      return 0;
    }
  }
  return 1;
}
