// The edges of a large outline set (a fill piece, a converted plane) found by
// place: a grid over the primitives' extents, so that the point-in-fill test
// and the walks of an outline against a pad, a line or another outline look
// only at the edges near what they measure. A fill piece builds its grid on
// the first question and keeps it; small pieces test each edge's box. Answers
// are exactly those of the whole walk. Several threads may ask about one
// piece at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "editor/drc/drc_area.h"
#include "editor/drc/drc_index.h"

struct DrcFillPiece;

// The grid of edges[0 .. count - 1]: each primitive's extent widened by 1
// (an arc's whole circle), and the last primitive of each outline.
struct DrcEdgeGrid {
  DrcIndex index;
  std::vector<int32_t> ends;
  int32_t widest = 0;  // the widest primitive's width

  void Build(const DRCLA* edges, int32_t count);
  // Plane_inside_check(x, y, count - 1, edges) over the edges it was built on.
  bool Inside(const DRCLA* edges, int32_t x, int32_t y) const;
};

class DrcFillEdges {
 public:
  DrcFillEdges() = default;
  // A copy is a new piece: it builds its own grid when asked.
  DrcFillEdges(const DrcFillEdges&) {}
  DrcFillEdges& operator=(const DrcFillEdges&);
  ~DrcFillEdges();

  // The piece's grid, built on first use; null for a piece too small for one.
  const DrcEdgeGrid* Of(const DrcFillPiece& piece) const;

 private:
  mutable std::mutex build_;
  mutable std::atomic<const DrcEdgeGrid*> ready_{nullptr};
  mutable std::unique_ptr<DrcEdgeGrid> grid_;
};

// Plane_inside_check over the piece's primitives.
bool DrcFill_Inside(const DrcFillPiece& piece, int32_t x, int32_t y);
// The primitives that may come within 'reach' of the area, ascending, into
// *out: those whose extent, widened by half their width and 1 more, meets the
// area grown by reach (every primitive under DrcIndex_SetLiteral(1)). A
// primitive left out lies, with its width, more than reach outside the area.
void DrcFill_EdgesNear(const DrcFillPiece& piece, const DrcCheckArea& area, int64_t reach, std::vector<int32_t>* out);

// A line's or arc's extent (an arc's whole circle), and how far beyond it,
// with the other side's half width added by DrcFill_EdgesNear, the measure
// of a pair of primitives can find anything: half its width, the clearance,
// the connection allowance and a margin for rounding.
DrcCheckArea DrcFill_EdgeExtent(const DRCLA& e);
int64_t DrcFill_PairReach(const DRCLA& e, int32_t clearance, int32_t tolerance);
