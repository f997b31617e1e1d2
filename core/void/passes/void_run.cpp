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
#include "core/void/passes/void_figure_index.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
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
  w.lineWidth = offsetFlag ? TPL_GetLineWidth(planeLines, f.lineNo) : kNoOffsetWidth;
  w.halfWidth = w.lineWidth / 2;
  w.endShape = TPL_GetTantenKeijyou(planeLines, f.lineNo);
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

// The drawn pieces of every region of the set (PlaneDrawnPieces), in the
// set's order; an entry is null where memory ran out or the set operations
// gave up. The regions share no contour, so off the plain path they are
// worked out on worker threads, each region by one worker: a region the
// corner passes cannot shrink cleanly takes the slow offset by bands, and
// one such region used to hold up the rest.
std::vector<NurisPtr> DrawnPiecesOfEach(DDMContext* ctx, const Nuris* s, int32_t half) {
  std::vector<NurisPtr> drawn(size_t(s->count));
  const auto one = [&](size_t i) {
    const Nuri* r = (*s)[int32_t(i)];
    if (r && r->count > 0) drawn[i].reset(PlaneDrawnPieces(ctx, r, half));
  };
  // A set of a few vertices is worked out here: starting and joining
  // workers for each small void costs more than it saves on a busy machine.
  int64_t vertices = 0;
  for (int32_t i = 0; i < s->count; ++i)
    for (int32_t k = 0; (*s)[i] && k < (*s)[i]->count; ++k) vertices += (*(*s)[i])[k]->count;
  const bool plain = VoidBoolPlain();
  const size_t threads = plain || vertices < kDrawnWorkersFrom
                             ? 1
                             : std::min<size_t>(size_t(s->count), std::max(1u, std::thread::hardware_concurrency()));
  if (threads <= 1) {
    for (size_t i = 0; i < drawn.size(); ++i) one(i);
    return drawn;
  }
  std::atomic<size_t> next{0};
  const auto work = [&] {
    VoidBoolSetPlain(plain);
    for (size_t i; (i = next.fetch_add(1)) < drawn.size();) one(i);
  };
  std::vector<std::thread> workers;
  try {
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer workers than asked: this thread and those started share the set.
  }
  work();
  for (std::thread& t : workers) t.join();
  return drawn;
}

// The set as the plane line draws it: a region whose drawn outline is one
// piece stays as it is; one narrower than the line everywhere is dropped
// (every consumer would find nothing to draw and stop); one that falls apart
// into several drawn pieces becomes those pieces grown back by the half
// width, each drawn whole, or, when 'split' is off (the pieces kept as
// cut), stays as it is. Null when memory ran out or a growth failed.
Nuris* KeepDrawn(plat::Hwnd owner, DDMContext* ctx, Nuris* start, int32_t half, bool split) {
  NurisPtr in(start);
  NurisPtr out(NurisAppend(nullptr, nullptr));
  if (!out) return nullptr;
  const auto take = [&](Nuris* from, int32_t i) {
    Nuris* grown = NurisAppend(out.release(), (*from)[i]);
    if (!grown) return false;
    out.reset(grown);
    (*from)[i] = nullptr;
    return true;
  };
  std::vector<NurisPtr> drawn = DrawnPiecesOfEach(ctx, in.get(), half);
  for (int32_t i = 0; i < in->count; ++i) {
    const Nuri* r = (*in)[i];
    if (!r || r->count == 0) continue;
    NurisPtr& pieces = drawn[size_t(i)];
    if (!pieces) return nullptr;
    if (pieces->count == 0) continue;
    if (pieces->count == 1 || !split) {
      if (!take(in.get(), i)) return nullptr;
      continue;
    }
    NurisPtr grown(NurisGrowRound(owner, ctx, pieces.release(), half));
    if (!grown) return nullptr;
    for (int32_t k = 0; k < grown->count; ++k)
      if (!take(grown.get(), k)) return nullptr;
  }
  return out.release();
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
  if (!NurisIslandTouchRepair(owner, ctx, s.get(), w->lineWidth, 0)) return kVoidNotMade;
  // Without the grow back the pieces are kept as cut, but those narrower
  // than the plane line are dropped all the same.
  if (offsetFlag) {
    s.reset(KeepDrawn(owner, ctx, s.release(), w->halfWidth, growsBack));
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
