// The walk of a design's record pages from its roots, shared by the mark
// resets of initialisation and the release of held records: every page in the
// page lists of the placed parts, the net groups and the level pages, then the
// work list is emptied.
#pragma once
#include "core/concurrent/data_lock_check.h"
#include "core/db/files/design_walk.h"
#include "core/tables/work_list.h"

// A placed part that counts as deleted (and no other designer holds).
inline bool DDM_WalkPartGone(DDMContext* ctx, DataPH* part) {
  return DDM_DataLockCheck(ctx, nullptr, DAM_GetPageData(part)) != 0;
}

// The symbol record (its status word first) of a part page, or null.
inline char* DDM_WalkPartRecord(DDMContext* ctx, const DataPH* part) {
  DataPH* rec = DDM_WalkPartRecordPage(ctx, part);
  if (!rec || rec->pageSize < kDataPHBytes + 4) return nullptr;
  return reinterpret_cast<char*>(rec) + kDataPHBytes;
}

// onPart(part) -> whether to visit the part's pages; onPage(page) -> whether
// it marked a held record; onNet(net, anyHeld) after the net's pages.
template <typename PartFn, typename NetFn, typename PageFn>
void DDM_WalkDesign(DDMContext* ctx, PartFn onPart, NetFn onNet, PageFn onPage) {
  for (int32_t i = 0, n = DDM_WalkRootCount(ctx, kDwParts); i < n; ++i) {
    DataPH* part = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwParts, i));
    if (!part || part->dataCode != kDwPageCodePart) continue;
    if (!onPart(part)) continue;
    for (int32_t j = 0, m = DDM_WalkListCount(part); j < m; ++j) {
      if (DataPH* p = DDM_WalkPage(ctx, DDM_WalkListEntry(part, j))) onPage(p);
    }
  }
  for (int32_t i = 0, n = DDM_WalkRootCount(ctx, kDwNets); i < n; ++i) {
    DataPH* net = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwNets, i));
    if (!net || net->dataCode != kDwPageCodeNetGroup) continue;
    bool held = false;
    for (int32_t j = 0, m = DDM_WalkListCount(net); j < m; ++j) {
      if (DataPH* p = DDM_WalkPage(ctx, DDM_WalkListEntry(net, j))) held = onPage(p) || held;
    }
    onNet(net, held);
  }
  for (int32_t i = 0, n = DDM_WalkRootCount(ctx, kDwLevels); i < n; ++i) {
    DataPH* level = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, i));
    if (!level || level->dataCode != 0x3040) continue;
    for (int32_t j = 0, m = DDM_WalkListCount(level); j < m; ++j) {
      if (DataPH* p = DDM_WalkPage(ctx, DDM_WalkListEntry(level, j))) onPage(p);
    }
  }
  WRK_EmptyWorkList(ctx);
}

