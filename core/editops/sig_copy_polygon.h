// The copy's polygon catch: every signal segment and via inside a closed
// polygon or crossing its boundary, handed to the chain building; and the
// boundary-crossing tests of a segment, an arc and a via's pads.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_copy_chain.h"
#include "core/qnt_api.h"

struct SelectObj;

// 1 when the shape crosses an edge of the closed polygon of n vertices
// (the closing edge included), else 0.
QNT_API int DDM_SigLineCopy_CheckCrossLineAndLines(int32_t n, const FmtXY* polygon, int32_t x1, int32_t y1,
                                                   int32_t x2, int32_t y2);
// The arc from start to end about the centre (direction not 0: end to start).
QNT_API int DDM_SigLineCopy_CheckCrossArcAndLines(int32_t n, const FmtXY* polygon, int32_t sx, int32_t sy, int32_t ex,
                                                  int32_t ey, int32_t cx, int32_t cy, int32_t r, int32_t direction);
// A pad of the via number on any used level.
QNT_API int DDM_SigLineCopy_CheckCrossViaAndLines(DDMContext* ctx, int32_t n, const FmtXY* polygon, int32_t cx,
                                                  int32_t cy, int32_t viaNo);
// The copy-entry flags of a segment for the polygon: the open bits of the
// parts (straight part, fillet arc at its first point) inside or crossing it.
uint32_t SigCopyPolygonSegmentFlags(int32_t n, const FmtXY* polygon, const SigCopySegment& seg);
// Fills *lines and *vias (slots given empty; the caller frees them) with copy
// entries of what the polygon catches and builds *obj from them. 1 when a
// chain object was built, else 0 with *obj null.
QNT_API int DDM_SigLineCopy_TakakuCatch(plat::Hwnd owner, DDMContext* ctx, int32_t n, const FmtXY* polygon,
                                        SelectObj** lines, SelectObj** vias, SigCopyChainObj** obj, uint32_t* refusal,
                                        int mode);
