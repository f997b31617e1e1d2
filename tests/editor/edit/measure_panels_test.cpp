// The measurement and offset panels: what they show and keep.
#include "editor/edit/measure_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One call of the tip drawer as the panel made it; rect is the area passed in, not the one
// returned.
struct TipCall {
  int erase;
  std::string text;
  plat::Rect rect;
};
std::vector<TipCall> gTips;

// Stands in for drawing the tip. A drawn tip gets an area that depends on its text, so a test can
// tell which tip an erase refers to: "VCC" has 3 characters and ends at 30 + 3 = 33.
plat::Rect RecordTip(int erase, const char* text, plat::Rect rect, int gated) {
  EXPECT_EQ(gated, 1);  // only while the environment's tip display is on
  gTips.push_back({erase, text, rect});
  return erase ? rect : plat::Rect{10, 20, 30 + static_cast<int>(std::strlen(text)), 40};
}

TEST(MeasurePanels, ChainLengthDrawsTheNetNameAndNoNameErasesTheLastTip) {
  gTips.clear();
  PanelRecord rec{};
  ChainLengthPanel p(&rec, RecordTip);
  p.Create();
  ChainLengthPanelRec r{12.5, "VCC"};
  MeasureRecordPut(&rec, r);
  p.Shown();
  EXPECT_EQ(p.LengthText(), "  12.5000");
  EXPECT_EQ(p.NetText(), "VCC");
  // This name counts as having no net, so showing the panel again must erase the old tip instead
  // of drawing a new one.
  std::strcpy(r.netName, "no name");
  MeasureRecordPut(&rec, r);
  p.Shown();
  ASSERT_EQ(gTips.size(), 2u);
  EXPECT_EQ(gTips[0].erase, 0);
  EXPECT_EQ(gTips[0].text, "VCC");
  EXPECT_EQ(gTips[1].erase, 1);
  EXPECT_EQ(gTips[1].rect.right, 33);  // the area of the tip drawn last
}

TEST(MeasurePanels, TheGridFlagFollowsOnlyItsBox) {
  PanelRecord rec{};
  MeasurePanel p(&rec);
  p.Create();
  MeasurePanelRec r{3.25, 0};
  MeasureRecordPut(&rec, r);
  p.Shown(true);
  EXPECT_EQ(p.ValueText(), "   3.2500");
  EXPECT_FALSE(p.GridChecked());
  // Each click turns the flag over in the panel record as well as in the box: 0 to 1, then back to
  // 0.
  p.ClickGrid();
  EXPECT_EQ(MeasureRecordGet<MeasurePanelRec>(&rec).grid, 1);
  EXPECT_TRUE(p.GridChecked());
  p.ClickGrid();
  EXPECT_EQ(MeasureRecordGet<MeasurePanelRec>(&rec).grid, 0);
}

TEST(MeasurePanels, ClearancePanelFieldsAndSwitches) {
  PanelRecord rec{};
  AnalogOffsetPanel p(&rec);
  p.Create();
  // Even on a cleared record the line count comes up as 1, while the clearance starts at 0.
  EXPECT_EQ(p.ClearanceText(), "  0.000");
  EXPECT_EQ(p.LinesText(), "   1");
  // The entry function gets the allowed range and returns a status with the value. Status 1 takes
  // the value, here the upper limit itself; with status 2 the 5.0 is dropped and 100.000 stays.
  p.EnterClearance([](double lo, double hi) {
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 100.0);
    return std::pair<int, double>{1, 100.0};
  });
  EXPECT_EQ(p.ClearanceText(), "100.000");
  p.EnterClearance([](double, double) { return std::pair<int, double>{2, 5.0}; });  // cancelled
  EXPECT_EQ(p.ClearanceText(), "100.000");
  EXPECT_EQ(MeasureRecordGet<AnalogOffsetPanelRec>(&rec).clearance, 100.0);
  // 0 is the lower limit and a valid entry, so it must show as 0 and not fall back to the starting
  // 1.
  p.EnterLines([](int32_t lo, int32_t hi) {
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32);
    return std::pair<int, int32_t>{1, 0};
  });
  EXPECT_EQ(p.LinesText(), "   0");
  // The two switches are independent: setting one leaves the other off until it is clicked itself.
  p.ClickLineChange();
  EXPECT_TRUE(p.LineChangeChecked());
  EXPECT_FALSE(p.LevelChangeChecked());
  p.ClickLevelChange();
  EXPECT_EQ(MeasureRecordGet<AnalogOffsetPanelRec>(&rec).levelChange, 1);
}

}  // namespace
