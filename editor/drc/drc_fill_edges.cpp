// The grid of a fill piece's edges (see drc_fill_edges.h).
#include "editor/drc/drc_fill_edges.h"

#include <algorithm>
#include <climits>

#include "core/base/check/fill_geometry.h"
#include "editor/drc/drc_shapes.h"

namespace {

// Pieces of fewer primitives are walked whole.
constexpr size_t kGridFrom = 48;

int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A primitive's extent widened by 1 (3 more for an arc, for ends rounded off
// its circle), so that the inside test and the measures find nothing
// outside it.
DrcCheckArea EdgeBox(const DRCLA& e) {
  const DrcCheckArea x = DrcFill_EdgeExtent(e);
  const int64_t more = (e.kind == kDrclaArc || (e.flags & kDrclaFlagArc)) ? 4 : 1;
  return {Clamp(x.minX - more), Clamp(x.minY - more), Clamp(x.maxX + more), Clamp(x.maxY + more)};
}

}  // namespace

void DrcEdgeGrid::Build(const DRCLA* edges, int32_t count) {
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(static_cast<size_t>(std::max(count, 0)));
  ends.clear();
  widest = 0;
  for (int32_t i = 0; i < count; ++i) {
    boxes.push_back(EdgeBox(edges[i]));
    widest = std::max(widest, edges[i].width);
    if ((edges[i].flags & kDrclaFlagLastEdge) || i == count - 1) ends.push_back(i);
  }
  index.Build(std::move(boxes));
}

bool DrcEdgeGrid::Inside(const DRCLA* edges, int32_t x, int32_t y) const {
  // Only edges that reach the point's row, left of the point or at it, can
  // meet the ray (toward smaller x) or hold the point; an edge wholly to the
  // right only ends a vertex pending on the ray, as the gap its absence
  // leaves in the list does.
  thread_local std::vector<int32_t> near;
  index.Query(DrcCheckArea{INT32_MIN, y, x, y}, &near);
  return Plane_inside_check_near(x, y, edges, ends.data(), static_cast<int32_t>(ends.size()), near.data(),
                                 static_cast<int32_t>(near.size())) != 0;
}

DrcFillEdges& DrcFillEdges::operator=(const DrcFillEdges&) {
  std::lock_guard<std::mutex> lock(build_);
  ready_.store(nullptr);
  grid_.reset();
  return *this;
}

DrcFillEdges::~DrcFillEdges() = default;

const DrcEdgeGrid* DrcFillEdges::Of(const DrcFillPiece& piece) const {
  if (piece.prims.size() < kGridFrom) return nullptr;
  const DrcEdgeGrid* g = ready_.load(std::memory_order_acquire);
  if (!g) {
    std::lock_guard<std::mutex> lock(build_);
    g = ready_.load(std::memory_order_relaxed);
    if (!g) {
      grid_ = std::make_unique<DrcEdgeGrid>();
      grid_->Build(piece.prims.data(), static_cast<int32_t>(piece.prims.size()));
      g = grid_.get();
      ready_.store(g, std::memory_order_release);
    }
  }
  // A piece whose primitives changed after the grid was made is walked whole.
  return g->index.Size() == static_cast<int32_t>(piece.prims.size()) ? g : nullptr;
}

bool DrcFill_Inside(const DrcFillPiece& piece, int32_t x, int32_t y) {
  const DrcEdgeGrid* g = piece.edges.Of(piece);
  if (!g) return Plane_inside_check(x, y, piece.Last(), piece.prims.data()) != 0;
  return g->Inside(piece.prims.data(), x, y);
}

void DrcFill_EdgesNear(const DrcFillPiece& piece, const DrcCheckArea& area, int64_t reach, std::vector<int32_t>* out) {
  const auto grown = [&](int32_t widest) {
    const int64_t grow = std::max<int64_t>(reach, 0) + widest / 2 + 1;
    return DrcCheckArea{Clamp(area.minX - grow), Clamp(area.minY - grow), Clamp(area.maxX + grow),
                        Clamp(area.maxY + grow)};
  };
  const DrcEdgeGrid* g = piece.edges.Of(piece);
  if (g) return g->index.Query(grown(g->widest), out);
  out->clear();
  if (DrcIndex_Literal() != 0) {
    out->resize(piece.prims.size());
    for (size_t i = 0; i < out->size(); ++i) (*out)[i] = static_cast<int32_t>(i);
    return;
  }
  // A small piece has no grid but leaves out what a grid would: a large
  // outline walked against many small ones measured every edge of each.
  int32_t widest = 0;
  for (const DRCLA& e : piece.prims) widest = std::max(widest, e.width);
  const DrcCheckArea q = grown(widest);
  for (size_t i = 0; i < piece.prims.size(); ++i)
    if (DrcIndex_Meets(EdgeBox(piece.prims[i]), q)) out->push_back(static_cast<int32_t>(i));
}

DrcCheckArea DrcFill_EdgeExtent(const DRCLA& e) {
  int64_t minX = std::min(e.x1, e.x2), minY = std::min(e.y1, e.y2);
  int64_t maxX = std::max(e.x1, e.x2), maxY = std::max(e.y1, e.y2);
  if (e.kind == kDrclaArc || (e.flags & kDrclaFlagArc)) {
    minX = std::min<int64_t>(minX, int64_t{e.dx} - e.length), minY = std::min<int64_t>(minY, int64_t{e.dy} - e.length);
    maxX = std::max<int64_t>(maxX, int64_t{e.dx} + e.length), maxY = std::max<int64_t>(maxY, int64_t{e.dy} + e.length);
  }
  return {Clamp(minX), Clamp(minY), Clamp(maxX), Clamp(maxY)};
}

int64_t DrcFill_PairReach(const DRCLA& e, int32_t clearance, int32_t tolerance) {
  return int64_t{e.width / 2} + std::max(clearance, 0) + std::max(tolerance, 0) + 4;
}
