// Layer change of a picked chain of figure lines: the lines and the vias at
// the chain's ends.
//
// NOTES ON THE DESIGN
// (1) Items name records by {page serial, index}, the edit batch by page and
//     index: an insert may re-size the page it stores into, so every record
//     is looked up again when used.
// (2) A line's taper link has one owner: the copy takes it over from the old
//     line. The batch kept the tapers' images with the old line, so a take
//     back deletes the copy with its tapers and gives the old line its own
//     again.
// (3) A failed change is taken back whole by the batch: what the designer
//     sees afterwards is the design before the command.
#include "editor/figure/fig_layer_change.h"

#include <string>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_upkeep.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_via_records.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_search.h"
#include "platform/sjis.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_search.h"

namespace {

constexpr int32_t kNear = 100;

bool InChain(const PdlChainItem* items, int32_t count, by_flag::Found f) {
  for (int32_t i = 0; items && i < count; ++i)
    if (items[i].at.serial == f.serial && items[i].at.index == f.index) return true;
  return false;
}

// Lines other than the chain's with an end on the point on the level.
bool OthersEndAt(DDMContext* ctx, const PdlChainItem* items, int32_t count, int16_t level, FmtXY at) {
  bool other = false;
  PdlSearchEndPointEach(ctx, level, at, [&](QNFigRec* r, DataPH* page, int32_t) {
    other = !InChain(items, count, by_flag::FoundAt<FigLineKind>(page, r));
    return !other;
  });
  return other;
}

QNFigRec ActiveVia(FmtXY at) {
  QNFigRec v{};
  void* vias = TVT_Get_TvtClass();
  PdvMakeNewVia(kFigKindVia, &v, vias ? TVT_Get_ActiveQNViaNo(vias) : 0, 0, 0, at, nullptr, -1);
  return v;
}

std::string LevelName(DataPH* levels, int16_t level) {
  const char* name = levels ? TLV_Get_LevelName(levels, level) : nullptr;
  return name ? plat::FromSjis(name) : std::string();
}

}  // namespace

PdlViaPlan PdlLayerChangeViaPlan(DDMContext* ctx, plat::Hwnd owner, const PdlChainItem* items, int32_t count,
                                        int16_t level, FmtXY at, int32_t* cancel) {
  PdlViaPlan plan{kPdlEndKeep, {}};
  if (cancel) *cancel = 0;
  DataPH* levels = TLV_Of(ctx);
  const int16_t target = levels ? TLV_GetSwapLevel(levels, level) : level;
  const int32_t used = levels ? TLV_Get_Level_UseNum(levels) : 0;
  int32_t marks[kPdlLevelMarks] = {};
  DataPH* page = nullptr;
  QNFigRec* via = PdvPickMovable(ctx, level, at, &page);
  if (via && Distance_Pnt_to_Pnt(via->p.pos.x, via->p.pos.y, at.x, at.y) < kNear) {
    const by_flag::Found found = by_flag::FoundAt<FigViaKind>(page, via);
    PdvAptNoByLevel(*via, marks);
    for (int16_t l = 1; l <= used && l < kPdlLevelMarks; ++l)
      if (l != target && marks[l] > 0 && OthersEndAt(ctx, items, count, l, at)) return plan;
    return {kPdlEndDeleteVia, found};
  }
  if (!OthersEndAt(ctx, items, count, level, at)) return plan;
  const QNFigRec made = ActiveVia(at);
  PdvAptNoByLevel(made, marks);
  plan.action = kPdlEndPlaceVia;
  const bool padHere = level >= 0 && level < kPdlLevelMarks && marks[level] > 0;
  const bool padThere = target >= 0 && target < kPdlLevelMarks && marks[target] > 0;
  if (padHere && padThere) return plan;
  const std::string name = LevelName(levels, padHere ? target : level);
  const std::string text = "［" + name + "］にフラッシュの設定がありません。配置しますか";
  if (plat::MessageBox(owner, text, "警　告", plat::MB_YESNO) != plat::IDYES && cancel) *cancel = -1;
  return plan;
}

int PdlLayerChangeVias(DDMContext* ctx, EditBatch& batch, PdlViaPlan plans[2], FmtXY start, FmtXY end,
                       int16_t level) {
  for (int k = 0; plans && k < 2; ++k) {
    PdlViaPlan& plan = plans[k];
    const FmtXY at = k == 0 ? start : end;
    if (plan.action == kPdlEndPlaceVia) {
      DataPH* page = nullptr;
      if (PdpPinSearchOnLayer(ctx, level, at.x, at.y, &page) ||
          PdvSearchLevel(ctx, 1, level, 0, kPdlTestPoint, &at, &page)) {
        plan.action = kPdlEndKeep;
        continue;
      }
      QNFigRec made = ActiveVia(at);
      QNFigRec* stored = PDV_InsertNewData(&made, &page);
      if (!stored) {
        plan.action = kPdlEndKeep;
        continue;
      }
      plan.via = by_flag::FoundAt<FigViaKind>(page, stored);
      batch.Added(ctx, page, stored);
    } else if (plan.action == kPdlEndDeleteVia) {
      const FigAt v = PdvFoundAt(plan.via);
      if (!v.rec || (v.rec->status & kFigDeleted) || !batch.Follow(ctx, v.page, v.rec)) continue;
      v.rec->status |= kFigDeleted;
      batch.Settle(ctx, batch.Count() - 1);  // told deleted now, as the lines' copies were stored
    }
    if (plan.action == kPdlEndKeep) continue;
    const FigAt v = PdvFoundAt(plan.via);
    if (v.rec) PdvPaintVia(v.page, v.rec, (v.rec->status & kFigDeleted) ? 0 : 1);
  }
  return 1;
}

bool PdlLayerChangeCommit(DDMContext* ctx, plat::Hwnd, EditBatch& batch) {
  DataPH* levels = TLV_Of(ctx);
  // The copies join the batch after the lines it held.
  const size_t held = batch.Count();
  for (size_t i = 0; i < held; ++i) {
    DataPH* page = nullptr;
    const QNFigRec* old = batch.Record(ctx, i, &page);
    if (!old || FigIsDeleted(*old) || FigIsVia(*old)) continue;
    const int16_t from = FigLineKind::Level(page);
    const int16_t to = levels ? TLV_GetSwapLevel(levels, from) : from;
    QNFigRec copy = *old;
    copy.status &= ~(kFigInUse | kFigHeld);
    DataPH* at = nullptr;
    QNFigRec* stored = PDL_InsertNewData(to, &copy, &at);
    if (!stored || !at) {
      // The members saw records come and go: they redraw after the take back.
      batch.AskRedraw();
      batch.TakeBack(ctx);
      return false;
    }
    batch.Added(ctx, at, stored);
    // The copy takes the line's tapers over (note (2)).
    if (QNFigRec* was = batch.Record(ctx, i)) was->taperPage = DAMPageNo{};
    DDM_LayerChangeTaper(ctx, batch, stored, to);
    batch.Delete(ctx, i);
  }
  return true;
}
