// The corner previews of the figure commands (corner drop and chamfer): their
// outline, their refusals, and that they leave the two lines alone (the
// commands hold them through their edit batch).
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "editor/figure/fig_rubber.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// Two lines on level 1 meeting at the origin (the first from (-30, 0), the
// second on to (0, 40), unless a test lays its own); chamfer length 20,
// minimum line length 5.
struct FigCornerRubber : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;
  DataPH* pages[2]{};
  QNFigRec* recs[2]{};
  int32_t numbers[2]{};

  void SetUp() override {
    FigPaintFixture::SetUp();
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    Chamfer(20);
    ENV_SetLineLenMin(env, 5);
    TZMC_TestSetElementCounter(100);
    Lines({-30, 0, 0, 0}, {0, 0, 0, 40});
  }
  void Chamfer(int32_t d) { static_cast<PdlClass*>(DAM_GetPageData(PDL_Get_PdlClass()))->chamferSize = d; }
  void Lines(std::vector<int32_t> a, std::vector<int32_t> b) {
    const std::vector<int32_t>* ends[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
      QNFigRec r{};
      const auto& e = *ends[i];
      PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, e[0], e[1], e[2], e[3]);
      recs[i] = PDL_InsertNewData(1, &r, &pages[i]);
      ASSERT_NE(recs[i], nullptr);
      numbers[i] = recs[i]->elementNo;
    }
    TZMC_TestTakeReports();
    dc.Clear();
  }
  // Operation and element number of each report since the last look.
  std::vector<std::pair<int, int32_t>> Reports() {
    std::vector<std::pair<int, int32_t>> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      EXPECT_EQ(r.dataCode, 0x24010u);
      out.push_back({r.operation, r.elementNo});
    }
    return out;
  }
  std::vector<std::vector<int32_t>> Steps(const RubberList* l) {
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; l && i < l->stepCount; ++i) {
      const RubberStep s = RubberListSteps(l)[i];
      out.push_back({s.kind, s.x, s.y});
    }
    return out;
  }
  void ExpectUntouched() {
    EXPECT_EQ(recs[0]->status & 0x60000000u, 0u);
    EXPECT_EQ(recs[1]->status & 0x60000000u, 0u);
    EXPECT_TRUE(Reports().empty());
  }
};

TEST_F(FigCornerRubber, AChamferShowsTheCutOutlineAndLeavesBothLines) {
  Lines({-60, 0, 0, 0}, {0, 60, 0, 0});  // the second line ends on the corner
  RubberList* l = PztChamferRubber(ctx, 0, 0, recs);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->colour, RUBBER_COLOUR_WHITE);
  EXPECT_EQ(Steps(l), (std::vector<std::vector<int32_t>>{{273, -60, 0}, {274, -20, 0}, {274, 0, 20}, {274, 0, 60}}));
  ExpectUntouched();
  MemFree(nullptr, l, "test");
}

TEST_F(FigCornerRubber, AChamferIsRefusedWhenASegmentWouldBeTooShort) {
  // Cut 20 from the corner: the segments are a - 20, 28 and b - 20.
  struct Case {
    const char* what;
    int32_t a, b, minLength;
    bool made;
  } cases[] = {
      {"the cut as long as the first line", 20, 60, 5, false},
      {"the first segment (10) below the minimum", 30, 60, 11, false},
      {"the cut (28) below the minimum", 60, 60, 29, false},
      {"the last segment (20) below the minimum", 60, 40, 21, false},
      {"every segment at least the minimum", 60, 40, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines({-c.a, 0, 0, 0}, {0, 0, 0, c.b});
    ENV_SetLineLenMin(env, c.minLength);
    RubberList* l = PztChamferRubber(ctx, 0, 0, recs);
    EXPECT_EQ(l != nullptr, c.made);
    ExpectUntouched();
    MemFree(nullptr, l, "test");
  }
}

TEST_F(FigCornerRubber, ACornerDropJoinsTheFarEndsWhenTheJoinIsLongEnough) {
  struct Case {
    int32_t minLength;
    bool made;
  } cases[] = {{50, true}, {51, false}};  // the far ends are 50 apart
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minLength);
    ENV_SetLineLenMin(env, c.minLength);
    recs[0]->status = recs[1]->status = 0;
    int32_t length = -1;
    RubberList* l = PztMakeCAddRubber(0, 0, recs, &length);
    EXPECT_EQ(length, 50);
    EXPECT_EQ(l != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(Steps(l), (std::vector<std::vector<int32_t>>{{273, -30, 0}, {274, 0, 40}}));
    }
    ExpectUntouched();
    MemFree(nullptr, l, "test");
  }
  EXPECT_EQ(PztMakeCAddRubber(7, 7, recs, nullptr), nullptr) << "not a corner";
  ExpectUntouched();
}

}  // namespace
