/*
 * Cuts one plane around a list of picked items and, on request, around the surface-mount pins of
 * marked parts, inside the same VoidRun frame as the automatic void. Each item is sorted by the
 * code of its page: most kinds only add shapes to a shared batch, while parts and fills change the
 * working set at once. The set is handed from step to step, and a null one ends the run. Shapes
 * still in the batch at the end are taken out by a last Cut, without which they would leave no
 * mark on the plane.
 */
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

// Tested in the head of a part's symbol record and also in the first word of each pin line record.
constexpr uint32_t kPartDeleted = 0x80000000u;
constexpr uint32_t kPartMarked = 0x2;
constexpr uint32_t kPlacementMirror = 0x1;
constexpr uint16_t kLevelHidden = 0x8000;
constexpr uint32_t kSmdPinBit = 0x4000;

// Record i of a page of 60-byte figure or pin records, or null.
const char* FigRecordAt(DDMContext* ctx, void* page, int32_t i) {
  // The index comes from the item list as it is, so both ends are checked. SmdPins also counts on
  // the null past the last record to end its loop.
  return i >= 0 && i < VoidFigRecordCount(ctx, page) ? VoidFigRecord(page, i) : nullptr;
}

const SigVia* SigViaAt(void* page, int32_t i) { return static_cast<const SigVia*>(SigFixedSlot(page, kSigViaBytes, i)); }

// The items' shapes are gathered into one batch and cut out of the working
// set in one go: one cut per item made the set's growing outline (vias in
// a field join up into a mesh) take part in every later cut. The batch is
// united by place, not in the items' order (a box gathers by net, which
// scatters neighbours over the batch). The steps, texts and cancel checks
// still come item by item. An item that works on the set itself (a part, a
// fill) has the batch cut first.
struct ManualRun {
  DDMContext* ctx;
  const VoidSettings* vs;
  VoidWork* w;
  int16_t level;
  const NetGrpData* excluded;
  // The default initializer reads w, so this member must stay declared after it. The braces in
  // DDM_ManualVoid stop at 'excluded' and leave the batch to this line.
  VoidAccumulator batch{w, VoidAccumulator::Order::kByPlace};

  // A class of an element: skipped without a step when its clearance is
  // negative, and without shapes when the element's net is spared by the
  // bits; else shapes(distance) gives them to the batch.
  template <typename Shapes>
  void Pass(double clearance, double factor, int32_t net, int32_t bits, Shapes shapes) {
    // A clearance of 0 still cuts; only a negative one turns the class off.
    if (clearance < 0) return;
    // The step comes before the net test, so a spared element still moves the progress on.
    VoidStep(w);
    if (bits && VoidSpared(w, net, bits)) return;
    shapes(VoidDistance(w, clearance, factor));
  }
  // Cuts the batch out of the set, then the edge merge.
  Nuris* Cut(Nuris* s) { return s && !batch.Empty() ? VoidMerge(ctx, w, batch.SubtractFrom(ctx, s)) : s; }

  Nuris* Item(Nuris* s, const ManualVoidItem& item);
  void SmdPins(bool fills);
};

// An item whose page or record can't be found, or whose page code is not handled, returns the set
// as it came, so the run goes on with the next item. Null can come only from Cut, VoidPartElements
// or the merge after a fill, and the caller's loop stops on it.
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
      s = Cut(s);
      return s ? VoidPartElements(ctx, s, level, part, vs, w) : s;
    }
    case kPageCodeFigVias: {
      const char* rec = FigRecordAt(ctx, page, item.recordIndex);
      if (!rec) return s;
      VoidText(w, kIdsVoidManualFigVia);
      // Bits of 0 skip the net test, so a figure via is cut around whatever its net. Pad and hole
      // are separate classes: with a via clearance of -1 and a hole clearance of 0, only the hole
      // is cut and one step is made, not two.
      Pass(vs->viaClearance, kVoidPadFactor, 0, 0,
           [&](int32_t d) { ManualVoidPad(ctx, batch, d, area, level, rec); });
      Pass(vs->holeClearance, kVoidPadFactor, 0, 0,
           [&](int32_t d) { ManualVoidPadHole(ctx, batch, d, area, level, header, rec); });
      return s;
    }
    case kPageCodeFigLines: {
      const char* rec = FigRecordAt(ctx, page, item.recordIndex);
      if (!rec) return s;
      VoidText(w, kIdsVoidManualFigLine);
      // The net is read from the figure record here; pins, signal vias and segments bring theirs
      // in the item.
      Pass(vs->lineClearance, kVoidLineFactor, RecGet<int32_t>(rec, kVoidRecNet), kVoidSpareLines,
           [&](int32_t d) { ManualVoidFigLine(ctx, batch, d, area, level, rec); });
      return s;
    }
    case kPageCodePlanePage: {
      VoidText(w, kIdsVoidManualFill);
      // The same test and step as in Pass, written out because a fill is cut from the set itself
      // and not through the batch.
      if (vs->fillClearance < 0) return s;
      VoidStep(w);
      s = Cut(s);
      if (!s) return s;
      int absorbed = 0;
      return VoidMerge(ctx, w,
                       VoidFillPage(ctx, s, VoidDistance(w, vs->fillClearance, kVoidLineFactor), area, nullptr, page,
                                    false, w, &absorbed));
    }
    case kPageCodePartPinPage: {
      const char* rec = FigRecordAt(ctx, page, item.recordIndex);
      if (!rec) return s;
      VoidText(w, kIdsVoidManualPin);
      // The pad of a swapped pin is looked up on the swap level of the plane's level. The hole
      // below keeps the plane's own level.
      int16_t padLevel = (RecGet<uint32_t>(rec, kPinRecStatus) & kVoidRecSwapped)
                             ? TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level)
                             : level;
      Pass(vs->pinClearance, kVoidPadFactor, item.net, kVoidSparePins,
           [&](int32_t d) { ManualVoidPad(ctx, batch, d, area, padLevel, rec); });
      Pass(vs->holeClearance, kVoidPadFactor, item.net, kVoidSpareHoles,
           [&](int32_t d) { ManualVoidPadHole(ctx, batch, d, area, level, header, rec); });
      return s;
    }
    case kPageCodeSigVia: {
      const SigVia* via = SigViaAt(page, item.recordIndex);
      if (!via) return s;
      VoidText(w, kIdsVoidManualSigVia);
      // Pad and hole are spared by different bits, so a net spared for its vias alone still has
      // their holes cut around.
      Pass(vs->viaClearance, kVoidPadFactor, item.net, kVoidSpareVias,
           [&](int32_t d) { ManualVoidSigViaPad(ctx, batch, d, area, level, via); });
      Pass(vs->holeClearance, kVoidPadFactor, item.net, kVoidSpareHoles,
           [&](int32_t d) { ManualVoidSigViaHole(ctx, batch, d, area, level, via); });
      return s;
    }
    case kPageCodeSigString: {
      const void* string = SigVarRecord(page, item.recordIndex);
      if (!string) return s;
      VoidText(w, kIdsVoidManualSigLine);
      Pass(vs->lineClearance, kVoidLineFactor, item.net, kVoidSpareLines, [&](int32_t d) {
        ManualVoidSigSegment(ctx, batch, d, area, level, excluded, page, string, item.pointIndex);
      });
      return s;
    }
    default:
      return s;
  }
}

// The surface-mount pin lines (or fills) of every marked part on shown
// levels of the plane's layer, into the batch.
void ManualRun::SmdPins(bool fills) {
  // The caller has already ruled out a negative pin clearance. The line factor applies here, where
  // a pin picked as an item gets the pad factor, and no progress step is made.
  int32_t d = VoidDistance(w, vs->pinClearance, kVoidLineFactor);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  int32_t parts = SymPartCount(ctx);
  for (int32_t i = 0; i < parts; ++i) {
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
    // The part's count is held to the room of its page list, so that SymPageAt is not asked beyond
    // it: a count of 5 with room for 3 gives 3 pages.
    int32_t pages = part->count < room ? part->count : room;
    for (int32_t k = 0; k < pages; ++k) {
      DAMPageNo no = SymPageAt(part, k);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page || DAM_GetPageCode(page) != (fills ? kPageCodeShapePlanePage : kPageCodeShapeLine)) continue;
      auto pageLevel = int16_t(DAM_GetKey(ctx->dam, page, 1));
      // Must come before the next test: the hidden state and the layer are judged on the level a
      // mirrored part's page ends up on, not on the one it is stored under.
      if (mirrored) pageLevel = TLV_GetSwapLevel(levels, pageLevel);
      if ((TLV_Get_DispSts(levels, pageLevel) & kLevelHidden) || !VoidSameLayerLevel(ctx, pageLevel, level)) continue;
      if (fills) {
        if (DAM_GetPageHeader(page)->status & kPageStsDeleted) continue;
        if (DAM_GetCount(ctx->dam, page) < 1) continue;
        // The first record speaks for the whole page: its head names the pin. The count test above
        // makes sure there is a record to read.
        int16_t pinNo = static_cast<const PzbRec*>(page)[0].head.pinNo;
        if (!IsThisSMDPin(pinNo, kSmdPinBit, partKey)) continue;
        ManualVoidSmdPinFill(ctx, part, batch, w, page, d);
        continue;
      }
      // Ends at the null FigRecordAt gives past the last record; deleted records and those of
      // other pins are only stepped over.
      for (int32_t r = 0;; ++r) {
        const char* fig = FigRecordAt(ctx, page, r);
        if (!fig) break;
        if (RecGet<uint32_t>(fig, 0) & kPartDeleted) continue;
        if (!IsThisSMDPin(RecGet<int16_t>(fig, kPinRecPinNo), kSmdPinBit, partKey)) continue;
        ManualVoidSmdPinLine(ctx, part, batch, w, fig, d);
      }
    }
  }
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
                   // The counts serve only as switches: 1 and 50 do the same, since SmdPins walks
                   // all the listed parts itself. Lines and fills lie on different page codes,
                   // hence the two walks.
                   if (s && smdLineCount != 0 && vs->pinClearance >= 0) run.SmdPins(false);
                   if (s && smdFillCount != 0 && vs->pinClearance >= 0) run.SmdPins(true);
                   // Takes out what was gathered since the last part or fill item, pins included.
                   // After a failure or a cancel the set is null and stays so.
                   return run.Cut(s);
                 });
}

VoidOpeBack* DDM_ManualVoidOpeBack(plat::Hwnd owner, DDMContext* ctx, VoidOpeBack* ob) {
  return VoidOpeBackUndo(owner, ctx, ob);
}

VoidOpeBack* DDM_ManualVoidOpeBackFlush(plat::Hwnd owner, DDMContext*, VoidOpeBack* ob) {
  return VoidOpeBackRelease(owner, ob);
}
