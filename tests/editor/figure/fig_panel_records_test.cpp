// The figure and taper panels' records: each field written through its
// accessor lands at its place in the record's layout and leaves its
// neighbours alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "editor/figure/fig_panel_records.h"

namespace {

// Records as they lie in the main window's state (8-aligned).
struct Records {
  std::unique_ptr<MainWndState> st = std::make_unique<MainWndState>();
  PanelRecord* rec = &st->panels.records[0];
};

template <typename Rec>
Rec Bytes(const PanelRecord* r) {
  Rec v;
  std::memcpy(&v, r->words, sizeof v);
  return v;
}

TEST(FigPanelRecords, FigValuesFieldByFieldMatchTheLayout) {
  Records r;
  const FigPanelValues v{1.5, 2.25, 3.125, 4.0, 5.5, 1, 2, 2, 1, 1, 3, 1, 0.1234};
  FigPanelValuesPut(r.rec, v);
  const FigPanelValues b = Bytes<FigPanelValues>(r.rec);
  EXPECT_EQ(std::memcmp(&b.circleR, &v.circleR, offsetof(FigPanelValues, designatedLevelCount) + 4), 0);
  EXPECT_EQ(b.clearanceOn, 1);
  EXPECT_EQ(b.clearanceValue, 0.1234);
  const FigPanelValues g = FigPanelValuesGet(r.rec);
  EXPECT_EQ(g.offsetDist, 5.5);
  EXPECT_EQ(g.designatedLevelCount, 3);
  EXPECT_EQ(g.clearanceValue, 0.1234);

  // A double written alone keeps its neighbours.
  PanelSet(r.rec, fig_values::kOffsetDist, -7.75);
  EXPECT_EQ(PanelGet(r.rec, fig_values::kOvalWidth), 4.0);
  EXPECT_EQ(PanelGet(r.rec, fig_values::kChamferMode), 1);
  EXPECT_EQ(Bytes<FigPanelValues>(r.rec).offsetDist, -7.75);
}

TEST(FigPanelRecords, TaperValuesKeepANegativeLevelAndTheirLayout) {
  Records r;
  TaperPanelValues v{};
  v.mode = 1;
  v.taperLength = 0.75;
  v.taperRadius = 1.25;
  v.viaKind = 1;
  v.viaNo = 12;
  v.lineNo = 3;
  v.selectionMode = 2;
  v.taperWidth = 25000;
  v.errorOutput = 1;
  v.errorLevel = -2;
  v.errorLineNo = 9;
  TaperPanelValuesPut(r.rec, v);
  const TaperPanelValues b = Bytes<TaperPanelValues>(r.rec);
  EXPECT_EQ(b.taperLength, 0.75);
  EXPECT_EQ(b.taperRadius, 1.25);
  EXPECT_EQ(b.taperWidth, 25000);
  EXPECT_EQ(b.errorLevel, -2);
  EXPECT_EQ(b.errorLineNo, 9);
  const TaperPanelValues g = TaperPanelValuesGet(r.rec);
  EXPECT_EQ(g.errorLevel, -2);
  EXPECT_EQ(g.viaNo, 12);
  EXPECT_EQ(g.selectionMode, 2);
}

}  // namespace
