// Signal strings and vias for the signal arc-taper tests, stored in nets
// with element numbers on every string, point and via, and the lists the
// commands read back.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group_query.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "tests/core/nets/net_fixture.h"

namespace tolva::test {

struct SigBoard {
  DDMContext* ctx;

  static int32_t Number() {
    int32_t n = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &n, 1);
    return n;
  }
  // A straight string of the net through the points on the level with the
  // line number; the stored record.
  SigStringData* String(int32_t net, int16_t level, const std::vector<FmtXY>& points, int32_t lineNo) {
    StringBuf s(int32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      s.Add(i == 0 ? kSigPointFirst : kSigPointLine, points[i].x, points[i].y);
      s.pt(int32_t(i))->elementNo = Number();
    }
    s.head()->level = level;
    s.head()->lineNo = lineNo;
    s.head()->physNet = -1;
    s.head()->elementNo = Number();
    DAMPageNo no{};
    const int32_t slot = DDM_RegistorSigLine2(ctx, s.data(), net, "N", "", &no);
    EXPECT_GE(slot, 0);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(ctx->dam, no), slot));
  }
  // A signal via of the net (its group made when missing); the stored record.
  SigVia* Via(int32_t net, int32_t viaNo, FmtXY at) {
    if (!DDM_IsNetGrpDataExist(ctx, net)) DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, "N", "", 4));
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = viaNo;
    v.physNet = -1;
    v.x = at.x;
    v.y = at.y;
    v.elementNo = Number();
    auto* stored = static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, net, "N", "", nullptr));
    EXPECT_NE(stored, nullptr);
    return stored;
  }

  // The line list of the level (0: all) or the via list of every net.
  struct List {
    DDMContext* ctx;
    DDMLHead* head = nullptr;
    explicit List(DDMContext* c) : ctx(c) {}
    List(List&& o) noexcept : ctx(o.ctx), head(o.head) { o.head = nullptr; }
    List(const List&) = delete;
    ~List() {
      if (head) MemFree(ctx->owner, head, "test");
    }
  };
  List Lines(int16_t level) { return Of([&](SelectObj* nets) { return DDM_SigToDDML(ctx, nets, level, 0); }); }
  List Vias() { return Of([&](SelectObj* nets) { return DDM_SigToDDMV(ctx, nets); }); }

 private:
  template <typename Make>
  List Of(Make make) {
    List out{ctx};
    SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    if (SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr) {
      out.head = make(nets);
      DDM_SelectObjFree(ctx, nets);
    }
    if (cond) DDM_DelSelCondition(ctx, cond);
    return out;
  }
};

}  // namespace tolva::test
