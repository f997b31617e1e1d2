// The figure-line class settings: the values of a new design, read at their
// stored offsets, and what the setters answer.
#include "editor/figure/fig_class.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/figures/figure_line.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

// Checks one settings page by two routes, the accessor functions and the raw bytes behind them, so
// a field that moves fails even if its getter and setter still agree. SetUp initialises the module
// before fetching the page, and a failed assertion there keeps the test body from running. The
// setter test expects creation values as the first old values, so it needs a freshly set up page.
struct FigClassTest : tolva::test::SelEngineFixture {
  DataPH* cls = nullptr;
  void SetUp() override {
    SelEngineFixture::SetUp();
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    cls = PDL_Get_PdlClass();
    ASSERT_NE(cls, nullptr);
  }
  template <typename T>
  T At(size_t offset) {
    // Copied bytewise because offsets such as 46, 50 and 82 are not multiples of four, so an
    // int32_t there may be misaligned.
    T v;
    std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(cls)) + offset, sizeof v);
    return v;
  }
};

TEST_F(FigClassTest, ANewDesignHoldsTheCreationValuesWhereThePanelsReadThem) {
  EXPECT_EQ(PdlGetFilletR(cls), 100000);
  EXPECT_EQ(PdlGetChamferLen(cls), 100000);
  EXPECT_EQ(PdlGetCircleR(cls), 1000000);
  EXPECT_EQ(PdlGetOvalWidth(cls), 100000);
  EXPECT_EQ(PdlGetArcTaperErrLevel(cls), 23);
  EXPECT_EQ(At<int16_t>(44), 23);
  EXPECT_EQ(PdlGetArcTaperErrLineNo(cls), 1);
  EXPECT_EQ(At<int32_t>(46), 1);
  EXPECT_EQ(PdlGetCOffset(cls), 1000000);
  EXPECT_EQ(At<int32_t>(50), 1000000);
  for (int32_t v : {PdlGetArcTaperMode(cls), PdlGetArcTaperLength(cls), PdlGetArcTaperR(cls),
                    PdlGetArcTaperViaNo(cls), PdlGetArcTaperLineNo(cls), PdlGetArcTaperErrOut(cls)})
    EXPECT_EQ(v, 0);
}

TEST_F(FigClassTest, SizeSettersAnswerThePageAndTheOthersTheOldValue) {
  using SizeSet = DataPH* (*)(DataPH*, int32_t);
  using SizeGet = int32_t (*)(const DataPH*);
  const std::pair<SizeSet, SizeGet> sizes[] = {{PdlSetFilletR, PdlGetFilletR},
                                               {PdlSetChamferLen, PdlGetChamferLen},
                                               {PdlSetCircleR, PdlGetCircleR},
                                               {PdlSetOvalWidth, PdlGetOvalWidth}};
  // 123456 differs from both creation values, 100000 and 1000000, so a setter that stores nothing
  // is caught.
  for (auto [set, get] : sizes) {
    EXPECT_EQ(set(cls, 123456), cls);
    EXPECT_EQ(get(cls), 123456);
  }
  using OldSet = int32_t (*)(DataPH*, int32_t);
  using OldGet = int32_t (*)(const DataPH*);
  struct Row {
    OldSet set;
    OldGet get;
    // The creation value, which the setter must return on its first call.
    int32_t before;
    size_t offset;
  };
  const Row rows[] = {{PdlSetArcTaperMode, PdlGetArcTaperMode, 0, 24},
                      {PdlSetArcTaperLength, PdlGetArcTaperLength, 0, 28},
                      {PdlSetArcTaperR, PdlGetArcTaperR, 0, 32},
                      {PdlSetArcTaperViaNo, PdlGetArcTaperViaNo, 0, 36},
                      {PdlSetArcTaperErrOut, PdlGetArcTaperErrOut, 0, 40},
                      {PdlSetArcTaperErrLineNo, PdlGetArcTaperErrLineNo, 1, 46},
                      {PdlSetCOffset, PdlGetCOffset, 1000000, 50},
                      {PdlSetArcTaperLineNo, PdlGetArcTaperLineNo, 0, 82}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.set(cls, 777), r.before) << r.offset;
    EXPECT_EQ(r.get(cls), 777) << r.offset;
    EXPECT_EQ(At<int32_t>(r.offset), 777) << r.offset;
  }
  EXPECT_EQ(PdlSetArcTaperErrLevel(cls, 0x12345), 23);
  // 0x2345 has its top bit clear, so it reads back positive as int16_t and compares equal.
  EXPECT_EQ(At<int16_t>(44), 0x2345);  // the low 16 bits
  // The level fills bytes 44 and 45; a four-byte store would spill into 46, where the loop left
  // 777.
  EXPECT_EQ(At<int32_t>(46), 777);     // its neighbour untouched
}

}  // namespace
