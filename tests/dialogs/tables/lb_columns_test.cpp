// Owner-drawn column lists on the recording context: cell rectangles and text
// places, the separator and key-cell frames, when colours are chosen, the
// header strip, the colour lists, and the level list's click memory.
#include "dialogs/tables/lb_columns.h"

#include "dialogs/tables/level_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dc_recording.h"

namespace {

using zev::LBColumn;
using zev::LbTexts;

const zev::LbSysColours kSys;  // window white, text black, highlight 0xd77800, its text white

// A design palette: colour 7 yellow, colour 16 black (as unused colours are).
struct DesignPalette {
  plat::PaletteEntry entries[100] = {};
  DesignPalette() { entries[7] = {255, 255, 0, 0}; }
  void SelectInto(plat::Dc* dc) const { dc->SelectPalette(entries, 100); }
};

std::vector<std::string> CallsStarting(const plat::RecordingDc& dc, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : dc.Calls())
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

TEST(LbColumns, CellTextsAreDeflatedByTheirAlignment) {
  struct Case {
    int32_t alignment;
    const char* drawn;
  };
  // A 10-character cell from x = 10: 60 pixels, the item 14 high from y = 28.
  const Case cases[] = {
      {'L', "DrawText \"ab\" {15,29,69,41} VCENTER|SINGLELINE|NOPREFIX"},
      {'C', "DrawText \"ab\" {10,29,69,41} CENTER|VCENTER|SINGLELINE|NOPREFIX"},
      {'R', "DrawText \"ab\" {10,29,64,41} RIGHT|VCENTER|SINGLELINE|NOPREFIX"},
  };
  for (const Case& c : cases) {
    const LBColumn cols[] = {{10, c.alignment, 1001, zev::kLbCellNormal, 0}, {0, 0, 0, 0, 0}};
    plat::RecordingDc dc;
    zev::LBDrawColumns(&dc, cols, LbTexts({"ab"}).c_str(), {{10, 28, 300, 42}, false}, 0, kSys);
    EXPECT_EQ(CallsStarting(dc, "ExtTextOut"), (std::vector<std::string>{"ExtTextOut 10 28 OPAQUE {10,28,70,42} \"\""}));
    EXPECT_EQ(CallsStarting(dc, "DrawText"), (std::vector<std::string>{c.drawn}));
  }
}

TEST(LbColumns, KeyCellsAreRaisedAndOtherCellsSeparatedInGrey) {
  const LBColumn cols[] = {{3, 'R', 1001, zev::kLbCellKey, 0}, {5, 'L', 1002, zev::kLbCellNormal, 0}, {0, 0, 0, 0, 0}};
  plat::RecordingDc dc;
  zev::LBDrawColumns(&dc, cols, LbTexts({"1", "x"}).c_str(), {{0, 0, 200, 14}, false}, 0, kSys);
  std::vector<std::string> lines;
  for (const auto& e : dc.Entries())
    if (e.call.rfind("LineTo", 0) == 0 || e.call.rfind("MoveTo", 0) == 0) {
      char colour[16];
      std::snprintf(colour, sizeof colour, " 0x%06x", e.pen.color);
      lines.push_back(e.call + (e.call[0] == 'L' ? colour : ""));
    }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       // key cell 0..18: white up the left and along the top,
                       "MoveTo 0 13", "LineTo 0 0 0xffffff", "LineTo 18 0 0xffffff",
                       // black down the right and back along the bottom,
                       "MoveTo 17 0", "LineTo 17 13 0x000000", "LineTo -1 13 0x000000",
                       // a normal cell 18..48: its right and bottom lines in grey.
                       "MoveTo 47 0", "LineTo 47 13 0xc0c0c0", "LineTo 17 13 0xc0c0c0"}));
}

TEST(LbColumns, ColoursAreChosenOnlyWhenTheKindChanges) {
  const LBColumn cols[] = {{2, 'R', 1, zev::kLbCellKey, 0},
                           {2, 'R', 2, zev::kLbCellKey, 0},
                           {4, 'L', 3, zev::kLbCellNormal, 0},
                           {4, 'C', 4, zev::kLbCellColour, 0},
                           {0, 0, 0, 0, 0}};
  const std::string texts = LbTexts({"1", "2", "n", "c"});
  struct Case {
    bool selected;
    int32_t colour;
    std::vector<std::string> chosen;  // text and background colours in order
  };
  const Case cases[] = {
      // Adjacent key columns share one choice; the normal column switches to
      // the selection colours; a colour cell without a colour stays normal.
      {true, 0,
       {"SetTextColor 0x00000000", "SetBkColor 0x00c0c0c0", "SetBkColor 0x00c0c0c0", "SetTextColor 0x00ffffff",
        "SetBkColor 0x00d77800", "SetBkColor 0x00d77800"}},
      {false, 0,
       {"SetTextColor 0x00000000", "SetBkColor 0x00c0c0c0", "SetBkColor 0x00c0c0c0", "SetTextColor 0x00000000",
        "SetBkColor 0x00ffffff", "SetBkColor 0x00ffffff"}},
      // With a colour: black text on the light palette colour 7, white on
      // the black colour 16.
      {true, 7,
       {"SetTextColor 0x00000000", "SetBkColor 0x00c0c0c0", "SetBkColor 0x00c0c0c0", "SetTextColor 0x00ffffff",
        "SetBkColor 0x00d77800", "SetTextColor 0x00000000", "SetBkColor 0x01000007"}},
      {true, 16,
       {"SetTextColor 0x00000000", "SetBkColor 0x00c0c0c0", "SetBkColor 0x00c0c0c0", "SetTextColor 0x00ffffff",
        "SetBkColor 0x00d77800", "SetTextColor 0x00ffffff", "SetBkColor 0x01000010"}},
  };
  for (const Case& c : cases) {
    plat::RecordingDc dc;
    DesignPalette().SelectInto(&dc);
    zev::LBDrawColumns(&dc, cols, texts.c_str(), {{0, 0, 200, 14}, c.selected}, c.colour, kSys);
    std::vector<std::string> chosen;
    for (const std::string& call : dc.Calls())
      if (call.rfind("SetTextColor", 0) == 0 || call.rfind("SetBkColor", 0) == 0) chosen.push_back(call);
    EXPECT_EQ(chosen, c.chosen) << c.selected << " " << c.colour;
  }
}

TEST(LbColumns, AnEmptyTableDrawsAndPlacesNothing) {
  const LBColumn cols[] = {{0, 'L', 1001, 0, 0}, {5, 'L', 1002, 0, 0}};
  plat::RecordingDc dc;
  zev::LBDrawColumns(&dc, cols, LbTexts({"a", "b"}).c_str(), {{0, 0, 200, 14}, true}, 0, kSys);
  EXPECT_TRUE(CallsStarting(dc, "ExtTextOut").empty());
  EXPECT_TRUE(CallsStarting(dc, "DrawText").empty());
  EXPECT_TRUE(CallsStarting(dc, "LineTo").empty());
  EXPECT_TRUE(zev::LBLayoutHeaders(cols, {20, 40, 300, 200}, 400).empty());
  EXPECT_EQ(zev::LBColumnCount(cols), 0);
}

TEST(LbColumns, HeadersRunFrom16AboveTheListTo2IntoIt) {
  const LBColumn cols[] = {{3, 'R', 1001, 1, 0}, {10, 'L', 1002, 0, 0}, {20, 'L', 1003, 0, 0}, {0, 0, 0, 0, 0}};
  // The third column ends at 22 + 198 = 220, past a client 225 wide less 9.
  const auto places = zev::LBLayoutHeaders(cols, {20, 40, 300, 200}, 225);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].header, 1001);
  EXPECT_EQ(places[0].rect, (plat::Rect{22, 24, 40, 42}));
  EXPECT_EQ(places[1].rect, (plat::Rect{40, 24, 100, 42}));
  EXPECT_EQ(places[2].rect, (plat::Rect{100, 24, 220, 42}));
  EXPECT_TRUE(places[0].visible);
  EXPECT_TRUE(places[1].visible);
  EXPECT_FALSE(places[2].visible);
  EXPECT_TRUE(zev::LBLayoutHeaders(cols, {20, 40, 300, 200}, 229)[2].visible) << "ending at 220 = 229 - 9";
}

TEST(LbColumns, PressesHitTheColumnTheirRunningSumReaches) {
  const LBColumn cols[] = {{3, 'R', 1, 1, 0}, {10, 'L', 2, 0, 0}, {0, 0, 0, 0, 0}};
  const std::pair<int, int> cases[] = {{0, 0}, {18, 0}, {19, 1}, {78, 1}, {79, -1}};
  for (auto [x, column] : cases) EXPECT_EQ(zev::LBHitColumn(cols, x), column) << x;
}

TEST(LbColorList, Covers97ItemsFromNoColourTo99) {
  EXPECT_EQ(zev::LBColorItemCount(0), 97);
  const std::pair<int, int> colourItem[] = {{0, 0}, {4, 1}, {7, 4}, {99, 96}};
  for (auto [colour, item] : colourItem) {
    EXPECT_EQ(zev::LBColorToItem(colour, 0), item) << colour;
    EXPECT_EQ(zev::LBItemToColor(item, 0), colour) << item;
  }
}

TEST(LbColorList, ItemsShowTheirColourOrNoColour) {
  plat::RecordingDc dc;
  DesignPalette().SelectInto(&dc);
  zev::LBDrawColorItem(&dc, {{0, 0, 100, 14}, false}, 1, 0, kSys);
  EXPECT_EQ(CallsStarting(dc, "ExtTextOut"),
            (std::vector<std::string>{"ExtTextOut 0 0 OPAQUE {0,0,100,14} \"\"", "ExtTextOut 2 1 OPAQUE {2,1,98,13} \"\""}));
  EXPECT_EQ(CallsStarting(dc, "SetBkColor"), (std::vector<std::string>{"SetBkColor 0x00ffffff", "SetBkColor 0x01000004"}));
  EXPECT_EQ(CallsStarting(dc, "DrawText"),
            (std::vector<std::string>{"DrawText \"4\" {6,1,98,13} VCENTER|SINGLELINE|NOPREFIX"}));
  // The number is readable on every colour: white on the black colour 16,
  // black on the light colour 7.
  const std::pair<int, const char*> numberColour[] = {{16 - 3, "SetTextColor 0x00ffffff"},
                                                      {7 - 3, "SetTextColor 0x00000000"}};
  for (auto [item, text] : numberColour) {
    plat::RecordingDc on;
    DesignPalette().SelectInto(&on);
    zev::LBDrawColorItem(&on, {{0, 0, 100, 14}, false}, item, 0, kSys);
    EXPECT_EQ(CallsStarting(on, "SetTextColor").back(), text) << item;
  }
  for (bool selected : {false, true}) {
    plat::RecordingDc none;
    zev::LBDrawColorItem(&none, {{0, 0, 100, 14}, selected}, 0, 0, kSys);
    EXPECT_EQ(CallsStarting(none, "SetTextColor"),
              (std::vector<std::string>{selected ? "SetTextColor 0x00ffffff" : "SetTextColor 0x00000000"}));
    EXPECT_EQ(CallsStarting(none, "DrawText"),
              (std::vector<std::string>{"DrawText \"指定なし\" {6,1,98,13} VCENTER|SINGLELINE|NOPREFIX"}));
  }
}

// The level list over a copy of four levels, the second one active.
class LevelListTest : public ::testing::Test {
 protected:
  static constexpr LBColumn kCols[] = {{4, 'R', 1, zev::kLbCellKey, 0}, {10, 'L', 2, 0, 0}, {0, 0, 0, 0, 0}};
  void SetUp() override {
    buffer_.resize(sizeof(LevelCopyHead) + 4 * sizeof(LevelRec));
    head()->activeLevel = 2;
    row(2)->dispSts = kLevDispHidden | 3;
    model_.Attach(head(), 4);
  }
  LevelCopyHead* head() { return reinterpret_cast<LevelCopyHead*>(buffer_.data()); }
  LevelRec* row(int i) { return reinterpret_cast<LevelRec*>(buffer_.data() + sizeof(LevelCopyHead)) + i; }
  std::vector<char> buffer_;
  zev::LevelListModel model_{kCols};
};

TEST_F(LevelListTest, APressOnAHiddenLevelsNumberShowsItAndADoubleClickUndoesThat) {
  // Row 2 (y 28..41) in the number column.
  zev::LevelListModel::Effect e = model_.Press(10, 30, 0);
  EXPECT_FALSE(e.listDefault);
  EXPECT_EQ(head()->activeLevel, 3);
  EXPECT_EQ(row(2)->dispSts, 3) << "shown";
  EXPECT_EQ(e.repaint[0], 1);
  EXPECT_EQ(e.repaint[1], 2);
  EXPECT_EQ(e.caret, 2);
  e = model_.DoubleClick(2);
  EXPECT_EQ(head()->activeLevel, 2) << "the active level unchanged";
  EXPECT_EQ(row(2)->dispSts, kLevDispHidden | 3) << "hidden again";
  EXPECT_EQ(e.caret, 2);
  // A second double click has nothing left to undo.
  model_.DoubleClick(2);
  EXPECT_EQ(head()->activeLevel, 2);
}

TEST_F(LevelListTest, OtherPressesLeaveTheLevelsToTheList) {
  struct Case {
    const char* what;
    int x, y, top;
  };
  const Case cases[] = {
      {"a data column", 40, 30, 0},
      {"below the last row", 10, 60, 0},
      {"below the last row, scrolled", 10, 16, 3},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(model_.Press(c.x, c.y, c.top).listDefault) << c.what;
    model_.DoubleClick(1);
    EXPECT_EQ(head()->activeLevel, 2) << c.what;
    EXPECT_EQ(row(2)->dispSts, kLevDispHidden | 3) << c.what;
  }
  EXPECT_EQ(model_.Press(40, 30, 0).listDefault, true);
  EXPECT_EQ(model_.HitColumn(), 1);
}

}  // namespace
