#include "editor/edit/bundle_ops.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/bundle_ops.h"

namespace {

BundleTanObj* Ends(void* o) { return static_cast<BundleTanObj*>(o); }

}  // namespace

BundleOps gBundleOps{
    [](DDMContext* ctx, plat::Hwnd view, uint32_t mark, int32_t n, const FmtXY* points) -> int {
      return DDM_Bundle_CatchLineInTakaku(ctx, view, mark, 3, 0, n, points);
    },
    [](DDMContext* ctx, plat::Hwnd view, int fromArea, uint32_t mark) -> void* {
      return DDM_Bundle_MakeTanObj(ctx, view, fromArea, mark);
    },
    nullptr,  // the chain walk of a bundle is not built yet
    [](DDMContext* ctx, plat::Hwnd view, uint32_t mark, int* error) -> void* {
      return DDM_Bundle_CatchRouteLine(ctx, view, mark, error);
    },
    [](DDMContext* ctx, void*, uint32_t mark, int mode) { return DDM_Bundle_LineTaperCheck(ctx, mark, mode); },
    [](DDMContext* ctx, void* route, uint32_t mark) {
      return DDM_Bundle_CDelete(ctx, static_cast<BundleRouteObj*>(route), mark);
    },
    [](DDMContext* ctx, uint32_t mark) {
      DDM_Bundle_CDeleteOback(ctx, mark);
      return 1;
    },
    [](DDMContext* ctx, void* ends, uint32_t mark, int32_t dx, int32_t dy, int* error) {
      return DDM_Bundle_CheckMoveVia(ctx, Ends(ends), mark, dx, dy, error);
    },
    [](DDMContext* ctx, void* ends, uint32_t mark, int32_t dx, int32_t dy) {
      return DDM_Bundle_CheckRubberLine(ctx, Ends(ends), mark, dx, dy);
    },
    [](DDMContext* ctx, void*, uint32_t mark, int32_t dx, int32_t dy) {
      return DDM_Bundle_MoveRubberLine(ctx, mark, dx, dy);
    },
    [](DDMContext* ctx, int32_t dx, int32_t dy) {
      DDM_Bundle_ObackRubberLine(ctx, dx, dy);
      return 1;
    },
    [](void* object) { MemFree(nullptr, object, "BundleOps"); },
};
