// The trace-editing board for the parallel move's tests: net strings built
// point by point, rats, vias with lands (via row 2 on every level, row 3 on
// level 2 only, round pads of 1000), a minimum line length of 10, and the
// parallel move's three selections, freed after each test.
#pragma once
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/select_obj.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/editops/route_board.h"

namespace pmv_test {

// A string named by its page and record index.
struct StrAt {
  DAMPageNo page{};
  int32_t index = -1;
};

struct Board : route_board::RouteBoard {
  SelectObj* lines = nullptr;
  SelectObj* rats = nullptr;
  SelectObj* vias = nullptr;

  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    ENV_SetLineLenMin(tolva::test::NewEnvTable(ctx), 10);
    SetAperture(100, 1000, 1000, 0, 0);
    for (int v = 1; v <= 4; ++v) ViaPad(2, v, 100);
    ViaPad(3, 2, 100);
    Reports();
  }
  void TearDown() override {
    for (SelectObj** s : {&lines, &rats, &vias}) {
      if (*s) DDM_SelectObjFree(ctx, *s);
      *s = nullptr;
    }
    RouteBoard::TearDown();
  }

  // A string of the net on the level; kinds default to first and line points.
  StrAt Str(int32_t net, int16_t level, std::vector<FmtXY> pts, std::vector<uint16_t> kinds = {},
            std::vector<int32_t> values = {}) {
    Net(net);
    const int32_t n = int32_t(pts.size());
    std::vector<char> buf(size_t(SigStringBytes(n)));
    DDM_MakeFmtSigLine(ctx, 1, level, -1, 0, n, n, pts.data(), buf.data());
    for (int32_t i = 0; i < n; ++i) {
      if (size_t(i) < kinds.size()) SigStringPoint(buf.data(), i)->kind = kinds[size_t(i)];
      if (size_t(i) < values.size()) SigStringPoint(buf.data(), i)->value = values[size_t(i)];
    }
    StrAt at;
    at.index = DDM_RegistorSigLine2(ctx, buf.data(), net, "N", "", &at.page);
    EXPECT_GE(at.index, 0);
    return at;
  }
  // A placed part with one pin of via row 2 (lands on every level) at the
  // point, referenced by the net.
  void Pin(int32_t net, FmtXY p) {
    SymPlace* part = tolva::test::AddTestPart(ctx, "U", {"P"}, {{1, "P", 2, p.x, p.y}});
    const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
    QNFigRec* fig = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { fig = static_cast<QNFigRec*>(page); });
    ASSERT_NE(fig, nullptr);
    fig->lgNet = net;
    SymPin* pin = PartPin(fig, 0);
    ASSERT_NE(pin, nullptr);
    pin->viaNo = 2;
    pin->x = p.x;
    pin->y = p.y;
    Net(net);
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, partNo, 0, -1);
    ASSERT_GT(DDM_RegistorPinRef(ctx, &ref, net, "N", ""), 0);
  }
  SigStringData* S(StrAt a) { return PmvStringAt(ctx, a.page, a.index); }
  FmtXY P(StrAt a, int32_t i) { return PmvXY(SigStringPoint(S(a), i)); }
  void AddRats(int32_t net, FmtXY a, FmtXY b) {
    Net(net);
    char buf[kRatsBytes];
    DDM_MakeFmtRats(ctx, 1, 1, a.x, a.y, b.x, b.y, 0, 0, buf);
    ASSERT_GT(DDM_RegistorRats(ctx, buf, net, "N", ""), 0);
  }
  // A taper on point i of the string toward the side (0x4000000: the next
  // point, 0x8000000: the previous one), pad radius 400 about the point.
  void AddTaper(StrAt a, int32_t i, uint32_t side) {
    const FmtXY p = P(a, i), far = P(a, side == kTaperStsAtFirst ? i + 1 : i - 1);
    SigTaper t{};
    DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 500, 0, far.x, far.y, p.x, p.y, 0, 0, 0, 100, p.x, p.y, 400, side, &t);
    t.elementNo = 77;
    const NetGrpData* grp = NetGrpFind(ctx, 1);
    ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, grp->netNo, &SigStringPoint(S(a), i)->taperPage), nullptr);
  }
  SigTaper* Taper(StrAt a, int32_t i, uint32_t side) {
    return DDM_SigTaper_GetTaperData(ctx, SigStringPoint(S(a), i), side);
  }

  SelectGrpData Entry(StrAt a, int32_t k, int32_t flags = kPmvFirstOfString) {
    SelectGrpData e{};
    e.flags = flags;
    e.pageNo = a.page;
    e.index = a.index;
    e.pointIndex = k;
    const SigStringData* s = S(a);
    for (int32_t g = 0; s && g < NetListCount(ctx); ++g) {
      const NetGrpData* grp = NetListGroup(ctx, g);
      for (int32_t i = 0; grp && i < NetGrpListRoom(grp); ++i)
        if (NetGrpPageAt(grp, i) == a.page) e.ownerPageNo = DAM_GetPageNo(ctx->dam, grp);
    }
    return e;
  }
  // The picked segments as the command leaves them (flag 0x01).
  void Pick(std::vector<std::pair<StrAt, int32_t>> segs) {
    for (const auto& [a, k] : segs) ASSERT_TRUE(PmvAppend(ctx, &lines, Entry(a, k)));
  }
  // Vias, rats and joined segments of every picked segment.
  int Connect() { return DDM_ParallelMoveLine_ConnectCatch(ctx, lines, 0, &rats, &vias); }
  int32_t Count(const SelectObj* s) { return PmvCount(s); }
  int32_t Flags(const SelectObj* s, int32_t c) { return PmvEntry(s, c).flags; }
};

}  // namespace pmv_test
