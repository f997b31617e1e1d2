// A design for the taper command tests: a round pad of 600 (aperture 2) on
// via row 1 for level 1, shown in the first display slot; line rows 1 (an
// aperture of 100), 2 (the pad's aperture) and 3 (an aperture of 600 square
// for line-width changes).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/editops/sig_taper_append.h"
#include "core/nets/sig_flash.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper_data.h"
#include "core/nets/sig_taper_point.h"
#include "core/tables/line_table.h"
#include "tests/core/select/select_fixture.h"
#include "tests/core/tables/line_row_fixture.h"

namespace taper_test {

constexpr uint16_t F = kSigPointFirst, L = kSigPointLine, Fil = kSigPointFillet;

struct TaperDesign : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    SetAperture(3, 100, 0, 0);
    SetAperture(4, 600, 600, 1);
    ViaPad(1, 1, 2);
    DisplaySlots({1, 0, 0, 0, 0, 0});
    LineRow(1, 3, 100);
    LineRow(2, 2, 600);
    LineRow(3, 4, 600);
  }
  void LineRow(int32_t lineNo, int32_t aptNo, int32_t width) {
    SetWidth(lineNo, width);
    tolva::test::SetLineAperture(ctx, lineNo, aptNo);
  }
  // A string of the net on level 1; the stored record.
  SigStringData* Str(int32_t net, int32_t lineNo, std::initializer_list<select_test::Pt> pts) {
    const std::vector<SigStringData*> before = Strings(net);
    AddString(net, 1, lineNo, pts);
    for (SigStringData* s : Strings(net))
      if (std::find(before.begin(), before.end(), s) == before.end()) {
        s->elementNo = 900 + 10 * net + int32_t(before.size());
        return s;
      }
    return nullptr;
  }
  // Every string of the net with its page number and index, in page order.
  struct At {
    SigStringData* s;
    DAMPageNo page;
    int32_t index;
  };
  std::vector<At> StringsAt(int32_t net) {
    std::vector<At> out;
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString) out.push_back({s, DAM_GetPageNo(dam(), page), k});
    return out;
  }
  std::vector<SigStringData*> Strings(int32_t net) {
    std::vector<SigStringData*> out;
    for (const At& a : StringsAt(net)) out.push_back(a.s);
    return out;
  }
  // A list naming segment 'point' of the string (kept for freeing).
  SelectObj* SegSel(int32_t net, const SigStringData* s, int32_t point) {
    for (const At& a : StringsAt(net))
      if (a.s == s)
        return Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(a.page), a.index, point, 0, 0,
                                          int32_t(DAM_GetPageNo(dam(), Net(net))), 0, 0, 0, 0));
    return nullptr;
  }
  // The flash of a via of the net at (x, y) on level 1.
  QNFigRec ViaFlash(int32_t net, int32_t x, int32_t y, SigVia** made = nullptr) {
    SigVia* v = AddVia(net, 1, x, y);
    if (made) *made = v;
    QNFigRec f{};
    PDL_SigViaRec2Flash(&f, ctx, Net(net), v, 1);
    return f;
  }
  // The tapers of point i of a string, in page order.
  std::vector<SigTaper> TapersAt(const SigStringData* s, int32_t i) {
    SigTaper two[2]{};
    const int32_t n = DDM_SigTaper_GetTaperData2(ctx, SigStringPoint(s, i), two);
    return std::vector<SigTaper>(two, two + (n > 0 ? n : 0));
  }
};

}  // namespace taper_test
