// The grid of a routing step's reading: which strings may hold a point,
// without looking at every string of the design (probe_step_internal.h).
//
// NOTES ON THE DESIGN
//
// (1) The cells are square, sized so that there are about a quarter as many
//     cells as strings over the box of all vertex boxes: a string of a few
//     segments falls in one to four cells. A string whose box spans more
//     than kMaxCells cells (a long bus, a board-wide ground run) goes to the
//     'always' list instead of being copied into each.
// (2) A string with a fillet corner is always a candidate: the tangent points
//     the probes compare lie outside the box of its vertices.
// (3) Making the grid costs about as much as a dozen scans of the strings,
//     so a reading is scanned for its first questions (a step asks a few)
//     and given a grid only when it is asked more: a reading kept from one
//     step to the next (probe_step.h) keeps it for the steps after.
#include <algorithm>
#include <cmath>

#include "core/editops/probe_step_internal.h"

namespace {

constexpr int64_t kMaxCells = 16;
constexpr int64_t kMaxGrid = int64_t{1} << 22;
constexpr int32_t kScansBeforeGrid = 12;

bool Empty(const StepString& s) { return s.minx > s.maxx || s.miny > s.maxy; }

int32_t CellX(const StepStringGrid& g, int64_t x) {
  return int32_t(std::clamp<int64_t>((x - g.x0) / g.cell, 0, g.nx - 1));
}
int32_t CellY(const StepStringGrid& g, int64_t y) {
  return int32_t(std::clamp<int64_t>((y - g.y0) / g.cell, 0, g.ny - 1));
}

void Build(const StepReading& r, StepStringGrid& g) {
  g = StepStringGrid{};
  g.built = true;
  g.scans = kScansBeforeGrid;
  int64_t minx = INT64_MAX, miny = INT64_MAX, maxx = INT64_MIN, maxy = INT64_MIN;
  int64_t boxed = 0;
  for (const StepString& s : r.strings) {
    if (s.fillet || Empty(s)) continue;
    minx = std::min<int64_t>(minx, s.minx), miny = std::min<int64_t>(miny, s.miny);
    maxx = std::max<int64_t>(maxx, s.maxx), maxy = std::max<int64_t>(maxy, s.maxy);
    ++boxed;
  }
  if (boxed > 0) {
    const int64_t w = maxx - minx + 1, h = maxy - miny + 1;
    const double cells = std::max<double>(1.0, double(boxed) / 4.0);  // note 1
    g.cell = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(double(w) * double(h) / cells))));
    while ((w / g.cell + 1) * (h / g.cell + 1) > kMaxGrid) g.cell *= 2;
    g.x0 = minx, g.y0 = miny;
    g.nx = int32_t(w / g.cell + 1), g.ny = int32_t(h / g.cell + 1);
  }
  const size_t cells = size_t(g.nx) * size_t(g.ny);
  g.start.assign(cells + 1, 0);
  // Two passes over the strings: count per cell, then fill in string order.
  auto eachCell = [&](const StepString& s, auto fn) {
    const int32_t cx0 = CellX(g, s.minx), cx1 = CellX(g, s.maxx), cy0 = CellY(g, s.miny), cy1 = CellY(g, s.maxy);
    for (int32_t cy = cy0; cy <= cy1; ++cy)
      for (int32_t cx = cx0; cx <= cx1; ++cx) fn(size_t(cy) * size_t(g.nx) + size_t(cx));
  };
  auto spread = [&](const StepString& s) {
    return (int64_t{CellX(g, s.maxx)} - CellX(g, s.minx) + 1) * (int64_t{CellY(g, s.maxy)} - CellY(g, s.miny) + 1);
  };
  for (const StepString& s : r.strings) {
    if (s.fillet || Empty(s) || spread(s) > kMaxCells) continue;
    eachCell(s, [&](size_t c) { ++g.start[c + 1]; });
  }
  for (size_t c = 0; c < cells; ++c) g.start[c + 1] += g.start[c];
  g.items.resize(size_t(g.start[cells]));
  std::vector<int32_t> fill(g.start.begin(), g.start.end() - 1);
  for (int32_t k = 0; k < int32_t(r.strings.size()); ++k) {
    const StepString& s = r.strings[size_t(k)];
    if (s.fillet || (!Empty(s) && spread(s) > kMaxCells)) {
      g.always.push_back(k);  // note 2
      continue;
    }
    if (Empty(s)) continue;
    eachCell(s, [&](size_t c) { g.items[size_t(fill[c]++)] = k; });
  }
}

}  // namespace

void ProbeStepCandidates(const StepReading& r, const FmtXY* points, int n, std::vector<int32_t>* out) {
  StepStringGrid& g = r.grid;
  if (!g.built && ++g.scans <= kScansBeforeGrid) {  // note 3
    out->clear();
    for (int32_t k = 0; k < int32_t(r.strings.size()); ++k) {
      const StepString& s = r.strings[size_t(k)];
      bool hit = s.fillet;
      for (int i = 0; i < n && !hit; ++i) hit = s.Holds(points[i]);
      if (hit) out->push_back(k);
    }
    return;
  }
  if (!g.built) Build(r, g);
  out->assign(g.always.begin(), g.always.end());
  for (int i = 0; i < n && g.nx > 0; ++i) {
    const FmtXY p = points[i];
    if (p.x < g.x0 || p.y < g.y0 || (p.x - g.x0) / g.cell >= g.nx || (p.y - g.y0) / g.cell >= g.ny) continue;
    const size_t c = size_t(CellY(g, p.y)) * size_t(g.nx) + size_t(CellX(g, p.x));
    out->insert(out->end(), g.items.begin() + g.start[c], g.items.begin() + g.start[c + 1]);
  }
  // A cell holds strings whose box only meets it: keep those that hold a point.
  auto misses = [&](int32_t k) {
    const StepString& s = r.strings[size_t(k)];
    for (int i = 0; i < n; ++i)
      if (s.Holds(points[i])) return false;
    return !s.fillet;
  };
  out->erase(std::remove_if(out->begin(), out->end(), misses), out->end());
  std::sort(out->begin(), out->end());
  out->erase(std::unique(out->begin(), out->end()), out->end());
}
