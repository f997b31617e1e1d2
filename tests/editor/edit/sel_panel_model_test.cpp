// The selection panels' rules: kind boxes, mode radios, the ALL button, the
// parts in concurrent design and the value fields.
#include "editor/edit/sel_panel_model.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Drives a SelPanelModel as a user would, by clicks and entries, and reads the outcome from its
// fields through the layout of the same template. Create runs in the constructor, so a test starts
// from the defaults. The notice count tells changes that call the owner back from silent ones.
// 'rec' and 'notices' stand before 'model' because members are built in that order and the model
// is given the address of one and a callback that counts in the other.
struct Panel {
  PanelRecord rec{};
  int notices = 0;
  SelPanelModel model;
  const SelPanelLayout& layout;
  explicit Panel(int templateId, bool concurrent = false)
      : model(templateId, &rec, concurrent, [this] { ++notices; }), layout(*SelPanelLayoutOf(templateId)) {
    model.Create();
  }
  int32_t Mode() const { return model.Field(layout.mode); }
  int32_t Kind(int k) const { return model.Field(layout.kinds + k); }
};

TEST(SelPanelModel, CreationDefaults) {
  Panel kind(254);
  EXPECT_EQ(kind.Mode(), kSelSingle);
  EXPECT_EQ(kind.model.Field(kind.layout.count), 1);
  EXPECT_EQ(kind.model.AllCaption(), "ALL ON");
  EXPECT_FALSE(kind.model.ChainEnabled());
  Panel all(253);
  EXPECT_EQ(all.Mode(), kSelBox);
  EXPECT_EQ(all.model.CountText(), "1");
  Panel fan(248);
  EXPECT_EQ(fan.model.AngleText(), "0.000");
  // Values left by the user come back to the defaults when made again.
  kind.model.ClickAll();
  kind.model.Create();
  EXPECT_EQ(kind.Kind(kSelVia), 0);
  EXPECT_EQ(kind.Mode(), kSelSingle);
}

TEST(SelPanelModel, FigureLinesOffInChainGoesBackToSingleSilently) {
  Panel p(257);
  // Chain is offered only while figure lines are on, so this has to come before the chain click.
  p.model.ClickKind(kSelLine, true);
  EXPECT_TRUE(p.model.ChainEnabled());
  p.model.ClickMode(kSelChain);
  EXPECT_EQ(p.notices, 1);
  EXPECT_FALSE(p.model.KindEnabled(kSelVia));
  p.model.ClickKind(kSelLine, false);
  EXPECT_EQ(p.Mode(), kSelSingle);
  EXPECT_EQ(p.notices, 1);  // no answer
  EXPECT_FALSE(p.model.ChainEnabled());
  p.model.ClickKind(kSelLine, true);
  EXPECT_TRUE(p.model.ChainEnabled());
  EXPECT_EQ(p.Mode(), kSelSingle);  // enabled, not chosen
  // Leaving chain mode frees the other kind boxes but does not check them.
  p.model.ClickMode(kSelBox);
  EXPECT_TRUE(p.model.KindEnabled(kSelVia));
  EXPECT_FALSE(p.model.KindChecked(kSelVia));
}

TEST(SelPanelModel, ASecondKindSwitchesSingleToBox) {
  Panel p(258);
  p.model.ClickKind(kSelVia, true);
  EXPECT_EQ(p.notices, 0);
  p.model.ClickKind(kSelText, true);
  EXPECT_EQ(p.Mode(), kSelBox);
  EXPECT_EQ(p.notices, 1);
  p.model.ClickKind(kSelPlane, true);  // a third in box mode: nothing more
  EXPECT_EQ(p.notices, 1);
  p.model.ClickMode(kSelSingle);  // accepted with several kinds
  EXPECT_EQ(p.Mode(), kSelSingle);
  // This template has no switch to box: two kinds leave it in single mode and without a notice.
  Panel mirror(390);
  mirror.model.ClickKind(kSelVia, true);
  mirror.model.ClickKind(kSelText, true);
  EXPECT_EQ(mirror.Mode(), kSelSingle);
  EXPECT_EQ(mirror.notices, 0);
}

TEST(SelPanelModel, AllTogglesAndSelectsBoxUnlessPolygon) {
  Panel p(254);
  p.model.ClickAll();
  EXPECT_EQ(p.model.AllCaption(), "ALL OFF");
  for (int k = 0; k < kSelKinds; ++k) EXPECT_EQ(p.Kind(k), 1) << k;
  EXPECT_EQ(p.Mode(), kSelBox);
  EXPECT_EQ(p.notices, 1);
  p.model.ClickMode(kSelPolygon);
  // With all kinds on, the button clears them, and polygon mode stays.
  p.model.ClickAll();
  EXPECT_EQ(p.model.AllCaption(), "ALL ON");
  for (int k = 0; k < kSelKinds; ++k) EXPECT_EQ(p.Kind(k), 0) << k;
  EXPECT_EQ(p.Mode(), kSelPolygon);
  EXPECT_EQ(p.notices, 2);  // the polygon click only
}

TEST(SelPanelModel, ConcurrentDesignKeepsPartsOutOfCopyByKind) {
  Panel p(254, true);
  EXPECT_FALSE(p.model.KindEnabled(kSelPart));
  p.model.ClickAll();
  EXPECT_EQ(p.Kind(kSelPart), 0);
  EXPECT_EQ(p.Kind(kSelVia), 1);
  // A mode click works out again which boxes are enabled, and the part box must stay disabled
  // through it.
  p.model.ClickMode(kSelSingle);
  EXPECT_FALSE(p.model.KindEnabled(kSelPart));
  p.model.ClickKind(kSelPart, true);
  EXPECT_EQ(p.Kind(kSelPart), 0);
  Panel move(257, true);
  EXPECT_TRUE(move.model.KindEnabled(kSelPart));
}

// Plays the user at an entry prompt: notes the maximum offered and gives the next answer, a pair
// of button and value, where 1 enters, 2 cancels and 3 asks again. An empty script is not checked
// for, so it needs as many answers as there will be prompts.
template <typename T>
std::function<std::pair<int, T>(T)> Script(std::deque<std::pair<int, T>> answers, std::vector<T>* maxima) {
  return [answers, maxima](T maximum) mutable {
    maxima->push_back(maximum);
    auto a = answers.front();
    answers.pop_front();
    return a;
  };
}

TEST(SelPanelModel, AngleEntry) {
  Panel p(248);
  std::vector<double> maxima;
  // More than three decimals is refused, a right click asks again, 12.5 is kept.
  p.model.EnterAngle(Script<double>({{1, 12.3456}, {3, 0.0}, {1, 12.5}}, &maxima));
  EXPECT_EQ(maxima.size(), 3u);
  // The field holds thousandths of a degree, so 12.5 is kept as 12500.
  EXPECT_EQ(p.model.Field(p.layout.angle), 12500);
  EXPECT_EQ(p.model.AngleText(), "12.500");
  // With three copies 120 degrees sweep past 359.9; with two they do not.
  std::vector<int32_t> counts;
  p.model.EnterCount(Script<int32_t>({{1, 3}}, &counts));
  // Dropped so that maxima[0] is the limit of the next entry: 359.9 / 3 is about 119.97, just
  // under 120. With two copies it is 179.95.
  maxima.clear();
  p.model.EnterAngle(Script<double>({{1, 120.0}, {2, 0.0}}, &maxima));
  EXPECT_NEAR(maxima[0], 359.9 / 3, 1e-9);
  EXPECT_EQ(p.model.Field(p.layout.angle), 12500);  // cancelled: kept
  p.model.EnterCount(Script<int32_t>({{1, 2}}, &counts));
  p.model.EnterAngle(Script<double>({{1, 120.0}}, &maxima));
  EXPECT_EQ(p.model.Field(p.layout.angle), 120000);
}

TEST(SelPanelModel, CountEntry) {
  // 359900 / 10000 is 35.99, cut to 35; a count of 36 would sweep 360000 and pass the limit.
  EXPECT_EQ(SelPanelCountMax(10000), 35);
  EXPECT_TRUE(SelPanelCountValid(35, 10000));
  EXPECT_FALSE(SelPanelCountValid(36, 10000));
  EXPECT_FALSE(SelPanelCountValid(5, 0));  // no count is valid before the angle
  Panel p(249);
  std::vector<int32_t> maxima;
  // The angle is still 0, so 4 and 7 are both refused and the prompt returns until the cancel,
  // which keeps the count of 1.
  p.model.EnterCount(Script<int32_t>({{1, 4}, {1, 7}, {2, 0}}, &maxima));
  EXPECT_EQ(maxima, (std::vector<int32_t>{359900, 359900, 359900}));
  EXPECT_EQ(p.model.Field(p.layout.count), 1);
  Panel copy(253);
  copy.model.EnterCount(Script<int32_t>({{1, 999}}, &maxima));
  EXPECT_EQ(copy.model.Field(copy.layout.count), 999);
  EXPECT_EQ(copy.model.CountText(), "999");
}

}  // namespace
