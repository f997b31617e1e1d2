// The part pass of the multi-part move's check: the pins of the caught parts
// at their new places against the unmoved pins, vias and line ends there.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_catch_internal.h"
#include "core/editops/move_multi_check_internal.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"

namespace {

constexpr int32_t kPinNearSpan = 100000;  // pins further apart in x or y are not compared
// Must not exceed kPinNearSpan: a pin dropped for being over 100000 away in x or y could not have
// been within reach anyway, so the quick test loses no hit.
constexpr int32_t kPinReachMax = 100000;
// A part head or a figure status with this bit is kept out of the obstacles.
constexpr uint32_t kHeldHead = 0x20000000;
constexpr uint32_t kSignalGone = kSigStsDeleted | kMoveSigHeld;
constexpr int16_t kLevelTypeNoPads = 14;

// Holds a copy of the record, so the later comparison does not go back to the pages and lists it
// was gathered from.
struct Obstacle {
  QNFigRec rec;
  int16_t level;
};

// A heap array of obstacles that doubles when full.
class Obstacles {
 public:
  // The array belongs to this object alone, so pass an Obstacles by reference; a copy would free
  // the same block again.
  ~Obstacles() { MemFree(nullptr, items_, nullptr); }
  bool Push(const QNFigRec& rec, int16_t level) {
    if (count_ == capacity_) {
      // Room grows 64, 128, 256 and so on. items_ and capacity_ are replaced only once the new
      // block is there, so a failed growth leaves both as they were and Push reports false.
      const int32_t grown = capacity_ ? 2 * capacity_ : 64;
      void* block = MemReAlloc(nullptr, items_, size_t(grown) * sizeof(Obstacle), nullptr);
      if (!block) return false;
      items_ = static_cast<Obstacle*>(block);
      capacity_ = grown;
    }
    items_[count_++] = {rec, level};
    return true;
  }
  const Obstacle* begin() const { return items_; }
  const Obstacle* end() const { return items_ + count_; }

 private:
  Obstacle* items_ = nullptr;
  int32_t count_ = 0, capacity_ = 0;
};

// The five kinds are kept apart because PinAgainst tests each with its own rule and result code,
// and signal vias and lines carry nets to compare while figure ones are not compared by net.
struct Gathered {
  Obstacles pins, figVias, figLines, sigVias, sigLines;
};

// Compares the box around the line's two ends with r; y grows upward, so top is the larger value,
// and touching edges count as meeting. A slanted line may pass without crossing r, which only
// costs a later, finer test.
bool EndsMeet(const LtrbRect& r, const QNFigRec& f) {
  const LtrbRect box{std::min(f.u.ends.x1, f.u.ends.x2), std::max(f.u.ends.y1, f.u.ends.y2),
                     std::max(f.u.ends.x1, f.u.ends.x2), std::min(f.u.ends.y1, f.u.ends.y2)};
  return !(box.right < r.left || box.left > r.right || box.top < r.bottom || box.bottom > r.top);
}

// Collects copies of the live pins inside dest. A failed Push clears ok, which ends both the pin
// walk and the part loop.
bool GatherPins(DDMContext* ctx, const LtrbRect& dest, Obstacles& out) {
  bool ok = true;
  for (int32_t i = 0, n = SymPartCount(ctx); ok && i < n; ++i) {
    const SymbolRec* part = MovePartRecord(ctx, SymPartAt(ctx, i));
    if (!part || (part->head & (kPdpDeleted | kHeldHead))) continue;
    AllPartPins(part, [&](void*, int32_t, const QNFigRec& r) {
      // Pins get level 0 because PinAgainst compares them on every level in use and never reads
      // this field.
      if (!(r.status & (kFigDeleted | kHeldHead)) && MoveInBox(dest, r.p.pos.x, r.p.pos.y)) ok = out.Push(r, 0);
      return ok;
    });
  }
  return ok;
}

bool GatherFigures(DDMContext* ctx, const LtrbRect& dest, Gathered& g) {
  bool ok = true;
  ForEachMoveLevelPage(ctx, kPageCodeFigViaPage, [&](DAMPageNo, int16_t level, DataPH* h) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); ok && i < n; ++i)
      if (!(recs[i].status & (kFigDeleted | kHeldHead)) && MoveInBox(dest, recs[i].p.pos.x, recs[i].p.pos.y))
        ok = g.figVias.Push(recs[i], level);
  });
  DataPH* levels = TLV_Of(ctx);
  ForEachMoveLevelPage(ctx, kPageCodeFigLinePage, [&](DAMPageNo, int16_t level, DataPH* h) {
    // Without a level table the type stays 0, so no figure line is gathered at all, while the
    // figure vias above still are.
    const uint32_t type = levels ? TLV_GetLevCode_DatType(levels, level) : 0;
    if (type != 2 && type != 15) return;
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); ok && i < n; ++i)
      if (!(recs[i].status & (kFigDeleted | kHeldHead)) && EndsMeet(dest, recs[i]))
        ok = g.figLines.Push(recs[i], level);
  });
  return ok;
}

bool GatherSignals(DDMContext* ctx, const LtrbRect& dest, Gathered& g) {
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  DDM_DelSelCondition(ctx, any);
  // No net groups counts as nothing to collide with, not as a failure.
  if (!nets) return true;
  DDMLHead* vias = DDM_SigToDDMV2(ctx, nets);
  DDMLHead* lines = DDM_SigToDDML(ctx, nets, 0, 0);
  bool ok = true;
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(vias); ok && i < n; ++i) {
    const DDMLRec& v = DDML_Records(vias)[i];
    if (!(v.fig.status & kSignalGone) && MoveInBox(dest, v.fig.p.pos.x, v.fig.p.pos.y))
      ok = g.sigVias.Push(v.fig, v.level);
  }
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(lines); ok && i < n; ++i) {
    const DDMLRec& l = DDML_Records(lines)[i];
    if (!(l.fig.status & kSignalGone) && EndsMeet(dest, l.fig)) ok = g.sigLines.Push(l.fig, l.level);
  }
  // The loops above stop through ok instead of returning, so both lists and the net groups are
  // released here after a failed Push as well.
  MemFree(nullptr, vias, nullptr);
  MemFree(nullptr, lines, nullptr);
  DDM_SelectObjFree(ctx, nets);
  return ok;
}

// The reach of a pad: half its width, or half its height when that is
// smaller and positive; at most 1 mm.
int32_t PadReach(DataPH* sizes, int32_t apt) {
  // A pad of 60000 by 40000 gives min(30000, 20000) = 20000; one of 300000 by 0 ignores the height
  // and is cut from 150000 to 100000.
  const FmtXY out = TSZ_Get_OutWidthXY(TSZ_Get_TszTblRec(sizes, apt));
  int32_t r = out.x / 2;
  if (out.y > 0) r = std::min(r, out.y / 2);
  return std::min(r, kPinReachMax);
}

// A net of -1 counts as none, so a pair with such a side can warn but never refuse.
bool BothNets(int32_t a, int32_t b) { return a != -1 && b != -1; }
// The latest warning replaces an earlier one, so the order of the tests decides which code is
// returned; a negative result is kept.
void Warn(int& result, int code) {
  if (result >= 0) result = code;
}

// One moved pin against the gathered obstacles: result updated; true when a
// refusal ends the check.
bool PinAgainst(DDMContext* ctx, const QNFigRec& pin, FmtXY at, const Gathered& g, FmtXY half, int& result) {
  const bool swap = (pin.status & kPinRecSwapped) != 0;
  static thread_local int32_t table[kAptNoTblEntries], other[kAptNoTblEntries];
  // The tables are static per thread and still hold the previous pin's entries, so they are
  // cleared before each fill.
  std::fill(std::begin(table), std::end(table), 0);
  DDM_Get_AptNoTbl(ctx, swap, pin.tableNo, table);
  DataPH* sizes = TSZ_Of(ctx);
  DataPH* levels = TLV_Of(ctx);
  // The level loop includes its upper bound, so the count is cut to the last index of the tables.
  // Without a level table it is 0 and no pin pair is compared.
  const int32_t used = levels ? std::min(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1) : 0;
  for (const Obstacle& o : g.pins) {
    // Widened to 64 bits because the difference of two 32-bit coordinates may overflow.
    if (std::abs(int64_t(o.rec.p.pos.x) - at.x) > kPinNearSpan ||
        std::abs(int64_t(o.rec.p.pos.y) - at.y) > kPinNearSpan)
      continue;
    std::fill(std::begin(other), std::end(other), 0);
    DDM_Get_AptNoTbl(ctx, (o.rec.status & kPinRecSwapped) != 0, o.rec.tableNo, other);
    const double distance = std::hypot(double(o.rec.p.pos.x) - at.x, double(o.rec.p.pos.y) - at.y);
    for (int16_t level = 1; level <= used; ++level) {
      if (table[level] <= 0 || other[level] <= 0 || DDM_Tlv_LevelTypeCheck(ctx, level, kLevelTypeNoPads)) continue;
      // Only the moved pin's pad sets the reach. With a reach of 20000, a pin 15000 away is hit
      // and one 25000 away is not, whatever the size of its own pad.
      if (!sizes || distance > PadReach(sizes, table[level])) continue;
      if (BothNets(pin.lgNet, o.rec.lgNet) && pin.lgNet != o.rec.lgNet) return result = kMoveCheckPinNet, true;
      Warn(result, kMoveCheckPin);
      // One level in contact is enough: the nets are the same on every level, so further levels
      // would give the same answer.
      break;
    }
  }
  for (const Obstacle& o : g.sigVias)
    if (DDM_MoveSymMultiCommon_CheckDupliViaPin2(ctx, at, {o.rec.p.pos.x, o.rec.p.pos.y}, o.rec.tableNo, half.x,
                                                 half.y, table)) {
      if (BothNets(pin.lgNet, o.rec.lgNet) && pin.lgNet != o.rec.lgNet) return result = kMoveCheckViaNet, true;
      Warn(result, kMoveCheckVia);
    }
  // Figure vias are not compared by net, so they can only warn.
  for (const Obstacle& o : g.figVias)
    if (DDM_MoveSymMultiCommon_CheckDupliViaPin2(ctx, at, {o.rec.p.pos.x, o.rec.p.pos.y}, o.rec.tableNo, half.x,
                                                 half.y, table))
      Warn(result, kMoveCheckVia);
  auto onEnd = [&](const Obstacle& o) {
    return DDM_MoveSymMultiCommon_CheckViaOnLineEnd(ctx, at, pin.tableNo, {o.rec.u.ends.x1, o.rec.u.ends.y1},
                                                    {o.rec.u.ends.x2, o.rec.u.ends.y2}, o.level, swap) != 0;
  };
  for (const Obstacle& o : g.sigLines)
    if (onEnd(o)) {
      // Stricter than for pins and vias: both nets must be above 0. A pin on net 0 only warns at
      // the end of a line on net 5, but is refused at a signal via on net 5.
      if (pin.lgNet > 0 && o.rec.lgNet > 0 && pin.lgNet != o.rec.lgNet) return result = kMoveCheckLineNet, true;
      Warn(result, kMoveCheckLine);
    }
  for (const Obstacle& o : g.figLines)
    if (onEnd(o)) Warn(result, kMoveCheckLine);
  return false;
}

}  // namespace

// Gathers the obstacles once, then tests each live pin of the caught parts at its new place.
// Returns 0 when nothing is met, the last warning, or the first refusal, which ends the check.
// Obstacles come only from dest, so it has to cover the places the pins move to.
int DDM_MoveSymMulti_SymCheck(ProgressPort* port, DDMContext* ctx, const SelectObj* parts, const MoveMultiMotion& m,
                              const LtrbRect& dest, FmtXY half) {
  Gathered g;
  // Running out of memory while gathering ends the check before any pin is tested; the destructors
  // of g release what was collected so far.
  if (!GatherPins(ctx, dest, g.pins) || !GatherFigures(ctx, dest, g) || !GatherSignals(ctx, dest, g))
    return kMoveCheckNoRoom;
  const int32_t total = parts ? DDM_GetSelectGrpDataNum(ctx, parts, 0) : 0;
  PROGRESS_Send(port, WM_DOING_SETPOS, 0, total);
  int result = 0;
  int32_t index = 0;
  AllMoveEntries(parts, [&](const SelectGrpData& e) {
    PROGRESS_Send(port, WM_DOING_SETPOS, index++, total);
    bool refused = false;
    AllPartPins(MoveEntryPart(ctx, e), [&](void*, int32_t, const QNFigRec& pin) {
      // The records still hold the old positions; the motion is applied to a copy of the point
      // only.
      if (!(pin.status & kFigDeleted))
        refused = PinAgainst(ctx, pin, m.Apply({pin.p.pos.x, pin.p.pos.y}), g, half, result);
      return !refused;
    });
    // A refusal has to stop this outer walk too, or a later pin could overwrite its code.
    return !refused;
  });
  return result;
}
