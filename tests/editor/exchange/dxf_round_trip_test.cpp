// A DXF file written by the DXF output and read back by the DXF input onto
// an empty level gives the same lines and arcs: end points (and centres)
// within one design unit, thin and wide, arcs of both senses, a full circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/figure/fig_kinds.h"
#include "editor/exchange/dxf_in_reader.h"
#include "editor/exchange/dxf_in_state.h"
#include "tests/editor/exchange/dxf_out_fixture.h"

namespace {

using dxf_out_test::kMm;

constexpr int16_t kBack = 4;

// A line or an arc as its points; an arc counter-clockwise from start to
// end, with its centre (a full circle: start = end).
struct Shape {
  bool arc;
  std::vector<int32_t> pts;
};

std::ostream& operator<<(std::ostream& o, const Shape& s) {
  o << (s.arc ? "arc" : "line");
  for (int32_t v : s.pts) o << " " << v;
  return o;
}

Shape ShapeOf(const QNFigRec& r) {
  const auto& e = r.u.ends;
  if (r.kind == kFigKindLine) return {false, {e.x1, e.y1, e.x2, e.y2}};
  if (r.kind == kFigKindArcCw) return {true, {e.x2, e.y2, e.x1, e.y1, r.p.centre.x, r.p.centre.y}};
  return {true, {e.x1, e.y1, e.x2, e.y2, r.p.centre.x, r.p.centre.y}};
}

bool Near(const Shape& a, const Shape& b) {
  if (a.arc != b.arc) return false;
  auto within = [](const std::vector<int32_t>& p, const std::vector<int32_t>& q) {
    for (size_t i = 0; i < p.size(); ++i)
      if (std::abs(p[i] - q[i]) > 1) return false;
    return true;
  };
  if (within(a.pts, b.pts)) return true;
  if (a.arc) return false;
  // A line may come back from its other end.
  return within(a.pts, {b.pts[2], b.pts[3], b.pts[0], b.pts[1]});
}

struct DxfRoundTrip : dxf_out_test::DxfOutDesign {
  static std::vector<Shape> OnLevel(int16_t level) {
    std::vector<Shape> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (!FigIsDeleted(r) && l == level) out.push_back(ShapeOf(r));
      return true;
    });
    return out;
  }
};

TEST_F(DxfRoundTrip, WrittenLinesAndArcsReadBackOntoAnEmptyLevel) {
  ZLinTbl* thin = LineRow(6);
  *thin = *LineRow(dxf_out_test::kLineRow);
  thin->number = 6;
  thin->aptNo = 0;  // no width: LINE and ARC entities
  for (int32_t row : {dxf_out_test::kLineRow, 6}) {
    const int32_t dy = row == 6 ? 40 * kMm : 0;
    FigRec(1, LineRec(0, dy, 10 * kMm, dy, row));
    FigRec(1, LineRec(10 * kMm, dy, 12345678, dy + 7654321, row));
    FigRec(1, LineRec(-3 * kMm, dy - 2 * kMm, -3 * kMm, dy + 9 * kMm, row));
    FigRec(1, ArcRec(kFigKindArcCcw, {30 * kMm, dy}, {20 * kMm, dy + 10 * kMm}, {20 * kMm, dy}, 10 * kMm, row));
    FigRec(1, ArcRec(kFigKindArcCw, {40 * kMm, dy + 5 * kMm}, {45 * kMm, dy}, {40 * kMm, dy}, 5 * kMm, row));
    FigRec(1, ArcRec(kFigKindArcCcw, {60 * kMm, dy}, {60 * kMm, dy}, {57 * kMm, dy}, 3 * kMm, row));
  }
  const std::vector<Shape> want = OnLevel(1);
  ASSERT_EQ(want.size(), 12u);

  const std::string dxf = WriteFile({1});
  DxfInRun() = DxfInState{};
  DxfInFile file;
  file.data = DxfTextModeBytes(dxf);
  std::string log;
  EXPECT_EQ(DxfReadEntities(nullptr, file, kBack, dxf_out_test::kLineRow, ctx, &log), 1) << log;

  std::vector<Shape> got = OnLevel(kBack);
  for (const Shape& w : want) {
    const auto it = std::find_if(got.begin(), got.end(), [&](const Shape& g) { return Near(w, g); });
    if (it == got.end()) {
      ADD_FAILURE() << "not read back: " << w;
      continue;
    }
    got.erase(it);
  }
  for (const Shape& g : got) ADD_FAILURE() << "read but not written: " << g;
}

}  // namespace
