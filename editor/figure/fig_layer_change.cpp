// Layer change and chain delete of a picked chain of figure lines.
//
// NOTES ON THE DESIGN
// (1) Items name records by {page serial, index}: an insert may re-size the
//     page it stores into, so every record is looked up again when used.
// (2) A line's taper link has one owner: the copy takes it over from the old
//     line and hands it back when a failed change is taken back.
// (3) A failed change is taken back on the old records, not on the copies:
//     what the designer sees afterwards is the design before the command.
#include "editor/figure/fig_layer_change.h"

#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/fig_taper_upkeep.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_search.h"

namespace {

void Report(int op, int16_t level, const QNFigRec& r) {
  by_flag::Report<FigLineKind>(op, level, r, op == kTzmcUpdate);
}

struct Moved {
  by_flag::Found old;
  by_flag::Found copy;
  int16_t from;
};

// Takes a change back: each copy deleted, each old line live again with its
// tapers, the items naming the old lines.
void TakeBack(DDMContext* ctx, plat::Hwnd view, PdlChainItem* items, const std::vector<Moved>& done) {
  for (size_t i = 0; i < done.size(); ++i) {
    const FigAt copy = PdlFoundAt(done[i].copy);
    const FigAt old = PdlFoundAt(done[i].old);
    if (!copy.rec || !old.rec) continue;
    copy.rec->status |= kFigDeleted;
    Report(kTzmcDelete, FigLineKind::Level(copy.page), *copy.rec);
    PdlPaintLine(copy.page, copy.rec, 0, 0);
    old.rec->taperPage = copy.rec->taperPage;
    copy.rec->taperPage = DAMPageNo{};
    DDM_LayerChangeTaper(ctx, view, old.rec, done[i].from);
    old.rec->status &= ~kFigDeleted;
    Report(kTzmcUpdate, done[i].from, *old.rec);
    PdlPaintLine(old.page, old.rec, 0, 1);
    items[i].at = done[i].old;
  }
}

}  // namespace

bool PdlLayerChangeCommit(DDMContext* ctx, plat::Hwnd view, PdlChainItem* items, int32_t count) {
  DataPH* levels = TLV_Get_TlvClass();
  std::vector<Moved> done;
  for (int32_t i = 0; items && i < count; ++i) {
    const FigAt old = PdlFoundAt(items[i].at);
    if (!old.rec) continue;
    const int16_t from = FigLineKind::Level(old.page);
    const int16_t to = levels ? TLV_GetSwapLevel(levels, from) : from;
    QNFigRec copy = *old.rec;
    DataPH* page = nullptr;
    QNFigRec* stored = PDL_InsertNewData(to, &copy, &page);
    if (!stored || !page) {
      TakeBack(ctx, view, items, done);
      return false;
    }
    const by_flag::Found at = by_flag::FoundAt<FigLineKind>(page, stored);
    done.push_back({items[i].at, at, from});
    const FigAt was = PdlFoundAt(items[i].at);  // looked up again after the insert
    was.rec->taperPage = DAMPageNo{};
    DDM_LayerChangeTaper(ctx, view, stored, to);
    was.rec->status |= kFigDeleted;
    Report(kTzmcDelete, from, *was.rec);
    PdlPaintLine(was.page, was.rec, 0, 0);
    PdlPaintLine(page, stored, 0, 1);
    items[i].at = at;
  }
  return true;
}

int PdlChainDeleteApply(DDMContext* ctx, PdlChainItem* items, int32_t count, int restore) {
  for (int32_t i = 0; items && i < count; ++i) {
    const FigAt at = PdlFoundAt(items[i].at);
    if (!at.rec || ((at.rec->status & kFigDeleted) != 0) == !restore) continue;  // already as asked
    const int16_t level = FigLineKind::Level(at.page);
    if (restore) {
      at.rec->status &= ~kFigDeleted;
      Report(kTzmcUpdate, level, *at.rec);
    } else {
      at.rec->status |= kFigDeleted;
      Report(kTzmcDelete, level, *at.rec);
    }
    DDM_Edit_CripFigTaperDelete(ctx, at.rec, !restore);
    PdlPaintLine(at.page, at.rec, 0, restore ? 1 : 0);
  }
  return 1;
}
