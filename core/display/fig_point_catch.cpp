// Figure point catch over the level pages of the design root.
//
// NOTES ON THE DESIGN
//
// (1) The tolerance comes from a transform-only context: the catch takes no
//     device context and no surface lock, so it may run on any thread while
//     the view paints.
// (2) The record always holds room for one hit more than it has: it grows
//     by one entry after every hit.
#include "core/display/fig_point_catch.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_hit.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/display/transform_context.h"
#include "core/tables/level_table.h"

namespace {

constexpr const char* kCaption = "FIG_PointCatch";
constexpr uint32_t kFigPassed = 0xE0000000u;  // deleted, selected, highlighted
constexpr uint32_t kPlaneSkipped = 0x8000;
constexpr int kPixels = 3;

size_t Bytes(int32_t hits) { return sizeof(FigCatchObj) + sizeof(FigCatchHit) * size_t(hits); }

class Scan {
 public:
  Scan(DDMContext* ctx, plat::Hwnd window, FigCatchObj* rec)
      : ctx_(ctx), window_(window), rec_(rec), levels_(DDM_Open_LevelTable(ctx)) {}

  FigCatchObj* Run() {
    PCBInfData* root = DDM_Open_PCBInfData(ctx_);
    const int32_t count = root ? std::max(root->lists[2].count, 0) : 0;
    const int32_t firstPage = rec_->pageIndex;
    for (int32_t li = rec_->levelIndex; !done_ && li < count; ++li) {
      auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx_->dam, DDM_PCBInf_GetEntry(root, 2, li)));
      if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
      if (rec_->level == 0) {
        rec_->level = lp->level;
      } else if (lp->level != rec_->level || Locked(rec_->level)) {
        continue;
      }
      if (Hidden(rec_->level)) continue;
      const int32_t pages = FigLevelPageEntryCount(lp);
      for (int32_t pi = li == rec_->levelIndex ? firstPage : 0; !done_ && pi < pages; ++pi) {
        DataPH* h = dAM_GetPage(ctx_->dam, DDM_LevelPage_GetEntry(lp, pi));
        if (!h) continue;
        if (h->dataCode == kPageCodeFigLinePage && (rec_->kindMask & (kFigCatchLines | kFigCatchArcs)))
          LinePage(h, li, pi);
        else if (h->dataCode == kPageCodePlanePage && (rec_->kindMask & kFigCatchPlanes))
          PlanePage(h, li, pi);
      }
      // Root pages can move while the record grows; take the root again.
      root = DDM_Open_PCBInfData(ctx_);
    }
    return rec_;
  }

 private:
  bool Locked(int16_t level) const { return levels_ && TLV_CheckLevelLock(levels_, level) != 0; }
  bool Hidden(int16_t level) const { return levels_ && (TLV_Get_DispSts(levels_, level) & kLevDispHidden); }

  void LinePage(DataPH* h, int32_t li, int32_t pi) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    for (int32_t i = 0; i < n; ++i) {
      const QNFigRec& r = recs[i];
      if (r.status & kFigPassed) continue;
      const bool line = r.kind == kFigKindLine;
      if (line && !(rec_->kindMask & kFigCatchLines)) continue;
      if (!line && !(rec_->kindMask & kFigCatchArcs)) continue;
      const int hit = line ? pDL_PointOnLine(0, rec_->point, rec_->tolerance.x, rec_->tolerance.y, &r)
                           : pDL_PointOnArc(0, rec_->point, rec_->tolerance.x, rec_->tolerance.y, &r);
      if (hit <= 0) continue;
      rec_->recordIndex = i + 1;
      Append(h, &recs[i], i, li, pi);
      return;
    }
  }

  void PlanePage(DataPH* h, int32_t li, int32_t pi) {
    const auto level = int16_t(h->key[1].value);
    if ((h->status & kPlaneSkipped) || Locked(level) || Hidden(level)) return;
    if (pZB_PointOnPlane(ctx_, h, rec_->point, rec_->tolerance.x, rec_->tolerance.y, nullptr) < 0) return;
    Append(h, DAM_GetPageData(h), 0, li, pi);
  }

  void Append(DataPH* h, void* record, int32_t index, int32_t li, int32_t pi) {
    rec_->hits[rec_->hitCount++] = FigCatchHit{int32_t(h->pageNo), record, index};
    rec_->pageIndex = pi;
    rec_->levelIndex = li;
    auto* grown = static_cast<FigCatchObj*>(MemReAlloc(window_, rec_, Bytes(rec_->hitCount + 1), kCaption));
    if (grown) {
      rec_ = grown;
      return;
    }
    // Without room for another hit the scan ends with what it has.
    done_ = true;
  }

  DDMContext* ctx_;
  plat::Hwnd window_;
  FigCatchObj* rec_;
  DataPH* levels_;
  bool done_ = false;
};

}  // namespace

FigCatchObj* FIG_PointCatch(plat::Hwnd window, const ViewWndState* view, DDMContext* ctx, int32_t x, int32_t y,
                            int16_t level, int32_t kindMask) {
  auto* rec = static_cast<FigCatchObj*>(MemAlloc(window, Bytes(1), kCaption));
  if (!rec) return nullptr;
  DisplaySC sc{};
  if (DSP_TransformSC(window, view, &sc)) rec->tolerance = DSP_DWtoLWz(&sc, kPixels, kPixels);
  rec->kindMask = kindMask;
  rec->level = level;
  rec->point = FmtXY{x, y};
  rec->start = 1;
  if (!ctx) return rec;
  return Scan(ctx, window, rec).Run();
}
