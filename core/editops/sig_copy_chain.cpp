// Copy chains: segment ends, tracing, chain objects and their marking.
//
// NOTES ON THE DESIGN
//
// (1) A line entry's open bits go from set (caught) to clear (taken by a
//     chain) exactly once per part (straight part, fillet arc), so tracing
//     ends; a ring of segments yields fewer than two ends and is not valid.
// (2) The trace looks entries up by point (a map from every point a segment
//     can be entered at to its entries), so a chain costs what it touches,
//     not the size of the whole catch.
// (3) Level tables hold levels 0 to 1000; a segment on another level never
//     continues a chain (it has no pad entry), it only starts its own.
// (4) A via joins the segments at its centre only when it has a pad on the
//     level the chain arrives on; a via without one leaves the level table
//     as it was, so only segments of the arriving level continue.
// (5) Pins are looked up only where a referenced pin lies near the point
//     (an index of the pins' positions made once per building); the pin
//     catch itself still decides, pads and levels included.
#include "core/editops/sig_copy_chain.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/base/geometry/coordinates.h"
#include "core/editops/sig_copy_catch.h"
#include "core/editops/sig_copy_common.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Splits caught trace segments and vias into numbered chains and collects the valid ones into a
// chain object. Progress is kept in the flag words of the two selection lists: tracing clears a
// segment's open bits, sets a via's reached bit and writes the chain number into the low 16 bits.
// That number alone links an entry to its result slot, so the lists must go unchanged from
// DDM_SigLineCopy_MakeChain to DDM_SigLineCopy_MakeChainObj. The rest fills an object from a ready
// route, frees objects, and switches the display bits of a chain's segments, tapers and vias.
uint64_t Key(FmtXY p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); }

// Resolves one end of a segment. towardNext is true for its first point and false for its second,
// and picks which tangent point of a fillet touches the straight part: at point i the segment
// leaves from the tangent toward i + 1, at point i + 1 it arrives at the tangent toward i. The
// other tangent, across the arc, becomes farP.
SigCopySegEnd MakeEnd(DDMContext* ctx, const SigStringData* s, int32_t i, bool towardNext) {
  const SigPoint* pt = SigStringPoint(s, i);
  SigCopySegEnd end{};
  end.kind = pt->kind;
  end.p = {pt->x, pt->y};
  if (pt->kind != kSigPointFillet) {
    end.nearP = end.p;
    return end;
  }
  FilletGeom g{};
  if (!StringFillet(ctx, s, i, &g)) return end;  // zeros: joins nothing at this corner
  end.nearP = towardNext ? g.nextTangent : g.prevTangent;
  end.farP = towardNext ? g.prevTangent : g.nextTangent;
  end.fillet = 1;
  end.direction = g.side;
  end.centre = g.centre;
  end.radius = g.radius;
  return end;
}


// Point and level decide equality; the fillet flag is not compared, so of two points that differ
// in it alone the first added stays.
void AddUnique(std::vector<SigCopyChainPoint>* list, const SigCopyChainPoint& p) {
  for (const auto& q : *list)
    if (SigCopySame(q.p, p.p) && q.level == p.level) return;
  list->push_back(p);
}

// A level outside the table reads as 0, the same as a level without a pad, so callers need no
// range check of their own.
int32_t LevelEntry(const std::vector<int32_t>& table, int16_t level) {
  return level >= 0 && level < kSigCopyLevelTable ? table[size_t(level)] : 0;
}

}  // namespace

// The line and via entries of one chain building, with their geometry read
// once and indexed by the points where a chain can reach them.
class SigCopyTraceIndex {
 public:
  SigCopyTraceIndex(DDMContext* ctx, SelectObj* lines, SelectObj* vias) : ctx_(ctx), lines_(lines), vias_(vias) {
    // The clamp keeps the level number usable as a table index; without a level table it stays 0.
    if (DataPH* levels = DDM_Open_LevelTable(ctx)) levelsInUse_ = std::clamp(TLV_Get_Level_UseNum(levels), 0, 1000);
    const int32_t n = SigCopyCount(lines);
    segs_.resize(size_t(n));
    ok_.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
      SelectGrpData& e = lines->grp[0]->data[i];
      ok_[size_t(i)] = SigCopyEntrySegment(ctx, e, &segs_[size_t(i)]);
      if (!ok_[size_t(i)]) continue;
      const SigCopySegment& s = segs_[size_t(i)];
      // Three points are indexed: the far side of the first corner's arc, the start of the
      // straight part and its end. The far side of the second corner is left out, because that arc
      // belongs to the segment starting there.
      Index(s.first.farP, i);
      Index(s.first.nearP, i);
      Index(s.second.nearP, i);
    }
    ForEachNetDataPage(ctx, [&](const NetGrpData&, void* page, uint32_t code) {
      if (code != kPageCodePinRef) return false;
      for (int32_t r = 0, m = SigPageCount(ctx, page); r < m; ++r) {
        const auto* ref = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
        if (!ref || ref->kind != kSigKindPinRef) break;
        if (!(ref->status & kSigStsDeleted)) {
          const FmtXY p = DDM_GetSymPinPoint(ctx, *ref);
          pinCells_[Key(Cell(p))].push_back(p);
        }
      }
      return false;
    });
    for (int32_t i = 0; i < SigCopyCount(vias); ++i) {
      FmtXY c{};
      int32_t viaNo = 0;
      // Found by exact centre, so a chain has to end precisely on it. Vias stacked at one centre
      // share a list.
      if (SigCopyEntryVia(ctx, vias->grp[0]->data[i], &c, &viaNo)) viaAt_[Key(c)].push_back({i, viaNo});
    }
  }

  const SigCopySegment* Segment(int32_t i) const { return ok_[size_t(i)] ? &segs_[size_t(i)] : nullptr; }

  // Advances in rounds: each frontier point either yields the points one segment further on or,
  // when Step refuses, becomes an end. Begun from segment B-C of a run A-B-C-D, the starts B and C
  // give A and D in round one, and both of these become ends in round two. Ends come in the order
  // they are reached, and two branches meeting at one point and level count once.
  void Trace(int32_t n, const std::vector<SigCopyChainPoint>& starts, std::vector<SigCopyChainPoint>* ends) {
    std::vector<SigCopyChainPoint> frontier, next;
    for (const auto& s : starts) AddUnique(&frontier, s);
    ends->clear();
    std::vector<int32_t> table(static_cast<size_t>(kSigCopyLevelTable));
    while (!frontier.empty()) {
      next.clear();
      for (const SigCopyChainPoint& P : frontier)
        if (!Step(n, P, &table, &next)) AddUnique(ends, P);
      frontier.swap(next);
    }
  }

 private:
  // Entries are indexed in rising order, so comparing with the last number is enough to keep an
  // entry with coinciding points from being listed twice under one key.
  void Index(FmtXY p, int32_t i) {
    auto& v = lineAt_[Key(p)];
    if (v.empty() || v.back() != i) v.push_back(i);
  }

  // One frontier point; false when no line entry continues there.
  bool Step(int32_t n, const SigCopyChainPoint& P, std::vector<int32_t>* table, std::vector<SigCopyChainPoint>* next) {
    const bool pin = PinNear(P.p) && DDM_SigPinCatch_Point(ctx_, P.p.x, P.p.y, 0, P.level) != 0;
    // Only the levels in use and the arriving levels are ever written: clear
    // what the last step may have written and what this one may write.
    const int32_t reach = std::clamp<int32_t>(std::max<int32_t>(levelsInUse_, P.level), 0, kSigCopyLevelTable - 1);
    // Covers both the previous step's writes and this one's. With 8 levels in use, a step arriving
    // on level 20 leaves written_ at 20; the next, arriving on level 3, has reach 8 but still
    // clears entries 0 to 20.
    const size_t dirty = size_t(std::max(reach, written_)) + 1;
    written_ = reach;
    std::fill(table->begin(), table->begin() + std::ptrdiff_t(dirty), 0);
    // The arriving level is open even without a via. The mark -2 is neither 0 nor -1, the two
    // values that stop a segment below, and a joining via replaces it by its pad number.
    if (P.level >= 0 && P.level < kSigCopyLevelTable) (*table)[size_t(P.level)] = -2;
    if (auto it = viaAt_.find(Key(P.p)); it != viaAt_.end()) {
      for (const auto& [i, viaNo] : it->second) {
        SelectGrpData& e = vias_->grp[0]->data[i];
        // A via is taken by the first chain that arrives on a level where it has a pad. One passed
        // over for lack of a pad is not marked and can still be reached on another level.
        if (uint32_t(e.flags) & kCopyViaReached) continue;
        // A via joins only when it has a pad on the arriving level; then
        // every level where it has a pad continues.
        std::fill(pads_.begin(), pads_.begin() + std::ptrdiff_t(dirty), 0);
        DDM_Get_AptNoTbl(ctx_, 0, viaNo, pads_.data());
        if (LevelEntry(pads_, P.level) <= 0) continue;
        e.flags = int32_t(uint32_t(e.flags) | kCopyViaReached | uint32_t(n));
        // Counting from 1 means a via does not open level 0; that entry is set just when the chain
        // itself arrives there.
        for (size_t l = 1; l < dirty; ++l)
          if (pads_[l] > 0) (*table)[l] = pads_[l];
      }
    }
    // A pin ends the chain, but only after the vias at the point have been marked, so a via
    // sitting on the pin is still copied with the chain. Returning earlier would lose it.
    if (pin) return false;
    auto it = lineAt_.find(Key(P.p));
    if (it == lineAt_.end()) return false;
    bool matched = false;
    // The loop does not stop at the first match: a junction puts a point on the frontier for each
    // open segment. A run that forks once thus finishes with three ends, which is how branching is
    // detected.
    for (int32_t i : it->second) {
      SelectGrpData& e = lines_->grp[0]->data[i];
      const uint32_t open = uint32_t(e.flags) & kCopyLineOpen;
      const SigCopySegment* s = Segment(i);
      if (!open || !s) continue;
      const int32_t T = LevelEntry(*table, s->level);
      // The segment's level is neither the arriving one nor opened by a via here.
      if (T == 0 || T == -1) continue;
      uint32_t taken = 0;
      // The new point carries the segment's own level. If the chain arrives on level 1 at a via
      // with pads on 1 and 4, a segment on level 4 moves it on with level 4, and the next step
      // looks there.
      SigCopyChainPoint to{{}, s->level, 0};
      // With both parts open, arc and straight part are crossed in one step, from the far tangent
      // to the end of the straight part or back. The tangent between them is no entrance in this
      // case.
      if (open == kCopyLineOpen) {
        if (SigCopySame(P.p, s->first.farP)) {
          taken = open, to.p = s->second.nearP, to.fillet = s->second.fillet;
        } else if (SigCopySame(P.p, s->second.nearP)) {
          taken = open, to.p = s->first.farP, to.fillet = s->first.fillet;
        }
      } else if (open == kCopyLineStraightOpen) {
        // The arc is not available, so the straight part is entered at the tangent point itself
        // and the fillet flag travels with that point.
        if (SigCopySame(P.p, s->first.nearP)) {
          taken = open, to.p = s->second.nearP, to.fillet = s->second.fillet;
        } else if (SigCopySame(P.p, s->second.nearP)) {
          taken = open, to.p = s->first.nearP, to.fillet = s->first.fillet;
        }
      } else if (SigCopySame(P.p, s->first.farP)) {
        // Just the arc is open: the step goes from one tangent point to the other.
        taken = open, to.p = s->first.nearP, to.fillet = s->first.fillet;
      } else if (SigCopySame(P.p, s->first.nearP)) {
        taken = open, to.p = s->first.farP, to.fillet = s->first.fillet;
      }
      if (!taken) continue;
      // Clearing the open bits as the segment is taken is what makes tracing end, since no later
      // step can enter it again. The number can be OR-ed in because the whole of the open part is
      // taken at once and an untaken entry carries no number yet.
      e.flags = int32_t((uint32_t(e.flags) & ~taken) | uint32_t(n));
      AddUnique(next, to);
      matched = true;
    }
    return matched;
  }

  // Pins are caught less than 100 units from a point: cells of 128 units
  // and their neighbours hold every candidate.
  static FmtXY Cell(FmtXY p) { return {p.x >> 7, p.y >> 7}; }
  // A cheap filter before the real pin catch. It may let a point through that the catch then
  // refuses, which costs time but not correctness. A pin at x = 130 and a point at x = 120 lie in
  // cells 1 and 0, so the neighbouring cells have to be searched too.
  bool PinNear(FmtXY p) const {
    const FmtXY c = Cell(p);
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy) {
        auto it = pinCells_.find(Key({c.x + dx, c.y + dy}));
        if (it == pinCells_.end()) continue;
        for (FmtXY q : it->second)
          if (std::llabs(int64_t(q.x) - p.x) < 128 && std::llabs(int64_t(q.y) - p.y) < 128) return true;
      }
    return false;
  }

  // The entry is a position in group 0 of the via list, which must not be reordered while the
  // index exists.
  struct ViaRef {
    int32_t entry, viaNo;
  };
  DDMContext* ctx_;
  SelectObj* lines_;
  SelectObj* vias_;
  // Runs parallel to the line entries, as does ok_; an element means something only where ok_ is
  // true, which Segment checks.
  std::vector<SigCopySegment> segs_;
  std::vector<bool> ok_;
  // A member rather than a local so that the buffer is reused from via to via.
  std::vector<int32_t> pads_ = std::vector<int32_t>(static_cast<size_t>(kSigCopyLevelTable));
  std::unordered_map<uint64_t, std::vector<int32_t>> lineAt_;
  std::unordered_map<uint64_t, std::vector<ViaRef>> viaAt_;
  std::unordered_map<uint64_t, std::vector<FmtXY>> pinCells_;
  int32_t levelsInUse_ = 0;
  // Starting at the top of the table makes the first step clear the whole of it.
  int32_t written_ = kSigCopyLevelTable - 1;  // the highest entry a step may have written
};

// Wraps page and index in a temporary selection entry to use the common record lookup, then
// rejects other page kinds and deleted strings. The outputs are written on success only, so
// callers must test the result first. The pointers lead into the live record: changes made through
// them change the design.
SigStringData* DDM_SigLineCopy_GetDDMSlinedata(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t* used,
                                               SigPoint** points, int16_t* level, int32_t* lineNo, int32_t* physNet) {
  SelectGrpData e{};
  e.pageNo = page;
  e.index = index;
  uint32_t code = 0;
  auto* s = static_cast<SigStringData*>(SelEntryRecord(ctx, &e, &code));
  if (!s || code != kPageCodeSigString || (s->status & kSigStsDeleted)) return nullptr;
  if (used) *used = StringUsed(s);
  if (points) *points = SigStringPoint(s, 0);
  if (level) *level = s->level;
  if (lineNo) *lineNo = s->lineNo;
  if (physNet) *physNet = s->physNet;
  return s;
}

// A null string leaves *seg as it was. The fillet at point i is given with its arc on this
// segment; the one at i + 1 mainly matters for where the straight part stops.
SigPoint* DDM_SigLineCopy_GetDDMPointdata(DDMContext* ctx, SigStringData* string, int32_t i, SigCopySegment* seg) {
  if (!string) return nullptr;
  if (seg) {
    seg->lineNo = string->lineNo;
    seg->level = string->level;
    seg->first = MakeEnd(ctx, string, i, true);
    seg->second = MakeEnd(ctx, string, i + 1, false);
  }
  return SigStringPoint(string, i);
}

bool SigCopyEntrySegment(DDMContext* ctx, const SelectGrpData& e, SigCopySegment* seg) {
  int32_t used = 0;
  SigStringData* s = DDM_SigLineCopy_GetDDMSlinedata(ctx, e.pageNo, e.index, &used, nullptr, nullptr, nullptr, nullptr);
  // A segment needs its following point as well: a string with 3 points has segments 0 and 1, and
  // index 2 is refused.
  if (!s || e.pointIndex < 0 || e.pointIndex + 1 >= used) return false;
  DDM_SigLineCopy_GetDDMPointdata(ctx, s, e.pointIndex, seg);
  return true;
}

bool SigCopyEntryVia(DDMContext* ctx, const SelectGrpData& e, FmtXY* centre, int32_t* viaNo) {
  uint32_t code = 0;
  const auto* v = static_cast<const SigVia*>(SelEntryRecord(ctx, &e, &code));
  if (!v || code != kPageCodeSigVia || (v->status & kSigStsDeleted)) return false;
  *centre = {v->x, v->y};
  *viaNo = v->viaNo;
  return true;
}

// Adds a blank entry and then overwrites it, so flags and owner page come along unchanged. The
// list pointer is stored back because the call may have created the list.
bool SigCopyAppendEntry(DDMContext* ctx, SelectObj** list, const SelectGrpData& e) {
  SelectObj* out = DDM_SelectObj_AddData(ctx, *list, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (!out) return false;
  SelectGrp* g = out->grp[0];
  g->data[g->count - 1] = e;
  *list = out;
  return true;
}

// Indexes the lists for a single trace. When many chains are traced over the same lists, one index
// should serve them, as in DDM_SigLineCopy_MakeChain.
void DDM_SigLineCopy_TraceChain(DDMContext* ctx, int32_t n, const std::vector<SigCopyChainPoint>& starts,
                                SelectObj* lines, SelectObj* vias, std::vector<SigCopyChainPoint>* ends) {
  if (!ends) return;
  SigCopyTraceIndex index(ctx, lines, vias);
  index.Trace(n, starts, ends);
}

// Starts a chain from each entry that is still open, traces it to its ends and judges them. The
// returned number counts rejected chains too. Results are appended to *found, so it has to come in
// empty for slot n - 1 to belong to chain n.
int32_t DDM_SigLineCopy_MakeChain(plat::Hwnd, DDMContext* ctx, SelectObj* lines, SelectObj* vias,
                                  SigCopyChainsFound* found, uint32_t* refusal, int mode) {
  if (!lines || !found) return 0;
  SigCopyTraceIndex index(ctx, lines, vias);
  int32_t n = 0;
  std::vector<SigCopyChainPoint> starts, ends;
  for (int32_t i = 0; i < SigCopyCount(lines); ++i) {
    SelectGrpData& e = lines->grp[0]->data[i];
    const uint32_t open = uint32_t(e.flags) & kCopyLineOpen;
    const SigCopySegment* s = index.Segment(i);
    // The number has to fit the low 16 bits of the flag word. Past 65535 chains it would run into
    // the other flag bits, so further entries stay open and unnumbered.
    if (!open || !s || n >= int32_t(kCopyChainNoMask)) continue;
    ++n;
    // The slot is made before any check, so a rejected chain keeps its number, with start and end
    // left at zero.
    found->valid.push_back(1);
    found->start.push_back({0, 0});
    found->end.push_back({0, 0});
    starts.clear();
    // The two starts are the outer ends of whatever part is still open: arc and straight part
    // together, the straight part alone, or the arc alone.
    if (open == kCopyLineOpen) {
      starts.push_back({s->first.farP, s->level, s->first.fillet});
      starts.push_back({s->second.nearP, s->level, s->second.fillet});
    } else if (open == kCopyLineStraightOpen) {
      starts.push_back({s->first.nearP, s->level, s->first.fillet});
      starts.push_back({s->second.nearP, s->level, s->second.fillet});
    } else {
      starts.push_back({s->first.farP, s->level, s->first.fillet});
      starts.push_back({s->first.nearP, s->level, s->first.fillet});
    }
    // The first segment has to be marked as taken before tracing. Left open, it would be entered
    // from its own start points and walked across.
    e.flags = int32_t((uint32_t(e.flags) & ~kCopyLineOpen) | uint32_t(n));
    index.Trace(n, starts, &ends);
    int32_t& valid = found->valid.back();
    // An end on a tangent point means the chain stops in the middle of a rounded corner. It is
    // dropped without a refusal bit of its own, and the checks below still run.
    for (const auto& end : ends)
      if (end.fillet) valid = 0;
    // Refusal bits are OR-ed together, so the caller sees the reasons gathered over the whole run
    // and the remaining chains are still built.
    if (ends.size() >= 3) {
      valid = 0;
      if (refusal) *refusal |= kSigCopyBranched;
      continue;
    }
    if (ends.size() < 2) {  // a ring: no start or end to copy from
      valid = 0;
      continue;
    }
    FmtXY a = ends[0].p, b = ends[1].p;
    // A copy as a figure needs no pins; in the other modes a pin at one of the two ends is enough.
    // The catch gets a and b by address, and what it leaves in them is stored as start and end.
    // Its lists are freed at once, as only their existence counts.
    if (mode != kSigCopyAsFigure) {
      SelectObj* pinA = DDM_SigLineCopy_CatchPin(ctx, ends[0].level, &a);
      SelectObj* pinB = DDM_SigLineCopy_CatchPin(ctx, ends[1].level, &b);
      const bool none = !pinA && !pinB;
      DDM_SelectObjFree(ctx, pinA);
      DDM_SelectObjFree(ctx, pinB);
      if (none) {
        valid = 0;
        if (refusal) *refusal |= kSigCopyNoPin;
        continue;
      }
    }
    found->start.back() = a;
    found->end.back() = b;
  }
  return n;
}

// Leaves the object empty but usable, so it can be filled again or freed a second time without
// harm.
void DDM_SigLineCopy_FreeChainLists(DDMContext* ctx, SigCopyChainObj* obj) {
  if (!obj) return;
  for (auto& c : obj->chains) {
    DDM_SelectObjFree(ctx, c.lines);
    DDM_SelectObjFree(ctx, c.vias);
    c.lines = c.vias = nullptr;
  }
  obj->chains.clear();
  obj->count = 0;
}

void DDM_SigLineCopy_FreeChainObj(DDMContext* ctx, SigCopyChainObj* obj) {
  DDM_SigLineCopy_FreeChainLists(ctx, obj);
  delete obj;
}

// Sorts copies of the entries into slots by chain number, then closes the gaps left by invalid
// chains. With chains 1 to 3 and 2 invalid, the object holds chain 1 at index 0 and chain 3 at
// index 1, so from then on an entry's number is no longer its index. The caller's lists remain its
// own.
SigCopyChainObj* DDM_SigLineCopy_MakeChainObj(plat::Hwnd, DDMContext* ctx, int32_t count, SelectObj* lines,
                                              SelectObj* vias, const SigCopyChainsFound& found) {
  count = std::min<int32_t>(count, int32_t(found.valid.size()));
  if (count <= 0) return nullptr;
  auto* obj = new (std::nothrow) SigCopyChainObj;
  if (!obj) return nullptr;
  obj->chains.resize(size_t(count));
  for (int32_t n = 0; n < count; ++n) obj->chains[size_t(n)] = {nullptr, nullptr, found.start[size_t(n)], found.end[size_t(n)]};
  // Number 0 marks an entry no chain took. It and the entries of invalid chains give null and are
  // left out.
  const auto chainOf = [&](const SelectGrpData& e) -> SigCopyChain* {
    const int32_t n = int32_t(uint32_t(e.flags) & kCopyChainNoMask);
    return n >= 1 && n <= count && found.valid[size_t(n - 1)] ? &obj->chains[size_t(n - 1)] : nullptr;
  };
  bool ok = true;
  for (int32_t i = 0; ok && i < SigCopyCount(lines); ++i)
    if (SigCopyChain* c = chainOf(lines->grp[0]->data[i])) ok = SigCopyAppendEntry(ctx, &c->lines, lines->grp[0]->data[i]);
  for (int32_t i = 0; ok && i < SigCopyCount(vias); ++i)
    if (SigCopyChain* c = chainOf(vias->grp[0]->data[i])) ok = SigCopyAppendEntry(ctx, &c->vias, vias->grp[0]->data[i]);
  // Closing up has to wait until the entries are distributed, because chainOf finds slots by
  // number. The dropped slots have null lists, so nothing leaks.
  std::vector<SigCopyChain> kept;
  for (int32_t n = 0; n < count; ++n)
    if (found.valid[size_t(n)]) kept.push_back(obj->chains[size_t(n)]);
  obj->chains = std::move(kept);
  obj->count = int32_t(obj->chains.size());
  // The kept chains are already back in the object, so freeing it after a failed append also
  // releases the partly filled lists.
  if (!ok || obj->count == 0) {
    DDM_SigLineCopy_FreeChainObj(ctx, obj);
    return nullptr;
  }
  return obj;
}

// Copies a ready route as a single chain without tracing it; start and end are taken from the
// caller as given. The object's old lists are freed first, so route must not be one of them.
int DDM_SigLineCopy_MakeChainObjFromSelObj(plat::Hwnd, DDMContext* ctx, const SelectObj* route, SigCopyChainObj* obj,
                                           int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  if (!obj) return 0;
  DDM_SigLineCopy_FreeChainLists(ctx, obj);
  // Built in a local first, so a failed append can free both lists and leave the object empty.
  SigCopyChain c{nullptr, nullptr, {sx, sy}, {ex, ey}};
  for (int32_t i = 0; i < SigCopyCount(route); ++i) {
    const SelectGrpData& e = route->grp[0]->data[i];
    void* page = SelEntryPage(ctx, &e);
    const uint32_t code = page ? DAM_GetPageCode(page) : 0;
    // The kind of page decides the list; entries on other pages are skipped.
    SelectObj** list = code == kPageCodeSigString ? &c.lines : code == kPageCodeSigVia ? &c.vias : nullptr;
    if (list && !SigCopyAppendEntry(ctx, list, e)) {
      DDM_SelectObjFree(ctx, c.lines);
      DDM_SelectObjFree(ctx, c.vias);
      return 0;
    }
  }
  obj->chains.assign(1, c);
  obj->count = 1;
  return 1;
}

namespace {

// Sets the display bits of the matching tapers of a page; false when the
// page cannot be had.
bool SetTaperPageBits(DDMContext* ctx, plat::Hwnd owner, DAMPageNo no, uint32_t mask, int stateA, int stateB,
                      int redrawAlways) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return false;
  for (int32_t i = 0; i < SigPageCount(ctx, page); ++i) {
    auto* t = static_cast<SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i));
    if (!t || t->kind != kSigKindTaper || !(t->status & mask)) continue;
    SetBits(t->status, kSigStsHidden, stateA != 0);
    SetBits(t->status, kSigStsInUse, stateB != 0);
    // The bits are set on deleted tapers as well, but those are redrawn only on request.
    if (redrawAlways || !(t->status & kSigStsDeleted)) DDM_DspNetGrpData(ctx, owner, t, 0, 0, -1);
  }
  return true;
}

}  // namespace

void DDM_SigLineCopy_SelectObjSetBitTD(DDMContext* ctx, plat::Hwnd owner, DAMPageNo taperPage, uint32_t mask,
                                       int stateA, int stateB, int redrawAlways) {
  if (ctx) SetTaperPageBits(ctx, owner, taperPage, mask, stateA, stateB, redrawAlways);
}

// A segment's state is held at its first point. Bits are set before the redraw, so the element is
// drawn in its new state. A net number of -1 goes to the redraw when the net group cannot be had.
void DDM_SigLineCopy_SelectObjSetBit(plat::Hwnd owner, DDMContext* ctx, SigCopyChainObj* obj, int stateA,
                                     int stateB) {
  if (!ctx || !obj) return;
  for (int32_t n = 0; n < obj->count && n < int32_t(obj->chains.size()); ++n) {
    const SigCopyChain& c = obj->chains[size_t(n)];
    for (int32_t i = 0; i < SigCopyCount(c.lines); ++i) {
      const SelectGrpData& e = c.lines->grp[0]->data[i];
      int32_t used = 0;
      SigStringData* s = DDM_SigLineCopy_GetDDMSlinedata(ctx, e.pageNo, e.index, &used, nullptr, nullptr, nullptr, nullptr);
      if (!s || e.pointIndex < 0 || e.pointIndex + 1 >= used) continue;
      const NetGrpData* grp = SelEntryNet(ctx, &e);
      SigPoint* p = SigStringPoint(s, e.pointIndex);
      SetBits(p->marks, kSigPtMarkHidden, stateA != 0);
      SetBits(p->marks, kSigPtMarkInUse, stateB != 0);
      DDM_DspNetGrpData(ctx, owner, s, e.pointIndex, 0, grp ? grp->netNo : -1);
      // Tapers hang on the points, so both ends are looked at: the page at the first point for
      // tapers marked as being at the first end, the page at the next point for those at the
      // second.
      const DAMPageNo here = p->taperPage, there = SigStringPoint(s, e.pointIndex + 1)->taperPage;
      if (!IsPagenoEmpty(here) && !SetTaperPageBits(ctx, owner, here, kTaperStsAtFirst, stateA, stateB, 0)) break;
      if (!IsPagenoEmpty(there) && !SetTaperPageBits(ctx, owner, there, kTaperStsAtSecond, stateA, stateB, 0)) break;
    }
    for (int32_t i = 0; i < SigCopyCount(c.vias); ++i) {
      const SelectGrpData& e = c.vias->grp[0]->data[i];
      uint32_t code = 0;
      auto* v = static_cast<SigVia*>(SelEntryRecord(ctx, &e, &code));
      if (!v || code != kPageCodeSigVia) continue;
      SetBits(v->status, kSigStsHidden, stateA != 0);
      SetBits(v->status, kSigStsInUse, stateB != 0);
      const NetGrpData* grp = SelEntryNet(ctx, &e);
      DDM_DspNetGrpData(ctx, owner, v, 0, 0, grp ? grp->netNo : -1);
    }
  }
}
