#include "core/nets/sig_taper_marks.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_internal.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"

namespace {

SigTaper* TaperAt(void* page, int32_t i) {
  auto* t = static_cast<SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i));
  return t && t->kind == kSigKindTaper ? t : nullptr;
}

// Calls each(taper) for every taper of every taper page of every net; false
// when an empty taper page was met (the walk still goes on, so a damaged page
// leaves no work half done).
template <typename Each>
bool ForEachTaper(DDMContext* ctx, Each each) {
  bool damaged = false;
  ForEachNetPage(ctx, kPageCodeSigTaper, [&](NetGrpData*, int32_t, void* page) {
    const int32_t n = SigPageCount(ctx, page);
    if (n < 1) damaged = true;
    for (int32_t i = 0; i < n && i < kSigTaperSlots; ++i)
      if (SigTaper* t = TaperAt(page, i)) each(t);
    return false;
  });
  return !damaged;
}

// The point of a live string that names each taper page (the first one in
// walk order), found in one walk of the design.
std::unordered_map<uint32_t, SigPoint*> TaperOwners(DDMContext* ctx) {
  std::unordered_map<uint32_t, SigPoint*> owners;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->status & kSigStsDeleted) return false;
      for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k) {
        SigPoint* p = SigStringPoint(s, k);
        if (!IsPagenoEmpty(p->taperPage)) owners.emplace(p->taperPage, p);
      }
      return false;
    });
  });
  return owners;
}

}  // namespace

int DDM_SigData_WorkBitClear(DDMContext* ctx, uint32_t pageCode) {
  if (!ctx) return 1;
  if (pageCode == kPageCodeSigTaper) {
    ForEachNetPage(ctx, pageCode, [&](NetGrpData*, int32_t, void* page) {
      for (int32_t i = 0, n = SigPageCount(ctx, page); i < n && i < kSigTaperSlots; ++i)
        if (SigTaper* t = TaperAt(page, i)) t->status &= ~kTaperStsWork;
      return false;
    });
  } else if (pageCode == kPageCodeSigVia) {
    ForEachNetPage(ctx, pageCode, [&](NetGrpData*, int32_t, void* page) {
      for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
        auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, i));
        if (!v || v->kind != kSigKindVia) break;
        if (!(v->status & kSigStsDeleted)) v->status &= ~kTaperStsWork;
      }
      return false;
    });
  } else if (pageCode == kPageCodeSigString) {
    ForEachNetPage(ctx, pageCode, [&](NetGrpData*, int32_t, void* page) {
      return ForEachStringOf(ctx, page, [&](SigStringData* s) {
        if (!(s->status & kSigStsDeleted))
          for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k) SigStringPoint(s, k)->marks &= ~kSigPtMarkWork;
        return false;
      });
    });
  }
  return 1;
}

int DDM_SigTaperDelete(DDMContext* ctx, void*, int markedOnly) {
  if (!ctx) return 1;
  bool damaged = false, ownersKnown = false;
  std::unordered_map<uint32_t, SigPoint*> owners;
  std::vector<DAMPageNo> dropped;
  std::unordered_set<DAMPageNo> gone;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    dropped.clear();
    gone.clear();
    // Dropping a taper page leaves the group's page and its list as they
    // are: their bounds are read once.
    for (int32_t i = 0, listed = std::min(grp->count, NetGrpListRoom(grp)); i < listed; ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      if (IsPagenoEmpty(no) || (!dropped.empty() && gone.count(no))) continue;  // gone: listed twice, dropped above
      void* page = DAM_GetPage(ctx->dam, no);
      if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) continue;
      int32_t n = SigPageCount(ctx, page);
      if (n > kSigTaperSlots) n = kSigTaperSlots;
      if (n < 1) {
        damaged = true;
        continue;
      }
      int32_t kept = 0;
      for (int32_t k = 0; k < n; ++k) {
        SigTaper* t = TaperAt(page, k);
        if (t && markedOnly && !(t->status & kTaperStsWork)) {
          if (kept != k) std::memmove(SigFixedSlot(page, kSigTaperBytes, kept), t, kSigTaperBytes);
          ++kept;
        }
      }
      DAM_SetCount(ctx->dam, page, kept);
      if (kept == 0) {
        if (!ownersKnown) owners = TaperOwners(ctx), ownersKnown = true;
        const auto it = owners.find(no);
        // The group's list is cleared of its dropped pages in one pass below,
        // not searched once a page: a page listed twice is passed over.
        SigTaperDropPage(ctx, nullptr, it == owners.end() ? nullptr : it->second, no);
        dropped.push_back(no);
        gone.insert(no);
      }
    }
    if (dropped.empty()) continue;
    std::sort(dropped.begin(), dropped.end());
    for (int32_t i = 0, room = NetGrpListRoom(grp); i < room; ++i)
      if (std::binary_search(dropped.begin(), dropped.end(), NetGrpPageAt(grp, i))) NetGrpSetPageAt(grp, i, MakeDAMPageNo(0, 0));
  }
  return damaged ? 0 : 1;
}

int32_t DDM_SigTaperRepair_Marked(DDMContext* ctx) {
  if (!ctx) return 0;
  int32_t converted = 0;
  DDMLHead* list = nullptr;
  const bool whole = ForEachTaper(ctx, [&](SigTaper* t) {
    if (!(t->status & kTaperStsWork)) return;
    if (list) list->count = 0;
    list = DDM_SigTaper2ddml(ctx, t, list);
    DDM_DDML_ClearLinks(ctx, list);
    for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i) {
      const DDMLRec& r = DDML_Records(list)[i];
      QNFigRec line = r.fig;
      // A plain figure line: the taper's own marks mean other things on a
      // figure record (0x8000 mirrored, 0x8000000 a file-form variant).
      line.status = 0;
      DataPH* page = nullptr;
      PDL_InsertNewData(r.level, &line, &page);
    }
    ++converted;
  });
  MemFree(ctx->owner, list, "DDM_SigTaperRepair_Marked");
  return whole ? converted : 0;
}
