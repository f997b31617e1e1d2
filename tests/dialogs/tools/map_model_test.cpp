// The window map's model: the aspect adjustment, the area and layout
// arithmetic, the slots, "即" and "▼", the area history walk, display sets,
// the settings rows, and a design without a window-map page.
#include "tests/dialogs/tools/map_fixture.h"

#include <cstring>
#include <vector>

#include "core/db/figures/work_area.h"
#include "platform/dc_painter.h"
#include "platform/dc_recording.h"

namespace {

using tolva::test::MapDesignTest;
using zev::MapRect;

// The short side grows and the long side is kept, so the result still covers the input. 100 x 100
// needs a width of 200 at 2 : 1, and the missing 100 is split into 50 on the left and 50 on the
// right; 400 x 100 needs a height of 200, with 50 added below and above.
TEST(MapArithmetic, AspectAdjustmentWidensOrHeightensAboutTheMiddle) {
  struct Case {
    const char* what;
    MapRect in;
    MapRect out;
  };
  // The view's proportion is 2 : 1.
  const Case cases[] = {
      {"too narrow: widened", {0, 0, 100, 100}, {-50, 0, 150, 100}},
      {"too flat: heightened", {0, 0, 400, 100}, {0, -50, 400, 150}},
      {"proportional: unchanged", {10, 20, 210, 120}, {10, 20, 210, 120}},
      {"the view's area, upper edge first: lower edge first", {0, 100, 200, 0}, {0, 0, 200, 100}},
      {"a point stays empty", {5, 5, 5, 5}, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(zev::MapAdjustAspect(c.in, 2, 1), c.out) << c.what;
  EXPECT_TRUE(zev::MapAdjustAspect({5, 5, 5, 5}, 2, 1).Empty());
}

// Five per cent of each extent is added in total, half on either side: 1000 gives 50, so 25 at
// each end, and 2000 gives 100, so 50. In the second case 2002 gives 50.05 a side, cut to 50, and
// a height of 2 gives 0.05, cut to 0.
TEST(MapArithmetic, TheAreaIsTheExtentsGrownFivePerCentAboutTheirCentre) {
  EXPECT_EQ(zev::MapAreaOf(0, 0, 1000, 2000), (MapRect{-25, -50, 1025, 2050}));
  EXPECT_EQ(zev::MapAreaOf(-1001, -1, 1001, 1), (MapRect{-1051, -1, 1051, 1})) << "halves truncated";
}

TEST(MapArithmetic, LayoutKeepsTheWidthAndPlacesTheRows) {
  zev::MapLayoutIn in;
  in.unitW = 20, in.unitH = 18, in.frameW = 4, in.frameH = 4, in.captionH = 20, in.a = 800, in.b = 400;
  // Looks a button up by its id. An id that was not laid out gives a rectangle of -1s, so a left
  // of -1 below means the button is absent.
  auto at = [](const zev::MapLayout& l, int id) {
    for (const auto& [bid, r] : l.buttons)
      if (bid == id) return r;
    return zev::PixelRect{-1, -1, -1, -1};
  };
  zev::MapLayout l = zev::LayoutMap(in);
  // The client width of 865 plus a frame of 4 on both sides.
  EXPECT_EQ(l.width, 873);
  EXPECT_EQ(l.clientWidth, 865);
  // The height follows the client width, not the 868 of the view itself: 865 * 400 / 800 is 432.5,
  // cut to 432, while 868 would give 434.
  EXPECT_EQ(l.mini, (zev::PixelRect{0, 0, 868, 432})) << "client width + 3, height by the view's proportion";
  // The mini view, two frames of 4, the caption and one button row, less 2: 476.
  EXPECT_EQ(l.height, 432 + 8 + 20 + 18 - 2);
  EXPECT_EQ(at(l, zev::kMapSettingsId), (zev::PixelRect{845, 432, 865, 450})) << "設 at the right edge";
  EXPECT_EQ(at(l, zev::kMapRowId).left, 865 - 33 * 20) << "表 leftmost of 33";
  EXPECT_EQ(at(l, zev::MapDisplaySetId(20)).left, -1) << "no second row";

  // By its proportion of 10 : 5000 this view would be enormously tall. With buttons only, the
  // proportion plays no part and the height is made of the frames, the caption and two rows of 18.
  in.secondRow = true, in.buttonsOnly = true, in.a = 10, in.b = 5000;
  l = zev::LayoutMap(in);
  EXPECT_EQ(l.width, 873) << "whatever the proportion";
  EXPECT_EQ(l.mini.Height(), 0);
  EXPECT_EQ(l.height, 8 + 20 + 36 - 2);
  EXPECT_EQ(at(l, zev::MapDisplaySetId(20)), (zev::PixelRect{80, 18, 100, 36})) << "２１ four units in, a row lower";
  // Set 39 is the twentieth button of the second row, so its left edge is 80 + 19 * 20 = 460.
  EXPECT_EQ(at(l, zev::MapDisplaySetId(39)).left, 80 + 19 * 20);
}

// A top edge above 1 is set to 1 and the bottom moves along, so the window keeps its height: -20
// to 80 becomes 1 to 101. A top of 5 is left as it is.
TEST(MapArithmetic, MovedToTheTopEdgeItSitsOnePixelLower) {
  EXPECT_EQ(zev::MapMoved({10, 0, 883, 100}), (zev::PixelRect{10, 1, 883, 101}));
  EXPECT_EQ(zev::MapMoved({10, 5, 883, 100}), (zev::PixelRect{10, 5, 883, 100}));
  EXPECT_EQ(zev::MapMoved({10, -20, 883, 80}), (zev::PixelRect{10, 1, 883, 101})) << "a caption above the screen";
}

// Ids do not follow the set index by a fixed offset: set 0 has 1481, while 1482 is set 6 and 1503
// is set 26. Convert with the two functions instead of adding. The texts count from one, so index
// 19 reads 20, and an id that is no display set gives -1.
TEST(MapArithmetic, ButtonIdsAndTexts) {
  EXPECT_EQ(zev::MapDisplaySetId(0), 1481);
  EXPECT_EQ(zev::MapDisplaySetOfId(1482), 6);
  EXPECT_EQ(zev::MapDisplaySetOfId(1503), 26);
  EXPECT_EQ(zev::MapDisplaySetOfId(zev::kMapJumpId), -1);
  EXPECT_EQ(zev::MapButtonText(zev::MapDisplaySetId(19)), "２０");
  EXPECT_EQ(zev::MapButtonText(zev::kMapSlotFirstId + 5), "６");
  EXPECT_EQ(zev::MapButtonIds().size(), 53u);
}

// Exclusive-or with the same pixels a second time restores what was there, which lets the frame be
// moved without repainting the design. The slot frame drawn first in copy mode keeps the image
// from being blank.
TEST(MapArithmetic, TheXorFrameDrawnTwiceLeavesTheImageAsItWas) {
  plat::ImageDc dc(60, 40);
  DisplaySC sc;
  zev::MapDisplaySC(&sc, &dc, 60, 40, {0, 0, 6000, 4000}, 0, 100, 100);
  zev::MapDrawFrame(&sc, {500, 500, 5500, 3500}, zev::MapSlotColour(1), plat::R2_COPYPEN);
  // copy() gives the snapshot its own pixels, so the drawing that follows cannot change it.
  const QImage before = dc.Image().copy();
  zev::MapDrawFrame(&sc, {1000, 1000, 4000, 3000}, zev::kMapFrameColour, plat::R2_XORPEN);
  EXPECT_NE(dc.Image(), before) << "the frame shows";
  zev::MapDrawFrame(&sc, {1000, 1000, 4000, 3000}, zev::kMapFrameColour, plat::R2_XORPEN);
  EXPECT_EQ(dc.Image(), before);

  // One closed rectangle, dotted, exclusive-or, no fill; the context's own
  // mode afterwards.
  plat::RecordingDc rec;
  zev::MapDisplaySC(&sc, &rec, 60, 40, {0, 0, 6000, 4000}, 0, 100, 100);
  const int rop = rec.State().rop;
  zev::MapDrawFrame(&sc, {1000, 1000, 4000, 3000}, zev::kMapFrameColour, plat::R2_XORPEN);
  std::vector<plat::RecordingDc::Entry> shapes;
  // Collects every kind of call that could draw the outline, so a frame made of four lines would
  // be noticed. Under exclusive-or, a pixel drawn twice falls back to its old colour and leaves a
  // gap at the corner.
  for (const auto& e : rec.Entries())
    if (e.call.rfind("Rectangle", 0) == 0 || e.call.rfind("LineTo", 0) == 0 || e.call.rfind("Poly", 0) == 0)
      shapes.push_back(e);
  ASSERT_EQ(shapes.size(), 1u) << "drawn as one shape, its corners not crossed twice";
  const auto& e = shapes[0];
  EXPECT_EQ(e.call.rfind("Rectangle", 0), 0u) << e.call;
  EXPECT_EQ(e.rop, plat::R2_XORPEN);
  EXPECT_EQ(e.pen.style & plat::PS_STYLE_MASK, plat::PS_DOT);
  EXPECT_TRUE(e.brush.null);
  EXPECT_EQ(rec.State().rop, rop);
}

// An area of 10000 x 5000 on 100 x 50 pixels is 100 units a pixel. Pixel rows count downwards and
// design y upwards, so pixel 0, 0 is at y 5000. The argument after the area mirrors x: the same
// pixel then gives x 10000 instead of 0.
TEST(MapArithmetic, APixelOfTheMiniViewInDesignUnits) {
  DisplaySC sc;
  zev::MapDisplaySC(&sc, nullptr, 100, 50, {0, 0, 10000, 5000}, 0, 100, 100);
  int32_t x = 0, y = 0;
  zev::MapPixelToDesign(&sc, 100, 50, 0, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 5000) << "the top left corner is the area's upper left";
  zev::MapDisplaySC(&sc, nullptr, 100, 50, {0, 0, 10000, 5000}, 1, 100, 100);
  zev::MapPixelToDesign(&sc, 100, 50, 0, 0, &x, &y);
  EXPECT_EQ(x, 10000) << "mirrored in x";

  // A design without data has inverted extents: the whole work area shows.
  const MapRect inverted = zev::MapAreaOf(kWorkAreaLimit, kWorkAreaLimit, -kWorkAreaLimit, -kWorkAreaLimit);
  zev::MapDisplaySC(&sc, nullptr, 100, 50, inverted, 0, 100, 100);
  EXPECT_GT(sc.zoom, 0.0);
  EXPECT_EQ(sc.centreX, 0);
  EXPECT_LT(sc.x1, sc.x2);
  EXPECT_GT(sc.y1, sc.y2) << "upper edge first";
}

// ---- The model over a design ---------------------------------------------------

struct MapModelTest : MapDesignTest {
  // The view is 2 : 1.
  zev::MapModel Model() { return zev::MapModel(store_, &view_, 200, 100, false, &owner_); }
};

TEST_F(MapModelTest, ADesignWithoutAWindowMapPageGetsOne) {
  // The fixture's MapPage() is not used before this point, because it would create the page whose
  // absence is tested here.
  ASSERT_EQ(DDM_Open_WindowMap(ctx_), nullptr);
  zev::MapModel m = Model();
  WindowMapPage* p = m.Page();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(DDM_Open_WindowMap(ctx_), p);
  EXPECT_EQ(p->mode, 1) << "the creation values";
  EXPECT_EQ(zev::MapColourOf(*p, 0), 15);
  EXPECT_EQ(m.Page(), p) << "created once";
}

// With no stored rectangle, no pending frame and no registering there is nothing to show or store.
// The drawing comes back with slot -1, so the caller has nothing to repaint.
TEST_F(MapModelTest, AFreeSlotWithoutAFrameDoesNothing) {
  zev::MapModel m = Model();
  const zev::MapDrawing d = m.PressSlot(2);
  EXPECT_EQ(d.slot, -1);
  EXPECT_TRUE(owner_.shown.empty());
  EXPECT_EQ(owner_.closes, 0);
  EXPECT_TRUE(zev::MapSlotOf(*MapPage(), 2).Zero());
}

// The owner reports its area upper edge first, {0, 3000, 4000, 1000}, and the slot keeps it as {0,
// 1000, 4000, 3000}. At 4000 x 2000 it already has the view's 2 : 1, so the aspect adjustment
// leaves it alone.
TEST_F(MapModelTest, RegisterThenSlotTakesTheViewAreaAndZoomsToIt) {
  zev::MapModel m = Model();
  m.PressRegister();
  const zev::MapDrawing d = m.PressSlot(1);
  EXPECT_FALSE(m.Registering());
  const MapRect stored = zev::MapSlotOf(*MapPage(), 1);
  EXPECT_EQ(stored, (MapRect{0, 1000, 4000, 3000})) << "the view's area, lower edge first";
  EXPECT_EQ(d.slot, 1);
  EXPECT_EQ(d.newSlot, stored);
  ASSERT_EQ(owner_.shown.size(), 1u);
  EXPECT_EQ(owner_.shown[0].r, stored);
  // A jump to a slot may enter the area history, unlike the steps of the history walk, which are
  // sent with noHistory set.
  EXPECT_FALSE(owner_.shown[0].noHistory);
  EXPECT_EQ(owner_.closes, 0) << "keep open is on at creation";
}

// "録" twice asks for a slot to delete: the slot pressed then is emptied and
// its rectangle erased, the view stays; "即" only leaves the state.
TEST_F(MapModelTest, RegisterTwiceThenASlotDeletesIt) {
  zev::MapModel m = Model();
  m.PressRegister();
  m.PressSlot(1);
  const MapRect stored = zev::MapSlotOf(*MapPage(), 1);
  ASSERT_FALSE(stored.Empty());
  // Registering the slot moved the view once; that record is dropped so the deletion can be shown
  // to move nothing.
  owner_.shown.clear();

  m.PressRegister();
  m.PressRegister();
  EXPECT_TRUE(m.Deleting());
  EXPECT_FALSE(m.Registering());
  const zev::MapDrawing d = m.PressSlot(1);
  EXPECT_FALSE(m.Deleting());
  EXPECT_TRUE(zev::MapSlotOf(*MapPage(), 1).Zero()) << "the slot is free again";
  EXPECT_EQ(d.slot, 1);
  EXPECT_EQ(d.oldSlot, stored) << "its rectangle is erased";
  EXPECT_TRUE(d.newSlot.Zero());
  EXPECT_TRUE(owner_.shown.empty()) << "the view does not move";

  m.PressRegister();
  m.PressRegister();
  bool relayout = false;
  m.Jump(&relayout);
  EXPECT_FALSE(m.Deleting()) << "即 leaves the state";
  m.PressRegister();
  EXPECT_TRUE(m.Registering()) << "and 録 registers again";
}

TEST_F(MapModelTest, AFrameIntoASlotIsAdjustedAndKeepOpenOffCloses) {
  // Mode 0 turns keep-open off; a page is created with 1.
  MapPage()->mode = 0;
  zev::MapModel m = Model();
  m.SetFrame({0, 0, 100, 100});
  const zev::MapDrawing d = m.PressSlot(0);
  EXPECT_TRUE(d.eraseFrame);
  EXPECT_EQ(zev::MapSlotOf(*MapPage(), 0), (MapRect{-50, 0, 150, 100})) << "widened to 2 : 1";
  EXPECT_TRUE(m.Frame().Zero()) << "the pending frame is used up";
  EXPECT_EQ(owner_.closes, 1);

  m.SetFrame({0, 0, 200, 100});
  m.PressSlot(3);
  EXPECT_EQ(zev::MapSlotOf(*MapPage(), 3), (MapRect{0, 0, 200, 100})) << "proportional: taken unchanged";

  // A stored slot pressed without a frame jumps to it again.
  owner_.shown.clear();
  // The press on slot 3 used up the pending frame, so this one takes the stored rectangle. Old and
  // new are the same, as the slot itself does not change.
  const zev::MapDrawing again = m.PressSlot(0);
  ASSERT_EQ(owner_.shown.size(), 1u);
  EXPECT_EQ(owner_.shown[0].r, (MapRect{-50, 0, 150, 100}));
  EXPECT_EQ(again.oldSlot, again.newSlot);
}

TEST_F(MapModelTest, JumpNeedsAFrameAndClosesOnlyWithKeepOpenOff) {
  zev::MapModel m = Model();
  // Starts as true to show that Jump writes the flag even when it has nothing to send.
  bool relayout = true;
  m.Jump(&relayout);
  EXPECT_TRUE(owner_.shown.empty()) << "no frame: nothing sent";
  EXPECT_FALSE(relayout);

  m.SetFrame({0, 0, 100, 100});
  m.Jump(&relayout);
  ASSERT_EQ(owner_.shown.size(), 1u);
  EXPECT_EQ(owner_.shown[0].r, (MapRect{-50, 0, 150, 100}));
  EXPECT_EQ(m.Frame(), (MapRect{-50, 0, 150, 100})) << "the adjusted frame stays pending";
  EXPECT_EQ(owner_.closes, 0) << "keep open";

  // Changed on the page while the model is alive, and the next Jump follows it, so the setting is
  // not one fixed at construction. No new frame is needed, because Jump, unlike a slot press,
  // leaves it pending.
  MapPage()->mode = 0;
  m.Jump(&relayout);
  EXPECT_EQ(owner_.closes, 1);
}

// Starting from buttons only, Drop opens the mini view for a single pick. The jump that ends the
// pick folds the view away again and asks for a new layout; this takes precedence over closing,
// although keep-open is off.
TEST_F(MapModelTest, DropThenFrameAndJumpReturnsToButtonsOnlyInsteadOfClosing) {
  MapPage()->mode = 0;
  MapPage()->collapsed = 1;
  zev::MapModel m = Model();
  m.Drop();
  EXPECT_FALSE(m.ButtonsOnly());
  EXPECT_TRUE(m.OnePick());
  m.SetFrame({0, 0, 200, 100});
  bool relayout = false;
  m.Jump(&relayout);
  EXPECT_EQ(owner_.shown.size(), 1u);
  EXPECT_TRUE(relayout);
  EXPECT_TRUE(m.ButtonsOnly());
  EXPECT_FALSE(m.OnePick());
  EXPECT_EQ(owner_.closes, 0);
  // Hiding the mini view with "▼" is no one-pick.
  m.Drop();
  m.Drop();
  EXPECT_FALSE(m.OnePick());
}

TEST_F(MapModelTest, BackBackForwardReturnsToTheAreaAfterTheFirstBack) {
  // The stored areas have their upper edge in y1 and their lower edge in y2, so {10, 110, 210, 10}
  // is sent to the owner as {10, 10, 210, 110}.
  view_.x1 = 0, view_.y1 = 100, view_.x2 = 200, view_.y2 = 0;  // shown now
  view_.history[0] = {10, 110, 210, 10};
  view_.history[1] = {20, 120, 220, 20};
  view_.history[2] = {30, 130, 230, 30};
  zev::MapModel m = Model();
  m.Back();
  m.Back();
  m.Forward();
  ASSERT_EQ(owner_.shown.size(), 3u);
  EXPECT_EQ(owner_.shown[0].r, (MapRect{10, 10, 210, 110})) << "x1, y2, x2, y1 of the stored area";
  EXPECT_EQ(owner_.shown[1].r, (MapRect{20, 20, 220, 120}));
  EXPECT_EQ(owner_.shown[2].r, owner_.shown[0].r);
  for (const auto& s : owner_.shown) EXPECT_TRUE(s.noHistory);
  EXPECT_EQ(view_.navStart.x1, 0) << "where the walk began";
  // The area shown at the start has taken the front of the history, yet the second Back still went
  // on to {20, 20, 220, 120}. The walk's position therefore has to allow for the added entry.
  EXPECT_EQ(view_.history[0].x1, 0) << "the shown area went on the history";

  // Forward past the newest goes back to where the walk began.
  m.Forward();
  m.Forward();
  EXPECT_EQ(owner_.shown.back().r, (MapRect{0, 0, 200, 100}));
}

TEST_F(MapModelTest, DisplaySets) {
  // Takes the bytes of the whole level table, which relies on the records lying one after another
  // from level 1.
  auto rows = [&] {
    std::vector<char> b(PageLevelCount() * sizeof(LevelRec));
    std::memcpy(b.data(), PageLevel(1), b.size());
    return b;
  };
  PageHead()->presets[4].registered = -1;
  const std::vector<char> before = rows();
  zev::MapModel m = Model();
  EXPECT_FALSE(m.ApplyDisplaySet(4));
  EXPECT_EQ(rows(), before) << "an unregistered set leaves the tables";
  EXPECT_EQ(owner_.invalidations, 0);

  LevelDispSet& set = PageHead()->presets[4];
  // 0 marks a registered set and -1 an unregistered one. Levels count from 1 but dispSts from 0,
  // so entry 1 belongs to level 2.
  set.registered = 0;
  for (int k = 0; k < kLevelPresetLevels; ++k) set.dispSts[k] = 0;
  set.dispSts[1] = int16_t(kLevDispHidden);  // level 2 hidden
  std::memcpy(set.name, "ABCDEFG", 8);
  EXPECT_TRUE(m.ApplyDisplaySet(4));
  EXPECT_NE(PageLevel(2)->dispSts & kLevDispHidden, 0);
  EXPECT_EQ(PageLevel(1)->dispSts & kLevDispHidden, 0);
  EXPECT_EQ(owner_.invalidations, 1);
  EXPECT_EQ(m.DisplaySetLabel(4), "ABCD") << "the first 4 bytes of its name";
}

// The switch is kept in the environment table, not on the window-map page with mode and collapsed.
TEST_F(MapModelTest, TheSecondRowSwitchGoesToTheEnvironment) {
  zev::MapModel m = Model();
  m.ToggleRow();
  EXPECT_TRUE(m.SecondRow());
  EXPECT_EQ(DDM_Open_EnvironTable(ctx_)->mapSecondRow, 1);
}

TEST_F(MapModelTest, SettingsRowsShowAndWriteThePage) {
  WindowMapPage* p = MapPage();
  // A colour item is the colour less 4, so 40 is item 36 and the substitute 15 is item 11. Level
  // item 0 is the blank entry, which is why the list is one longer than the table and level 900
  // falls back to it.
  zev::MapSetLevel(*p, 0, 2, 3);    // colour below 4: shown as 15
  zev::MapSetLevel(*p, 1, 900, 100);  // a level not in use; 100 has no item
  zev::MapSetLevel(*p, 2, 1, 40);
  zev::MapSettingsModel s(store_);
  ASSERT_EQ(s.LevelItems().size(), size_t(PageLevelCount() + 1));
  EXPECT_EQ(s.LevelItems()[0], "");
  EXPECT_EQ(s.LevelItems()[1].rfind("1: ", 0), 0u);
  EXPECT_EQ(s.Row(0).levelItem, 2);
  EXPECT_EQ(s.Row(0).colourItem, 15 - 4);
  EXPECT_EQ(s.Row(1).levelItem, 0);
  EXPECT_EQ(s.Row(1).colourItem, -1);
  EXPECT_EQ(s.Row(2).colourItem, 36);
  EXPECT_EQ(s.NumberText(2), "2");
  EXPECT_EQ(s.NumberText(0), "");
  EXPECT_TRUE(s.keepOpen);

  // SetRow takes item indices, not values: level item 2 is level 2, and colour item 5 is written
  // as colour 9.
  s.SetRow(2, {2, 5});
  s.keepOpen = false, s.buttonsOnly = true;
  ASSERT_TRUE(s.Write());
  EXPECT_EQ(zev::MapLevelOf(*p, 2), 2);
  EXPECT_EQ(zev::MapColourOf(*p, 2), 9);
  EXPECT_EQ(zev::MapColourOf(*p, 1), 100) << "an unpicked 100 is kept";
  // The stored 3 is replaced by the 15 it was shown as, whereas 100, which matched no item, goes
  // back unchanged.
  EXPECT_EQ(zev::MapColourOf(*p, 0), 15);
  EXPECT_EQ(p->mode, 0);
  EXPECT_EQ(p->collapsed, 1);
}

}  // namespace
