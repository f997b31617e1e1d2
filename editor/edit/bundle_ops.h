// The bundle operations the bundle-line commands call: which lines form a
// bundle, which pieces join it, its route and corner, and the checks and
// changes of a bundle move or corner delete. The table holds the core's
// bundle operations (core/db/figures/bundle_ops.h); tests may put others in.
// An empty entry finds nothing and changes nothing. Each is given the mark
// of the bundle's picked records (2).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/fig_chain.h"
#include "platform/msgbox.h"

struct DDMContext;

struct BundleOps {
  // Marks the figure lines inside the polygon of n points; above 0 when any.
  int (*catchLineInPolygon)(DDMContext* ctx, plat::Hwnd view, uint32_t mark, int32_t n, const FmtXY* points);
  // The bundle's end object (fromArea 1 after a box or polygon, 0 after a
  // chain), null on failure.
  void* (*makeEndObject)(DDMContext* ctx, plat::Hwnd view, int fromArea, uint32_t mark);
  // Extends a chain pick into the bundle's chained lines (and vias); the list
  // and its count are updated to the chain's lines, and exactly the chain's
  // lines and vias carry the mark. Nonzero on success.
  int (*catchChainViaLine)(DDMContext* ctx, plat::Hwnd view, uint32_t mark, int withVias, int32_t* count,
                           PdlChainItem** list);
  // The bundle's route for a corner delete, null with *error on failure.
  void* (*catchRouteLine)(DDMContext* ctx, plat::Hwnd view, uint32_t mark, int* error);
  int (*lineTaperCheck)(DDMContext* ctx, void* endObject, uint32_t mark, int mode);
  int (*cornerDelete)(DDMContext* ctx, void* route, uint32_t mark);
  int (*cornerDeleteBack)(DDMContext* ctx, uint32_t mark);
  // Move checks: nonzero when the move may be made; *error -5 when a moved
  // via would touch a pin or via.
  int (*checkMoveVia)(DDMContext* ctx, void* endObject, uint32_t mark, int32_t dx, int32_t dy, int* error);
  int (*checkRubberLine)(DDMContext* ctx, void* endObject, uint32_t mark, int32_t dx, int32_t dy);
  int (*moveRubberLine)(DDMContext* ctx, void* endObject, uint32_t mark, int32_t dx, int32_t dy);
  int (*moveRubberLineBack)(DDMContext* ctx, int32_t dx, int32_t dy);
  // Frees an end object or a route.
  void (*freeObject)(void* object);
};

extern BundleOps gBundleOps;

// Clear the work marks of the move (figure-line values 2, 16, 32, 64, 128,
// via value 2) and of the corner delete (figure-line values 2, 16, 128, via
// value 2).
void BundleMoveMarksClear();
void BundleCornerMarksClear();
