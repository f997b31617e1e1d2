/*
 * Builds the flash record for a via's pad or for one end of a string segment and compares all 60
 * bytes with an image put together by offset. Each source is tried through a selection and through
 * the record itself, and both ways must give the same bytes. The aperture comes from the via's pad
 * on the level or from the string's line table row.
 */
#include "core/nets/sig_flash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/db/store/record_bytes.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct SigFlash : select_test::SelectDesign {
  void LineAperture(int32_t lineNo, int32_t aperture) {
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           size_t(lineNo) * 72);
    row->aptNo = aperture;
  }
  // The 60 bytes the flash of that aperture, centre and nets must have.
  static std::array<char, 60> Expected(int32_t aperture, int32_t x, int32_t y, int32_t physNet, int32_t net) {
    // The image starts as zeros, so bytes not put below are required to be 0 in the record too.
    std::array<char, 60> b{};
    RecPut<uint16_t>(b.data(), 4, 1344);
    RecPut<int32_t>(b.data(), 6, aperture);
    RecPut<int32_t>(b.data(), 14, x);
    RecPut<int32_t>(b.data(), 18, y);
    RecPut<uint16_t>(b.data(), 24, 1);
    RecPut<int32_t>(b.data(), 38, physNet);
    RecPut<int32_t>(b.data(), 42, net);
    RecPut<uint16_t>(b.data(), 46, 0xFFFF);
    return b;
  }
  static std::array<char, 60> Bytes(const QNFigRec& r) {
    std::array<char, 60> b{};
    std::memcpy(b.data(), &r, 60);
    return b;
  }
};

TEST_F(SigFlash, AViaGivesItsPadOnTheLevelAtItsCentre) {
  ViaPad(3, 2, 7);
  SigVia* via = AddVia(5, 3, 1500, -2500);
  via->physNet = 33;
  QNFigRec out;
  std::memset(&out, 0x5A, sizeof out);  // every byte is written
  EXPECT_EQ(PDL_SigVia2Flash(&out, ctx, Sel(5, kPageCodeSigVia, 0), 2), &out);
  EXPECT_EQ(Bytes(out), Expected(7, 1500, -2500, 33, 5));
  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(PDL_SigViaRec2Flash(&out, ctx, Net(5), via, 2), &out);
  EXPECT_EQ(Bytes(out), Expected(7, 1500, -2500, 33, 5));

  tables2_test::Put<int32_t>(Level(4), 12, 0);  // level 4 without via layer: still a flash
  PDL_SigViaRec2Flash(&out, ctx, Net(5), via, 4);
  EXPECT_EQ(Bytes(out), Expected(-1, 1500, -2500, 33, 5));
}

TEST_F(SigFlash, AStringSegmentGivesItsLineAperturesAtEitherEnd) {
  LineAperture(2, 9);
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1000, 700}});
  // Segment 1 runs from (1000, 0) to (1000, 700). A last argument of 1 asks for its first end and
  // 0 for its second.
  SelectObj* sel = Sel(5, kPageCodeSigString, 0, 1);
  auto* s = static_cast<SigStringData*>(Record(sel));
  s->physNet = 44;
  QNFigRec out;
  std::memset(&out, 0x5A, sizeof out);
  DDM_SigTaper_SigLin2Flash(&out, ctx, sel, 1);
  EXPECT_EQ(Bytes(out), Expected(9, 1000, 0, 44, 5));
  DDM_SigTaper_SigLin2Flash(&out, ctx, sel, 0);
  EXPECT_EQ(Bytes(out), Expected(9, 1000, 700, 44, 5));
  std::memset(&out, 0x5A, sizeof out);
  // The second end of segment 0 is the same point as the first end of segment 1, so it must give
  // the same record.
  DDM_SigTaper_SigLinRec2Flash(&out, ctx, Net(5), s, 0, 0);
  EXPECT_EQ(Bytes(out), Expected(9, 1000, 0, 44, 5));
  DDM_SigTaper_SigLinRec2Flash(&out, ctx, Net(5), s, 0, 1);
  EXPECT_EQ(Bytes(out), Expected(9, 0, 0, 44, 5));
  LineAperture(2, 0);  // a row giving its width directly
  DDM_SigTaper_SigLinRec2Flash(&out, ctx, Net(5), s, 1, 1);
  // Aperture 0 is passed on as it stands, unlike the -1 of a via without a layer.
  EXPECT_EQ(Bytes(out), Expected(0, 1000, 0, 44, 5));
}

}  // namespace
