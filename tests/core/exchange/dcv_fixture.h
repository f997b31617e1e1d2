// A design for the exchange interface's tests: initialised, with helpers that
// put figure, text and plane pages on levels and make shapes and parts.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/dcv.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/core/exchange/dcv_harness.h"

namespace dcv_test {

struct DcvDesign : parts_test::PartsDesign {
  void SetUp() override {
    PartsDesign::SetUp();
    DDM_Initialize(ctx, nullptr);
  }

  // A page of n records of 'bytes' each under 'level', counted full.
  template <typename Rec>
  Rec* AddPage(uint32_t damCode, uint32_t pageCode, int32_t n, int32_t level) {
    void* data = DAM_CreatePage(dam(), damCode, pageCode, uint32_t(sizeof(Rec)) * uint32_t(n));
    DAM_GetPageHeader(data)->max = n;
    DAM_GetPageHeader(data)->cnt = n;
    DAM_SetPageKey(dam(), data, 1, level);
    DDM_AddPageToLevelPage(ctx, data, level);
    return static_cast<Rec*>(data);
  }

  static QNFigRec Line(int32_t lineNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    r.kind = kFigKindLine;
    r.tableNo = lineNo;
    r.u.ends = {x1, y1, x2, y2};
    r.phNet = r.lgNet = -1;
    r.pinNo = -1;
    return r;
  }
  static QNFigRec Arc(int16_t kind, int32_t r, FmtXY c, FmtXY a, FmtXY b) {
    QNFigRec rec = Line(1, a.x, a.y, b.x, b.y);
    rec.kind = kind;
    rec.length = r;
    rec.p.centre = {c.x, c.y};
    return rec;
  }

  // A plane page on 'level': an outline of 'outline' straight vertices and
  // one void of 'hole' vertices, written as the insertion writes them (the
  // first vertex of each contour twice), contour origins at 'base'.
  PzbRec* AddPlane(int16_t level, const std::vector<FmtXY>& outline, const std::vector<FmtXY>& hole, FmtXY base,
                   uint32_t damCode = kDamPlanes, uint32_t pageCode = kPageCodePlanePage) {
    const int32_t n = int32_t(outline.size() + 2 + (hole.empty() ? 0 : hole.size() + 2));
    auto* recs = AddPage<PzbRec>(damCode, pageCode, n, level);
    int32_t i = 0;
    auto contour = [&](uint16_t kind, const std::vector<FmtXY>& pts) {
      PzbHead head = MakePzbHead(kind, 3, int32_t(pts.size()) + 1, 900);
      head.ox = base.x;
      head.oy = base.y;
      recs[i++].head = head;
      for (size_t k = 0; k <= pts.size(); ++k) {
        PzbPoint& p = recs[i++].pt;
        p = PzbPoint{};
        const FmtXY v = pts[k == 0 ? 0 : k - 1];
        p.kind = k == 1 ? kPzbStartPoint : kPzbPoint;
        p.lineNo = 3;
        p.x = v.x;
        p.y = v.y;
      }
    };
    contour(kPzbOutlineHead, outline);
    if (!hole.empty()) contour(kPzbIslandHead, hole);
    return recs;
  }

  std::string Str(const char* slot) { return std::string(slot); }
};

}  // namespace dcv_test
