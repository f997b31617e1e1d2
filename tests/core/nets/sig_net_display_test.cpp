/*
 * Checks the display side of stored nets: hiding a string, switching a net's display flag on its
 * strings, vias and pins, asking whether a line row is in use, and working out a string's box. The
 * tests change records in the design through the calls and read the flags back from the same
 * records. Repainting is checked through the messages that the port recorded.
 */
#include "core/nets/sig_net_display.h"

#include <gtest/gtest.h>

#include "core/nets/sig_string_box.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct SigNetDisplay : select_test::SelectDesign {
  SigStringData* String(int32_t net, int32_t index = 0) {
    return static_cast<SigStringData*>(Record(Sel(net, kPageCodeSigString, index)));
  }
  QNFigRec* Fig(SymPlace* part, int32_t i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i));
  }
};

TEST_F(SigNetDisplay, HidingSetsTheStringsBitAndRepaintsOnlyWhenAsked) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  SelectObj* sel = Sel(5, kPageCodeSigString, 0);
  EXPECT_EQ(DDM_SigString_Hidden(ctx, view, sel, 1, 0), 1);
  EXPECT_EQ(String(5)->status & kSigStsHidden, kSigStsHidden);
  EXPECT_TRUE(port.Paints().empty());
  EXPECT_EQ(DDM_SigString_Hidden(ctx, view, sel, 0, 1), 1);
  EXPECT_EQ(String(5)->status & kSigStsHidden, 0u);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, 0xA5030u);
}

TEST_F(SigNetDisplay, OneNetsDisplayFlagOnItsStringsViasAndPins) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1000, 1000}});
  String(5)->status = 0;
  SigStringData* s = String(5);
  SigStringPoint(s, 1)->marks = 0x1;  // passed over
  SigVia* via = AddVia(5, 1, 0, 0);
  SymPlace* part = AddPart({{1, 0, 0, 5, 1}});
  AddString(6, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});

  EXPECT_EQ(DDM_SigNetDataDisp_Net(ctx, view, 5, 1, 1, 1, 1), 1);
  EXPECT_EQ(SigStringPoint(s, 0)->marks, kSigStsNetDisp);
  EXPECT_EQ(SigStringPoint(s, 1)->marks, 0x1);
  EXPECT_EQ(SigStringPoint(s, 2)->marks, kSigStsNetDisp);
  EXPECT_EQ(via->status & kSigStsNetDisp, kSigStsNetDisp);
  EXPECT_EQ(Fig(part, 0)->status, 0x40000u);
  EXPECT_EQ(SigStringPoint(String(6), 0)->marks, 0);  // another net
  std::vector<uint32_t> codes;
  for (const auto& p : port.Paints()) codes.push_back(p.wParam);
  // Sorted before comparing, so the order in which the string, via and pin are repainted is left
  // open.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<uint32_t>{0x740A1, 0xA5031, 0xA5041}));

  EXPECT_EQ(DDM_SigNetDataDisp_Net(ctx, view, 5, 0, 1, 0, 0), 1);  // strings only
  EXPECT_EQ(SigStringPoint(s, 0)->marks, 0);
  EXPECT_EQ(via->status & kSigStsNetDisp, kSigStsNetDisp);

  Sel(5, kPageCodePinRef, 0);
  // With its part page pointed elsewhere, the pin's figures cannot be reached and the call returns
  // 0 instead of 1.
  static_cast<PinRef*>(Record(Sel(5, kPageCodePinRef, 0)))->partPage = MakeDAMPageNo(3, 999);
  EXPECT_EQ(DDM_SigNetDataDisp_Net(ctx, view, 5, 1, 0, 1, 0), 0);
}

TEST_F(SigNetDisplay, ALineRowIsInUseOnlyByLiveStringsAndRats) {
  AddString(5, 1, 7, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  AddVia(5, 8, 0, 0);  // a via number is no line row
  EXPECT_EQ(DDM_IsUseSigLine_TableNo(ctx, 7), 1);
  EXPECT_EQ(DDM_IsUseSigLine_TableNo(ctx, 8), 0);
  // The one string on row 7 no longer counts, so the row is free until the rats line below uses it
  // again.
  String(5)->status |= kSigStsDeleted;
  EXPECT_EQ(DDM_IsUseSigLine_TableNo(ctx, 7), 0);
  AddRats(5, 1, 7, {0, 0}, {1000, 0});
  EXPECT_EQ(DDM_IsUseSigLine_TableNo(ctx, 7), 1);
}

TEST_F(SigNetDisplay, TheBoxOfAStringCoversItsArcsAndFillets) {
  // A first point followed only by an arc about (0, 0) to (0, 1000).
  AddString(5, 1, 2, {{kSigPointFirst, 1000, 0}, {kSigPointArcCentre2, 0, 0, 1000}, {kSigPointLine, 0, 1000}});
  SigStringData* s = String(5);
  MinMaxRect r{};
  // The quarter turn from (1000, 0) to (0, 1000) stays within 0 to 1000 on both axes. The call
  // also writes the box into the string's own fields, as the check of s->maxy shows.
  EXPECT_EQ(SIG_GetStringMinMax2(&r, ctx, s), &r);
  EXPECT_EQ(r.minx, 0);
  EXPECT_EQ(r.maxx, 1000);
  EXPECT_EQ(r.maxy, 1000);
  EXPECT_EQ(s->maxy, 1000);

  // Clockwise (centre 1) the same ends give the long way round.
  SigStringPoint(s, 1)->kind = kSigPointArcCentre1;
  // The arc now covers three quarters of the circle and passes through (0, -1000) and (-1000, 0),
  // which takes the box beyond the end points.
  SIG_GetStringMinMax2(&r, ctx, s);
  EXPECT_EQ(r.minx, -1000);
  EXPECT_EQ(r.miny, -1000);

  AddString(6, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 10000, 0, 2000}, {kSigPointLine, 10000, 10000}});
  SIG_GetStringMinMax2(&r, ctx, String(6));
  EXPECT_EQ(r.minx, 0);
  EXPECT_EQ(r.maxx, 10000);
  EXPECT_EQ(r.maxy, 10000);
  EXPECT_LE(r.miny, 0);

  tolva::test::StringBuf empty(2);
  SIG_GetStringMinMax2(&r, ctx, empty.data());
  // With no points the box stays inside out, its minimum above its maximum, so a caller must not
  // take it for an area.
  EXPECT_EQ(r.minx, 150000000);
  EXPECT_EQ(r.maxy, -150000000);
}

}  // namespace
