// Placing a part in a design with defined vias: each pin of a shape via that
// names a defined via gets the generated row that fits it.
#include <gtest/gtest.h>

#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/parts_internal.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

using via_board::Apt;
using tables2_test::Put;

struct PlacedPins : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    Up();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  }
  // A shape with one via per code (defined via in the high half) at (0, 0).
  DataPH* Shape(std::initializer_list<uint32_t> codes) {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    DataPH* vias = PDP_AllocNewDataArea_ShpVia(shape->key[3].value, int32_t(codes.size()));
    for (uint32_t code : codes) {
      QNFigRec& r = PdpRecords<QNFigRec>(vias)[vias->cnt++];
      r = Pin(int32_t(code), 0, 0, -1);
    }
    return shape;
  }
};

TEST_F(PlacedPins, PinsOfDefinedViasTakeGeneratedRowsAndTheOthersKeepTheirRow) {
  DataPH* pins = PDP_MakeQnSymbolViaData(ctx, PDP_AllocNewDataArea_Sym(), Shape({(1u << 16) | 5u, 6u}), 0, 0, 0);
  ASSERT_NE(pins, nullptr);
  const QNFigRec* p = PdpRecords<QNFigRec>(pins);
  ASSERT_GE(p[0].tableNo, kViaFirstGenerated);
  EXPECT_EQ(+Via(p[0].tableNo)->defViaNo, 1);
  EXPECT_EQ(+Via(p[0].tableNo)->drlNo, 1);
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(Word(p[0].tableNo, v), TVT_MakeAptNo(0, 1, Apt(v, 0))) << v;
  EXPECT_EQ(p[1].tableNo, 6);
}

TEST_F(PlacedPins, WithoutDefinedViasInUseThePinKeepsTheShapesRow) {
  Put<int32_t>(defVias, 4, 0);
  DataPH* pins = PDP_MakeQnSymbolViaData(ctx, PDP_AllocNewDataArea_Sym(), Shape({(1u << 16) | 5u}), 0, 0, 0);
  ASSERT_NE(pins, nullptr);
  EXPECT_EQ(PdpRecords<QNFigRec>(pins)[0].tableNo, 5);
}

}  // namespace
