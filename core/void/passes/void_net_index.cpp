#include "core/void/passes/void_net_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_internal.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/page_store.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/tables/line_table.h"
#include "core/void/clearance_shape.h"

namespace {

constexpr MinMaxRect kEmpty{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
constexpr MinMaxRect kEverywhere{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
// Rounding of the shapes' sides, taken generously.
constexpr int32_t kSlack = 2;

void Cover(MinMaxRect* b, int64_t lx, int64_t ly, int64_t hx, int64_t hy) {
  auto clamp = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  b->minx = std::min(b->minx, clamp(lx));
  b->miny = std::min(b->miny, clamp(ly));
  b->maxx = std::max(b->maxx, clamp(hx));
  b->maxy = std::max(b->maxy, clamp(hy));
}

struct State {
  DDMContext* ctx;
  std::map<int16_t, std::vector<VoidNetBox>> levels;
  std::map<int16_t, std::unordered_map<int32_t, MinMaxRect>> viaExtents;
};

thread_local State* gState = nullptr;

// The pad and hole shapes of a via number at distance 0 about the origin.
MinMaxRect ViaExtent(State& st, int16_t level, int32_t viaNo) {
  auto& cache = st.viaExtents[level];
  auto it = cache.find(viaNo);
  if (it != cache.end()) return it->second;
  MinMaxRect ext = kEmpty;
  for (Heiro* c : {PadClearanceShape(st.ctx, 0, kEverywhere, level, viaNo, 0, 0),
                   ViaHoleClearanceShape(st.ctx, 0, kEverywhere, level, viaNo, 0, 0)}) {
    if (!c) continue;
    Cover(&ext, int64_t{c->box.minx} - kSlack, int64_t{c->box.miny} - kSlack, int64_t{c->box.maxx} + kSlack,
          int64_t{c->box.maxy} + kSlack);
    HeiroFree(c);
  }
  cache.emplace(viaNo, ext);
  return ext;
}

void AddStrings(State& st, int16_t level, const NetGrpData* grp, void* page, VoidNetBox* e) {
  DDMLHead* list = DDM_SigPageToDDML(st.ctx, level, nullptr, grp, page, 0);
  if (!list) return;
  void* lines = DDM_Open_LineLineTable(st.ctx);
  for (int32_t i = 0; i < list->count; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    FmtXY lo, hi;
    int32_t w = TLL_Get_ZLinWidth(lines, f.tableNo);
    if (f.kind == kFigKindLine)
      Lin_MinMaxPointGetWidth(f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, w, w, &lo, &hi);
    else if (f.kind == kFigKindArcCw || f.kind == kFigKindArcCcw)
      Arc_MinMaxPointGetWidth(f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, f.p.centre.x, f.p.centre.y,
                              f.length, f.kind == kFigKindArcCw, w, &lo, &hi);
    else
      continue;
    Cover(&e->box, int64_t{lo.x} - kSlack, int64_t{lo.y} - kSlack, int64_t{hi.x} + kSlack, int64_t{hi.y} + kSlack);
  }
  MemFree(nullptr, list, nullptr);
}

void AddVias(State& st, int16_t level, void* page, VoidNetBox* e) {
  int64_t end = int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes;
  int32_t n = DAM_GetCount(st.ctx->dam, page);
  for (int32_t i = 0; i < n; ++i) {
    int64_t at = kSigPageFirstRecord + int64_t{i} * kSigViaBytes;
    if (at + kSigViaBytes > end) break;
    SigVia via;
    std::memcpy(&via, static_cast<const char*>(page) + at, sizeof via);
    MinMaxRect ext = ViaExtent(st, level, via.viaNo);
    if (ext.minx > ext.maxx) continue;
    Cover(&e->box, int64_t{via.x} + ext.minx, int64_t{via.y} + ext.miny, int64_t{via.x} + ext.maxx,
          int64_t{via.y} + ext.maxy);
  }
}

// The net's box as the signal pass walks its pages.
VoidNetBox NetBox(State& st, int16_t level, const NetGrpData* grp) {
  VoidNetBox e{kEmpty, 0, true};
  int32_t pages = grp->count < NetGrpListRoom(grp) ? grp->count : NetGrpListRoom(grp);
  for (int32_t k = 0; k < pages; ++k) {
    DAMPageNo no = NetGrpPageAt(grp, k);
    void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(st.ctx->dam, no);
    if (!page) continue;
    ++e.pages;
    switch (DAM_GetPageCode(page)) {
      case kPageCodeSigString:
        AddStrings(st, level, grp, page, &e);
        break;
      case kPageCodeSigVia:
        AddVias(st, level, page, &e);
        break;
      case kPageCodeSigTaper:
        e.exact = false;
        break;
      default:
        break;
    }
  }
  return e;
}

}  // namespace

VoidNetIndexScope::VoidNetIndexScope(DDMContext* ctx) {
  delete gState;
  gState = new State{ctx, {}, {}};
}

VoidNetIndexScope::~VoidNetIndexScope() {
  delete gState;
  gState = nullptr;
}

const VoidNetBox* VoidNetIndexEntry(DDMContext* ctx, int16_t level, int32_t j) {
  if (!gState || gState->ctx != ctx) return nullptr;
  auto it = gState->levels.find(level);
  if (it == gState->levels.end()) {
    std::vector<VoidNetBox> table;
    int32_t n = NetListCount(ctx);
    for (int32_t i = 0; i < n; ++i) {
      const NetGrpData* grp = NetListGroup(ctx, i);
      table.push_back(grp ? NetBox(*gState, level, grp) : VoidNetBox{kEmpty, 0, false});
    }
    it = gState->levels.emplace(level, std::move(table)).first;
  }
  return j >= 0 && size_t(j) < it->second.size() ? &it->second[size_t(j)] : nullptr;
}
