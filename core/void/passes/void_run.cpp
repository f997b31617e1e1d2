#include "core/void/passes/void_run.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/settings/registry.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/db_lock.h"
#include "core/nets/net_group_name.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/void/bool_switch.h"
#include "core/void/cleanup.h"
#include "core/void/nuris_points.h"
#include "core/void/offset.h"
#include "core/void/passes/void_drawn_region.h"
#include "core/void/passes/void_figure_index.h"
#include "core/void/plane_convert.h"
#include "core/void/void_owner.h"
#include "platform/free_cores.h"
#include "platform/window_enable.h"

namespace {

constexpr int32_t kNoOffsetWidth = 2;
// The vertices of a voided set from which its drawn pieces are worked out
// on worker threads.
constexpr int64_t kDrawnWorkersFrom = 4096;

PzbRec* Records(DataPH* page) { return static_cast<PzbRec*>(DAM_GetPageData(page)); }

DataPH* PageOf(DDMContext* ctx, DAMPageNo no) {
  void* data = no ? DAM_GetPage(ctx->dam, no) : nullptr;
  return data ? DAM_GetPageHeader(data) : nullptr;
}

int32_t OutlineElementNo(DataPH* page) { return page->cnt > 0 ? Records(page)[0].head.elementNo : 0; }

void ReportRegister(DataPH* page) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodePlanePage, 0, page->key[0].value,
                  OutlineElementNo(page), 0, 0, 0, int32_t(kDataPHBytes + sizeof(PzbRec) * size_t(page->cnt)), page);
}

void ReportDelete(DataPH* page) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodePlanePage, 0, page->key[0].value, OutlineElementNo(page),
                  0, 0, 0, 0, nullptr);
}

// Sets or clears the deleted bit of every page of the list still there.
void MarkPages(DDMContext* ctx, const PlanePageList* list, bool deleted) {
  for (int32_t i = 0; list && i < list->count; ++i) {
    DataPH* page = PageOf(ctx, const_cast<PlanePageList*>(list)->Entries()[i].pageNo);
    if (!page) continue;
    if (deleted)
      page->status |= kPageStsDeleted;
    else
      page->status &= ~kPageStsDeleted;
  }
}

}  // namespace

bool VoidFillRead(DDMContext* ctx, const DataPH* fill, VoidFill* out) {
  if (!fill || fill->dataCode != kPageCodePlanePage || fill->cnt < 1) return false;
  const PzbHead& head = static_cast<const PzbRec*>(DAM_GetPageData(fill))[0].head;
  out->pageNo = fill->pageNo;
  out->level = int16_t(fill->key[0].value);
  out->key3 = fill->key[2].value;
  out->lineNo = head.lineNo;
  out->word24 = head.hatchAngle;
  out->word28 = head.phNet;
  (void)ctx;
  return true;
}

VoidWork VoidWorkFor(DDMContext* ctx, const DataPH* fill, const VoidFill& f, const VoidSettings* vs,
                     ProgressPort* progress, int32_t total, bool offsetFlag) {
  VoidWork w{};
  w.progress = progress;
  w.progressTotal = total;
  w.planeArea = MinMaxRect{fill->area[0], fill->area[1], fill->area[2], fill->area[3]};
  void* planeLines = DDM_Open_PlaneLineTable(ctx);
  w.lineWidth = offsetFlag ? TPL_GetLineWidth(ctx, planeLines, f.lineNo) : kNoOffsetWidth;
  w.halfWidth = w.lineWidth / 2;
  w.endShape = TPL_GetTantenKeijyou(ctx, planeLines, f.lineNo);
  const NetGrpData* grp = DDM_GetNetGrpData_Name(ctx, vs->excludedNet);
  w.excludedNet = grp ? grp->netNo : -1;
  w.exclusionBits = vs->exclusionBits & kVoidSpareAll;
  return w;
}

namespace {

// The region as a set shrunk by the half width.
Nuris* ShrunkSet(DDMContext* ctx, Nuri* r, const VoidWork* w) {
  if (!r) return nullptr;
  Nuris* s = NurisAppend(nullptr, r);
  if (!s) {
    NuriFree(r);
    return nullptr;
  }
  // Spikes narrower than the line fold over when shrunk: the outlines the
  // cuts work on must not cross themselves.
  return NurisOffsetUncrossed(ctx->owner, ctx, s, -w->halfWidth);
}

// Runs one(i) for every i below n: off the plain path on worker threads
// when the set holds many vertices (a region whose shrink falls to the slow
// offset by bands used to hold up the rest), each index by one worker, the
// regions of the most vertices first: a large region taken last would keep
// one worker busy long after the others ran out of work.
template <typename One>
void ForEachRegion(const Nuris* s, One one) {
  const size_t n = size_t(s->count);
  // A set of a few vertices is worked out here: starting and joining
  // workers for each small void costs more than it saves on a busy machine.
  std::vector<int64_t> size(n, 0);
  int64_t vertices = 0;
  for (int32_t i = 0; i < s->count; ++i) {
    for (int32_t k = 0; (*s)[i] && k < (*s)[i]->count; ++k) size[size_t(i)] += (*(*s)[i])[k]->count;
    vertices += size[size_t(i)];
  }
  const bool plain = VoidBoolPlain();
  const size_t threads =
      plain || vertices < kDrawnWorkersFrom ? 1 : std::min<size_t>(n, size_t(plat::FreeCores()));
  if (threads <= 1) {
    for (size_t i = 0; i < n; ++i) one(i);
    return;
  }
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size[a] > size[b]; });
  std::atomic<size_t> next{0};
  const auto work = [&] {
    VoidBoolSetPlain(plain);
    for (size_t k; (k = next.fetch_add(1)) < n;) one(order[k]);
  };
  std::vector<std::thread> workers;
  try {
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer workers than asked: this thread and those started share the set.
  }
  work();
  for (std::thread& t : workers) t.join();
}

// Appends the regions of FROM to TO, their slots in FROM emptied (null
// entries passed over); null when memory ran out (TO released).
Nuris* AppendTaken(Nuris* to, Nuris* from) {
  NurisPtr out(to);
  for (int32_t k = 0; k < from->count; ++k) {
    if (!(*from)[k]) continue;
    Nuris* more = NurisAppend(out.get(), (*from)[k]);
    out.release();  // released by a failed append
    if (!more) return nullptr;
    out.reset(more);
    (*from)[k] = nullptr;
  }
  return out.release();
}

// The set as the plane line draws it (VoidDrawnRegion for each region, in
// order), less the smaller of pieces nearer each other than the check's
// same-net fill gap. Null when memory ran out.
Nuris* KeepDrawn(DDMContext* ctx, Nuris* start, int32_t half, bool split, const VoidFill& f, int16_t level) {
  NurisPtr in(start);
  std::vector<NurisPtr> drawn(size_t(in->count));
  std::vector<char> failed(size_t(in->count), 0);
  ForEachRegion(in.get(), [&](size_t i) {
    drawn[i].reset(VoidDrawnRegion(ctx, (*in)[int32_t(i)], half, split, f, level));
    failed[i] = !drawn[i];
  });
  NurisPtr all(NurisAppend(nullptr, nullptr));
  for (size_t i = 0; all && i < drawn.size(); ++i) {
    if (failed[i]) return nullptr;
    all.reset(AppendTaken(all.release(), drawn[i].get()));
  }
  if (!all) return nullptr;
  VoidKeepApart(all.get(), VoidSameNetGap(ctx));
  return AppendTaken(NurisAppend(nullptr, nullptr), all.get());
}

}  // namespace

void VoidTurnRegular(DDMContext* ctx, DataPH* fill) {
  if (!fill) return;
  PZB_TurnRegular(fill);
  VoidFigureIndexRemeasure(ctx, fill->pageNo);
}

Nuris* VoidStartSet(DDMContext* ctx, DataPH* fill, const VoidWork* w) {
  VoidTurnRegular(ctx, fill);
  return ShrunkSet(ctx, PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(fill)), w);
}

Nuris* VoidStartSetOfCopy(DDMContext* ctx, const DataPH* fill, const VoidWork* w) {
  return ShrunkSet(ctx, PlanePageToNuriRegular(ctx, DAM_GetPageData(fill)), w);
}

bool VoidOffsetFlag(DDMContext* ctx) { return SYS_GetFigPlaneMethod_Offset(ctx) != 0; }

bool VoidGrowsBack() {
  char value[64] = {};
  uint32_t size = sizeof value;
  if (!GetMachineRegistry(value, &size, "After Offset")) return true;
  return !(value[0] == 'n' && value[1] == 'o');
}

int VoidFinish(plat::Hwnd owner, DDMContext* ctx, Nuris* start, const VoidFill& f, const VoidSettings* vs,
               VoidWork* w, bool offsetFlag, int16_t level, VoidOpeBack* ob) {
  NurisPtr s(start);
  if (!s) return kVoidCancelled;
  // A cut that failed left copper in the fill: the void is not made.
  if (w->failures > 0) return kVoidNotMade;
  // Grown back with round joins where a mitre would reach past the half
  // width: a mitred tip would come nearer the copper around than the cuts
  // allow.
  // The machine-wide value is read once per void (a read opens the
  // settings).
  const bool growsBack = VoidGrowsBack();
  if (offsetFlag && growsBack) {
    s.reset(NurisGrowRound(owner, ctx, s.release(), w->halfWidth));
    if (!s) return kVoidCancelled;
  }
  NurisMergeEdges(ctx, s.get());
  NurisShortEdgeRemove(owner, ctx, s.get(), w->lineWidth, ENV_GetLineLenMin(DDM_Open_EnvironTable(ctx)),
                       vs->minPerimeter);
  // An island touching itself along a line cannot be opened by the repair:
  // the region is left to the plane outline offset's proof below, not the
  // whole void failed.
  for (int32_t i = 0; i < s->count; ++i) NuriIslandTouchRepair(ctx, (*s)[i], w->lineWidth / 2, 0);
  // Without the grow back the pieces are kept as cut, but those the plane
  // line cannot draw are dropped all the same.
  if (offsetFlag) {
    s.reset(KeepDrawn(ctx, s.release(), w->halfWidth, growsBack, f, level));
    if (!s) return kVoidCancelled;
  }
  if (NurisMaxPointCount(s.get()) > vs->maxPoints) return kVoidTooManyPoints;
  // One page per region with contours, each taking an element number. The
  // numbers are taken before the database lock, the pages, their heads and
  // the status bits written in one lock section, the reports sent after it.
  int32_t regions = 0;
  for (int32_t i = 0; i < s->count; ++i) regions += (*s)[i] && (*s)[i]->count > 0 ? 1 : 0;
  int32_t firstNo = 0;
  // Without numbers from the member client the new fills would clash with
  // other members' elements: the void is not made.
  if (regions > 0 && TZMC_ReqElementNo(TZMC_GetClient(), &firstNo, regions) != 0) return kVoidNotMade;
  PlanePageList* made = nullptr;
  DataPH* fill = nullptr;
  {
    DDM_LockGuard lock;
    made = NurisToPlanePages(ctx, level, f.key3, f.lineNo, f.word24, s.get(), 1);
    // Regions that could not be written are not a void.
    if (regions > 0 && !made) return kVoidNotMade;
    for (int32_t i = 0; made && i < made->count; ++i) {
      DataPH* page = PageOf(ctx, made->Entries()[i].pageNo);
      if (!page || page->cnt < 1) continue;
      PzbHead& head = Records(page)[0].head;
      head.phNet = f.word28;
      head.elementNo = firstNo + i;
    }
    fill = PageOf(ctx, f.pageNo);
    if (fill) fill->status |= kPageStsDeleted;
    MarkPages(ctx, ob->absorbedFills, true);
  }
  ob->newFills = made;
  for (int32_t i = 0; made && i < made->count; ++i) {
    DataPH* page = PageOf(ctx, made->Entries()[i].pageNo);
    if (page && page->cnt >= 1) ReportRegister(page);
  }
  if (fill) ReportDelete(fill);
  ob->tag = kVoidDoneTag;
  return kVoidDone;
}

VoidOpeBack* VoidOpeBackNew(plat::Hwnd owner) {
  auto* ob = static_cast<VoidOpeBack*>(MemAlloc(owner, sizeof(VoidOpeBack), nullptr));
  if (ob) std::memset(ob, 0, sizeof *ob);
  return ob;
}

VoidOpeBack* VoidOpeBackRelease(plat::Hwnd owner, VoidOpeBack* ob) {
  if (!ob) return nullptr;
  if (ob->absorbedFills) MemFree(owner, ob->absorbedFills, nullptr);
  if (ob->newFills) MemFree(owner, ob->newFills, nullptr);
  MemFree(owner, ob, nullptr);
  return nullptr;
}

VoidOpeBack* VoidOpeBackUndo(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob) {
  if (!ob || ob->tag != kVoidDoneTag || !ctx) return nullptr;
  if (DataPH* fill = PageOf(ctx, ob->voidedFill)) {
    fill->status &= ~kPageStsDeleted;
    // The protocol has no undelete: the fill is registered again.
    ReportRegister(fill);
  }
  MarkPages(ctx, ob->absorbedFills, false);
  MarkPages(ctx, ob->newFills, true);
  for (int32_t i = 0; ob->newFills && i < ob->newFills->count; ++i)
    if (DataPH* page = PageOf(ctx, ob->newFills->Entries()[i].pageNo)) ReportDelete(page);
  return VoidOpeBackRelease(owner, ob);
}

VoidParentDisabled::VoidParentDisabled(plat::Hwnd owner) : parent_(plat::GetParent(owner)) {
  plat::EnableWindow(parent_, false);
}

VoidParentDisabled::~VoidParentDisabled() { plat::EnableWindow(parent_, true); }
