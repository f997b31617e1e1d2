#include "core/void/passes/manual_void.h"

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/pin_smd.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group_name.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/void/cleanup.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_pass_strings.h"
#include "core/void/passes/void_passes.h"
#include "core/void/passes/void_run.h"

namespace {

constexpr uint32_t kPartDeleted = 0x80000000u;
constexpr uint32_t kPartMarked = 0x2;
constexpr uint32_t kPlacementMirror = 0x1;
constexpr uint16_t kLevelHidden = 0x8000;
constexpr uint32_t kSmdPinBit = 0x4000;

// Record i of a page of 60-byte figure or pin records, or null.
const char* FigRecordAt(DDMContext* ctx, void* page, int32_t i) {
  return i >= 0 && i < VoidFigRecordCount(ctx, page) ? VoidFigRecord(page, i) : nullptr;
}

const SigVia* SigViaAt(void* page, int32_t i) { return static_cast<const SigVia*>(SigFixedSlot(page, kSigViaBytes, i)); }

struct ManualRun {
  DDMContext* ctx;
  const VoidSettings* vs;
  VoidWork* w;
  int16_t level;
  const NetGrpData* excluded;

  // A pass: skipped without a step when its clearance is negative, and
  // without a cut when the element's net is spared by the bits.
  template <typename Cut>
  Nuris* Pass(Nuris* s, double clearance, double factor, int32_t net, int32_t bits, Cut cut) {
    if (!s || clearance < 0) return s;
    VoidStep(w);
    if (bits && VoidSpared(w, net, bits)) return s;
    return VoidMerge(ctx, w, cut(s, VoidDistance(w, clearance, factor)));
  }

  Nuris* Item(Nuris* s, const ManualVoidItem& item);
  Nuris* SmdPins(Nuris* s, bool fills);
};

Nuris* ManualRun::Item(Nuris* s, const ManualVoidItem& item) {
  void* page = IsPagenoEmpty(item.pageNo) ? nullptr : DAM_GetPage(ctx->dam, item.pageNo);
  if (!page) return s;
  const DataPH* header = DAM_GetPageHeader(page);
  const MinMaxRect area = w->planeArea;
  switch (DAM_GetPageCode(page)) {
    case kPageCodeSymbol: {
      VoidText(w, kIdsVoidParts);
      SymPlace* part = DDM_GetSymSymPlace_groupQN(ctx, DAM_GetKey(ctx->dam, page, 4));
      if (!part) return s;
      VoidStep(w);
      return VoidPartElements(ctx, s, level, part, vs, w);
    }
    case kPageCodeFigVias: {
      const char* rec = FigRecordAt(ctx, page, item.recordIndex);
      if (!rec) return s;
      VoidText(w, kIdsVoidManualFigVia);
      s = Pass(s, vs->viaClearance, kVoidPadFactor, 0, 0,
               [&](Nuris* in, int32_t d) { return ManualVoidPad(ctx, in, d, area, level, rec, w); });
      return Pass(s, vs->holeClearance, kVoidPadFactor, 0, 0,
                  [&](Nuris* in, int32_t d) { return ManualVoidPadHole(ctx, in, d, area, level, header, rec, w); });
    }
    case kPageCodeFigLines: {
      const char* rec = FigRecordAt(ctx, page, item.recordIndex);
      if (!rec) return s;
      VoidText(w, kIdsVoidManualFigLine);
      return Pass(s, vs->lineClearance, kVoidLineFactor, RecGet<int32_t>(rec, kVoidRecNet), kVoidSpareLines,
                  [&](Nuris* in, int32_t d) { return ManualVoidFigLine(ctx, in, d, area, level, rec, w); });
    }
    case kPageCodePlanePage: {
      VoidText(w, kIdsVoidManualFill);
      return Pass(s, vs->fillClearance, kVoidLineFactor, 0, 0, [&](Nuris* in, int32_t d) {
        int absorbed = 0;
        return VoidFillPage(ctx, in, d, area, nullptr, page, false, w, &absorbed);
      });
    }
    case kPageCodePartPinPage: {
      const char* rec = FigRecordAt(ctx, page, item.recordIndex);
      if (!rec) return s;
      VoidText(w, kIdsVoidManualPin);
      int16_t padLevel = (RecGet<uint32_t>(rec, kPinRecStatus) & kVoidRecSwapped)
                             ? TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level)
                             : level;
      s = Pass(s, vs->pinClearance, kVoidPadFactor, item.net, kVoidSparePins,
               [&](Nuris* in, int32_t d) { return ManualVoidPad(ctx, in, d, area, padLevel, rec, w); });
      return Pass(s, vs->holeClearance, kVoidPadFactor, item.net, kVoidSpareHoles,
                  [&](Nuris* in, int32_t d) { return ManualVoidPadHole(ctx, in, d, area, level, header, rec, w); });
    }
    case kPageCodeSigVia: {
      const SigVia* via = SigViaAt(page, item.recordIndex);
      if (!via) return s;
      VoidText(w, kIdsVoidManualSigVia);
      s = Pass(s, vs->viaClearance, kVoidPadFactor, item.net, kVoidSpareVias,
               [&](Nuris* in, int32_t d) { return ManualVoidSigViaPad(ctx, in, d, area, level, via, w); });
      return Pass(s, vs->holeClearance, kVoidPadFactor, item.net, kVoidSpareHoles,
                  [&](Nuris* in, int32_t d) { return ManualVoidSigViaHole(ctx, in, d, area, level, via, w); });
    }
    case kPageCodeSigString: {
      const void* string = SigVarRecord(page, item.recordIndex);
      if (!string) return s;
      VoidText(w, kIdsVoidManualSigLine);
      return Pass(s, vs->lineClearance, kVoidLineFactor, item.net, kVoidSpareLines, [&](Nuris* in, int32_t d) {
        return ManualVoidSigSegment(ctx, in, d, area, level, excluded, page, string, item.pointIndex, w);
      });
    }
    default:
      return s;
  }
}

// The surface-mount pin lines (or fills) of every marked part on shown
// levels of the plane's layer.
Nuris* ManualRun::SmdPins(Nuris* s, bool fills) {
  int32_t d = VoidDistance(w, vs->pinClearance, kVoidLineFactor);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  int32_t parts = SymPartCount(ctx);
  for (int32_t i = 0; i < parts && s; ++i) {
    SymPlace* listed = SymPartAt(ctx, i);
    void* recPage = listed && !IsPagenoEmpty(listed->partRecordPage) ? DAM_GetPage(ctx->dam, listed->partRecordPage)
                                                                     : nullptr;
    if (!recPage || DAM_GetPageCode(recPage) != kPageCodeSymbol || DAM_GetCount(ctx->dam, recPage) < 1) continue;
    const auto* rec = static_cast<const SymbolRec*>(recPage);
    if ((rec->head & kPartDeleted) || !(rec->head & kPartMarked)) continue;
    bool mirrored = (rec->placement & kPlacementMirror) != 0;
    int32_t partKey = DAM_GetKey(ctx->dam, recPage, 4);
    const SymPlace* part = DDM_GetSymSymPlace_groupQN(ctx, partKey);
    if (!part) continue;
    int32_t room = SymListRoom(part);
    int32_t pages = part->count < room ? part->count : room;
    for (int32_t k = 0; k < pages && s; ++k) {
      DAMPageNo no = SymPageAt(part, k);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page || DAM_GetPageCode(page) != (fills ? kPageCodeShapePlanePage : kPageCodeShapeLine)) continue;
      auto pageLevel = int16_t(DAM_GetKey(ctx->dam, page, 1));
      if (mirrored) pageLevel = TLV_GetSwapLevel(levels, pageLevel);
      if ((TLV_Get_DispSts(levels, pageLevel) & kLevelHidden) || !VoidSameLayerLevel(ctx, pageLevel, level)) continue;
      if (fills) {
        if (DAM_GetPageHeader(page)->status & kPageStsDeleted) continue;
        if (DAM_GetCount(ctx->dam, page) < 1) continue;
        int16_t pinNo = static_cast<const PzbRec*>(page)[0].head.pinNo;
        if (!IsThisSMDPin(pinNo, kSmdPinBit, partKey)) continue;
        s = VoidMerge(ctx, w, ManualVoidSmdPinFill(ctx, part, s, w, page, d));
        continue;
      }
      for (int32_t r = 0; s; ++r) {
        const char* fig = FigRecordAt(ctx, page, r);
        if (!fig) break;
        if (RecGet<uint32_t>(fig, 0) & kPartDeleted) continue;
        if (!IsThisSMDPin(RecGet<int16_t>(fig, kPinRecPinNo), kSmdPinBit, partKey)) continue;
        s = VoidMerge(ctx, w, ManualVoidSmdPinLine(ctx, part, s, w, fig, d));
      }
    }
  }
  return s;
}

}  // namespace

VoidOpeBack* DDM_ManualVoid(plat::Hwnd owner, DDMContext* ctx, const ManualVoidItems* items, const VoidSettings* vs,
                            ProgressPort* progress, int32_t smdLineCount, int32_t smdFillCount, int* code) {
  void* planeData = ctx && items && !IsPagenoEmpty(items->planePageNo) ? DAM_GetPage(ctx->dam, items->planePageNo)
                                                                       : nullptr;
  DataPH* plane = planeData ? DAM_GetPageHeader(planeData) : nullptr;
  return VoidRun(owner, ctx, plane, vs, progress, code, [&] { return items->count; },
                 [&](Nuris* s, VoidWork& w, const VoidFill& f, VoidOpeBack*) {
                   ManualRun run{ctx, vs, &w, f.level, DDM_GetNetGrpData_Name(ctx, vs->excludedNet)};
                   for (int32_t i = 0; i < items->count && s; ++i) {
                     s = run.Item(s, items->items[i]);
                     if (s) s = VoidCancelCheck(&w, s);
                   }
                   if (s && smdLineCount != 0 && vs->pinClearance >= 0) s = run.SmdPins(s, false);
                   if (s && smdFillCount != 0 && vs->pinClearance >= 0) s = run.SmdPins(s, true);
                   return s;
                 });
}

VoidOpeBack* DDM_ManualVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob) {
  return VoidOpeBackUndo(owner, ctx, ob);
}

VoidOpeBack* DDM_ManualVoidOpeBackFlush(plat::Hwnd owner, DDMContext*, VoidOpeBack* ob) {
  return VoidOpeBackRelease(owner, ob);
}
