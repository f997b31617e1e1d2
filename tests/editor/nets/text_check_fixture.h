// A design for the assign text check: parts placed by their record alone
// (an outline of 100 x 100 from the origin, mirrored or not), texts on level
// 2, figure lines on any level (level 4 takes the markers).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/part_marked.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace tolva::test {

inline constexpr int16_t kTexts = 2, kMarker = 4;

struct TextCheckDesign : TextFixture {
  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    static_cast<PdpClass*>(DAM_GetPageData(PDP_Get_PdpClass()))->nextPartKey = 1;
  }
  // A part of 100 x 100 at (x, y); mirrored parts have bit 0 of the angle.
  void PartAt(const char* assign, int32_t x, int32_t y, bool mirrored = false) {
    DataPH* page = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(page, nullptr);
    dam_Set_cnt_of_DataPH(page, 1);
    SymbolRec& s = *PdpSymRecord(page);
    s.x = x, s.y = y;
    s.placement = mirrored ? 1u : 0u;
    const int32_t c[8] = {x, y, x + 100, y, x + 100, y + 100, x, y + 100};
    std::copy(c, c + 8, s.body);
    std::memcpy(s.assignName, assign, std::min(std::strlen(assign), sizeof s.assignName));
  }
  int32_t TextAt(const char* s, int32_t x, int32_t y, uint32_t flags = 0, int16_t level = kTexts) {
    return Put(level, Make(s, x, y, 32, flags));
  }
  int32_t FigLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
    return r.elementNo;
  }
  // Live figure lines of the level as "x1,y1-x2,y2 #lineNo".
  std::vector<std::string> Lines(int16_t level) {
    std::vector<std::string> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (l == level && !(r.status & kFigDeleted))
        out.push_back(std::to_string(r.u.ends.x1) + "," + std::to_string(r.u.ends.y1) + "-" +
                      std::to_string(r.u.ends.x2) + "," + std::to_string(r.u.ends.y2) + " #" +
                      std::to_string(r.tableNo));
      return true;
    });
    return out;
  }
};

}  // namespace tolva::test
