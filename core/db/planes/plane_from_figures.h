// Planes from closed chains of figure lines and arcs: the editor collects
// the chains (the outline first, then its islands), each figure touching the
// one before at one of its ends; a figure's direction in the chain follows
// from which of its ends touches.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// One closed chain, its figures in chain order.
struct PdlChain {
  int32_t count;
  QNFigRec* const* figures;
};

// The chains of a new plane, the outline's first.
struct PdlPolygonSet {
  int16_t level;
  int32_t chainCount;
  int32_t elementNo;  // the new plane's
  const PdlChain* const* chains;
};

// The records a chain becomes after its head: one point per figure, a centre
// per arc and the closing record.
QNT_API int32_t PZB_PDLChainRecords(const PdlChain* chain);

// Writes the chain as one contour at records[*index] (head of the given kind
// with N = n, origin 0, no pin, no net), widening *rect by its lines' points
// and arcs' extents; a figure that is neither line nor arc takes its record
// unwritten. Sets *index past the contour and returns it. The chain is not
// checked for closure: the closing record takes its final end.
QNT_API int32_t PZB_SetPDLOnePolygonToPZB(PzbRec* records, int32_t* index, uint16_t headKind, int32_t lineNo,
                                          int32_t hatchAngle, int32_t n, const PdlChain* chain, MinMaxRect* rect);

// A new plane page on the set's level (net -1, the active plane-line, the
// given hatching angle) holding the chains; its area is the widened *rect
// and its outline carries the set's element number. Null when the page
// cannot be had or the set has no chain (nothing is written then).
QNT_API DataPH* APL_PZB_PDLtoPZB(const PdlPolygonSet* set, int32_t hatchAngle, MinMaxRect* rect);
