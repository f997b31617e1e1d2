// The physical net numbers of the board.
//
// NOTES ON THE DESIGN
// (1) A signal line counts with its string's physical net, the net its
//     check segments carry.
// (2) Levels: pins and vias are taken from every level; lines, figure lines
//     and fills only from levels whose board check is on (fills also from
//     level 0).
#include "core/nets/phys_net_numbers.h"

#include <algorithm>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"

namespace {

constexpr int32_t kFigRecBytes = 60;
constexpr uint32_t kPlanePageGone = 0x8000;

void Add(std::vector<int32_t>* out, int32_t net) {
  if (net >= 0) out->push_back(net);
}

template <typename Fn>
void ForEachLiveFigure(DDMContext* ctx, void* page, Fn fn) {
  const int64_t n = std::min<int64_t>(SigPageCount(ctx, page), SigPageDataBytes(page) / kFigRecBytes);
  for (int64_t i = 0; i < n; ++i) {
    const auto* r = reinterpret_cast<const QNFigRec*>(static_cast<char*>(page) + i * kFigRecBytes);
    if (!(r->status & kFigDeleted)) fn(*r);
  }
}

// fn(level, page, code) for every data page of the root's level pages.
template <typename Fn>
void ForEachLevelPage(DDMContext* ctx, Fn fn) {
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH*, void* page) { fn(level, page, DAM_GetPageCode(page)); });
}

int32_t FillNet(DDMContext* ctx, void* page) {
  const int64_t n = std::min<int64_t>(SigPageCount(ctx, page), SigPageDataBytes(page) / int64_t(sizeof(PzbRec)));
  const auto* recs = static_cast<const PzbRec*>(page);
  for (int64_t i = 0; i < n; ++i)
    if (recs[i].head.kind == kPzbOutlineHead) return recs[i].head.phNet;
  return -1;
}

}  // namespace

void DDM_PhysNetNumbers(DDMContext* ctx, std::vector<int32_t>* out) {
  if (!ctx || !out) return;
  for (int32_t i = 0; i < SymPartCount(ctx); ++i)
    if (SymPlace* part = SymPartAt(ctx, i))
      ForEachPartPage(ctx, part, kPageCodePinFigure,
                      [&](void* page) { ForEachLiveFigure(ctx, page, [&](const QNFigRec& r) { Add(out, r.phNet); }); });
  ForEachLevelPage(ctx, [&](int16_t, void* page, uint32_t code) {
    if (code == kPageCodeFigViaPage) ForEachLiveFigure(ctx, page, [&](const QNFigRec& r) { Add(out, r.phNet); });
  });
  ForEachLiveVia(ctx, [&](const SigVia& v, NetGrpData&) { return Add(out, v.physNet), false; });

  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int32_t used = levels ? TLV_Get_Level_UseNum(levels) : 0;
  auto checked = [&](int16_t k) { return levels && k >= 0 && k <= used && TLV_Get_DrcMode(levels, k) == 0; };
  // One walk per kind, gathered by level and then given out in level order.
  using ByLevel = std::vector<std::vector<int32_t>>;
  ByLevel lines(size_t(used) + 1), figLines(size_t(used) + 1), fills(size_t(used) + 1);
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->level >= 1 && checked(s->level) && !(s->status & kSigStsDeleted)) Add(&lines[size_t(s->level)], s->physNet);
      return false;
    });
    return false;
  });
  ForEachLevelPage(ctx, [&](int16_t level, void* page, uint32_t code) {
    if (!checked(level)) return;
    if (level >= 1 && code == kPageCodeFigLinePage)
      ForEachLiveFigure(ctx, page, [&](const QNFigRec& r) { Add(&figLines[size_t(level)], r.phNet); });
    else if (code == kPageCodePlanePage && !(DAM_GetStatus(ctx->dam, page) & kPlanePageGone))
      Add(&fills[size_t(level)], FillNet(ctx, page));
  });
  for (const ByLevel* kind : {&lines, &figLines, &fills})
    for (const std::vector<int32_t>& nets : *kind) out->insert(out->end(), nets.begin(), nets.end());
}
