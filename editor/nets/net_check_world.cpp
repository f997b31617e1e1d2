// The net check's snapshot of the design.
//
// NOTES ON THE DESIGN
// (1) Figure lines and arcs are converted by the design rule check's
//     conversion (dashed lines and tapers left out); a fill gives the
//     segments of its outline and islands, so copper joined through a fill
//     is reached too.
// (2) Figure segments come first, signal segments after them, so a
//     segment is a signal one exactly when its index is past the figure
//     count.
// (3) Pads keep their aperture per level; a mirrored pin (via row below
//     1024) takes its levels' swap levels. An aperture of class 3 counts as
//     none.
#include "editor/nets/net_check_world.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_lines_near.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/check_clearance.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_level_apertures.h"
#include "core/tables/via_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/nets/check_launchers.h"

namespace {

// Copies the copper of the checked levels into flat arrays of pads and line segments and drives
// the gathering over them. Build sets the level flags and layer codes first, because the steps
// that add lines read them, then adds figure segments, signal segments and pads. NetCheck_Gather
// repeats Build and NetCheck_Trace over changing areas until the searches stay inside the area
// taken. Signal candidates point into the lists the snapshot owns, so candidate indexes and those
// pointers hold only until the next Build or Free.
constexpr int32_t kViaRowsMirrorable = 1024;
constexpr uint32_t kApertureClassNoLand = 3;

bool DataTypeChecked(uint32_t t) { return !(t == 1 || t == 3 || t == 5 || t == 6 || t == 7 || t == 8 || t == 10); }
bool LayerCodeChecked(uint32_t c) { return c <= 3 || c == 15; }

// The cap keeps each level a valid index of an aperture number table of kAptNoTblEntries. Without
// a level table the count is 0, and no level is taken.
int32_t LevelsInUse(DDMContext* ctx) {
  DataPH* levels = TLV_Of(ctx);
  return levels ? std::min<int32_t>(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1) : 0;
}

// Goes from the level to its via-layer row. Row 0 counts as no row, so the result is null for it,
// for a row past the table and when either table is absent.
const ViaLayerRec* ViaLayerOfLevel(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  void* vias = TVT_Of(ctx);
  if (!levels || !vias) return nullptr;
  const int32_t row = TLV_GetViaLayerIdx(levels, level);
  return row > 0 && row < kViaLayerRows ? TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vias), row) : nullptr;
}

// Gives number 0, meaning no aperture, when the record found does not carry the number asked for.
// The half sizes are whole units rounded down: an outX of 25 gives a halfW of 12.
NetCheckAperture ApertureOf(DataPH* sizes, int32_t number) {
  const TszTblRec* ap = number > 0 && sizes ? TSZ_Get_TszTblRec(sizes, number) : nullptr;
  if (!ap || ap->number != number || TSZ_Get_Classification(ap) == kApertureClassNoLand) return {};
  return {number, ap->shape, ap->outX / 2, ap->outY / 2};
}

// The apertures of a via row level by level, looked up once per row and
// side and shared by the pads of that row.
class PadApertures {
 public:
  using Set = std::shared_ptr<const std::vector<NetCheckAperture>>;
  PadApertures(DDMContext* ctx, int32_t levels) : ctx_(ctx), levels_(levels) {}
  // The key is the via row shifted left by one, with the swap side in the lowest bit. Row 5 gives
  // 10, or 11 when mirrored; row 2000 gives 4000 either way, since the swap stops at 1024.
  const Set& Of(int32_t viaNo, bool mirrored) {
    const bool swap = mirrored && viaNo < kViaRowsMirrorable;
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(viaNo)) << 1) | (swap ? 1 : 0);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    // The table is reused from call to call, so it is cleared lest a level the lookup leaves
    // unwritten keep the number of an earlier row.
    std::fill(std::begin(table_), std::end(table_), 0);
    DDM_Get_AptNoTbl(ctx_, swap ? 1 : 0, viaNo, table_);
    auto out = std::make_shared<std::vector<NetCheckAperture>>(static_cast<size_t>(levels_) + 1);
    DataPH* sizes = TSZ_Of(ctx_);
    for (int32_t l = 1; l <= levels_; ++l) (*out)[l] = ApertureOf(sizes, table_[l]);
    return cache_.emplace(key, std::move(out)).first->second;
  }

 private:
  DDMContext* ctx_;
  int32_t levels_;
  int32_t table_[kAptNoTblEntries];
  std::unordered_map<uint64_t, Set> cache_;
};

// Only the low four bits count, so the all-ones answer for a level without a via layer can never
// equal a real code.
uint32_t LayerCode(DDMContext* ctx, int16_t level) {
  const ViaLayerRec* r = ViaLayerOfLevel(ctx, level);
  return r ? (r->levelCode & 0xF) : 0xFFFFFFFFu;
}

// The records are passed by reference into their pages, and callers keep those addresses as the
// names of their candidates. Deleted records are skipped here, so the callbacks need no test of
// their own.
template <class Fn>
void ForEachRecord(int kind, Fn fn) {
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i)
      if (!FigIsDeleted(recs[i])) fn(p, recs[i]);
  }
}

// What the snapshot takes: everything, or what a search in the area finds.
struct Take {
  const NetCheckBox* area;
  bool Line(const DRCLA& s) const { return !area || NetCheck_LineIn(s, *area); }
  bool Pad(int32_t x, int32_t y) const {
    return !area || (area->x1 <= x && x <= area->x2 && area->y1 <= y && y <= area->y2);
  }
};

// The half width a line-table row gives its segments' check primitives,
// looked up once per row.
class HalfWidths {
 public:
  explicit HalfWidths(DDMContext* ctx) : ctx_(ctx) {}
  // The added 1 makes up for the division rounding down: a width of 25 gives 13, which still
  // covers the true half of 12.5. A row without an aperture gives 0, and that answer is remembered
  // too.
  int32_t operator()(int32_t lineNo) {
    auto it = known_.find(lineNo);
    if (it != known_.end()) return it->second;
    int32_t half = 0;
    if (const TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Of(ctx_), TLL_Get_AptNo(TLL_Of(ctx_), lineNo)))
      half = TSZ_Get_OutWidthXY(ap).x / 2 + 1;
    return known_.emplace(lineNo, half).first->second;
  }

 private:
  DDMContext* ctx_;
  std::unordered_map<int32_t, int32_t> known_;
};

// The level's figure lines and arcs as the design rule check converts them,
// dashed lines and tapers left out; each primitive keeps its record.
void AddFigureLines(DDMContext* ctx, NetCheckDesign* d, int16_t level, Take take) {
  DrcTable<DRCLA> items;
  DrcZLinConv_Lin(ctx, level, &items, 1, 1);
  for (int32_t i = 0; i < items.count; ++i) {
    const DRCLA& s = items[i];
    const auto* r = static_cast<const QNFigRec*>(s.source);
    // A primitive without a source record is dropped, because a gathered entry has to name one.
    // The segment itself is copied into the world, so the table can go at the end of the level.
    if (r && take.Line(s)) d->world.lines.push_back({s, r->kind, r, false, d->layerCodes[level]});
  }
}

void AddFills(DDMContext* ctx, NetCheckDesign* d, int16_t level, Take take) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 1, level); p; p = dam_NextPage(p, kKindPlanes, 1, level)) {
    // The line number is read from the page's first record, so a page without records has to be
    // passed over first.
    if (FigPageRecordCount(p, sizeof(PzbRec)) < 1) continue;
    const int32_t lineNo = static_cast<const PzbRec*>(DAM_GetPageData(p))[0].head.lineNo;
    const int32_t capacity = std::max(p->cnt, 1);
    std::vector<DrcPolyEdge> edges(static_cast<size_t>(capacity));
    DrcPolyHead head{};
    int32_t outerLast = 0;
    // The head's last is the index of the last edge, not a count: 3 means four segments, and a
    // negative value means there is nothing to convert.
    if (!drcPlnConvertPZBtoQN(nullptr, p, kPolyKindFill, level, &head, edges.data(), capacity, &outerLast, 0,
                              lineNo) ||
        head.last < 0)
      continue;
    std::vector<DRCLA> segs(static_cast<size_t>(head.last) + 1);
    if (!drcPlnConvertPZBtodrcTantai(ctx, nullptr, &head, edges.data(), 0, head.last, level, 0, 0, 0, 0, 0,
                                     segs.data()))
      continue;
    for (DRCLA& s : segs) {
      s.level = level;
      // The edges of a fill share its page as their record. An arc edge gets the one arc kind
      // whatever its direction, since only the arc flag is looked at.
      const int16_t kind = (s.flags & kDrclaFlagArc) ? kFigKindArcCcw : kFigKindLine;
      if (take.Line(s)) d->world.lines.push_back({s, kind, p, false, d->layerCodes[level], true});
    }
  }
}

// The signal pages with the boxes around their data, taken once for the
// rounds of one gathering.
struct SignalPages {
  std::vector<SigPageBox> strings, vias;
};

// The selection and the net list are needed only while the boxes are made and are freed here. If
// either cannot be made, both box lists stay empty.
SignalPages PagesOf(DDMContext* ctx) {
  SignalPages out;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  if (SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr) {
    HalfWidths halfWidth(ctx);
    out.strings = DDM_SigStringPageBoxes(ctx, nets, std::ref(halfWidth));
    out.vias = DDM_SigViaPageBoxes(ctx, nets);
    DDM_SelectObjFree(ctx, nets);
  }
  if (cond) DDM_DelSelCondition(ctx, cond);
  return out;
}

// Boxes that only share an edge meet as well: a page ending at x 100 meets an area starting at
// 100.
bool Meets(const SigPageBox& p, const NetCheckBox& a) { return p.x1 <= a.x2 && a.x1 <= p.x2 && p.y1 <= a.y2 && a.y1 <= p.y2; }

// The signal lists: every page, or the pages near the area.
void SignalLists(DDMContext* ctx, NetCheckDesign* d, Take take, const SignalPages* pages) {
  // Whole pages are loaded even where only a corner meets the area; the Take tests drop their
  // outlying records later. Each call is given the list so far and its answer replaces it. An area
  // without page boxes falls through to loading every net.
  if (take.area && pages) {
    for (const SigPageBox& p : pages->strings)
      if (Meets(p, *take.area)) d->sigLines = DDM_SigPageToDDML(ctx, 0, d->sigLines, p.grp, p.page, 0);
    for (const SigPageBox& p : pages->vias)
      if (Meets(p, *take.area)) d->sigVias = DDM_SigViaPageToDDMV(ctx, d->sigVias, p.grp, p.page);
    return;
  }
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  if (SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr) {
    d->sigLines = DDM_SigToDDML(ctx, nets, 0, 0);
    d->sigVias = DDM_SigToDDMV(ctx, nets);
    DDM_SelectObjFree(ctx, nets);
  }
  if (cond) DDM_DelSelCondition(ctx, cond);
}

// Runs only once the signal list is complete, because each candidate keeps the address of its list
// entry, and a list that grew afterwards could move.
void AddSignal(DDMContext* ctx, NetCheckDesign* d, int32_t levels, Take take) {
  DDMLRec* l = d->sigLines ? DDML_Records(d->sigLines) : nullptr;
  if (l) d->world.lines.reserve(d->world.lines.size() + static_cast<size_t>(d->sigLines->count));
  for (int32_t i = 0; l && i < d->sigLines->count; ++i) {
    const int16_t level = l[i].level;
    if (level < 1 || level > levels || !d->lineLevel[level]) continue;
    const int16_t kind = l[i].fig.kind;
    if (kind != kFigKindLine && kind != kFigKindArcCw && kind != kFigKindArcCcw) continue;
    DRCLA s{};
    drcPdlDataSet(ctx, &s, &l[i].fig);
    s.level = level;
    // The segment carries the entry's own source, while the candidate's record is the entry
    // itself, from which NetCheck_FindLine reads the end points.
    s.source = l[i].source;
    if (take.Line(s)) d->world.lines.push_back({s, kind, &l[i], true, d->layerCodes[level]});
  }
}

}  // namespace

// Nulling the list pointers lets this run repeatedly, as it does at the start of each Build and
// again in the destructor.
void NetCheckDesign::Free() {
  if (sigLines) MemFree(nullptr, sigLines, "NetCheck");
  if (sigVias) MemFree(nullptr, sigVias, "NetCheck");
  sigLines = sigVias = nullptr;
  // A fresh world also drops the clearance function with its remembered answers, so the next
  // snapshot asks the design anew.
  world = NetCheckWorld{};
  figureSegments = 0;
  lineLevel.clear();
  layerCodes.clear();
}

bool NetCheck_LevelChecked(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  return levels && level >= 1 && level <= LevelsInUse(ctx) && TLV_Get_DrcMode(levels, level) == 0 &&
         DataTypeChecked(TLV_GetLevCode_DatType(levels, level));
}

namespace {

void Build(DDMContext* ctx, NetCheckDesign* d, const NetCheckBox* area, const SignalPages* pages) {
  d->Free();
  const Take take{area};
  const int32_t levels = LevelsInUse(ctx);
  // One entry more than there are levels, so that a level number is the index itself; entry 0
  // stays off.
  d->lineLevel.assign(levels + 1, 0);
  d->layerCodes.assign(levels + 1, 0);
  for (int16_t l = 1; l <= levels; ++l) d->layerCodes[l] = LayerCode(ctx, l);
  d->world.padLevel.assign(levels + 1, 0);
  for (int16_t l = 1; l <= levels; ++l) d->lineLevel[l] = NetCheck_LevelChecked(ctx, l) ? 1 : 0;
  // Pads may join on a level only if it is a checked level and some via-layer row names it with a
  // data code of 0 to 3 or 15. The code is masked first: 0x1F counts as 15 and passes, 0x14 counts
  // as 4 and does not.
  if (void* vias = TVT_Of(ctx)) {
    ViaLayerRec* rows = TVT_Get_TvtViaLayerTbl(vias);
    for (int32_t row = 1; rows && row < kViaLayerRows; ++row) {
      const ViaLayerRec* r = TVT_GetViaLayerRec(rows, row);
      if (r && r->layer > 0 && r->level >= 1 && r->level <= levels && d->lineLevel[r->level] &&
          LayerCodeChecked(r->levelCode & 0xF))
        d->world.padLevel[r->level] = 1;
    }
  }
  for (int16_t l = 1; l <= levels; ++l)
    if (d->lineLevel[l]) AddFigureLines(ctx, d, l, take), AddFills(ctx, d, l, take);
  // Has to be taken between the last figure segment and the first signal one. With 120 figure
  // segments, index 120 is the first signal segment.
  d->figureSegments = static_cast<int32_t>(d->world.lines.size());
  SignalLists(ctx, d, take, pages);
  AddSignal(ctx, d, levels, take);

  // This cache ends with the function, but the pads share ownership of its aperture sets, which
  // live on in the world.
  PadApertures apertures(ctx, levels);
  ForEachRecord(kKindFigVias, [&](DataPH*, QNFigRec& v) {
    if (v.kind != kFigKindVia || !take.Pad(v.p.pos.x, v.p.pos.y)) return;
    d->world.pads.push_back({NetCheckPadSource::kFigVia, &v, nullptr, v.p.pos.x, v.p.pos.y,
                             apertures.Of(v.tableNo, (v.status & kFigMirrored) != 0)});
  });
  DDMLRec* sv = d->sigVias ? DDML_Records(d->sigVias) : nullptr;
  for (int32_t i = 0; sv && i < d->sigVias->count; ++i) {
    // Unlike the records from ForEachRecord, list entries may still be marked deleted, so they are
    // tested here.
    if (FigIsDeleted(sv[i].fig) || !take.Pad(sv[i].fig.p.pos.x, sv[i].fig.p.pos.y)) continue;
    d->world.pads.push_back({NetCheckPadSource::kSigVia, &sv[i].fig, nullptr, sv[i].fig.p.pos.x, sv[i].fig.p.pos.y,
                             apertures.Of(sv[i].fig.tableNo, false)});
  }
  ForEachRecord(kKindPartPins, [&](DataPH* page, QNFigRec& pin) {
    if (!take.Pad(pin.p.pos.x, pin.p.pos.y)) return;
    d->world.pads.push_back({NetCheckPadSource::kPin, &pin, page, pin.p.pos.x, pin.p.pos.y,
                             apertures.Of(pin.tableNo, (pin.status & kFigMirrored) != 0)});
  });

  d->world.options = DrcCheckOptions().load(std::memory_order_relaxed);
  // Without check parameters the tolerances keep the zeros of the fresh world.
  if (const DRCParam* param = DDM_OpenDRCParam(ctx))
    std::copy(std::begin(param->tolerance), std::end(param->tolerance), d->world.tolerance);
  // Each lookup opens the design: answered once per level and item pair.
  auto known = std::make_shared<std::unordered_map<uint64_t, int32_t>>();
  d->world.clearance = [known](int16_t level, int32_t a, int32_t b) {
    // Level, first and second item code take separate bit ranges, so no two questions share a key.
    // The order of the codes counts: 18 against 32 and 32 against 18 are asked separately.
    const uint64_t key = (uint64_t(uint16_t(level)) << 32) | (uint64_t(uint16_t(a)) << 16) | uint16_t(b);
    auto it = known->find(key);
    if (it != known->end()) return it->second;
    // The -1 stands if the lookup writes nothing, and the trace takes a negative clearance as 100.
    int32_t v = -1;
    drcClearanceGet(level, a, b, &v);
    return known->emplace(key, v).first->second;
  };
}

}  // namespace

// Page boxes are worth collecting only for an area; without one, every net is loaded directly.
void NetCheck_BuildDesign(DDMContext* ctx, NetCheckDesign* d, const NetCheckBox* area) {
  const SignalPages pages = area ? PagesOf(ctx) : SignalPages{};
  Build(ctx, d, area, area ? &pages : nullptr);
}

namespace {

bool Inside(const NetCheckBox& in, const NetCheckBox& out) {
  return out.x1 <= in.x1 && in.x2 <= out.x2 && out.y1 <= in.y1 && in.y2 <= out.y2;
}

// The reach grown by a quarter of its size on every side: the areas grow
// fast enough for few rounds, and the last takes little beyond the result.
NetCheckBox Wider(const NetCheckBox& b) {
  // The added 1 lets even a box of no width grow. A box from 0 to 400 grows by 101 on each side,
  // to -101 and 501.
  const int64_t gx = (b.x2 - b.x1) / 4 + 1, gy = (b.y2 - b.y1) / 4 + 1;
  return {b.x1 - gx, b.y1 - gy, b.x2 + gx, b.y2 + gy};
}

}  // namespace

// On return the snapshot is the one of the last round, and the indexes in the result refer to it.
// The start is looked up again in each round, because a rebuilt snapshot numbers its candidates
// anew.
NetCheckResult NetCheck_Gather(DDMContext* ctx, NetCheckDesign* d, const NetCheckBox& startBox,
                               const std::function<NetCheckStart(const NetCheckDesign&)>& find) {
  NetCheckBox area = startBox;
  const SignalPages pages = PagesOf(ctx);
  for (bool whole = false;;) {
    Build(ctx, d, whole ? nullptr : &area, &pages);
    const NetCheckStart start = find(*d);
    // This happens at most once: in the whole design a missing start is passed on to the trace as
    // it is.
    if (start.kind == NetCheckStart::kNone && !whole) {
      whole = true;
      continue;
    }
    NetCheckResult r = NetCheck_Trace(d->world, start);
    // A gathering that overflows in a part of the design overflows in all.
    if (whole || r.overflow) return r;
    const NetCheckBox reach = NetCheck_SearchReach(d->world, r);
    // A search that left the area may have missed candidates, so the result is discarded. With an
    // area from 0 to 100 and a reach from -20 to 90, the next round takes -48 to 118.
    if (Inside(reach, area)) return r;
    area = Wider(reach);
  }
}

int32_t NetCheck_FindPad(const NetCheckDesign& d, const void* record) {
  for (size_t i = 0; i < d.world.pads.size(); ++i)
    if (d.world.pads[i].record == record) return static_cast<int32_t>(i);
  // A signal VIA is named by the record its list entry was made from.
  const DDMLRec* sv = d.sigVias ? DDML_Records(d.sigVias) : nullptr;
  for (size_t i = 0; sv && i < d.world.pads.size(); ++i) {
    const NetCheckPad& p = d.world.pads[i];
    if (p.source != NetCheckPadSource::kSigVia) continue;
    // The pad's record is the address of the fig member inside a list entry, so stepping back by
    // that member's offset gives the entry. This holds only for signal VIAs, hence the source test
    // before it.
    const auto* rec = reinterpret_cast<const DDMLRec*>(reinterpret_cast<const char*>(p.record) - offsetof(DDMLRec, fig));
    if (rec->source == record) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t NetCheck_FindLine(const NetCheckDesign& d, const void* record, int16_t level, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2) {
  for (size_t i = 0; i < d.world.lines.size(); ++i) {
    const NetCheckLine& l = d.world.lines[i];
    // With a record given, the level and the end points are ignored and the first match wins; for
    // a fill's page that is its first edge in the snapshot.
    if (record) {
      if (l.record == record) return static_cast<int32_t>(i);
      continue;
    }
    // Figure candidates must be ruled out before the cast below, since only a signal candidate's
    // record is a list entry.
    if (!l.signal || l.seg.level != level) continue;
    const QNFigRec& f = static_cast<const DDMLRec*>(l.record)->fig;
    // The ends match in either order: a search from (0,0) to (100,0) also finds a segment stored
    // from (100,0) to (0,0).
    const bool same = (f.u.ends.x1 == x1 && f.u.ends.y1 == y1 && f.u.ends.x2 == x2 && f.u.ends.y2 == y2) ||
                      (f.u.ends.x1 == x2 && f.u.ends.y1 == y2 && f.u.ends.x2 == x1 && f.u.ends.y2 == y1);
    if (same) return static_cast<int32_t>(i);
  }
  return -1;
}
