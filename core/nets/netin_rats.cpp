// Rats of a net input (see netin_rats.h).
//
// Pin references are kept as {page number, slot} across the registrations:
// storing a rats may grow the net's rats page or its net group, never a
// pin-reference page, but nothing here relies on that.
#include "core/nets/netin_rats.h"

#include <cstdio>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/netin_file_idx.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_flash_internal.h"
#include "core/nets/rats_pin_points.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sel_data_fields.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lin_nets.h"
#include "core/select/select_obj.h"
#include "core/tables/system_table.h"
#include "platform/sjis.h"

namespace {

// What every rats of one net input operation shares.
struct NetinRun {
  plat::Hwnd owner;
  DDMContext* ctx;
  int logFd;
  NetInParam* param;
  int32_t netNo;
  int16_t level;
  int32_t lineNo;
  int32_t minLength;
  FmtXY origin;
  RatsPinPoints* points;  // the run's pin points, or null: each looked up anew
};

// Reads the grid origin and the minimum line length once, so that all rats of the run are measured
// and logged against the same values. Without a grid block the origin stays 0,0 and logged points
// are absolute.
NetinRun MakeRun(plat::Hwnd owner, DDMContext* ctx, int logFd, NetInParam* param, int32_t netNo, int16_t level,
                 int32_t lineNo, RatsPinPoints* points = nullptr) {
  FmtXY origin{0, 0};
  if (const GrdObject* grid = SYS_GetGridBlock(ctx)) origin = GRD_GetGenten(grid, 0);
  return {owner, ctx, logFd, param, netNo, level, lineNo, ENV_GetLineLenMin(ENV_Of(ctx)), origin, points};
}

FmtXY PinPoint(const NetinRun& run, const PinRef& ref) {
  return run.points ? run.points->At(ref) : DDM_GetSymPinPoint(run.ctx, ref);
}

// Resolves {page, slot} anew on each call, and gives null when the page is gone or is no longer a
// pin-reference page.
PinRef* RefAt(DDMContext* ctx, DAMPageNo page, int32_t index) {
  void* data = DAM_GetPage(ctx->dam, page);
  return data && DAM_GetPageCode(data) == kPageCodePinRef ? static_cast<PinRef*>(SigFixedSlot(data, kPinRefBytes, index))
                                                           : nullptr;
}

// One end's log line: the pin's assigned name and the point in millimetres
// from the grid origin.
bool LogEnd(const NetinRun& run, int textId, const PinRef& ref, int32_t x, int32_t y) {
  char name[kAssPinNameBytes] = {};
  dDM_GetAssPinName(run.ctx, ref, name);
  char line[256];
  // The template from the string table is converted to SJIS first, because the log takes bytes in
  // that encoding. It has to consume one string and two doubles in this order; a result longer
  // than 255 bytes is cut.
  std::snprintf(line, sizeof line, plat::ToSjis(QNT_LoadString(textId)).c_str(), name,
                double(x - run.origin.x) / kUnitsPerMm, double(y - run.origin.y) / kUnitsPerMm);
  return PDS_Netin_WriteLogData(run.owner, run.logFd, line) != 0;
}

void SetResult(const NetinRun& run, int32_t code) {
  if (run.param) run.param->resultCode = code;
}

// The rats from pin a to pin b (pin indices ia, ib): logged when too short,
// else stored, reported, painted and flashed on the pins' vias. False when
// the log could not be written.
bool MakeRats(const NetinRun& run, DAMPageNo pageA, int32_t ia, DAMPageNo pageB, int32_t ib) {
  PinRef* a = RefAt(run.ctx, pageA, ia);
  PinRef* b = RefAt(run.ctx, pageB, ib);
  if (!a || !b) return true;
  // Both marks go before any length test, so a pin counts as handled even when its rats turns out
  // too short or is not stored.
  a->status &= ~kPinRefNetinRead;
  b->status &= ~kPinRefNetinRead;
  // Copied by value, so the via lookups after the store do not read through a and b, whose pages
  // may have moved by then.
  const PinRef refA = *a, refB = *b;
  const FmtXY pa = PinPoint(run, refA), pb = PinPoint(run, refB);
  Rats r{};
  DDM_MakeFmtRats(run.ctx, run.level, run.lineNo, pa.x, pa.y, pb.x, pb.y, ia, ib, &r);
  if (r.len < run.minLength) {
    // The three lines are written in order and the first failed write skips the rest. A failure
    // ends the run through the false return, whereas a rats that was merely too short lets the run
    // go on with the next pair.
    if (!PDS_Netin_WriteLogData(run.owner, run.logFd, plat::ToSjis(QNT_LoadString(kStrNetinRatsTooShort)).c_str()) ||
        !LogEnd(run, kStrNetinRatsStart, refA, r.x1, r.y1) || !LogEnd(run, kStrNetinRatsEnd, refB, r.x2, r.y2)) {
      SetResult(run, kNetinResultLogFailed);
      return false;
    }
    SetResult(run, kNetinResultTooShort);
    return true;
  }
  // A negative index means that nothing was stored, so the vias get no flash; the run still
  // continues.
  if (RatsStoreNew(run.ctx, run.owner, run.netNo, r, false, RatsPaint::kRecord).index < 0) return true;
  const int32_t aperture = run.param ? run.param->flashAperture : 0;
  const int32_t vs = DDM_GetSymPinViaNo(run.ctx, refA), ve = DDM_GetSymPinViaNo(run.ctx, refB);
  if (vs > 0) SetRowAperture(run.ctx, vs, run.level, aperture);
  // When both pins share one via row, the row is set once.
  if (ve > 0 && ve != vs) SetRowAperture(run.ctx, ve, run.level, aperture);
  return true;
}

}  // namespace

int pDS_Netin_Rats_Add_Opti(plat::Hwnd owner, DDMContext* ctx, int logFd, NetInParam* param, int32_t netNo,
                            int16_t level, int32_t lineNo, NetinOptiPinObj* obj, RatsPinPoints* points) {
  if (!ctx || !obj || obj->count < 2 || !DDM_GetNetGrpData(ctx, netNo)) return 1;
  const NetinRun run = MakeRun(owner, ctx, logFd, param, netNo, level, lineNo, points);
  // Entry k holds edge k, and a tree over n pins has n - 1 edges: with count 4 the entries 0, 1
  // and 2 are used and the last one carries no edge to store.
  for (int32_t k = 0; k + 1 < obj->count; ++k) {
    const NetinOptiPinEntry& e = NetinOptiEntries(obj)[k];
    if (!MakeRats(run, e.edgeStart.refPage, e.edgeStart.refIndex, e.edgeEnd.refPage, e.edgeEnd.refIndex)) return 0;
  }
  return 1;
}

// Links each marked pin of a page to the next marked one. With five slots and marks on 1, 3 and 4,
// the rats made are 1-3 and 3-4. Chains do not cross from one page to the next.
int pDS_Netin_Rats_Add_Sequence(plat::Hwnd owner, DDMContext* ctx, int logFd, NetInParam* param, int32_t netNo,
                                int16_t level, int32_t lineNo, int32_t count) {
  if (!ctx || count < 2) return 1;
  const DAMPageNo grpNo = DDM_GetNetGrpPageNo(ctx, netNo);
  if (IsPagenoEmpty(grpNo)) return 1;
  const NetinRun run = MakeRun(owner, ctx, logFd, param, netNo, level, lineNo);
  // Looks the record up again at each test, since a rats stored in between may have moved pages.
  auto live = [&](DAMPageNo page, int32_t r) {
    const PinRef* ref = RefAt(ctx, page, r);
    return ref && !(ref->status & kSigStsDeleted) && (ref->status & kPinRefNetinRead);
  };
  for (int32_t p = 0;; ++p) {
    // The group is looked up again by page: storing a rats may re-size it.
    const auto* grp = static_cast<const NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
    if (!grp || p >= grp->count || p >= NetGrpListRoom(grp)) return 1;
    void* refs = NetGrpDataPage(ctx, grp, p, kPageCodePinRef);
    if (!refs) continue;
    const DAMPageNo page = DAM_GetPageNo(ctx->dam, refs);
    const int32_t n = SigPageCount(ctx, refs);
    // The search stops before the last slot, because a chain needs at least one further pin after
    // its start.
    int32_t i = 0;
    while (i < n - 1 && !live(page, i)) ++i;
    if (i >= n - 1) return 1;
    RefAt(ctx, page, i)->status &= ~kPinRefNetinRead;
    for (int32_t j = i + 1; j < n; ++j) {
      if (!live(page, j)) continue;
      RefAt(ctx, page, j)->status &= ~kPinRefNetinRead;
      if (!MakeRats(run, page, i, page, j)) return 0;
      // The end of this rats becomes the start of the next one.
      i = j;
    }
  }
}

// Advances the condition until a net with marked pins turns up. The file indices are reset while
// they are counted, but the marks stay, because the sequence chaining finds its pins by them. Each
// selection is freed before the next is fetched.
int32_t pDS_Netin_GetRatsCreateNetno(DDMContext* ctx, plat::Hwnd, int, NetInParam* param, SelCondition* cond,
                                     int32_t* netNo, int16_t* level, int32_t* lineNo) {
  if (level) *level = 0;
  if (lineNo) *lineNo = 0;
  if (!ctx || !cond) return 0;
  while (true) {
    SelectObj* sel = DDM_GetNextNetGrpData(ctx, cond);
    if (!sel || DDM_GetSelectGrpNum(ctx, sel) < 1 || DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) {
      DDM_SelectObjFree(ctx, sel);
      return 0;
    }
    const int32_t net = DDM_GetSelectObjLGNetno(ctx, sel);
    // Set before the mark test, so after a return of 0 it may hold the number of a net that was
    // passed over.
    if (netNo) *netNo = net;
    int32_t fileIdx = 0;
    const int32_t marked = DDM_Netin_GetFileIdx(ctx, sel, 1, &fileIdx);
    DDM_SelectObjFree(ctx, sel);
    if (marked < 1) continue;
    if (net < 1) return -1;
    int16_t l = NetinFileRatsLevel(param, fileIdx);
    // A positive level stored on the net wins over the level of its netlist file: file level 2
    // with net level 3 gives 3, with net level 0 it gives 2.
    if (const int16_t own = SigLin_GetRatsLevelFromNetNo(ctx, net); own > 0) l = own;
    const int32_t line = SigLin_GetRatsLineNoFromNetNo(ctx, net);
    if (level) *level = l;
    if (lineNo) *lineNo = line >= 0 ? line : 0;
    return marked;
  }
}

// Runs the optimiser and the store with log descriptor -1, so too-short rats are left out without
// a log line. The local parameters carry the aperture in; the result code written to them is
// dropped.
int DDM_SigDelete_RatsAppend_Lgnet(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int16_t level, int32_t lineNo,
                                   int32_t flashAperture) {
  NetInParam param{};
  param.flashAperture = flashAperture;
  NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(owner, ctx, 1);
  if (!obj) return 0;
  // Starts as nonzero, so no rats are stored unless the optimiser reports success by setting it to
  // 0.
  int status = 1;
  RatsPinPoints points(ctx);
  obj = pDS_Netin_RatsOptimaize(owner, ctx, -1, &param, netNo, level, lineNo, 0, obj, 0, &status, &points);
  if (obj && status == 0) pDS_Netin_Rats_Add_Opti(owner, ctx, -1, &param, netNo, level, lineNo, obj, &points);
  DDM_NetinOptiPinObjDelete(owner, ctx, obj);
  return 1;
}
