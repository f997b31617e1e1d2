// The net check's gathering over a snapshot of pads and segments.
//
// NOTES ON THE DESIGN
// (1) Candidates are looked up through a grid over the pads and segments;
//     the grid answers in list order, so the gathered order is the one a
//     walk over the whole list would give.
// (2) Each pass works on the entries added since the previous pass began;
//     entries appended during a pass are tested in the next one.
// (3) An entry stands once: a pad or segment already gathered is not
//     appended again, whichever element reaches it.
// (4) The limits are tested at every append, so the lists never pass them.
// (5) The total length is summed in 64 bits and only then narrowed, so a
//     long result cannot wrap; a fill's edges count in the box, not in it.
#include "editor/nets/net_check_trace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "core/base/check/line_checks.h"
#include "core/base/check/pad_checks.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/lines.h"

namespace {

constexpr int32_t kPadArea = 100000, kPadLineArea = 200, kLinePadArea = 200, kLineLineArea = 10000;
constexpr int32_t kItemPad = 18, kItemLine = 32;
constexpr uint32_t kSegSkipFlags = 0x100000 | 0x800000;
constexpr int32_t kCell = 200000;

struct Box {
  int64_t x1, y1, x2, y2;
};

int64_t CellOf(int64_t v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }

// A grid of candidate indexes, answering in index order.
class Grid {
 public:
  void Add(int32_t index, const Box& b) {
    for (int64_t cx = CellOf(b.x1); cx <= CellOf(b.x2); ++cx)
      for (int64_t cy = CellOf(b.y1); cy <= CellOf(b.y2); ++cy) cells_[Key(cx, cy)].push_back(index);
  }
  std::vector<int32_t> Query(const Box& b) const {
    std::vector<int32_t> out;
    for (int64_t cx = CellOf(b.x1); cx <= CellOf(b.x2); ++cx)
      for (int64_t cy = CellOf(b.y1); cy <= CellOf(b.y2); ++cy) {
        const auto it = cells_.find(Key(cx, cy));
        if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
      }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

 private:
  static uint64_t Key(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
  }
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

Box SegBox(const DRCLA& s, int64_t grow) {
  if (s.flags & kDrclaFlagArc) {
    const int64_t r = s.length;
    return {s.dx - r - grow, s.dy - r - grow, s.dx + r + grow, s.dy + r + grow};
  }
  return {std::min<int64_t>(s.x1, s.x2) - grow, std::min<int64_t>(s.y1, s.y2) - grow,
          std::max<int64_t>(s.x1, s.x2) + grow, std::max<int64_t>(s.y1, s.y2) + grow};
}

// Whether the pad's centre lies in the area (candidates are pads whose
// centre is near, as the search areas say).
bool Holds(const Box& a, const NetCheckPad& p) { return a.x1 <= p.x && p.x <= a.x2 && a.y1 <= p.y && p.y <= a.y2; }

bool Overlap(const Box& a, const Box& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

// Whether the segment with its width touches the area: arcs by their
// circle's box, lines by clipping against the area grown by the half width.
bool TouchesArea(const DRCLA& s, const Box& area) {
  const int64_t hw = std::max<int32_t>(s.width, 0) / 2;
  if (s.flags & kDrclaFlagArc) return Overlap(SegBox(s, hw), area);
  const Box a{area.x1 - hw, area.y1 - hw, area.x2 + hw, area.y2 + hw};
  double t0 = 0, t1 = 1;
  const double dx = double(s.x2) - s.x1, dy = double(s.y2) - s.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(s.x1 - a.x1), double(a.x2 - s.x1), double(s.y1 - a.y1), double(a.y2 - s.y1)};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// The pad shape of an aperture; false for none, a point or no size.
bool PadShape(const NetCheckAperture& ap, int32_t x, int32_t y, DrcPadShape* out) {
  if (ap.number <= 0 || ap.shape > kDrcMaxApertureShape || ap.halfW <= 0) return false;
  if (ap.shape % 2 == 1) *out = {kPadRect, ap.halfW, ap.halfH, x, y};
  else if (ap.halfH <= 0 || ap.halfH == ap.halfW) *out = {kPadRound, ap.halfW, 0, x, y};
  else *out = {kPadOblong, ap.halfW, ap.halfH, x, y};
  return true;
}

const NetCheckAperture* ApertureOn(const NetCheckPad& p, int16_t level) {
  if (!p.byLevel || level < 0 || static_cast<size_t>(level) >= p.byLevel->size()) return nullptr;
  const NetCheckAperture& a = (*p.byLevel)[level];
  return a.number > 0 ? &a : nullptr;
}

DrcCheckResult Prepared(const NetCheckWorld& w, int16_t level, int32_t a, int32_t b, int tol) {
  DrcCheckResult r{};
  int32_t c = w.clearance ? w.clearance(level, a, b) : 100;
  r.clearance = c < 0 ? 100 : c;
  r.tolerance = w.tolerance[tol];
  r.level = level;
  r.distance = INT32_MAX;
  return r;
}

class Tracer {
 public:
  explicit Tracer(const NetCheckWorld& w) : w_(w), padSeen_(w.pads.size()), lineSeen_(w.lines.size()) {
    for (size_t i = 0; i < w.pads.size(); ++i) {
      const auto& p = w.pads[i];
      pads_.Add(static_cast<int32_t>(i), {p.x, p.y, p.x, p.y});
    }
    for (size_t i = 0; i < w.lines.size(); ++i)
      lines_.Add(static_cast<int32_t>(i), SegBox(w.lines[i].seg, std::max<int32_t>(w.lines[i].seg.width, 0) / 2));
  }

  NetCheckResult Run(NetCheckStart start) {
    if (start.kind == NetCheckStart::kPad && start.index >= 0 && size_t(start.index) < w_.pads.size()) {
      AddPad(start.index);
    } else if (start.kind == NetCheckStart::kLine && start.index >= 0 && size_t(start.index) < w_.lines.size()) {
      AddLine(start.index);
    } else {
      return std::move(r_);
    }
    size_t padFrom = 0, lineFrom = 0;
    while (!r_.overflow) {
      const size_t padTo = r_.padIndex.size(), lineTo = r_.lineIndex.size();
      if (padFrom == padTo && lineFrom == lineTo) break;
      for (size_t i = padFrom; i < padTo && !r_.overflow; ++i) PadsToPads(r_.padIndex[i], false);
      for (size_t i = padFrom; i < padTo && !r_.overflow; ++i) PadsToPads(r_.padIndex[i], true);
      for (size_t i = padFrom; i < padTo && !r_.overflow; ++i) PadsToLines(r_.padIndex[i]);
      for (size_t i = lineFrom; i < lineTo && !r_.overflow; ++i) LinesToPads(r_.lineIndex[i], false);
      for (size_t i = lineFrom; i < lineTo && !r_.overflow; ++i) LinesToPads(r_.lineIndex[i], true);
      for (size_t i = lineFrom; i < lineTo && !r_.overflow; ++i) LinesToLines(r_.lineIndex[i]);
      padFrom = padTo, lineFrom = lineTo;
    }
    return std::move(r_);
  }

 private:
  void AddPad(int32_t i) {
    if (r_.overflow || padSeen_[i]) return;
    padSeen_[i] = 1;
    const NetCheckPad& p = w_.pads[i];
    r_.pads.push_back({kNetCheckPadKind, p.record, p.source == NetCheckPadSource::kPin ? p.pinPage : nullptr,
                       static_cast<int16_t>(p.source == NetCheckPadSource::kSigVia ? 1 : 0)});
    r_.padIndex.push_back(i);
    if (static_cast<int32_t>(r_.pads.size()) >= kNetCheckMaxPads) r_.overflow = true;
  }
  void AddLine(int32_t i) {
    if (r_.overflow || lineSeen_[i]) return;
    lineSeen_[i] = 1;
    const NetCheckLine& l = w_.lines[i];
    r_.lines.push_back({l.kind, l.record, l.seg.level, static_cast<int16_t>(l.signal ? 1 : 0)});
    r_.lineIndex.push_back(i);
    if (static_cast<int32_t>(r_.lines.size()) >= kNetCheckMaxLines) r_.overflow = true;
  }

  // Pads to VIAs (pins false) or to pins (pins true).
  void PadsToPads(int32_t from, bool pins) {
    const NetCheckPad& a = w_.pads[from];
    const Box area{int64_t(a.x) - kPadArea, int64_t(a.y) - kPadArea, int64_t(a.x) + kPadArea,
                   int64_t(a.y) + kPadArea};
    for (int32_t j : pads_.Query(area)) {
      if (r_.overflow) return;
      const NetCheckPad& b = w_.pads[j];
      if (j == from || padSeen_[j] || (b.source == NetCheckPadSource::kPin) != pins || !Holds(area, b)) continue;
      const int tol = pins ? kTolViaPin : kTolViaVia;
      for (size_t lv = 1; lv < w_.padLevel.size(); ++lv) {
        if (!w_.padLevel[lv]) continue;
        if (NetCheck_PadPad(w_, a, b, static_cast<int16_t>(lv), tol) == kDrcMisconnect) {
          AddPad(j);
          break;
        }
      }
    }
  }

  void PadsToLines(int32_t from) {
    const NetCheckPad& a = w_.pads[from];
    const Box area{int64_t(a.x) - kPadLineArea, int64_t(a.y) - kPadLineArea, int64_t(a.x) + kPadLineArea,
                   int64_t(a.y) + kPadLineArea};
    for (int32_t j : lines_.Query(area)) {
      if (r_.overflow) return;
      const NetCheckLine& l = w_.lines[j];
      if (lineSeen_[j] || (l.seg.flags & kSegSkipFlags) || !TouchesArea(l.seg, area)) continue;
      if (l.seg.level < 0 || size_t(l.seg.level) >= w_.padLevel.size() || !w_.padLevel[l.seg.level]) continue;
      if (NetCheck_PadLine(w_, a, l, kTolViaLine) == kDrcMisconnect) AddLine(j);
    }
  }

  // A line to VIAs (pins false) or to pins (pins true) whose centre lies in
  // its box grown by 200.
  void LinesToPads(int32_t from, bool pins) {
    const NetCheckLine& l = w_.lines[from];
    const Box area = SegBox(l.seg, kLinePadArea);
    for (int32_t j : pads_.Query(area)) {
      if (r_.overflow) return;
      const NetCheckPad& p = w_.pads[j];
      if (padSeen_[j] || (p.source == NetCheckPadSource::kPin) != pins || !Holds(area, p)) continue;
      if (NetCheck_PadLine(w_, p, l, pins ? kTolLinePin : kTolViaLine) == kDrcMisconnect) AddPad(j);
    }
  }

  void LinesToLines(int32_t from) {
    const NetCheckLine& a = w_.lines[from];
    const Box area = SegBox(a.seg, kLineLineArea);
    for (int32_t j : lines_.Query(area)) {
      if (r_.overflow) return;
      const NetCheckLine& b = w_.lines[j];
      if (j == from || lineSeen_[j] || b.seg.level != a.seg.level || b.layerCode != a.layerCode ||
          (b.seg.flags & kSegSkipFlags) || !TouchesArea(b.seg, area))
        continue;
      const int c = NetCheck_LineLine(w_, a, b);
      if (c >= kDrcCrossing && c <= kDrcMisconnect) AddLine(j);
    }
  }

  const NetCheckWorld& w_;
  Grid pads_, lines_;
  std::vector<char> padSeen_, lineSeen_;
  NetCheckResult r_;
};

}  // namespace

int NetCheck_PadPad(const NetCheckWorld& w, const NetCheckPad& a, const NetCheckPad& b, int16_t level, int tol) {
  const NetCheckAperture* aa = ApertureOn(a, level);
  const NetCheckAperture* ab = ApertureOn(b, level);
  if (!aa || !ab) return kDrcNone;
  DrcPadShape sa, sb;
  if (!PadShape(*aa, a.x, a.y, &sa) || !PadShape(*ab, b.x, b.y, &sb)) return kDrcNone;
  if ((w.options & kNetCheckOptSamePadNoJoin) && a.x == b.x && a.y == b.y && aa->number == ab->number)
    return kDrcOverlap;
  DrcCheckResult r = Prepared(w, level, kItemPad, kItemPad, tol);
  const int c = drcCheck_PadPad(sa, sb, &r);
  return c == kDrcOverlap ? kDrcMisconnect : c;
}

int NetCheck_PadLine(const NetCheckWorld& w, const NetCheckPad& a, const NetCheckLine& b, int tol) {
  const NetCheckAperture* ap = ApertureOn(a, b.seg.level);
  DrcPadShape s;
  if (!ap || !PadShape(*ap, a.x, a.y, &s)) return kDrcNone;
  DrcCheckResult r = Prepared(w, b.seg.level, kItemPad, kItemLine, tol);
  DRCLA seg = b.seg;
  const int c = drcCheck_PadLin(s, &seg, &r);
  if (c == kDrcCrossing && !(w.options & kNetCheckOptPadLineCrossNoJoin)) return kDrcMisconnect;
  return c;
}

int NetCheck_LineLine(const NetCheckWorld& w, const NetCheckLine& a, const NetCheckLine& b) {
  DrcCheckResult r = Prepared(w, a.seg.level, kItemLine, kItemLine, kTolLineLine);
  DRCLA sa = a.seg, sb = b.seg;
  const int c = drcCheck_LinLin(&sa, &sb, &r);
  if (c >= kDrcCrossing && c <= kDrcTBranchB && a.seg.net >= 0 && a.seg.net == b.seg.net) return kDrcNone;
  return c;
}

NetCheckResult NetCheck_Trace(const NetCheckWorld& world, NetCheckStart start) { return Tracer(world).Run(start); }

bool NetCheck_PadIn(const NetCheckPad& p, const NetCheckBox& b) { return Holds({b.x1, b.y1, b.x2, b.y2}, p); }

bool NetCheck_LineIn(const DRCLA& s, const NetCheckBox& b) {
  return Overlap(SegBox(s, std::max<int32_t>(s.width, 0) / 2), {b.x1, b.y1, b.x2, b.y2});
}

// The widest areas: around a pad the pad search, along a line the line
// search (the pad searches of a line and the line search of a pad lie inside).
NetCheckBox NetCheck_SearchReach(const NetCheckWorld& world, const NetCheckResult& r) {
  Box out{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  auto take = [&](const Box& b) {
    out = {std::min(out.x1, b.x1), std::min(out.y1, b.y1), std::max(out.x2, b.x2), std::max(out.y2, b.y2)};
  };
  for (int32_t i : r.padIndex) {
    const NetCheckPad& p = world.pads[i];
    take({int64_t{p.x} - kPadArea, int64_t{p.y} - kPadArea, int64_t{p.x} + kPadArea, int64_t{p.y} + kPadArea});
  }
  for (int32_t i : r.lineIndex) take(SegBox(world.lines[i].seg, kLineLineArea));
  return {out.x1, out.y1, out.x2, out.y2};
}

NetCheckBox NetCheck_PointReach(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t grow = std::max(kPadArea, kLineLineArea);
  return {std::min<int64_t>(x1, x2) - grow, std::min<int64_t>(y1, y2) - grow, std::max<int64_t>(x1, x2) + grow,
          std::max<int64_t>(y1, y2) + grow};
}

NetCheckSpan NetCheck_LengthAndBox(const NetCheckWorld& world, const NetCheckResult& r) {
  NetCheckSpan s;
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  auto take = [&](int64_t x, int64_t y) {
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  };
  for (int32_t i : r.padIndex) take(world.pads[i].x, world.pads[i].y);
  int64_t length = 0;
  for (int32_t i : r.lineIndex) {
    const DRCLA& g = world.lines[i].seg;
    take(g.x1, g.y1), take(g.x2, g.y2);
    if (world.lines[i].fill) continue;  // a fill's outline is no line length
    if (g.flags & kDrclaFlagArc) {
      // The check segment runs counterclockwise from its first point.
      length += static_cast<int64_t>(
          GetArcDistance(g.length, GetAngle(g.dx, g.dy, g.x1, g.y1), GetAngle(g.dx, g.dy, g.x2, g.y2)));
    } else {
      length += static_cast<int64_t>(std::hypot(double(g.x2) - g.x1, double(g.y2) - g.y1));
    }
  }
  if (r.padIndex.empty() && r.lineIndex.empty()) return s;
  s.length = static_cast<int32_t>(std::clamp<int64_t>(length, INT32_MIN, INT32_MAX));
  s.minX = int32_t(minX), s.minY = int32_t(minY), s.maxX = int32_t(maxX), s.maxY = int32_t(maxY);
  return s;
}
