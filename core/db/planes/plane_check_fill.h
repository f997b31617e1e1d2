// A fill (a plane page) as check edges for the clearance checks: first the
// page's contours as polygon edges with a polygon header, then those edges as
// check primitives, placed by a part's placement for the fills of parts.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/db/planes/plane_check_edges.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Kind word bits: the low nibble says whether the page is a pad's fill.
inline constexpr int16_t kPolyKindPad = 1;
inline constexpr int16_t kPolyKindFill = 8;
inline constexpr uint32_t kPlanePagePadFill = 0x1000;  // page status of a pad's fill

struct DrcPolyHead {
  int16_t kind;        // the caller's kind, low nibble kPolyKindPad or kPolyKindFill
  int16_t zero2;
  int16_t hatchAlongY; // 1 when the fill is hatched at a nonzero angle
  int16_t zero6;
  int32_t last;        // index of the last edge (edges - 1)
  const void* data;    // the fill page's data
  int16_t level;
  int32_t lineNo;      // plane-line
  int32_t phNet;       // -1 none
  int16_t minusOne;
  int16_t holes;       // outlines after the first
  int16_t minusOne2;
  int32_t logicalNet;  // -1 none
  int16_t zeros[3];
};

// The page's contours as polygon edges written into edges[0 .. capacity): the
// outline, then every island as a hole outline. Nets come from the pin-name
// table when the outline head names a pin it holds; each edge's net is the
// page's net key. *outerLast gets the index of the outline's last edge.
// 1; 0 (header and buffer not to be used) when a contour's record count runs
// past the page or the edges would not fit.
QNT_API int drcPlnConvertPZBtoQN(plat::Hwnd owner, const DataPH* fill, int16_t kind, int16_t level,
                                 DrcPolyHead* head, DrcPolyEdge* edges, int32_t capacity, int32_t* outerLast,
                                 int keepDirection, int32_t lineNo);

// The polygon edges 0 .. last as check edges in out (room for last + 1):
// width and shape of the plane-line's aperture, nets of the edges, the rule of
// the first edge's net on every edge, each point placed by (mirror, rotation
// in thousandths of a degree, origin). Arcs shorter than the smaller of a
// quarter of the width and 0.05 mm become straight edges. With orderEnds the
// straight edges get their ends ordered and carry 'part' as part index.
// 1, or 0 after a bad arc (the box names it).
QNT_API int drcPlnConvertPZBtodrcTantai(DDMContext* ctx, plat::Hwnd owner, const DrcPolyHead* head,
                                        DrcPolyEdge* edges, int32_t part, int32_t last, int16_t level,
                                        int orderEnds, int32_t ox, int32_t oy, int32_t rotation, uint32_t mirror,
                                        DRCLA* out);
// The same for a part's fill: nets from the edges and the header, arcs kept
// as they are (exchanged when mirrored), and with 'quiet' no box; the bad
// arc's placed ends go to the four outputs.
QNT_API int drcPlnConvertPZBtodrc(DDMContext* ctx, plat::Hwnd owner, const DrcPolyHead* head, DrcPolyEdge* edges,
                                  int32_t part, int32_t last, int16_t level, int orderEnds, int32_t ox, int32_t oy,
                                  int32_t rotation, uint32_t mirror, DRCLA* out, int quiet, int32_t* badX1,
                                  int32_t* badY1, int32_t* badX2, int32_t* badY2);
