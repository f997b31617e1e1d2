// The trace-editing board with what the route commit and hold-line tests
// build on it: net 5 with strings that have element numbers, tapers on their
// points, a list naming one segment, and a routing buffer to fill.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_data.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/route_buffer_fixture.h"
#include "tests/core/tables/line_row_fixture.h"

namespace route_commit_test {

using Points = std::vector<std::pair<int32_t, int32_t>>;
constexpr int32_t kNet = 5;
constexpr int32_t kPadHalf = 3000;  // the pad the test tapers sit on

struct CommitBoard : route_board::BufferBoard {
  std::vector<SelectObj*> lists;

  void SetUp() override {
    BufferBoard::SetUp();
    SetAperture(200, 1000, 1000, 0, 0);  // line row 1: half width 500
    SetAperture(201, 600, 600, 0, 0);    // line row 2: half width 300
    tolva::test::SetLineAperture(ctx, 1, 200);
    tolva::test::SetLineAperture(ctx, 2, 201);
    Net(kNet);
    TZMC_TestSetElementCounter(1000);
    Reports();
  }
  void TearDown() override {
    for (SelectObj* l : lists) DDM_SelectObjFree(ctx, l);
    BufferBoard::TearDown();
  }

  struct At {
    SigStringData* s;
    DAMPageNo page;
    int32_t index;
  };
  std::vector<At> StringsAt() {
    std::vector<At> out;
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString) out.push_back({s, DAM_GetPageNo(dam(), page), k});
    return out;
  }
  // The live strings of the net, in page order.
  std::vector<SigStringData*> Live() {
    std::vector<SigStringData*> out;
    for (const At& a : StringsAt())
      if (!(a.s->status & kSigStsDeleted)) out.push_back(a.s);
    return out;
  }
  // A string of the net (element numbers 1..; its points 10 * string + k).
  SigStringData* Str(Points pts, int16_t level = 1, int32_t lineNo = 1) {
    tolva::test::StringBuf b(int32_t(pts.size()));
    b.head()->level = level;
    b.head()->lineNo = lineNo;
    b.head()->physNet = 8;
    for (size_t k = 0; k < pts.size(); ++k) b.Add(k ? kSigPointLine : kSigPointFirst, pts[k].first, pts[k].second);
    const size_t before = StringsAt().size();
    b.head()->elementNo = int32_t(before + 1);
    for (size_t k = 0; k < pts.size(); ++k) b.pt(int32_t(k))->elementNo = int32_t(10 * (before + 1) + k);
    EXPECT_GT(DDM_RegistorSigLine(ctx, b.data(), kNet, "N", ""), 0);
    return StringsAt().back().s;
  }
  // A taper on point k of s aimed at point far (side 0x4000000 or 0x8000000).
  SigTaper* Taper(SigStringData* s, int32_t k, uint32_t side, int32_t far, int32_t elementNo) {
    const SigPoint* p = SigStringPoint(s, k);
    const SigPoint* f = SigStringPoint(s, far);
    SigTaper t{};
    DDM_MakeFmtSigTaper(ctx, s->level, s->lineNo, 0, 0, 0, f->x, f->y, p->x, p->y, 0, 0, 0, 500, p->x, p->y, kPadHalf,
                        side, &t);
    t.elementNo = elementNo;
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, kNet, &SigStringPoint(s, k)->taperPage));
  }
  // The tapers on point k of s.
  std::vector<SigTaper> TapersAt(const SigStringData* s, int32_t k) {
    SigTaper two[2]{};
    const int32_t n = DDM_SigTaper_GetTaperData2(ctx, SigStringPoint(s, k), two);
    return std::vector<SigTaper>(two, two + (n > 0 ? n : 0));
  }
  // A list whose one entry names segment 'point' of s (direction flags).
  SelectObj* Seg(const SigStringData* s, int32_t point, int32_t flags = 0) {
    for (const At& a : StringsAt())
      if (a.s == s) return Entry(a.page, a.index, point, flags);
    return nullptr;
  }
  SelectObj* Entry(DAMPageNo page, int32_t index, int32_t point, int32_t flags = 0) {
    SelectObj* l = DDM_SelectObj_AddData(ctx, nullptr, flags, int32_t(page), index, point, 0, 0,
                                         int32_t(DAM_GetPageNo(dam(), NetGrpFind(ctx, kNet))), 0, 0, 0, 0);
    lists.push_back(l);
    return l;
  }
  void AddEntry(SelectObj* l, const SigStringData* s, int32_t point, int32_t flags) {
    for (const At& a : StringsAt())
      if (a.s == s) {
        SelectObj* grown = DDM_SelectObj_AddData(ctx, l, flags, int32_t(a.page), a.index, point, 0, 0,
                                                 int32_t(DAM_GetPageNo(dam(), NetGrpFind(ctx, kNet))), 0, 0, 0, 0);
        ASSERT_EQ(grown, l);
      }
  }

  // Routing items.
  void Line(FmtXY a, FmtXY z, int16_t level = 1, int32_t lineNo = 1) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, 0, a.x, a.y, z.x, z.y, kNet, 8, level, lineNo);
    Put(it);
  }
  void ViaAt(int32_t viaNo, FmtXY c) { Put(route_board::ViaItem(viaNo, kNet, c)); }

  // The paints since the last mark.
  size_t paintMark = 0;
  void MarkPaints() { paintMark = port.Paints().size(); }
  std::vector<RecordingViewPort::PaintCall> NewPaints() {
    return {port.Paints().begin() + std::ptrdiff_t(paintMark), port.Paints().end()};
  }

  // The first line-list record of a paint.
  static DDMLRec PaintedRec(const RecordingViewPort::PaintCall& p) {
    DDMLRec r{};
    const size_t avail = p.bytes.size() > sizeof(DDMLHead) ? p.bytes.size() - sizeof(DDMLHead) : 0;
    std::memcpy(&r, p.bytes.data() + sizeof(DDMLHead), std::min(avail, sizeof r));
    return r;
  }

  static Points PointsOf(const SigStringData* s) {
    Points out;
    for (int32_t i = 0; i < s->used; ++i) out.push_back({SigStringPoint(s, i)->x, SigStringPoint(s, i)->y});
    return out;
  }
};

// A report's operation and data code, for checking the order of reports.
using ReportKind = std::pair<int, uint32_t>;
inline std::vector<ReportKind> KindsOf(const std::vector<TzmcReport>& r) {
  std::vector<ReportKind> out;
  for (const TzmcReport& x : r) out.push_back({x.operation, x.dataCode});
  return out;
}

}  // namespace route_commit_test
